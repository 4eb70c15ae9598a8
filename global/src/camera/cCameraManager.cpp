// Camera stand-in.
#include "global/src/camera/cCameraManager.h"

#include "engine/global/src/core/zkCallTrace.h"

#include <algorithm>
#include <vector>

float cCameraManager::m_fFOV = 50.0f;
zkMatrix4 cCameraManager::m_matView = [] {
    zkMatrix4 m;
    m.SetIdentity();
    return m;
}();
namespace {
constexpr zkVector3 kUp = {{{0.0f, 0.0f, 1.0f}}};
}
static_assert(cCameraManager::kUpVectorStackDepth == 8);
zkVector3 cCameraManager::m_UpVectorStack[kUpVectorStackDepth] = {kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp};
int cCameraManager::m_UpVectorStackSize = 0;
eCameraTransition cCameraManager::m_transition = eCT_NONE;
float cCameraManager::m_fTransitionSeconds = 0.0f;
CameraCallback cCameraManager::m_pCallback = nullptr;
zkVector2 cCameraManager::mv2LastRumble = {};
namespace {
// The camera stack, bottom first; cameras still on it when the program ends are deleted then.
struct CameraStack : std::vector<cBaseCamera*> {
    ~CameraStack()
    {
        for (cBaseCamera* c : *this)
            delete c;
    }
} sStack;
GameplayCamera* spBaseCamera = nullptr;
} // namespace
CameraLoader TheCameraLoader;

void MatrixEffectCam::Reset(const zkVector3& position, const zkVector3& target, const zkVector3& finalTarget)
{
    mv3Position = position;
    mv3Target = target;
    mv3FinalTarget = finalTarget;
}

void cCameraManager::Startup()
{
    zkCallTrace::Record("cCameraManager::Startup");
    if (spBaseCamera != nullptr)
        return;
    spBaseCamera = new GameplayCamera();
    sStack.insert(sStack.begin(), spBaseCamera);
}

void cCameraManager::Update(float dt)
{
    zkCallTrace::Record("cCameraManager::Update", dt);
}

void cCameraManager::Shutdown()
{
    zkCallTrace::Record("cCameraManager::Shutdown");
    for (cBaseCamera* c : sStack)
        delete c;
    sStack.clear();
    spBaseCamera = nullptr;
    m_transition = eCT_NONE;
    m_pCallback = nullptr;
}

void cCameraManager::PushCamera(cBaseCamera* camera)
{
    if (camera != nullptr)
        sStack.push_back(camera);
}

void cCameraManager::PushCameraWithTransition(cBaseCamera* camera, float seconds, eCameraTransition transition,
                                              CameraCallback callback)
{
    m_fTransitionSeconds = seconds;
    m_transition = transition;
    m_pCallback = callback;
    PushCamera(camera);
}

void cCameraManager::Remove(eCameraType type, bool deleteAfterRemoving)
{
    std::erase_if(sStack, [&](cBaseCamera* c) {
        if (c->GetType() != type)
            return false;
        if (c == spBaseCamera)
            spBaseCamera = nullptr;
        if (deleteAfterRemoving)
            delete c;
        return true;
    });
}

cBaseCamera* cCameraManager::GetActiveCamera()
{
    return sStack.empty() ? nullptr : sStack.back();
}

cBaseCamera* cCameraManager::FindCamera(eCameraType type)
{
    for (cBaseCamera* c : sStack)
        if (c->GetType() == type)
            return c;
    return nullptr;
}

void cCameraManager::FireCameraRumbleFilter(float x, float y)
{
    zkCallTrace::Record("FireCameraRumbleFilter", x);
    mv2LastRumble = {{{x, y}}};
}

void cCameraManager::PushUpVector()
{
    zkCallTrace::Record("cCameraManager::PushUpVector");
    m_UpVectorStackSize = std::min(m_UpVectorStackSize + 1, kUpVectorStackDepth - 1);
}

void cCameraManager::PopUpVector()
{
    zkCallTrace::Record("cCameraManager::PopUpVector");
    m_UpVectorStackSize = 0;
}

bool CameraLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheCameraLoader");
    cCameraManager::Startup();
    return true;
}
