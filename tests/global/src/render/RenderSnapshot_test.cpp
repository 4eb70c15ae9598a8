// The render snapshot: nothing drawn before a grab, the followable list with and without hazards, a blend's
// records, light and net flags, the nets left alone while animated nets are off, the explodables untouched
// when there are none, no allocation once the first step is grabbed; and the replay manager's hand-over of
// steps and the blend it draws.
#include "global/src/render/RenderSnapshot.h"

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/SidelineExplodableManager.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/global/src/ai/CharacterTestData.h"
#include "tests/CallTraceHelpers.h"
#include "tests/global/src/world/TestNPCs.h"
#include "tests/global/src/world/TestExplodables.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace character_test;


// Ten characters over the test skeleton in the match table, a stadium whose hazards tests switch on, and a
// snapshot made for the match.
class RenderSnapshotTest : public GraphicsFixture {
protected:
    // The base fixture goes first, so graphics are up before characters, stadium and snapshots are
    // built. All three snapshots are initialized here, and a test then only grabs, blends or
    // renders.
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        for (int i = 0; i < kNumCharacters; ++i) {
            mCharacters[i] = std::make_unique<BareCharacter>(mSkeleton.skeleton);
            // Character i stands at x = i, so a position read back from a snapshot tells which
            // character it came from.
            mCharacters[i]->m_v3Position = {static_cast<f32>(i), 0.0f, 0.0f};
            // The match table holds bare pointers, while the fixture's unique_ptrs own the
            // characters.
            g_pCharacters[i] = mCharacters[i].get();
        }
        mStadium = std::make_unique<BasicStadium>("");
        mStadium->mpNPCManager = new NPCManager(NPCManager::Empty{});
        for (RenderSnapshot* s : {&a, &b, &out})
            s->Initialize();
    }
    // Puts back the statics that the tests write, since they outlive the fixture. The match table
    // is emptied here because the characters it points to are destroyed with the fixture's
    // members, after this method has run.
    void TearDown() override
    {
        for (cCharacter*& c : g_pCharacters)
            c = nullptr;
        mStadium.reset();
        mExplodables.Clear();
        NetMesh::s_bAnimatedNetMeshEnabled = false;
        Goalie::mbPosGoalieNetCheck = Goalie::mbNegGoalieNetCheck = false;
        // Rendering a valid snapshot writes the bottom of the up-vector stack, so it is set back
        // to +z, the value the never-grabbed test relies on.
        cCameraManager::m_UpVectorStack[0] = {{{0.0f, 0.0f, 1.0f}}};
        GraphicsFixture::TearDown();
    }
    NPCManager& NPCs() { return *mStadium->mpNPCManager; }

    BoundSkeleton mSkeleton;
    std::unique_ptr<BareCharacter> mCharacters[kNumCharacters];
    std::unique_ptr<BasicStadium> mStadium;
    TestExplodableSet mExplodables;
    RenderSnapshot a, b, out;
    // Blend takes three factors. With all of them at one half the result lies midway between the
    // two steps.
    const f32 mHalf[3] = {0.5f, 0.5f, 0.5f};
};

} // namespace

// A hazard, an explodable and a tilted camera are all set up to leave a trace if drawn. Only the
// missing grab keeps Render from touching them.
TEST_F(RenderSnapshotTest, ASnapshotNeverGrabbedDrawsNothing)
{
    ScopedCallTrace trace;
    AddTestHazards(NPCs());
    NPCs().GetVorgath()->mbIsVisible = true;
    mExplodables.SetFlags({1});
    a.mCameraUp = {{{1.0f, 0.0f, 0.0f}}};
    a.Render(0.02f);
    EXPECT_EQ(0u, zkCallTrace::CountOf("SkinAnimatedNPC::RenderFromReplay"));
    EXPECT_EQ(0, mExplodables.VisibilityCalls());
    // Drawing would have copied the snapshot's up vector (1, 0, 0) into the stack and made z 0.
    EXPECT_EQ(1.0f, cCameraManager::m_UpVectorStack[0].z);
}

