// The debug camera: a free orbit round a target on the ground, driven by controller 0. The right stick turns
// it, the left stick moves the target in view terms, X and Y pull it out and in, the camera-up and -down actions
// raise and lower the target (the replay and tweaker actions in a cut-scene, whose camera actions are taken).
#pragma once

#include "global/src/camera/cBaseCamera.h"

class cDebugCamera : public cBaseCamera {
public:
    static constexpr float sfDebugCamFOV = 60.0f;
    static constexpr float sfControlSpeedScale = 1.0f; // factor on every control rate

    cDebugCamera() { Update(0.0f); }
    eCameraType GetType() const override { return eCameraType_Debug; }
    void Update(float dt) override;
    zkMatrix4 GetViewMatrix() const override { return m_matView; }
    float GetFOV() const override { return m_Fov; }
    zkVector3 GetTargetPosition() const override { return m_vecTarget; }
    zkVector3 GetCameraPosition() const override { return m_vecCamera; }

    zkMatrix4 m_matView = IdentityView();
    float m_Fov = 27.0f;        // degrees
    float m_fRadius = 10.0f;    // from the target
    float m_fAzimuth = 215.0f;  // degrees about the vertical
    float m_fTheta = 25.0f;     // degrees of elevation, within -89 to 89
    float m_fHeight = 0.0f;     // of the target, at least 0
    zkVector3 m_vecCamera = {};
    zkVector3 m_vecTarget = {};
    // Toggled by X held and Y pressed (or Y held and X pressed); nothing reads it yet.
    bool m_bEnableControls = true;

private:
    void ApplyControls();
};
