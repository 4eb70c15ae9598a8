// Stick-flick detection: per pad slot, a history of 16 letters saying where the second stick points, one letter
// per pad update, as the raw material for recognising quick flicks. The history is private to the module.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// The letter recorded when the second stick is not pushed far enough.
constexpr char FLICK_NONE = ' ';

// The camera-relative view of one slot's second stick that the letters come from.
class FlickStickView {
public:
    virtual ~FlickStickView() {}
    // Length past the second-stick dead zone: (r - 0.5) / (1 - 0.5) of the pad's polarAnalogRight (negative
    // inside the dead zone).
    virtual f32 GetCStickMovementStickMagnitude(int slot) = 0;
    // 16-bit angle of the stick relative to the camera (a full turn is 65536).
    virtual u16 GetCStickMovementStickDirection(int slot) = 0;
};

class FlickDetection {
public:
    // Points each ring at its 16 letters and empties it. Once, at start-up.
    static void Initialize();
    // Appends one letter per slot; after every pad update (each fixed step and each frame).
    static void Update();

    // Where the stick is read. Null selects the default view: the pads of cPadManager with no camera turn. The
    // AI's pad manager installs its camera-corrected view here once it exists.
    static void SetStickView(FlickStickView* view);
};
