// The match's first frames drawn headless through the graphics processor's executor from the default disc: the
// gameplay camera frames the default stadium's pitch from its long side, level and centred on the kick-off, its
// halfway line down the middle.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/main/main.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/TestHelpers.h"
#include "tests/global/src/main/DefaultDiscGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class GameplayViewOnScreen : public DefaultDiscGameTest {
protected:
    // The picture shown after `passes` passes of the main loop.
    static std::vector<u32> Picture(int passes)
    {
        for (int i = 0; i < passes; ++i)
            MainPass();
        return ShownPicture("gameplay_view.png");
    }
};

} // namespace

TEST_F(GameplayViewOnScreen, TheGameplayCameraShowsThePitchLevelAndCentred)
{
    SetStartupOverrides({{"skipfe", "true"}, {"draw", "true"}, {"DisableComListener", "true"}, {"no_audio", "true"},
                         {"no_presentation", "true"}, {"seed", "3"}});
    MainStart();
    const std::vector<u32> picture = Picture(90); // past the loading screen's slide out over the first second
    ASSERT_EQ(static_cast<size_t>(kWidth) * kHeight, picture.size());
    const cBaseCamera* camera = cCameraManager::GetActiveCamera();
    ASSERT_NE(nullptr, camera);
    EXPECT_EQ(eCameraType_Gameplay, camera->GetType());
    const auto at = [&](u32 x, u32 y) { return picture[y * kWidth + x]; };

    // The lower two thirds are pitch from edge to edge (the columns miss the kicker on the centre spot and the
    // halfway line); the top rows are the far side beyond it.
    for (u32 y : {160u, 300u, 440u})
        for (u32 x : {8u, 160u, 280u, 480u, 631u})
            EXPECT_TRUE(IsPitchGreen(at(x, y))) << x << ", " << y;
    for (u32 x : {8u, 320u, 631u})
        EXPECT_FALSE(IsPitchGreen(at(x, 4))) << x;

    // Level: the far edge of the pitch is the same row on the left and on the right.
    const auto farEdge = [&](u32 x) {
        u32 y = 0;
        while (y < kHeight && !IsPitchGreen(at(x, y)))
            ++y;
        return static_cast<int>(y);
    };
    EXPECT_GT(farEdge(40), 10);
    EXPECT_NEAR(farEdge(40), farEdge(600), 2);

    // Centred: the halfway line runs down the middle of the picture (above and below the kicker and the ball on
    // the centre spot), the whitest column of the row's middle.
    for (u32 y : {140u, 420u}) {
        int line = -1, best = 0;
        for (u32 x = 200; x < 440; ++x) {
            const u32 c = at(x, y);
            const int white = std::min({static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                        static_cast<int>(c & 0xFF)});
            if (white > best) {
                best = white;
                line = static_cast<int>(x);
            }
        }
        EXPECT_LT(150, best) << "a white line on row " << y;
        EXPECT_NEAR(320, line, 24) << "row " << y;
    }
}
