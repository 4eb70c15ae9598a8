// The camera shake: a damped spring in the view plane whose moving end offsets the view's translation.
#pragma once

#include "global/src/camera/cBaseCamera.h"

class cRumbleFilter : public cCameraFilter {
public:
    // Starts a shake: the moving end jumps to (x, y) from the anchor at the origin; posts GE_RUMBLE_STARTED.
    void Rumble(float x, float y);
    // Everything back to rest; posts GE_RUMBLE_RESET.
    void Reset() override;
    // Adds the moving end's (x, y) to the view's translation.
    void Filter(const zkMatrix4& in, zkMatrix4& out) override;
    // One spring step of at most 0.02 s; posts GE_RUMBLE_RESET each step while the ends are closer than 0.01
    // but not together.
    void Update(float dt) override;
    // The moving end is away from the anchor.
    bool IsDisplaced() const;

    zkVector2 v2Pos0 = {};   // the anchor (massless: never moves)
    zkVector2 v2Pos1 = {};   // the moving end (mass 1)
    zkVector2 v2Vel0 = {};
    zkVector2 v2Vel1 = {};
    zkVector2 v2Force0 = {};
    zkVector2 v2Force1 = {};
    float Ks = 5000.0f;      // spring constant
    float Kd = 10.0f;        // damping constant
};
