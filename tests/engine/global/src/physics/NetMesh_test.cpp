// The goal-net cloth's step on cloths built by hand: distance constraints, the ball push and its reach, jolts,
// the floor, the ball force, damping and spin correction, the ball-inside and activity rules, and registration.
#include "engine/global/src/physics/NetMesh.h"

#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/global/src/physics/PhysicsShapes.h"
#include "engine/global/src/physics/PhysicsWorld.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/physics/FakeNetMeshHook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Particle {
    zkVector3 mPosition;
    zkVector3 mNormal = V(1, 0, 0);
    bool mbPinned = false;
};

// A cloth of these particles at rest (previous = current), with room for `distance` constraints.
void Build(NetMesh& net, const std::vector<Particle>& particles, int distance = 0)
{
    int pinned = 0;
    for (const Particle& p : particles)
        pinned += p.mbPinned ? 1 : 0;
    ASSERT_TRUE(net.Allocate(static_cast<int>(particles.size()), distance, pinned));
    for (const Particle& p : particles) {
        const int n = net.m_NumParticles++;
        net.m_v3Position[n] = net.m_v3PrevPosition[n] = p.mPosition;
        net.m_v3Normal[n] = p.mNormal;
        net.m_v3Accel[n] = {};
        if (p.mbPinned)
            net.SetPositionConstraint(n, p.mPosition);
    }
    net.mbInitialized = true;
}

float Distance(const zkVector3& a, const zkVector3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

class NetMeshTest : public ::testing::Test {
protected:
    FakeNetMeshHook mHook;
};

class NetMeshBallTest : public NetMeshTest {
protected:
    void TearDown() override
    {
        delete mpBall;
        delete mpSpace;
        delete mpWorld;
    }
    PhysicsWorld* mpWorld = new PhysicsWorld;
    SimpleCollisionSpace* mpSpace = new SimpleCollisionSpace(mpWorld);
    PhysicsSphere* mpBall = new PhysicsSphere(nullptr, mpWorld, 0.1f);
};

} // namespace

TEST_F(NetMeshTest, DistanceConstraintsHoldEightPercentBeyondTheRestLength)
{
    const struct {
        float mfApart; // times the rest length of 1 m
        float mfWant;
    } cases[] = {{1.04f, 1.08f}, {1.20f, 1.08f}, {0.50f, 1.08f}, {0.0005f, 0.0005f}};
    for (const auto& c : cases) {
        NetMesh net(true);
        Build(net, {{V(0, 0, 1)}, {V(c.mfApart, 0, 1)}}, 1);
        ASSERT_TRUE(net.SetDistanceConstraint(0, 1, 1.0f));
        net.SatisfyConstraints(V(0, 0, 0), false);
        EXPECT_NEAR(c.mfWant, Distance(net.m_v3Position[0], net.m_v3Position[1]), 1e-5f) << c.mfApart;
        // Both ends move by the same amount.
        EXPECT_NEAR(c.mfApart / 2.0f, (net.m_v3Position[0].x + net.m_v3Position[1].x) / 2.0f, 1e-5f);
    }
}

TEST_F(NetMeshTest, TheBallPushesParticlesWithinTwiceItsReach)
{
    // R = 2 x 0.1; the particle faces +x at (0, 0, 1); the ball sits `mfAcross` off the particle's normal line,
    // `mfAlong` along it.
    const struct {
        float mfAcross;
        float mfAlong;
        bool mbGoalie;
        float mfWantMove; // along the normal
        int mWantCount;
    } cases[] = {
        {0.2f, 0.05f, false, 0.25f, 1},  // q = R²: the full s = t + R
        {0.4f, 0.05f, false, 0.0f, 0},   // q = 4R²: out of reach
        {0.3f, 0.0f, false, 0.1f, 1},    // t = 0: R x k, k = 1 - (0.3 - 0.2) / 0.2
        {0.0f, -0.3f, false, 0.0f, 1},   // behind the particle by more than R: counted, not moved
        {0.6f, 0.0f, false, 0.0f, 0},    // beyond 2R
        {0.6f, 0.0f, true, 0.2f, 1},     // the goalkeeper flag doubles R: k = 0.5, s = 0.4
    };
    for (const auto& c : cases) {
        NetMesh net(true);
        Build(net, {{V(0, 0, 1)}});
        net.mbBallIsInsideNet = true;
        net.SatisfyConstraints(V(c.mfAlong, c.mfAcross, 1), c.mbGoalie);
        EXPECT_NEAR(c.mfWantMove, net.m_v3Position[0].x, 1e-6f) << c.mfAcross << " " << c.mfAlong;
        EXPECT_EQ(c.mWantCount, net.m_numAffectedParticles) << c.mfAcross << " " << c.mfAlong;
        EXPECT_EQ(0.0f, net.m_v3Position[0].y);
    }
}

