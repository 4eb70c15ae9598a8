// The replay camera: the replay choreography cuts it between a fixed set of positions round the field (tuning
// values of the global configuration, "replay/camera_*"), chooses what it looks at and which end of the field is
// of interest, and moves it on every frame from the snapshot the replay manager is drawing.
#pragma once

#include "global/src/camera/cBaseCamera.h"

enum ReplayCameraPosition : s32 {
    REPLAY_CAMERA_POSITION_INSIDE_NET = 0,
    REPLAY_CAMERA_POSITION_SIDELINE,
    REPLAY_CAMERA_POSITION_BALL_TO_GOAL,
    REPLAY_CAMERA_POSITION_HIGH_UP,
    REPLAY_CAMERA_POSITION_GENERIC_0,
    REPLAY_CAMERA_POSITION_GENERIC_15 = REPLAY_CAMERA_POSITION_GENERIC_0 + 15,
    REPLAY_CAMERA_POSITION_GENERIC_LAST, // generic number 16
    REPLAY_CAMERA_POSITION_NUM_POSITIONS
};

// What the camera looks at: the mean of the chosen points that exist.
enum ReplayCameraFocus : u32 {
    REPLAY_CAMERA_FOCUS_BALL = 1,
    REPLAY_CAMERA_FOCUS_CURRENT_OR_LAST_OWNER = 2, // the ball's owner, else its previous owner
    REPLAY_CAMERA_FOCUS_NET = 4,                   // the goal of the side of interest
    REPLAY_CAMERA_FOCUS_GOALIE = 8,                // the goalkeeper of the side of interest
};

class ReplayCamera : public cBaseCamera {
public:
    eCameraType GetType() const override { return eCameraType_Replay; }
    // Nothing: the choreography moves the camera with ManualUpdate.
    void Update(float) override {}
    // Looks from mPosition at mLookAt.
    zkMatrix4 GetViewMatrix() const override;
    float GetFOV() const override { return mFov; }
    zkVector3 GetTargetPosition() const override { return mLookAt; }
    zkVector3 GetCameraPosition() const override { return mPosition; }

    // 0: the -x end of the field; anything else: the +x end.
    void SetSideOfInterest(int side) { mSideOfInterest = side; }
    // Unfreezes the camera and jumps to `position` (as seen for the -x end) with its field of view; the next
    // ManualUpdate jumps too.
    void CutTo(ReplayCameraPosition position);
    // Eases toward the focus and the position of mCamPos, and changes the field of view by mDeltaFov degrees a
    // second (kept within 10 to 120). Nothing while frozen or without a snapshot being drawn.
    void ManualUpdate(float dt);
    // The place of `position` for the end of side factor f (-1 the -x end, +1 the +x end), kept inside the
    // configured box round the field.
    zkVector3 GetPosition(ReplayCameraPosition position, float f) const;
    // The field of view of `position`, degrees.
    float GetFov(ReplayCameraPosition position) const;
    // Nothing (the presentation calls it every frame).
    void UpdateTweakMode() {}

    float mDeltaFov = 0.0f; // degrees a second; positive narrows the view
    float mFov = 50.0f;     // degrees
    s32 mSideOfInterest = 0;
    bool mNoDampenForOneUpdate = false;
    bool mFrozen = false;
    u32 mFocus = REPLAY_CAMERA_FOCUS_BALL; // ReplayCameraFocus bits
    ReplayCameraPosition mCamPos = REPLAY_CAMERA_POSITION_SIDELINE;
    zkVector3 mPosition = {{{0.0f, 0.0f, 2.0f}}};
    zkVector3 mLookAt = {{{0.0f, 0.0f, 1.0f}}};
    mutable zkMatrix4 mViewMatrix = IdentityView(); // rebuilt by GetViewMatrix

private:
    float SideFactor() const { return mSideOfInterest == 0 ? -1.0f : 1.0f; }
    // The mean of the focus points the snapshot has.
    zkVector3 FocusPoint() const;
};
