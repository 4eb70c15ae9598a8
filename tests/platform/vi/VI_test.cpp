// The virtual retrace: headless runs advance the time base by exactly one field a frame.
#include "platform/os/OS.h"
#include "platform/vi/VI.h"

#include <gtest/gtest.h>

TEST(VIWaitForRetrace, VirtualRetraceAdvancesOneField)
{
    VISetHeadless(true);
    for (u32 rate : {60u, 50u}) {
        VISetFieldRate(rate);
        const u64 before = OSGetTime();
        const u32 count = VIGetRetraceCount();
        VIWaitForRetrace();
        VIWaitForRetrace();
        EXPECT_EQ(2 * (OS_TIMER_CLOCK / rate), OSGetTime() - before) << rate;
        EXPECT_EQ(count + 2, VIGetRetraceCount());
    }
    VISetFieldRate(60);
    VISetHeadless(false);
}

TEST(OSGetConsoleType, DevKitBit)
{
    OSSetDevKit(true);
    EXPECT_NE(0u, OSGetConsoleType() & OS_CONSOLE_DEVKIT);
    OSSetDevKit(false);
    EXPECT_EQ(0u, OSGetConsoleType() & OS_CONSOLE_DEVKIT);
}
