// World objects' clip players: choosing a clip by name, its length, looping and held clips, and the manager that
// owns the clips.
#include "global/src/world/WorldAnimController.h"

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/loader/zkChunk.h"
#include "engine/global/src/sanim/SAnim.h"
#include "tools/sanim/SAnimWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Fixture with one animation set, stored under hash 7, holding a clip of 45 keys and one of 30.
// The controller plays from that set, the manager owns the clips, and the fixture owns the memory
// blocks they were read from.
class WorldAnimControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto set = std::make_unique<AnimationSet>();
        // Names are stored as lower-case hashes, which is why a test can ask for "WAVE" and get
        // this clip.
        set->mClips.emplace_back(zkStringLowerHash("Wave"), Clip("wave", 45));
        set->mClips.emplace_back(zkStringLowerHash("spin"), Clip("spin", 30));
        ASSERT_TRUE(mManager->AddAnimationSet(7, std::move(set)));
        mController.m_pAnimationSet = mManager->FindAnimationSet(7);
    }
    void TearDown() override
    {
        // The pose tree plays clips that belong to the manager, so it is deleted before the
        // manager is.
        delete mController.m_pPoseTree;
        mController.m_pPoseTree = nullptr;
        mManager.reset(); // destroys the clips before their blocks go
        for (void* b : mBlocks)
            zkFree(b);
    }
    // A bound clip of `keys` keys over one node (its block lives until the test ends).
    cSAnim* Clip(const char* name, s32 keys)
    {
        ClipDesc desc;
        desc.mName = name;
        desc.mNumKeys = keys;
        desc.mNodes.resize(1);
        ChunkWriter w;
        WriteClip(w, desc);
        void* block = zkMalloc(w.Size(), 32, false);
        std::memcpy(block, w.Data().data(), w.Size());
        // Recorded before the clip is read from it, so TearDown frees the block even if reading
        // fails and null is returned.
        mBlocks.push_back(block);
        zkChunkWalk walk(block, static_cast<u32>(w.Size()));
        zkChunk chunk;
        return walk.Next(&chunk) ? cSAnim::Initialize(chunk) : nullptr;
    }

    std::vector<void*> mBlocks;
    std::unique_ptr<WorldAnimManager> mManager = std::make_unique<WorldAnimManager>();
    WorldAnimController mController;
};

TEST_F(WorldAnimControllerTest, PlaysTheNamedClipForItsFramesOverThirty)
{
    EXPECT_EQ(0.0f, mController.GetAnimationDuration()) << "nothing playing";
    mController.SetAnimation("WAVE", PM_CYCLIC);
    ASSERT_NE(nullptr, mController.m_pPoseTree);
    // 45 keys at 30 a second last 1.5 seconds; the 30 keys of "spin" last 1.
    EXPECT_FLOAT_EQ(1.5f, mController.GetAnimationDuration());
    mController.SetAnimation("nosuchclip", PM_HOLD);
    EXPECT_FLOAT_EQ(1.5f, mController.GetAnimationDuration()) << "an unknown clip changes nothing";
    mController.SetAnimation("spin", PM_HOLD);
    EXPECT_FLOAT_EQ(1.0f, mController.GetAnimationDuration());
}

TEST_F(WorldAnimControllerTest, LoopingClipsWrapAndHeldClipsStopAtTheirEnd)
{
    mController.SetAnimation("spin", PM_CYCLIC);
    mController.m_fSpeed = 2.0f;
    for (int i = 0; i < 5; ++i)
        mController.Update(0.125f); // 1.25 s of a 1 s clip at double speed
    const f32 looped = mController.GetAnimationTime();
    // Without wrapping the time would have run past the end, so a value below 1 shows that the
    // clip started again.
    EXPECT_LT(looped, 1.0f);
    mController.SetAnimation("spin", PM_HOLD);
    mController.m_fSpeed = 1.0f;
    // 20 steps of 0.125 make 2.5 seconds, well past the end of a 1 second clip, so the time read
    // next is where it was held.
    for (int i = 0; i < 20; ++i)
        mController.Update(0.125f);
    const f32 held = mController.GetAnimationTime();
    mController.Update(0.125f);
    EXPECT_EQ(held, mController.GetAnimationTime()) << "a held clip stays at its end";
    mController.SetAnimationTime(0.25f);
    EXPECT_EQ(0.25f, mController.GetAnimationTime());
}

TEST_F(WorldAnimControllerTest, AHashTakenTwiceKeepsTheFirstSet)
{
    auto again = std::make_unique<AnimationSet>();
    again->mClips.emplace_back(1u, Clip("other", 3));
    EXPECT_FALSE(mManager->AddAnimationSet(7, std::move(again)));
    // The refused set must not replace the first, since the controller still points at that one.
    EXPECT_EQ(mController.m_pAnimationSet, mManager->FindAnimationSet(7));
    EXPECT_EQ(nullptr, mManager->FindAnimationSet(8));
}

} // namespace
