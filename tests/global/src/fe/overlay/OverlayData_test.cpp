// The default disc holds what the in-match overlays name: every text key the code and the overlay layouts use is
// in the English table, and every texture the overlay layouts name is in the match's permanent bundle.
#include "tests/global/src/fe/LayoutSourceFixtures.h"

#include <gtest/gtest.h>

namespace {

const char* const kLayouts[] = {"hud", "ingame_text", "goal_overlay", "summary", "winner", "demo_overlay"};

} // namespace

TEST(OverlayData, EveryKeyIsInTheEnglishTable)
{
    const std::set<u32> table = EnglishStringIds();
    const char* const codeKeys[] = {
        "clock", "clock2", "final_score", "the_winner", "goal_match_winner", "goal_unlocked_sniper",
        "goal_captain_s2s", "goal_first", "goal_equalizer", "goal_lead", "goal_captain_3_goals", "goal_captain",
        "goal_sidekick", "highlights_title", "HIGHLIGHTS1", "HIGHLIGHTS2", "end_game_overlay_cup",
        "end_game_overlay_match", "cup_win_title", "cup_win_description", "match_summary", "statistics"};
    for (const char* key : codeKeys)
        EXPECT_EQ(1u, table.count(zkStringLowerHash(key))) << key;
    for (const char* layout : kLayouts) {
        for (const std::string& line : LayoutLines(layout)) {
            const std::string key = LineValue(line, "key");
            if (!key.empty()) {
                EXPECT_EQ(1u, table.count(KeyId(key))) << layout << ": " << key;
            }
        }
    }
}

TEST(OverlayData, EveryTextureIsInTheMatchsBundle)
{
    const std::set<std::string> bundle = ManifestTextures("InGameUI.Res.txt");
    for (const char* layout : kLayouts) {
        for (const std::string& line : LayoutLines(layout)) {
            const std::string texture = LineValue(line, "texture");
            if (!texture.empty()) {
                EXPECT_EQ(1u, bundle.count(texture)) << layout << ": " << texture;
            }
        }
    }
}
