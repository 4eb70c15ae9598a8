// The villain in fixed steps on a test match: the field clamp, the tilt and the ball's push, what sends him away,
// his landings and cues, his leap away, and whom his touch knocks over.
#include "global/src/world/StadiumCharacters.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/physics/NetMesh.h"
#include "global/src/ai/AIEnums.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/audio/CharacterSFX.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/camera/cRumbleFilter.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "tests/TestHelpers.h"
#include "tests/global/src/ai/PowerupTestWorld.h"
#include "tests/global/src/camera/CameraFixture.h"
#include "tests/global/src/world/TestNPCs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The active camera looking at `target`, with a shake filter, and both goal nets: what his landings and footsteps
// shake and jolt.
struct ShakeAndNets {
    // The camera is placed 20 back along y from the target and at height 10, so a target of (2, 1,
    // 0) is viewed from (2, -19, 10). The stomp test depends on the target, because his first
    // landing point is derived from it.
    explicit ShakeAndNets(const zkVector3& target)
    {
        auto* camera = new StillCamera(eCameraType_Debug);
        camera->Look(V3(target.x, target.y - 20.0f, 10.0f), target);
        // The camera borrows the address of this struct's own member, so the pointer has to be
        // cleared before the struct is destroyed.
        camera->m_pFilter = &mShake;
        cCameraManager::PushCamera(camera);
    }
    ~ShakeAndNets()
    {
        // The filter is detached through whichever camera is active, so a test using this struct
        // must leave its camera on top of the stack. Detaching comes before the shutdown, while
        // the camera can still be reached.
        if (cBaseCamera* camera = cCameraManager::GetActiveCamera())
            camera->m_pFilter = nullptr;
        cCameraManager::Shutdown();
    }
    // A copy would shut the camera manager down a second time, and the camera would still point at
    // the first object's filter.
    ShakeAndNets(const ShakeAndNets&) = delete;
    ShakeAndNets& operator=(const ShakeAndNets&) = delete;

    cRumbleFilter mShake;
    // The two nets stand for the two goals. Tests zero both jolts before a step, so a non-zero
    // value afterwards was set by that step.
    NetMesh mPositive{true};
    NetMesh mNegative{false};
};

// Fixture that starts from open play with 300 seconds on the clock, a state in which neither the
// clock nor the game state makes him leave. Tests then call his actions directly, step him with
// Run and read the recorded event ids with Posted.
class VorgathTest : public PowerupTestWorld {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below already write through mpGame.
        PowerupTestWorld::SetUp();
        mpGame->m_eGameState = cGame::GS_GAMEPLAY;
        mpGame->m_fGameDuration = 300.0f;
        // A fixed seed makes his random draws repeat from run to run. Tests that predict or force
        // a draw work from zkDefaultSeed.
        zkSetRandomSeed(1, &zkDefaultSeed);
        mpNPCs.reset(MakeTestNPCManager());
        // Borrowed from the manager: v is valid until mpNPCs is reset.
        v = mpNPCs->GetVorgath();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use v
        // without checking it again.
        ASSERT_NE(nullptr, v);
        ASSERT_TRUE(v->HasClips());
    }
    void TearDown() override
    {
        // The characters go before the base fixture takes down the world they were made in.
        mpNPCs.reset();
        // Some tests create this singleton and others don't, hence the check. Destroying it keeps
        // changed options out of the next test.
        if (GameInfoManager::Exists())
            GameInfoManager::DestroyInstance();
        // The announcement test ends with its trade-show case, which leaves this global set to
        // true.
        g_kiosk_Build = false;
        PowerupTestWorld::TearDown();
    }
    // Steps him, delivering the events each step posts.
    void Run(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            v->Update(kStep);
            // Dispatching after each step delivers an event before the next step runs, so a test
            // can count cues as soon as Run returns.
            g_pEventManager->DispatchEvents();
        }
    }
    // Counts over the whole record, so a test that wants the events of one case alone assigns a
    // fresh PowerupEvents first. Events still waiting for a dispatch may be missing from the
    // count.
    size_t Posted(u32 id) const { return static_cast<size_t>(std::count(mPowerupEvents.mIds.begin(), mPowerupEvents.mIds.end(), id)); }

    std::unique_ptr<NPCManager> mpNPCs;
    Vorgath* v = nullptr;
};

