// The camera stack's entries of the match's view: what the stack publishes, and the cameras it builds for the
// match's goals and captains' shoot-to-scores.
#include "global/src/camera/CameraMatchView.h"

#include "global/src/ai/MatchView.h"
#include "tests/global/src/camera/CameraFixture.h"

namespace {

int sOrbitsFinished = 0;
void OrbitFinished(MatrixEffectCam*)
{
    ++sOrbitsFinished;
}

class CameraMatchViewTest : public CameraFixture {
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        InstallCameraMatchView();
        sOrbitsFinished = 0;
    }
    void TearDown() override
    {
        ResetMatchView();
        CameraFixture::TearDown();
    }
    // A still base camera at (0, 0, 5) looking along +x.
    static StillCamera* PushBase()
    {
        auto* base = new StillCamera(eCameraType_Debug, 30.0f);
        base->Look(V(0, 0, 5), V(10, 0, 5));
        cCameraManager::PushCamera(base);
        cCameraManager::Update(0.016f);
        return base;
    }
};

TEST_F(CameraMatchViewTest, TheViewIsTheStacksRemapUpVectorAndActiveCamera)
{
    zkVector3 at = V(9, 9, 9);
    EXPECT_FALSE(g_matchView.GetActiveCameraPosition(&at));
    EXPECT_EQ(9.0f, at.x) << "nothing written without a camera";
    EXPECT_FALSE(g_matchView.IsSpinningCameraOnTop());

    PushBase();
    ASSERT_TRUE(g_matchView.GetActiveCameraPosition(&at));
    EXPECT_EQ(0.0f, at.x);
    EXPECT_EQ(5.0f, at.z);
    EXPECT_EQ(cCameraManager::m_aJoystickRemap, g_matchView.JoystickRemap());
    cCameraManager::m_aJoystickRemap = 0x1234;
    EXPECT_EQ(0x1234, g_matchView.JoystickRemap());
    cCameraManager::PushUpVector();
    cCameraManager::SetUpVectorTilt(0.0f, 90.0f);
    EXPECT_NEAR(1.0f, g_matchView.UpVector().x, 1e-5f) << "the current entry, tilted";
    cCameraManager::PopUpVector();
    EXPECT_EQ(1.0f, g_matchView.UpVector().z);
}

// The goal camera spins the scoring side's way round the ball from the active camera, eased in over a second, and
// only one at a time; the kick-off reset takes every spinning camera away.
TEST_F(CameraMatchViewTest, AGoalCameraSpinsTheScorersWayAndTheKickOffRemovesIt)
{
    const struct {
        int scorer;
        float spin;
    } cases[] = {{0, -25.0f}, {1, 25.0f}};
    for (const auto& c : cases) {
        PushBase();
        g_matchView.PushGoalCamera(c.scorer, V(3, 4, 0));
        const cBaseCamera* top = cCameraManager::GetActiveCamera();
        ASSERT_NE(nullptr, top);
        ASSERT_EQ(eCameraType_MatrixEffect, top->GetType());
        const auto* goal = static_cast<const MatrixEffectCam*>(top);
        EXPECT_EQ(c.spin, goal->mfSpinRate) << c.scorer;
        EXPECT_EQ(30.0f, goal->mfFOV) << "the active camera's";
        EXPECT_EQ(1.0f, goal->mfDuration);
        EXPECT_EQ(16.0f, goal->mfDesiredDistanceFromTarget);
        EXPECT_EQ(3.0f, goal->mFinalTarget.x);
        EXPECT_EQ(eCT_EASE_IN, cCameraManager::m_transition) << "eased in over a second";
        EXPECT_EQ(1.0f, cCameraManager::m_fTransitionSpeed);
        EXPECT_TRUE(g_matchView.IsSpinningCameraOnTop());

        g_matchView.PushGoalCamera(1 - c.scorer, V(3, 4, 0));
        EXPECT_EQ(goal, cCameraManager::GetActiveCamera()) << "a spinning camera is showing already";

        g_matchView.RemoveSpinningCameras();
        EXPECT_EQ(nullptr, cCameraManager::FindCamera(eCameraType_MatrixEffect));
        EXPECT_FALSE(g_matchView.IsSpinningCameraOnTop());
        cCameraManager::Shutdown();
    }
}

