// The sideline camera operator (and, with another model, a camera on a stand): a fixed stadium character playing
// its idle clip whose camera joint turns after the ball.
#pragma once

#include "global/src/world/SkinAnimatedNPC.h"

class cHeadTrack;

class CameraGuy : public SkinAnimatedNPC {
public:
    // Half a turn each side of the operator's facing is watched; the camera turns at most about 160 degrees
    // and tilts at most about 75 degrees (16-bit angles).
    static constexpr u16 g_aCameraOOIConstraint = 0x8000;
    static constexpr int g_nCameraSpinMax = 29127;
    static constexpr int g_nCameraTiltMax = 13653;
    // The skeleton node the camera hangs from.
    static constexpr s32 kCameraNode = 1;

    CameraGuy(cSHierarchy& skeleton, int modelID);
    ~CameraGuy() override;

    SkinAnimatedNPC_Type GetSkinAnimatedNPC_Type() const override { return SkinAnimatedNPC_CAMERA_GUY; }
    // The pose, then the ball of the snapshot being drawn becomes the camera's target (outside a drawn snapshot
    // the target stays where it was).
    void Update(float dt) override;
    // Installs the camera joint's turn on node 1 (the manager calls it right after construction).
    virtual void Init();
    // Plays `clip` cyclically, cross-fading over 0.2 s.
    void SetIdleAnim(cSAnim& clip);

    cHeadTrack* mpHeadTrack = nullptr; // owned

private:
    static void HeadTrackUpdateCallback(uintptr_t self, uintptr_t, cPoseAccumulator* pose, s32 node, s32);

    float mfStep = 0.0f; // the last update's time step, which the turn is smoothed over
};
