/*
 * Places an eye on a sphere round a target point and looks from it at the target. Each update
 * first lets the controller change the target, the two angles, the height and the radius, then
 * works out the eye and rebuilds the view from them. The view of the previous update feeds back
 * into the next, because its axes turn the left stick into movement over the ground.
 */
#include "global/src/camera/cDebugCamera.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/ai/GameStates.h"
#include "global/src/pad/PadActions.h"
#include "platform/pad/PAD.h"

#include <algorithm>

namespace {

constexpr zkVector3 kUp = {{{0.0f, 0.0f, 1.0f}}};

bool InCutScene()
{
    const zkTaskManager* tasks = zkTaskManager::m_pInstance;
    return tasks != nullptr && tasks->m_CurrState == GAMESTATE_CUTSCENE;
}

} // namespace

void cDebugCamera::ApplyControls()
{
    cGlobalPad* pad = cPadManager::GetPad(0);
    if (pad == nullptr)
        return;
    const float pX = pad->GetPressure(PAD_BUTTON_X, false);
    const float pY = pad->GetPressure(PAD_BUTTON_Y, false);
    if (pX > 0.0f && pad->JustPressed(PAD_BUTTON_Y, false))
        m_bEnableControls = !m_bEnableControls;
    else if (pY > 0.0f && pad->JustPressed(PAD_BUTTON_X, false))
        m_bEnableControls = !m_bEnableControls;

    m_fAzimuth += 2.0f * pad->AnalogRightX() * sfControlSpeedScale;
    // Stops short of 90 degrees, where the camera would look straight along the up vector and
    // LookAtView would leave the old view in place.
    m_fTheta = std::clamp(m_fTheta + 2.0f * pad->AnalogRightY() * sfControlSpeedScale, -89.0f, 89.0f);

    // Right and forward on the ground, from the previous view.
    const float lx = pad->AnalogLeftX() * sfControlSpeedScale;
    const float ly = pad->AnalogLeftY() * sfControlSpeedScale;
    // The first column of the view is its right and the third points backwards, hence the minus
    // for forward.
    m_vecTarget.x += lx * 0.2f * m_matView.m11 - ly * 0.2f * m_matView.m13;
    m_vecTarget.y += lx * 0.2f * m_matView.m21 - ly * 0.2f * m_matView.m23;

    const bool cutScene = InCutScene();
    m_fHeight -= 0.1f * pad->GetPressure(cutScene ? PAD_ENTER_REPLAY : PAD_CAMERA_DOWN, true);
    m_fHeight += 0.1f * pad->GetPressure(cutScene ? PAD_TOGGLE_TWEAKER : PAD_CAMERA_UP, true);
    m_fHeight = std::max(m_fHeight, 0.0f);

    m_fRadius += pX / 5.0f * sfControlSpeedScale;
    m_fRadius -= pY / 5.0f * sfControlSpeedScale;
    // Kept above zero so that the eye and the target do not become one point, which has no viewing
    // direction.
    m_fRadius = std::max(m_fRadius, 0.001f);
}

void cDebugCamera::Update(float)
{
    ApplyControls();
    m_Fov = sfDebugCamFOV;
    float sinT, cosT, sinA, cosA;
    zkSinCos(&sinT, &cosT, CameraDegreesToAngle(m_fTheta));
    zkSinCos(&sinA, &cosA, CameraDegreesToAngle(m_fAzimuth));
    m_vecTarget.z = m_fHeight;
    m_vecCamera = {{{m_vecTarget.x + m_fRadius * cosT * cosA, m_vecTarget.y + m_fRadius * cosT * sinA,
                     m_vecTarget.z + m_fRadius * sinT}}};
    LookAtView(m_matView, m_vecCamera, m_vecTarget, kUp);
}
