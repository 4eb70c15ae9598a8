// The cup screens' layouts on the default disc: every text key they name is in the English table.
#include "tests/global/src/fe/MessengerFixtures.h"

#include <fstream>
#include <set>
#include <sstream>

TEST(CupScreenLayouts, EveryTextKeyIsInTheEnglishTable)
{
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/data/src/fe/strings/English.txt");
    std::set<std::string> keys;
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find(" = ");
        if (!line.empty() && line[0] != '#' && eq != std::string::npos)
            keys.insert(line.substr(0, eq));
    }
    for (const char* stem : {"super_team_reveal_v3", "cup_cheater", "custom_tournament_options_v2"}) {
        std::istringstream layout(DiscLayout(stem));
        int found = 0;
        for (std::string word; layout >> word;) {
            if (word.rfind("key=", 0) != 0)
                continue;
            ++found;
            EXPECT_EQ(1u, keys.count(word.substr(4))) << stem << ": " << word;
        }
        EXPECT_GT(found, 0) << stem;
    }
}