TEST_F(NetMeshTest, TheDeepestPushSetsTheDepthAndNormalAndTheNearestLineTheClosestParticle)
{
    NetMesh net(false);
    Build(net, {{V(0, 0, 1), V(1, 0, 0)}, {V(0, 0.1f, 1), V(0, 1, 0)}, {V(0, 5, 1)}});
    net.mbBallIsInsideNet = true;
    // Ball at (0.05, 0.05, 1): particle 0 needs s = 0.25, particle 1 s = 0.15 along +y; particle 2 is far.
    net.SatisfyConstraints(V(0.05f, 0.05f, 1), false);
    EXPECT_NEAR(0.25f, net.m_fBallPenetrationDepth, 1e-6f);
    EXPECT_EQ(1.0f, net.m_v3BallPenetrationNormal.x);
    EXPECT_EQ(2, net.m_numAffectedParticles);
    EXPECT_EQ(0, net.m_iClosestParticle); // q = 0.0025 for both: the first one wins ties

    // A ball inside that reaches no particle presses by its distance to the middle of the bounds at ground level;
    // the normal keeps its last value.
    net.mfMinX = -2.0f, net.mfMaxX = 0.0f, net.mfMinY = -1.0f, net.mfMaxY = 1.0f;
    net.SatisfyConstraints(V(-1.0f, 20.0f, 0.0f), false);
    EXPECT_EQ(0, net.m_numAffectedParticles);
    EXPECT_NEAR(20.0f, net.m_fBallPenetrationDepth, 1e-5f);
    EXPECT_EQ(1.0f, net.m_v3BallPenetrationNormal.x);
    // Outside the net there is no depth at all.
    net.mbBallIsInsideNet = false;
    net.SatisfyConstraints(V(0.05f, 0.05f, 1), false);
    EXPECT_EQ(0.0f, net.m_fBallPenetrationDepth);
}

TEST_F(NetMeshTest, PinsHoldAndNothingEndsBelowTheFloor)
{
    NetMesh net(true);
    Build(net, {{V(0, 0, 0.005f)}, {V(1, 0, -3.0f)}, {V(2, 0, 0.5f), V(1, 0, 0), true}});
    net.m_v3Position[2] = V(2.5f, 0.3f, 0.1f);
    net.SatisfyConstraints(V(0, 0, 0), false);
    EXPECT_EQ(0.01f, net.m_v3Position[0].z);
    EXPECT_EQ(0.01f, net.m_v3Position[1].z);
    EXPECT_EQ(2.0f, net.m_v3Position[2].x);
    EXPECT_EQ(0.5f, net.m_v3Position[2].z);
    EXPECT_TRUE(net.m_bIsParticleFixed[2]);
    EXPECT_FALSE(net.m_bIsParticleFixed[0]);
}

TEST_F(NetMeshTest, AStepCarriesVelocityAndFallsAlongTheUpVector)
{
    NetMesh net(true);
    Build(net, {{V(0, 0, 1)}});
    net.m_v3PrevPosition[0] = V(-0.1f, 0, 1);
    mHook.mUp = V(0, 0.6f, 0.8f);
    net.Update(0.02f, V(9, 9, 9), V(9, 9, 9), false, nullptr);
    // new = p + (p - prev) + g dt², g = -10 x up.
    EXPECT_NEAR(0.1f, net.m_v3Position[0].x, 1e-6f);
    EXPECT_NEAR(-0.0024f, net.m_v3Position[0].y, 1e-6f);
    EXPECT_NEAR(1.0f - 0.0032f, net.m_v3Position[0].z, 1e-6f);
    EXPECT_NEAR(0.1f + 0.0024f + 0.0032f, net.mfMotion, 1e-6f);
    EXPECT_EQ(0.0f, net.m_v3PrevPosition[0].x);
    EXPECT_EQ(-6.0f, net.m_v3Accel[0].y);
}

