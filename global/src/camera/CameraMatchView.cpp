// The camera stack's entries of the match's view: the shake, the controller remap and the up vector the stack
// publishes, and the cameras of the match's big moments, which are built here from what the match tells.
#include "global/src/camera/CameraMatchView.h"

#include "global/src/ai/MatchView.h"
#include "global/src/camera/cCameraManager.h"

#include <string>

namespace {

// A super shot's orbit: it starts close to the ball and widens, high above it, turning four fifths of a circle
// the backward way, and is shaken by its own filter (the kick's shake).
constexpr float kOrbitInitialDistanceFromTarget = 2.0f;
constexpr float kOrbitFinalDistanceFromTarget = 10.0f;
constexpr float kOrbitHeightAboveTarget = 6.0f;
constexpr float kOrbitRevolutions = -0.8f;
constexpr float kOrbitFOV = 50.0f;
// Shared by every orbit camera, which holds only a pointer to it; static storage lets it outlive
// them.
cRumbleFilter sOrbitRumbleFilter;

void ShakeActiveCamera(float x, float y)
{
    cCameraManager::FireCameraRumbleFilter(x, y);
}

u16 ViewJoystickRemap()
{
    return cCameraManager::m_aJoystickRemap;
}

zkVector3 ViewUpVector()
{
    // The stack size is itself the index, not one past it, so a size of zero reads slot 0.
    return cCameraManager::m_UpVectorStack[cCameraManager::m_UpVectorStackSize];
}

bool ActiveCameraPosition(zkVector3* pOut)
{
    const cBaseCamera* top = cCameraManager::GetActiveCamera();
    if (top == nullptr)
        return false;
    *pOut = top->GetCameraPosition();
    return true;
}

bool SpinningCameraOnTop()
{
    const cBaseCamera* top = cCameraManager::GetActiveCamera();
    return top != nullptr && top->GetType() == eCameraType_MatrixEffect;
}

void PushSpinningGoalCamera(int scorer, const zkVector3& ball)
{
    // A request is ignored while a spinning camera is already on top. With no active camera, the
    // ball's position serves as both start position and start target.
    cBaseCamera* active = cCameraManager::GetActiveCamera();
    if (active != nullptr && active->GetType() == eCameraType_MatrixEffect)
        return;
    MatrixEffectCam* camera = new MatrixEffectCam;
    camera->mfFOV = cCameraManager::m_fFOV;
    camera->mfDuration = 1.0f;
    camera->mfZoomTime = 1.0f;
    camera->mfDesiredDistanceFromTarget = 16.0f;
    camera->mfDesiredHeightAboveTarget = 3.0f;
    // The two sides spin in opposite directions. At 25 degrees per second, the one-second duration
    // gives a turn of 25 degrees.
    camera->mfSpinRate = scorer == 0 ? -25.0f : 25.0f;
    camera->Reset(active != nullptr ? active->GetCameraPosition() : ball,
                  active != nullptr ? active->GetTargetPosition() : ball, ball);
    // No pointer is kept here; RemoveEverySpinningCamera finds these cameras by type.
    cCameraManager::PushCameraWithTransition(camera, 1.0f, eCT_EASE_IN, nullptr);
}

void RemoveEverySpinningCamera()
{
    cCameraManager::Remove(eCameraType_MatrixEffect, true);
}

void HoldGameplayCamera(bool hold)
{
    // Does nothing when there is no gameplay camera. The flag stays set until a call with false,
    // and meanwhile GameplayCamera::Update pins the zoom to 0 and uses the neutral table.
    if (auto* camera = cCameraManager::GetCamera<GameplayCamera>(eCameraType_Gameplay))
        camera->m_ForceNeutralAndNearZoom = hold;
}

cAnimCamera* PushCutInCamera(const char* captain, const zkVector3& stage, u16 facing)
{
    auto* camera = new cAnimCamera();
    // The captain's name must not be null, since a string is built from it. If no animation has
    // the name plus the suffix, the shared "ShootToScoreCamera" is used.
    const std::string own = std::string(captain) + "_ShootToScoreCamera";
    camera->SelectCameraAnimation(cAnimCamera::CameraAnimationExists(own.c_str()) ? own.c_str()
                                                                                 : "ShootToScoreCamera");
    camera->m_bCyclic = false;
    camera->m_OffsetPos = stage;
    if (stage.x >= 0.0f) {
        camera->mFacingAngle = facing;
    } else {
        // On the negative x side the animation is mirrored in x and turned by half the u16 range,
        // which is half a circle. The cast wraps the sum: 0xC000 + 0x8000 becomes 0x4000.
        camera->m_Mirror = {{{-1.0f, 1.0f, 1.0f}}};
        camera->mFacingAngle = static_cast<u16>(facing + 0x8000);
    }
    camera->m_bUseSimulationTime = true;
    cCameraManager::PushCamera(camera);
    // The caller must hand this pointer back to RemoveCutInCamera, which takes it off the manager
    // and deletes it.
    return camera;
}

MatrixEffectCam* PushOrbitCamera(const cAnimCamera* cutIn, const zkVector3& from, const zkVector3& ball,
                                 const zkVector3& net, float seconds, MatrixEffectCallback finished)
{
    auto* spin = new MatrixEffectCam();
    spin->m_pFilter = &sOrbitRumbleFilter;
    spin->mfDuration = seconds;
    // Spreads the whole turn over the duration: 360 * -0.8 is -288 degrees, so a two-second orbit
    // turns at -144 degrees per second. The duration must not be zero.
    spin->mfSpinRate = 360.0f * kOrbitRevolutions / seconds;
    // A mirrored cut-in reverses the orbit too, so -144 becomes 144 and both turn the same way
    // relative to the play.
    if (cutIn != nullptr && cutIn->m_Mirror.x < 0.0f)
        spin->mfSpinRate = -spin->mfSpinRate;
    spin->mfDesiredDistanceFromTarget = kOrbitFinalDistanceFromTarget;
    spin->mfDesiredHeightAboveTarget = kOrbitHeightAboveTarget;
    spin->mfFOV = kOrbitFOV;
    spin->Reset(from, ball, net);
    spin->SetInitialDistance(kOrbitInitialDistanceFromTarget);
    spin->mFinishedCallback = finished;
    cCameraManager::PushCamera(spin);
    return spin;
}

void RemoveAndDelete(cBaseCamera* camera)
{
    if (camera == nullptr)
        return;
    // The camera must leave the manager before it is deleted, or the manager would be left with a
    // dangling pointer.
    cCameraManager::Remove(camera);
    delete camera;
}

void RemoveCutInCamera(cAnimCamera* camera)
{
    RemoveAndDelete(camera);
}

void RemoveOrbitCamera(MatrixEffectCam* camera)
{
    RemoveAndDelete(camera);
}

} // namespace

// Each push entry for the captain and shoot-to-score cameras belongs with its remove entry,
// because the second deletes what the first allocates.
void InstallCameraMatchView()
{
    g_matchView.FireCameraRumble = ShakeActiveCamera;
    g_matchView.JoystickRemap = ViewJoystickRemap;
    g_matchView.UpVector = ViewUpVector;
    g_matchView.GetActiveCameraPosition = ActiveCameraPosition;
    g_matchView.IsSpinningCameraOnTop = SpinningCameraOnTop;
    g_matchView.PushGoalCamera = PushSpinningGoalCamera;
    g_matchView.RemoveSpinningCameras = RemoveEverySpinningCamera;
    g_matchView.HoldGameplayCameraNear = HoldGameplayCamera;
    g_matchView.PushCaptainCamera = PushCutInCamera;
    g_matchView.PushShootToScoreCamera = PushOrbitCamera;
    g_matchView.RemoveCaptainCamera = RemoveCutInCamera;
    g_matchView.RemoveShootToScoreCamera = RemoveOrbitCamera;
}
