// Two passive fielders and the ball in the match's physics world: the first picks the rolling ball up, carries it
// (the ball follows its node), leads a pass to the second, who runs on and takes it.
#include "global/src/ai/cPlayer.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/gevent/GameEvents.h"
#include "tests/global/src/ai/PlayerFixture.h"
#include "tests/global/src/physics/BallTestWorld.h"

#include <cmath>

namespace {

class cPlayerPhysicsTest : public BallTestWorld {
protected:
    void SetUp() override
    {
        BallTestWorld::SetUp();
        mMatch.Install();
    }
    void TearDown() override
    {
        mMatch.Uninstall();
        BallTestWorld::TearDown();
    }
    // One fixed step: the ball's timers, the players' updates, their pre-physics work, the physics step.
    void MatchStep()
    {
        const float dt = MatchClock::GetPhysicsUpdateTick();
        g_pBall->Update(dt);
        for (cFielder* f : {&mA, &mB}) {
            f->PreUpdate(dt);
            f->Update(dt);
            f->PrePhysicsUpdate(dt);
        }
        Step();
    }
    // Turns f to face the ball.
    static void FaceBall(cFielder& f)
    {
        f.m_aActualFacingDirection = AngleOfXY(g_pBall->m_v3Position.x - f.m_v3Position.x,
                                               g_pBall->m_v3Position.y - f.m_v3Position.y);
    }
    // Moves f by v over one step.
    static void Move(cFielder& f, const zkVector3& v)
    {
        const float dt = MatchClock::GetPhysicsUpdateTick();
        f.m_v3PrevPosition = f.m_v3Position;
        f.m_v3Position.x += v.x * dt;
        f.m_v3Position.y += v.y * dt;
        f.m_v3Velocity = v;
        f.m_fActualSpeed = std::hypot(v.x, v.y);
    }
    std::vector<u32> PlayerEvents() const
    {
        std::vector<u32> out;
        for (u32 id : mEvents.mIds)
            if (id == GE_BALL_RECEIVED || id == GE_PASS)
                out.push_back(id);
        return out;
    }

    PlayerMatch mMatch;
    cFielder& mA = mMatch.mFielders[0][0];
    cFielder& mB = mMatch.mFielders[0][1];
};

TEST_F(cPlayerPhysicsTest, PickUpCarryLeadPassReceive)
{
    // A at (-8, 0) facing +x walks into the ball rolling its way.
    mA.m_v3Position = mA.m_v3PrevPosition = V3(-8.0f, 0.0f, 0.0f);
    mB.m_v3Position = mB.m_v3PrevPosition = V3(0.0f, 0.0f, 0.0f);
    mMatch.mGoalies[1].m_v3Position = V3(20.0f, 8.0f, 0.0f);
    mMatch.mGoalies[0].m_v3Position = g_pTeams[0]->m_pNet->m_v3NetLocation;
    for (int side = 0; side < 2; ++side) // everybody else down the far sideline, out of the lanes
        for (int i = side == 0 ? 2 : 0; i < 4; ++i)
            mMatch.mFielders[side][i].m_v3Position = V3(-12.0f + 6.0f * static_cast<float>(i), -11.0f, 0.0f);
    Place(V3(-7.0f, 0.0f, 0.18f), V3(-3.0f, 0.0f, 0.0f));
    for (int i = 0; i < 50 && mA.m_pBall == nullptr; ++i) {
        Move(mA, V3(2.0f, 0.0f, 0.0f));
        MatchStep();
        if (mA.CanPickupBall(g_pBall))
            mA.PickupBall(g_pBall);
    }
    ASSERT_EQ(g_pBall, mA.m_pBall);

    // Carried up the field at 5 m/s: the ball stays at its node in front of the feet.
    mA.m_v3Position.x = -8.0f;
    for (int i = 0; i < 20; ++i) {
        Move(mA, V3(5.0f, 0.0f, 0.0f));
        MatchStep();
        EXPECT_NEAR(mA.m_v3Position.x + 0.35f, g_pBall->m_v3Position.x, 0.05f) << i;
        EXPECT_NEAR(0.0f, g_pBall->m_v3Position.y, 0.01f) << i;
        EXPECT_NEAR(0.18f, g_pBall->m_v3Position.z, 0.02f) << i;
    }

    // A lead pass to B, who is running on up the field.
    mB.m_v3Velocity = V3(4.0f, 0.0f, 0.0f);
    mB.m_eActionState = (true) ? ACTION_RUNNING : ACTION_NEED_ACTION;
    mA.DoRegularPassing(&mB, false, true);
    ASSERT_EQ(FIELDERDESIRE_RECEIVE_PASS_FROM_RUN, mB.m_eFielderDesireState);
    // B's receiving desire claims the pass where it will meet the ball.
    EXPECT_EQ(&mB, g_pBall->m_pPassTarget);
    const zkVector3 meet = g_pBall->m_v3PassIntercept;
    EXPECT_GT(meet.x, 1.0f);
    const zkVector3 run = mB.m_v3Velocity;
    for (int i = 0; i < 150 && mB.m_pBall == nullptr; ++i) {
        const float left = std::hypot(meet.x - mB.m_v3Position.x, meet.y - mB.m_v3Position.y);
        const float dt = MatchClock::GetPhysicsUpdateTick();
        const float speed = std::hypot(run.x, run.y);
        const float k = speed * dt > left ? left / (speed * dt) : 1.0f;
        Move(mB, V3(run.x * k, run.y * k, 0.0f));
        FaceBall(mB);
        MatchStep();
        if (mB.CanPickupBall(g_pBall))
            mB.PickupBall(g_pBall);
    }
    ASSERT_EQ(g_pBall, mB.m_pBall);
    EXPECT_NEAR(meet.x, mB.m_v3Position.x, 1.5f);
    Dispatch();
    EXPECT_EQ((std::vector<u32>{GE_BALL_RECEIVED, GE_PASS, GE_BALL_RECEIVED}), PlayerEvents());
}

} // namespace
