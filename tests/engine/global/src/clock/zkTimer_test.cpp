// Timer: rounding to 1/1024 s, saturation, counting up and down.
#include "engine/global/src/clock/zkTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Checks Timer's conversion between seconds and packed 1/1024 s units, and the limits of counting
// down and up. Most checks read m_uPackedTime directly, so rounding and saturation show to the
// exact unit; some tests also set it to reach values near the top of the range.
TEST(Timer, SetSecondsRoundsToTheNearestUnitAndSaturates)
{
    const struct {
        float seconds;
        u32 units;
    } cases[] = {
        {1.0f, 1024u},
        {0.0004f, 0u},    // 0.41 units
        {0.0005f, 1u},    // 0.51 units
        {0.25f, 256u},
        {-1.0f, 0u},
        {-0.0004f, 0u},
        {5.0e6f, 0xFFFFFFFFu}, // beyond 2^32 units
        {std::numeric_limits<float>::infinity(), 0xFFFFFFFFu},
        {-std::numeric_limits<float>::infinity(), 0u},
        {std::nanf(""), 0u},
    };
    for (const auto& c : cases) {
        Timer t;
        t.SetSeconds(c.seconds);
        EXPECT_EQ(c.units, t.m_uPackedTime) << c.seconds;
    }
    Timer t;
    t.m_uPackedTime = 1536;
    EXPECT_EQ(1.5f, t.GetSeconds());
}

TEST(Timer, CountdownStopsAtZero)
{
    Timer t;
    t.SetSeconds(0.25f);
    EXPECT_TRUE(t.Countdown(0.5f, 0.0f));
    EXPECT_EQ(0u, t.m_uPackedTime);
    EXPECT_TRUE(t.Countdown(0.5f, -1.0f)) << "an empty timer reports true whatever the limit";

    t.SetSeconds(1.0f);
    // 1024 - 256 leaves 768 units, or 0.75 s, still above the limit. The next step lands on 512,
    // exactly 0.5 s, and reports true, so the limit is inclusive.
    EXPECT_FALSE(t.Countdown(0.25f, 0.5f));
    EXPECT_EQ(768u, t.m_uPackedTime);
    EXPECT_TRUE(t.Countdown(0.25f, 0.5f));
    EXPECT_FALSE(t.Countdown(-1.0f, 0.0f)) << "a negative step counts as 0";
    EXPECT_EQ(512u, t.m_uPackedTime);
}

TEST(Timer, CountupRoundsEachStepAndKeepsTheSinglePrecisionSum)
{
    Timer t;
    EXPECT_FALSE(t.Countup(0.001f, 0.5f));
    EXPECT_EQ(1u, t.m_uPackedTime) << "0.001 s is 1.524 units, truncated";
    EXPECT_TRUE(t.Countup(0.5f, 0.5f));
    EXPECT_EQ(513u, t.m_uPackedTime);

    // Above 2^24 units a one-unit step is lost in the float sum.
    t.m_uPackedTime = 1u << 24;
    // A float has 24 significant bits, so 2^24 + 1 rounds back to 2^24.
    t.Countup(1.0f / 1024.0f, 0.0f);
    EXPECT_EQ(1u << 24, t.m_uPackedTime);

    // Near the top the sum saturates instead of wrapping.
    t.m_uPackedTime = 0xFFFFFF00u;
    // Adding 1024 units would pass 2^32 and wrap to 0x300.
    EXPECT_TRUE(t.Countup(1.0f, 0.0f));
    EXPECT_EQ(0xFFFFFFFFu, t.m_uPackedTime);
    t.m_uPackedTime = 100;
    t.Countup(-5.0f, 0.0f);
    EXPECT_EQ(100u, t.m_uPackedTime) << "a negative step counts as 0";
}
