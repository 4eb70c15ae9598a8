// The default disc holds what the post-game menu, the bragging rights and the player awards name: every key of
// their layouts and every string id their code shows is in the English table, and every texture of their
// layouts is in the bundle of each place they are shown (the match's for the post-game menu and the awards, the
// menus' for the bragging rights and the awards).
#include "engine/global/src/core/zkString.h"
#include "global/src/fe/BraggingRights.h"
#include "global/src/fe/FEStringIds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSource = ZK_SOURCE_DIR;

std::vector<std::string> Lines(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The value of "name=" on a line, or "".
std::string Value(const std::string& line, const std::string& name)
{
    const size_t at = line.find(" " + name + "=");
    if (at == std::string::npos)
        return "";
    const size_t start = at + name.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
}

std::string DropLoc(const std::string& key)
{
    return key.rfind("LOC_", 0) == 0 ? key.substr(4) : key;
}

std::set<u32> EnglishIds()
{
    std::set<u32> table;
    for (const std::string& line : Lines(kSource / "data/src/fe/strings/English.txt")) {
        const size_t eq = line.find(" = ");
        if (!line.empty() && line[0] != '#' && eq != std::string::npos)
            table.insert(zkStringLowerHash(DropLoc(line.substr(0, eq)).c_str()));
    }
    return table;
}

std::set<std::string> BundleNames(const char* manifest)
{
    std::set<std::string> names;
    for (const std::string& line : Lines(kSource / "data/src/fe/textures" / manifest)) {
        std::istringstream words(line);
        std::string name;
        if (words >> name && name[0] != '#')
            names.insert(name);
    }
    return names;
}

} // namespace

TEST(AfterMatchData, EveryKeyIsInTheEnglishTable)
{
    const std::set<u32> table = EnglishIds();
    std::vector<u32> ids = {FEStringIds::kSeriesLevel,         FEStringIds::kSeriesNarrowLead,
                            FEStringIds::kSeriesClearLead,     FEStringIds::kSeriesRunaway,
                            FEStringIds::kSeriesLevelComputer, FEStringIds::kSeriesHumanNarrowLead,
                            FEStringIds::kSeriesHumanClearLead, FEStringIds::kSeriesHumanRunaway,
                            FEStringIds::kSeriesComputerNarrowLead, FEStringIds::kSeriesComputerClearLead,
                            FEStringIds::kSeriesComputerRunaway, FEStringIds::kBragTitle,
                            FEStringIds::kBragKnockedOut,      FEStringIds::kAwardNoWinner,
                            FEStringIds::kAwardNoWinnerDetail, FEStringIds::kAwardPerfectPasses,
                            FEStringIds::Id("BRAG_RATIO")};
    ids.insert(ids.end(), std::begin(DETAIL_NAMES), std::end(DETAIL_NAMES));
    ids.insert(ids.end(), std::begin(CONTROLLER_TEXT), std::end(CONTROLLER_TEXT));
    for (const CupBragRow& row : CUP_BRAG_TEXT) {
        ids.push_back(FEStringIds::Id(row.mpLabelKey));
        ids.push_back(FEStringIds::Id(row.mpLifetimeKey));
    }
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(1u, table.count(ids[i])) << "string id " << i;
    for (const char* layout : {"post_game_menu_v2", "bragging_rights", "player_awards_v3"}) {
        int keys = 0;
        for (const std::string& line : Lines(kSource / "data/src/fe/layouts" / (std::string(layout) + ".txt"))) {
            const std::string key = Value(line, "key");
            if (key.empty())
                continue;
            ++keys;
            EXPECT_EQ(1u, table.count(zkStringLowerHash(DropLoc(key).c_str()))) << layout << ": " << key;
        }
        EXPECT_GT(keys, 0) << layout;
    }
}

TEST(AfterMatchData, EveryTextureIsInTheBundlesWhereTheLayoutShows)
{
    const std::set<std::string> match = BundleNames("InGameUI.Res.txt");
    const std::set<std::string> menus = BundleNames("MainUI.txt");
    const struct {
        const char* mpLayout;
        bool mInMatch;
        bool mInMenus;
    } layouts[] = {{"post_game_menu_v2", true, false}, {"bragging_rights", false, true}, {"player_awards_v3", true, true}};
    for (const auto& l : layouts) {
        for (const std::string& line : Lines(kSource / "data/src/fe/layouts" / (std::string(l.mpLayout) + ".txt"))) {
            const std::string texture = Value(line, "texture");
            if (texture.empty())
                continue;
            if (l.mInMatch) {
                EXPECT_EQ(1u, match.count(texture)) << l.mpLayout << ": " << texture;
            }
            if (l.mInMenus) {
                EXPECT_EQ(1u, menus.count(texture)) << l.mpLayout << ": " << texture;
            }
        }
    }
}
