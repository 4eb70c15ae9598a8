// Passive fielder stand-in.
#include "global/src/ai/cFielder.h"

#include "engine/global/src/core/zkCallTrace.h"

void cFielder::ClearTimers()
{
    zkCallTrace::Record("cFielder::ClearTimers", static_cast<f32>(mIndex));
}

void cFielder::ThrowPowerup()
{
    zkCallTrace::Record("cFielder::ThrowPowerup", static_cast<f32>(mIndex));
}

void cFielder::DoSpeedBoost()
{
    zkCallTrace::Record("cFielder::DoSpeedBoost", static_cast<f32>(mIndex));
}
