// The debug camera's orbit and its limits, and the height actions by game state; the top-down camera's view.
#include "global/src/camera/cDebugCamera.h"

#include "engine/global/src/core/zkTaskManager.h"
#include "global/src/ai/GameStates.h"
#include "global/src/camera/TopDownCamera.h"
#include "global/src/pad/PadActions.h"
#include "tests/global/src/pad/FakePad.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A scripted pad whose action queries go through the remap table.
class RemapPad : public FakePad {
public:
    f32 GetPressure(int button, bool remap) override
    {
        return (mHeld & static_cast<u32>(PadButtonMask(button, remap))) != 0 ? 1.0f : 0.0f;
    }
};

class cDebugCameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSavedPad = cPadManager::m_aPads[0];
        mSavedRemap = cPadManager::m_pRemapArray;
        cPadManager::m_aPads[0] = &mPad;
        cPadManager::m_pRemapArray = g_pPadRemapArray;
        zkTaskManager::Startup(GAMESTATE_PLAY);
    }
    void TearDown() override
    {
        zkTaskManager::Shutdown();
        cPadManager::m_aPads[0] = mSavedPad;
        cPadManager::m_pRemapArray = mSavedRemap;
    }
    static float Distance(const zkVector3& a, const zkVector3& b)
    {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    }

    RemapPad mPad;
    cGlobalPad* mSavedPad = nullptr;
    s32* mSavedRemap = nullptr;
};

TEST_F(cDebugCameraTest, TheOrbitKeepsItsElevationWithinEightyNineDegreesAndItsRadiusAboveZero)
{
    cDebugCamera camera;
    EXPECT_EQ(60.0f, camera.GetFOV());
    EXPECT_NEAR(10.0f, Distance(camera.GetCameraPosition(), camera.GetTargetPosition()), 1e-4f);
    mPad.mAxes[3] = 1.0f;
    mPad.mHeld = PAD_BUTTON_Y; // in
    for (int i = 0; i < 100; ++i)
        camera.Update(0.02f);
    EXPECT_EQ(89.0f, camera.m_fTheta);
    EXPECT_EQ(0.001f, camera.m_fRadius);
    mPad.mAxes[3] = -1.0f;
    mPad.mHeld = PAD_BUTTON_X; // out
    for (int i = 0; i < 100; ++i)
        camera.Update(0.02f);
    EXPECT_EQ(-89.0f, camera.m_fTheta);
    EXPECT_NEAR(0.001f + 20.0f, camera.m_fRadius, 1e-3f);
    EXPECT_NEAR(camera.m_fRadius, Distance(camera.GetCameraPosition(), camera.GetTargetPosition()), 1e-3f);
    EXPECT_LT(camera.GetCameraPosition().z, 0.0f) << "looking up from below";
}

TEST_F(cDebugCameraTest, TheHeightFollowsTheCameraActionsAndInACutSceneTheReplayAndTweakerActions)
{
    struct Case {
        u32 state;
        u32 held;
        float want; // height after ten updates, from 0.5
    };
    const Case cases[] = {
        {GAMESTATE_PLAY, PAD_TRIGGER_R, 1.5f},         // camera up
        {GAMESTATE_PLAY, PAD_TRIGGER_L, 0.0f},         // camera down, stopped at the ground
        {GAMESTATE_PLAY, PAD_TRIGGER_Z, 0.5f},         // the tweaker's button does nothing here
        {GAMESTATE_CUTSCENE, PAD_TRIGGER_Z, 1.5f},     // the tweaker action raises
        {GAMESTATE_CUTSCENE, PAD_BUTTON_DOWN, 0.0f},   // the replay action lowers
        {GAMESTATE_CUTSCENE, PAD_TRIGGER_R, 0.5f},     // the camera actions are taken in a cut-scene
    };
    for (const Case& c : cases) {
        zkTaskManager::m_pInstance->m_CurrState = c.state;
        cDebugCamera camera;
        camera.m_fHeight = 0.5f;
        mPad.mHeld = c.held;
        for (int i = 0; i < 10; ++i)
            camera.Update(0.02f);
        mPad.mHeld = 0;
        EXPECT_NEAR(c.want, camera.m_fHeight, 1e-5f) << c.state << " " << c.held;
        EXPECT_EQ(camera.m_fHeight, camera.GetTargetPosition().z);
    }
}

TEST_F(cDebugCameraTest, TheLeftStickMovesTheTargetAlongTheGroundInViewTerms)
{
    cDebugCamera camera;
    camera.m_fAzimuth = 180.0f; // the camera on -x looking along +x
    camera.m_fTheta = 0.0f;
    camera.Update(0.02f);
    mPad.mAxes[1] = 1.0f; // forward
    camera.Update(0.02f);
    EXPECT_NEAR(0.2f, camera.GetTargetPosition().x, 1e-4f);
    EXPECT_NEAR(0.0f, camera.GetTargetPosition().y, 1e-4f);
    mPad.mAxes[1] = 0.0f;
    mPad.mAxes[0] = 1.0f; // right: -y when looking along +x
    camera.Update(0.02f);
    EXPECT_NEAR(-0.2f, camera.GetTargetPosition().y, 1e-4f);
    // X held and Y pressed toggles the flag.
    mPad.mHeld = PAD_BUTTON_X;
    mPad.mJustPressed = PAD_BUTTON_Y;
    camera.Update(0.02f);
    EXPECT_FALSE(camera.m_bEnableControls);
}

TEST(TopDownCameraTest, LooksStraightDownOnTheCentreWithPlusYUpTheScreen)
{
    TopDownCamera camera;
    camera.Update(0.02f);
    EXPECT_EQ(90.0f, camera.GetFOV());
    EXPECT_EQ(0.0f, camera.GetCameraPosition().x);
    EXPECT_EQ(-1.0f, camera.GetCameraPosition().y);
    EXPECT_EQ(21.0f, camera.GetCameraPosition().z);
    const zkMatrix4 view = camera.GetViewMatrix();
    // A point on +y lies above the centre of the picture, one on +x to its right.
    const auto toView = [&](float x, float y) {
        return zkVector3{{{x * view.m11 + y * view.m21 + view.m41, x * view.m12 + y * view.m22 + view.m42,
                           x * view.m13 + y * view.m23 + view.m43}}};
    };
    EXPECT_GT(toView(0.0f, 5.0f).y, toView(0.0f, 0.0f).y);
    EXPECT_GT(toView(5.0f, 0.0f).x, toView(0.0f, 0.0f).x);
    EXPECT_LT(toView(0.0f, 0.0f).z, -20.0f) << "in front of the camera, 21 below it";
}

} // namespace
