// The host calendar clock: fields in their ranges and agreeing with the C library; a fixed time for tests.
#include "platform/os/OSCalendarTime.h"

#include <gtest/gtest.h>

#include <ctime>

// Reads the calendar clock twice over, once against the C library's local time and once against a
// fixed time set through the override. The override is shared by later calls until null is passed,
// so a test that sets it must clear it again.
TEST(OSGetHostCalendarTime, GivesTheLocalDateWithMonthsFromZeroAndTheFullYear)
{
    const std::time_t before = std::time(nullptr);
    OSCalendarTime t;
    OSGetHostCalendarTime(&t);
    // tm_year counts from 1900, so the check adds that back; tm_mon already starts at 0.
    tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(local.tm_year + 1900, t.year);
    EXPECT_EQ(local.tm_mon, t.mon);
    EXPECT_EQ(local.tm_mday, t.mday);
    EXPECT_EQ(local.tm_wday, t.wday);
    EXPECT_EQ(local.tm_yday, t.yday);
    EXPECT_GE(t.msec, 0);
    EXPECT_LE(t.msec, 999);
    EXPECT_GE(t.usec, 0);
    EXPECT_LE(t.usec, 999);
}

TEST(OSGetHostCalendarTime, ATestCanFixIt)
{
    // December is month 11, and its 24th in a 365-day year is day 357 counting from 0.
    const OSCalendarTime fixed{1, 2, 3, 24, 11, 2026, 4, 357, 5, 6};
    OSSetHostCalendarOverride(&fixed);
    OSCalendarTime t;
    OSGetHostCalendarTime(&t);
    OSSetHostCalendarOverride(nullptr);
    EXPECT_EQ(24, t.mday);
    EXPECT_EQ(11, t.mon);
    EXPECT_EQ(2026, t.year);
    EXPECT_EQ(6, t.usec);
    OSGetHostCalendarTime(&t);
    EXPECT_GE(t.year, 2024) << "the host clock again";
}
