// The retrace: real time paced to the field rate, or a virtual step of the OS time base.
#include "platform/vi/VI.h"

#include "platform/os/OS.h"

#include <ctime>

namespace {

u32 s_fieldRate = 60;
bool s_headless = false;
u32 s_retraceCount = 0;
u64 s_nextRetrace = 0;
VIRetraceCallback s_postRetrace = nullptr;

void SleepTicks(u64 ticks)
{
    const u64 nanos = ticks * 1000000000u / OS_TIMER_CLOCK;
    timespec ts{static_cast<time_t>(nanos / 1000000000u), static_cast<long>(nanos % 1000000000u)};
    nanosleep(&ts, nullptr);
}

} // namespace

u32 VIGetFieldRate()
{
    return s_fieldRate;
}

void VISetFieldRate(u32 rate)
{
    s_fieldRate = rate == 50 ? 50 : 60;
}

void VISetHeadless(bool headless)
{
    s_headless = headless;
    OSSetTimeSource(headless ? OSTimeSource::Virtual : OSTimeSource::Real);
}

bool VIIsHeadless()
{
    return s_headless;
}

void VIWaitForRetrace()
{
    const u64 field = OS_TIMER_CLOCK / s_fieldRate;
    ++s_retraceCount;
    if (OSGetTimeSource() == OSTimeSource::Virtual) {
        OSAdvanceTime(field);
    } else {
        const u64 now = OSGetTime();
        if (s_nextRetrace <= now || s_nextRetrace > now + 4 * field) {
            // Late (or first call): re-align to now rather than rushing to catch up.
            s_nextRetrace = now + field;
        }
        if (s_nextRetrace > now)
            SleepTicks(s_nextRetrace - now);
        s_nextRetrace += field;
    }
    if (s_postRetrace)
        s_postRetrace(s_retraceCount);
}

VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback callback)
{
    VIRetraceCallback previous = s_postRetrace;
    s_postRetrace = callback;
    return previous;
}

u32 VIGetRetraceCount()
{
    return s_retraceCount;
}
