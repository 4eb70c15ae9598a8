// A close view of a character's face from in front of its head, level with it.
#pragma once

#include "global/src/camera/cBaseCamera.h"

class cCharacter;

class FaceCam : public cBaseCamera {
public:
    explicit FaceCam(float distance) : mDistance(distance) {}
    eCameraType GetType() const override { return eCameraType_FaceCloseup; }
    // Keeps the last view (the identity at first) while there is no character, or its head has no pose.
    void Update(float dt) override;
    zkMatrix4 GetViewMatrix() const override { return mViewMatrix; }
    zkVector3 GetTargetPosition() const override { return mTargetPosition; }
    zkVector3 GetCameraPosition() const override { return mCameraPosition; }

    cCharacter* mpCharacter = nullptr; // not owned
    float mDistance;                   // from the head
    zkVector3 mTargetPosition = {};
    zkVector3 mCameraPosition = {};
    zkMatrix4 mViewMatrix = IdentityView();
    float mfFOV = 27.0f; // kept; the camera shows the base field of view
};
