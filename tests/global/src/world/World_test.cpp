// The gameplay drawables' clones; the optional stadium characters; the motion trails.
#include "global/src/world/BasicStadium.h"
#include "global/src/world/DrawableObject.h"
#include "global/src/world/WorldLoaders.h"
#include "global/src/world/WorldManager.h"
#include "tests/global/src/world/TestNPCs.h"
#include "tests/global/src/world/TestStadium.h"

#include "engine/global/src/core/zkString.h"

#include <gtest/gtest.h>

#include <string>

#include <memory>

namespace {

// Checks that a drawable cloned in the loaded test stadium's world is a separate object the world
// can find by hash, and that the stadium's two hazard characters may be absent. The fixture loads
// the stadium before each test and destroys the world after it, so the tests reach everything
// through WorldManager::s_World and BasicStadium::GetCurrentStadium() and pass no state to each
// other.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { LoadTestStadium(); }
    void TearDown() override { WorldManager::DestroyWorld(); }
};

TEST_F(WorldTest, ClonesAreIndependentCopiesRegisteredByHash)
{
    World* world = WorldManager::s_World;
    DrawableObject* master = world->FindDrawableObject(zkStringLowerHash("gameplay/redpuck"));
    // Assigned rather than OR-ed, so the master keeps no other flag and the extra bits expected on
    // the clone must come from Clone().
    master->m_uObjectFlags = kDrawablePowerupMaster;
    master->m_matWorld.m42 = 3.0f;
    std::unique_ptr<DrawableObject> owned(master->Clone());
    DrawableObject* clone = owned.get();
    ASSERT_NE(nullptr, dynamic_cast<DrawableModel*>(clone));
    EXPECT_EQ(3.0f, clone->GetWorldMatrix().m42);
    // A clone is shown and counts as moving.
    EXPECT_EQ(kDrawablePowerupMaster | eOF_VISIBLE | eOF_DYNAMIC, clone->m_uObjectFlags);
    clone->m_uObjectFlags = 0;
    EXPECT_EQ(kDrawablePowerupMaster, master->m_uObjectFlags);

    const u32 id = zkStringLowerHash("powerup_generated_0");
    world->AddDrawableObject(id, clone);
    world->AddDrawableObject(id, clone); // once only
    // A null drawable must not displace the entry: the lookup below still returns the clone.
    world->AddDrawableObject(id, nullptr);
    EXPECT_EQ(clone, world->FindDrawableObject(id));
    EXPECT_EQ(id, clone->m_uHashID);
    // A newer registration of the hash names the newer drawable; removing ends both.
    DrawableModel newer;
    world->AddDrawableObject(id, &newer);
    EXPECT_EQ(&newer, world->FindDrawableObject(id));
    // Has to happen inside the test: newer is on the stack and the clone belongs to owned, so both
    // are gone before TearDown destroys the world.
    world->RemoveDrawableObject(id);
    EXPECT_EQ(nullptr, world->FindDrawableObject(id));
}

TEST_F(WorldTest, VillainAndBiterAreOptional)
{
    NPCManager* npcs = BasicStadium::GetCurrentStadium()->mpNPCManager;
    ASSERT_NE(nullptr, npcs);
    EXPECT_EQ(nullptr, npcs->GetVorgath());
    EXPECT_EQ(nullptr, npcs->GetSnapjaw());
    AddTestHazards(*npcs);
    ASSERT_NE(nullptr, npcs->GetVorgath());
    EXPECT_EQ(SkinAnimatedNPC_VORGATH, npcs->GetVorgath()->GetSkinAnimatedNPC_Type());
    EXPECT_EQ(SkinAnimatedNPC_SNAPJAW, npcs->GetSnapjaw()->GetSkinAnimatedNPC_Type());
    npcs->GetVorgath()->ActionInit();
    EXPECT_EQ(VORGATH_STATE_FALL, npcs->GetVorgath()->mState);
    npcs->GetVorgath()->ActionHide();
    EXPECT_EQ(VORGATH_STATE_HIDDEN, npcs->GetVorgath()->mState);
    // No action is called on this one here; it is expected to be hidden just as AddTestHazards
    // leaves it.
    EXPECT_TRUE(npcs->GetSnapjaw()->IsHidden());
}

} // namespace
