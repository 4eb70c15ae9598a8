// The top-down camera over the default stadium, drawn headless through the graphics processor's executor from
// the default disc: the halfway line and the boards along the touchlines at the pixels the camera's view puts them.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/ai/cField.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/main/BeginFrameTask.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/main/main.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/TestHelpers.h"
#include "tests/global/src/main/DefaultDiscGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// The smallest channel: high only for white.
int Whiteness(u32 argb)
{
    return static_cast<int>(std::min({(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFFu}));
}

class TopDownViewOnScreen : public DefaultDiscGameTest {
protected:
    void TearDown() override
    {
        DefaultDiscGameTest::TearDown();
        g_eCurrentCameraType = eCameraType_Gameplay;
    }
};

} // namespace

TEST_F(TopDownViewOnScreen, TheHalfwayLineAndTheBoardsLieWhereTheViewPutsThem)
{
    SetStartupOverrides({{"skipfe", "true"}, {"draw", "true"}, {"DisableComListener", "true"}, {"no_audio", "true"},
                         {"no_presentation", "true"}, {"seed", "3"}});
    MainStart();
    // Past the loading screen's slide out over the match's first second.
    for (int i = 0; i < 80; ++i)
        MainPass();
    g_eCurrentCameraType = eCameraType_TopDown;
    for (int i = 0; i < 10; ++i)
        MainPass();
    ASSERT_EQ(eCameraType_TopDown, cCameraManager::GetActiveCamera()->GetType());
    u32 w = 0, h = 0;
    const std::vector<u32> picture = gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h);
    ASSERT_EQ(kWidth, w);
    ASSERT_EQ(kHeight, h);
    if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
        gxHostWritePng((std::string(dir) + "/top_down_view.png").c_str(), picture, w, h);
    const auto at = [&](int x, int y) { return picture[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]; };

    const auto pixel = ViewPixel;
    EXPECT_EQ(90.0f, cCameraManager::m_fFOV);

    // The halfway line: the whitest column of the row's middle, at x = 0.
    for (int y : {150, 300}) {
        const float want = pixel(0.0f, cField::GetSidelineY(y < 224 ? 1u : 0u) * 0.5f, 0.0f).first;
        int line = -1, best = 0;
        for (int x = 300; x < 340; ++x) {
            if (Whiteness(at(x, y)) > best) {
                best = Whiteness(at(x, y));
                line = x;
            }
        }
        EXPECT_LT(150, best) << "row " << y;
        EXPECT_NEAR(want, static_cast<float>(line), 1.5f) << "row " << y;
    }

    // The boards along the touchlines (the default stadium's: 0.9 high, 0.15 thick, their inner faces on the far
    // touchline, 12.0825 from the middle, and 13.4 from it on the near side): the band of boards from the inner foot to the outer top edge, in the colours of their
    // panels, the pitch (or its markings) inside it.
    for (float side : {1.0f, -1.0f}) {
        const float inner = side > 0.0f ? 12.0825f : 13.4f, outer = inner + 0.15f;
        const float foot = pixel(0.0f, side * inner, 0.0f).second;
        const float top = pixel(0.0f, side * outer, 0.9f).second;
        const int from = static_cast<int>(std::ceil(std::min(foot, top))) + 1;
        const int to = static_cast<int>(std::floor(std::max(foot, top))) - 1;
        ASSERT_GT(to - from, 5) << side;
        for (int x : {100, 320, 540}) {
            for (int y = from; y <= to; ++y)
                EXPECT_FALSE(IsPitchGreen(at(x, y))) << x << ", " << y;
            const int pitchRow = side > 0.0f ? to + 4 : from - 4;
            // Inside the far boards lies the field itself, where the halfway line meets them at x = 320.
            EXPECT_TRUE(IsPitchGreen(at(x, pitchRow)) || Whiteness(at(x, pitchRow)) > 150)
                << "pitch at " << x << ", " << pitchRow;
        }
    }
}
