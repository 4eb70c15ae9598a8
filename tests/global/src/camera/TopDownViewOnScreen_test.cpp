// The top-down camera over the default stadium, drawn headless through the graphics processor's executor from
// the default disc: the centre line and the walls along the sidelines at the pixels the camera's view puts them.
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
#include "tests/global/src/main/DefaultDiscGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr u32 kWidth = 640;
constexpr u32 kHeight = 448;

bool Pale(u32 argb)
{
    return ((argb >> 16) & 0xFF) > 200 && ((argb >> 8) & 0xFF) > 200 && (argb & 0xFF) > 200;
}

int Luma(u32 argb)
{
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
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

TEST_F(TopDownViewOnScreen, TheCentreLineAndTheSideWallsLieWhereTheViewPutsThem)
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

    // The centre line: the pitch's light and dark cells meet at x = 0, halfway across the picture.
    for (int y : {150, 300}) {
        const float want = pixel(0.0f, cField::GetSidelineY(y < 224 ? 1u : 0u) * 0.5f, 0.0f).first;
        const int left = Luma(at(300, y)), right = Luma(at(340, y));
        ASSERT_GT(std::abs(left - right), 40) << "row " << y;
        int seam = -1;
        for (int x = 300; x < 340 && seam < 0; ++x)
            if (2 * std::abs(Luma(at(x, y)) - left) >= std::abs(left - right))
                seam = x;
        EXPECT_NEAR(want, static_cast<float>(seam), 1.5f) << "row " << y;
    }

    // The walls along the sidelines (the default stadium's, 0.5 thick and 1.2 high, centred 12.6 from the
    // middle): the pale band from the inner foot of each wall to its outer top edge, the pitch inside it and the
    // stands beyond.
    const float inner = 12.6f - 0.25f, outer = 12.6f + 0.25f;
    for (float side : {1.0f, -1.0f}) {
        const float foot = pixel(0.0f, side * inner, 0.0f).second;
        const float top = pixel(0.0f, side * outer, 1.2f).second;
        const int from = static_cast<int>(std::ceil(std::min(foot, top))) + 1;
        const int to = static_cast<int>(std::floor(std::max(foot, top))) - 1;
        ASSERT_GT(to - from, 10) << side;
        for (int x : {100, 320, 540}) {
            for (int y = from; y <= to; ++y)
                EXPECT_TRUE(Pale(at(x, y))) << x << ", " << y;
            const int pitchRow = side > 0.0f ? to + 4 : from - 4;
            const int standRow = side > 0.0f ? from - 4 : to + 4;
            EXPECT_TRUE(IsPitchGreen(at(x, pitchRow))) << "pitch at " << x << ", " << pitchRow;
            EXPECT_FALSE(Pale(at(x, standRow))) << "beyond at " << x << ", " << standRow;
        }
    }
}
