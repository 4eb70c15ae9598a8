// The AI's view of the four controllers. (Stand-in until the AI lands: a pad's stick answers are set by tests.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

class cGlobalPad;

// A fielder's view of a human controller.
class cAIPad {
public:
    // The movement stick's direction in field space (16-bit angle).
    u16 GetMovementStickDirection() const { return mStickDirection; }
    // 0 (centred, inside the dead zone) to 1.
    float GetMovementStickMagnitude() const { return mStickMagnitude; }
    // The turbo trigger pressed past a fifth of its travel.
    bool IsTurboPressed() const;

    cGlobalPad* m_pGlobalPad = nullptr; // the human controller (set by the AI; the engine may replace pads)
    u16 mStickDirection = 0;      // stand-in answers
    float mStickMagnitude = 0.0f;
};

class AIPadManager {
public:
    // Prepares the AI's pads (once at start-up).
    static void Startup();
    static bool s_bStarted;
    // The four controller slots; a human player's controller points to one of them.
    static cAIPad mAIPads[4];
};
