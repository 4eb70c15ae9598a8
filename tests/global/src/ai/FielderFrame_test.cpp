// The fielder's step in a match: the thought budget and the desire queue, the kick-off wait, a human kicker's
// kick-off, the power-up desire off offence, a person's power-up buttons during an action, the AI's shot wind-up
// glow and a frozen fielder.
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/AvoidController.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/SkillTweaks.h"
#include "global/src/ai/cHeadTrack.h"
#include "global/src/pad/PadActions.h"
#include "global/src/ai/ShootToScoreMeter.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/effects/FxTestGroups.h"
#include "tests/global/src/ai/FakeHazards.h"
#include "tests/global/src/ai/PadStick.h"
#include "tests/global/src/ai/PlayerFixture.h"

#include <memory>

namespace {

// A pad whose game actions (not buttons) are pressed: the fielder asks by action, through the remap.
class ActionPad : public FakePad {
public:
    bool PlatJustPressed(int action, bool remap) override
    {
        return remap && action >= 0 && action < 64 && (mActions & (u64{1} << action)) != 0;
    }
    f32 GetPressure(int action, bool remap) override
    {
        return remap && action >= 0 && action < 64 && (mHeldActions & (u64{1} << action)) != 0 ? 1.0f : 0.0f;
    }
    void Press(std::initializer_list<ePadActions> actions)
    {
        mActions = 0;
        for (ePadActions a : actions)
            mActions |= u64{1} << a;
    }
    u64 mActions = 0;      // just pressed
    u64 mHeldActions = 0;  // held down fully
};

class cFielderFrame : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // Spread out, away from the lines and each other.
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 4; ++i)
                F(side, i).SetPosition(V(side == 0 ? -4.0f - 3.0f * i : 4.0f + 3.0f * i, 3.0f * i - 4.0f));
    }
    // A fielder of its own, player `id` of `side`, with its own thought names (the fixture's share one set).
    static std::unique_ptr<cFielder> Own(int id, int side)
    {
        zkCapturePrints quiet; // the tuning file is on no disc: the built-in values
        auto f = std::make_unique<cFielder>(id, side, ZIBBO, nullptr, nullptr, nullptr, nullptr,
                                            new FielderTweaks("test.ini"), nullptr);
        f->SetPosition(V(0.0f, 2.0f * static_cast<float>(id + 4 * side)));
        return f;
    }
    void TearDown() override
    {
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 4; ++i)
                F(side, i).SetAIPad(nullptr);
        mAIPads[0].m_pGlobalPad = &mMatch.mPads[0];
        CentreSticks(mPad);
        CentreSticks(mMatch.mPads[0]);
        PlayerFixture::TearDown();
    }
    // Binds `f` to controller 0, which holds mPad.
    void Human(cFielder& f)
    {
        mPad.m_nPadNum = 0;
        mAIPads[0].m_pGlobalPad = &mPad;
        f.SetAIPad(&mAIPads[0]);
    }
    // Starts a step of the match's thought budget.
    void NewStep() { mGame.mThoughtsAllowedThisUpdate = 1; }
    int Waiting() const
    {
        int n = 0;
        for (const cGame::ThoughtNode* node = mGame.mThoughtsQueue; node != nullptr; node = node->mpNext)
            ++n;
        return n;
    }
    static size_t Count(const std::vector<Posted>& events, u32 id)
    {
        size_t n = 0;
        for (const Posted& p : events)
            n += p.id == id ? 1 : 0;
        return n;
    }
    ActionPad mPad;
};

TEST_F(cFielderFrame, ThoughtNamesCarrySideAndPlayer)
{
    const auto f = Own(2, 1);
    EXPECT_EQ(zkStringHash("CalcNewDesire7"), f->mThoughtHashCalcDesire);
    EXPECT_EQ(zkStringHash("InitRunToNet7"), f->mThoughtHashInitRunToNet);
    EXPECT_EQ(zkStringHash("InitGetOpen7"), f->mThoughtHashInitGetOpen);
    EXPECT_EQ(zkStringHash("InitWindupPass7"), f->mThoughtHashInitWindupPass);
    EXPECT_EQ(zkStringHash("InitWindupCutAndBreak7"), f->mThoughtHashInitCutAndBreak);
}

// Three fielders need a desire in the same step: the first is granted, the others wait and are served one a step
// in the order they first asked, whoever asks first in the later steps.
TEST_F(cFielderFrame, OneThoughtAStepServedInAskingOrder)
{
    const auto a = Own(1, 0);
    const auto b = Own(2, 0);
    const auto c = Own(3, 1);
    NewStep();
    for (cFielder* f : {a.get(), b.get(), c.get()})
        f->CalculateNewDesire();
    EXPECT_EQ(FIELDERDESIRE_WAIT, a->m_eFielderDesireState) << "granted; no play yet, so it waits";
    EXPECT_EQ(FIELDERDESIRE_WAIT_FOR_THOUGHT_CAP, b->m_eFielderDesireState);
    EXPECT_EQ(FIELDERDESIRE_WAIT_FOR_THOUGHT_CAP, c->m_eFielderDesireState);
    EXPECT_EQ(0u, b->m_tDesireDuration.m_uPackedTime) << "asks again next step";
    EXPECT_EQ(2, Waiting());

    NewStep();
    c->CalculateNewDesire();
    b->CalculateNewDesire();
    EXPECT_EQ(FIELDERDESIRE_WAIT_FOR_THOUGHT_CAP, c->m_eFielderDesireState) << "b asked first";
    EXPECT_EQ(FIELDERDESIRE_WAIT, b->m_eFielderDesireState) << "granted while waiting, it falls back too";
    EXPECT_NE(0u, b->m_tDesireDuration.m_uPackedTime);

    NewStep();
    c->CalculateNewDesire();
    EXPECT_EQ(FIELDERDESIRE_WAIT, c->m_eFielderDesireState);
    EXPECT_EQ(0, Waiting());
}

