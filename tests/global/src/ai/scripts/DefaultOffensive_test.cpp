// The default offensive play on built match states: the carrier's shots, run at the net, passes, deke and power-up,
// and the runs off the ball by role.
#include "global/src/ai/scripts/Plays/DefaultOffensive.h"

#include "global/src/ai/scripts/CommonScript.h"
#include "global/src/ai/scripts/ScriptQuestions.h"
#include "tests/global/src/ai/scripts/PlayFixture.h"

namespace {

// Side 0 attacks and side 1 defends; each tree test places one fielder, runs the offensive tree
// for him and looks up the queued desires. A fielder who is to carry the ball is placed first and
// handed it afterwards. Many expected confidences and chances come from calling the same script
// questions on the same state, so those checks cover how the tree combines scores, not the scores
// themselves. The last test calls the abort question without running the tree.
class DefaultOffensivePlay : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        Situation(SITUATION_OFFENSE, SITUATION_DEFENSE);
    }
    float GoalX() const { return g_pTeams[1]->m_pNet->m_v3NetLocation.x; }
};

TEST_F(DefaultOffensivePlay, RunsAtTheNetOnlyWhenKeepingTheBallBeatsShooting)
{
    cFielder& f = F(0, 2);
    // Near its own net nothing is worth a shot (S = 0): the run at the net comes on how good keeping the ball is.
    mB.At(0, 2, -GoalX() + 8.0f, 0);
    Hold(f);
    auto queued = Run(Fuzzy::DefaultOffensivePlay, f);
    EXPECT_EQ(nullptr, Find(queued, FIELDERDESIRE_WINDUP_SHOT)) << "far from the net";
    EXPECT_EQ(nullptr, Find(queued, FIELDERDESIRE_SHOOT));
    // Asked after the run on an unchanged state, so it is the score the tree had to work with. It
    // must be above 0, because a block on 0 is skipped and no run would be queued.
    const float keep = Fuzzy::GoodBallCarrier(&f).GetFloat();
    ASSERT_GT(keep, 0.0f);
    const QueuedDesire* run = Find(queued, FIELDERDESIRE_RUN_TO_NET);
    ASSERT_NE(nullptr, run) << Names(queued);
    EXPECT_FLOAT_EQ(keep, run->confidence);
    // The run carries no target, and its chance stays at the default of 1.
    EXPECT_FALSE(run->opt1.IsSet());
    EXPECT_EQ(1.0f, run->chance);

    // In front of the net, the shots win over keeping it: no run.
    mB.At(0, 2, GoalX() - 6.0f, 0);
    Hold(f);
    queued = Run(Fuzzy::DefaultOffensivePlay, f);
    const QueuedDesire* windup = Find(queued, FIELDERDESIRE_WINDUP_SHOT);
    ASSERT_NE(nullptr, windup) << Names(queued);
    // The skill value is only the base; the fielder's rating as a shooter adjusts it.
    EXPECT_FLOAT_EQ(CalcSelectChance(SkillTweaks::GetSkillTweaks(0).Off_ShootingChance, Shooter(&f)), windup->chance);
    // The condition is evaluated first, so mBest already belongs to this DoShooting run. With
    // nothing queued, shooting counts as 0.
    const float shooting = Run(Fuzzy::DoShooting, 1.0f, f).empty() ? 0.0f : mBest;
    // Confirms the premise that shooting is at least as good as keeping the ball; without it the
    // missing run below would prove nothing.
    ASSERT_LE(Fuzzy::GoodBallCarrier(&f).GetFloat(), shooting);
    EXPECT_EQ(nullptr, Find(queued, FIELDERDESIRE_RUN_TO_NET)) << Names(queued);
}

TEST_F(DefaultOffensivePlay, NoPowerupWhileAPersonPlaysForTheSide)
{
    cFielder& f = F(0, 2);
    mB.At(0, 2, 0, 0);
    Hold(f);
    Powerup(0, POWERUP_SNAPJAW);
    auto queued = Run(Fuzzy::DefaultOffensivePlay, f);
    const QueuedDesire* use = Find(queued, FIELDERDESIRE_USE_POWERUP);
    ASSERT_NE(nullptr, use) << Names(queued);
    EXPECT_EQ(POWERUP_SNAPJAW, use->opt1.GetInt());
    mB.Human(0, 1, 0);
    // Resets the random generators, so the two runs differ only in who plays for the side.
    Reseed();
    queued = Run(Fuzzy::DefaultOffensivePlay, f);
    EXPECT_EQ(nullptr, Find(queued, FIELDERDESIRE_USE_POWERUP)) << Names(queued);
}

