// The host's calendar clock.
#include "platform/os/OSCalendarTime.h"

#include <ctime>
#include <optional>

namespace {
// Holds its own copy of the fixed time; empty means the host clock is read.
std::optional<OSCalendarTime> s_override;
} // namespace

void OSGetHostCalendarTime(OSCalendarTime* pTime)
{
    if (s_override) {
        *pTime = *s_override;
        return;
    }
    timespec now{};
    // One reading supplies both the date and the fractions, so they belong to the same instant.
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    pTime->sec = local.tm_sec;
    pTime->min = local.tm_min;
    pTime->hour = local.tm_hour;
    pTime->mday = local.tm_mday;
    pTime->mon = local.tm_mon;
    // tm_year counts from 1900.
    pTime->year = local.tm_year + 1900;
    pTime->wday = local.tm_wday;
    pTime->yday = local.tm_yday;
    pTime->msec = static_cast<s32>(now.tv_nsec / 1000000);
    // The microseconds within the millisecond, 0-999: 123456789 ns gives msec 123 and usec 456.
    pTime->usec = static_cast<s32>(now.tv_nsec / 1000 % 1000);
}

void OSSetHostCalendarOverride(const OSCalendarTime* pFixed)
{
    if (pFixed != nullptr)
        s_override = *pFixed;
    else
        s_override.reset();
}
