// The default disc holds what the post-game menu, the bragging rights and the player awards name: every key of
// their layouts and every string id their code shows is in the English table, and every texture of their
// layouts is in the bundle of each place they are shown (the match's for the post-game menu and the awards, the
// menus' for the bragging rights and the awards).
#include "global/src/fe/BraggingRights.h"
#include "global/src/fe/FEStringIds.h"
#include "tests/global/src/fe/LayoutSourceFixtures.h"

#include <gtest/gtest.h>

#include <iterator>

TEST(AfterMatchData, EveryKeyIsInTheEnglishTable)
{
    const std::set<u32> table = EnglishStringIds();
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
        for (const std::string& line : LayoutLines(layout)) {
            const std::string key = LineValue(line, "key");
            if (key.empty())
                continue;
            ++keys;
            EXPECT_EQ(1u, table.count(KeyId(key))) << layout << ": " << key;
        }
        EXPECT_GT(keys, 0) << layout;
    }
}

TEST(AfterMatchData, EveryTextureIsInTheBundlesWhereTheLayoutShows)
{
    const std::set<std::string> match = ManifestTextures("InGameUI.Res.txt");
    const std::set<std::string> menus = ManifestTextures("MainUI.txt");
    const struct {
        const char* mpLayout;
        bool mInMatch;
        bool mInMenus;
    } layouts[] = {
        {"post_game_menu_v2", true, false}, {"bragging_rights", false, true}, {"player_awards_v3", true, true}};
    for (const auto& l : layouts) {
        for (const std::string& line : LayoutLines(l.mpLayout)) {
            const std::string texture = LineValue(line, "texture");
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