// A refused set-up is queued and retried; a second refusal replaces it and withdraws the first one's name, so
// the line is not held up by a name nobody asks with again.
TEST_F(cFielderFrame, ARefusedSetUpIsQueuedAndTheLatestRefusalIsRetried)
{
    const auto f = Own(1, 0);
    const auto other = Own(2, 0);
    f->PickupBall(g_pBall);
    mGame.mThoughtsAllowedThisUpdate = 0;
    EXPECT_FALSE(f->InitDesire(FIELDERDESIRE_RUN_TO_NET, 0.5f, 1.0f, fvNotSet, fvNotSet));
    EXPECT_EQ(FIELDERDESIRE_WAIT_FOR_THOUGHT_CAP, f->m_eFielderDesireState);
    EXPECT_EQ(FIELDERDESIRE_RUN_TO_NET, f->m_sQueuedDesireParams.eDesireType);
    EXPECT_EQ(1.0f, f->m_sQueuedDesireParams.fDuration);
    EXPECT_FALSE(f->InitDesire(FIELDERDESIRE_WINDUP_PASS, 0.5f, -1.0f, fvNotSet, fvNotSet));
    EXPECT_EQ(FIELDERDESIRE_WINDUP_PASS, f->m_sQueuedDesireParams.eDesireType) << "the latest refusal";
    ASSERT_EQ(1, Waiting()) << "the run to the net's name is withdrawn from the line";
    EXPECT_EQ(f->mThoughtHashInitWindupPass, mGame.mThoughtsQueue->muHash);
    other->CalculateNewDesire(); // waits behind the wind-up pass

    NewStep();
    other->CalculateNewDesire();
    f->CalculateNewDesire();
    EXPECT_EQ(FIELDERDESIRE_WINDUP_PASS, f->m_eFielderDesireState);
    EXPECT_EQ(FIELDERDESIRE_NEED_DESIRE, f->m_sQueuedDesireParams.eDesireType);
    EXPECT_EQ(FIELDERDESIRE_WAIT_FOR_THOUGHT_CAP, other->m_eFielderDesireState);
    NewStep();
    other->CalculateNewDesire();
    EXPECT_EQ(FIELDERDESIRE_WAIT, other->m_eFielderDesireState);
    f->ReleaseBall();
}

// A granted set-up that fails drops the queued copy instead of taking the match's thought every step.
TEST_F(cFielderFrame, AGrantedSetUpThatFailsIsNotRetried)
{
    const auto f = Own(1, 0);
    mGame.mThoughtsAllowedThisUpdate = 0;
    f->InitDesire(FIELDERDESIRE_RUN_TO_NET, 0.5f, -1.0f, fvNotSet, fvNotSet);
    ASSERT_EQ(FIELDERDESIRE_RUN_TO_NET, f->m_sQueuedDesireParams.eDesireType);
    NewStep();
    f->CalculateNewDesire(); // granted, but without the ball the run to the net cannot start
    EXPECT_EQ(FIELDERDESIRE_NEED_DESIRE, f->m_sQueuedDesireParams.eDesireType);
    EXPECT_EQ(0, Waiting());
}

TEST_F(cFielderFrame, LeavingTheWaitWithdrawsAllFiveNames)
{
    const auto f = Own(1, 0);
    const auto other = Own(2, 0);
    mGame.mThoughtsAllowedThisUpdate = 0;
    other->CalculateNewDesire();
    f->CalculateNewDesire();
    for (u32 name : {f->mThoughtHashInitRunToNet, f->mThoughtHashInitGetOpen, f->mThoughtHashInitWindupPass,
                     f->mThoughtHashInitCutAndBreak})
        EXPECT_FALSE(mGame.IsThoughtAllowed(name));
    ASSERT_EQ(6, Waiting());
    ASSERT_EQ(FIELDERDESIRE_WAIT_FOR_THOUGHT_CAP, f->m_eFielderDesireState);
    EXPECT_TRUE(f->InitDesire(FIELDERDESIRE_MARK, 0.5f, -1.0f, fvNotSet, fvNotSet));
    EXPECT_EQ(1, Waiting());
    EXPECT_EQ(other->mThoughtHashCalcDesire, mGame.mThoughtsQueue->muHash);
}

// The kicker's 2 s wait runs out on the 103rd step of 0.02 s (the timer counts 20/1024 s a step) in any state of
// the match: the kick-off pass goes and play is announced once.
TEST_F(cFielderFrame, TheKickOffWaitPassesAndStartsPlayOnItsLastStepInAnyState)
{
    for (const cGame::eGameState state : {cGame::GS_KICKOFF, cGame::GS_GAMEPLAY, cGame::GS_POST_GOAL}) {
        SCOPED_TRACE(state);
        mGame.m_eGameState = state;
        cFielder& kicker = F(0, 0);
        g_pBall->m_v3Velocity = V(0, 0);
        g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = kicker.m_v3Position;
        kicker.PickupBall(g_pBall);
        kicker.SetKickOffWaitTime();
        Dispatch();
        for (int step = 1; step <= 102; ++step)
            NewStep(), kicker.Update(kStep);
        EXPECT_EQ(g_pBall, kicker.m_pBall);
        EXPECT_TRUE(kicker.mbCanKickoff);
        EXPECT_EQ(0u, Count(Dispatch(), GE_PLAY_STARTS));
        NewStep(), kicker.Update(kStep);
        EXPECT_EQ(nullptr, kicker.m_pBall) << "the kick-off pass has gone";
        EXPECT_FALSE(kicker.mbCanKickoff);
        for (int step = 0; step < 20; ++step)
            NewStep(), kicker.Update(kStep);
        EXPECT_EQ(1u, Count(Dispatch(), GE_PLAY_STARTS));
        kicker.InitDesire(FIELDERDESIRE_WAIT, 0.5f, -1.0f, fvNotSet, fvNotSet);
    }
}

