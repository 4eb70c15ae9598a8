// Ticks from the platform's time base.
#include "engine/global/src/core/zkTicker.h"

#include "platform/os/OS.h"

void zkInitTicker()
{
}

u32 zkGetTicker()
{
    return OSGetTick();
}

f32 zkGetTickerDifference(u32 start_ticks, u32 end_ticks)
{
    const u32 d = end_ticks - start_ticks;
    const u32 rate = (OS_BUS_CLOCK / 4) / 125000u; // ticks per 8 microseconds
    const u32 us = (d * 8u) / rate;
    return static_cast<f32>(us) * 0.001f;
}
