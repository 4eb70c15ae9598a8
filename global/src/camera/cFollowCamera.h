// The follow camera: controller 0 steers it round a point of interest (the ball, the player controller 0
// controls, a drawable of the snapshot being drawn, or a chosen character), with smoothing, zoom and an
// automatic turn that keeps up with movement across the view. The animation viewer follows one character.
#pragma once

#include "global/src/camera/cBaseCamera.h"

class cCharacter;
class cGlobalPad;

enum FollowTarget : s32 {
    FOLLOW_BALL = 0,
    FOLLOW_CHARACTER,             // the player controller 0 controls, home team first
    FOLLOW_SELECTABLE,            // a drawable of the drawn snapshot, chosen with left and right on controller 0
    FOLLOW_ANIM_VIEWER_CHARACTER, // a point the animation viewer sets
};

class cFollowCamera : public cBaseCamera {
public:
    explicit cFollowCamera(FollowTarget target) : m_FollowTarget(target) {}
    // The ball camera's type for FOLLOW_BALL, else the character camera's.
    eCameraType GetType() const override;
    // Shows the identity view while controller 0 is unplugged or there is nothing to follow; keeps its view
    // while a selectable target has no snapshot to choose from.
    void Update(float dt) override;
    zkMatrix4 GetViewMatrix() const override { return m_matView; }
    zkVector3 GetTargetPosition() const override { return m_v3OOIDampened; }
    zkVector3 GetCameraPosition() const override { return m_v3CameraPosition; }

    // The selectable target's index lives for the program; tests start it again at 0.
    static void ResetSelectedTarget() { currentlySelectedTarget = 0; }
    static s32 currentlySelectedTarget;

    FollowTarget m_FollowTarget;
    zkMatrix4 m_matView = IdentityView();
    zkVector3 m_v3CameraPosition = {};
    zkVector3 m_v3OOI = {};             // the point followed, lifted by more the farther the camera is
    zkVector3 m_v3OOIDampened = {};     // the smoothed point: the look-at point
    zkVector3 m_v3OOIDampenedPrev = {}; // the smoothed point of the previous update
    u16 m_aFacingDirection = 0;         // turn about the vertical through the point
    u16 m_aPitch = 0x1000;              // elevation above the point
    float m_fOOIDistance = 5.0f;
    bool m_bPitchLimits = true;
    bool m_bControlsLocked = false; // the zoom is locked (X held and Y pressed, or Y held and X pressed)

private:
    // The point of interest for this update, unlifted; false when there is nothing to follow.
    bool FindPointOfInterest(float dt, cGlobalPad& pad);
    // Turns the facing with the movement of the smoothed point across the previous view.
    void AutoTurn();
};

// A follow camera round a chosen character, with free pitch.
class cAnimViewerCamera : public cFollowCamera {
public:
    cAnimViewerCamera();
    eCameraType GetType() const override { return eCameraType_AnimViewer; }
    // Follows the player's position when one is set, else the last point it had.
    void Update(float dt) override;

    cCharacter* m_pCurrentPlayer = nullptr; // not owned

private:
    zkVector3 m_v3PlayerPoint = {}; // the player's last position, unlifted
};
