// The default defensive play on built match states: falling back while the opponents' keeper holds the ball,
// defending a pass in flight, attacking the ball owner, and the precedence of the groups.
#include "global/src/ai/scripts/Plays/DefaultDefensive.h"

#include "global/src/ai/scripts/ScriptQuestions.h"
#include "tests/global/src/ai/scripts/PlayFixture.h"

namespace {

// Runs the default defensive play, or one of its groups directly, for a fielder of side 0 and
// inspects the desires it queues. Each test places players and ball, sets who holds the ball or
// that a pass is in flight, then calls Run and checks the desire, confidence, chance and options
// of the entries. Confidence tells how well the situation fits, while chance comes from the skill
// values or the fielder's aggression. Several tests change state on the fielders or their tweaks,
// which has to be put back afterwards.
class DefaultDefencePlay : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        Situation(SITUATION_DEFENSE, SITUATION_OFFENSE);
        SkillTweaks& skills = SkillTweaks::GetSkillTweaks(0);
        // The three values differ, so the chance on a queued desire shows which skill it was
        // derived from.
        skills.Def_BlockPassChance = 0.42f;
        skills.Def_HeavyAttackChance = 0.66f;
        skills.Def_SlideAttackChance = 0.3f;
    }
    // Tests leave fielders in a shooting state or off the screen, so both sides are reset before
    // the base fixture is torn down.
    void TearDown() override
    {
        for (auto& side : mMatch.mFielders)
            for (cFielder& f : side) {
                f.m_eActionState = ACTION_NEED_ACTION;
                f.m_v3ScreenPosition.Set(0.0f, 0.0f, 0.0f);
            }
        PlayFixture::TearDown();
    }
    // A pass from F(1, 0) at the centre spot to F(1, 1) 12 m along x, the ball 1 m out at 12 m/s and `height` up.
    void PassAlongX(float height)
    {
        // The height picks the case: at 0.18 the pass can be cut off in its lane, at 4 it passes
        // above every lane.
        mB.At(1, 0, 0, 0).At(1, 1, 12, 0).PassTo(&F(1, 1));
        g_pBall->m_pPrevOwner = &F(1, 0);
        g_pBall->m_v3Position.Set(1.0f, 0.0f, height);
        g_pBall->m_v3Velocity.Set(12.0f, 0.0f, 0.0f);
    }
};

TEST_F(DefaultDefencePlay, FallsBackOnlyWhileTheOpponentsKeeperHoldsTheBall)
{
    Hold(mGoalies[1]);
    PassAlongX(0.18f); // a pass in flight would count otherwise
    // The keeper's hold outranks the pass: a single run downfield at full confidence, with no
    // interception beside it.
    const auto queued = Run(Fuzzy::DefaultDefencePlay, F(0, 2));
    ASSERT_EQ(1u, queued.size()) << Names(queued);
    EXPECT_EQ(FIELDERDESIRE_RUN_DOWNFIELD, queued[0].desire);
    EXPECT_EQ(1.0f, queued[0].confidence);
    EXPECT_EQ(1.0f, mBest);
}

TEST_F(DefaultDefencePlay, InterceptsALowPassThroughItsLaneWithTheRawChance)
{
    PassAlongX(0.18f);
    cFielder& f = F(0, 2);
    // Halfway along the 12 m pass and only half a metre beside its line, which counts as fully in
    // the lane.
    mB.At(0, 2, 6, 0.5f);
    auto queued = Run(Fuzzy::DefaultDefencePlay, f);
    ASSERT_EQ(1u, queued.size()) << "nothing after a certain interception: " << Names(queued);
    EXPECT_EQ(FIELDERDESIRE_INTERCEPT_BALL, queued[0].desire);
    EXPECT_EQ(1.0f, queued[0].confidence);
    EXPECT_FLOAT_EQ(0.42f, queued[0].chance) << "the skill value itself";

    // Half in the lane: everything after it counts only as far as the interception does not.
    mB.At(0, 2, 6, 3.0f);
    // The two assertions make sure that 3 m aside really is a partial case; at 0 or 1 the checks
    // below would prove nothing about sharing the confidence.
    const float lane = InPassingLane(&f);
    ASSERT_GT(lane, 0.0f);
    ASSERT_LT(lane, 1.0f);
    queued = Run(Fuzzy::DefaultDefencePlay, f);
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(FIELDERDESIRE_INTERCEPT_BALL, queued[0].desire);
    EXPECT_FLOAT_EQ(lane, queued[0].confidence);
    ASSERT_GT(queued.size(), 1u);
    // Later entries share what the interception leaves over: with a lane value of 0.3 none of them
    // could exceed 0.7. The small margin absorbs float rounding.
    for (size_t i = 1; i < queued.size(); ++i)
        EXPECT_LE(queued[i].confidence, 1.0f - lane + 1e-6f) << Names(queued);
}

