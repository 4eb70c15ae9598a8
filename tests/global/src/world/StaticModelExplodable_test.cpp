// The benches of the default disc's stadiums: their rows loaded into the world, their numbered clones, the
// replays' visibility records, and a row whose files do not all load.
#include "global/src/world/StaticModelExplodable.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/Terrain.h"
#include "global/src/world/WorldManager.h"
#include "platform/dvd/DVD.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/render/RenderTestModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Gives the key under which the world stores clone number n: the hash of the fixed prefix with the
// decimal number appended, so 7 is looked up as "UndestroyedModelClone_7".
u32 CloneHash(int n)
{
    return zkStringHash(("UndestroyedModelClone_" + std::to_string(n)).c_str());
}

// Passes the texture through unchanged. The second test installs it as the load callback because
// its address is easy to recognise when checking which callback is set afterwards.
u32 KeepTexture(u32 texture)
{
    return texture;
}

class StaticModelExplodableTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
        TerrainInitialize();
    }
    void TearDown() override
    {
        WorldManager::DestroyWorld();
        SidelineExplodableManager::CleanUp();
        EmissionManager::Shutdown();
        glx_SetFog(-1); // the stadiums' fog presets stay set otherwise
        DVDSetRoot("data");
        zkInitFileSystem();
        RenderFixture::TearDown();
    }
    // Copies the explodables out of the linked list in list order, which the clone checks rely on.
    // The cast is unchecked, so every node must hold a StaticModelExplodable. The pointers belong
    // to the loaded stadium, so call this again after another load.
    static std::vector<StaticModelExplodable*> Benches()
    {
        std::vector<StaticModelExplodable*> out;
        for (SidelineExplodableNode* n = StaticModelExplodable::sStaticModelExplodableList.mpHead; n != nullptr;
             n = n->next)
            out.push_back(static_cast<StaticModelExplodable*>(n->mpExplodable));
        return out;
    }
};

} // namespace

TEST_F(StaticModelExplodableTest, EachStadiumsBenchesShowNumberedClonesAndTheNumbersGoOnOverLoads)
{
    ASSERT_TRUE(WorldManager::LoadWorld("Zibbo_Stadium", false));
    World& world = *WorldManager::s_World;
    const std::vector<StaticModelExplodable*> benches = Benches();
    ASSERT_EQ(2u, benches.size());
    EXPECT_EQ(2, SidelineExplodableManager::GetNumExplodables());
    // The counter already stands past the two clones just made, so stepping back two gives the
    // first one's number: a counter of 5 means clones 3 and 4. Working from the counter keeps the
    // test independent of how many stadiums were loaded before it.
    const int first = StaticModelExplodable::sCloneCounter - 2;
    for (int i = 0; i < 2; ++i) {
        DrawableObject* clone = world.FindDrawableObject(CloneHash(first + i));
        ASSERT_NE(nullptr, clone) << i;
        EXPECT_EQ(clone, benches[i]->mpUndestroyedModelDrawable);
        EXPECT_TRUE(clone->m_uObjectFlags & eOF_VISIBLE);
        EXPECT_EQ(benches[i]->mWorldMatrix.GetTranslation().x, clone->GetWorldMatrix().GetTranslation().x);
        EXPECT_EQ(13.8f, std::fabs(clone->GetWorldMatrix().GetTranslation().y)) << "one on each sideline";
    }
    // The loaded models stay hidden: the intact ones (each bench shows its clone) and every piece.
    for (const ExplodableCategoryData& row : StaticModelExplodable::sCategoryData) {
        ASSERT_NE(nullptr, world.FindDrawableObject(row.mUnexplodedModel));
        EXPECT_FALSE(world.FindDrawableObject(row.mUnexplodedModel)->m_uObjectFlags & eOF_VISIBLE);
        ASSERT_GT(row.mNumStationaryFragments, 0);
        // The strict comparison requires at least one flying piece besides the standing ones, so
        // the loop below covers both kinds.
        ASSERT_GT(row.mNumFragmentModels, row.mNumStationaryFragments);
        for (int i = 0; i < row.mNumFragmentModels; ++i) {
            const DrawableObject* piece = world.FindDrawableObject(row.mFragmentModelList[i]);
            ASSERT_NE(nullptr, piece);
            EXPECT_FALSE(piece->m_uObjectFlags & eOF_VISIBLE);
            // Comparing the masked flags with the mask itself demands every translucency bit; a
            // plain non-zero test would pass with just one of them set.
            EXPECT_EQ(eOC_TRANSLUCENCY_MASK, piece->m_uObjectCreationFlags & eOC_TRANSLUCENCY_MASK);
        }
    }

    // Replays: the recorded flags show or hide the clones, and the simulation's own flags stay as they are.
    bool recorded[2] = {};
    SidelineExplodableManager::GetVisibilityOfExplodableModels(recorded);
    EXPECT_TRUE(recorded[0] && recorded[1]);
    const bool played[2] = {false, true};
    SidelineExplodableManager::SetVisibilityOfUnexplodedModels(played);
    EXPECT_FALSE(benches[0]->mpUndestroyedModelDrawable->m_uObjectFlags & eOF_VISIBLE);
    EXPECT_TRUE(benches[1]->mpUndestroyedModelDrawable->m_uObjectFlags & eOF_VISIBLE);
    // The drawable was hidden just above, yet the bench's own flag is still true: playback touches
    // what is drawn, not the state that gets recorded.
    EXPECT_TRUE(benches[0]->mbIsMainModelVisible);
    SidelineExplodableManager::SetVisibilityOfUnexplodedModels(recorded);
    EXPECT_TRUE(benches[0]->mpUndestroyedModelDrawable->m_uObjectFlags & eOF_VISIBLE);

    // Another stadium: the old benches went with theirs, the new ones number on.
    ASSERT_TRUE(WorldManager::LoadWorld("Super_Stadium", false));
    // Two, not four: the first stadium's benches must have left the static list when the second
    // one loaded.
    EXPECT_EQ(2u, Benches().size());
    // The first load used first and first + 1, the second first + 2 and first + 3, so the counter
    // now stands at first + 4.
    EXPECT_EQ(first + 4, StaticModelExplodable::sCloneCounter);
    EXPECT_NE(nullptr, WorldManager::s_World->FindDrawableObject(CloneHash(first + 2)));
    EXPECT_NE(nullptr, WorldManager::s_World->FindDrawableObject(CloneHash(first + 3)));
    EXPECT_EQ(nullptr, WorldManager::s_World->FindDrawableObject(CloneHash(first)));
}

