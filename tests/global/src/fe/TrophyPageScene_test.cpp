// What the trophy screens name on the default disc: every text key of their three layouts and every string id of
// their code is in the English table as built.
#include "TrophyPageFixtures.h"

#include "engine/global/src/core/zkString.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/overlay/OverlayText.h"

#include <fstream>
#include <iterator>

namespace {

// The test gathers string ids from two places, the key= words of the layout sources (hashed) and
// the constants used by the code, and looks each one up in the loaded English table. It checks
// presence, not wording.
class TrophyPageSceneTest : public TrophyPageTest {
protected:
    // A failed lookup yields this placeholder text, so comparing with it is the test for absence.
    static bool InTable(u32 id) { return std::u16string(LocString(id)) != u"missing loc string"; }
};

} // namespace

TEST_F(TrophyPageSceneTest, EveryKeyOfTheTrophyScreensIsInTheEnglishTable)
{
    for (const char* stem : {"spoils_menu_v2", "spoils_battles_history_v2", "spoils_milestone_history_v2"}) {
        std::ifstream in(std::string(ZK_SOURCE_DIR) + "/data/src/fe/layouts/" + stem + ".txt");
        int found = 0;
        for (std::string word; in >> word;) {
            if (word.rfind("key=", 0) != 0)
                continue;
            ++found;
            EXPECT_TRUE(InTable(zkStringLowerHash(word.substr(4).c_str()))) << stem << ": " << word;
        }
        // A layout file that cannot be opened gives no words at all, and without this check it
        // would pass unnoticed.
        EXPECT_GT(found, 0) << stem;
    }
    using namespace FEStringIds;
    std::vector<u32> code = {kSpoilsTotalCups,     kSpoilsWinLoss, kSpoilsNoHistory,      kSpoilsHistoryRow,
                             kSpoilsHistoryKnockedOut, kMilestoneTotals, kMilestoneHeld, kMilestoneDescription,
                             kMilestoneThresholds};
    code.insert(code.end(), std::begin(kMilestoneNextLevel), std::end(kMilestoneNextLevel));
    // These are plain pointers without a length, and five entries are read from each.
    for (const u32* list : {kMilestoneStatNames, kMilestoneProgress, kMilestoneDescriptions})
        code.insert(code.end(), list, list + 5);
    for (size_t i = 0; i < code.size(); ++i)
        EXPECT_TRUE(InTable(code[i])) << "string id " << i;
}
