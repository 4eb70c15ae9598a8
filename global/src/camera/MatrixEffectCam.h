// The spinning camera of the big moments (a goal, the captain's shoot-to-score strike): it circles a target at a
// distance and height that move to their goals by the zoom time, while the target glides from a start point to
// an end point or follows the ball, and tells its creator once its time is up.
#pragma once

#include "global/src/camera/cBaseCamera.h"

class MatrixEffectCam;
using MatrixEffectCallback = void (*)(MatrixEffectCam* camera);

class MatrixEffectCam : public cBaseCamera {
public:
    static constexpr float sfDuration = 3.0f;
    static constexpr float sfZoomTime = 2.0f;
    static constexpr float sfDesiredDistanceFromTarget = 3.0f;
    static constexpr float sfDesiredHeightAboveTarget = 1.0f;
    static constexpr float sfSpinRate = 120.0f;
    static constexpr int kNumFilterEntries = 10;

    eCameraType GetType() const override { return eCameraType_MatrixEffect; }
    // Spins, zooms and moves the target on; past the duration it stops spinning and calls the finishing callback
    // on every update. In the in-game menu only the view is rebuilt.
    void Update(float dt) override;
    zkMatrix4 GetViewMatrix() const override { return mViewMatrix; }
    float GetFOV() const override { return mfFOV; }
    // The ball filter's mean when following the ball, else the point between the begin and final targets the
    // elapsed time has reached.
    zkVector3 GetTargetPosition() const override;
    // The polar place about the target, at the current height above it.
    zkVector3 GetCameraPosition() const override;

    // Starts the effect from a camera at `position` round `beginTarget`, the target gliding to `finalTarget`; the
    // field of view becomes the active camera's. Set the goals first: they decide whether the distance shrinks.
    void Reset(const zkVector3& position, const zkVector3& beginTarget, const zkVector3& finalTarget);
    // Starts the circle at distance d instead.
    void SetInitialDistance(float d);

    // Set by the creator right after construction.
    float mfDuration = sfDuration;   // seconds
    float mfZoomTime = sfZoomTime;   // seconds by which distance and height reach their goals
    float mfDesiredDistanceFromTarget = sfDesiredDistanceFromTarget;
    float mfDesiredHeightAboveTarget = sfDesiredHeightAboveTarget;
    float mfSpinRate = sfSpinRate;   // degrees a second about the target, signed
    zkVector3 mFinalTarget = {};
    zkVector3 mBeginTarget = {};
    mutable zkVector3 mTargetPosition = {}; // the target last asked for
    zkMatrix4 mViewMatrix = IdentityView();
    float mfFOV = 50.0f;             // degrees
    zkPolar mCurrentPolarFromTarget = {0, 0.0f};
    float mfCurrentCameraHeightAboveTarget = 0.0f;
    float mfElapsedTime = 0.0f;      // seconds since Reset
    MatrixEffectCallback mFinishedCallback = nullptr;
    bool mbZoomingIn = false;        // the distance shrinks toward its goal (else it grows)
    bool mbFollowBall = false;       // the target follows the ball instead of gliding
    zkVector3 mTargetFilterData[kNumFilterEntries] = {}; // the last ball positions
    s32 mCurrentFilterDataIndex = 0;
    zkVector3 mFilteredTargetPosition = {};

private:
    // The ball of the snapshot being drawn; false without one.
    static bool DrawnBall(zkVector3& out);
};