// His sound player is his own, in the hazards' group, following his sphere (the audio binds it to his table).
TEST_F(VorgathTest, HeMakesHisOwnSoundPlayerOnHisBody)
{
    ASSERT_NE(nullptr, v->m_pCharacterSFX);
    EXPECT_EQ(8, v->m_pCharacterSFX->mGroup);
    EXPECT_EQ(static_cast<PhysicsObject*>(v->mpPhysObj), v->m_pCharacterSFX->mpPhysObj);
}

TEST_F(VorgathTest, TheFieldClampKeepsHimThreeInsideTheBoxOrGoalLineAndTheSidelines)
{
    const float box = cField::GetPenaltyBoxX(1) - 3.0f;
    const float line = cField::GetGoalLineX(1) - 3.0f;
    const float side = cField::GetSidelineY(1) - 3.0f;
    // Half the box's y extent lies within its width, so this case must be limited by the box edge
    // and not by the goal line.
    const float inBox = cField::GetPenaltyBoxY() * 0.5f;
    struct Case {
        zkVector3 in, want;
        bool changed;
    } cases[] = {
        {V3(1, 2, 0), V3(1, 2, 0), false},
        {V3(100, 0, 0), V3(box, 0, 0), true},
        {V3(-100, inBox, 0), V3(-box, inBox, 0), true},
        {V3(100, 100, 0), V3(line, side, 0), true}, // outside the box's width the goal line limits x
        {V3(0, -100, 0), V3(0, -side, 0), true},
    };
    for (const Case& c : cases) {
        zkVector3 p = c.in;
        // The clamp edits p in place and returns whether it moved the point. The copy above keeps
        // c.in intact for the failure messages.
        EXPECT_EQ(c.changed, Vorgath::ClampToField(p)) << c.in.x << "," << c.in.y;
        EXPECT_FLOAT_EQ(c.want.x, p.x) << c.in.x << "," << c.in.y;
        EXPECT_FLOAT_EQ(c.want.y, p.y) << c.in.x << "," << c.in.y;
    }
}

TEST_F(VorgathTest, TheTiltRollsTheCameraAndPushesTheBallOnlyAboveOneHundredth)
{
    // The values sit on both sides of the threshold in size and sign: -0.02 pushes, while 0.01
    // itself doesn't, so the comparison is strict and uses the absolute value.
    struct Case {
        float tilt;
        bool push;
    } cases[] = {{3.0f, true}, {-0.02f, true}, {0.01f, false}, {-0.005f, false}, {0.0f, false}};
    for (const Case& c : cases) {
        v->SetTiltParameters(c.tilt);
        EXPECT_EQ(c.tilt, Vorgath::GetTilt());
        EXPECT_EQ(c.push, mpBody->m_bUseTiltForce) << c.tilt;
        if (c.push) {
            // The push has the opposite sign to the tilt: a tilt of 3 gives a force of -3 along x.
            EXPECT_FLOAT_EQ(-c.tilt, mpBody->m_v3TiltForce.x) << c.tilt;
        }
        const zkVector3& up = cCameraManager::m_UpVectorStack[cCameraManager::m_UpVectorStackSize];
        // A level field must leave the camera's up vector upright, and a tilt of 1 or more must
        // lean it. Tilts in between are left unchecked, since their lean could be smaller than the
        // 0.001 tolerance.
        if (c.tilt == 0.0f || std::fabs(c.tilt) >= 1.0f) {
            EXPECT_EQ(c.tilt == 0.0f, std::fabs(up.x) < 0.001f && std::fabs(up.y) < 0.001f) << c.tilt;
        }
    }
}

