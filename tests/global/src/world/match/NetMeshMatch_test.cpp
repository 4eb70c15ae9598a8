// The goal-net cloths in the match world: built by the physics loader from the stadium's net drawables through
// the game's hook, a ball shot into a goal slowed and pushed back out by the net with event 43 posted, and both
// cloths asleep once settled.
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/WorldLoaders.h"
#include "global/src/world/WorldManager.h"
#include "tests/engine/global/src/physics/NetModelTestData.h"
#include "tests/global/src/physics/BallTestWorld.h"
#include "tests/global/src/world/TestStadium.h"

#include <algorithm>
#include <memory>

using namespace net_test;

namespace {

// The back of each goal's net, 2.2 m wide and 1.6 m high, 0.6 m behind the goal line; its normals point out
// of the goal.
NetGrid BackNet()
{
    NetGrid g;
    g.mCols = 12;
    g.mRows = 9;
    g.mOrigin = {0.0f, -1.1f, 0.0f};
    g.mColStep = {0.0f, 0.2f, 0.0f};
    g.mRowStep = {0.0f, 0.0f, 0.2f};
    return g;
}

struct NetEvents {
    std::vector<BallNetmeshEventData> mRecords;
    static void Collect(Event* event, void* param)
    {
        if (event->GetData()->GetID() == BallNetmeshEventData().GetID())
            static_cast<NetEvents*>(param)->mRecords.push_back(*static_cast<BallNetmeshEventData*>(event->GetData()));
    }
};

class NetMeshMatchWorld : public BallTestWorld {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(glxInitMemory());
        GLInventory::Create();
        LoadTestStadium("Arena");
        const std::vector<u8> file = NetModelFile(1, {NetPacket(BackNet())});
        mpPositiveModel = LoadNetModel(file);
        mpNegativeModel = LoadNetModel(file);
        ASSERT_NE(nullptr, mpPositiveModel);
        ASSERT_NE(nullptr, mpNegativeModel);
        // The goal line lies where the stand-in field puts it once the world is loaded.
        const float back = cField::GetGoalLineX(1) + 0.6f;
        // The world does not own its drawables: the test keeps them.
        mpPositive = std::make_unique<DrawableModel>();
        mpPositive->m_pModel = mpPositiveModel;
        mpPositive->m_matWorld.m41 = back;
        mpNegative = std::make_unique<DrawableModel>();
        mpNegative->m_pModel = mpNegativeModel;
        mpNegative->m_matWorld.m11 = mpNegative->m_matWorld.m22 = -1.0f;
        mpNegative->m_matWorld.m41 = -back;
        WorldManager::s_World->AddDrawableObject(zkStringLowerHash("Arena/NetMesh"), mpPositive.get());
        WorldManager::s_World->AddDrawableObject(zkStringLowerHash("Arena/NetMesh01"), mpNegative.get());
        NetMesh::s_bAnimatedNetMeshEnabled = mbNets;
        BallTestWorld::SetUp();
        g_pEventManager->AddEventHandler(NetEvents::Collect, &mNetEvents, 0xFFFFFFFFu);
    }
    void TearDown() override
    {
        BallTestWorld::TearDown();
        NetMesh::s_bAnimatedNetMeshEnabled = false;
        NetMesh::SetGameHook(nullptr);
        WorldManager::DestroyWorld();
        glInventory->ReleaseLevel(0);
    }
    // A fixed step as far as the ball and the nets go.
    void StepWithNets()
    {
        Step();
        for (NetMesh* net : {NetMesh::spPositiveXNetMesh, NetMesh::spNegativeXNetMesh})
            if (NetMesh::s_bAnimatedNetMeshEnabled && net != nullptr)
                net->Update(MatchClock::GetPhysicsUpdateTick(), g_pBall->m_v3Position,
                            g_pBall->m_v3PrevPosition, false, mpBody);
        Dispatch();
    }
    // Shoots the ball along the ground into the positive-x goal; the furthest x its centre reached. The lowest
    // x velocity the ball had inside the goal goes to mfBackward.
    float Shoot(int steps)
    {
        const float G = cField::GetGoalLineX(1);
        Place(V3(G - 0.6f, 0.0f, 0.18f), V3(8.0f, 0.0f, 0.0f));
        float furthest = 0.0f;
        for (int i = 0; i < steps; ++i) {
            StepWithNets();
            furthest = std::max(furthest, g_pBall->m_v3Position.x);
            if (g_pBall->m_v3Position.x > G)
                mfBackward = std::min(mfBackward, g_pBall->m_v3Velocity.x);
        }
        return furthest;
    }

