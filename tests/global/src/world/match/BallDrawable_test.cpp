// The gameplay ball's drawable in a world: found by its name, marked and shown or hidden through the world's scene.
#include "global/src/ai/cBall.h"

#include "engine/global/src/core/zkString.h"
#include "global/src/physics/PhysicsBall.h"
#include "global/src/world/WorldManager.h"
#include "tests/global/src/physics/BallTestWorld.h"

namespace {

using BallDrawableTest = BallTestWorld;

TEST_F(BallDrawableTest, IsFoundByNameAndShownOrHidden)
{
    World world;
    DrawableModel drawable;
    drawable.m_matWorld.SetTranslation(V3(5, 6, 0.2f));
    world.AddDrawableObject(zkStringHash("gameplay/ball"), &drawable);
    World* const saved = WorldManager::s_World;
    WorldManager::s_World = &world;
    {
        cBall ball;
        EXPECT_EQ(&drawable, ball.m_pDrawableBall);
        EXPECT_EQ(0x15u, drawable.m_uObjectFlags);
        ball.SetVisible(false);
        EXPECT_EQ(0x14u, drawable.m_uObjectFlags);
        ball.SetVisible(true);
        EXPECT_EQ(0x15u, drawable.m_uObjectFlags);
        EXPECT_TRUE(Same(V3(5, 6, 0.2f), ball.GetDrawablePosition()));
        // The new ball rests on its start spot with the identity orientation.
        EXPECT_TRUE(Same(V3(0, 2, 0.18f), ball.m_pPhysicsBall->GetPosition()));
        EXPECT_EQ(1.0f, ball.m_qOrientation.w);
    }
    WorldManager::s_World = saved;
    // Without a drawable the ball answers with its own position and hides nothing.
    g_pBall->m_v3Position = V3(1, 2, 3);
    g_pBall->SetVisible(false);
    EXPECT_TRUE(Same(V3(1, 2, 3), g_pBall->GetDrawablePosition()));
}

} // namespace