TEST_F(CameraMatchViewTest, TheKickOffHoldsTheGameplayCameraNearAndLetsItGo)
{
    auto* gameplay = new GameplayCamera;
    cCameraManager::PushCamera(gameplay);
    g_matchView.HoldGameplayCameraNear(true);
    EXPECT_TRUE(gameplay->m_ForceNeutralAndNearZoom);
    g_matchView.HoldGameplayCameraNear(false);
    EXPECT_FALSE(gameplay->m_ForceNeutralAndNearZoom);
    cCameraManager::Shutdown();
    g_matchView.HoldGameplayCameraNear(true); // no gameplay camera: nothing
}

// A captain's cut-in is played once in simulated time at the stage, mirrored and turned half round on the side
// below x = 0; the super shot's orbit that follows turns the other way after a mirrored cut-in.
TEST_F(CameraMatchViewTest, ACutInIsMirroredBelowTheCentreLineAndTheOrbitAfterItTurnsTheOtherWay)
{
    const struct {
        float x;
        float mirror;
        u16 facing;
        float spinSign;
    } cases[] = {{5.0f, 1.0f, 0x1000, -1.0f}, {-5.0f, -1.0f, 0x9000, 1.0f}};
    for (const auto& c : cases) {
        PushBase();
        cAnimCamera* cutIn = g_matchView.PushCaptainCamera("quella", V(c.x, 2, 0), 0x1000);
        ASSERT_NE(nullptr, cutIn);
        EXPECT_EQ(cutIn, cCameraManager::GetActiveCamera());
        EXPECT_EQ(c.mirror, cutIn->m_Mirror.x) << c.x;
        EXPECT_EQ(c.facing, cutIn->mFacingAngle) << c.x;
        EXPECT_EQ(c.x, cutIn->m_OffsetPos.x);
        EXPECT_FALSE(cutIn->m_bCyclic);
        EXPECT_TRUE(cutIn->m_bUseSimulationTime);

        MatrixEffectCam* orbit =
            g_matchView.PushShootToScoreCamera(cutIn, V(1, 1, 1), V(c.x, 2, 0), V(20, 0, 0), 3.25f, OrbitFinished);
        ASSERT_NE(nullptr, orbit);
        EXPECT_EQ(orbit, cCameraManager::GetActiveCamera());
        EXPECT_FLOAT_EQ(c.spinSign * 360.0f * 0.8f / 3.25f, orbit->mfSpinRate) << c.x;
        EXPECT_EQ(3.25f, orbit->mfDuration);
        EXPECT_EQ(20.0f, orbit->mFinalTarget.x) << "looking on to the net";
        EXPECT_NE(nullptr, orbit->m_pFilter) << "the kick shakes it";
        EXPECT_TRUE(g_matchView.IsSpinningCameraOnTop());
        orbit->mFinishedCallback(orbit);
        EXPECT_EQ(1, sOrbitsFinished);
        sOrbitsFinished = 0;

        g_matchView.RemoveShootToScoreCamera(orbit);
        g_matchView.RemoveCaptainCamera(cutIn);
        EXPECT_EQ(nullptr, cCameraManager::FindCamera(eCameraType_MatrixEffect));
        EXPECT_EQ(nullptr, cCameraManager::FindCamera(eCameraType_Animated));
        g_matchView.RemoveCaptainCamera(nullptr);
        g_matchView.RemoveShootToScoreCamera(nullptr);
        cCameraManager::Shutdown();
    }
}

} // namespace
