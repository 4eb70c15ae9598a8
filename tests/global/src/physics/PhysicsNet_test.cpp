// Goal physics: the walls of both goals and the swept test against posts and crossbar with its event.
#include "global/src/physics/PhysicsNet.h"

#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/global/src/physics/PhysicsShapes.h"
#include "engine/global/src/physics/PhysicsWorld.h"
#include "global/src/ai/GameEventData.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cTeam.h"
#include "tests/TestHelpers.h"
#include "tests/global/src/ai/TestTeams.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "global/src/physics/PhysicsLoader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Expected positions are written relative to this goal line, so the cases hold for whatever pitch
// length the field reports.
const float G = cField::GetGoalLineX(1);

// Builds both goals in a private collision space: walls 2 wide, 2 high and 1 deep, and a frame
// with posts at y = -1 and y = 1, the bar at z = 1.5 and a radius of 0.1.
class PhysicsNetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The wall dimensions are statics that must be in place before StaticInit, which sizes the
        // walls from them.
        PhysicsNet::sfPhysicsNetWidth = 2.0f;
        PhysicsNet::sfPhysicsNetHeight = 2.0f;
        PhysicsNet::sfPhysicsNetDepth = 1.0f;
        cNet::SetNetDimensions(2.0f, 1.5f, 0.1f, 0.0f);
        CreateTestTeams();
        PhysicsNet::StaticInit(mpSpace);
    }
    void TearDown() override
    {
        // The nets go first, while the teams, the space and the world they were set up with still
        // exist.
        PhysicsNet::StaticDestroy();
        DestroyTestTeams();
        // Both sets of dimensions are static and outlive the fixture, so this goal's sizes are
        // overwritten to keep them out of later tests.
        cNet::SetNetDimensions(1.0f, 1.0f, 0.01f, 0.0f);
        PhysicsNet::sfPhysicsNetWidth = PhysicsNet::sfPhysicsNetHeight = PhysicsNet::sfPhysicsNetDepth = 0.0f;
        delete mpSpace;
        delete mpWorld;
    }

    // Declared before mpSpace because members are initialised in declaration order and the space's
    // initialiser reads this pointer. TearDown frees them in the opposite order.
    PhysicsWorld* mpWorld = new PhysicsWorld;
    SimpleCollisionSpace* mpSpace = new SimpleCollisionSpace(mpWorld);
};

// The -99 values lie far from any expected contact, so a result still holding them shows that the
// sweep left its outputs alone.
struct Sweep {
    bool mbHit = false;
    zkVector3 mAt = V(-99, -99, -99);
    zkVector3 mNormal = V(-99, -99, -99);
};

Sweep SweepPositiveGoal(const zkVector3& from, const zkVector3& to)
{
    Sweep s;
    s.mbHit = PhysicsNet::spPhysNetPositiveX->SweepTestForBallContact(from, to, V(0, 0, 0), 0.2f, s.mAt, s.mNormal,
                                                                      nullptr);
    return s;
}

zkVector3 Normal(const PhysicsFinitePlane& p)
{
    // The third row of the rotation is the plane's own z axis in world space, which is its normal.
    zkMatrix4 r;
    p.GetRotation(&r);
    return V(r.m31, r.m32, r.m33);
}

} // namespace