TEST_F(RenderSnapshotTest, TheFollowableListHoldsTheBallTheCharactersThenVisibleHazardsAndPowerUps)
{
    a.Grab();
    // Ball and power-ups are written by hand after the grab, so the list is tested apart from
    // where their values come from.
    a.mBall.mPosition = {9.0f, 9.0f, 0.0f};
    a.mPowerups[17].mVisible = true;
    a.mPowerups[17].mPosition = {17.0f, 0.0f, 0.0f};
    a.mPowerups[30].mVisible = true;
    a.mPowerups[30].mPosition = {30.0f, 0.0f, 0.0f};
    EXPECT_FALSE(a.mSnapjaw.mVisible) << "no hazard in the stadium grabs invisible";
    // One ball, ten characters and two visible power-ups make 13. Index 0 is the ball, 1 to 10 are
    // the characters, and 11 and 12 are power-up slots 17 and 30, with the hidden slots skipped.
    EXPECT_EQ(13, a.NumDrawableObjects());
    EXPECT_EQ(9.0f, a.GetPositionForDrawableObject(0).x);
    // The ball takes index 0, so index 4 is character 3, which stands at x = 3.
    EXPECT_EQ(3.0f, a.GetPositionForDrawableObject(4).x);
    EXPECT_EQ(17.0f, a.GetPositionForDrawableObject(11).x);
    EXPECT_EQ(30.0f, a.GetPositionForDrawableObject(12).x);
    // An index one past the end gives a zero position.
    EXPECT_EQ(0.0f, a.GetPositionForDrawableObject(13).x);

    // Only the villain on the field.
    AddTestHazards(NPCs());
    NPCs().GetVorgath()->mbIsVisible = true; // hidden, the snapjaw is left out
    NPCs().GetVorgath()->mv3Position = {-5.0f, 0.0f, 0.0f};
    a.Grab();
    a.mPowerups[17].mVisible = true;
    a.mPowerups[17].mPosition = {17.0f, 0.0f, 0.0f};
    // Ball, ten characters, the villain and power-up 17 make 13 again. Slot 30 was made visible
    // before this grab and not set again, so the count also shows that grabbing refreshes the
    // power-ups.
    EXPECT_EQ(13, a.NumDrawableObjects());
    // Hazards come before power-ups, so the villain takes index 11 and moves slot 17 from 11 to
    // 12.
    EXPECT_EQ(-5.0f, a.GetPositionForDrawableObject(11).x);
    EXPECT_EQ(17.0f, a.GetPositionForDrawableObject(12).x);
    EXPECT_EQ(0.0f, a.GetPositionForDrawableObject(13).x);
    EXPECT_EQ(0.0f, a.GetPositionForDrawableObject(-1).x);
}

TEST_F(RenderSnapshotTest, BlendOrsTheRecordsTakesTheLightFromTheLaterAndTheNetFlagsFromTheEarlier)
{
    mExplodables.SetFlags({1, 1, 0});
    NetMesh::s_bAnimatedNetMeshEnabled = true;
    Goalie::mbPosGoalieNetCheck = true;
    a.Grab();
    mExplodables.SetFlags({0, 1, 0}); // the first one blew up
    // Switched off between the two grabs, so only the earlier step carries the flag and the blend
    // can only have it from there.
    Goalie::mbPosGoalieNetCheck = false;
    b.Grab();
    // Only the later step has the light on, so a blend that read the earlier one would give false.
    b.mGoalLight = true;
    a.mCameraUp = {{{0.0f, 0.0f, 1.0f}}};
    b.mCameraUp = {{{0.0f, 1.0f, 0.0f}}};
    out.Blend(mHalf, a, b);
    // An ASSERT, because the lines below index the records and must not run with fewer than three.
    ASSERT_EQ(3, out.NumExplodableRecords());
    EXPECT_TRUE(out.mpExplodableVisibilityRecords[0]) << "shown in either step is shown";
    EXPECT_TRUE(out.mpExplodableVisibilityRecords[1]);
    EXPECT_FALSE(out.mpExplodableVisibilityRecords[2]);
    EXPECT_TRUE(out.mGoalLight);
    EXPECT_TRUE(out.mDoGoalieNetTestPosX);
    // Midway between (0, 0, 1) and (0, 1, 0) is (0, 0.5, 0.5). The vector is not normalized, which
    // would give about 0.707.
    EXPECT_FLOAT_EQ(0.5f, out.mCameraUp.y);
    EXPECT_TRUE(out.mValid);
    EXPECT_EQ(0.5f, out.mFrameBlendPercent);

    ScopedCallTrace trace;
    out.Render(0.02f);
    // The hidden third explodable gets its call too, since its visibility has to be switched off.
    EXPECT_EQ(3, mExplodables.VisibilityCalls()) << "each of the three is switched once";
    EXPECT_FLOAT_EQ(0.5f, cCameraManager::m_UpVectorStack[0].y) << "the drawn up vector becomes the camera's";
}

TEST_F(RenderSnapshotTest, WithoutExplodablesTheManagerIsLeftAlone)
{
    ScopedCallTrace trace;
    a.Grab();
    EXPECT_EQ(0, a.NumExplodableRecords());
    EXPECT_EQ(0, RenderSnapshot::sNumExplodableVisibilityRecords);
    a.Render(0.02f);
    EXPECT_EQ(0, mExplodables.VisibilityCalls());
}

