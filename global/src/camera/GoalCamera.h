// The goal camera: stands behind the ball, or the player holding it, and looks past it at the goal on the +x
// side; while Y is held on controller 0 it shows a side view of the same line.
#pragma once

#include "global/src/camera/cBaseCamera.h"

class GoalCamera : public cBaseCamera {
public:
    GoalCamera() { Update(0.0f); }
    eCameraType GetType() const override { return eCameraType_Goal; }
    // Holds still while a shot is in flight or a goalkeeper has the ball.
    void Update(float dt) override;
    zkMatrix4 GetViewMatrix() const override { return m_matView; }
    zkVector3 GetTargetPosition() const override { return m_vecTarget; }
    zkVector3 GetCameraPosition() const override { return m_vecCamera; }

    zkMatrix4 m_matView = IdentityView();
    zkVector3 m_vecCamera = {};
    zkVector3 m_vecTarget = {};
};
