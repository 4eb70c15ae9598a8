// The match's view before the camera stack installs its entries: the view at rest, with no camera on the stack.
#include "global/src/ai/MatchView.h"

#include "engine/global/src/core/zkCallTrace.h"

namespace {

// Gives the match a full table of camera functions that answer as if no camera existed, so callers
// can go through g_matchView without testing for null entries. Queries return false, zero or the z
// axis, and requests for a camera return null. The two removal functions do nothing, because the
// null cameras handed out here leave nothing to delete. ResetMatchView copies the same table back
// over whatever has been installed since.
void RestingRumble(float x, float)
{
    zkCallTrace::Record("FireCameraRumbleFilter", x);
}

u16 RestingJoystickRemap()
{
    return 0;
}

zkVector3 RestingUpVector()
{
    return {{{0.0f, 0.0f, 1.0f}}};
}

bool NoActiveCameraPosition(zkVector3*)
{
    zkCallTrace::Record("MatchView::GetActiveCameraPosition");
    // The caller's vector stays unwritten, so the result must be tested before the position is
    // read.
    return false;
}

bool NoSpinningCamera()
{
    zkCallTrace::Record("MatchView::IsSpinningCameraOnTop");
    return false;
}

void NoGoalCamera(int scorer, const zkVector3&)
{
    zkCallTrace::Record("MatchView::PushGoalCamera", static_cast<f32>(scorer));
}

void NoSpinningCamerasToRemove()
{
    zkCallTrace::Record("MatchView::RemoveSpinningCameras");
}

void NoGameplayCameraToHold(bool hold)
{
    zkCallTrace::Record("MatchView::HoldGameplayCameraNear", hold ? 1.0f : 0.0f);
}

cAnimCamera* NoCaptainCamera(const char*, const zkVector3&, u16)
{
    zkCallTrace::Record("MatchView::PushCaptainCamera");
    return nullptr;
}

MatrixEffectCam* NoShootToScoreCamera(const cAnimCamera*, const zkVector3&, const zkVector3&, const zkVector3&, float,
                                      void (*)(MatrixEffectCam*))
{
    zkCallTrace::Record("MatchView::PushShootToScoreCamera");
    return nullptr;
}

void NoCaptainCameraToRemove(cAnimCamera*) {}

void NoShootToScoreCameraToRemove(MatrixEffectCam*) {}

constexpr MatchView kRestingView{
    RestingRumble,
    RestingJoystickRemap,
    RestingUpVector,
    NoActiveCameraPosition,
    NoSpinningCamera,
    NoGoalCamera,
    NoSpinningCamerasToRemove,
    NoGameplayCameraToHold,
    NoCaptainCamera,
    NoShootToScoreCamera,
    NoCaptainCameraToRemove,
    NoShootToScoreCameraToRemove,
};

} // namespace

// The table is a constant expression, so this copy is in place before constructors of global
// objects run and cannot overwrite entries installed at start-up.
MatchView g_matchView = kRestingView;

void ResetMatchView()
{
    g_matchView = kRestingView;
}
