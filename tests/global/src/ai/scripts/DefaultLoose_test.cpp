// The default loose-ball play on built match states: the best interceptor and the keepers, the others placed by
// role and by whether their side is likely to win the ball, hits on other chasers, and the fallback to position.
#include "global/src/ai/scripts/Plays/DefaultLoose.h"

#include "global/src/ai/FuzzyTweaks.h"
#include "global/src/ai/scripts/ScriptQuestions.h"
#include "tests/global/src/ai/scripts/PlayFixture.h"

namespace {

// Tests place fielders, keepers and the ball through the builder mB, run the loose-ball tree for
// one fielder, and inspect the desires it queued; the last test calls the abort question directly.
// SetUp puts both sides in the loose situation and writes two distinct chances into the skill
// values, so a queued chance can be traced to its source. Who is likely to win the ball follows
// from which fielders are chasing it, so tests set desire states by hand. TearDown puts those
// states and the keepers' action states back before the base class tears down.
class DefaultLoosePlay : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        Situation(SITUATION_LOOSE, SITUATION_LOOSE);
        SkillTweaks::GetSkillTweaks(0).Off_CutAndBreakChance = 0.37f;
        SkillTweaks::GetSkillTweaks(0).Loose_HeavyAttackChance = 0.55f;
    }
    void TearDown() override
    {
        for (auto& side : mMatch.mFielders)
            for (cFielder& f : side)
                f.m_eFielderDesireState = FIELDERDESIRE_NEED_DESIRE;
        for (Goalie& g : mGoalies)
            g.mGoalieActionState = GOALIEACTION_MOVE;
        PlayFixture::TearDown();
    }
    // The side's first fielder chases the ball from 1 m; `side` is then likely to win it unless the other side's
    // first fielder chases too.
    void Chase(int side, float x, float y)
    {
        // Only this side's fielder changes. A caller that switches sides must move the other first
        // fielder away and clear its desire itself, or both sides count as chasing.
        mB.At(side, 0, x, y);
        F(side, 0).m_eFielderDesireState = FIELDERDESIRE_INTERCEPT_BALL;
    }
    // Side 0 attacks this net. The tests use -GoalX() for its own net, which takes the two nets as
    // mirror images about x = 0.
    float GoalX() const { return g_pTeams[1]->m_pNet->m_v3NetLocation.x; }
};