// A human kicker stands in its user-controlled desire, taken without a thought. Pushing the stick cuts the wait to
// 0.15 s; play starts once less than 0.05 s is left, with the ball still at its feet and one event 10.
TEST_F(cFielderFrame, AHumanKickerPushingTheStickKicksOffAfterAShortWait)
{
    mGame.m_eGameState = cGame::GS_KICKOFF;
    cFielder& kicker = F(0, 0);
    kicker.SetAIPad(&mAIPads[0]);
    kicker.PickupBall(g_pBall);
    kicker.SetKickOffWaitTime();
    Dispatch();
    mGame.mThoughtsAllowedThisUpdate = 0;
    kicker.Update(kStep);
    EXPECT_EQ(FIELDERDESIRE_USER_CONTROLLED, kicker.m_eFielderDesireState);
    EXPECT_EQ(0, Waiting()) << "no thought asked for";
    EXPECT_NEAR(1.98f, kicker.mtKickOffWaitTimer.GetSeconds(), 0.01f) << "the stick is centred";
    EXPECT_EQ(0.0f, kicker.m_fDesiredSpeed);

    SetMovementStick(*mAIPads[0].m_pGlobalPad, 0, 0.8f);
    kicker.Update(kStep);
    EXPECT_NEAR(0.15f, kicker.mtKickOffWaitTimer.GetSeconds(), 0.001f);
    EXPECT_TRUE(kicker.mbCanKickoff);
    int steps = 1;
    while (kicker.mbCanKickoff && steps < 50)
        kicker.Update(kStep), ++steps;
    EXPECT_EQ(7, steps) << "0.15 s less 20/1024 s a step falls below 0.05 s on the sixth step after the cut";
    EXPECT_EQ(0u, kicker.mtKickOffWaitTimer.m_uPackedTime);
    EXPECT_EQ(g_pBall, kicker.m_pBall) << "the kicker runs off with the ball";
    EXPECT_EQ(ACTION_RUNNING_WB, kicker.m_eActionState);
    for (int step = 0; step < 10; ++step)
        kicker.Update(kStep);
    EXPECT_EQ(1u, Count(Dispatch(), GE_PLAY_STARTS));
    EXPECT_EQ(0.0f, kicker.m_fDesiredSpeed) << "during the kick-off the kicker stands";
    CentreSticks(*mAIPads[0].m_pGlobalPad);
    kicker.SetAIPad(nullptr);
}

// The power-up desire off offence goes back to defending: to intercepting when that came before, else marking.
TEST_F(cFielderFrame, UsingAPowerupOffOffenceReturnsToDefending)
{
    const struct {
        eFielderDesireState before;
        eFielderDesireState want;
    } cases[] = {{FIELDERDESIRE_INTERCEPT_BALL, FIELDERDESIRE_INTERCEPT_BALL},
                 {FIELDERDESIRE_GET_IN_POSITION, FIELDERDESIRE_MARK},
                 {FIELDERDESIRE_MARK, FIELDERDESIRE_MARK}};
    cFielder& f = F(0, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        f.InitDesire(c.before, 0.5f, -1.0f, fvNotSet, fvNotSet);
        f.InitDesire(FIELDERDESIRE_USE_POWERUP, 0.5f, -1.0f, fvNotSet, fvNotSet);
        f.UpdateDesireState(kStep);
        EXPECT_EQ(c.want, f.m_eFielderDesireState);
    }
    // On offence the desire simply ends.
    f.m_pTeam->mpCurrentSituation = SITUATION_OFFENSE;
    f.InitDesire(FIELDERDESIRE_USE_POWERUP, 0.5f, -1.0f, fvNotSet, fvNotSet);
    f.UpdateDesireState(kStep);
    EXPECT_EQ(FIELDERDESIRE_USE_POWERUP, f.m_eFielderDesireState);
    EXPECT_EQ(0u, f.m_tDesireDuration.m_uPackedTime);
}