TEST_F(VorgathTest, HiddenOutsideAStompTheTiltIsLevelledEveryStepButAStompKeepsIt)
{
    v->SetTiltParameters(2.0f);
    Run(1);
    EXPECT_EQ(0.0f, Vorgath::GetTilt());
    // His state isn't touched here, so he is still hidden. The attack type and stage alone make
    // the difference between this half and the first.
    v->mAttackType = VORGATH_ATTACK_STOMP;
    v->mStompStage = 1;
    v->SetTiltParameters(2.0f);
    Run(10);
    EXPECT_EQ(2.0f, Vorgath::GetTilt());
}

TEST_F(VorgathTest, AShootToScoreByTheBallsOwnerSendsHimAwayWithinTwoStepsFromAnyVisibleState)
{
    const std::function<void(Vorgath&)> actions[] = {
        [](Vorgath& h) { h.ActionFall(); }, [](Vorgath& h) { h.ActionJump(); }, [](Vorgath& h) { h.ActionIdle(); },
        [](Vorgath& h) { h.ActionThrow(); }, [](Vorgath& h) { h.ActionRoar(); }, [](Vorgath& h) { h.ActionRoll(); },
        [](Vorgath& h) { h.ActionLeave(); }};
    // The shot counts when the ball's owner takes it, so fielder 0 has to own the ball before his
    // action state matters.
    g_pBall->m_pOwner = &mFielders[0];
    for (const auto& a : actions) {
        // The previous pass left this fielder shooting. Setting him back to running lets the next
        // action start without an immediate reason to leave.
        mFielders[0].m_eActionState = ACTION_RUNNING;
        // Ample attack time, so that a disappearance can be put down to the shot and not to his
        // own timer.
        v->mtActiveTimer.SetSeconds(30.0f);
        a(*v);
        v->mbIsVisible = true;
        // Saved for the failure messages, because by the time the checks run his state should read
        // hidden whichever action was started.
        const eVorgathState state = v->mState;
        mFielders[0].m_eActionState = ACTION_SHOOT_TO_SCORE;
        Run(2);
        EXPECT_EQ(VORGATH_STATE_HIDDEN, v->mState) << state;
        EXPECT_FALSE(v->mbIsVisible) << state;
    }
}

TEST_F(VorgathTest, UnderTwentySecondsLeftOrOutsidePlayIdleThrowAndRoarLeave)
{
    const std::function<void(Vorgath&)> actions[] = {
        [](Vorgath& h) { h.ActionIdle(); }, [](Vorgath& h) { h.ActionThrow(); }, [](Vorgath& h) { h.ActionRoar(); }};
    struct Case {
        cGame::eGameState state;
        float duration;
        bool leaves;
    } cases[] = {{cGame::GS_GAMEPLAY, 300.0f, false}, {cGame::GS_OVERTIME, 300.0f, false},
                 {cGame::GS_GAMEPLAY, 19.0f, true},   {cGame::GS_KICKOFF, 300.0f, true},
                 {cGame::GS_POST_GOAL, 300.0f, true}};
    for (const Case& c : cases) {
        for (const auto& a : actions) {
            mpGame->m_eGameState = c.state;
            mpGame->m_fGameDuration = c.duration;
            v->mtActiveTimer.SetSeconds(30.0f);
            a(*v);
            const eVorgathState state = v->mState;
            Run(1);
            EXPECT_EQ(c.leaves, v->mState == VORGATH_STATE_LEAVE) << state << " " << c.state << " " << c.duration;
            // Hiding him resets his state, so the next combination doesn't begin in the middle of
            // a leave.
            v->ActionHide();
        }
    }
}

TEST_F(VorgathTest, WithPowerUpsOffEveryThrowIsAnIdle)
{
    // This creates the options singleton that TearDown destroys. The setting must be in place
    // before ActionThrow, which reads it when it is called.
    GameInfoManager::CreateInstance()->mUserInfo.mGameplayOptions.PowerUps = false;
    v->ActionThrow();
    EXPECT_EQ(VORGATH_STATE_IDLE, v->mState);
    // The feather controller is still null here, which shows that the throw was turned into an
    // idle before anything was made for it.
    EXPECT_EQ(nullptr, v->mpFeatherController);
    GameInfoManager::Instance()->mUserInfo.mGameplayOptions.PowerUps = true;
    v->ActionThrow();
    EXPECT_EQ(VORGATH_STATE_THROW, v->mState);
    EXPECT_NE(nullptr, v->mpFeatherController);
}

