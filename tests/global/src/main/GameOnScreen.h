// What the tests of whole-game pictures share: the game started headless on the default disc and torn down after
// each test, the shown picture (640 x 448), where a world point lands in it through the frame's game view, and the
// colours of the default stadium's pitch.
#pragma once

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/main/BeginFrameTask.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/main/main.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace game_on_screen {

constexpr u32 kWidth = 640;
constexpr u32 kHeight = 448;

// The pitch is drawn in two greens; the walls, the stands, the sky and the characters are not green.
inline bool Green(u32 argb)
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return g > r + 40 && g > b + 40;
}

inline int Luma(u32 argb)
{
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}

// Where world point (x, y, z) lands in the picture (column, row): the frame's view, then its perspective (the
// field of view across the width, the render aspect).
inline std::pair<float, float> ViewPixel(float x, float y, float z)
{
    const zkMatrix4& view = cCameraManager::m_matView;
    const float t = std::tan(0.5f * cCameraManager::m_fFOV * 3.14159265f / 180.0f);
    const float aspect = GetRenderAspect();
    const float vx = x * view.m11 + y * view.m21 + z * view.m31 + view.m41;
    const float vy = x * view.m12 + y * view.m22 + z * view.m32 + view.m42;
    const float vz = x * view.m13 + y * view.m23 + z * view.m33 + view.m43;
    return {0.5f * kWidth * (1.0f + vx / (-vz * t)), 0.5f * kHeight * (1.0f - vy * aspect / (-vz * t))};
}

class GameOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        VISetHeadless(true);
        Config::Global().Clear();
        CrowdMood::s_bConfigRead = false;
        AudioLoader::s_bStarted = false;
        TransitionTask::ResetStatics();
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
    // The picture shown now (written as `name`.png into $ZK_TEST_PNG_DIR when that is set).
    static std::vector<u32> Shown(const char* name)
    {
        u32 w = 0, h = 0;
        std::vector<u32> picture = gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h);
        EXPECT_EQ(kWidth, w);
        EXPECT_EQ(kHeight, h);
        if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
            gxHostWritePng((std::string(dir) + "/" + name + ".png").c_str(), picture, w, h);
        return picture;
    }
};

} // namespace game_on_screen
