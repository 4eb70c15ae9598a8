// The AI's view of the four controllers: each slot turns its controller's sticks into field directions through
// the camera and rescales their length past the dead zones. A player bound to a controller points at a slot.
#pragma once

#include "engine/global/src/core/zkTypes.h"

class cGlobalPad;

// Dead zones of the main and the second stick.
extern float g_fMovementDeadZone;
extern float g_fCStickDeadZone;

// A fielder's camera-corrected view of one controller.
class cAIPad {
public:
    // The movement stick's direction in field space (16-bit angle): its polar angle turned by the camera.
    u16 GetMovementStickDirection() const;
    // (radius - dead zone) / (1 - dead zone), not clamped: negative inside the dead zone, so only a value above 0
    // counts as pushed. A slot without a pad reads as a centred stick.
    float GetMovementStickMagnitude() const;
    // The same for the second stick.
    u16 GetCStickMovementStickDirection() const;
    float GetCStickMovementStickMagnitude() const;
    // The turbo trigger pressed past a fifth of its travel.
    bool IsTurboPressed() const;

    cGlobalPad* m_pGlobalPad = nullptr; // the controller; null until start-up fills the slot
};

class AIPadManager {
public:
    // Slot n takes controller n's pad, and the stick-flick detection reads the second sticks through the slots.
    static void Startup();
    // The four controller slots; a human player's controller points to one of them.
    static cAIPad mAIPads[4];
};
