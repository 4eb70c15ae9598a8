// The side's power-up in the default plays on built match states: the Snapjaw in every situation, the gates of
// the thrown kinds, the tonic and the aegis, and whom a thrown power-up is aimed at.
#include "global/src/ai/scripts/Plays/PowerupUse.h"

#include "global/src/ai/scripts/Plays/DefaultOffensive.h"

#include "global/src/ai/scripts/ScriptQuestions.h"
#include "tests/global/src/ai/scripts/PlayFixture.h"

namespace {

// Puts the home side's single power-up through the offensive, defensive and loose sub-trees and
// checks what they queue. A test sets the situation, the positions and the ball holder, then calls
// Run, which empties the question cache and names the current fielder before the sub-tree is
// evaluated. The returned list shows which power-up was queued, at what confidence and at whom.
// The target pickers are also called directly, and these calls need the script globals a Run or an
// explicit set has left behind. State written into the shared fielders is put back after each
// test.
class UsePowerup : public PlayFixture {
protected:
    void TearDown() override
    {
        // PlayFixture's own TearDown restores the skills, the keepers' ball and the ball's owner
        // but not these fielder fields, so a leftover aegis or frozen timer could otherwise change
        // whom a later test finds as a target.
        for (auto& side : mMatch.mFielders)
            for (cFielder& f : side) {
                f.m_eFielderDesireState = FIELDERDESIRE_NEED_DESIRE;
                f.m_eActionState = ACTION_NEED_ACTION;
                f.m_ePowerup = POWERUP_NONE;
                f.m_tFrozenTimer.SetSeconds(0.0f);
            }
        PlayFixture::TearDown();
    }
    using SubTree = FuzzyVariant (*)(float, cDecisionEntity*);
    // Pairs each situation with the sub-tree meant for it; the name only labels failures.
    static constexpr struct {
        const char* name;
        eSituation situation;
        SubTree use;
    } kSituations[] = {
        {"offensive", SITUATION_OFFENSE, Fuzzy::UsePowerupOffensive},
        {"defensive", SITUATION_DEFENSE, Fuzzy::UsePowerupDefensive},
        {"loose", SITUATION_LOOSE, Fuzzy::UsePowerupLoose},
    };
    // The net the home side attacks. The tests take the field as symmetric about x = 0, so
    // -GoalX() + 1 is one metre in front of the home net.
    float GoalX() const { return g_pTeams[1]->m_pNet->m_v3NetLocation.x; }
};

TEST_F(UsePowerup, TheSnapjawInEverySituationWhateverTheGates)
{
    Powerup(0, POWERUP_SNAPJAW);
    for (const auto& s : kSituations) {
        SCOPED_TRACE(s.name);
        Situation(s.situation, s.situation);
        // Gates closed as far as they go: the ball at the own net, nobody near anybody.
        mB.BallAt(-GoalX() + 1.0f, 0);
        const auto queued = Run(s.use, 0.8f, F(0, 2));
        ASSERT_EQ(1u, queued.size()) << Names(queued);
        EXPECT_EQ(FIELDERDESIRE_USE_POWERUP, queued[0].desire);
        EXPECT_EQ(POWERUP_SNAPJAW, queued[0].opt1.GetInt());
        EXPECT_FALSE(queued[0].opt2.IsSet()) << "no target";
        EXPECT_GT(queued[0].confidence, 0.0f);
        EXPECT_LE(queued[0].confidence, 0.8f) << "never above the caller's confidence";
        EXPECT_EQ(1.0f, queued[0].chance);
        // With a single action queued, the sub-tree's own result must be that action's confidence.
        EXPECT_EQ(queued[0].confidence, mBest);
    }
}

TEST_F(UsePowerup, NothingButTheSnapjawForALooseBallNearEitherNet)
{
    Situation(SITUATION_LOOSE, SITUATION_LOOSE);
    cFielder& f = F(0, 2);
    // Another chaser nearer the ball than F: the thrown kinds' gate is open in midfield.
    mB.At(0, 2, 3, 0).At(1, 1, 1, 0);
    // The loose-ball target is sought among opponents going for the ball, so without this desire
    // the green puck would have nobody to aim at.
    F(1, 1).m_eFielderDesireState = FIELDERDESIRE_INTERCEPT_BALL;
    for (ePowerUpType kind : {POWERUP_GREEN_PUCK, POWERUP_TONIC, POWERUP_AEGIS}) {
        SCOPED_TRACE(kind);
        Powerup(0, kind);
        mB.BallAt(0, 0);
        auto queued = Run(Fuzzy::UsePowerupLoose, 1.0f, f);
        ASSERT_EQ(1u, queued.size()) << "in midfield: " << Names(queued);
        EXPECT_EQ(kind, queued[0].opt1.GetInt());
        if (kind == POWERUP_GREEN_PUCK) {
            EXPECT_EQ(&F(1, 1), queued[0].opt2.GetPlayer());
        }
        for (float x : {-GoalX() + 1.0f, GoalX() - 1.0f}) {
            // Both players are placed on the midfield side of the ball: with the ball at x =
            // GoalX() - 1, AIsgn(-x) is -1, so F stands at x - 2 and the opponent at x - 1. The
            // opponent is still the nearer one, as in midfield, which leaves the closeness to a
            // net as the reason for the empty queue.
            mB.BallAt(x, 0).At(0, 2, x + 2.0f * AIsgn(-x), 0).At(1, 1, x + AIsgn(-x), 0);
            EXPECT_TRUE(Run(Fuzzy::UsePowerupLoose, 1.0f, f).empty()) << "ball at x " << x;
        }
        // Back to the midfield layout, which the next kind and the keeper check below both start
        // from.
        mB.At(0, 2, 3, 0).At(1, 1, 1, 0);
    }
    // A keeper holding it closes the gate as well.
    Powerup(0, POWERUP_GREEN_PUCK);
    mB.BallAt(0, 0);
    // Ball and players are where the green puck was queued before, so only the keeper's hold can
    // close the gate.
    mGoalies[1].m_pBall = g_pBall;
    EXPECT_TRUE(Run(Fuzzy::UsePowerupLoose, 1.0f, f).empty());
}

TEST_F(UsePowerup, ADefenderNotClosestToTheBallThrowsNothing)
{
    Situation(SITUATION_DEFENSE, SITUATION_OFFENSE);
    cFielder& f = F(0, 3); // last in its side's intercept order
    // Guards the premise: the last of four places in the intercept order scores 0, the first
    // scores 1.
    ASSERT_EQ(0.0f, ClosestToBallAmongstMyTeam(&f));
    mB.At(0, 3, 0, 0).At(1, 2, 2, 0).Marks(0, 3, &F(1, 0)); // an opponent near, its mark far away
    Hold(F(1, 2));
    Powerup(0, POWERUP_GREEN_PUCK);
    EXPECT_TRUE(Run(Fuzzy::UsePowerupDefensive, 1.0f, f).empty());
    // Same positions, other kind: the tonic is not thrown, so the place in the intercept order
    // does not hold it back.
    Powerup(0, POWERUP_TONIC);
    auto queued = Run(Fuzzy::UsePowerupDefensive, 1.0f, f);
    ASSERT_EQ(1u, queued.size()) << Names(queued);
    EXPECT_EQ(POWERUP_TONIC, queued[0].opt1.GetInt());

    // First in the order it throws at the opponent it picks.
    g_pTeams[0]->m_pBallInterceptOrderedFielders[0] = &f;
    // Completes a swap of slots 0 and 3, so each fielder still appears exactly once in the order.
    g_pTeams[0]->m_pBallInterceptOrderedFielders[3] = &F(0, 0);
    Powerup(0, POWERUP_GREEN_PUCK);
    queued = Run(Fuzzy::UsePowerupDefensive, 1.0f, f);
    ASSERT_EQ(1u, queued.size()) << Names(queued);
    EXPECT_EQ(POWERUP_GREEN_PUCK, queued[0].opt1.GetInt());
    // The picker is asked again after Run, which leaves its fielder and team set in the script
    // globals, so it answers for the same state.
    EXPECT_EQ(Fuzzy::GetPowerupTargetDefensive(g_pTeams[0]).GetPlayer(), queued[0].opt2.GetPlayer());
    // Needed beside the line above, where two null players would compare equal.
    EXPECT_NE(nullptr, queued[0].opt2.GetPlayer());
}

TEST_F(UsePowerup, AShootToScoreOpensTheDefensiveAegis)
{
    Situation(SITUATION_DEFENSE, SITUATION_OFFENSE);
    Powerup(0, POWERUP_AEGIS);
    cFielder& f = F(0, 2); // Spread: every opponent far away
    Hold(F(1, 0));
    const auto calm = Run(Fuzzy::UsePowerupDefensive, 1.0f, f);
    // An empty queue counts as confidence 0, so the comparison holds whether or not the calm state
    // queues the aegis.
    const float calmAegis = calm.empty() ? 0.0f : calm[0].confidence;
    F(1, 0).m_eActionState = ACTION_SHOOT_TO_SCORE;
    // SetUp seeded the generators the same way before the calm run, so both runs draw the same
    // numbers and the opponent's action state is what differs.
    Reseed();
    const auto queued = Run(Fuzzy::UsePowerupDefensive, 1.0f, f);
    ASSERT_EQ(1u, queued.size()) << Names(queued);
    EXPECT_EQ(POWERUP_AEGIS, queued[0].opt1.GetInt());
    EXPECT_GT(queued[0].confidence, calmAegis);
}

TEST_F(UsePowerup, TargetsSkipTheIncapacitatedAndTheInvincible)
{
    cFielder& f = F(0, 2);
    // Two opponents alike, either side of F: the lower slot wins the tie.
    mB.At(0, 2, 0, 0).At(1, 1, 2, 1).At(1, 2, 2, -1);
    // The pickers are called here without Run, so the current fielder must be set by hand.
    FuzzyScriptSetCurrentFielder(&f);
    FuzzyVariant target = Fuzzy::GetPowerupTargetOffensive(g_pTeams[0]);
    EXPECT_EQ(&F(1, 1), target.GetPlayer());
    EXPECT_GT(target.Confidence, 0.0f);

    F(1, 1).m_ePowerup = POWERUP_AEGIS;
    EXPECT_EQ(&F(1, 2), Fuzzy::GetPowerupTargetOffensive(g_pTeams[0]).GetPlayer()) << "invincible";
    // With slot 1 invincible and slot 2 now frozen, no candidate is left close to F, and the
    // result is an unset variant with confidence 0.
    F(1, 2).m_tFrozenTimer.SetSeconds(1.0f);
    target = Fuzzy::GetPowerupTargetOffensive(g_pTeams[0]);
    EXPECT_FALSE(target.IsSet()) << "nobody left";
    EXPECT_EQ(0.0f, target.Confidence);
    // Slot 1 is now both invincible and frozen, so thawing slot 2 further down makes that one the
    // only possible loose-ball target.
    F(1, 1).m_tFrozenTimer.SetSeconds(1.0f);
    F(1, 1).m_eFielderDesireState = FIELDERDESIRE_INTERCEPT_BALL;
    F(1, 2).m_eFielderDesireState = FIELDERDESIRE_INTERCEPT_BALL;
    EXPECT_NE(&F(1, 1), Fuzzy::GetPowerupTargetDefensive(g_pTeams[0]).GetPlayer());
    EXPECT_NE(&F(1, 2), Fuzzy::GetPowerupTargetDefensive(g_pTeams[0]).GetPlayer());
    EXPECT_FALSE(Fuzzy::GetPowerupTargetLoose(g_pTeams[0]).IsSet()) << "both chasers frozen";
    F(1, 2).m_tFrozenTimer.SetSeconds(0.0f);
    EXPECT_EQ(&F(1, 2), Fuzzy::GetPowerupTargetLoose(g_pTeams[0]).GetPlayer());
}

TEST_F(UsePowerup, AnOffensiveThrowWithoutATargetNamesNoPlayer)
{
    Situation(SITUATION_OFFENSE, SITUATION_DEFENSE);
    Powerup(0, POWERUP_RED_PUCK);
    cFielder& f = F(0, 2);
    mB.At(0, 2, -GoalX() + 8.0f, 0);
    Hold(f);
    for (int i = 0; i < 4; ++i)
        F(1, i).m_ePowerup = POWERUP_AEGIS; // nobody can be aimed at
    // Checks the premise: with no target to be had, the carrier's own worth must open the gate, so
    // it has to be above 0.
    ASSERT_GT(Fuzzy::GoodBallCarrier(&f).GetFloat(), 0.0f);
    const auto queued = Run(Fuzzy::UsePowerupOffensive, 1.0f, f);
    // Find returns a pointer into queued, so the list has to outlive use.
    const QueuedDesire* use = Find(queued, FIELDERDESIRE_USE_POWERUP);
    ASSERT_NE(nullptr, use) << "the gate passes on keeping the ball alone";
    EXPECT_EQ(POWERUP_RED_PUCK, use->opt1.GetInt());
    EXPECT_FALSE(use->opt2.IsSet());
    EXPECT_EQ(nullptr, use->opt2.GetPlayer()) << "read through the typed accessor: no player, never garbage";
}

} // namespace
