// The controller library: reads through the selected backend, the stick clamp, motors, and sampling after each
// video retrace.
#include "platform/pad/PAD.h"

#include "platform/pad/PAD_local.h"
#include "platform/vi/VIInternal.h"

#include <cmath>
#include <cstring>

namespace {

padBackend* s_backend = nullptr; // null: the SDL backend
PADSamplingCallback s_callback = nullptr;

padBackend* Backend()
{
    return s_backend ? s_backend : PADSDLBackend();
}

void SampleAfterRetrace(u32)
{
    if (s_callback)
        s_callback();
}

// Takes the dead zone off the stick's length and caps it at the radius; the direction is kept.
void ClampStick(s8& x, s8& y, s32 radius)
{
    const f32 fx = static_cast<f32>(x);
    const f32 fy = static_cast<f32>(y);
    const f32 length = std::sqrt(fx * fx + fy * fy);
    if (length <= static_cast<f32>(PAD_STICK_DEAD_ZONE)) {
        x = 0;
        y = 0;
        return;
    }
    f32 clamped = length - static_cast<f32>(PAD_STICK_DEAD_ZONE);
    if (clamped > static_cast<f32>(radius))
        clamped = static_cast<f32>(radius);
    // |component| <= length, so the scaled value stays within +-radius and fits s8.
    const f32 scale = clamped / length;
    x = static_cast<s8>(std::lround(fx * scale));
    y = static_cast<s8>(std::lround(fy * scale));
}

} // namespace

u32 PADRead(PADStatus status[PAD_MAX_CONTROLLERS])
{
    std::memset(status, 0, sizeof(PADStatus) * PAD_MAX_CONTROLLERS);
    Backend()->Read(status);
    u32 answered = 0;
    for (s32 port = 0; port < PAD_MAX_CONTROLLERS; ++port) {
        if (status[port].err == PAD_ERR_NONE)
            answered |= PAD_CHAN0_BIT >> port;
    }
    return answered;
}

void PADClampCircle(PADStatus status[PAD_MAX_CONTROLLERS])
{
    for (s32 port = 0; port < PAD_MAX_CONTROLLERS; ++port) {
        ClampStick(status[port].stickX, status[port].stickY, PAD_STICK_RADIUS);
        ClampStick(status[port].substickX, status[port].substickY, PAD_SUBSTICK_RADIUS);
    }
}

bool PADReset(u32 mask)
{
    Backend()->Reset(mask);
    return true;
}

void PADControlMotor(s32 chan, u32 command)
{
    if (chan < 0 || chan >= PAD_MAX_CONTROLLERS || command > PAD_MOTOR_STOP_HARD)
        return;
    Backend()->ControlMotor(chan, command);
}

PADSamplingCallback PADSetSamplingCallback(PADSamplingCallback callback)
{
    PADSamplingCallback previous = s_callback;
    s_callback = callback;
    if (callback != nullptr)
        VIAddRetraceHook(SampleAfterRetrace);
    else
        VIRemoveRetraceHook(SampleAfterRetrace);
    return previous;
}

void SISetSamplingRate(u32)
{
    // Sampling follows the video retrace whatever the rate.
}

padBackend* PADSetBackend(padBackend* backend)
{
    padBackend* previous = s_backend;
    s_backend = backend;
    return previous;
}
