// The formation script: the fixed formations, and the ball-position set by the score and the time left.
#include "global/src/ai/scripts/FormationScript.h"

#include "engine/global/src/clock/zkClock.h"
#include "global/src/ai/FormationDefines.h"
#include "tests/global/src/ai/PlayerFixture.h"

namespace {

// Sets score and clock directly on the match, asks the script for a formation set, and checks both
// the chosen set and how confident the choice is. The fixed formations are then asked for once.
class FormationScript : public PlayerFixture {};

TEST_F(FormationScript, BallSetFollowsTheScoreAndTheTime)
{
    cTeam& home = *g_pTeams[0];
    // With a duration of 100, the seconds in the table read as percent of the match played.
    mGame.m_fGameDuration = 100.0f;
    const struct {
        const char* what;
        int home, away;
        float seconds;
        s32 set;
        float confidence;
    } cases[] = {
        {"tied at the start", 0, 0, 0.0f, FSET_BALL_MODERATE, 1.0f},
        {"tied at the end", 0, 0, 100.0f, FSET_BALL_AGGRESIVE, 1.0f},
        {"one up at the end: passive 0.4 beats aggressive 1/3", 1, 0, 100.0f, FSET_BALL_PASSIVE, 0.4f},
        {"one down late", 0, 1, 90.0f, FSET_BALL_AGGRESIVE, 0.4f},
        {"three up at the start", 3, 0, 10.0f, FSET_BALL_MODERATE, 1.0f},
    };
    // Score and timer are both rewritten for each case, so their order does not matter.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        home.m_nScore = c.home;
        g_pTeams[1]->m_nScore = c.away;
        mGame.m_pGameClock->m_fTimer = c.seconds;
        const FuzzyVariant r = Fuzzy::GetBestBallFormationSet(&home);
        EXPECT_EQ(c.set, r.GetInt());
        // A tolerance is needed because values such as 0.4 have no exact float form.
        EXPECT_NEAR(c.confidence, r.Confidence, 1e-5f);
    }
    // No team: no leaf, the reset value.
    EXPECT_EQ(0.0f, Fuzzy::GetBestBallFormationSet(nullptr).Confidence);
    // The score and time of the last case are still in place here.
    EXPECT_EQ(FORMATION_OFF_DEF_22_SQUARE, Fuzzy::GetBestDefensiveFormation(&home).GetInt());
    EXPECT_EQ(FORMATION_OFF_DEF_22_TRAPEZE, Fuzzy::GetBestOffensiveFormation(&home).GetInt());
    EXPECT_EQ(1.0f, Fuzzy::GetBestOffensiveFormation(&home).Confidence);
}

} // namespace