// While an action runs, a person's use button spends the team's power-up, except while shocked, squished or
// knocked over by a shoot-to-score or while a power-up is being thrown; the toggle button swaps the team's slots.
// A fielder of the AI has no buttons.
TEST_F(cFielderFrame, APersonUsesAndTogglesPowerupsDuringAnAction)
{
    cFielder& f = F(0, 1);
    cTeam& team = *f.m_pTeam;
    const struct {
        eFielderActionState action;
        ePadActions press;
        bool human;
        bool throwing; // a power-up animation already plays
        ePowerUpType held, first; // held by the fielder, first in the team's slots (the second moves up)
    } cases[] = {
        {ACTION_PASS, PAD_USE, true, false, POWERUP_SLICK, POWERUP_RED_PUCK},
        {ACTION_HIT_REACT, PAD_USE, true, false, POWERUP_SLICK, POWERUP_RED_PUCK},
        {ACTION_ELECTROCUTION, PAD_USE, true, false, POWERUP_NONE, POWERUP_SLICK},
        {ACTION_SQUISH_REACT, PAD_USE, true, false, POWERUP_NONE, POWERUP_SLICK},
        {ACTION_STS_HIT_REACT, PAD_USE, true, false, POWERUP_NONE, POWERUP_SLICK},
        {ACTION_PASS, PAD_USE, true, true, POWERUP_NONE, POWERUP_SLICK},
        {ACTION_PASS, PAD_USE, false, false, POWERUP_NONE, POWERUP_SLICK},
        {ACTION_PASS, PAD_TOGGLE_POWERUP, true, false, POWERUP_NONE, POWERUP_RED_PUCK},
        {ACTION_ELECTROCUTION, PAD_TOGGLE_POWERUP, true, false, POWERUP_NONE, POWERUP_RED_PUCK},
        {ACTION_PASS, PAD_TOGGLE_POWERUP, false, false, POWERUP_NONE, POWERUP_SLICK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " " << c.press << " human " << c.human);
        if (c.human)
            Human(f);
        else
            f.SetAIPad(nullptr);
        team.m_ePowerupList[0] = {POWERUP_SLICK, 1, false};
        team.m_ePowerupList[1] = {POWERUP_RED_PUCK, 2, false};
        f.m_ePowerup = POWERUP_NONE;
        f.m_nPowerupAnimID = c.throwing ? ANIM_THROW_POWERUP_LEFT : -1;
        f.SetDesire(FIELDERDESIRE_FINISH_ACTION, 0.5f);
        f.SetDesireDuration(99999.0f, false);
        f.SetAction(c.action);
        mPad.Press({c.press});
        zkCallTrace::Clear();
        f.UpdateDesireState(kStep);
        EXPECT_EQ(c.press == PAD_TOGGLE_POWERUP && c.human ? 1u : 0u, zkCallTrace::CountOf("MatchOverlays::SwapPowerUps"));
        EXPECT_EQ(c.held, f.m_ePowerup);
        EXPECT_EQ(c.first, team.m_ePowerupList[0].eType);
    }
    mPad.Press({});
    f.m_ePowerup = POWERUP_NONE;
    f.m_nPowerupAnimID = -1;
    f.m_pPowerupTarget = nullptr;
    team.m_ePowerupList[0] = team.m_ePowerupList[1] = {};
}

// The AI's shot wind-up glows at the ball once the ball is back at the shooter's feet; when the wind-up turns
// into a shoot-to-score the ball's glow gives way to the shooter's own, and a wind-up released instead keeps it.
TEST_F(cFielderFrame, TheAIsShotWindupGlowsAtTheBallThenAtTheShooter)
{
    fxDefineGroup("ball_shot_windup");
    fxDefineGroup("ball_sts_windup");
    cFielder& f = F(0, 1);
    for (int i = 0; i < 4; ++i) // the opponents far off, so the shooter is open
        F(1, i).SetPosition(V(-20.0f, 8.0f - 5.0f * i));
    g_pBall->SetPosition(f.m_v3Position);
    f.PickupBall(g_pBall);
    SkillTweaks& skill = SkillTweaks::GetSkillTweaks(0);
    const float savedChance = skill.Off_CaptainS2SChance;

    // The ball comes back from a burst: the meter starts and the ball glows.
    f.SetDesire(FIELDERDESIRE_WINDUP_SHOT, 0.5f);
    f.SetDesireDuration(999999.875f, false);
    f.m_DesireWindupForShotVars.bIsBallAwayFromCarrier = true;
    f.UpdateDesireState(kStep);
    EXPECT_FALSE(f.m_DesireWindupForShotVars.bIsBallAwayFromCarrier);
    EXPECT_TRUE(f.IsPlayingEffect("ball_shot_windup"));
    EXPECT_FALSE(f.IsPlayingEffect("ball_sts_windup"));

    const struct {
        float chance;
        bool goesOn;
    } cases[] = {{1.0f, true}, {0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chance);
        fxClearGroups();
        fxDefineGroup("ball_shot_windup");
        fxDefineGroup("ball_sts_windup");
        skill.Off_CaptainS2SChance = c.chance;
        f.SetDesire(FIELDERDESIRE_WINDUP_SHOT, 0.5f);
        f.InitDesire(FIELDERDESIRE_WINDUP_SHOT, 0.5f, -1.0f, fvNotSet, fvNotSet);
        EXPECT_TRUE(f.IsPlayingEffect("ball_shot_windup"));
        f.m_DesireCommonVars.tMiscTimer.SetSeconds(1.0f); // not thinking of anything else this step
        f.m_pShotMeter->m_eShotMeterState = SHOT_METER_STS_TRANSISTION;
        f.UpdateDesireState(kStep);
        EXPECT_EQ(c.goesOn, f.m_eFielderDesireState == FIELDERDESIRE_WINDUP_SHOT);
        EXPECT_EQ(c.goesOn, f.IsPlayingEffect("ball_sts_windup"));
        if (c.goesOn) {
            EXPECT_FALSE(f.IsPlayingEffect("ball_shot_windup"));
        }
    }
    skill.Off_CaptainS2SChance = savedChance;
    f.ReleaseBall();
    fxClearGroups();
}

