// The video interface: TV format, frame-buffer selection and blanking latched at VIFlush, and the retrace,
// either real time paced to the field rate or a virtual step of the OS time base. In real time, retraces whose
// time has passed run at the next VI call, so the retrace count follows the fields that have elapsed.
#include "platform/vi/VI.h"
#include "platform/vi/VIInternal.h"

#include "platform/os/OS.h"

#include <ctime>

namespace {

u32 s_fieldRate = 60;
bool s_headless = false;
u32 s_retraceCount = 0;
u64 s_nextRetrace = 0;
bool s_timed = false;       // s_nextRetrace is set (real time)
bool s_inRetrace = false;   // callbacks are running: VI calls they make do not start further retraces

// Retraces run at one VI call at most; further elapsed fields are only counted.
constexpr u64 kMaxCatchUp = 4;

u32 s_tvFormat = VI_NTSC;
bool s_dtv = false;
const GXRenderModeObj* s_mode = nullptr;

// What the caller set, what VIFlush latched, and what the last retrace scanned out.
void* s_pendingXfb = nullptr;
bool s_pendingBlack = false;
void* s_flushedXfb = nullptr;
bool s_flushedBlack = false;
void* s_currentXfb = nullptr;
bool s_currentBlack = false;

VIRetraceCallback s_preCb = nullptr;
VIRetraceCallback s_postCb = nullptr;
VIPresentHook s_present = nullptr;
VIRetraceCallback s_hooks[VI_MAX_RETRACE_HOOKS] = {};
int s_hookCount = 0;

void SleepTicks(u64 ticks)
{
    const u64 nanos = ticks * 1000000000u / OS_TIMER_CLOCK;
    timespec ts{static_cast<time_t>(nanos / 1000000000u), static_cast<long>(nanos % 1000000000u)};
    nanosleep(&ts, nullptr);
}

u64 FieldTicks()
{
    return OS_TIMER_CLOCK / s_fieldRate;
}

// One retrace: the callbacks bracket the scan-out of what VIFlush latched; then the platform hooks.
void RunRetrace()
{
    s_inRetrace = true;
    ++s_retraceCount;
    if (s_preCb != nullptr)
        s_preCb(s_retraceCount);
    s_currentXfb = s_flushedXfb;
    s_currentBlack = s_flushedBlack;
    if (s_present != nullptr)
        s_present(s_currentXfb, s_currentBlack);
    if (s_postCb != nullptr)
        s_postCb(s_retraceCount);
    // A hook may remove itself or another while it runs: walk a copy.
    VIRetraceCallback hooks[VI_MAX_RETRACE_HOOKS];
    const int count = s_hookCount;
    for (int i = 0; i < count; ++i)
        hooks[i] = s_hooks[i];
    for (int i = 0; i < count; ++i)
        hooks[i](s_retraceCount);
    s_inRetrace = false;
}

// Real time: runs the retraces whose time has passed. The first call (or a clock that went back) starts the
// field clock instead.
void CatchUp()
{
    if (s_inRetrace || OSGetTimeSource() == OSTimeSource::Virtual)
        return;
    const u64 field = FieldTicks();
    const u64 now = OSGetTime();
    if (!s_timed || s_nextRetrace > now + 4 * field) {
        s_nextRetrace = now + field;
        s_timed = true;
        return;
    }
    if (now < s_nextRetrace)
        return;
    u64 due = (now - s_nextRetrace) / field + 1;
    if (due > kMaxCatchUp) {
        const u64 skipped = due - kMaxCatchUp;
        s_retraceCount += static_cast<u32>(skipped);
        s_nextRetrace += skipped * field;
        due = kMaxCatchUp;
    }
    for (; due > 0; --due) {
        s_nextRetrace += field;
        RunRetrace();
    }
}

} // namespace

void VIInit()
{
    s_pendingXfb = s_flushedXfb = s_currentXfb = nullptr;
    s_pendingBlack = s_flushedBlack = s_currentBlack = false;
    s_preCb = s_postCb = nullptr;
    s_mode = nullptr;
}

void VIConfigure(const GXRenderModeObj* rm)
{
    if (rm == nullptr)
        return;
    s_mode = rm;
    VISetFieldRate(rm->viTVmode / 4 == VI_PAL ? 50 : 60);
}

const GXRenderModeObj* VIGetConfiguredMode()
{
    return s_mode;
}

u32 VIGetTvFormat()
{
    return s_tvFormat;
}

void VISetTvFormat(u32 format)
{
    s_tvFormat = format <= VI_EURGB60 ? format : VI_NTSC;
}

u32 VIGetDTVStatus()
{
    return s_dtv ? 1u : 0u;
}

void VISetDTVStatus(bool progressive)
{
    s_dtv = progressive;
}

void VISetNextFrameBuffer(void* xfb)
{
    CatchUp();
    s_pendingXfb = xfb;
}

void VISetBlack(bool black)
{
    CatchUp();
    s_pendingBlack = black;
}

void VIFlush()
{
    CatchUp();
    s_flushedXfb = s_pendingXfb;
    s_flushedBlack = s_pendingBlack;
}

void* VIGetNextFrameBuffer()
{
    CatchUp();
    return s_flushedXfb;
}

void* VIGetCurrentFrameBuffer()
{
    CatchUp();
    return s_currentXfb;
}

bool VIGetBlack()
{
    CatchUp();
    return s_currentBlack;
}

VIRetraceCallback VISetPreRetraceCallback(VIRetraceCallback cb)
{
    const VIRetraceCallback old = s_preCb;
    s_preCb = cb;
    return old;
}

VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback cb)
{
    const VIRetraceCallback old = s_postCb;
    s_postCb = cb;
    return old;
}

void VIPresentNow()
{
    if (s_present != nullptr)
        s_present(s_currentXfb, s_currentBlack);
}

VIPresentHook VISetPresentHook(VIPresentHook hook)
{
    const VIPresentHook old = s_present;
    s_present = hook;
    return old;
}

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
    s_timed = false;
}

bool VIIsHeadless()
{
    return s_headless;
}

void VIWaitForRetrace()
{
    if (OSGetTimeSource() == OSTimeSource::Virtual) {
        OSAdvanceTime(FieldTicks());
        RunRetrace();
        return;
    }
    // Retraces already due run first; then the next one is waited for.
    CatchUp();
    const u64 now = OSGetTime();
    if (s_nextRetrace > now)
        SleepTicks(s_nextRetrace - now);
    s_nextRetrace += FieldTicks();
    RunRetrace();
}

bool VIAddRetraceHook(VIRetraceCallback hook)
{
    if (hook == nullptr)
        return false;
    for (int i = 0; i < s_hookCount; ++i) {
        if (s_hooks[i] == hook)
            return true;
    }
    if (s_hookCount == VI_MAX_RETRACE_HOOKS)
        return false;
    s_hooks[s_hookCount++] = hook;
    return true;
}

void VIRemoveRetraceHook(VIRetraceCallback hook)
{
    for (int i = 0; i < s_hookCount; ++i) {
        if (s_hooks[i] == hook) {
            for (int j = i + 1; j < s_hookCount; ++j)
                s_hooks[j - 1] = s_hooks[j];
            --s_hookCount;
            return;
        }
    }
}

u32 VIGetRetraceCount()
{
    CatchUp();
    return s_retraceCount;
}