TEST_F(DefaultOffensivePlay, DekesOnlyWhenAttackedAndFreeToDeke)
{
    SkillTweaks::GetSkillTweaks(0).Off_DekeChance = 0.7f;
    // The first case meets every condition for a deke; each of the others breaks just one of them.
    const struct {
        const char* what;
        float y;
        eFielderDesireState previous;
        ePowerUpType powerup;
        bool deke;
    } cases[] = {
        {"attacked in the open", 0.0f, FIELDERDESIRE_NEED_DESIRE, POWERUP_NONE, true},
        {"dekes twice running", 0.0f, FIELDERDESIRE_DEKE, POWERUP_NONE, false},
        {"invincible", 0.0f, FIELDERDESIRE_NEED_DESIRE, POWERUP_AEGIS, false},
        {"by the sideline", cField::mv3FieldPosition.y - 0.3f, FIELDERDESIRE_NEED_DESIRE, POWERUP_NONE, false},
    };
    cFielder& f = F(0, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The attacker stands 1 m away in +x at the same y, so moving the carrier to the sideline
        // does not change the threat.
        mB.At(0, 2, 0, c.y).At(1, 0, 1, c.y);
        F(1, 0).m_eActionState = ACTION_HIT;
        // A full turn is 65536 units, so 32768 is half a turn and points along -x.
        F(1, 0).m_aActualFacingDirection = 32768; // facing the carrier
        // Both fields are written for every case, so nothing carries over from the one before.
        f.m_ePrevFielderDesireState = c.previous;
        f.m_ePowerup = c.powerup;
        Hold(f);
        const auto queued = Run(Fuzzy::DefaultOffensivePlay, f);
        const QueuedDesire* deke = Find(queued, FIELDERDESIRE_DEKE);
        ASSERT_EQ(c.deke, deke != nullptr) << Names(queued);
        if (deke != nullptr) {
            EXPECT_FLOAT_EQ(CalcSelectChance(0.7f, Deker(&f)), deke->chance);
        }
    }
    // This fixture has no TearDown of its own, so the changed states are put back here. The
    // previous desire is already neutral after the last case.
    F(1, 0).m_eActionState = ACTION_NEED_ACTION;
    f.m_ePowerup = POWERUP_NONE;
}

TEST_F(DefaultOffensivePlay, StrikerCutsAndBreaksOnlyInTheOffensiveZone)
{
    SkillTweaks::GetSkillTweaks(0).Off_CutAndBreakChance = 0.37f;
    cFielder& striker = F(0, 0);
    // A teammate holds the ball, so the striker is judged as a player off the ball.
    Hold(F(0, 3));
    mB.At(0, 0, -5, 0);
    auto queued = Run(Fuzzy::DefaultOffensivePlay, striker);
    EXPECT_EQ(0.0f, Fuzzy::CutAndBreak(&striker).GetFloat());
    EXPECT_EQ(nullptr, Find(queued, FIELDERDESIRE_CUT_AND_BREAK)) << Names(queued);

    mB.At(0, 0, GoalX() - 8.0f, 3);
    queued = Run(Fuzzy::DefaultOffensivePlay, striker);
    const float score = Fuzzy::CutAndBreak(&striker).GetFloat();
    ASSERT_GT(score, 0.0f);
    const QueuedDesire* cut = Find(queued, FIELDERDESIRE_CUT_AND_BREAK);
    ASSERT_NE(nullptr, cut) << Names(queued);
    // A block entered at confidence 1 takes on the score itself: a score of 0.2 queues at 0.2.
    EXPECT_FLOAT_EQ(FuzzyBlockConfidence(1.0f, score), cut->confidence);
    EXPECT_FLOAT_EQ(0.37f, cut->chance) << "the skill value itself";

    // A winger in the same spot never cuts and breaks.
    mB.Role(0, 0, ROLE_WINGER);
    queued = Run(Fuzzy::DefaultOffensivePlay, striker);
    EXPECT_EQ(nullptr, Find(queued, FIELDERDESIRE_CUT_AND_BREAK));
}

