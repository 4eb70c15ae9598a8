// Instance animation: one attribute of one instance driven through keyframes on cubic Bezier segments, evaluated
// by its slide every frame. Opacity animations of instances named "sfx..." are sound markers: invisible, and a
// fade below alpha 204 plays the marker's front-end sound through the hook below.
#pragma once

#include "engine/global/src/core/zkTypes.h"

struct TLInstance;

enum AnimType : s32 {
    eAnimPosition = 1,
    eAnimRotation = 2,
    eAnimScale = 3,
    eAnimPivot = 4,
    eAnimColor = 5,
    eAnimOpacity = 6
};

// m_cast_type: one value per key (fAnimationKeyframe) or three (v3AnimationKeyframe).
enum : u16 { FEAC_FLOAT = 0, FEAC_VECTOR3 = 1 };

// m_fControl1 of -1.0 marks a key after which the value holds.
constexpr f32 kFEHoldControl = -1.0f;

struct FEAnimationKeyframe {
    f32 m_fPoint = 0.0f;
    f32 m_fControl1 = 0.0f;
    f32 m_fControl2 = 0.0f;
    f32 m_fTime = 0.0f;
};

struct fAnimationKeyframe {
    FEAnimationKeyframe key;
    fAnimationKeyframe* next = nullptr;
    fAnimationKeyframe* prev = nullptr;
};

// Only the x key's time is used.
struct v3AnimationKeyframe {
    FEAnimationKeyframe x, y, z;
    v3AnimationKeyframe* next = nullptr;
    v3AnimationKeyframe* prev = nullptr;
};

struct FEAnimation {
    FEAnimation* next = nullptr;
    FEAnimation* prev = nullptr;
    TLInstance* m_pTLInstanceTarget = nullptr;
    u16 m_cast_type = FEAC_FLOAT;
    s32 m_type = eAnimOpacity;
    // Ring of keys ordered by time (its pointer names the last key); the kind follows m_cast_type.
    fAnimationKeyframe* m_pFloatKeys = nullptr;
    v3AnimationKeyframe* m_pVectorKeys = nullptr;

    // Evaluates at slide time t and writes the result into the target.
    void Update(f32 t);
    void AnimateTargetAtTimeWithVector3(f32 t);
    void AnimateTargetAtTimeWithFloat(f32 t);
};

// The value of the segment from key p to key k at time t: the cubic Bezier of p's point, p's two controls and
// k's point, at the unclamped parameter (t - p.time) / (k.time - p.time). Keys of equal time give k's point.
f32 FESegmentValue(const FEAnimationKeyframe& p, const FEAnimationKeyframe& k, f32 t, f32 pTime, f32 kTime);

// The front-end sound of a marker, by the lower hash of its name and the flag to pass on. The game installs it
// at start-up (FEAudio); none installed: markers are silent.
using FEMarkerSoundHook = void (*)(u32 hash, bool flag);
void FESetMarkerSoundHook(FEMarkerSoundHook hook);
