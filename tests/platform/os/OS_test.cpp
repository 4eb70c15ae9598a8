// The console type and the time base's sources.
#include "platform/os/OS.h"

#include <gtest/gtest.h>

TEST(OSGetConsoleType, DevKitBit)
{
    OSSetDevKit(true);
    EXPECT_NE(0u, OSGetConsoleType() & OS_CONSOLE_DEVKIT);
    OSSetDevKit(false);
    EXPECT_EQ(0u, OSGetConsoleType() & OS_CONSOLE_DEVKIT);
}

TEST(OSGetTick, VirtualSourceMovesOnlyWhenAdvanced)
{
    OSSetTimeSource(OSTimeSource::Virtual);
    const u64 before = OSGetTime();
    EXPECT_EQ(before, OSGetTime());
    OSAdvanceTime(OS_TIMER_CLOCK);
    EXPECT_EQ(before + OS_TIMER_CLOCK, OSGetTime());
    EXPECT_EQ(static_cast<u32>(before + OS_TIMER_CLOCK), OSGetTick());
    OSSetTimeSource(OSTimeSource::Real);
}

TEST(OSSetProgressiveMode, IsRememberedAndCacheCallsLeaveMemoryAlone)
{
    OSSetProgressiveMode(1);
    EXPECT_EQ(1u, OSGetProgressiveMode());
    OSSetProgressiveMode(0);
    EXPECT_EQ(0u, OSGetProgressiveMode());
    u8 block[32] = {1, 2, 3};
    DCFlushRange(block, sizeof(block));
    DCFlushRangeNoSync(block, sizeof(block));
    DCStoreRange(block, sizeof(block));
    DCStoreRangeNoSync(block, sizeof(block));
    PPCSync();
    VMSetLogStatsCallback(nullptr);
    EXPECT_EQ(3, block[2]);
}