// A frozen fielder is held where it stood: no desire is chosen and its steering moves nothing; its timers run.
TEST_F(cFielderFrame, AFrozenFielderIsHeldWhereItStood)
{
    cFielder& f = F(0, 1);
    const zkVector3 at = f.m_v3Position;
    f.m_v3Velocity = V(3, 0);
    f.m_fDesiredSpeed = 5.0f;
    f.m_tFrozenTimer.SetSeconds(0.1f);
    for (int step = 0; step < 4; ++step) {
        NewStep();
        f.Update(kStep);
        f.PostPhysicsUpdate();
        EXPECT_EQ(at.x, f.m_v3Position.x);
        EXPECT_EQ(at.y, f.m_v3Position.y);
        EXPECT_EQ(FIELDERDESIRE_NEED_DESIRE, f.m_eFielderDesireState);
        EXPECT_EQ(at.x, f.m_v3DesiredPosition.x);
        EXPECT_EQ(0.0f, f.GetDistanceToDesiredPos());
    }
    zkCallTrace::Clear();
    for (int step = 0; step < 2 && f.IsFrozen(); ++step)
        f.Update(kStep);
    EXPECT_FALSE(f.IsFrozen());
    EXPECT_EQ(1u, zkCallTrace::CountOf("cCharacter::KillEffect")) << "the ice comes off as it thaws";
    NewStep();
    f.Update(kStep);
    EXPECT_NE(FIELDERDESIRE_NEED_DESIRE, f.m_eFielderDesireState) << "thawed, it chooses again";
}

// The head follows the ball, the Snapjaw while it is out (running, with or without the ball), or the scorer after
// the whistle.
TEST_F(cFielderFrame, TheHeadTracksWhatTheActionLooksAt)
{
    FakeHazards hazards;
    FakeBiter& snapjaw = hazards.mBiter;
    snapjaw.mv3Position = V(5, 5);
    g_pBall->m_v3Position = V(1, 2);
    mGame.m_pScorer = &F(1, 2);
    cFielder& f = F(0, 1);
    enum Looks { kOff, kBall, kSnapjaw, kScorer };
    const struct {
        eFielderActionState action;
        bool snapjawOut;
        bool scorer;
        Looks want;
    } cases[] = {
        {ACTION_RUNNING, false, false, kBall},       {ACTION_RUNNING, true, false, kSnapjaw},
        {ACTION_RUNNING_WB, false, false, kOff},     {ACTION_RUNNING_WB, true, false, kSnapjaw},
        {ACTION_POST_WHISTLE, true, true, kScorer},  {ACTION_POST_WHISTLE, false, false, kBall},
        {ACTION_WAIT, true, false, kBall},           {ACTION_HIT, true, false, kOff},
        {ACTION_RUNNING_WB_TURBO, true, false, kOff},
    };
    for (const auto& c : cases) {
        f.m_eActionState = c.action;
        snapjaw.meSnapjawState = c.snapjawOut ? MatchBiter::CHAIN_STATE_CHASE : MatchBiter::CHAIN_STATE_HIDDEN;
        mGame.m_pScorer = c.scorer ? &F(1, 2) : nullptr;
        f.m_pHeadTrack->m_v3OOI = V(-1, -1);
        f.UpdateHeadTracking(kStep);
        const zkVector3 want = c.want == kBall      ? g_pBall->m_v3Position
                               : c.want == kSnapjaw ? snapjaw.mv3Position
                               : c.want == kScorer  ? F(1, 2).m_v3Position
                                                    : V(-1, -1);
        EXPECT_EQ(c.want != kOff, f.m_pHeadTrack->m_bTrackOOI) << c.action;
        EXPECT_EQ(want.x, f.m_pHeadTrack->m_v3OOI.x) << c.action;
        EXPECT_EQ(want.y, f.m_pHeadTrack->m_v3OOI.y) << c.action;
    }
    mGame.m_pScorer = nullptr;
}

// The switch button hands a human's controller to a team-mate, but not while the fielder holds the ball nor
// during an action that may not be left.
TEST_F(cFielderFrame, TheSwitchButtonHandsTheControllerOn)
{
    cFielder& f = F(0, 1);
    const struct {
        eFielderActionState action;
        bool holds;
        bool pressed;
        bool handed;
    } cases[] = {
        {ACTION_RUNNING, false, true, true}, {ACTION_HIT, false, true, true},      {ACTION_RUNNING, false, false, false},
        {ACTION_RUNNING, true, true, false}, {ACTION_PASS, false, true, false},    {ACTION_NEED_ACTION, false, true, false},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i)
            F(0, i).SetAIPad(nullptr);
        Human(f);
        if (c.holds)
            f.PickupBall(g_pBall);
        f.m_eActionState = c.action;
        c.pressed ? mPad.Press({PAD_SWITCH}) : mPad.Press({PAD_PASS});
        f.UpdateController(kStep);
        EXPECT_EQ(c.handed, f.GetGlobalPad() == nullptr) << c.action << (c.holds ? " holding" : "");
        int holders = 0;
        for (int i = 0; i < 4; ++i)
            holders += F(0, i).GetGlobalPad() == &mPad ? 1 : 0;
        EXPECT_EQ(1, holders);
        f.ReleaseBall();
    }
}

