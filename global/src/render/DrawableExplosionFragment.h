// What is drawn of one flying piece of a sideline explodable at one fixed step, by its fragment handle 0-19:
// where it is, how it is turned, which model it shows and how far it has faded. Pieces are recorded at a third
// of the step rate, so they blend with the interval-3 factor.
#pragma once

#include "engine/global/src/math/math.h"

class DrawableExplosionFragment {
public:
    // From the piece holding mID; none clears mVisible.
    void Grab();
    // This = a and b blended by blend[2]; pieces of different models blend invisible.
    void Blend(const f32 (&blend)[3], const DrawableExplosionFragment& a, const DrawableExplosionFragment& b);
    // The record in replay frames, at interval 3: the visible flag, and the rest only when visible.
    template <typename Frame>
    void Replay(Frame& f);
    // Places the world object of the piece's model, fades it and draws it when visible.
    void Render() const;

    u16 mID = 0;
    bool mVisible = false;
    f32 mOpacity = 1.0f;
    zkVector3 mPosition = {};
    zkQuaternion mOrientation = {{{0.0f, 0.0f, 0.0f, 1.0f}}};
    u32 mFragmentModelHash = 0;
    void* mpPhysicsObject = nullptr;
};
