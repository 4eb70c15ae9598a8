// What the trophy screens name on the default disc: every text key of their three layouts and every string id of
// their code is in the English table.
#include "engine/global/src/core/zkString.h"
#include "global/src/fe/FEStringIds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::set<u32> EnglishIds()
{
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/data/src/fe/strings/English.txt");
    std::set<u32> ids;
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find(" = ");
        if (line.empty() || line[0] == '#' || eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq);
        if (key.rfind("LOC_", 0) == 0)
            key = key.substr(4);
        ids.insert(zkStringLowerHash(key.c_str()));
    }
    return ids;
}

} // namespace

TEST(TrophyPageScene, EveryKeyOfTheTrophyScreensIsInTheEnglishTable)
{
    const std::set<u32> table = EnglishIds();
    for (const char* stem : {"spoils_menu_v2", "spoils_battles_history_v2", "spoils_milestone_history_v2"}) {
        std::ifstream in(std::string(ZK_SOURCE_DIR) + "/data/src/fe/layouts/" + stem + ".txt");
        int found = 0;
        for (std::string word; in >> word;) {
            if (word.rfind("key=", 0) != 0)
                continue;
            ++found;
            EXPECT_EQ(1u, table.count(zkStringLowerHash(word.substr(4).c_str()))) << stem << ": " << word;
        }
        EXPECT_GT(found, 0) << stem;
    }
    using namespace FEStringIds;
    std::vector<u32> code = {kSpoilsTotalCups, kSpoilsWinLoss,      kSpoilsNoHistory,     kSpoilsHistoryRow,
                             kSpoilsHistoryKnockedOut, kMilestoneTotals, kMilestoneHeld, kMilestoneDescription,
                             kMilestoneThresholds};
    code.insert(code.end(), std::begin(kMilestoneNextLevel), std::end(kMilestoneNextLevel));
    for (const u32* list : {kMilestoneStatNames, kMilestoneProgress, kMilestoneDescriptions})
        code.insert(code.end(), list, list + 5);
    for (size_t i = 0; i < code.size(); ++i)
        EXPECT_EQ(1u, table.count(code[i])) << "string id " << i;
}