TEST_F(DefaultOffensivePlay, OffTheBallByRole)
{
    // Nobody holds the ball, so the side has no strategic carrier.
    const struct {
        const char* what;
        int slot;
        bool keeperHolds;
        eFielderDesireState only;
    } cases[] = {
        {"a winger runs upfield at the else-block's confidence", 1, false, FIELDERDESIRE_RUN_UPFIELD},
        {"a midfielder holds its position", 2, false, FIELDERDESIRE_GET_IN_POSITION},
        {"a midfielder whose keeper holds the ball goes forward", 2, true, FIELDERDESIRE_RUN_UPFIELD},
        {"a defender whose keeper holds the ball goes forward", 3, true, FIELDERDESIRE_RUN_UPFIELD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The pointer is set directly instead of through Hold. The keeper then has the ball while
        // the side still has no strategic carrier, which the next assertion confirms.
        mGoalies[0].m_pBall = c.keeperHolds ? g_pBall : nullptr;
        ASSERT_EQ(0.0f, Fuzzy::GetStrategicBallCarrier(g_pTeams[0]).Confidence);
        const auto queued = Run(Fuzzy::DefaultOffensivePlay, F(0, c.slot));
        ASSERT_EQ(1u, queued.size()) << Names(queued);
        EXPECT_EQ(c.only, queued[0].desire);
        EXPECT_EQ(1.0f, queued[0].confidence);
        // The tree's own answer is checked too, not just the confidence of the queued desire.
        EXPECT_EQ(1.0f, mBest);
    }
}

TEST_F(DefaultOffensivePlay, PassesGroundToAnOpenTargetAtTheTargetsConfidence)
{
    SkillTweaks::GetSkillTweaks(0).Off_GroundPassChance = 0.6f;
    SkillTweaks::GetSkillTweaks(0).Off_VolleyPassChance = 0.2f;
    cFielder& f = F(0, 3);
    mB.At(0, 3, -6, 0).At(0, 2, 2, 0);
    Hold(f);
    const auto queued = Run(Fuzzy::DefaultOffensivePlay, f);
    const FuzzyVariant target = Fuzzy::GetBestPassTarget(&f);
    ASSERT_GT(target.Confidence, 0.0f);
    const float open = OpenTo(&f, target.GetPlayer());
    // The ground pass sits in a block on open and the volley in a block on 1 - open, and a block
    // on 0 is skipped. An open value of 0.6 therefore queues both passes, while 0 or 1 queues just
    // one.
    ASSERT_EQ(Count(queued, FIELDERDESIRE_WINDUP_PASS), (open > 0.0f) + (open < 1.0f)) << Names(queued);
    for (const QueuedDesire& q : queued) {
        if (q.desire != FIELDERDESIRE_WINDUP_PASS)
            continue;
        EXPECT_EQ(target.GetPlayer(), q.opt1.GetPlayer());
        // Exact equality: the target is handed on with its confidence, not rebuilt from the player
        // alone.
        EXPECT_EQ(target.Confidence, q.opt1.Confidence) << "the target's whole value";
        const bool volley = q.opt2.GetBool();
        // With a target confidence of 0.3 and open at 0.6, the ground pass keeps 0.3, since the
        // block value is at least one half. The volley's block is on 0.4, giving 0.3 * 0.4 / 0.6 =
        // 0.2.
        const float c = FuzzyBlockConfidence(target.Confidence, volley ? 1.0f - open : open);
        EXPECT_FLOAT_EQ(c, q.confidence);
        // The two base chances differ, so mixing up ground pass and volley would show.
        EXPECT_FLOAT_EQ(CalcSelectChance(volley ? 0.2f : 0.6f, Passer(&f)), q.chance);
    }
}

TEST_F(DefaultOffensivePlay, AbortsOutsideTheOffensiveSituation)
{
    for (eSituation s : {SITUATION_OFFENSE, SITUATION_DEFENSE, SITUATION_LOOSE}) {
        SCOPED_TRACE(s);
        Situation(s, s);
        // The argument is null, so the team and the fielder are both set before the call.
        g_pCurrentlyUpdatingTeam = g_pTeams[0];
        FuzzyScriptSetCurrentFielder(&F(0, 0));
        const FuzzyVariant abort = Fuzzy::AbortOffensivePlay(nullptr);
        EXPECT_EQ(FT_BOOL, abort.mType);
        EXPECT_EQ(s != SITUATION_OFFENSE, abort.GetBool());
        // The answer is certain either way: a false one also has confidence 1, not 0.
        EXPECT_EQ(1.0f, abort.Confidence);
    }
}

} // namespace