TEST_F(VorgathTest, BothLandingMarksKickTheTiltWithinItsLimitAndEachCueSoundsOncePerCrossing)
{
    ShakeAndNets world(V3(0, 0, 0));
    v->mAttackType = VORGATH_ATTACK_JUMP;
    v->mbDoTilt = true;
    v->mtActiveTimer.SetSeconds(30.0f);
    v->ActionDescend(0.0f);
    v->mv3TargetPos = V3(0, 0, 0);
    // x is positive so that the kicks have a known direction: the tilt must end below zero.
    v->SetPosition(V3(6, 3, 0));
    int kicks = 0, shakes = 0, jolts = 0;
    float last = Vorgath::GetTilt();
    // The cap of 200 steps keeps a landing that never finishes from hanging the test. The state
    // check after the loop then tells a finished landing from an exhausted cap.
    for (int i = 0; i < 200 && v->mState == VORGATH_STATE_FALL; ++i) {
        const u32 before = zkCallTrace::CountOf("FireCameraRumbleFilter");
        world.mPositive.mJolt = world.mNegative.mJolt = 0.0f;
        Run(1);
        // A kick is recognised by the tilt changing within one step, so two kicks in the same step
        // would be counted as one.
        const bool kicked = Vorgath::GetTilt() != last;
        kicks += kicked ? 1 : 0;
        last = Vorgath::GetTilt();
        EXPECT_LE(std::fabs(last), GameTweaksOrDefaults().fVorgathMaxTilt);
        if (zkCallTrace::CountOf("FireCameraRumbleFilter") != before) {
            ++shakes;
            EXPECT_TRUE(kicked) << "the shake comes with the first landing mark";
            // The shake is purely vertical: x stays 0 and y is 0.2, four times the 0.05 of a
            // walking footstep.
            EXPECT_EQ(0.0f, world.mShake.v2Pos1.x);
            EXPECT_FLOAT_EQ(0.2f, world.mShake.v2Pos1.y);
        }
        if (world.mPositive.mJolt != 0.0f) {
            ++jolts;
            EXPECT_FLOAT_EQ(0.04f, world.mPositive.mJolt);
            EXPECT_FLOAT_EQ(0.04f, world.mNegative.mJolt);
        }
    }
    EXPECT_EQ(2, kicks);
    EXPECT_EQ(1, shakes) << "only the first mark shakes the camera";
    EXPECT_EQ(1, jolts) << "and jolts the nets";
    EXPECT_LT(last, 0.0f) << "standing at positive x he tips the field that way";
    EXPECT_EQ(VORGATH_STATE_IDLE, v->mState);
    EXPECT_EQ(1u, Posted(75));
    EXPECT_EQ(2u, Posted(80)) << "the doubled cue";
    EXPECT_EQ(1u, Posted(81));
}

