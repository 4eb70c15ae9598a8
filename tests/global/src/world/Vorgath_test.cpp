// The villain in fixed steps on a test match: the field clamp, the tilt and the ball's push, what sends him away,
// his landings and cues, his leap away, and whom his touch knocks over.
#include "global/src/world/StadiumCharacters.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIEnums.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "tests/global/src/ai/PowerupTestWorld.h"
#include "tests/global/src/world/TestNPCs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

constexpr float kStep = 0.02f;

class VorgathTest : public PowerupTestWorld {
protected:
    void SetUp() override
    {
        PowerupTestWorld::SetUp();
        mpGame->m_eGameState = cGame::GS_GAMEPLAY;
        mpGame->m_fGameDuration = 300.0f;
        zkSetRandomSeed(1, &zkDefaultSeed);
        mpNPCs.reset(MakeTestNPCManager());
        v = mpNPCs->GetVorgath();
        ASSERT_NE(nullptr, v);
        ASSERT_TRUE(v->HasClips());
    }
    void TearDown() override
    {
        mpNPCs.reset();
        if (GameInfoManager::Exists())
            GameInfoManager::DestroyInstance();
        g_kiosk_Build = false;
        PowerupTestWorld::TearDown();
    }
    // Steps him, delivering the events each step posts.
    void Run(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            v->Update(kStep);
            g_pEventManager->DispatchEvents();
        }
    }
    size_t Posted(u32 id) const { return static_cast<size_t>(std::count(mPowerupEvents.mIds.begin(), mPowerupEvents.mIds.end(), id)); }

    std::unique_ptr<NPCManager> mpNPCs;
    Vorgath* v = nullptr;
};

TEST_F(VorgathTest, TheFieldClampKeepsHimThreeInsideTheBoxOrGoalLineAndTheSidelines)
{
    const float box = cField::GetPenaltyBoxX(1) - 3.0f;
    const float line = cField::GetGoalLineX(1) - 3.0f;
    const float side = cField::GetSidelineY(1) - 3.0f;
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
        EXPECT_EQ(c.changed, Vorgath::ClampToField(p)) << c.in.x << "," << c.in.y;
        EXPECT_FLOAT_EQ(c.want.x, p.x) << c.in.x << "," << c.in.y;
        EXPECT_FLOAT_EQ(c.want.y, p.y) << c.in.x << "," << c.in.y;
    }
}

TEST_F(VorgathTest, TheTiltRollsTheCameraAndPushesTheBallOnlyAboveOneHundredth)
{
    struct Case {
        float tilt;
        bool push;
    } cases[] = {{3.0f, true}, {-0.02f, true}, {0.01f, false}, {-0.005f, false}, {0.0f, false}};
    for (const Case& c : cases) {
        v->SetTiltParameters(c.tilt);
        EXPECT_EQ(c.tilt, Vorgath::GetTilt());
        EXPECT_EQ(c.push, mpBody->m_bUseTiltForce) << c.tilt;
        if (c.push) {
            EXPECT_FLOAT_EQ(-c.tilt, mpBody->m_v3TiltForce.x) << c.tilt;
        }
        const zkVector3& up = cCameraManager::m_UpVectorStack[cCameraManager::m_UpVectorStackSize];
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
    g_pBall->m_pOwner = &mFielders[0];
    for (const auto& a : actions) {
        mFielders[0].m_eActionState = ACTION_RUNNING;
        v->mtActiveTimer.SetSeconds(30.0f);
        a(*v);
        v->mbIsVisible = true;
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
            v->ActionHide();
        }
    }
}

TEST_F(VorgathTest, WithPowerUpsOffEveryThrowIsAnIdle)
{
    GameInfoManager::CreateInstance()->mUserInfo.mGameplayOptions.PowerUps = false;
    v->ActionThrow();
    EXPECT_EQ(VORGATH_STATE_IDLE, v->mState);
    EXPECT_EQ(nullptr, v->mpFeatherController);
    GameInfoManager::Instance()->mUserInfo.mGameplayOptions.PowerUps = true;
    v->ActionThrow();
    EXPECT_EQ(VORGATH_STATE_THROW, v->mState);
    EXPECT_NE(nullptr, v->mpFeatherController);
}

TEST_F(VorgathTest, BothLandingMarksKickTheTiltWithinItsLimitAndEachCueSoundsOncePerCrossing)
{
    v->mAttackType = VORGATH_ATTACK_JUMP;
    v->mbDoTilt = true;
    v->mtActiveTimer.SetSeconds(30.0f);
    v->ActionDescend(0.0f);
    v->mv3TargetPos = V3(0, 0, 0);
    v->SetPosition(V3(6, 3, 0));
    int kicks = 0;
    float last = Vorgath::GetTilt();
    for (int i = 0; i < 200 && v->mState == VORGATH_STATE_FALL; ++i) {
        Run(1);
        kicks += Vorgath::GetTilt() != last ? 1 : 0;
        last = Vorgath::GetTilt();
        EXPECT_LE(std::fabs(last), GameTweaksOrDefaults().fVorgathMaxTilt);
    }
    EXPECT_EQ(2, kicks);
    EXPECT_LT(last, 0.0f) << "standing at positive x he tips the field that way";
    EXPECT_EQ(VORGATH_STATE_IDLE, v->mState);
    EXPECT_EQ(1u, Posted(75));
    EXPECT_EQ(2u, Posted(80)) << "the doubled cue";
    EXPECT_EQ(1u, Posted(81));
}

TEST_F(VorgathTest, HisLeapAwayFallsUnderGravityAndReboundsOffTheGround)
{
    mpGame->m_pGameTweaks->fVorgathGravity = -100.0f;
    v->SetPosition(V3(0, 0, 0));
    v->ActionLeave();
    float vzBefore = v->mv3Velocity.z;
    bool bounced = false;
    for (int i = 0; i < 150 && v->mState == VORGATH_STATE_LEAVE; ++i) {
        const float zBefore = v->mv3Position.z;
        vzBefore = v->mv3Velocity.z;
        Run(1);
        if (v->mState != VORGATH_STATE_LEAVE)
            break;
        EXPECT_GE(v->mv3Position.z, 0.0f);
        if (!bounced && zBefore > 0.0f && v->mv3Position.z == 0.0f) {
            bounced = true;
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
    v->CollisionCallback(sphere, mBones[0], V3(0, 0, 0));
    mFielders[1].m_ePowerup = POWERUP_AEGIS;
    v->CollisionCallback(sphere, mBones[1], V3(0, 0, 0));
    v->CollisionCallback(sphere, mpKeeperBone, V3(0, 0, 0));
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(1u, Posted(GE_COLLISION_VORGATH_PLAYER));
    EXPECT_EQ(0u, Posted(GE_VORGATH_IMPACT));

    g_pBall->m_pOwner = nullptr;
    g_pBall->m_pPassTarget = &mFielders[2];
    g_pBall->m_v3Velocity = V3(11, 0, 0);
    v->CollisionCallback(sphere, mpBody, V3(0, 0, 0));
    g_pBall->m_v3Velocity = V3(9, 0, 0);
    g_pBall->m_pOwner = &mFielders[3];
    v->CollisionCallback(sphere, mpBody, V3(0, 0, 0));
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

} // namespace