TEST_F(DefaultLoosePlay, TheBestInterceptorGoesUnlessAKeeperTakesTheBall)
{
    cFielder& f = F(0, 2);
    // The fielder stands 1 m from the ball. A keeper at 0.3 m is nearer and takes it, unless he is
    // recovering from a stun.
    mB.BallAt(0, 0).At(0, 2, 1, 0);
    const struct {
        const char* what;
        float keeperX; // the opponents' keeper stands at (keeperX, 0)
        bool stunned;
        eFielderDesireState only;
    } cases[] = {
        {"no keeper near", GoalX(), false, FIELDERDESIRE_INTERCEPT_BALL},
        {"their keeper on the ball", 0.3f, false, FIELDERDESIRE_GET_IN_POSITION},
        {"their keeper on the ball but stunned", 0.3f, true, FIELDERDESIRE_INTERCEPT_BALL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mB.KeeperAt(1, c.keeperX, 0);
        mGoalies[1].mGoalieActionState = c.stunned ? GOALIEACTION_STS_RECOVER : GOALIEACTION_MOVE;
        const auto queued = Run(Fuzzy::DefaultLoosePlay, f);
        // Exactly one desire means that intercepting and getting in position exclude each other
        // here.
        ASSERT_EQ(1u, queued.size()) << Names(queued);
        EXPECT_EQ(c.only, queued[0].desire);
        EXPECT_EQ(1.0f, queued[0].confidence);
    }
}

TEST_F(DefaultLoosePlay, OthersPlaceThemselvesByRoleAndByWhoWinsTheBall)
{
    mB.BallAt(0, 0);
    const struct {
        const char* what;
        int slot;
        float x, y;
        bool weWinIt;
        eFielderDesireState expected;
        eFielderDesireState absent;
    } cases[] = {
        {"a winger near the net it attacks cuts and breaks", 1, GoalX() - 4.0f, 3.0f, true,
         FIELDERDESIRE_CUT_AND_BREAK, FIELDERDESIRE_MARK},
        {"a winger marks when the ball is theirs", 1, GoalX() - 4.0f, 3.0f, false, FIELDERDESIRE_MARK,
         FIELDERDESIRE_CUT_AND_BREAK},
        {"a defender near its own net runs upfield", 3, -GoalX() + 3.0f, 3.0f, true, FIELDERDESIRE_RUN_UPFIELD,
         FIELDERDESIRE_MARK},
        {"a defender marks when the ball is theirs", 3, -GoalX() + 3.0f, 3.0f, false, FIELDERDESIRE_MARK,
         FIELDERDESIRE_RUN_UPFIELD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Chase(c.weWinIt ? 0 : 1, 1, 0);
        // The previous case may have left this fielder chasing next to the ball, so he is sent far
        // off and his desire is cleared.
        mB.At(c.weWinIt ? 1 : 0, 0, -8, -11);
        F(c.weWinIt ? 1 : 0, 0).m_eFielderDesireState = FIELDERDESIRE_NEED_DESIRE;
        mB.At(0, c.slot, c.x, c.y);
        // The premise of each case: a lone chaser makes his side certain to get the ball (1) or
        // certain not to (0).
        ASSERT_EQ(c.weWinIt ? 1.0f : 0.0f, GonnaGetBall(g_pTeams[0]));
        const auto queued = Run(Fuzzy::DefaultLoosePlay, F(0, c.slot));
        const QueuedDesire* q = Find(queued, c.expected);
        ASSERT_NE(nullptr, q) << Names(queued);
        EXPECT_EQ(nullptr, Find(queued, c.absent)) << Names(queued);
        if (c.expected == FIELDERDESIRE_CUT_AND_BREAK) {
            // The chance is queued as it stands, not passed through CalcSelectChance as the chance
            // of a hit is.
            EXPECT_FLOAT_EQ(0.37f, q->chance) << "the skill value itself";
        }
        for (const QueuedDesire& other : queued)
            EXPECT_NE(FIELDERDESIRE_INTERCEPT_BALL, other.desire) << "not the best interceptor";
    }
}

TEST_F(DefaultLoosePlay, AChaserHitsEveryOtherChaserInSlotOrder)
{
    // Both opponents are placed at exactly this distance from the chaser, on either side of him in
    // y, so reach favours neither.
    const float ideal = mGame.m_pFuzzyTweaks->vIdealTacklingDistance.x;
    cFielder& f = F(0, 0);
    mB.BallAt(0, 0);
    Chase(0, 0.5f, 0);
    Chase(1, 0.5f, ideal); // the other side's first chaser, at the ideal distance
    mB.At(1, 2, 0.5f, -ideal);
    F(1, 2).m_eFielderDesireState = FIELDERDESIRE_INTERCEPT_BALL;
    // With chasers on both sides, side 0 must not be certain of the ball; otherwise the setup
    // would not be a contest.
    ASSERT_LT(GonnaGetBall(g_pTeams[0]), 1.0f);
    auto queued = Run(Fuzzy::DefaultLoosePlay, f);
    std::vector<cPlayer*> hit;
    for (const QueuedDesire& q : queued) {
        if (q.desire != FIELDERDESIRE_HIT)
            continue;
        hit.push_back(q.opt1.GetPlayer());
        EXPECT_FLOAT_EQ(CalcSelectChance(0.55f, Aggressive(&f)), q.chance);
    }
    // Slot 1 is not chasing and so is absent. The vector comparison also fixes the order: slot 0
    // before slot 2.
    EXPECT_EQ((std::vector<cPlayer*>{&F(1, 0), &F(1, 2)}), hit) << Names(queued);

    // Not twice running.
    f.m_ePrevFielderDesireState = FIELDERDESIRE_HIT;
    queued = Run(Fuzzy::DefaultLoosePlay, f);
    EXPECT_EQ(0, Count(queued, FIELDERDESIRE_HIT)) << Names(queued);
}

TEST_F(DefaultLoosePlay, HitsItsMarkNearTheBallWhileItsKeeperIsStunned)
{
    const float ideal = mGame.m_pFuzzyTweaks->vIdealTacklingDistance.x;
    cFielder& f = F(0, 0);
    // The mark is 0.5 m from the ball and the fielder is at the ideal tackling distance from the
    // mark. This test sets nobody to chase, so the hit has to come from the mark.
    mB.BallAt(5, 0).At(1, 1, 5.5f, 0).At(0, 0, 5.5f - ideal, 0).Marks(0, 0, &F(1, 1));
    mGoalies[0].mGoalieActionState = GOALIEACTION_STS_RECOVER;
    auto queued = Run(Fuzzy::DefaultLoosePlay, f);
    const QueuedDesire* hit = Find(queued, FIELDERDESIRE_HIT);
    ASSERT_NE(nullptr, hit) << Names(queued);
    EXPECT_EQ(&F(1, 1), hit->opt1.GetPlayer());
    // Only the keeper's state changes between the two runs, so the missing hit is due to him
    // alone.
    mGoalies[0].mGoalieActionState = GOALIEACTION_MOVE;
    queued = Run(Fuzzy::DefaultLoosePlay, f);
    EXPECT_EQ(nullptr, Find(queued, FIELDERDESIRE_HIT)) << Names(queued);
}

TEST_F(DefaultLoosePlay, AbortsOutsideTheLooseSituation)
{
    for (eSituation s : {SITUATION_OFFENSE, SITUATION_DEFENSE, SITUATION_LOOSE}) {
        SCOPED_TRACE(s);
        Situation(s, s);
        // The question is called with a null argument, so the current fielder has to be set before
        // it.
        FuzzyScriptSetCurrentFielder(&F(0, 0));
        const FuzzyVariant abort = Fuzzy::AbortLoosePlay(nullptr);
        EXPECT_EQ(FT_BOOL, abort.mType);
        EXPECT_EQ(s != SITUATION_LOOSE, abort.GetBool());
    }
}

} // namespace