TEST_F(VorgathTest, HisLeapAwayFallsUnderGravityAndReboundsOffTheGround)
{
    // The tuned gravity (-20): past two thirds of the leap clip he flies, z gaining dt (vz + g dt / 2) a step.
    ASSERT_EQ(-20.0f, mpGame->m_pGameTweaks->fVorgathGravity);
    ASSERT_EQ(-0.4f, mpGame->m_pGameTweaks->fVorgathRebound);
    v->SetPosition(V3(0, 0, 0));
    v->ActionLeave();
    int steps = 0;
    // He stays on the ground for the first part of the clip. The loop stops after the first step
    // that lifts him, which is the one step the two formulas below describe.
    while (v->mv3Position.z == 0.0f && steps < 100) {
        Run(1);
        ++steps;
    }
    ASSERT_EQ(VORGATH_STATE_LEAVE, v->mState);
    // With a starting speed of 25 and gravity -20, one step gains dt (25 - 20 dt / 2), which is dt
    // (25 - 10 dt), and leaves a speed of 25 - 20 dt.
    EXPECT_NEAR(kStep * (25.0f - 10.0f * kStep), v->mv3Position.z, 1e-5f);
    EXPECT_NEAR(25.0f - 20.0f * kStep, v->mv3Velocity.z, 1e-4f);
    v->ActionHide();

    // At -20 a leap of 25 lasts 2 * 25 / 20 = 2.5 seconds, longer than the two he is given, so he
    // would never touch down. At -100 it lasts half a second and the rebound can be seen.
    mpGame->m_pGameTweaks->fVorgathGravity = -100.0f;
    v->SetPosition(V3(0, 0, 0));
    v->ActionLeave();
    float vzBefore = v->mv3Velocity.z;
    bool bounced = false;
    for (int i = 0; i < 150 && v->mState == VORGATH_STATE_LEAVE; ++i) {
        const float zBefore = v->mv3Position.z;
        vzBefore = v->mv3Velocity.z;
        Run(1);
        // In the step that hides him the position no longer belongs to the leap, so it isn't
        // checked.
        if (v->mState != VORGATH_STATE_LEAVE)
            break;
        EXPECT_GE(v->mv3Position.z, 0.0f);
        // The first landing is the step that starts above the ground and ends at exactly 0, so he
        // must be set on the ground and not left below it.
        if (!bounced && zBefore > 0.0f && v->mv3Position.z == 0.0f) {
            bounced = true;
            // The speed at impact includes this step's gravity. The rebound turns it round at 0.4
            // of its size: an impact of -25 would send him up at 10.
            const float impact = vzBefore - 100.0f * kStep;
            EXPECT_NEAR(-0.4f * impact, v->mv3Velocity.z, 1e-3f);
        }
    }
    EXPECT_TRUE(bounced);
    EXPECT_EQ(VORGATH_STATE_HIDDEN, v->mState) << "two seconds after the leap";
}

TEST_F(VorgathTest, HisTouchKnocksOverOnlyStandingVulnerableFieldersAndAFastBallIsHeard)
{
    PhysicsObject* sphere = v->mpPhysObj;
    // Five touches follow with a single dispatch at the end. Fielder 0 is the one who falls; the
    // aegis, the keeper and the fielder already down add nothing to the count.
    v->CollisionCallback(sphere, mBones[0], V3(0, 0, 0));
    mFielders[1].m_ePowerup = POWERUP_AEGIS;
    v->CollisionCallback(sphere, mBones[1], V3(0, 0, 0));
    v->CollisionCallback(sphere, mpKeeperBone, V3(0, 0, 0));
    mFielders[2].m_eAnimID = ANIM_HIT_REACT_1200; // down already
    v->CollisionCallback(sphere, mBones[2], V3(0, 0, 0));
    mFielders[2].m_eAnimID = ANIM_IDLE;
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(1u, Posted(GE_COLLISION_VORGATH_PLAYER));
    EXPECT_EQ(0u, Posted(GE_VORGATH_IMPACT));

    // First a loose ball at speed 11, then an owned one at 9. This separates the speed cue from
    // the knock-over, which goes to the ball's owner even when the ball is slow.
    g_pBall->m_pOwner = nullptr;
    g_pBall->m_pPassTarget = &mFielders[2];
    g_pBall->m_v3Velocity = V3(11, 0, 0);
    v->CollisionCallback(sphere, mpBody, V3(0, 0, 0));
    g_pBall->m_v3Velocity = V3(9, 0, 0);
    g_pBall->m_pOwner = &mFielders[3];
    v->CollisionCallback(sphere, mpBody, V3(0, 0, 0));
    // The record isn't cleared in this test, so the counts include the first half: one knock-over
    // from there plus the ball's owner makes two.
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(nullptr, g_pBall->m_pPassTarget) << "a loose ball's pass ends";
    EXPECT_EQ(1u, Posted(GE_VORGATH_IMPACT)) << "only the ball faster than 10";
    EXPECT_EQ(2u, Posted(GE_COLLISION_VORGATH_PLAYER)) << "the owner of the slow ball";
}