// A human kicker kicks off at once with a pass, a deke or a shot; each announces play once and ends the wait.
// Out of the kick-off the toggle button swaps the team's power-ups.
TEST_F(cFielderFrame, AHumanKickerKicksOffWithAPassADekeOrAShot)
{
    cFielder& kicker = F(0, 0);
    Human(kicker);
    const struct {
        ePadActions button;
        eFielderActionState action; // the action it is in afterwards
        bool kicked;
    } cases[] = {{PAD_PASS, ACTION_PASS, true},
                 {PAD_DEKE, ACTION_DEKE, true},
                 {PAD_SHOOT, ACTION_SHOT, true},
                 {PAD_HIT, ACTION_RUNNING_WB, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        mGame.m_eGameState = cGame::GS_KICKOFF;
        g_pBall->m_v3Velocity = V(0, 0);
        g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = kicker.m_v3Position;
        kicker.PickupBall(g_pBall);
        kicker.InitActionRunningWB(false);
        kicker.SetKickOffWaitTime();
        kicker.InitDesire(FIELDERDESIRE_USER_CONTROLLED, 0.5f, -1.0f, fvNotSet, fvNotSet);
        Dispatch();
        zkCallTrace::Clear();
        mPad.Press({c.button});
        kicker.UpdateDesireState(kStep);
        EXPECT_EQ(c.action, kicker.m_eActionState);
        EXPECT_EQ(!c.kicked, kicker.mbCanKickoff);
        EXPECT_EQ(c.kicked, kicker.mtKickOffWaitTimer.m_uPackedTime == 0);
        EXPECT_EQ(c.kicked ? 1u : 0u, Count(Dispatch(), GE_PLAY_STARTS));
        EXPECT_EQ(0.0f, kicker.m_fDesiredSpeed);
        kicker.ReleaseBall();
        kicker.mbCanKickoff = false;
        kicker.mtKickOffWaitTimer.SetSeconds(0.0f);
    }
    mGame.m_eGameState = cGame::GS_GAMEPLAY;
    cTeam& team = *g_pTeams[0];
    team.m_ePowerupList[0] = {POWERUP_GREEN_PUCK, 1, false};
    team.m_ePowerupList[1] = {POWERUP_TONIC, 1, false};
    mPad.Press({PAD_TOGGLE_POWERUP});
    kicker.UpdateDesireState(kStep);
    EXPECT_EQ(POWERUP_TONIC, team.m_ePowerupList[0].eType);
}

// A human's stick sets its running speed within the jog-to-run range, or the run-to-turbo range while the turbo
// trigger is held; with the ball the dribbling ranges.
TEST_F(cFielderFrame, AHumansStickAndTurboTriggerSetItsSpeed)
{
    SetMovementStick(mPad, 0, 0.5f);
    cFielder& f = F(0, 1); // jogs at 3, runs at 6; turbo 7.5, dribbles at 6, its first turbo level 6.5
    Human(f);
    const struct {
        bool ball, turbo;
        float want;
    } cases[] = {{false, false, 4.5f}, {false, true, 6.75f}, {true, false, 4.5f}, {true, true, 6.25f}};
    for (const auto& c : cases) {
        if (c.ball)
            f.PickupBall(g_pBall);
        f.InitDesire(FIELDERDESIRE_USER_CONTROLLED, 0.5f, -1.0f, fvNotSet, fvNotSet);
        c.ball ? f.InitActionRunningWB(false) : f.InitActionRunning();
        mPad.mHeldActions = c.turbo ? u64{1} << PAD_TURBO : 0;
        f.UpdateDesireState(kStep);
        EXPECT_FLOAT_EQ(c.want, f.m_fDesiredSpeed) << (c.ball ? "with the ball" : "") << (c.turbo ? " turbo" : "");
        f.ReleaseBall();
    }
    // Winding up a shot in the burst ends it.
    f.PickupBall(g_pBall);
    f.SetAction(ACTION_RUNNING_WB_TURBO);
    f.m_fActualSpeed = 7.0f;
    f.m_pShotMeter->m_eShotMeterState = SHOT_METER_ACTIVE;
    f.UpdateDesireState(kStep);
    EXPECT_EQ(ACTION_RUNNING_WB, f.m_eActionState);
    EXPECT_EQ(6.0f, f.m_fActualSpeed);
    f.m_pShotMeter->m_eShotMeterState = SHOT_METER_INACTIVE;
    f.ReleaseBall();
}

// A human's burst with the ball lasts while the trigger is held and the stick pushed, and no shot is wound up.
TEST_F(cFielderFrame, AHumansTurboLastsWhileTheTriggerIsHeld)
{
    cFielder& f = F(0, 0);
    Human(f);
    f.PickupBall(g_pBall);
    const struct {
        bool held;
        float stick;
        bool windup;
        eFielderActionState want;
    } cases[] = {{true, 0.5f, false, ACTION_RUNNING_WB_TURBO},
                 {false, 0.5f, false, ACTION_RUNNING_WB},
                 {true, 0.0f, false, ACTION_RUNNING_WB},
                 {true, 0.5f, true, ACTION_RUNNING_WB}};
    for (const auto& c : cases) {
        f.SetAction(ACTION_RUNNING_WB_TURBO);
        f.m_eAnimID = ANIM_RUN_WB_TURBO; // no clip: every step is at the clip's end
        f.m_fDesiredSpeed = 6.5f;
        mPad.mHeldActions = c.held ? u64{1} << PAD_TURBO : 0;
        SetMovementStick(mPad, 0, c.stick);
        f.m_pShotMeter->m_eShotMeterState = c.windup ? SHOT_METER_ACTIVE : SHOT_METER_INACTIVE;
        f.ActionRunningWBTurbo(kStep);
        EXPECT_EQ(c.want, f.m_eActionState) << c.held << " " << c.stick << " " << c.windup;
    }
    f.m_pShotMeter->m_eShotMeterState = SHOT_METER_INACTIVE;
    f.ReleaseBall();
}

// The run to the net steers along a direction found by its space search; a fielder already running that way
// bursts when its side's skill wants it and the way is open. Without the ball it cannot start and is not retried.
TEST_F(cFielderFrame, TheRunToTheNetSetsItsDirectionAndMayBurst)
{
    cFielder& f = F(0, 0);
    g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = f.m_v3Position;
    f.PickupBall(g_pBall);
    SkillTweaks& skill = SkillTweaks::GetSkillTweaks(0);
    const float chance = skill.Off_TurboChance;
    const struct {
        float wants;      // the side's turbo chance
        bool keeperFar;   // the opposing keeper 20 m away (else 8 m: not far enough to burst)
        float along;      // the cosine between the fielder's run and the way the search chose
        eTurboRequest want;
    } cases[] = {{1.0f, true, 1.0f, TR_FORCED_ON},    {0.0f, true, 1.0f, TR_FAR_DISTANCE},
                 {1.0f, false, 1.0f, TR_FAR_DISTANCE}, {1.0f, true, 0.0f, TR_FAR_DISTANCE},
                 {1.0f, true, 0.91f, TR_FORCED_ON},    {1.0f, true, 0.89f, TR_FAR_DISTANCE}};
    for (const auto& c : cases) {
        skill.Off_TurboChance = c.wants;
        mGoalies[1].m_v3Position = V(f.m_v3Position.x + (c.keeperFar ? 20.0f : 8.0f), f.m_v3Position.y);
        f.m_v3Velocity = V(0, 0);
        NewStep();
        ASSERT_TRUE(f.InitDesire(FIELDERDESIRE_RUN_TO_NET, 0.5f, -1.0f, fvNotSet, fvNotSet));
        const zkVector3 dir = f.m_DesireCommonVars.v3DesiredPosition;
        EXPECT_NEAR(1.0f, std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z), 1e-4f) << "a direction";
        ASSERT_NE(nullptr, f.m_pSpaceSearch);
        EXPECT_EQ(AVOID_EVERYTHING, f.m_pAvoidance->m_ThingsToAvoid);
        // Again, running at `along` to the chosen way.
        const float across = std::sqrt(1.0f - c.along * c.along);
        const float plane = std::hypot(dir.x, dir.y);
        ASSERT_NEAR(1.0f, plane, 1e-3f) << "the run keeps to the ground";
        f.m_v3Velocity = V(5.0f * (c.along * dir.x - across * dir.y / plane),
                           5.0f * (c.along * dir.y + across * dir.x / plane));
        f.InitDesire(FIELDERDESIRE_MARK, 0.5f, -1.0f, fvNotSet, fvNotSet);
        NewStep();
        ASSERT_TRUE(f.InitDesire(FIELDERDESIRE_RUN_TO_NET, 0.5f, -1.0f, fvNotSet, fvNotSet));
        EXPECT_EQ(c.want, f.m_DesireCommonVars.turboRequest) << c.wants << " " << c.keeperFar << " " << c.along;
        f.InitDesire(FIELDERDESIRE_MARK, 0.5f, -1.0f, fvNotSet, fvNotSet);
    }
    skill.Off_TurboChance = chance;
    f.ReleaseBall();
    NewStep();
    f.QueueDesire(FIELDERDESIRE_RUN_TO_NET, -1.0f, fvNotSet, fvNotSet);
    EXPECT_FALSE(f.InitDesire(FIELDERDESIRE_RUN_TO_NET, 0.5f, -1.0f, fvNotSet, fvNotSet));
    EXPECT_EQ(FIELDERDESIRE_MARK, f.m_eFielderDesireState);
    EXPECT_EQ(FIELDERDESIRE_NEED_DESIRE, f.m_sQueuedDesireParams.eDesireType);
}

