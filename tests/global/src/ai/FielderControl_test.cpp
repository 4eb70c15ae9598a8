// A fielder's controls and power-ups: presses queued during a dribble, acting on a chooser's answer, the team's
// power-ups and their effects, and the wave for a perfect pass.
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/MatchScene.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/scripts/CommonScript.h"
#include "global/src/ai/scripts/ScriptCaching.h"
#include "global/src/ai/scripts/ScriptGlobals.h"
#include "global/src/ai/scripts/ScriptQuestions.h"
#include "global/src/db/StatsTracker.h"
#include "tests/global/src/ai/PadStick.h"
#include "tests/global/src/ai/PlayerFixture.h"

#include <cstring>

namespace {

class cFielderControl : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        ResetAIRandomState();
        ScriptQuestionCache::CreateInstance();
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 4; ++i)
                F(side, i).SetPosition(V(side == 0 ? -4.0f - 3.0f * i : 4.0f + 3.0f * i, 3.0f * i - 4.0f));
    }
    void TearDown() override
    {
        ScriptQuestionCache::DestroyInstance();
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 4; ++i)
                F(side, i).SetAIPad(nullptr);
        PlayerFixture::TearDown();
    }
    // A goalkeeper holds the ball at (x, y).
    void KeeperHoldsBallAt(float x, float y)
    {
        mGoalies[1].SetPosition(V(x, y));
        g_pBall->SetPosition(V(x, y, 0.18f));
        g_pBall->m_pOwner = &mGoalies[1];
        ScriptQuestionCache::s_pInstance->Clear();
    }
    // One step of `f`'s desire, as the frame runs it.
    static void Step(cFielder& f)
    {
        FuzzyScriptSetCurrentFielder(&f);
        ScriptQuestionCache::s_pInstance->Clear();
        f.UpdateDesireState(0.02f);
        FuzzyScriptClearGlobals();
    }
    static FuzzyVariant Choice(eFielderDesireState desire, float confidence)
    {
        FuzzyVariant v;
        v.SetInt(desire);
        v.Confidence = confidence;
        return v;
    }
    // The fielder's three action choosers answer as given within this update (as if just evaluated).
    struct Answers {
        FuzzyVariant windup, passReceive, looseBall;
    };
    static void Choose(cFielder& f, const Answers& a)
    {
        ScriptQuestionCache& cache = *ScriptQuestionCache::s_pInstance;
        cache.Clear();
        Variant who;
        who.SetPlayer(&f);
        cache.Store(MakeScriptCacheKey(CACHED_GET_BEST_WINDUP_SHOT_ACTION, who), a.windup);
        cache.Store(MakeScriptCacheKey(CACHED_GET_BEST_PASS_RECEIVE_ACTION, who), a.passReceive);
        cache.Store(MakeScriptCacheKey(CACHED_GET_BEST_LOOSE_BALL_ACTION, who), a.looseBall);
    }
};

// The second stick queues a deke to the side it points: clockwise of the facing right, else (ahead too) left; an
// idle stick reads negative and queues nothing.
TEST_F(cFielderControl, TheSecondStickQueuesADekeToItsSide)
{
    cFielder& f = F(0, 0);
    f.SetAIPad(&mAIPads[0]);
    g_pBall->SetPosition(f.m_v3Position);
    f.PickupBall(g_pBall);
    f.m_aActualFacingDirection = 0x4000;
    FakePad& pad = mMatch.mPads[0];
    const struct {
        u16 stick;
        float magnitude;
        ePadActions queued;
    } cases[] = {{0x3000, 1.0f, PAD_DEKE_RIGHT}, {0x4000, 1.0f, PAD_DEKE_LEFT}, {0x5000, 1.0f, PAD_DEKE_LEFT},
                 {0x3000, -0.5f, PAD_NONE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stick);
        f.m_eLastPadAction = PAD_NONE;
        CentreSticks(pad);
        if (c.magnitude > 0.0f)
            SetCStick(pad, c.stick, c.magnitude);
        f.TestButtonsToQueueActions(0.02f);
        EXPECT_EQ(c.queued, f.m_eLastPadAction);
    }
    f.m_eLastPadAction = PAD_TOGGLE_POWERUP;
    EXPECT_FALSE(f.TestQueuedActions()) << "not a replayable press";
    f.ReleaseBall();
}