TEST_F(VorgathTest, AttackStartAndEndAreAnnouncedOnlyWithTheOptionOnAndNeverInTheTradeShowBuild)
{
    struct Case {
        bool option, kiosk;
        size_t want;
    } cases[] = {{true, false, 1}, {false, false, 0}, {true, true, 0}};
    for (const Case& c : cases) {
        if (!GameInfoManager::Exists())
            GameInfoManager::CreateInstance();
        GameInfoManager::Instance()->mUserInfo.mGameplayOptions.VorgathAttackEnabled = c.option;
        g_kiosk_Build = c.kiosk;
        mPowerupEvents = PowerupEvents();
        // With the type at STOMP, ActionInit would carry on a stomp already running. Another type
        // makes it draw a new attack.
        v->mAttackType = VORGATH_ATTACK_ROLL;
        v->ActionInit();
        v->mStompStage = 2; // a stomp attack ends at once on the next call
        v->ActionHide();
        g_pEventManager->DispatchEvents();
        EXPECT_EQ(c.want, Posted(GE_VORGATH_ATTACK_BEGINS)) << c.option << c.kiosk;
        EXPECT_EQ(c.want, Posted(GE_VORGATH_OFF_FIELD)) << c.option << c.kiosk;
        EXPECT_FALSE(v->mbAlive);
    }
}

// A seed whose next attack draw is `kind`.
u32 SeedForAttack(eVorgathAttackType kind)
{
    // The search has no upper limit, so kind must be a value the draw can return, or no seed ever
    // matches.
    for (u32 seed = 1;; ++seed) {
        // The draw advances the seed it is given, so it works on a copy and the untouched starting
        // seed is returned.
        u32 probe = seed;
        if (zkRandom(NUM_VORGATH_ATTACKS, &probe) == static_cast<u32>(kind))
            return seed;
    }
}

TEST_F(VorgathTest, AStompAttackLandsNearTheCameraThenAtEightEachWayAndEndsOnceUprightAtTheThird)
{
    ShakeAndNets world(V3(2, 1, 0));
    // This works as long as the attack type is the first random draw ActionInit takes. A draw
    // added before it would consume the chosen seed.
    zkDefaultSeed = SeedForAttack(VORGATH_ATTACK_STOMP);
    v->ActionInit();
    ASSERT_EQ(VORGATH_ATTACK_STOMP, v->mAttackType);
    EXPECT_EQ(0, v->mStompStage);
    EXPECT_EQ(VORGATH_STATE_FALL, v->mState);
    EXPECT_FLOAT_EQ(8.0f, v->mv3TargetPos.x) << "the camera's target pushed out to 8";
    EXPECT_FLOAT_EQ(1.0f, v->mv3TargetPos.y);
    EXPECT_FLOAT_EQ(4.0f, v->mv3Position.y) << "he drops in 3 beyond his landing point";
    EXPECT_EQ(0.0f, v->mtActiveTimer.GetSeconds()) << "a stomp has no attack time";
    // Each later stomp: x = 8 on the side the field leans to; at the third the field upright ends the attack.
    const struct {
        float tilt;
        int stage;
        bool ends;
        float x;
    } cases[] = {{2.0f, 1, false, 8.0f}, {-2.0f, 2, false, -8.0f}, {0.0f, 2, true, 0.0f}, {0.0f, 1, false, -8.0f}};
    for (const auto& c : cases) {
        // Set again for each row, because the row that ends the attack leaves the type at ROLL.
        v->mAttackType = VORGATH_ATTACK_STOMP;
        // ActionInit advances the stage before using it, so the row's stage is entered as one
        // less.
        v->mStompStage = c.stage - 1;
        v->SetTiltParameters(c.tilt);
        v->ActionInit();
        EXPECT_EQ(c.stage, v->mStompStage) << c.tilt << " " << c.stage;
        if (c.ends) {
            EXPECT_EQ(VORGATH_STATE_HIDDEN, v->mState);
            EXPECT_EQ(VORGATH_ATTACK_ROLL, v->mAttackType);
        } else {
            EXPECT_EQ(VORGATH_STATE_FALL, v->mState) << c.tilt << " " << c.stage;
            EXPECT_FLOAT_EQ(c.x, v->mv3TargetPos.x) << c.tilt << " " << c.stage;
            EXPECT_EQ(c.tilt, Vorgath::GetTilt()) << "the field stays tilted between stomps";
        }
    }
}

