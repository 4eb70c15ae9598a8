// The follow camera and the animation viewer.
#include "global/src/camera/cFollowCamera.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/ai/GameStates.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/render/ReplayManager.h"
#include "platform/pad/PAD.h"

#include <cmath>

namespace {

const float g_fMinDistance = 2.0f;
const float g_fMaxDistance = 40.0f;
const float g_fDistanceSeek = 0.5f;     // distance change per update at full left-stick deflection
const float g_fFollowCamOOISeek = 0.1f; // smoothing weight of the new point, x and y
const float g_fFollowCamOOIZSeek = 0.025f;
const float g_fFollowCamMinZOffset = 0.6f; // lift of the point at the smallest distance
const float g_fFollowCamMaxZOffset = 3.0f; // and at the largest
const float g_fFollowCamMaxRotPerFrame = 400.0f;
const u16 g_aFollowCamMinPitch = 0x04B9;
const u16 g_aFollowCamMaxPitch = 0x3555;

// The integer part of a stick's angle step, wrapped to 16 bits.
u16 StickStep(float deflection)
{
    // Goes through s32 because converting a negative float straight to an unsigned type is
    // undefined. A deflection of -0.5 gives -200, kept as 0xFF38, and adding that to a 16-bit
    // angle wraps round to subtracting 200.
    return static_cast<u16>(zkFloatToInt<s32>(g_fFollowCamMaxRotPerFrame * deflection));
}

} // namespace

s32 cFollowCamera::currentlySelectedTarget = 0;

eCameraType cFollowCamera::GetType() const
{
    return m_FollowTarget == FOLLOW_BALL ? eCameraType_FollowBall : eCameraType_FollowCharacter;
}

bool cFollowCamera::FindPointOfInterest(float dt, cGlobalPad& pad)
{
    switch (m_FollowTarget) {
    case FOLLOW_CHARACTER:
        for (const cTeam* team : g_pTeams) {
            if (const cPlayer* player = team != nullptr ? team->GetControlledPlayer(&pad) : nullptr) {
                m_v3OOI = player->m_v3Position;
                return true;
            }
        }
        return false;
    case FOLLOW_BALL:
        if (g_pBall == nullptr)
            return false;
        m_v3OOI = g_pBall->GetDrawablePosition();
        return true;
    case FOLLOW_ANIM_VIEWER_CHARACTER:
        // cAnimViewerCamera::Update has already put the point in m_v3OOI.
        return true;
    case FOLLOW_SELECTABLE:
        break;
    default:
        return false;
    }
    const RenderSnapshot* snapshot = ReplayManager::Instance()->GetCurrentRenderSnapshot();
    if (snapshot == nullptr)
        return false;
    const s32 n = snapshot->NumDrawableObjects();
    s32& i = currentlySelectedTarget;
    if (!g_bTweaking && dt > 0.0f && n > 0) {
        // Adding n - 1 instead of subtracting 1 keeps the remainder from going negative: with n =
        // 5, index 0 goes to 4.
        if (pad.JustPressed(PAD_BUTTON_LEFT, false))
            i = (i + n - 1) % n;
        if (pad.JustPressed(PAD_BUTTON_RIGHT, false))
            i = (i + 1) % n;
    }
    m_v3OOI = snapshot->GetPositionForDrawableObject(i);
    return true;
}

