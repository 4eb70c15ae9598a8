// The engine's time source: console ticks and the difference between two readings in milliseconds.
#pragma once

#include "engine/global/src/core/zkTypes.h"

void zkInitTicker();
// The low 32 bits of the time base.
u32 zkGetTicker();
// Milliseconds from `start_ticks` to `end_ticks`, in whole microseconds. The difference is unsigned, so a
// wrap of the counter between the readings is harmless; exact for intervals up to 2^29 ticks.
f32 zkGetTickerDifference(u32 start_ticks, u32 end_ticks);