TEST_F(NetMeshTest, AJoltLiftsEveryParticleWakesTheClothAndSkipsTheNextTests)
{
    NetMesh net(true);
    Build(net, {{V(0, 0, 1)}, {V(1, 0, 0.5f), V(1, 0, 0), true}});
    net.Update(0.02f, V(9, 9, 9), V(9, 9, 9), false, nullptr);
    for (int i = 0; i < 200 && net.mbIsActive; ++i)
        net.Update(0.02f, V(9, 9, 9), V(9, 9, 9), false, nullptr);
    ASSERT_FALSE(net.mbIsActive);
    const zkVector3 before[2] = {net.m_v3Position[0], net.m_v3Position[1]};
    const zkVector3 prevBefore[2] = {net.m_v3PrevPosition[0], net.m_v3PrevPosition[1]};

    net.JoltNet(0.02f);
    EXPECT_EQ(0.02f, net.mJolt);
    EXPECT_TRUE(net.mbIsActive);
    EXPECT_TRUE(net.mbFirstUpdate);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(before[i].z + 0.02f, net.m_v3Position[i].z);
        EXPECT_EQ(prevBefore[i].z, net.m_v3PrevPosition[i].z);
    }

    // The ball crosses into this net during the jolt's step: the tests wait for the next step.
    mHook.mbOutside = false;
    mHook.mbEntered = true;
    net.Update(0.02f, V(1, 0, 0.5f), V(0.5f, 0, 0.5f), false, nullptr);
    EXPECT_FALSE(net.mbBallIsInsideNet);
    EXPECT_FALSE(net.mbFirstUpdate);
    net.Update(0.02f, V(1, 0, 0.5f), V(0.5f, 0, 0.5f), false, nullptr);
    EXPECT_TRUE(net.mbBallIsInsideNet);
}

TEST_F(NetMeshTest, TheBallIsInsideOnlyAfterEnteringOnThisClothsSide)
{
    const struct {
        bool mbPositive;
        float mfBallX;
        bool mbOutside;
        bool mbEntered;
        bool mbBefore;
        bool mbWant;
    } cases[] = {
        {true, 21.0f, false, true, false, true},   {false, -21.0f, false, true, false, true},
        {true, -21.0f, false, true, false, false}, {false, 21.0f, false, true, false, false},
        {true, 0.0f, false, true, false, false},   {false, 0.0f, false, true, false, false},
        {true, 21.0f, false, false, true, true},   {true, 21.0f, false, false, false, false},
        {true, 21.0f, true, true, true, false},
    };
    for (const auto& c : cases) {
        NetMesh net(c.mbPositive);
        Build(net, {{V(0, 0, 1), V(1, 0, 0), true}});
        net.mbFirstUpdate = false;
        net.mbBallIsInsideNet = c.mbBefore;
        mHook.mbOutside = c.mbOutside;
        mHook.mbEntered = c.mbEntered;
        net.Update(0.02f, V(c.mfBallX, 40, 1), V(c.mfBallX, 40, 1), false, nullptr);
        EXPECT_EQ(c.mbWant, net.mbBallIsInsideNet) << c.mbPositive << " " << c.mfBallX;
    }
}

TEST_F(NetMeshBallTest, ThePushBackForcesDampsAndTurnsTheBall)
{
    NetMesh net(true);
    Build(net, {{V(0, 0, 1)}});
    net.m_fBallPenetrationDepth = 0.5f;
    net.m_v3BallPenetrationNormal = V(1, 0, 0);
    mpBall->SetLinearVelocity(V(2, 1, 0));
    mpBall->SetAngularVelocity(V(0, 0, 1));
    net.AddForcesToBall(V(0, 0, 1), mpBall);

    const dReal* force = dBodyGetForce(mpBall->m_Body);
    EXPECT_NEAR(-3.0, force[0], 1e-6);
    EXPECT_NEAR(0.0, force[1], 1e-6);
    // Moving along the normal: the velocity is damped by 0.7.
    EXPECT_NEAR(1.4f, mpBall->GetLinearVelocity().x, 1e-6f);
    EXPECT_NEAR(0.7f, mpBall->GetLinearVelocity().y, 1e-6f);
    // Torque 0.1 ((v x n) / r - w) with the damped v: v x n = (0, 0, -0.7), r = 0.1.
    const dReal* torque = dBodyGetTorque(mpBall->m_Body);
    EXPECT_NEAR(0.0, torque[0], 1e-6);
    EXPECT_NEAR(-0.8, torque[2], 1e-5);
    ASSERT_EQ(1u, mHook.mPosts.size());
    EXPECT_EQ(&net, mHook.mPosts[0]);

    // Moving against the normal the velocity is kept; the event is posted on every pressed step.
    mpBall->SetLinearVelocity(V(-2, 0, 0));
    net.AddForcesToBall(V(0, 0, 1), mpBall);
    EXPECT_EQ(-2.0f, mpBall->GetLinearVelocity().x);
    EXPECT_EQ(2u, mHook.mPosts.size());

    // Without a ball body there is no force, but the event is still posted; without depth, nothing at all.
    dBodySetForce(mpBall->m_Body, 0, 0, 0);
    net.AddForcesToBall(V(0, 0, 1), nullptr);
    EXPECT_EQ(3u, mHook.mPosts.size());
    net.m_fBallPenetrationDepth = 0.0f;
    net.AddForcesToBall(V(0, 0, 1), mpBall);
    EXPECT_EQ(3u, mHook.mPosts.size());
    EXPECT_EQ(0.0, dBodyGetForce(mpBall->m_Body)[0]);
}

