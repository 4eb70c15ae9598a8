/*
 * Drives a FrameCounter with a fake tick source and checks what it records and how its gauge shows
 * it. RunFrames plays whole frames through StartTimer and FinishTiming, which fill the histories
 * and the 30-frame means. DisplayFrameSmiler then turns the recent history into the global
 * sfHappiness, from which the colour and curvature functions derive the face. The drawing test
 * reads the resulting packets back from the debug view.
 */
#include "engine/global/src/debug/FrameCounter.h"

#include <gtest/gtest.h>

#include "platform/os/OS.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"

namespace {

u32 s_now = 0;
u32 FakeTicks()
{
    return s_now;
}
constexpr f64 kTicksPerMs = OS_TIMER_CLOCK / 1000.0;
void Advance(f64 ms)
{
    // Adding 0.5 rounds to the nearest tick, as the cast alone would cut the fraction off.
    s_now += static_cast<u32>(ms * kTicksPerMs + 0.5);
}

// Runs `frames` frames of `work` ms in timer 0 and `send` ms in timer 1, as the frame tasks drive it.
void RunFrames(FrameCounter& fc, int frames, f64 work, f64 send)
{
    // Starting timer 1 ends timer 0, so each stretch of time is charged to one timer. FinishTiming
    // closes the running timer and the frame.
    for (int i = 0; i < frames; ++i) {
        fc.StartTimer(0);
        Advance(work);
        fc.StartTimer(1);
        Advance(send);
        fc.FinishTiming();
    }
}

class FrameCounterTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        // 65536 ticks remain before the 32-bit counter wraps, about 1.6 ms at 40500 ticks per
        // millisecond, so a first frame of 5 ms or more already crosses it.
        s_now = 0xFFFF0000u; // close to the wrap, which must be harmless
    }
    FrameCounter fc{"frame", "send", &FakeTicks};
};

TEST_F(FrameCounterTest, StartsIdleAndEmpty)
{
    EXPECT_EQ(fc.m_CurrTimerNum, -1);
    EXPECT_STREQ(fc.m_FirstName, "frame");
    EXPECT_STREQ(fc.m_SecondName, "send");
    EXPECT_EQ(fc.m_NextHistoryPos, 0);
    EXPECT_EQ(fc.m_FrameHistory[639], 0.0f);
}

TEST_F(FrameCounterTest, TimersSplitTheFrameAndBlockMeansAppearAfterThirtyFrames)
{
    RunFrames(fc, 29, 10.0, 2.0);
    // The means stay 0 until a block of 30 frames is complete, while the histories get their entry
    // with each frame.
    EXPECT_EQ(fc.m_LastFrame[0], 0.0f);
    EXPECT_EQ(fc.m_Counter, 29);
    EXPECT_NEAR(fc.m_FrameHistory[28], 12.0f, 0.01f);
    EXPECT_NEAR(fc.m_ContinuousFrameHistory[0][28], 10.0f, 0.01f);
    EXPECT_NEAR(fc.m_ContinuousFrameHistory[1][28], 2.0f, 0.01f);
    RunFrames(fc, 1, 40.0, 8.0);
    EXPECT_EQ(fc.m_Counter, 0);
    // The slow last frame shows that this is a mean and not the latest value: (290 + 40) / 30 = 11
    // ms, and (58 + 8) / 30 = 2.2 ms for the second timer.
    EXPECT_NEAR(fc.m_LastFrame[0], (29 * 10.0f + 40.0f) / 30.0f, 0.01f);
    EXPECT_NEAR(fc.m_LastFrame[1], (29 * 2.0f + 8.0f) / 30.0f, 0.01f);
    EXPECT_EQ(fc.m_CurrFrame[0], 0.0f);
    EXPECT_EQ(fc.m_CurrTimer[0], 0.0f);
    EXPECT_EQ(fc.m_CurrTimerNum, -1);
}

TEST_F(FrameCounterTest, HistoriesWrap)
{
    // The frame history holds 640 entries and is back at 0, while the continuous one holds 200 and
    // stands at 40.
    RunFrames(fc, 640, 5.0, 0.0);
    EXPECT_EQ(fc.m_NextHistoryPos, 0);
    EXPECT_EQ(fc.m_ContinuousFrameHistoryIndex, 640 % 200);
    RunFrames(fc, 1, 20.0, 0.0);
    EXPECT_EQ(fc.m_NextHistoryPos, 1);
    EXPECT_NEAR(fc.m_FrameHistory[0], 20.0f, 0.01f);
    EXPECT_NEAR(fc.m_FrameHistory[1], 5.0f, 0.01f);
}

