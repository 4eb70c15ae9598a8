// The console's calendar time record: a broken-down date and time.
#pragma once

#include "platform/base/PlatformTypes.h"

struct OSCalendarTime {
    s32 sec = 0;  // 0-59
    s32 min = 0;  // 0-59
    s32 hour = 0; // 0-23
    s32 mday = 0; // day of the month, 1-31
    s32 mon = 0;  // month, 0-11
    s32 year = 0;
    s32 wday = 0; // day of the week, 0 Sunday
    s32 yday = 0; // day of the year, from 0
    s32 msec = 0;
    s32 usec = 0;
};

// The host's local date and time now (the console's calendar clock): month 0-11, full year, weekday 0 Sunday,
// day of the year from 0.
void OSGetHostCalendarTime(OSCalendarTime* pTime);
// Tests: every later OSGetHostCalendarTime answers `*pFixed` (null restores the host clock).
void OSSetHostCalendarOverride(const OSCalendarTime* pFixed);