TEST_F(VorgathTest, FootstepsOfTheWalkTiltTheFieldShakeTheCameraAndJoltTheNets)
{
    ShakeAndNets world(V3(0, 0, 0));
    const GameTweaks& t = GameTweaksOrDefaults();
    const float x = 6.0f;
    // The share of a tilt kick each footstep applies, by attack; a last stomp's step that would tip the field the
    // other way levels it and ends the tilting.
    const struct {
        eVorgathAttackType attack;
        int stage;
        bool tilting;
        float share;
        // The CRAZY row has a share of 0: its footsteps still shake the camera and jolt the nets
        // but must leave the tilt alone.
        float before;
    } cases[] = {{VORGATH_ATTACK_JUMP, 0, true, 0.5f, 0.0f},
                 {VORGATH_ATTACK_STOMP, 1, true, 1.0f, 0.0f},
                 {VORGATH_ATTACK_CRAZY, 0, false, 0.0f, 0.0f},
                 {VORGATH_ATTACK_STOMP, 2, true, 1.0f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attack << " stage " << c.stage);
        v->ActionHide();
        v->mAttackType = c.attack;
        v->mStompStage = c.stage;
        v->mbDoTilt = c.tilting;
        v->mtActiveTimer.SetSeconds(30.0f);
        v->SetPosition(V3(x, 0, 0));
        v->mbIsVisible = true;
        v->ActionIdle();
        // Set after the idle has started and just before stepping, so the first footstep works
        // from exactly this tilt.
        v->SetTiltParameters(c.before);
        Place(V3(x, 0, 0.2f), V3(0, 0, 0)); // the ball under him: he walks on the spot
        int steps = 0;
        for (int i = 0; i < 100 && steps < 2 && v->mState == VORGATH_STATE_IDLE; ++i) {
            const u32 shakes = zkCallTrace::CountOf("FireCameraRumbleFilter");
            const float before = Vorgath::GetTilt();
            world.mPositive.mJolt = world.mNegative.mJolt = 0.0f;
            Run(1);
            // A footstep is recognised by the camera shake it fires. Steps without one are
            // skipped, and two footsteps or 100 steps end the loop.
            if (zkCallTrace::CountOf("FireCameraRumbleFilter") == shakes)
                continue;
            ++steps;
            EXPECT_FLOAT_EQ(0.05f, world.mShake.v2Pos1.y);
            EXPECT_FLOAT_EQ(0.02f, world.mPositive.mJolt);
            EXPECT_FLOAT_EQ(0.02f, world.mNegative.mJolt);
            // Positive when the tilt falls, which is what a footstep at positive x does.
            const float change = before - Vorgath::GetTilt();
            // He starts from a tilt of 0.5, and a full kick at x = 6 would carry it below zero. It
            // must stop at exactly 0 instead, and as the tilting is then off there is no second
            // footstep to measure.
            if (c.stage == 2) {
                EXPECT_EQ(0.0f, Vorgath::GetTilt()) << "levelled instead of tipped over";
                EXPECT_FALSE(v->mbDoTilt);
                break;
            }
            // The kick grows with his distance from the middle. For the jump attack at x = 6 the
            // bounds are 0.5 * 6 = 3 times the least and greatest force.
            EXPECT_GE(change, c.share * t.fVorgathMinTiltForce * x - 1e-4f);
            EXPECT_LE(change, c.share * t.fVorgathMaxTiltForce * x + 1e-4f);
        }
        // Without a footstep none of the checks inside the loop would have run, and the case would
        // pass without testing anything.
        EXPECT_GE(steps, 1);
    }
}

