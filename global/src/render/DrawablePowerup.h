// What is drawn of one thrown power-up (puck, slick, bomb ...) at one fixed step, by its slot number 0-149: the
// live power-up registered under "powerup_generated_<slot>" and the world object of that name that carries its
// model. Power-ups are recorded at a third of the step rate, so they blend with the interval-3 factor.
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/render/DrawableObject.h"

class DrawablePowerup {
public:
    static constexpr int kNumSlots = 150;

    // The name hash of slot n's power-up and world object: "powerup_generated_<n>", lower-case hashed.
    static u32 SlotHash(int slot);

    // From the live power-up of the slot; an empty slot only clears mVisible.
    void Grab(int slot);
    // This = a and b blended by blend[2]; only a visible result takes new values.
    void Blend(const f32 (&blend)[3], const DrawablePowerup& a, const DrawablePowerup& b);
    // The record in replay frames, at interval 3: the visible flag, and the rest only when visible.
    template <typename Frame>
    void Replay(Frame& f);
    // Places and shows (or hides) the slot's world object and, when visible, draws it and its blob shadow.
    void Render(int slot) const;

    s8 mType = -1;
    f32 mScale = 1.0f;
    f32 mRadius = 0.0f;
    bool mVisible = false;
    zkVector3 mPosition = {};
    u16 mOrientation = 0;
};

// The blob shadow of a power-up of `radius` (drawn as the ball's ground disc).
BallShadowParams PowerupShadow(f32 radius);
