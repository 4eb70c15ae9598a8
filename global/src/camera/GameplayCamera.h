// The match's base camera: a broadcast view from the long side of the pitch that follows the ball carrier (or the
// ball), leads the play toward the goal being attacked and zooms between a near and a far framing.
#pragma once

#include "global/src/camera/cBaseCamera.h"

// One framing of the gameplay camera. The knot tables map the focus point to the camera's target: table 0 when
// nobody has the ball, 1 when the team in possession attacks the +x goal, 2 when it attacks the -x goal.
struct CameraData {
    s32 numKnotsX;                // knots of the x tables
    s32 numKnotsY;                // knots of the y tables
    const float* targetKnotsX[3]; // per table: target x at each knot
    const float* fieldKnotsX[3];  // per table: focus x at each knot, ascending
    const float* targetKnotsY[3];
    const float* fieldKnotsY[3];
    float fov;                    // degrees
    float distance;               // from the target
    float pitch;                  // degrees above the target
    float orientation;            // degrees, direction from the target to the camera in the ground plane
};

// Near, far, near for widescreen, far for widescreen.
enum { kCameraDataNear = 0, kCameraDataFar, kCameraDataNearWide, kCameraDataFarWide, kNumCameraData };
extern const CameraData gCameraData[kNumCameraData];

struct KnotTableBlendEntry {
    s32 nKnotTable = 0;       // 0-2
    float fBlendRiser = 1.0f; // 0 to 1: how far this table has taken over from the older ones
};

class GameplayCameraZoomLevel {
public:
    explicit GameplayCameraZoomLevel(const CameraData* data) : m_CameraData(data) {}

    // One frame: the knot table of the play, the desired target, the smoothed target and the framing.
    void Update(float dt, bool forceNeutral);
    // The knot tables' target for the focus point (the ball carrier or the ball), blended over the queue.
    void CalcDesiredTarget();
    // The target from the focus x and y through one knot table.
    static float LookUp(const float* fieldKnots, const float* targetKnots, s32 count, float focus);

    static constexpr int kQueueLength = 5;
    const CameraData* m_CameraData;
    float m_fDesiredTargetX = 0.0f, m_fDesiredTargetY = 0.0f;
    float m_fDampenedTargetX = 0.0f, m_fDampenedTargetY = 0.0f;
    float m_fTargetSeekSpeedX = 0.0f, m_fTargetSeekSpeedY = 0.0f;
    float m_fTargetSeekTime = 0.15f; // seconds
    KnotTableBlendEntry m_KnotTableBlendQueue[kQueueLength]; // newest first
    zkVector3 m_v3Target = {};
    zkVector3 m_v3Camera = {};
};

class GameplayCamera : public cBaseCamera {
public:
    GameplayCamera();

    eCameraType GetType() const override { return eCameraType_Gameplay; }
    void Update(float dt) override;
    zkMatrix4 GetViewMatrix() const override { return m_matView; }
    float GetFOV() const override { return m_fFOV; }
    // Both framings jump to their desired targets.
    void Reactivate() override;
    zkVector3 GetTargetPosition() const override { return m_v3Target; }
    zkVector3 GetCameraPosition() const override { return m_v3Camera; }

    // The zoom the human teams need: 1 when one of them has fewer fielders on screen than controllers.
    void CalcDynamicZoom();

    GameplayCameraZoomLevel m_nearZoom;
    GameplayCameraZoomLevel m_farZoom;
    bool m_bDynamicZoom = true;
    float m_fZoom = 0.0f;        // 0 near to 1 far
    float m_fDesiredZoom = 0.0f;
    float m_fZoomSeekSpeed = 0.0f;
    zkVector3 m_v3Target = {};
    zkVector3 m_v3Camera = {};
    float m_fFOV = 0.0f;
    zkMatrix4 m_matView;
    // Set by the kick-off reset, cleared after it: the near framing and the neutral table.
    bool m_ForceNeutralAndNearZoom = false;
};

// Moves `x` with velocity `v` toward `goal` with smoothing time `T` (seconds) over `dt`, critically damped.
void SmoothCD(float& x, float& v, float goal, float T, float dt);