// A granted set-up that cannot start (the run to the net or a wind-up pass without the ball, a cut and break with
// it, getting open as the strategic carrier) drops its own queued copy, leaves another queued desire alone and
// leaves the current desire running.
TEST_F(cFielderFrame, AFailedSetUpDropsOnlyItsOwnQueuedCopy)
{
    cFielder& f = F(0, 1);
    const struct {
        eFielderDesireState desire;
        bool withBall;
    } cases[] = {{FIELDERDESIRE_RUN_TO_NET, false},
                 {FIELDERDESIRE_WINDUP_PASS, false},
                 {FIELDERDESIRE_CUT_AND_BREAK, true},
                 {FIELDERDESIRE_GET_OPEN, false}};
    for (const auto& c : cases) {
        for (const bool sameQueued : {true, false}) {
            if (c.withBall) {
                g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = f.m_v3Position;
                f.PickupBall(g_pBall);
            }
            f.InitDesire(FIELDERDESIRE_MARK, 0.5f, -1.0f, fvNotSet, fvNotSet);
            const eFielderDesireState queued = sameQueued ? c.desire : FIELDERDESIRE_SUPPORT_BALL_OFFENSIVE;
            f.QueueDesire(queued, -1.0f, fvNotSet, fvNotSet);
            NewStep();
            if (c.desire == FIELDERDESIRE_GET_OPEN) {
                f.m_DesireCommonVars.pSBC = &f; // the common reset asks the scripts; set it as they would answer
                EXPECT_FALSE(f.InitDesireGetOpen());
            } else {
                EXPECT_FALSE(f.InitDesire(c.desire, 0.5f, -1.0f, fvNotSet, fvNotSet)) << c.desire;
            }
            EXPECT_EQ(FIELDERDESIRE_MARK, f.m_eFielderDesireState) << c.desire;
            EXPECT_EQ(sameQueued ? FIELDERDESIRE_NEED_DESIRE : queued, f.m_sQueuedDesireParams.eDesireType)
                << c.desire << " " << sameQueued;
            EXPECT_EQ(0, Waiting()) << "granted: nothing left waiting";
            f.ClearQueuedDesire();
            if (c.withBall)
                f.ReleaseBall();
        }
    }
}

