// Timer conversions between seconds and 1/1024 s units.
#include "engine/global/src/clock/zkTimer.h"

// Float to unsigned, truncating toward zero and saturating: negative and NaN give 0, 2^32 and above the maximum.
static u32 SaturateToU32(f32 value)
{
    if (!(value > 0.0f))
        return 0u;
    if (value >= 4294967296.0f)
        return 0xFFFFFFFFu;
    return static_cast<u32>(value);
}

// Seconds to units, rounded to the nearest unit (the arithmetic is single precision on purpose).
static u32 SecondsToUnits(f32 seconds)
{
    return SaturateToU32(seconds * 1024.0f + 0.5f);
}

void Timer::SetSeconds(float seconds)
{
    m_uPackedTime = SecondsToUnits(seconds);
}

float Timer::GetSeconds() const
{
    return static_cast<f32>(m_uPackedTime) * (1.0f / 1024.0f);
}

bool Timer::Countup(float step, float limit)
{
    const f32 sum = static_cast<f32>(m_uPackedTime) + static_cast<f32>(SecondsToUnits(step));
    m_uPackedTime = SaturateToU32(sum);
    return GetSeconds() >= limit;
}

bool Timer::Countdown(float step, float limit)
{
    if (m_uPackedTime == 0)
        return true;
    const u32 units = SecondsToUnits(step);
    m_uPackedTime = units >= m_uPackedTime ? 0u : m_uPackedTime - units;
    return GetSeconds() <= limit;
}