// Each row acts at its threshold; every call rolls its generator once, even with nothing chosen.
TEST_F(cFielderControl, AChoiceIsActedOnFromItsThreshold)
{
    cFielder& f = F(0, 0);
    Answers a;
    a.windup = Choice(FIELDERDESIRE_PASS, 0.6f);
    a.windup.ExtraData.SetPlayer(&F(0, 1));
    Choose(f, a);
    EXPECT_TRUE(f.DoAIWindupActionSelection());
    EXPECT_EQ(FIELDERDESIRE_PASS, f.m_eFielderDesireState);
    a.windup.Confidence = 0.59f;
    Choose(f, a);
    EXPECT_FALSE(f.DoAIWindupActionSelection());

    a.looseBall = Choice(FIELDERDESIRE_HIT, 0.6f);
    Choose(f, a);
    EXPECT_FALSE(f.DoAILooseBallActionSelection()) << "a loose-ball hit needs more than 0.6";

    const FilteredRandomChance before = GetAIRandomState().mReceivePassChoice;
    EXPECT_FALSE(f.DoAIReceivePassActionSelection()); // nothing chosen
    EXPECT_NE(0, std::memcmp(before.m_hist, GetAIRandomState().mReceivePassChoice.m_hist, sizeof(before.m_hist)))
        << "the roll was made";
}

// A closed lane makes the one-touch pass a lofted one; a power-up choice that is no longer the team's is refused by
// the wind-up but taken (as nothing) by the pass receipt.
TEST_F(cFielderControl, ClosedLanesLoftAndStalePowerupsAreRefused)
{
    cFielder& f = F(0, 0);
    Answers a;
    a.passReceive = Choice(FIELDERDESIRE_PASS, 0.7f);
    a.passReceive.ExtraData.SetPlayer(&F(0, 2));
    // The lane to the target is clear (the mate between them steps aside), then an opponent stands in the middle.
    F(0, 1).SetPosition(V(-7.0f, -9.0f));
    FuzzyScriptSetCurrentTeam(g_pTeams[0]);
    FuzzyScriptSetCurrentFielder(&f);
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked);
        const zkVector3 mid = V(0.5f * (f.m_v3Position.x + F(0, 2).m_v3Position.x),
                                0.5f * (f.m_v3Position.y + F(0, 2).m_v3Position.y));
        F(1, 0).SetPosition(blocked ? mid : V(15.0f, 9.0f));
        const bool closed = OpenTo(&f, &F(0, 2)) < 0.5f;
        ASSERT_EQ(blocked, closed) << OpenTo(&f, &F(0, 2));
        Choose(f, a);
        EXPECT_TRUE(f.DoAIReceivePassActionSelection());
        EXPECT_EQ(closed ? 2 : 1, f.m_DesireReceivePassSharedVars.iAttemptOneTouchPass);
        EXPECT_EQ(&F(0, 2), f.m_DesireReceivePassSharedVars.pOneTouchPassTarget);
    }
    FuzzyScriptClearGlobals();
    cTeam& team = *g_pTeams[0];
    team.m_ePowerupList[0] = {POWERUP_GREEN_PUCK, 1, false};
    a.windup = Choice(FIELDERDESIRE_USE_POWERUP, 0.9f);
    a.windup.ExtraData.SetInt(POWERUP_SLICK);
    Choose(f, a);
    EXPECT_FALSE(f.DoAIWindupActionSelection());
    a.passReceive = a.windup;
    Choose(f, a);
    EXPECT_TRUE(f.DoAIReceivePassActionSelection());
    EXPECT_EQ(POWERUP_GREEN_PUCK, team.m_ePowerupList[0].eType) << "nothing was used";
}

