// The cup screens' layouts on the default disc: every text key they name is in the English table.
#include "tests/global/src/fe/MessengerFixtures.h"

TEST(CupScreenLayouts, EveryTextKeyIsInTheEnglishTable)
{
    const std::set<std::string> keys = DefaultEnglishKeys();
    for (const char* stem : {"super_team_reveal_v3", "cup_cheater", "custom_tournament_options_v2"}) {
        const std::vector<std::string> used = LayoutTextKeys(stem);
        for (const std::string& key : used)
            EXPECT_EQ(1u, keys.count(key)) << stem << ": " << key;
        EXPECT_FALSE(used.empty()) << stem;
    }
}
