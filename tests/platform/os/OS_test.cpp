// The console type and the time base's sources.
#include "platform/os/OS.h"

#include <gtest/gtest.h>

// Sets process-wide state of the OS layer, such as the devkit flag, the time source and the
// progressive mode, and reads it back through the matching getters. The report tests capture
// stderr instead and compare what was written. Because the state outlives a test, the time test
// puts the real source back at its end.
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
    // The virtual clock's starting value is not assumed; the later checks are relative to this
    // reading.
    const u64 before = OSGetTime();
    EXPECT_EQ(before, OSGetTime());
    OSAdvanceTime(OS_TIMER_CLOCK);
    EXPECT_EQ(before + OS_TIMER_CLOCK, OSGetTime());
    // The tick is the low 32 bits of the 64-bit time, hence the cast.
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

// Reports carry bytes from files, file names and scripts: every control byte reaches the terminal as \xNN.
TEST(OSReport, EscapesBytesThatAreNotPrintable)
{
    // Newline and tab pass through unchanged while a carriage return becomes \x0d. The last case
    // starts with neither Error nor Warning and prints nothing.
    const struct {
        const char* mpText;
        const char* mpWant;
    } cases[] = {
        {"Error: plain text\n", "Error: plain text\n"},
        {"Error: pad script line 1: unknown button \"\x1b[2J\"\n",
         "Error: pad script line 1: unknown button \"\\x1b[2J\"\n"},
        {"Warning: a\rb\x7f\xff\x01\tc\n", "Warning: a\\x0db\\x7f\\xff\\x01\tc\n"},
        {"debug text \x1b nobody sees\n", ""},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        OSReport("%s", c.mpText);
        EXPECT_EQ(c.mpWant, testing::internal::GetCapturedStderr()) << c.mpText;
    }
}

TEST(OSReport, WritesALongReportWhole)
{
    // Long enough to show up a short fixed buffer; the escape byte after it proves that the tail
    // is still processed.
    const std::string name(3000, 'n');
    testing::internal::CaptureStderr();
    OSReport("Error: %s\x1b\n", name.c_str());
    EXPECT_EQ("Error: " + name + "\\x1b\n", testing::internal::GetCapturedStderr());
}
