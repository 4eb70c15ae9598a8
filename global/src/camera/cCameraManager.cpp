// Camera stand-in.
#include "global/src/camera/cCameraManager.h"

#include "engine/global/src/core/zkCallTrace.h"

float cCameraManager::m_fFOV = 45.0f;
zkMatrix4 cCameraManager::m_matView = [] {
    zkMatrix4 m;
    m.SetIdentity();
    return m;
}();
zkVector3 cCameraManager::m_UpVectorStack[kUpVectorStackDepth] = {{{{0.0f, 0.0f, 1.0f}}}};
int cCameraManager::m_UpVectorStackSize = 0;
CameraLoader TheCameraLoader;

void cCameraManager::Startup()
{
    zkCallTrace::Record("cCameraManager::Startup");
}

void cCameraManager::Update(float dt)
{
    zkCallTrace::Record("cCameraManager::Update", dt);
}

void cCameraManager::Shutdown()
{
    zkCallTrace::Record("cCameraManager::Shutdown");
}

void cCameraManager::PushUpVector()
{
    zkCallTrace::Record("cCameraManager::PushUpVector");
}

void cCameraManager::PopUpVector()
{
    zkCallTrace::Record("cCameraManager::PopUpVector");
}

bool CameraLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheCameraLoader");
    cCameraManager::Startup();
    return true;
}