TEST_F(RenderSnapshotTest, WithAnimatedNetsOffTheNetsAndTheirFlagsAreNotGrabbed)
{
    NetMesh cloth(true);
    // Three particles and a single strip triangle are enough of a mesh for Grab to copy.
    ASSERT_TRUE(cloth.Allocate(3, 0, 0));
    cloth.m_NumParticles = 3;
    const u16 strip[3] = {0, 1, 2};
    cloth.SetTriStripIndices(3, strip);
    cloth.mbInitialized = true;
    Goalie::mbPosGoalieNetCheck = true;
    a.Grab();
    // The source mesh is initialized and the goalie flag is set, so false in both places means
    // that Grab skipped them.
    EXPECT_FALSE(a.mpNetMeshPositiveX->mbInitialized);
    EXPECT_FALSE(a.mDoGoalieNetTestPosX);
    NetMesh::s_bAnimatedNetMeshEnabled = true;
    a.Grab();
    EXPECT_TRUE(a.mpNetMeshPositiveX->mbInitialized);
    EXPECT_TRUE(a.mDoGoalieNetTestPosX);
}

TEST_F(RenderSnapshotTest, NothingIsAllocatedOnceTheFirstStepIsGrabbedAndBlended)
{
    mExplodables.SetFlags({1, 0});
    a.Grab();
    b.Grab();
    out.Blend(mHalf, a, b);
    // Measured after the first grabs and the first blend, which may allocate. From here on the
    // steps must reuse what they have.
    const u32 free = zkLargestFreeBlock();
    const bool* records = a.mpExplodableVisibilityRecords;
    const cPoseAccumulator* pose = out.mCharacters[3].mPoseAccumulator;
    for (int step = 0; step < 20; ++step) {
        mCharacters[3]->m_v3Position.x += 0.1f;
        (step % 2 == 0 ? a : b).Grab();
        out.Blend(mHalf, a, b);
    }
    EXPECT_EQ(free, zkLargestFreeBlock());
    // The pointers are compared as well, because freeing a block and allocating one of equal size
    // could leave the largest free block unchanged.
    EXPECT_EQ(records, a.mpExplodableVisibilityRecords);
    EXPECT_EQ(pose, out.mCharacters[3].mPoseAccumulator);

    // A stadium with another number of explodables gets records of its own length.
    mExplodables.SetFlags({1, 0, 1, 1});
    // The record count goes from two to four, the one case here where a later grab has to replace
    // its array.
    a.Grab();
    EXPECT_EQ(4, a.NumExplodableRecords());
}

TEST_F(RenderSnapshotTest, TheReplayManagerDrawsTheBlendOfTheLastTwoStepsByTheRemainder)
{
    ReplayManager* replay = ReplayManager::Instance();
    replay->InitializeSnapshots();
    EXPECT_EQ(nullptr, replay->GetCurrentRenderSnapshot()) << "nothing before the first grab";
    mCharacters[2]->m_v3Position.x = 0.0f;
    replay->GrabSnapshot();
    EXPECT_EQ(replay->mCurrent, replay->GetCurrentRenderSnapshot());
    mCharacters[2]->m_v3Position.x = 1.0f;
    replay->GrabSnapshot();
    // The accumulated time is a static of the match clock, so it is saved and put back around the
    // one call that needs it.
    const float saved = MatchClock::mAccumulatedDeltaT;
    // A quarter of a fixed tick left over gives a blend factor of 0.25. Character 2 moved from x =
    // 0 to x = 1 between the two grabs, so it is drawn at 0.25.
    MatchClock::mAccumulatedDeltaT = 0.25f * g_fFixedUpdateTick;
    replay->RenderSnapshotAt(1.0f / 60.0f);
    MatchClock::mAccumulatedDeltaT = saved;
    RenderSnapshot* drawn = replay->GetCurrentRenderSnapshot();
    // The blend goes into the third snapshot, so the two grabbed steps stay as they were.
    ASSERT_EQ(&replay->mSnapshots[2], drawn);
    EXPECT_FLOAT_EQ(0.25f, drawn->mCharacters[2].mPosition.x);

    // Back in play the next frame draws the latest step unblended.
    replay->PrepareForRecording();
    EXPECT_EQ(nullptr, replay->GetCurrentRenderSnapshot());
    // One grab after the reset leaves no earlier step to blend with, so the current step itself is
    // drawn.
    replay->GrabSnapshot();
    replay->RenderSnapshotAt(1.0f / 60.0f);
    EXPECT_EQ(replay->mCurrent, replay->GetCurrentRenderSnapshot());
    // The replay manager is a singleton that outlives the fixture, so its snapshots are released
    // here.
    replay->Uninitialize();
}
