// Tests that run the whole game in this process, headless, on the default disc: each starts with the shell's
// statics, the configuration and the audio start-up flags as a fresh program has them and the disc root on the
// default disc, and ends with the game and the graphics host shut down and the disc root given back. ShownPicture
// reads the picture on the screen (640 x 448), kept as a PNG file in ZK_TEST_PNG_DIR when that is set; ViewPixel
// says where a world point lands in it. ShootIntoGoal scripts a shot into a goal.
#pragma once

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/ai/cGame.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/main/BeginFrameTask.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/main/main.h"
#include "global/src/physics/PhysicsFakeBall.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// The default stadium's pitch, drawn in two greens whatever the light; its walls and stands are not green.
inline bool IsPitchGreen(u32 argb)
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return g > r + 40 && g > b + 40;
}

// The shell's statics, the configuration and the audio start-up flags as a fresh program has them, headless (for
// runs on another disc too).
inline void ResetHeadlessGame()
{
    VISetHeadless(true);
    Config::Global().Clear();
    CrowdMood::s_bConfigRead = false;
    AudioLoader::s_bStarted = false;
    TransitionTask::ResetStatics();
}

class DefaultDiscGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetHeadlessGame();
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
    }
    void TearDown() override
    {
        ShutdownForTests();
        Config::Global().Clear();
        gxHostShutdown();
        DVDSetRoot("data");
        zkInitFileSystem();
    }
    // A drawn match straight into play with `seed`, the score display hidden (it covers the top of the picture);
    // fails the test when play does not start.
    static void StartDrawnMatch(const char* seed)
    {
        SetStartupOverrides({{"skipfe", "true"}, {"draw", "true"}, {"DisableComListener", "true"},
                             {"no_audio", "true"}, {"no_presentation", "true"}, {"seed", seed}});
        MainStart();
        for (int i = 0; i < 2000 && (g_pGame == nullptr || g_pGame->m_eGameState != cGame::GS_GAMEPLAY); ++i)
            MainPass();
        ASSERT_NE(nullptr, g_pGame);
        ASSERT_EQ(cGame::GS_GAMEPLAY, g_pGame->m_eGameState);
        ASSERT_NE(nullptr, OverlayManager::s_pInstance);
        OverlayManager::s_pInstance->SetVisible(OVERLAY_HUD, false, true);
    }
    static std::vector<u32> ShownPicture(const char* keepAs)
    {
        u32 w = 0, h = 0;
        std::vector<u32> picture = gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h);
        EXPECT_EQ(640u, w);
        EXPECT_EQ(448u, h);
        if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
            gxHostWritePng((std::string(dir) + "/" + keepAs).c_str(), picture, w, h);
        return picture;
    }
    // Where world point (x, y, z) lands in the picture (column, row): the frame's view, then its perspective (the
    // field of view across the width, the render aspect).
    static std::pair<float, float> ViewPixel(float x, float y, float z)
    {
        const zkMatrix4& view = cCameraManager::m_matView;
        const float t = std::tan(0.5f * cCameraManager::m_fFOV * 3.14159265f / 180.0f);
        const float aspect = GetRenderAspect();
        const float vx = x * view.m11 + y * view.m21 + z * view.m31 + view.m41;
        const float vy = x * view.m12 + y * view.m22 + z * view.m32 + view.m42;
        const float vz = x * view.m13 + y * view.m23 + z * view.m33 + view.m43;
        return {320.0f + 320.0f * vx / (-vz * t), 224.0f - 224.0f * vy * aspect / (-vz * t)};
    }
};

// A hard low shot at the goal at +x (direction 1) or -x (direction -1), from just in front of its line.
inline void ShootIntoGoal(float direction)
{
    const float x = direction * (cField::GetGoalLineX(1u) - 1.5f);
    if (g_pBall->m_pOwner != nullptr)
        g_pBall->m_pOwner->ReleaseBall();
    g_pBall->WarpTo(zkVector3{{{x, 0.0f, 0.4f}}});
    g_pBall->SetVelocity(zkVector3{{{direction * 15.0f, 0.0f, 0.0f}}}, SPINTYPE_NONE, nullptr);
    FakeBallWorld::InvalidateBallCache();
}
