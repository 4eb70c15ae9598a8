// The camera stack's entries of the audio layer's services: the listener hears from the active camera.
#include "global/src/audio/AudioServices.h"
#include "global/src/camera/cCameraManager.h"

namespace {

// Without an active camera this returns false and leaves the output untouched, so the caller must
// check the result before using the vector.
bool TopCameraPosition(zkVector3* pOut)
{
    const cBaseCamera* camera = cCameraManager::GetActiveCamera();
    if (camera == nullptr)
        return false;
    *pOut = camera->GetCameraPosition();
    return true;
}

bool TopCameraTarget(zkVector3* pOut)
{
    const cBaseCamera* camera = cCameraManager::GetActiveCamera();
    if (camera == nullptr)
        return false;
    *pOut = camera->GetTargetPosition();
    return true;
}

bool TopCameraViewVector(zkVector3* pOut)
{
    // The vector itself comes from the manager; the active camera is only tested for existence.
    if (cCameraManager::GetActiveCamera() == nullptr)
        return false;
    cCameraManager::GetViewVector(*pOut);
    return true;
}

bool TopCameraUpVector(zkVector3* pOut)
{
    if (cCameraManager::GetActiveCamera() == nullptr)
        return false;
    cCameraManager::GetUpVector(*pOut);
    return true;
}

} // namespace

// The entries look up the active camera on each call, so a camera change needs no new
// installation.
void InstallCameraAudioServices()
{
    g_audioServices.GetTopCameraPosition = TopCameraPosition;
    g_audioServices.GetTopCameraTarget = TopCameraTarget;
    g_audioServices.GetTopCameraViewVector = TopCameraViewVector;
    g_audioServices.GetTopCameraUpVector = TopCameraUpVector;
}