// A play's power-up desire uses the team's current power-up on its target when the kind it names is still the
// current one; a kind that is no longer current uses nothing.
TEST_F(cFielderControl, APlaysPowerupDesireUsesTheCurrentKindOnItsTarget)
{
    cFielder& f = F(0, 0);
    cTeam& team = *g_pTeams[0];
    FuzzyVariant target;
    target.SetPlayer(&F(1, 1));
    const struct {
        ePowerUpType named;
        bool used;
    } cases[] = {{POWERUP_SLICK, false}, {POWERUP_RED_PUCK, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        team.m_ePowerupList[0] = {POWERUP_RED_PUCK, 3, false};
        f.m_ePowerup = POWERUP_NONE;
        FuzzyVariant kind;
        kind.SetInt(c.named);
        f.InitDesire(FIELDERDESIRE_USE_POWERUP, 0.5f, 0.0f, kind, target);
        EXPECT_EQ(c.used ? POWERUP_RED_PUCK : POWERUP_NONE, f.m_ePowerup);
        EXPECT_EQ(c.used ? &F(1, 1) : nullptr, f.m_pPowerupTarget);
        EXPECT_EQ(c.used ? POWERUP_NONE : POWERUP_RED_PUCK, team.m_ePowerupList[0].eType);
    }
    f.m_ePowerup = POWERUP_NONE;
}

// A fallen fielder still throws pucks from its team's slot but cannot use an aegis or a tonic.
TEST_F(cFielderControl, AFallenFielderThrowsButCannotUseAnAegisOrATonic)
{
    cFielder& f = F(0, 0);
    cTeam& team = *g_pTeams[0];
    f.m_eAnimID = ANIM_HIT_REACT_1200; // down, at the start of its fall
    for (const ePowerUpType kind : {POWERUP_AEGIS, POWERUP_TONIC}) {
        team.m_ePowerupList[0] = {kind, 1, false};
        f.UseTeamPowerup(nullptr);
        EXPECT_EQ(POWERUP_NONE, f.m_ePowerup);
        EXPECT_EQ(kind, team.m_ePowerupList[0].eType);
    }
    team.m_ePowerupList[0] = {POWERUP_RED_PUCK, 3, false};
    f.UseTeamPowerup(&F(1, 0));
    EXPECT_EQ(POWERUP_RED_PUCK, f.m_ePowerup);
    EXPECT_EQ(3, f.mnNumPowerups);
    EXPECT_EQ(&F(1, 0), f.m_pPowerupTarget);
    EXPECT_EQ(POWERUP_NONE, team.m_ePowerupList[0].eType);
    f.m_ePowerup = POWERUP_NONE;
}

// An aegis is used at once and counts one use; a tonic waits for the throw, then starts the speed trail.
TEST_F(cFielderControl, AnAegisCountsOneUseAndATonicStartsTheTrail)
{
    StatsTracker::CreateInstance();
    cFielder& f = F(0, 1);
    f.SetPowerup(POWERUP_AEGIS, 1, nullptr);
    EXPECT_EQ(POWERUP_AEGIS, f.m_ePowerup) << "held while its effect runs";
    EXPECT_NEAR(mTweaks->fAegisEffectTime, f.m_tPowerupEffectTime.GetSeconds(), 1.0f / 1024.0f);
    EXPECT_EQ(1, StatsTracker::Instance()->mCurrentTeamStats[0].mPlayerTotalStats.mNumPowerupsUsed);
    f.CleanUpPowerupEffect();
    EXPECT_EQ(POWERUP_NONE, f.m_ePowerup);

    // The scene hands out a trail (one the match only holds).
    static char trail;
    g_matchScene.NewTrail = [](const char*, float, int, bool) { return reinterpret_cast<BlurHandler*>(&trail); };
    f.SetPowerup(POWERUP_TONIC, 1, nullptr);
    EXPECT_EQ(0u, f.m_tPowerupEffectTime.m_uPackedTime) << "the tonic waits for its throw";
    f.ThrowPowerup();
    EXPECT_GT(f.m_tPowerupEffectTime.GetSeconds(), 0.0f);
    EXPECT_NE(nullptr, f.m_pBlurHandler) << "the speed trail";
    f.CleanUpPowerupEffect();
    ResetMatchScene();
    StatsTracker::DestroyInstance();
}

// The speed burst waits while a shot is wound up; the speed power-ups scale speeds, not negative ones.
TEST_F(cFielderControl, SpeedsFollowThePowerups)
{
    cFielder& f = F(0, 0);
    f.m_pShotMeter->m_eShotMeterState = SHOT_METER_ACTIVE;
    f.m_fActualSpeed = 5.0f;
    f.DoSpeedBoost();
    EXPECT_EQ(5.0f, f.m_fActualSpeed);
    f.m_pShotMeter->m_eShotMeterState = SHOT_METER_INACTIVE;
    f.DoSpeedBoost();
    EXPECT_EQ(12.0f, f.m_fActualSpeed);
    f.m_ePowerup = POWERUP_TONIC;
    EXPECT_FLOAT_EQ(4.0f * mTweaks->fTonicSpeed, f.GetSpeedPowerupAdjusted(4.0f));
    EXPECT_EQ(-1.0f, f.GetSpeedPowerupAdjusted(-1.0f));
    f.m_ePowerup = POWERUP_NONE;
}

// The wave's voice plays at most once every 3 s of simulation time, whichever fielder waves.
TEST_F(cFielderControl, TheWaveVoiceIsSharedAcrossFielders)
{
    g_pBall->SetPosition(F(0, 0).m_v3Position);
    F(0, 0).PickupBall(g_pBall);
    const zkVector3 goalMouth = F(0, 0).GetAIOffNetLocation(nullptr);
    F(0, 0).SetPosition(V(goalMouth.x - 10.0f, 0.0f));
    F(0, 1).SetPosition(V(goalMouth.x - 5.0f, 2.0f));
    F(0, 2).SetPosition(V(goalMouth.x - 5.0f, -2.0f));
    for (int i = 0; i < 4; ++i) // the opponents far behind, so the mates are open
        F(1, i).SetPosition(V(goalMouth.x > 0.0f ? -15.0f : 15.0f, 8.0f - 5.0f * i));
    const float saved = MatchClock::mSimulationTime;
    const struct {
        int who;
        float time;
        unsigned voices;
    } steps[] = {{1, 100.0f, 1}, {2, 101.0f, 0}, {1, 102.9f, 0}, {2, 103.0f, 1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.time);
        MatchClock::mSimulationTime = s.time;
        F(0, s.who).m_nPowerupAnimID = -1;
        zkCallTrace::Clear();
        F(0, s.who).ShouldIWave();
        EXPECT_EQ(s.voices, zkCallTrace::CountOf("cCharacterSFX::PlayRandomCharDialogue"));
    }
    MatchClock::mSimulationTime = saved;
    F(0, 0).ReleaseBall();
}

// The desires that move a fielder about or hold it still turn it to watch the ball while it moves: with a
// goalkeeper holding the ball off to the side of a fielder that was already strafing, the facing points at the
// ball and not where the fielder goes.
// Running up or down the field, it watches only within 1.5 m of its spot.
TEST_F(cFielderControl, MovingDesiresWatchTheBall)
{
    cFielder& f = F(0, 1);
    auto* tweaks = static_cast<FielderTweaks*>(f.m_pTweaks);
    tweaks->fRunningTurboSpeed = tweaks->fRunningSpeed; // no burst to run straight ahead at a distance
    const struct {
        eFielderDesireState desire;
        float fromSpot; // how far short of its spot it stands (the running desires)
        bool watches;
    } cases[] = {
        {FIELDERDESIRE_GET_IN_POSITION, 3.0f, true}, {FIELDERDESIRE_GET_OPEN, 0.0f, true},
        {FIELDERDESIRE_PROTECT_BALL, 0.0f, true},    {FIELDERDESIRE_POST_WHISTLE, 0.0f, true},
        {FIELDERDESIRE_RUN_UPFIELD, 1.0f, true},     {FIELDERDESIRE_RUN_UPFIELD, 4.0f, false},
        {FIELDERDESIRE_RUN_DOWNFIELD, 1.0f, true},   {FIELDERDESIRE_RUN_DOWNFIELD, 4.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.desire << " " << c.fromSpot);
        mGame.m_eGameState = c.desire == FIELDERDESIRE_POST_WHISTLE ? cGame::GS_POST_GOAL : cGame::GS_GAMEPLAY;
        f.SetPosition(V(-6.0f, -2.0f));
        f.m_aActualFacingDirection = f.m_aDesiredFacingDirection = 0x8000;
        f.m_ePositionSeekState = PSS_ARRIVED;
        KeeperHoldsBallAt(0.0f, -2.0f);
        f.SetDesire(c.desire, 0.5f);
        f.SetDesireDuration(5.0f, false);
        f.m_DesireCommonVars.bInPosition = false;
        f.m_DesireCommonVars.pBallOwner = g_pBall->m_pOwner;
        f.m_DesireCommonVars.v3DesiredPosition = V(-6.0f, 1.0f); // where it gets open: straight up the field side
        f.m_DesireCommonVars.tMiscTimer.SetSeconds(2.0f);
        if (c.fromSpot > 0.0f) {
            // Stand short of the spot along y, the ball level with the fielder and well to the side (the spot
            // follows the ball a little: settle it).
            for (int settle = 0; settle < 4; ++settle) {
                Step(f);
                const zkVector3 spot = f.m_v3DesiredPosition;
                f.SetPosition(V(spot.x, spot.y - c.fromSpot));
                KeeperHoldsBallAt(spot.x + 8.0f, spot.y - c.fromSpot);
            }
        }
        f.StartRunning();
        f.mActionRunningVars.eLastStrafeDirection = STRAFE_LEFT; // already strafing: the lower threshold
        Step(f);
        Step(f); // the second step is under way (the first one starts from standing)
        if (c.desire == FIELDERDESIRE_RUN_UPFIELD || c.desire == FIELDERDESIRE_RUN_DOWNFIELD) {
            ASSERT_EQ(c.watches, f.GetDistanceToDesiredPos() < 1.5f) << f.GetDistanceToDesiredPos();
        }
        const u16 toBall = AIAngleOf(g_pBall->m_v3Position.x - f.m_v3Position.x,
                                     g_pBall->m_v3Position.y - f.m_v3Position.y);
        if (c.watches) {
            EXPECT_EQ(toBall, f.m_aDesiredFacingDirection);
            if (f.m_fDesiredSpeed > 0.1f) {
                EXPECT_NE(f.m_aDesiredMovementDirection, f.m_aDesiredFacingDirection);
            }
        } else {
            ASSERT_GT(f.m_fDesiredSpeed, 0.1f);
            EXPECT_EQ(f.m_aDesiredMovementDirection, f.m_aDesiredFacingDirection);
        }
    }
    mGame.m_eGameState = cGame::GS_GAMEPLAY;
    g_pBall->m_pOwner = nullptr;
}

// Getting into position, getting open and running upfield call for a perfect pass from the team-mate on the ball;
// running downfield and protecting the ball do not.
TEST_F(cFielderControl, AttackingRunsWaveForThePass)
{
    g_pBall->SetPosition(F(0, 0).m_v3Position);
    F(0, 0).PickupBall(g_pBall);
    const zkVector3 goalMouth = F(0, 0).GetAIOffNetLocation(nullptr);
    F(0, 0).SetPosition(V(goalMouth.x - 10.0f, 0.0f));
    for (int i = 0; i < 4; ++i) // the opponents far behind, so the mate is open
        F(1, i).SetPosition(V(goalMouth.x > 0.0f ? -15.0f : 15.0f, 8.0f - 5.0f * i));
    cFielder& f = F(0, 1);
    const struct {
        eFielderDesireState desire;
        unsigned waves;
    } cases[] = {
        {FIELDERDESIRE_GET_IN_POSITION, 1}, {FIELDERDESIRE_GET_OPEN, 1},     {FIELDERDESIRE_RUN_UPFIELD, 1},
        {FIELDERDESIRE_RUN_DOWNFIELD, 0},   {FIELDERDESIRE_PROTECT_BALL, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desire);
        ResetAIRandomState();
        f.SetPosition(V(goalMouth.x - 5.0f, 2.0f));
        f.m_nPowerupAnimID = -1;
        f.ClearPowerupAnimState();
        f.SetDesire(c.desire, 0.5f);
        f.m_DesireCommonVars.v3DesiredPosition = V(goalMouth.x - 5.0f, 3.0f);
        zkCallTrace::Clear();
        Step(f);
        EXPECT_EQ(c.waves, zkCallTrace::CountOf("cCharacterSFX::PlayRandomCharDialogue"));
    }
    F(0, 0).ReleaseBall();
}

} // namespace

