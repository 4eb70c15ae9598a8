// The default disc holds what the in-match overlays name: every text key the code and the overlay layouts use is
// in the English table, and every texture the overlay layouts name is in the match's permanent bundle.
#include "engine/global/src/core/zkString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path kSource = ZK_SOURCE_DIR;
const char* const kLayouts[] = {"hud", "ingame_text", "goal_overlay", "summary", "winner", "demo_overlay"};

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

} // namespace

TEST(OverlayData, EveryKeyIsInTheEnglishTable)
{
    std::set<u32> table;
    for (const std::string& line : Lines(kSource / "data/src/fe/strings/English.txt")) {
        const size_t eq = line.find(" = ");
        if (!line.empty() && line[0] != '#' && eq != std::string::npos)
            table.insert(zkStringLowerHash(DropLoc(line.substr(0, eq)).c_str()));
    }
    const char* const codeKeys[] = {
        "clock", "clock2", "final_score", "the_winner", "goal_match_winner", "goal_unlocked_sniper",
        "goal_captain_s2s", "goal_first", "goal_equalizer", "goal_lead", "goal_captain_3_goals", "goal_captain",
        "goal_sidekick", "highlights_title", "HIGHLIGHTS1", "HIGHLIGHTS2", "end_game_overlay_cup",
        "end_game_overlay_match", "cup_win_title", "cup_win_description", "match_summary", "statistics"};
    for (const char* key : codeKeys)
        EXPECT_EQ(1u, table.count(zkStringLowerHash(key))) << key;
    for (const char* layout : kLayouts) {
        for (const std::string& line : Lines(kSource / "data/src/fe/layouts" / (std::string(layout) + ".txt"))) {
            const std::string key = Value(line, "key");
            if (!key.empty()) {
                EXPECT_EQ(1u, table.count(zkStringLowerHash(DropLoc(key).c_str()))) << layout << ": " << key;
            }
        }
    }
}

TEST(OverlayData, EveryTextureIsInTheMatchsBundle)
{
    std::set<std::string> bundle;
    for (const std::string& line : Lines(kSource / "data/src/fe/textures/InGameUI.Res.txt")) {
        std::istringstream words(line);
        std::string name;
        if (words >> name && name[0] != '#')
            bundle.insert(name);
    }
    for (const char* layout : kLayouts) {
        for (const std::string& line : Lines(kSource / "data/src/fe/layouts" / (std::string(layout) + ".txt"))) {
            const std::string texture = Value(line, "texture");
            if (!texture.empty()) {
                EXPECT_EQ(1u, bundle.count(texture)) << layout << ": " << texture;
            }
        }
    }
}