    bool mbNets = true;
    float mfBackward = 0.0f;
    glModel* mpPositiveModel = nullptr;
    glModel* mpNegativeModel = nullptr;
    std::unique_ptr<DrawableModel> mpPositive;
    std::unique_ptr<DrawableModel> mpNegative;
    NetEvents mNetEvents;
};

class NetMeshMatchWorldWithoutNets : public NetMeshMatchWorld {
protected:
    void SetUp() override
    {
        mbNets = false;
        NetMeshMatchWorld::SetUp();
    }
};

} // namespace

TEST_F(NetMeshMatchWorld, ThePhysicsLoaderBuildsBothClothsFromTheStadiumsNets)
{
    NetMesh* positive = NetMesh::spPositiveXNetMesh;
    NetMesh* negative = NetMesh::spNegativeXNetMesh;
    ASSERT_NE(nullptr, positive);
    ASSERT_NE(nullptr, negative);
    EXPECT_TRUE(positive->mbInitialized);
    EXPECT_TRUE(negative->mbInitialized);
    EXPECT_EQ(12 * 9, positive->m_NumParticles);
    // The static nets are no longer drawn; each cloth faces out of its goal.
    EXPECT_EQ(0u, mpPositive->m_uObjectFlags & kDrawableVisible);
    EXPECT_EQ(0u, mpNegative->m_uObjectFlags & kDrawableVisible);
    EXPECT_EQ(1.0f, positive->m_v3Normal[0].x);
    EXPECT_EQ(-1.0f, negative->m_v3Normal[0].x);
    EXPECT_GT(positive->mfMinX, cField::GetGoalLineX(1));
    EXPECT_LT(negative->mfMaxX, -cField::GetGoalLineX(1));
}

TEST_F(NetMeshMatchWorld, AShotIntoTheGoalIsSlowedAndPushedBackByTheNet)
{
    const float G = cField::GetGoalLineX(1);
    const float furthest = Shoot(150);
    NetMesh* positive = NetMesh::spPositiveXNetMesh;

    // The net caught the ball before the back wall and sent it back toward the field.
    EXPECT_LT(furthest + 0.18f, G + PhysicsNet::sfPhysicsNetDepth - 0.05f);
    EXPECT_LT(mfBackward, 0.0f);
    EXPECT_LT(g_pBall->m_v3Position.x, furthest);
    EXPECT_TRUE(positive->mbBallIsInsideNet);
    ASSERT_FALSE(mNetEvents.mRecords.empty());
    for (const BallNetmeshEventData& r : mNetEvents.mRecords)
        EXPECT_EQ(positive, r.netMesh);
    EXPECT_GT(mNetEvents.mRecords.front().v3CollisionVelocity.x, 0.0f);

    // Settled, both cloths sleep; the other goal's cloth never met the ball.
    for (int i = 0; i < 300; ++i)
        StepWithNets();
    EXPECT_FALSE(positive->mbIsActive);
    EXPECT_FALSE(NetMesh::spNegativeXNetMesh->mbIsActive);
    EXPECT_FALSE(NetMesh::spNegativeXNetMesh->mbBallIsInsideNet);
}

TEST_F(NetMeshMatchWorldWithoutNets, WithoutClothsTheSameShotReachesTheBackWall)
{
    const float G = cField::GetGoalLineX(1);
    EXPECT_EQ(nullptr, NetMesh::spPositiveXNetMesh);
    const float furthest = Shoot(150);
    EXPECT_GT(furthest + 0.18f, G + PhysicsNet::sfPhysicsNetDepth - 0.05f);
    EXPECT_TRUE(mNetEvents.mRecords.empty());
    // The static nets stay drawn.
    EXPECT_EQ(1u, mpPositive->m_uObjectFlags & kDrawableVisible);
}