TEST_F(DefaultDefencePlay, DefendsAHighPassAtItsReceiver)
{
    cFielder& f = F(0, 2);
    cFielder& receiver = F(1, 1);
    // Unlike the interception in the lane, this one has its chance adjusted by aggression. The
    // assertion ensures that the adjusted value can be told apart from the raw 0.42.
    const float sc = CalcSelectChance(0.42f, Aggressive(&f));
    ASSERT_NE(sc, 0.42f);
    const struct {
        const char* what;
        float y;          // F stands at (12, y), the receiver at (12, 0)
        bool marks;       // the receiver is F's mark
        bool offScreen;   // the receiver is off the screen
        eFielderDesireState expected; // NEED_DESIRE: no pass defence at all
        float chance;
    } cases[] = {
        {"close: a hit on the receiver", 1.2f, false, false, FIELDERDESIRE_HIT,
         CalcSelectChance(0.66f, Aggressive(&f))},
        {"close but off screen: no hit", 1.2f, false, true, FIELDERDESIRE_NEED_DESIRE, 0.0f},
        {"away from its own mark: intercept", 9.0f, true, false, FIELDERDESIRE_INTERCEPT_BALL, sc},
        {"away from someone else's mark: nothing", 9.0f, false, false, FIELDERDESIRE_NEED_DESIRE, 0.0f},
        {"its mark off screen: nothing", 9.0f, true, true, FIELDERDESIRE_NEED_DESIRE, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PassAlongX(4.0f); // high: out of every lane
        // Passing null for an unmarked receiver also removes the mark that an earlier case may
        // have set.
        mB.At(0, 2, 12, c.y).Marks(0, 2, c.marks ? &receiver : nullptr);
        receiver.m_v3ScreenPosition.Set(c.offScreen ? 1.5f : 0.0f, 0.0f, 0.0f);
        // The group is called directly, so desires from the rest of the play cannot blur the
        // result.
        const auto queued = Run(Fuzzy::DefendPassInPlay, 1.0f, f);
        if (c.expected == FIELDERDESIRE_NEED_DESIRE) {
            EXPECT_TRUE(queued.empty()) << Names(queued);
            continue;
        }
        ASSERT_EQ(1u, queued.size()) << Names(queued);
        EXPECT_EQ(c.expected, queued[0].desire);
        EXPECT_FLOAT_EQ(c.chance, queued[0].chance);
        if (c.expected == FIELDERDESIRE_HIT) {
            EXPECT_EQ(&receiver, queued[0].opt1.GetPlayer());
        }
    }
}

TEST_F(DefaultDefencePlay, MeetsAShootToScore)
{
    cFielder& f = F(0, 2);
    cFielder& owner = F(1, 0);
    // The aggression is edited in place behind a const pointer, so the old value is saved here and
    // written back at the end of the test.
    FielderTweaks& tweaks = *const_cast<FielderTweaks*>(static_cast<const FielderTweaks*>(f.m_pTweaks));
    const float aggression = tweaks.fAggression;
    const struct {
        const char* what;
        float distance;
        float aggression;
        eFielderDesireState expected;
    } cases[] = {
        {"close: a hit", 1.0f, 0.8f, FIELDERDESIRE_HIT},
        {"an unset aggression keeps the default chance", 1.0f, -9999.9f, FIELDERDESIRE_HIT},
        {"neither close nor far: a turbo run at it", 7.0f, 0.8f, FIELDERDESIRE_RUN_TO_LOCATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tweaks.fAggression = c.aggression;
        // The owner stands at (5, 2) and F on the same line: a distance of 1 puts F at (4, 2), a
        // distance of 7 at (-2, 2).
        mB.At(1, 0, 5, 2).At(0, 2, 5 - c.distance, 2);
        Hold(owner);
        owner.m_eActionState = ACTION_SHOOT_TO_SCORE;
        const auto queued = Run(Fuzzy::TryAttacking, 1.0f, f);
        ASSERT_EQ(1u, queued.size()) << Names(queued);
        const QueuedDesire& q = queued[0];
        EXPECT_EQ(c.expected, q.desire);
        // The chance is the aggression itself, 0.8 here, with no skill value involved. The value
        // -9999.9 marks it as unset, and the chance then stays at 1.
        EXPECT_FLOAT_EQ(c.aggression == -9999.9f ? 1.0f : c.aggression, q.chance);
        if (q.desire == FIELDERDESIRE_HIT) {
            EXPECT_EQ(&owner, q.opt1.GetPlayer());
        } else {
            // The run goes to the owner's own position, handed over as a vector, whereas a hit
            // names the player.
            EXPECT_EQ(FT_VECTOR, q.opt1.mType);
            EXPECT_EQ(5.0f, q.opt1.GetVector().x);
            EXPECT_EQ(2.0f, q.opt1.GetVector().y);
            EXPECT_TRUE(q.opt2.GetBool()) << "turbo forced on";
        }
    }
    // It hit last time: no second hit.
    mB.At(0, 2, 4, 2);
    // The owner is still shooting and F is back at the 1 m that gave a hit above, so only the
    // previous desire can account for the empty queue.
    f.m_ePrevFielderDesireState = FIELDERDESIRE_HIT;
    EXPECT_TRUE(Run(Fuzzy::TryAttacking, 1.0f, f).empty());
    tweaks.fAggression = aggression;
}

TEST_F(DefaultDefencePlay, AttacksAFarOwnerFacingAwayAtFourTenths)
{
    cFielder& f = F(0, 2);
    cFielder& owner = F(1, 0);
    mB.At(0, 2, 0, 0).At(1, 0, 10, 0);
    // The owner is 10 m along positive x. Angle 0 points that way and 32768 the opposite way, so
    // the two stand back to back.
    f.m_aActualFacingDirection = 32768;  // away from the owner
    owner.m_aActualFacingDirection = 0;  // away from F
    Hold(owner);
    auto queued = Run(Fuzzy::AttackBallOwner, 1.0f, f);
    ASSERT_EQ(2u, queued.size()) << Names(queued);
    EXPECT_EQ(FIELDERDESIRE_SLIDE_ATTACK, queued[0].desire) << "the slide attack first at an equal confidence";
    EXPECT_EQ(FIELDERDESIRE_HIT, queued[1].desire);
    for (const QueuedDesire& q : queued) {
        EXPECT_FLOAT_EQ(0.4f, q.confidence);
        EXPECT_EQ(&owner, q.opt1.GetPlayer());
    }
    // Both entries share the confidence of 0.4 but not the chance: each adjusts its own skill
    // value, 0.3 for the slide and 0.66 for the hit, by the same aggression.
    EXPECT_FLOAT_EQ(CalcSelectChance(0.3f, Aggressive(&f)), queued[0].chance);
    EXPECT_FLOAT_EQ(CalcSelectChance(0.66f, Aggressive(&f)), queued[1].chance);

    // A slide attack is not repeated straight after another one; the hit does not depend on that
    // and remains alone.
    f.m_ePrevFielderDesireState = FIELDERDESIRE_SLIDE_ATTACK;
    queued = Run(Fuzzy::AttackBallOwner, 1.0f, f);
    ASSERT_EQ(1u, queued.size());
    EXPECT_EQ(FIELDERDESIRE_HIT, queued[0].desire);
}

TEST_F(DefaultDefencePlay, AbortsOutsideTheDefensiveSituation)
{
    for (eSituation s : {SITUATION_OFFENSE, SITUATION_DEFENSE, SITUATION_LOOSE}) {
        SCOPED_TRACE(s);
        Situation(s, s);
        // The abort check is handed null, so the current fielder is set first, once the new
        // situation is in place.
        FuzzyScriptSetCurrentFielder(&F(0, 0));
        const FuzzyVariant abort = Fuzzy::AbortDefencePlay(nullptr);
        EXPECT_EQ(FT_BOOL, abort.mType);
        EXPECT_EQ(s != SITUATION_DEFENSE, abort.GetBool());
    }
}

} // namespace