TEST_F(VorgathTest, HisJumpLandsBesideTheBallUpTheSlopeAndInsideTheField)
{
    const float max = GameTweaksOrDefaults().fVorgathMaxTilt;
    const struct {
        zkVector3 ball;
        float tilt;
    } cases[] = {{V3(0, 0, 0), 0.0f},  {V3(4, -3, 0), -max}, {V3(-4, 3, 0), max},
                 {V3(4, 3, 0), max},   {V3(30, 11, 0), 0.0f}, {V3(-30, -11, 0), 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ball.x << "," << c.ball.y << " tilt " << c.tilt);
        v->SetTiltParameters(c.tilt);
        Place(c.ball, V3(0, 0, 0));
        v->SetPosition(V3(1, 1, 0));
        // The two draws the jump takes, in order: x spread, then y distance.
        u32 probe = zkDefaultSeed;
        // Drawn from a copy of the seed, so the real jump below still takes the same two numbers.
        // The order matters: swapping the draws would swap the spread and the distance.
        const float rx = zkRandomf(3.0f, &probe);
        const float ry = zkRandomf(3.0f, &probe);
        // The landing is 1 to 4 from the ball in y, on the side towards the middle, and within 1.5
        // in x. For a ball at (4, -3) that is x from 2.5 to 5.5 and y from -2 to 1.
        zkVector3 want = V3(c.ball.x + rx - 1.5f, c.ball.y < 0.0f ? c.ball.y + 1.0f + ry : c.ball.y - 1.0f - ry, 0);
        // At full tilt a landing on the low side is mirrored across the middle. With the ball at x
        // = 4 and the tilt at -max, an x of 3 becomes -3, while the same ball at +max keeps its
        // side.
        if ((want.x > 0.0f && c.tilt <= -max) || (want.x < 0.0f && c.tilt >= max))
            want.x = -want.x;
        // Clamped after the mirroring, because it is the final point that has to lie inside the
        // field. The balls at x = 30 and -30 exercise this.
        Vorgath::ClampToField(want);
        v->ActionJump();
        EXPECT_EQ(VORGATH_STATE_JUMP, v->mState);
        // The jump covers its ground in two seconds, so the start (1, 1) plus twice the velocity
        // gives the landing point.
        const zkVector3 to = V3(1 + 2.0f * v->mv3Velocity.x, 1 + 2.0f * v->mv3Velocity.y, 0);
        EXPECT_NEAR(want.x, to.x, 1e-4f);
        EXPECT_NEAR(want.y, to.y, 1e-4f);
        EXPECT_NEAR(2.2f * std::hypot(want.x - 1, want.y - 1), v->mfDesiredSpeed, 1e-3f);
        v->ActionHide();
    }
}

TEST_F(VorgathTest, EachCueOfHisRollLeapAndRoarPostsOncePerCrossing)
{
    const struct {
        const char* what;
        std::function<void(Vorgath&)> start;
        std::vector<std::pair<u32, size_t>> posted;
    } cases[] = {
        {"roll", [](Vorgath& h) { h.ActionRoll(); }, {{76, 1}, {78, 1}, {80, 4}}},
        {"leap", [](Vorgath& h) { h.ActionLeave(); }, {{76, 1}, {77, 1}}},
        {"roar", [](Vorgath& h) { h.ActionRoar(); }, {{81, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        v->ActionHide();
        v->SetPosition(V3(0, 0, 0));
        v->mtActiveTimer.SetSeconds(30.0f);
        c.start(*v);
        const eVorgathState state = v->mState;
        // Ids are shared between the rows: 76 is posted by both the roll and the leap. A fresh
        // record keeps one row's cues out of the next one's count.
        mPowerupEvents = PowerupEvents();
        // Stops when the clip time reaches 1 or he changes state, so that a second pass through
        // the clip can't post the cues again.
        for (int i = 0; i < 200 && v->mState == state && v->mpAnimController->GetTime() < 1.0f; ++i)
            Run(1);
        for (const auto& [id, count] : c.posted)
            EXPECT_EQ(count, Posted(id)) << id;
    }
}
} // namespace
