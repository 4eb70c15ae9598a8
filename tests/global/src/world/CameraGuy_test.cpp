// The camera operator's turn: the camera joint's matrix built from the head tracker's spin and tilt, the spin
// limit for a ball behind, the smoothing, and the target taken from the snapshot being drawn.
#include "global/src/world/CameraGuy.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "global/src/ai/cHeadTrack.h"
#include "global/src/render/RenderSnapshot.h"
#include "global/src/render/ReplayManager.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/global/src/world/TestNPCs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test puts an operator on a test skeleton, sets or supplies a target, and runs Update,
// followed by Render where joint matrices or the settling of the turn matter. Results are read
// from the head tracker's angles and from the pose accumulator's node matrices. While a snapshot
// is set in ReplayManager's mRender, Update replaces the target with its ball, so the fixture
// clears that shared pointer to let tests place targets by hand.
class CameraGuyTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        BindTestNPCRow(mNPCs, NPC_TEMPLATE_CAMERAGUY, {"camera_idle"});
        ReplayManager::Instance()->mRender = nullptr;
        ReplayManager::Instance()->mCurrent->Invalidate();
    }
    void TearDown() override
    {
        // A test may have left this pointing at a snapshot on its own stack.
        ReplayManager::Instance()->mRender = nullptr;
        GraphicsFixture::TearDown();
    }
    // An operator on the test skeleton playing its idle clip, placed at (3, 4, 0) turned a quarter.
    std::unique_ptr<CameraGuy> Make(bool init)
    {
        auto guy = std::make_unique<CameraGuy>(*mNPCs.mNPCTemplate[NPC_TEMPLATE_CAMERAGUY].hierarchy, -1);
        // An operator without Init plays the same clip but does not turn its camera, so it can
        // serve as the unturned twin.
        if (init)
            guy->Init();
        guy->SetIdleAnim(*mNPCs.FindClip("camera_idle"));
        // The quarter turn maps local +y to world -x and local -y to world +x; the targets below
        // are placed accordingly.
        zkMakeRotationMatrixZ(guy->mWorldMatrix, 1.5707964f);
        guy->mWorldMatrix.SetTranslation(V(3, 4, 0));
        return guy;
    }

    // Operators are built on a hierarchy from this manager, so it has to outlive them.
    NPCManager mNPCs{NPCManager::Empty{}};
};

TEST_F(CameraGuyTest, TheCameraJointTurnsBySpinAndTiltSmoothedLikeAHeadTracker)
{
    std::unique_ptr<CameraGuy> guy = Make(true);
    std::unique_ptr<CameraGuy> still = Make(false);
    EXPECT_EQ(SkinAnimatedNPC_CAMERA_GUY, guy->GetSkinAnimatedNPC_Type());
    // Seen from (3, 4, 0) facing -x, this is 5 ahead, 2 to the side and 3 up, so both spin and
    // tilt are needed.
    guy->mpHeadTrack->m_v3OOI = V(-2, 6, 3);
    cHeadTrack reference;
    reference.m_v3OOI = guy->mpHeadTrack->m_v3OOI;
    for (int frame = 0; frame < 5; ++frame) {
        for (CameraGuy* g : {guy.get(), still.get()}) {
            g->Update(0.02f);
            g->Render();
        }
        // Taken from the twin because the operator's own joint already contains the turn, which
        // would be fed back into the reference.
        const zkMatrix4& m = *still->mpPoseAccumulator->GetNodeMatrix(CameraGuy::kCameraNode);
        reference.Update(m, 0.02f, 0x8000, 29127, 13653, 0.1f);
        // Compared exactly and on every frame, so each smoothing step has to match, not just the
        // final angle.
        ASSERT_EQ(reference.m_fHeadSpin, guy->mpHeadTrack->m_fHeadSpin) << frame;
        ASSERT_EQ(reference.m_fHeadTilt, guy->mpHeadTrack->m_fHeadTilt) << frame;
    }
    // Without these two checks, angles stuck at zero would pass all the comparisons.
    EXPECT_NE(0.0f, guy->mpHeadTrack->m_fHeadSpin);
    EXPECT_NE(0.0f, guy->mpHeadTrack->m_fHeadTilt);

    // Rz(tilt) . Rx(spin) . M, M the joint's matrix without the turn.
    const auto radians = [](float a) { return zkAngleToRadians(static_cast<u16>(zkFloatToInt<s32>(a))); };
    zkMatrix4 tilt, spin, want;
    zkMakeRotationMatrixZ(tilt, radians(guy->mpHeadTrack->m_fHeadTilt));
    zkMakeRotationMatrixX(spin, radians(guy->mpHeadTrack->m_fHeadSpin));
    // Spin is applied to the joint first and tilt to that result; swapping them gives a different
    // matrix when both are non-zero.
    zkMultMatrices(want, spin, *still->mpPoseAccumulator->GetNodeMatrix(CameraGuy::kCameraNode));
    zkMultMatrices(want, tilt, want);
    const zkMatrix4& got = *guy->mpPoseAccumulator->GetNodeMatrix(CameraGuy::kCameraNode);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(want.e[i], got.e[i], 1e-5f) << i;
    // The root is not turned.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(still->mpPoseAccumulator->GetNodeMatrix(0)->e[i], guy->mpPoseAccumulator->GetNodeMatrix(0)->e[i]);
}

TEST_F(CameraGuyTest, ABallBehindTurnsTheCameraNoFurtherThanTheSpinLimit)
{
    std::unique_ptr<CameraGuy> guy = Make(true);
    // Behind the joint (its -y, here world +x) and a little to its side.
    guy->mpHeadTrack->m_v3OOI = V(13, 4, 0.5f);
    float most = 0.0f;
    // 200 steps of 0.02 give the smoothing 4 seconds to settle at the limit.
    for (int frame = 0; frame < 200; ++frame) {
        guy->Update(0.02f);
        guy->Render();
        // Keeps the largest spin of all frames, so an overshoot on the way fails as well. The
        // absolute value allows a turn to either side.
        most = std::max(most, std::fabs(guy->mpHeadTrack->m_fHeadSpin));
    }
    EXPECT_LE(most, 29127.0f);
    EXPECT_NEAR(29127.0f, std::fabs(guy->mpHeadTrack->m_fHeadSpin), 50.0f);
}

TEST_F(CameraGuyTest, TheTargetIsTheDrawnSnapshotsBallAndStaysOutsideOne)
{
    std::unique_ptr<CameraGuy> guy = Make(true);
    // Cleared so that the check below proves Update itself switches tracking on, even with no
    // snapshot.
    guy->mpHeadTrack->m_bTrackOOI = false;
    guy->mpHeadTrack->m_v3OOI = V(1, 2, 3);
    guy->Update(0.02f);
    EXPECT_TRUE(guy->mpHeadTrack->m_bTrackOOI);
    EXPECT_EQ(2.0f, guy->mpHeadTrack->m_v3OOI.y) << "no snapshot drawn: the target stays";

    RenderSnapshot drawn;
    drawn.mBall.mPosition = V(-5, 6, 0.2f);
    ReplayManager::Instance()->mRender = &drawn;
    guy->Update(0.02f);
    EXPECT_EQ(-5.0f, guy->mpHeadTrack->m_v3OOI.x);
    EXPECT_EQ(6.0f, guy->mpHeadTrack->m_v3OOI.y);
    ReplayManager::Instance()->mRender = nullptr;
    // With the snapshot gone, the last ball position remains the target.
    guy->Update(0.02f);
    EXPECT_EQ(-5.0f, guy->mpHeadTrack->m_v3OOI.x);
}

} // namespace
