// What is drawn of the match ball at one fixed step: position, orientation, velocity and who owns, owned, was
// passed or last touched it. The ball's world object is drawn three times a frame: normally, as a short trail
// of translucent copies sweeping from the orientation of the previous blend to this one (a spin blur), and as a
// lighting pass.
#pragma once

#include "engine/global/src/math/math.h"

class DrawableCharacter;
class DrawableObject;
class RenderSnapshot;

class DrawableBall {
public:
    // From the match ball (nothing without one). mPrevOrientation is kept.
    void Grab();
    // This = a and b blended by blend[0]; the owner indices come from b, the last toucher is kept.
    void Blend(const f32 (&blend)[3], const DrawableBall& a, const DrawableBall& b);
    // On a character drawable's ball joint (cut-scenes put the ball in hands and at feet).
    void EvaluateFrom(const DrawableCharacter& character);
    // The record in replay frames, every member at interval 1.
    template <typename Frame>
    void Replay(Frame& f);
    // The character drawable of this snapshot with that table index, null for -1 or none.
    const DrawableCharacter* IndexToPlayer(int index) const;
    // Draws the match ball's world object (nothing without a match ball or its object).
    void Render() const;
    // The three passes onto `object`, with `viewAxis` the view's z axis.
    void RenderOnto(DrawableObject& object, const zkVector3& viewAxis) const;

    RenderSnapshot* mRenderSnapshot = nullptr;
    bool mVisible = true;
    s8 mLastTouchIndex = -1;
    s8 mOwnerIndex = -1;
    s8 mPrevOwnerIndex = -1;
    s8 mPassTargetIndex = -1;
    zkVector3 mVelocity = {};
    zkVector3 mPosition = {};
    zkQuaternion mOrientation = {{{0.0f, 0.0f, 0.0f, 1.0f}}};
    zkQuaternion mPrevOrientation = {{{0.0f, 0.0f, 0.0f, 1.0f}}};
};

// Blur tuning: copies, the first copy's extra opacity and the opacity scale.
extern s32 g_nMotionBlurDivs;
extern f32 g_fMotionBlurAlpha0;
extern f32 g_fMotionBlurAlphaScale;
// The opacity of the blur copy being drawn (0 draws nothing).
extern f32 g_fBallBlur;
