// Tick differences: unsigned across the counter's wrap, truncated to whole microseconds.
#include "engine/global/src/core/zkTicker.h"

#include "platform/os/OS.h"

#include <gtest/gtest.h>

TEST(zkGetTickerDifference, ConvertsUnsignedDifferenceToMilliseconds)
{
    // 40.5 MHz time base: 324 ticks per 8 microseconds, 40500 ticks per millisecond.
    static_assert(OS_TIMER_CLOCK == 40500000u);
    const struct {
        u32 start, end;
        f32 ms;
    } cases[] = {
        {0, 0, 0.0f},
        {0xFFFFFFF0u, 0x00000010u, 0.0f}, // 32 ticks: under one microsecond
        {0, 41, 0.001f},                  // 41 ticks: 1.01 us
        {0, 40500, 1.0f},
        {0, 40499, 0.999f},               // truncated, not rounded
        {0xFFFFFFFFu - 100, 0xFFFFFFFFu - 100 + 40500, 1.0f},
        {0x80000000u, 0x80000000u + 405000000u, 10000.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.ms, zkGetTickerDifference(c.start, c.end)) << c.start << " -> " << c.end;
    // The wrap is harmless: the same 32 ticks measured anywhere.
    EXPECT_EQ(zkGetTickerDifference(0, 32 * 100), zkGetTickerDifference(0xFFFFFFF0u, 0xFFFFFFF0u + 32 * 100));
}

TEST(zkGetTicker, ReadsTheLowWordOfTheTimeBase)
{
    OSSetTickOverride([]() -> u64 { return 0x123456789ull; });
    EXPECT_EQ(0x23456789u, zkGetTicker());
    OSSetTickOverride(nullptr);
}
