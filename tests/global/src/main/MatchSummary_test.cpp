// The match summary's words: the score, each side's goals with their times and counts, overtime and the winner.
#include "global/src/main/MatchSummary.h"

#include <gtest/gtest.h>

// Fills a MatchSummary by hand and compares its whole text, so a change to any wording, plural or
// line order shows up here. No match is run.
TEST(MatchSummary, TellsTheMatchInPlainWords)
{
    MatchSummary none;
    EXPECT_EQ("No match was played.\n", none.Text());

    MatchSummary s;
    s.mbMatchSeen = true;
    // The name is followed by score, shots, saves, passes received and power-ups used. Lower-case
    // "zibbo" is printed as "Zibbo", and the second side's empty name as "Away".
    s.mSides[0] = {"zibbo", 3, 4, 1, 6, 2};
    s.mSides[1] = {"", 1, 1, 0, 1, 1};
    // A goal is side, points and seconds. Seconds are cut, not rounded: 21.9 gives 0:21 and 130.5
    // gives 2:10. Zibbo's goals of 1 and 2 points make its score of 3.
    s.mGoals = {{0, 1, 21.9f}, {1, 1, 65.0f}, {0, 2, 130.5f}};
    const struct {
        bool mbOvertime, mbEnded;
        const char* mpScore;
        const char* mpWinner;
    } cases[] = {
        {false, true, "Score: Zibbo 3, Away 1\n", "Overtime: no\nWinner: Zibbo\n"},
        {true, true, "Score: Zibbo 3, Away 1 (after overtime)\n", "Overtime: yes\nWinner: Zibbo\n"},
        {false, false, "Score: Zibbo 3, Away 1\n",
         "Overtime: no\nWinner: none yet, Zibbo leads and the match is not over\n"},
    };
    for (const auto& c : cases) {
        s.mbOvertime = c.mbOvertime;
        s.mbEnded = c.mbEnded;
        EXPECT_EQ(std::string(c.mpScore) +
                      "Zibbo: 2 goals (0:21, 2:10 (2 points)), 4 shots, 1 save, 6 passes received, 2 power-ups used\n"
                      "Away: 1 goal (1:05), 1 shot, 0 saves, 1 pass received, 1 power-up used\n" + c.mpWinner,
                  s.Text());
    }
    // Levels the score at 1 to 1 without touching the goal list, since the winner line follows
    // mScore.
    s.mSides[0].mScore = 1;
    s.mbEnded = false;
    EXPECT_NE(std::string::npos, s.Text().find("Winner: none yet, the match is level and not over\n")) << s.Text();
}