// A loose ball's slide aims where it meets the ball the chooser found, not at the intercept of the pass the ball is
// on: the ball rolls across the slider's front while its pass target waits near its start.
TEST_F(cFielderControl, ALooseBallSlideAimsAtTheBallsMeetingPoint)
{
    cFielder& f = F(0, 0);
    const zkVector3 from = f.m_v3Position;
    g_pBall->SetPosition(V(-2.5f, -5.5f, 0.18f));
    g_pBall->m_pOwner = nullptr;
    g_pBall->m_v3Velocity = V(0.0f, 4.0f, 0.0f);
    g_pBall->m_pPassTarget = &F(0, 1);
    g_pBall->m_v3PassIntercept = V(-2.5f, -5.0f, 0.0f);
    float t = -1.0f;
    ASSERT_TRUE(f.CanISlideAttack(g_pBall->m_v3Position, g_pBall->m_v3Velocity, &t));
    ASSERT_GT(t, 0.0f);
    Answers a;
    a.looseBall = Choice(FIELDERDESIRE_SLIDE_ATTACK, 0.9f);
    Choose(f, a);
    ASSERT_TRUE(f.DoAILooseBallActionSelection());
    ASSERT_EQ(ACTION_SLIDE_ATTACK, f.m_eActionState);
    // The meeting time is within the slide's reach, so it is the lead itself.
    const float aimY = g_pBall->m_v3Position.y + g_pBall->m_v3Velocity.y * t;
    EXPECT_EQ(AIAngleOf(-2.5f - from.x, aimY - from.y), f.m_aActualFacingDirection)
        << "aimed at y " << aimY << ", the pass's intercept is at y -5";
    g_pBall->m_pPassTarget = nullptr;
}
