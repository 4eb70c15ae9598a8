// The goal camera's spin round the scorer. (It holds its start view for now: the spin itself comes with the
// replay and presentation cameras.)
#pragma once

#include "global/src/camera/cBaseCamera.h"

class MatrixEffectCam : public cBaseCamera {
public:
    eCameraType GetType() const override { return eCameraType_MatrixEffect; }
    // Counts the camera's time; once it passes mfDuration the finished callback runs (once).
    void Update(float dt) override;
    // Looks from the position at the target.
    zkMatrix4 GetViewMatrix() const override;
    float GetFOV() const override { return mfFOV; }
    zkVector3 GetTargetPosition() const override { return mv3Target; }
    zkVector3 GetCameraPosition() const override { return mv3Position; }
    // Starts from `position` looking at `target`, ending on `finalTarget`.
    void Reset(const zkVector3& position, const zkVector3& target, const zkVector3& finalTarget);
    // The distance from the target the spin starts at (it widens to mfDesiredDistanceFromTarget).
    void SetInitialDistance(float distance) { mfInitialDistance = distance; }

    using FinishedCallback = void (*)(MatrixEffectCam* camera);
    FinishedCallback mFinishedCallback = nullptr;
    float mfInitialDistance = 0.0f;
    float mfTime = 0.0f; // seconds since Reset

    float mfDuration = 1.0f;
    float mfZoomTime = 1.0f;
    float mfDesiredDistanceFromTarget = 16.0f;
    float mfDesiredHeightAboveTarget = 3.0f;
    float mfSpinRate = 0.0f;
    float mfFOV = 50.0f;
    zkVector3 mv3Position = {};
    zkVector3 mv3Target = {};
    zkVector3 mv3FinalTarget = {};
};