TEST_F(PhysicsNetTest, WallsBoxInEachGoalAndFaceIntoIt)
{
    const struct {
        const PhysicsNet* mpNet;
        float mSign;
        // The back walls differ although both goals share one width of 2: the half width is 2 at
        // +x and 1 at -x, so the table carries it per goal.
        float mBackHalfWidth;
    } goals[] = {{PhysicsNet::spPhysNetPositiveX, 1.0f, 2.0f}, {PhysicsNet::spPhysNetNegativeX, -1.0f, 1.0f}};
    for (const auto& g : goals) {
        ASSERT_NE(nullptr, g.mpNet);
        const float s = g.mSign;
        // Side walls run from the goal line to G + 2 (depth 1 plus the correction depth 1).
        for (const PhysicsFinitePlane* side : {g.mpNet->mpSideWall1, g.mpNet->mpSideWall2}) {
            zkVector3 at;
            side->GetPosition(&at);
            // The centre lies midway between G and G + 2, which agrees with the half length of 1
            // checked next.
            EXPECT_NEAR(s * (G + 1.0f), at.x, 1e-5f);
            EXPECT_EQ(1.0f, side->xMax);
            EXPECT_EQ(1.0f, side->yMax);
            EXPECT_EQ(1.0f, side->mErrorCorrectionDepth);
            EXPECT_EQ(0x200u, dGeomGetCategoryBits(side->m_Geom));
            EXPECT_EQ(0x20u, dGeomGetCollideBits(side->m_Geom));
        }
        // The side walls' normals do not depend on the goal's sign; wall 1 faces -y and wall 2
        // faces +y at both ends. The back wall's normal does flip, since it has to face the pitch.
        EXPECT_NEAR(-1.0f, Normal(*g.mpNet->mpSideWall1).y, 1e-6f);
        EXPECT_NEAR(1.0f, Normal(*g.mpNet->mpSideWall2).y, 1e-6f);
        EXPECT_NEAR(-s, Normal(*g.mpNet->mpBackWall).x, 1e-6f);
        EXPECT_EQ(g.mBackHalfWidth, g.mpNet->mpBackWall->xMax);
        EXPECT_EQ(s, g.mpNet->mpNet->m_fDirection);
        EXPECT_TRUE(PhysicsNet::IsAGoalWall(g.mpNet->mpBackWall));
        EXPECT_FALSE(PhysicsNet::IsAGoalPost(g.mpNet->mpBackWall));
        EXPECT_EQ(27, g.mpNet->GetObjectType());
    }
    EXPECT_FALSE(PhysicsNet::IsAGoalWall(nullptr));
}

TEST_F(PhysicsNetTest, ABallInsideTheGoalIsKeptInByTheBackWall)
{
    PhysicsSphere ball(mpSpace, mpWorld, 0.2f);
    ball.m_Gravity = 0.0f;
    // The ball's collide mask 0xAF lacks the walls' category 0x200, so the pair is matched through
    // the walls' collide bit 0x20 against this category.
    ball.SetCategory(0x20);
    ball.SetCollide(0xAF);
    ball.SetPosition(V(G + 0.5f, 0, 1), WORLD_COORDINATES);
    ball.SetLinearVelocity(V(10, 0, 0));
    // Twenty steps of 0.02 s at 10 m/s would carry a free ball 4 m, to G + 4.5, so staying short
    // of G + 1 needs the back wall.
    for (int i = 0; i < 20; ++i) {
        mpWorld->Collide();
        mpWorld->PreUpdate();
        mpWorld->Update(0.02f, true);
        mpWorld->PostUpdate();
    }
    EXPECT_LT(ball.GetPosition().x, G + 1.0f);
}

TEST_F(PhysicsNetTest, SweptBallMeetsPostsAndBarAtTheirFirstTouch)
{
    const float postX = G - 0.1f; // the post radius inside the goal line
    // Contact comes when the centres are 0.1 + 0.2 = 0.3 apart. For post 0 that is x = G - 0.4,
    // only 0.2 into the 1 m step; for the bar at z = 1.5 it is z = 1.2.
    const struct {
        const char* mpWhat;
        zkVector3 mFrom, mTo;
        bool mbHit;
        zkVector3 mAt, mNormal;
    } cases[] = {
        // One metre in a step straight through post 0's axis: met where the spheres first touch.
        {"post 0", V(G - 0.6f, -1, 0.5f), V(G + 0.4f, -1, 0.5f), true, V(postX - 0.3f, -1, 0.5f), V(-1, 0, 0)},
        {"post 1", V(G - 0.6f, 1, 0.7f), V(G + 0.4f, 1, 0.7f), true, V(postX - 0.3f, 1, 0.7f), V(-1, 0, 0)},
        // Rising into the crossbar from below: the normal points down.
        {"bar", V(postX, 0, 0.9f), V(postX, 0, 1.5f), true, V(postX, 0, 1.2f), V(0, 0, -1)},
        // The crossbar is unbounded along y.
        {"bar beside the goal", V(postX, 5, 0.9f), V(postX, 5, 1.5f), true, V(postX, 5, 1.2f), V(0, 0, -1)},
        // Through the mouth clear of posts and bar: the in-net rule decides, not this test.
        {"mouth", V(G - 0.6f, 0, 0.5f), V(G + 0.4f, 0, 0.5f), false, {}, {}},
        // Far from the goal line: never tested.
        {"midfield", V(G - 3.0f, -1, 0.5f), V(G - 2.0f, -1, 0.5f), false, {}, {}},
    };
    for (const auto& c : cases) {
        const Sweep s = SweepPositiveGoal(c.mFrom, c.mTo);
        ASSERT_EQ(c.mbHit, s.mbHit) << c.mpWhat;
        if (!c.mbHit) {
            EXPECT_EQ(-99.0f, s.mAt.x) << c.mpWhat; // nothing written
            continue;
        }
        EXPECT_NEAR(c.mAt.x, s.mAt.x, 1e-4f) << c.mpWhat;
        EXPECT_NEAR(c.mAt.y, s.mAt.y, 1e-4f) << c.mpWhat;
        EXPECT_NEAR(c.mAt.z, s.mAt.z, 1e-4f) << c.mpWhat;
        EXPECT_NEAR(c.mNormal.x, s.mNormal.x, 1e-4f) << c.mpWhat;
        EXPECT_NEAR(c.mNormal.z, s.mNormal.z, 1e-4f) << c.mpWhat;
    }
}