TEST_F(NetMeshBallTest, TheClothSleepsAndWakesByTheActivityRules)
{
    enum Ball { kNone, kStill, kMoving };
    const struct {
        const char* mpWhat;
        bool mbMoving;  // the particle carries a velocity (motion above the threshold)
        bool mbInside;
        Ball mBall;
        float mfAcross; // the ball's distance from the particle's normal line
        bool mbBefore;
        bool mbWant;
    } cases[] = {
        {"motion keeps it awake", true, false, kStill, 0.0f, true, true},
        {"settled, ball outside", false, false, kStill, 0.0f, true, false},
        {"ball inside, no body", false, true, kNone, 0.0f, true, true},
        {"ball inside and moving", false, true, kMoving, 0.0f, true, true},
        {"still ball pressing", false, true, kStill, 0.0f, true, false},
        {"still ball touching nothing, awake", false, true, kStill, 3.0f, true, true},
        {"still ball touching nothing, asleep", false, true, kStill, 3.0f, false, false},
        {"asleep, ball inside and moving", false, true, kMoving, 3.0f, false, true},
    };
    for (const auto& c : cases) {
        NetMesh net(true);
        Build(net, {{V(0, 0, 1), V(1, 0, 0), !c.mbMoving}});
        if (c.mbMoving)
            net.m_v3PrevPosition[0] = V(0, 0, 0.95f);
        net.mbFirstUpdate = false;
        net.mbIsActive = c.mbBefore;
        net.mbBallIsInsideNet = c.mbInside;
        mHook.mbOutside = !c.mbInside;
        mpBall->SetLinearVelocity(c.mBall == kMoving ? V(0.2f, 0, 0) : V(0, 0, 0));
        net.Update(0.02f, V(0.05f, c.mfAcross, 1), V(0.05f, c.mfAcross, 1), false,
                   c.mBall == kNone ? nullptr : mpBall);
        EXPECT_EQ(c.mbWant, net.mbIsActive) << c.mpWhat;
    }
}

TEST_F(NetMeshTest, ARegisteredClothLeavesItsStaticAndAnEmptyOneDoesNothing)
{
    {
        NetMesh positive(true), negative(false);
        EXPECT_EQ(&positive, NetMesh::spPositiveXNetMesh);
        EXPECT_EQ(&negative, NetMesh::spNegativeXNetMesh);
        EXPECT_TRUE(positive.mbIsActive);
        EXPECT_TRUE(positive.mbFirstUpdate);
        EXPECT_FALSE(positive.mbInitialized);
        // Never built: a step neither moves nor pushes, even with the ball inside.
        positive.mbBallIsInsideNet = true;
        mHook.mbOutside = false;
        positive.Update(0.02f, V(1, 1, 1), V(1, 1, 1), false, nullptr);
        positive.Update(0.02f, V(1, 1, 1), V(1, 1, 1), false, nullptr);
        EXPECT_EQ(0.0f, positive.m_fBallPenetrationDepth);
        EXPECT_TRUE(mHook.mPosts.empty());
    }
    EXPECT_EQ(nullptr, NetMesh::spPositiveXNetMesh);
    EXPECT_EQ(nullptr, NetMesh::spNegativeXNetMesh);
}

TEST_F(NetMeshTest, AppendsStopAtTheirCapacity)
{
    NetMesh net(true);
    ASSERT_TRUE(net.Allocate(2, 1, 1));
    EXPECT_TRUE(net.SetDistanceConstraint(0, 1, 1.0f));
    EXPECT_FALSE(net.SetDistanceConstraint(1, 0, 1.0f));
    EXPECT_EQ(0, net.SetPositionConstraint(1, V(0, 0, 0)));
    EXPECT_EQ(-1, net.SetPositionConstraint(0, V(0, 0, 0)));
    EXPECT_FALSE(net.m_bIsParticleFixed[0]);
    EXPECT_EQ(1, net.m_NumDistanceConstraints);
    EXPECT_EQ(1, net.m_NumPositionConstraints);
    EXPECT_FALSE(net.Allocate(-1, 0, 0));
}
