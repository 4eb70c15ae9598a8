// The camera shake: the spring's start and end events, its frequency and decay, the step limit and the view
// offset.
#include "global/src/camera/cRumbleFilter.h"

#include "tests/global/src/camera/CameraFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using cRumbleFilterTest = CameraFixture;

// Shakes a spring between an anchored end and a moving end and checks both its motion and the
// events it posts. Rumble displaces the moving end, Update swings it back and forth, and Filter
// adds its offset to a view's translation. Dispatch has to run before the delivered events are
// counted.
TEST_F(cRumbleFilterTest, AShakeRingsAboutElevenTimesASecondAndDiesDownWithTheEndEvent)
{
    cRumbleFilter shake;
    shake.Rumble(0.2f, 0.0f);
    Dispatch();
    EXPECT_EQ(1u, Delivered(GE_RUMBLE_STARTED));
    // Well below the step limit of 0.02, so the spring really advances by this much each time.
    const float dt = 1.0f / 240.0f;
    int crossings = 0;
    float peakAfterASecond = 0.0f;
    for (int step = 0; step < 4 * 240; ++step) {
        const float before = shake.v2Pos1.x;
        const size_t resets = Delivered(GE_RUMBLE_RESET);
        shake.Update(dt);
        Dispatch();
        // The end event each step that starts with the ends closer than 0.01 but apart.
        const bool near = before != 0.0f && std::fabs(before) < 0.01f;
        ASSERT_EQ(resets + (near ? 1 : 0), Delivered(GE_RUMBLE_RESET)) << "step " << step;
        crossings += (before > 0.0f) != (shake.v2Pos1.x > 0.0f) ? 1 : 0;
        // Step 239 completes the first 240 steps, one second; 22.5 crossings are expected, so 21
        // to 24 pass.
        if (step == 239) { // two zero crossings a period: sqrt(5000) / 2 pi = 11.25 Hz
            EXPECT_NEAR(2 * 11.25, crossings, 2.0) << "crossings in the first second";
        }
        if (step >= 240)
            peakAfterASecond = std::max(peakAfterASecond, std::fabs(shake.v2Pos1.x));
    }
    EXPECT_EQ(1u, Delivered(GE_RUMBLE_STARTED));
    EXPECT_LT(peakAfterASecond, 0.2f * 0.02f) << "damped to under 2% after a second";
    EXPECT_LT(std::fabs(shake.v2Pos1.x), 1e-6f) << "at rest after four";
    EXPECT_GT(Delivered(GE_RUMBLE_RESET), 0u);
    EXPECT_EQ(0.0f, shake.v2Pos0.x) << "the anchor has no mass";
}

TEST_F(cRumbleFilterTest, ALongFrameIsSteppedAsTwoHundredthsOfASecond)
{
    cRumbleFilter a, b;
    a.Rumble(0.2f, -0.1f);
    b.Rumble(0.2f, -0.1f);
    a.Update(0.1f);
    b.Update(0.02f);
    EXPECT_EQ(a.v2Pos1.x, b.v2Pos1.x);
    EXPECT_EQ(a.v2Pos1.y, b.v2Pos1.y);
    EXPECT_EQ(a.v2Vel1.x, b.v2Vel1.x);
    // Guards against the comparisons above passing only because neither spring moved.
    EXPECT_NE(0.2f, a.v2Pos1.x);
}

TEST_F(cRumbleFilterTest, TheMovingEndOffsetsTheViewAndResetPutsEverythingAtRest)
{
    cRumbleFilter shake;
    shake.Rumble(0.25f, -0.5f);
    zkMatrix4 view;
    view.SetIdentity();
    view.SetTranslation(V(1.0f, 2.0f, 3.0f));
    zkMatrix4 out;
    shake.Filter(view, out);
    // 1 + 0.25 and 2 - 0.5 are exact in binary, so no tolerance is needed; z has no shake.
    EXPECT_EQ(1.25f, out.m41);
    EXPECT_EQ(1.5f, out.m42);
    EXPECT_EQ(3.0f, out.m43);
    EXPECT_TRUE(shake.IsDisplaced());

    shake.Reset();
    Dispatch();
    EXPECT_FALSE(shake.IsDisplaced());
    EXPECT_EQ(0.0f, shake.v2Vel1.x);
    // Reset posts the end event itself, and the count must stay at one through the update that
    // follows.
    EXPECT_EQ(1u, Delivered(GE_RUMBLE_RESET));
    shake.Update(0.02f);
    Dispatch();
    EXPECT_EQ(1u, Delivered(GE_RUMBLE_RESET)) << "a spring at rest posts nothing";
}

} // namespace