TEST_F(StaticModelExplodableTest, ARowWhoseFlyingPiecesAreMissingKeepsItsStandingOnesAndTheCallback)
{
    // This world lives on the stack and is only lent to the manager, so the pointer has to be
    // cleared before the test ends.
    World world("Level");
    WorldManager::s_World = &world;
    ExplodableCategoryData row;
    row.mBaseModelName = "environment/Sideline_Objects/bench1_base";
    row.mFragmentModelName = "environment/Sideline_Objects/no_such_pieces";
    row.mUnexplodedModelName = "environment/Sideline_Objects/bench1";
    // Setting a callback returns the previous one, which is kept here for restoring. The later
    // check uses the same exchange to read what LoadGeometry left installed and put the original
    // back in one call.
    const glxTextureLoadCallback before = glx_SetLoadCallback(KeepTexture);
    zkCapturePrints prints;
    EXPECT_FALSE(row.LoadGeometry());
    EXPECT_NE(std::string::npos, prints.Take().find("Error: sideline model environment/Sideline_Objects/no_such_pieces"));
    EXPECT_EQ(KeepTexture, glx_SetLoadCallback(before)) << "the callback is put back";
    EXPECT_GT(row.mNumStationaryFragments, 0);
    // Equal counts mean the list holds the standing pieces alone, with no entries for the flying
    // ones that failed to load.
    EXPECT_EQ(row.mNumStationaryFragments, row.mNumFragmentModels);
    EXPECT_EQ(0u, row.mUnexplodedModel) << "the intact model is not loaded after a failure";
    for (int i = 0; i < row.mNumFragmentModels; ++i)
        EXPECT_FALSE(world.FindDrawableObject(row.mFragmentModelList[i])->m_uObjectFlags & eOF_VISIBLE);

    // The first file missing: nothing at all.
    row.mBaseModelName = "environment/Sideline_Objects/nothing_here";
    // The same row is loaded again while it still holds pieces from the first attempt, so a count
    // of zero shows that the old entries are dropped even when the first file fails.
    EXPECT_FALSE(row.LoadGeometry());
    EXPECT_EQ(0, row.mNumFragmentModels);
    // TearDown calls DestroyWorld, which deletes the current world, and that must not happen to a
    // local object. The checks above are all EXPECTs, which carry on after a failure; an ASSERT
    // there could return before this line.
    WorldManager::s_World = nullptr;
}
