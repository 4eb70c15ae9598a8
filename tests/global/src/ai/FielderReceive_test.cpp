// A fielder meeting the ball in the match's physics world: the contact searches along the ball's predicted path and
// their timing, when a receive is given up, and the flight and spin of a shot.
#include "global/src/ai/Fielder.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/LooseBallAnims.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/cField.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/PlayerFixture.h"
#include "tests/global/src/physics/BallTestWorld.h"

#include <cmath>

namespace {

constexpr LooseBallContactAnimInfo kIdleTrap = {ANIM_PASS_RECEIVE_GROUND_IDLE_1200, 3.0f, 0x0000, 0xFFFF};
constexpr LooseBallContactAnimInfo kRunTrap = {ANIM_PASS_RECEIVE_GROUND_RUN_1200, 7.0f, 0xE000, 0x2000};

class cFielderReceive : public BallTestWorld {
protected:
    void SetUp() override
    {
        BallTestWorld::SetUp();
        mMatch.Install();
        ResetAIRandomState();
        for (int side = 0; side < 2; ++side) // everybody out of the way on the far sideline
            for (int i = 0; i < 4; ++i)
                mMatch.mFielders[side][i].SetPosition(V3(-12.0f + 3.0f * static_cast<float>(i + 4 * side), -11.0f, 0.0f));
        mR.SetPosition(V3(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        mMatch.Uninstall();
        BallTestWorld::TearDown();
    }
    // The ball rolls from (-8, y) up the field at 8 m/s.
    void RollingPass(float y = 0.5f) { Place(V3(-8.0f, y, 0.18f), V3(8.0f, 0.0f, 0.0f), V3(0.0f, 8.0f / 0.18f, 0.0f)); }
    // The ball's velocity turned by `degrees` about the vertical.
    static void Deflect(float degrees)
    {
        const float a = degrees * 3.14159265f / 180.0f;
        const zkVector3 v = g_pBall->m_v3Velocity;
        g_pBall->m_v3Velocity = V3(v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a), v.z);
    }
    bool Ended() const { return mR.m_tDesireDuration.m_uPackedTime == 0; }

    PlayerMatch mMatch;
    cFielder& mR = mMatch.mFielders[0][1];
};

// Standing, the clip starts its contact frames before the ball's closest approach; a fielder not yet updated this
// step gets one tick more, as its first update counts one step down.
TEST_F(cFielderReceive, TheIdleSearchMeetsTheClosestApproachAndCountsTheStepNotYetRun)
{
    RollingPass();
    zkVector3 start = {};
    zkVector3 ball = {};
    float startTime = 0.0f;
    float ballTime = 0.0f;
    mR.m_bHasBeenUpdated = false;
    ASSERT_TRUE(mR.DoLooseBallContactFromIdle(start, startTime, ball, ballTime, 0x8000, &kIdleTrap));
    EXPECT_NEAR(0.0f, ball.x, 8.0f * g_fSimulationTick) << "the step nearest the fielder";
    EXPECT_NEAR(0.5f, ball.y, 1e-3f);
    EXPECT_GT(ballTime, 1.0f); // 8 m at a little under 8 m/s
    zkVector3 p = {};
    zkVector3 v = {};
    ASSERT_TRUE(FakeBallWorld::GetPredictedBallPosition(ballTime, p, v));
    EXPECT_NEAR(p.x, ball.x, 1e-3f);
    EXPECT_FLOAT_EQ(ballTime - 3.0f / 30.0f + g_fSimulationTick, startTime);
    EXPECT_TRUE(Same(ball, start)) << "no clip: the contact is at the root";

    mR.m_bHasBeenUpdated = true;
    float updatedStart = 0.0f;
    ASSERT_TRUE(mR.DoLooseBallContactFromIdle(start, updatedStart, ball, ballTime, 0x8000, &kIdleTrap));
    EXPECT_NEAR(startTime - g_fSimulationTick, updatedStart, 1e-6f);

    // A ball lying still never comes nearer: no contact within the 5 s.
    Place(V3(-8.0f, 0.5f, 0.18f), V3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(mR.DoLooseBallContactFromIdle(start, startTime, ball, ballTime, 0x8000, &kIdleTrap));
}

// A run that meets no contact is ordinary play: the search says so only to a developer, never as a warning to
// the player.
TEST_F(cFielderReceive, ARunThatMeetsNoContactIsNoWarning)
{
    Place(V3(-8.0f, 0.5f, 0.18f), V3(0.0f, 0.0f, 0.0f)); // lying still behind the runner
    zkVector3 start = {};
    zkVector3 ball = {};
    float startTime = 0.0f;
    float ballTime = 0.0f;
    zkCapturePrints prints;
    zkSetDebugEcho(false);
    EXPECT_FALSE(mR.DoLooseBallContactFromRun(start, startTime, ball, ballTime, &kRunTrap));
    EXPECT_EQ("", prints.Take());
}

// A pass led to a point: the receiver runs to be there as the ball is, at the speed that arrives exactly then, and
// claims the pass.
TEST_F(cFielderReceive, ARunningReceiverRunsToMeetTheBallInTime)
{
    RollingPass(2.0f);
    mR.m_bHasBeenUpdated = true;
    ASSERT_TRUE(mR.InitDesireReceivePassFromRun(&kRunTrap, V3(0.0f, 2.0f, 0.0f), false, V3(0.0f, 2.0f, 0.0f)));
    EXPECT_EQ(FIELDERDESIRE_RECEIVE_PASS_FROM_RUN, mR.m_eFielderDesireState);
    EXPECT_EQ(0, mR.m_eDesireSubState);
    EXPECT_EQ(ACTION_RUNNING, mR.m_eActionState);
    const auto& r = mR.m_DesireReceivePassSharedVars;
    EXPECT_NEAR(0.0f, r.v3BallPosition.x, 8.0f * g_fSimulationTick);
    EXPECT_NEAR(2.0f, r.v3BallPosition.y, 1e-3f);
    EXPECT_EQ(&mR, g_pBall->m_pPassTarget);
    EXPECT_TRUE(Same(r.v3BallPosition, g_pBall->m_v3PassIntercept));
    const float run = std::hypot(r.v3DesiredPosition.x, r.v3DesiredPosition.y);
    EXPECT_NEAR(run / r.fDesiredTime, mR.m_fDesiredSpeed, 1e-4f);
    EXPECT_EQ(AIAngleOf(r.v3DesiredPosition.x, r.v3DesiredPosition.y), mR.m_aDesiredMovementDirection);
}

// While the ball comes, a turn of its path beyond about 11.5 degrees (a dot below 0.98) or an owner gives the
// receive up and frees the pass; a smaller turn is followed.
TEST_F(cFielderReceive, ADeflectedOrTakenPassIsGivenUp)
{
    const struct {
        const char* what;
        float degrees;
        bool owned;
        bool givenUp;
    } cases[] = {
        {"on course", 0.0f, false, false},
        {"turned 10 degrees", 10.0f, false, false},
        {"turned 12 degrees", 12.0f, false, true},
        {"taken by an opponent", 0.0f, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RollingPass(0.0f);
        mR.m_bHasBeenUpdated = true;
        ASSERT_TRUE(mR.InitDesireReceivePassFromIdle(&kIdleTrap, 0x8000, false));
        Deflect(c.degrees);
        g_pBall->m_pOwner = c.owned ? &mMatch.mFielders[1][0] : nullptr;
        mR.UpdateDesireState(g_fSimulationTick);
        g_pBall->m_pOwner = nullptr;
        EXPECT_EQ(c.givenUp, Ended());
        EXPECT_EQ(c.givenUp ? nullptr : &mR, g_pBall->m_pPassTarget);
        mR.CleanUpDesire();
        g_pBall->ClearPassTarget();
    }
}

// When the clip is due, a receiver more than 2 m from its start point gives up and frees the pass; nearer, it traps.
TEST_F(cFielderReceive, AReceiverTooFarFromItsStartPointGivesUp)
{
    for (const float off : {1.9f, 2.1f}) {
        SCOPED_TRACE(off);
        RollingPass(2.0f);
        mR.SetPosition(V3(0.0f, 0.0f, 0.0f));
        mR.m_bHasBeenUpdated = true;
        ASSERT_TRUE(mR.InitDesireReceivePassFromRun(&kRunTrap, V3(0.0f, 2.0f, 0.0f), false, V3(0.0f, 2.0f, 0.0f)));
        auto& r = mR.m_DesireReceivePassSharedVars;
        mR.SetPosition(V3(r.v3DesiredPosition.x - off, r.v3DesiredPosition.y, 0.0f));
        r.fDesiredTime = 0.5f * g_fSimulationTick; // due in this update
        mR.UpdateDesireState(g_fSimulationTick);
        EXPECT_EQ(off > 2.0f, Ended());
        EXPECT_EQ(off > 2.0f ? nullptr : &mR, g_pBall->m_pPassTarget);
        EXPECT_EQ(off > 2.0f ? 0 : 1, mR.m_eDesireSubState);
        if (off < 2.0f) {
            EXPECT_EQ(ACTION_RECEIVE_PASS, mR.m_eActionState);
        }
        mR.CleanUpDesire();
        g_pBall->ClearPassTarget();
    }
}

class cFielderShot : public cFielderReceive {
protected:
    void SetUp() override
    {
        cFielderReceive::SetUp();
        const float L = cField::GetGoalLineX(1u);
        g_pTeams[0]->m_pNet->m_v3NetLocation = V3(-L, 0.0f, 0.0f);
        g_pTeams[1]->m_pNet->m_v3NetLocation = V3(L, 0.0f, 0.0f); // side 0 attacks +x
        mMatch.mGoalies[1].SetPosition(V3(L - 1.0f, 0.0f, 0.0f));
        auto* ft = static_cast<FielderTweaks*>(mR.m_pTweaks);
        ft->fShotMinSpeed = 18.0f;
        ft->fShotMaxSpeed = 27.0f;
        mFrom = V3(L - 12.0f, 2.0f, 0.0f);
    }
    // A shot from the same spot with the random sources at their seeds: its launch velocity and spin.
    void Shoot(eFielderActionState action, zkVector3& velocity, zkVector3& spin)
    {
        zkDefaultSeed = 12345u;
        zkSRand(12345u);
        ResetAIRandomState();
        mR.SetPosition(mFrom);
        mR.m_aActualFacingDirection = 0;
        Place(V3(mFrom.x + 0.3f, mFrom.y, 0.18f), V3(0.0f, 0.0f, 0.0f));
        mR.PickupBall(g_pBall);
        mR.m_eActionState = action;
        mR.DoRegularShooting();
        velocity = g_pBall->m_v3Velocity;
        mpBody->GetAngularVelocity(&spin);
    }
    zkVector3 mFrom = {};
};

// The same seeds give the same shot; a one-timer's spin is 0.4 of the same draws; the draws themselves are pinned.
TEST_F(cFielderShot, SeededShotsRepeatAndAOneTimerSpinsLess)
{
    zkVector3 v1 = {};
    zkVector3 w1 = {};
    zkVector3 v2 = {};
    zkVector3 w2 = {};
    Shoot(ACTION_SHOT, v1, w1);
    Shoot(ACTION_SHOT, v2, w2);
    EXPECT_TRUE(Same(v1, v2));
    EXPECT_TRUE(Same(w1, w2));
    zkVector3 v3 = {};
    zkVector3 w3 = {};
    Shoot(ACTION_ONETIMER, v3, w3);
    EXPECT_TRUE(Same(v1, v3));
    EXPECT_FLOAT_EQ(0.4f * w1.x, w3.x);
    EXPECT_FLOAT_EQ(0.4f * w1.y, w3.y);
    EXPECT_FLOAT_EQ(0.4f * w1.z, w3.z);
    // The golden shot of seed 12345: the far post, the spin's three draws.
    EXPECT_NEAR(18.4750652f, v1.x, 1e-4f);
    EXPECT_NEAR(-5.38331699f, v1.y, 1e-4f);
    EXPECT_NEAR(6.65350342f, v1.z, 1e-4f);
    EXPECT_FLOAT_EQ(6.02698326f, w1.x);
    EXPECT_FLOAT_EQ(-2.54799986f, w1.y);
    EXPECT_FLOAT_EQ(29.7931004f, w1.z);
}

// A yellow shoot-to-score is flown as a save when 0.95 of a draw falls below the meter's yellow value: never at 0,
// always at 0.95. A save is flown 1.2 times as long.
TEST_F(cFielderShot, AYellowShootToScoreFliesAsASaveByTheMetersValue)
{
    g_pTeams[1]->m_pPlayers[4] = nullptr; // no keeper: the flight is the plan itself
    mR.SetPosition(mFrom);
    Place(V3(mFrom.x + 0.3f, mFrom.y, 0.18f), V3(0.0f, 0.0f, 0.0f));
    mR.meS2SResult = S2S_SAVED_YELLOW;
    zkVector3 target = {};
    float speed = 0.0f;
    mR.DoFindBestShotTarget(target, speed, true);
    for (const float yellow : {0.0f, 0.95f}) {
        SCOPED_TRACE(yellow);
        mR.m_pShotMeter->m_fSTSValue = yellow;
        const float factor = yellow > 0.0f ? 1.2f : 1.0f;
        for (int i = 0; i < 40; ++i) {
            zkVector3 velocity = {};
            mR.CalcShootToScoreShot(velocity, target);
            const float d = std::hypot(target.x - g_pBall->m_v3Position.x, target.y - g_pBall->m_v3Position.y);
            zkVector3 want = {};
            g_pBall->ShootAtFast(want, target, d * factor / (1.25f * speed));
            ASSERT_NEAR(want.x, velocity.x, 1e-4f) << i;
            ASSERT_NEAR(want.y, velocity.y, 1e-4f) << i;
        }
    }
    g_pTeams[1]->m_pPlayers[4] = &mMatch.mGoalies[1];
}

// A saved shoot-to-score struck from farther than 7 m from the keeper is swatted back about two times in three:
// the swat on the side the ball's x and y give (both positive: the left one), its contact point raised by the
// distance, the ball made damaging, no save kept. From nearer it is never swatted.
TEST_F(cFielderShot, ASavedShootToScoreFromAfarIsSwattedBackTwoTimesInThree)
{
    Goalie& keeper = mMatch.mGoalies[1];
    mR.meS2SResult = S2S_SAVED;
    for (const bool far : {true, false}) {
        SCOPED_TRACE(far);
        const zkVector3 from = far ? mFrom : V3(keeper.m_v3Position.x - 6.0f, 2.0f, 0.0f);
        int swats = 0;
        for (int i = 0; i < 60; ++i) {
            mR.SetPosition(from);
            Place(V3(from.x + 0.3f, from.y, 0.18f), V3(0.0f, 0.0f, 0.0f));
            const float gd = std::hypot(keeper.m_v3Position.x - g_pBall->m_v3Position.x,
                                        keeper.m_v3Position.y - g_pBall->m_v3Position.y);
            keeper.mpLooseBallInfo = nullptr;
            zkVector3 velocity = {};
            zkVector3 target = {};
            mR.CalcShootToScoreShot(velocity, target);
            if (!g_pBall->mbCanDamage)
                continue;
            ++swats;
            const LooseBallInfo* swat = keeper.mpLooseBallInfo;
            ASSERT_EQ(&LooseBallAnims::mSwatSTSInfo[1], swat);
            EXPECT_EQ(nullptr, keeper.mpSaveData);
            zkVector3 contact = {};
            GetWorldPoint(contact, swat->mv3PickupPos, keeper.m_v3Position, keeper.m_aActualFacingDirection);
            EXPECT_NEAR(contact.x, target.x, 1e-4f);
            EXPECT_NEAR(contact.y, target.y, 1e-4f);
            EXPECT_NEAR(contact.z + 0.8f * (gd - 6.0f) / 14.0f, target.z, 1e-4f);
        }
        if (far) {
            EXPECT_GT(swats, 25);
            EXPECT_LT(swats, 55);
        } else {
            EXPECT_EQ(0, swats);
        }
    }
    keeper.mpLooseBallInfo = nullptr;
}

// A one-timer asked for while the ball comes to a standing receiver: a start already gone is caught up by playing
// the clip faster, up to 1.5 times; a ball that needs 3 times is refused (the shot then waits for the trap), 1.2
// times is struck first time.
TEST_F(cFielderShot, AOneTimerIsTakenOnlyAtACatchUpRateUpTo1Point5)
{
    const struct {
        float rate;
        bool taken;
    } cases[] = {{3.0f, false}, {1.2f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        mR.SetPosition(V3(cField::GetGoalLineX(1u) - 12.0f, 0.0f, 0.0f));
        mR.SetFacingDirection(0); // facing the pass, the goal ahead
        mR.m_bHasBeenUpdated = true;
        const LooseBallContactAnimInfo* info = mR.GetOneTimerBallContactAnimInfo(
            0, mR.m_v3Position, g_pTeams[1]->m_pNet->m_v3NetLocation, false, false);
        ASSERT_NE(nullptr, info);
        // The ball reaches the fielder `contact / rate` seconds from now.
        const float contact = info->fAnimContactFrame / 30.0f;
        const float ballTime = contact / c.rate;
        Place(V3(mR.m_v3Position.x + 8.0f * ballTime, 0.3f, 0.18f), V3(-8.0f, 0.0f, 0.0f));
        zkVector3 start = {};
        zkVector3 ball = {};
        float startTime = 0.0f;
        float found = 0.0f;
        ASSERT_TRUE(mR.DoLooseBallContactFromIdle(start, startTime, ball, found, 0, info));
        ASSERT_LE(startTime, 0.0f) << "the one-timer's start is already gone";
        EXPECT_NEAR(c.rate, contact / (contact + startTime), 0.15f * c.rate);

        ASSERT_TRUE(mR.InitDesireReceivePassFromIdle(&kIdleTrap, 0, false));
        mR.SetAttemptOneTouchShot();
        mR.UpdateDesireState(g_fSimulationTick);
        EXPECT_EQ(c.taken, mR.m_eFielderDesireState == FIELDERDESIRE_ONETIMER);
        EXPECT_EQ(!c.taken, mR.m_DesireReceivePassSharedVars.bFailedToInitOneTouchShot);
        mR.CleanUpDesire();
        mR.EndAction();
        g_pBall->ClearPassTarget();
    }
}

} // namespace