// Getting open looks for a spot within 4 m of the formation spot (of the fielder's own, once there) that is open
// for a pass from the strategic ball carrier; the carrier itself cannot get open.
TEST_F(cFielderFrame, GettingOpenFindsASpotNearTheFormationSpot)
{
    cFielder& f = F(0, 2);
    NewStep();
    ASSERT_TRUE(f.InitDesire(FIELDERDESIRE_GET_OPEN, 0.5f, -1.0f, fvNotSet, fvNotSet));
    ASSERT_NE(nullptr, f.m_pSpaceSearch);
    zkVector3 centre = {}; // the formation spot, or its own once there
    if (f.GetFormationPosition(centre, -1.0f))
        centre = f.m_v3Position;
    const zkVector3& spot = f.m_DesireCommonVars.v3DesiredPosition;
    EXPECT_LE(std::hypot(spot.x - centre.x, spot.y - centre.y), 0.95f * 4.0f + 1e-3f);
    EXPECT_EQ(AVOID_EVERYTHING, f.m_pAvoidance->m_ThingsToAvoid);

    f.InitDesire(FIELDERDESIRE_MARK, 0.5f, -1.0f, fvNotSet, fvNotSet);
    f.m_DesireCommonVars.pSBC = &f;
    f.QueueDesire(FIELDERDESIRE_GET_OPEN, -1.0f, fvNotSet, fvNotSet);
    NewStep();
    EXPECT_FALSE(f.InitDesireGetOpen());
    EXPECT_EQ(FIELDERDESIRE_NEED_DESIRE, f.m_sQueuedDesireParams.eDesireType);
}

} // namespace

// The desires' draws (a desire's random length, the intercept's lead) come from the AI's random state: started
// again with the engine's seed, they repeat, whatever ran before them in the process.
TEST_F(cFielderFrame, TheDesiresDrawsStartAgainWithTheAIsRandomState)
{
    cFielder& f = F(0, 0);
    const auto draws = [&f] {
        zkSRand(5);
        ResetAIRandomState();
        std::vector<float> out;
        for (int i = 0; i < 6; ++i) {
            f.SetDesireDuration(1.0f, true);
            out.push_back(f.m_tDesireDuration.GetSeconds());
            f.InitDesire(FIELDERDESIRE_INTERCEPT_BALL, 0.5f, -1.0f, fvNotSet, fvNotSet);
            out.push_back(f.m_DesireCommonVars.fMisc);
        }
        return out;
    };
    const std::vector<float> first = draws();
    EXPECT_EQ(first, draws());
}

// While an opponent's shoot-to-score meter shows, the defenders shake it: an AI defender of a team without a
// person at its skill's chance, a person by swinging the second stick across; an AI defender whose team has a
// person leaves it to the person. Nothing shakes a meter that is not shown.
TEST_F(cFielderFrame, DefendersShakeAnOpposingShootToScoreMeter)
{
    ShootToScoreMeter& meter = ShootToScoreMeter::instance;
    cFielder& shooter = F(0, 1);
    g_pBall->SetPosition(shooter.m_v3Position);
    shooter.PickupBall(g_pBall);
    shooter.SetAction(ACTION_SHOOT_TO_SCORE);
    SkillTweaks& skill = SkillTweaks::GetSkillTweaks(1);
    const float savedChance = skill.Shoot_CaptainS2SSecondButtonChance;
    skill.Shoot_CaptainS2SSecondButtonChance = 1.0f;
    const auto shaken = [](cFielder& f) {
        ShootToScoreMeter::instance.mfRumbleAmount = 0.0f;
        f.UpdateController(kStep);
        return ShootToScoreMeter::instance.mfRumbleAmount > 0.0f;
    };

    meter.m_bMeterVisible = false;
    EXPECT_FALSE(shaken(F(1, 0))) << "no meter shown";
    meter.m_bMeterVisible = true;
    EXPECT_TRUE(shaken(F(1, 0))) << "an AI defender, no person on its team";
    EXPECT_FALSE(shaken(F(0, 2))) << "a team-mate of the shooter";

    Human(F(1, 2));
    EXPECT_FALSE(shaken(F(1, 0))) << "an AI defender whose team has a person";
    SetCStick(mPad, 0x8000, 1.0f); // an angle of 0xC000, far from the 0 the shown meter started from
    EXPECT_TRUE(shaken(F(1, 2))) << "the stick's first swing";
    EXPECT_FALSE(shaken(F(1, 2))) << "held still";
    SetCStick(mPad, 0x0000, 1.0f);
    EXPECT_TRUE(shaken(F(1, 2))) << "swung across";
    CentreSticks(mPad);
    EXPECT_FALSE(shaken(F(1, 2)));

    meter.m_bMeterVisible = false;
    meter.mfRumbleAmount = 0.0f;
    skill.Shoot_CaptainS2SSecondButtonChance = savedChance;
    F(1, 2).SetAIPad(nullptr);
    shooter.SetAction(ACTION_NEED_ACTION);
    shooter.ReleaseBall();
}