namespace {

// At file scope because the handler is a plain function registered with a null parameter.
std::vector<CollisionBallGoalpostData> s_posted;
void Collect(Event* event, void*)
{
    // The data's ID is checked before the downcast, and the data is copied so that it stays
    // readable after the event is gone.
    if (event->m_uEventID == GE_COLLISION_BALL_GOALPOST && event->GetData()->GetID() == 254)
        s_posted.push_back(*static_cast<CollisionBallGoalpostData*>(event->GetData()));
}

} // namespace

TEST_F(PhysicsNetTest, AHardPostHitPostsItsEventAndEndsTheBallsDamage)
{
    // The destination set-up function is registered before Create, so the manager has it when it
    // is made.
    EventManager::SetSetupDestArray(SetupGameEventDestinations);
    EventManager::Create(128, 64);
    g_pEventManager->AddEventHandler(Collect, nullptr, 0xFFFFFFFFu);
    // A ball with its body in the fixture's world.
    PhysicsWorld* const matchWorld = g_PhysicsWorld;
    g_PhysicsWorld = mpWorld;
    CreateBall();
    g_PhysicsWorld = matchWorld;
    PhysicsAIBall& body = *g_pBall->m_pPhysicsBall;
    body.SetRadius(0.2f);
    g_pBall->m_v3Position = V(G, -1, 0.5f);
    // The speed needed for an event lies between 4 and 6 m/s, but the contact itself and the end
    // of the ball's damage happen at both speeds.
    const struct {
        float mSpeed;
        size_t mEvents;
    } cases[] = {{4.0f, 0}, {6.0f, 1}};
    for (const auto& c : cases) {
        s_posted.clear();
        // Armed again on each pass, because the previous sweep cleared it.
        g_pBall->mbCanDamage = true;
        body.SetLinearVelocity(V(c.mSpeed, 0, 0));
        const Sweep s = SweepPositiveGoal(V(G - 0.6f, -1, 0.5f), V(G + 0.4f, -1, 0.5f));
        EXPECT_TRUE(s.mbHit);
        EXPECT_FALSE(g_pBall->mbCanDamage);
        // Posted events wait in the queue; s_posted is filled during this call.
        g_pEventManager->DispatchEvents();
        ASSERT_EQ(c.mEvents, s_posted.size()) << c.mSpeed;
        if (c.mEvents == 1) {
            EXPECT_EQ(c.mSpeed, s_posted[0].v3CollisionVelocity.x);
            EXPECT_NEAR(s.mAt.x, s_posted[0].v3CollisionPosition.x, 1e-6f);
            // The goal at +x reports team index 1.
            EXPECT_EQ(1u, s_posted[0].uTeamIndex);
        }
    }
    // The ball's body lives in mpWorld, which TearDown deletes, so the ball has to go before the
    // test ends.
    DestroyBall();
    EventManager::Destroy();
}
