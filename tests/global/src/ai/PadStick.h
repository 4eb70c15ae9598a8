// Points a scripted pad's sticks so that a cAIPad slot reads a given field direction and length past the dead
// zone, with the camera unturned.
#pragma once

#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/ai/AIPadManager.h"

// The main stick: `magnitude` 0 is the edge of the dead zone, below 0 inside it.
inline void SetMovementStick(cGlobalPad& pad, u16 direction, float magnitude)
{
    pad.polarAnalogLeft = {static_cast<u16>(direction + 0x4000), g_fMovementDeadZone + magnitude * (1.0f - g_fMovementDeadZone)};
}

// The second stick.
inline void SetCStick(cGlobalPad& pad, u16 direction, float magnitude)
{
    pad.polarAnalogRight = {static_cast<u16>(direction + 0x4000), g_fCStickDeadZone + magnitude * (1.0f - g_fCStickDeadZone)};
}

// Both sticks centred.
inline void CentreSticks(cGlobalPad& pad)
{
    pad.polarAnalogLeft = {0, 0.0f};
    pad.polarAnalogRight = {0, 0.0f};
}