void cFollowCamera::Update(float dt)
{
    cGlobalPad* pad = cPadManager::GetPad(0);
    if (pad == nullptr || !pad->IsConnected()) {
        m_matView.SetIdentity();
        return;
    }
    if (!FindPointOfInterest(dt, *pad)) {
        // A selectable target without a snapshot keeps its view; anything else has nothing to show.
        if (m_FollowTarget != FOLLOW_SELECTABLE)
            m_matView.SetIdentity();
        return;
    }
    // The lift grows evenly with distance: 0.6 at 2, 1.8 at 21 and 3.0 at 40. It is added in
    // place, so m_v3OOI must be filled afresh before each update.
    m_v3OOI.z += g_fFollowCamMinZOffset + (g_fFollowCamMaxZOffset - g_fFollowCamMinZOffset) *
                                              (m_fOOIDistance - g_fMinDistance) / (g_fMaxDistance - g_fMinDistance);

    // AutoTurn measures the point's movement from this copy, so it is taken before the smoothing.
    m_v3OOIDampenedPrev = m_v3OOIDampened;
    // Each update closes a tenth of the gap in x and y and a fortieth in z, whatever dt is. For a
    // point at rest, a gap of 10 in x becomes 9, then 8.1.
    m_v3OOIDampened.x = (1.0f - g_fFollowCamOOISeek) * m_v3OOIDampened.x + g_fFollowCamOOISeek * m_v3OOI.x;
    m_v3OOIDampened.y = (1.0f - g_fFollowCamOOISeek) * m_v3OOIDampened.y + g_fFollowCamOOISeek * m_v3OOI.y;
    m_v3OOIDampened.z = (1.0f - g_fFollowCamOOIZSeek) * m_v3OOIDampened.z + g_fFollowCamOOIZSeek * m_v3OOI.z;

    if (pad->GetPressure(PAD_BUTTON_X, false) > 0.0f && pad->JustPressed(PAD_BUTTON_Y, false))
        m_bControlsLocked = !m_bControlsLocked;
    else if (pad->GetPressure(PAD_BUTTON_Y, false) > 0.0f && pad->JustPressed(PAD_BUTTON_X, false))
        m_bControlsLocked = !m_bControlsLocked;

    if (!g_bTweaking && !g_bProfiling && !m_bControlsLocked)
        m_fOOIDistance -= g_fDistanceSeek * pad->AnalogLeftY();
    // The lower limit also keeps AutoTurn from dividing by zero.
    if (m_fOOIDistance > g_fMaxDistance)
        m_fOOIDistance = g_fMaxDistance;
    else if (m_fOOIDistance < g_fMinDistance)
        m_fOOIDistance = g_fMinDistance;

    m_aFacingDirection = static_cast<u16>(m_aFacingDirection + StickStep(pad->AnalogRightX()));
    m_aPitch = static_cast<u16>(m_aPitch + StickStep(pad->AnalogRightY()));
    // The limits are about 6.6 and 75 degrees. They hold the eye above the point and away from the
    // vertical, where an upright up vector would leave LookAtView without a defined view.
    if (m_bPitchLimits) {
        if (m_aPitch > g_aFollowCamMaxPitch)
            m_aPitch = g_aFollowCamMaxPitch;
        else if (m_aPitch < g_aFollowCamMinPitch)
            m_aPitch = g_aFollowCamMinPitch;
    }

    AutoTurn();

    float sinPitch, cosPitch, sinFacing, cosFacing;
    zkSinCos(&sinPitch, &cosPitch, m_aPitch);
    zkSinCos(&sinFacing, &cosFacing, m_aFacingDirection);
    const float d = m_fOOIDistance;
    m_v3CameraPosition = {{{m_v3OOIDampened.x + d * cosPitch * cosFacing, m_v3OOIDampened.y + d * cosPitch * sinFacing,
                            m_v3OOIDampened.z + d * sinPitch}}};
    LookAtView(m_matView, m_v3CameraPosition, m_v3OOIDampened, mUpVector);
}

// Turns the camera by the angle that the point's sideways movement spans at the camera's distance,
// so the camera swings after the point instead of sliding beside it; movement along the view adds
// no turn. A sideways step of 0.1 at distance 10 is 0.01 radians, or 104 of the 65536 units in a
// circle.
void cFollowCamera::AutoTurn()
{
    const float vx = -m_matView.m13, vy = -m_matView.m23;
    const float vv = vx * vx + vy * vy;
    // The view has no direction on the ground, as with the identity matrix, and the division below
    // would fail.
    if (vv == 0.0f)
        return;
    const float mx = m_v3OOIDampened.x - m_v3OOIDampenedPrev.x;
    const float my = m_v3OOIDampened.y - m_v3OOIDampenedPrev.y;
    const float along = (mx * vx + my * vy) / vv;
    const float px = mx - along * vx, py = my - along * vy;
    constexpr float kAnglePerRadian = 65536.0f / 6.2831853f;
    const u16 turn = static_cast<u16>(zkFloatToInt<s32>(kAnglePerRadian * std::sqrt(px * px + py * py) / m_fOOIDistance));
    // A positive value means the point moved to the right of the view, and the facing angle then
    // has to shrink.
    if (px * vy - py * vx >= 0.0f)
        m_aFacingDirection = static_cast<u16>(m_aFacingDirection - turn);
    else
        m_aFacingDirection = static_cast<u16>(m_aFacingDirection + turn);
}

cAnimViewerCamera::cAnimViewerCamera() : cFollowCamera(FOLLOW_ANIM_VIEWER_CHARACTER)
{
    // Level with the point; the pitch limits are off because they would raise this to the lower
    // limit.
    m_aPitch = 0;
    m_bPitchLimits = false;
}

void cAnimViewerCamera::Update(float dt)
{
    // Without a current player the last point is kept, so the view stays where it was aimed.
    if (m_pCurrentPlayer != nullptr)
        m_v3PlayerPoint = m_pCurrentPlayer->m_v3Position;
    // A fresh copy each update: the follow camera lifts the point it is given.
    m_v3OOI = m_v3PlayerPoint;
    cFollowCamera::Update(dt);
}
