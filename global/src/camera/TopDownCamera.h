// A fixed view straight down on the centre of the field, the top of the picture toward +y.
#pragma once

#include "global/src/camera/cBaseCamera.h"

class TopDownCamera : public cBaseCamera {
public:
    static constexpr float sfFov = 90.0f;
    static constexpr float sfCameraHeight = 21.0f;

    eCameraType GetType() const override { return eCameraType_TopDown; }
    void Update(float) override
    {
        m_Target = {};
        m_Fov = sfFov;
        m_Position = {{{m_Target.x, m_Target.y - 1.0f, sfCameraHeight}}};
    }
    // Looks from m_Position at m_Target with +y up, built on each call.
    zkMatrix4 GetViewMatrix() const override
    {
        LookAtView(m_View, m_Position, m_Target, {{{0.0f, 1.0f, 0.0f}}});
        return m_View;
    }
    float GetFOV() const override { return m_Fov; }
    zkVector3 GetTargetPosition() const override { return m_Target; }
    zkVector3 GetCameraPosition() const override { return m_Position; }

    mutable zkMatrix4 m_View = IdentityView();
    float m_Fov = sfFov; // degrees
    zkVector3 m_Position = {{{0.0f, -1.0f, sfCameraHeight}}};
    zkVector3 m_Target = {};
};
