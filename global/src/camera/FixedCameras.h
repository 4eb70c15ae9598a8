// Cameras that look from one fixed point at another: the kick-off view from the near sideline and the
// shoot-to-score camera, which its user places.
#pragma once

#include "global/src/camera/cBaseCamera.h"

class cFixedLookAtCamera : public cBaseCamera {
public:
    // Looks from m_v3Camera at m_v3Target with the manager's up vector.
    void Update(float) override { LookAtView(m_matView, m_v3Camera, m_v3Target, mUpVector); }
    zkMatrix4 GetViewMatrix() const override { return m_matView; }
    zkVector3 GetTargetPosition() const override { return m_v3Target; }
    zkVector3 GetCameraPosition() const override { return m_v3Camera; }

    zkMatrix4 m_matView = IdentityView();
    zkVector3 m_v3Camera = {};
    zkVector3 m_v3Target = {};
};

class cKickOffCamera : public cFixedLookAtCamera {
public:
    static constexpr zkVector3 vecCameraDefault = {{{0.0f, -18.0f, 8.0f}}};
    static constexpr zkVector3 vecTargetDefault = {{{0.0f, 0.0f, 0.0f}}};

    cKickOffCamera()
    {
        m_v3Camera = vecCameraDefault;
        m_v3Target = vecTargetDefault;
    }
    eCameraType GetType() const override { return eCameraType_KickOff; }
};

class cShootToScoreCamera : public cFixedLookAtCamera {
public:
    cShootToScoreCamera()
    {
        m_v3Target = {{{1.0f, 0.0f, 0.0f}}};
        Update(0.0f);
    }
    eCameraType GetType() const override { return eCameraType_ShootToScore; }
};
