// The gameplay ball's state: timers during and outside play, contacts, ownership and the recovery of a ball
// lost outside the stadium, on the real physics world.
#include "global/src/ai/cBall.h"

#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cFielder.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "tests/global/src/physics/BallTestWorld.h"

namespace {

bool Same(const zkVector3& a, const zkVector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

class cBallTest : public BallTestWorld {
protected:
    void SetUp() override
    {
        BallTestWorld::SetUp();
        mGame.m_eGameState = cGame::GS_GAMEPLAY;
        g_pGame = &mGame;
    }
    void TearDown() override
    {
        g_pGame = nullptr;
        FixedUpdateTask::mTimeScale = 1.0f;
        BallTestWorld::TearDown();
    }
    // A shot and a pass in flight, kicked just now, in slow motion.
    void Kick()
    {
        g_pBall->m_tShotTimer.SetSeconds(1.5f);
        g_pBall->m_tNoPickupTimer.SetSeconds(0.1f);
        g_pBall->mbIsShootToScoreShot = g_pBall->mbIsPerfectShot = true;
        g_pBall->SetPassTarget(&mReceiver, V3(3.0f, 4.0f, 0.0f), false);
        g_pBall->SetPassTargetTimer(0.5f);
        g_pBall->mbIsPerfectPass = g_pBall->mbIsVolleyPass = true;
        FixedUpdateTask::mTimeScale = 0.5f;
    }
    bool PassAndShotCleared() const
    {
        return g_pBall->m_pPassTarget == nullptr && g_pBall->m_tShotTimer.m_uPackedTime == 0 &&
               g_pBall->m_tPassTargetTimer.m_uPackedTime == 0 && !g_pBall->mbIsShootToScoreShot &&
               !g_pBall->mbIsPerfectShot && !g_pBall->mbIsPerfectPass && !g_pBall->mbIsVolleyPass &&
               FixedUpdateTask::mTimeScale == 1.0f;
    }

    cGame mGame;
    cFielder mReceiver;
};

TEST_F(cBallTest, TimersRunDuringPlayAndOvertimeOnly)
{
    struct Case {
        cGame::eGameState state;
        bool runs;
    };
    for (const Case c : {Case{cGame::GS_PRE_GAME, false}, Case{cGame::GS_END_GAME, false},
                         Case{cGame::GS_KICKOFF, false}, Case{cGame::GS_GAMEPLAY, true},
                         Case{cGame::GS_OVERTIME, true}}) {
        SCOPED_TRACE(c.state);
        mGame.m_eGameState = c.state;
        Kick();
        g_pBall->Update(0.05f);
        EXPECT_NEAR(c.runs ? 0.05f : 0.1f, g_pBall->m_tNoPickupTimer.GetSeconds(), 1e-3f);
        EXPECT_NEAR(c.runs ? 1.45f : 1.5f, g_pBall->m_tShotTimer.GetSeconds(), 1e-3f);
        EXPECT_NEAR(c.runs ? 0.45f : 0.5f, g_pBall->m_tPassTargetTimer.GetSeconds(), 1e-3f);
        // However long it lasts, a shot outside play is not ended by its timer.
        for (int i = 0; i < 100; ++i)
            g_pBall->Update(0.02f);
        EXPECT_EQ(c.runs, g_pBall->m_tShotTimer.m_uPackedTime == 0);
        EXPECT_EQ(c.runs, !g_pBall->mbIsPerfectShot && !g_pBall->mbIsShootToScoreShot);
        EXPECT_EQ(c.runs, FixedUpdateTask::mTimeScale == 1.0f);
        g_pBall->ClearPassTarget();
        g_pBall->ClearShotInProgress();
    }
}

TEST_F(cBallTest, WallContactEndsPassAndShotOnlyAfterTheNoPickupTime)
{
    Kick();
    g_pBall->Update(0.05f);
    g_pBall->CollideWithWallCallback();
    EXPECT_EQ(&mReceiver, g_pBall->m_pPassTarget);
    EXPECT_NE(0u, g_pBall->m_tShotTimer.m_uPackedTime);
    EXPECT_TRUE(g_pBall->mbIsPerfectPass && g_pBall->mbIsPerfectShot);
    EXPECT_EQ(0.5f, FixedUpdateTask::mTimeScale);

    for (int i = 0; i < 8; ++i)
        g_pBall->Update(0.02f);
    ASSERT_EQ(0u, g_pBall->m_tNoPickupTimer.m_uPackedTime);
    g_pBall->CollideWithWallCallback();
    EXPECT_TRUE(PassAndShotCleared());
    EXPECT_TRUE(Same(V3(0.0f, 0.0f, 0.0f), g_pBall->m_v3PassIntercept));

    // A landing ends both at once, no-pickup time or not.
    Kick();
    g_pBall->CollideWithGroundCallback();
    EXPECT_TRUE(PassAndShotCleared());
}

TEST_F(cBallTest, OwnershipEndsThePassAndTheDamageButNotTheShot)
{
    cFielder carrier;
    Kick();
    g_pBall->mbCanDamage = g_pBall->mbIsChipShot = true;
    g_pBall->mpDamageTarget = &carrier;
    mpBody->m_bUseMagnusEffect = true;
    g_pBall->SetOwner(&carrier);
    EXPECT_EQ(&carrier, g_pBall->m_pOwner);
    EXPECT_EQ(&carrier, g_pBall->m_pLastTouch);
    EXPECT_EQ(nullptr, g_pBall->m_pPassTarget);
    EXPECT_FALSE(g_pBall->mbCanDamage || g_pBall->mbIsChipShot || mpBody->m_bUseMagnusEffect);
    EXPECT_EQ(nullptr, g_pBall->mpDamageTarget);
    EXPECT_NE(0u, g_pBall->m_tShotTimer.m_uPackedTime);
    EXPECT_EQ(nullptr, g_pBall->m_pPrevOwner);

    Place(V3(1.0f, 2.0f, 0.5f), V3(4.0f, 0.0f, 1.0f));
    g_pBall->m_v3Position = V3(0.0f, 0.0f, 0.18f);
    const s32 changes = g_pBall->m_bBallPathChangeCount;
    g_pBall->ClearOwner();
    EXPECT_EQ(nullptr, g_pBall->m_pOwner);
    EXPECT_EQ(&carrier, g_pBall->m_pPrevOwner);
    EXPECT_TRUE(Same(V3(0.0f, 0.0f, 0.18f), g_pBall->m_v3PrevPosition));
    EXPECT_TRUE(Same(V3(1.0f, 2.0f, 0.5f), g_pBall->m_v3Position));
    EXPECT_TRUE(Same(V3(4.0f, 0.0f, 1.0f), g_pBall->m_v3Velocity));
    EXPECT_EQ(changes + 1, g_pBall->m_bBallPathChangeCount);
}

TEST_F(cBallTest, BallOutForMoreThanFourSecondsIsPutBackAfterEveryStep)
{
    const float g1 = cField::GetGoalLineX(1u);
    const float s1 = cField::GetSidelineY(1u);
    struct Case {
        zkVector3 out;
        zkVector3 back;
    };
    for (const Case c : {Case{V3(g1 + 0.6f, 0.0f, 0.18f), V3(g1, 0.0f, 0.18f)},
                         Case{V3(-g1 - 3.0f, -s1 - 2.0f, 0.5f), V3(-g1, -s1, 0.5f)},
                         Case{V3(1.0f, s1 + 1.5f, 60.0f), V3(1.0f, s1, 1.0f)},
                         Case{V3(1.0f, 2.0f, -0.5f), V3(1.0f, 2.0f, 0.0f)}}) {
        SCOPED_TRACE(c.out.x);
        g_pBall->fLastValidPosTime = 0.0f;
        FixedUpdateTask::mSimulationTime = 100.0f;
        // The first check only stamps the time, even for a ball out of bounds.
        Place(c.out, V3(5.0f, 0.0f, 0.0f));
        g_pBall->PostPhysicsUpdate(0.02f);
        EXPECT_EQ(100.0f, g_pBall->fLastValidPosTime);
        FixedUpdateTask::mSimulationTime = 104.0f;
        g_pBall->PostPhysicsUpdate(0.02f);
        EXPECT_TRUE(Same(c.out, g_pBall->m_v3Position));
        EXPECT_TRUE(Same(V3(5.0f, 0.0f, 0.0f), mpBody->GetLinearVelocity()));

        FixedUpdateTask::mSimulationTime = 104.02f;
        g_pBall->PostPhysicsUpdate(0.02f);
        EXPECT_TRUE(Same(c.back, g_pBall->m_v3Position));
        EXPECT_TRUE(Same(c.back, mpBody->GetPosition()));
        EXPECT_TRUE(Same(V3(0.0f, 0.0f, 0.0f), mpBody->GetLinearVelocity()));
        EXPECT_TRUE(Same(V3(5.0f, 0.0f, 0.0f), g_pBall->m_v3Velocity));
        EXPECT_EQ(100.0f, g_pBall->fLastValidPosTime);

        // Still out of bounds (it went out again): clamped again at once.
        Place(c.out, V3(1.0f, 0.0f, 0.0f));
        FixedUpdateTask::mSimulationTime = 104.04f;
        g_pBall->PostPhysicsUpdate(0.02f);
        EXPECT_TRUE(Same(c.back, g_pBall->m_v3Position));

        // Back in bounds: the time is stamped.
        FixedUpdateTask::mSimulationTime = 104.06f;
        Place(V3(0.0f, 0.0f, 0.18f), V3(0.0f, 0.0f, 0.0f));
        g_pBall->PostPhysicsUpdate(0.02f);
        EXPECT_EQ(104.06f, g_pBall->fLastValidPosTime);
    }
}

TEST_F(cBallTest, DamagingBallIsSteeredTowardItsTarget)
{
    // The ball moved 1 m along +x this step at height 1; the target is straight ahead along +y from the start.
    struct Case {
        float targetDistance;
        float speed;      // along +x before the step
        float k;          // expected weight of the target direction
        float speedAfter; // horizontal speed after steering
    };
    for (const Case c : {Case{2.0f, 12.0f, 0.8f, 20.0f}, Case{6.0f, 12.0f, 0.5f, 20.0f},
                         Case{6.0f, 30.0f, 0.5f, 30.0f * 0.5f / (0.5f * 0.5f + 0.5f * 0.5f) * 0.7071068f}}) {
        SCOPED_TRACE(c.targetDistance);
        cFielder target;
        target.m_v3Position = V3(0.0f, c.targetDistance, 1.0f);
        Place(V3(1.0f, 0.0f, 1.0f), V3(c.speed, 0.0f, 0.0f));
        g_pBall->m_v3Position = V3(0.0f, 0.0f, 1.0f);
        g_pBall->mbCanDamage = true;
        g_pBall->mpDamageTarget = &target;
        const s32 changes = g_pBall->m_bBallPathChangeCount;
        g_pBall->PostPhysicsUpdate(0.02f);
        EXPECT_NEAR(1.0f - c.k, g_pBall->m_v3Position.x, 1e-5f);
        EXPECT_NEAR(c.k, g_pBall->m_v3Position.y, 1e-5f);
        EXPECT_NEAR(c.speedAfter,
                    std::sqrt(g_pBall->m_v3Velocity.x * g_pBall->m_v3Velocity.x +
                              g_pBall->m_v3Velocity.y * g_pBall->m_v3Velocity.y),
                    1e-3f);
        EXPECT_TRUE(Same(g_pBall->m_v3Velocity, mpBody->GetLinearVelocity()));
        EXPECT_EQ(changes + 1, g_pBall->m_bBallPathChangeCount);
    }
    // Damage without a target, or a target without damage, steers nothing.
    cFielder target;
    target.m_v3Position = V3(0.0f, 2.0f, 1.0f);
    for (const bool damage : {false, true}) {
        Place(V3(1.0f, 0.0f, 1.0f), V3(12.0f, 0.0f, 0.0f));
        g_pBall->m_v3Position = V3(0.0f, 0.0f, 1.0f);
        g_pBall->mbCanDamage = damage;
        g_pBall->mpDamageTarget = damage ? nullptr : &target;
        g_pBall->PostPhysicsUpdate(0.02f);
        EXPECT_TRUE(Same(V3(1.0f, 0.0f, 1.0f), g_pBall->m_v3Position));
        EXPECT_TRUE(Same(V3(12.0f, 0.0f, 0.0f), g_pBall->m_v3Velocity));
    }
}

} // namespace