TEST_F(FrameCounterTest, GaugeMoodFollowsTheFrameRate)
{
    struct Case {
        f64 ms;
        f32 happiness;
        zkColour colour;
        f32 curvature;
    };
    // Happiness is (rate - 30) / 30, so 25 ms, or 40 frames per second, gives 1/3. The curvature
    // runs from -1 to 1 as 2 * happiness - 1, here -1/3.
    const Case cases[] = {
        {16.7, 1.0f, {{0, 192, 0, 255}}, 1.0f},
        {33.3, 0.0f, {{140, 48, 0, 255}}, -1.0f},
        // 40 per second: two thirds of the way from the mad to the medium colour, a slight frown.
        {25.0, 1.0f / 3.0f, {{174, 144, 0, 255}}, -1.0f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        // The gauge averages the latest 60 frames, so 60 new ones push out those of the case
        // before.
        RunFrames(fc, 60, c.ms, 0.0);
        fc.DisplayFrameSmiler();
        EXPECT_NEAR(sfHappiness, c.happiness, 0.01f);
        const zkColour col = FrameSmilerColour(sfHappiness);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(col.c[k], c.colour.c[k], 1);
        }
        EXPECT_NEAR(FrameSmilerCurvature(sfHappiness), c.curvature, 0.02f);
    }
}

TEST_F(FrameCounterTest, GaugeDrawsAFaceInTheDebugView)
{
    for (f64 ms : {16.7, 33.3}) {
        SCOPED_TRACE(ms);
        // Drops the packets of the previous pass, which would otherwise add to the six counted
        // below.
        gl_ViewReset();
        RunFrames(fc, 60, ms, 0.0);
        fc.DisplayFrameSmiler();
        const std::vector<const glModelPacket*> packets = ViewPackets(GLV_Debug);
        // Outline, face, two eyes, the mouth and the brows.
        ASSERT_EQ(6u, packets.size());
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(GLP_TriFan, packets[i]->primType);
            EXPECT_EQ(31u, packets[i]->numVertices);
        }
        EXPECT_EQ(GLP_TriStrip, packets[4]->primType);
        EXPECT_EQ(20u, packets[4]->numVertices);
        EXPECT_EQ(GLP_LineList, packets[5]->primType);
        ASSERT_EQ(4u, packets[5]->numVertices);
        const zkColour face = PacketColour(*packets[1], 0);
        const zkColour want = FrameSmilerColour(sfHappiness);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(want.c[k], face.c[k]);
        // The face sits in the bottom-left corner: centre (30, 435) for the radius of 15.
        EXPECT_FLOAT_EQ(30.0f, PacketPosition(*packets[1], 0).x);
        EXPECT_FLOAT_EQ(435.0f, PacketPosition(*packets[1], 0).y);
        // Happy brows raise their inner ends (y grows downward); unhappy ones lower them.
        const f32 outer = PacketPosition(*packets[5], 0).y;
        const f32 inner = PacketPosition(*packets[5], 1).y;
        if (ms < 20.0)
            EXPECT_LT(inner, outer);
        else
            EXPECT_GT(inner, outer);
    }
}

TEST_F(FrameCounterTest, EmptyHistoryCountsAsSixtyPerSecond)
{
    // The slow frames run at 10 per second and count as (10 - 30) / 30 = -2/3 each, so single
    // frames may fall below 0. The mean is (50 - 6.67) / 60, about 0.72.
    RunFrames(fc, 10, 100.0, 0.0); // 10 slow frames among 50 empty ones
    fc.DisplayFrameSmiler();
    EXPECT_NEAR(sfHappiness, (50.0f * 1.0f + 10.0f * ((10.0f - 30.0f) / 30.0f)) / 60.0f, 0.01f);
}

TEST_F(FrameCounterTest, StrayTimerNumberStartsNothing)
{
    // Only 0 and 1 name timers. With 5 no timer runs, so the 10 ms that follow are charged to
    // nothing.
    fc.StartTimer(5);
    Advance(10.0);
    fc.FinishTiming();
    EXPECT_EQ(fc.m_FrameHistory[0], 0.0f);
}

} // namespace
