// The camera stack: pushes, pops and removals with their transitions, the frame's view, the base camera swap,
// the up vectors, the occlusion test and the camera loader.
#include "global/src/camera/cCameraManager.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/cField.h"
#include "global/src/camera/FaceCam.h"
#include "global/src/camera/FixedCameras.h"
#include "global/src/camera/GoalCamera.h"
#include "global/src/camera/ReplayCamera.h"
#include "global/src/camera/TopDownCamera.h"
#include "global/src/camera/cDebugCamera.h"
#include "global/src/camera/cFollowCamera.h"
#include "global/src/db/DbServices.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/world/WorldManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr zkVector3 kUp = {{{0.0f, 0.0f, 1.0f}}};
constexpr float kFixedStep = 0.02f;   // transitions advance by the simulation step, whatever the frame took
constexpr float kStartupStep = 0.017f;

// The camera stack, bottom first; cameras still on it when the program ends are deleted then.
struct CameraStack : std::vector<cBaseCamera*> {
    // Shutdown deletes the cameras and clears the vector, so after it this loop finds nothing and
    // no camera is deleted twice.
    ~CameraStack()
    {
        for (cBaseCamera* c : *this)
            delete c;
    }
} sStack;

// The base form of each camera type: what the manager builds when that type is wanted as the base camera.
using BaseForm = cBaseCamera* (*)();
// The constructor arguments are template constants, so each form is a plain function without
// parameters that fits BaseForm. The face close-up uses a lambda because its argument is a float,
// which cannot be a template argument before C++20.
template <class Camera, auto... Args>
cBaseCamera* Make()
{
    return new Camera(Args...);
}
// Indexed by eCameraType, so the entries must keep the enum's order. A camera built here must also
// report the type of its slot: UpdateGameCameraType compares GetType with the wanted type at each
// update and would otherwise build a new camera every time.
const BaseForm kBaseForms[NUM_CAMERA_TYPES] = {
    Make<cDebugCamera>,
    Make<cFollowCamera, FOLLOW_CHARACTER>,
    Make<cFollowCamera, FOLLOW_BALL>,
    Make<ReplayCamera>,
    Make<cAnimCamera>,
    Make<cKickOffCamera>,
    Make<TopDownCamera>,
    Make<GameplayCamera>,
    nullptr, // the matrix effect has none
    Make<GoalCamera>,
    Make<cShootToScoreCamera>,
    Make<cAnimViewerCamera>,
    []() -> cBaseCamera* { return new FaceCam(2.0f); },
};

s32 sWarnedBaseType = -1; // the wanted base type last reported as missing

// Slope and curvature are zero at both ends, and the curve is symmetric: s(t) + s(1 - t) = 1, so
// 0.3 gives about 0.163 and 0.7 about 0.837. StartTransition relies on that symmetry. The input is
// not clamped.
float Smoothstep5(float t)
{
    return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}

float Squared(const zkVector3& a, const zkVector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

bool IsShaking(const cBaseCamera* camera)
{
    const auto* rumble = dynamic_cast<const cRumbleFilter*>(camera != nullptr ? camera->m_pFilter : nullptr);
    return rumble != nullptr && rumble->IsDisplaced();
}

// The fixed camera animations: the start screen, the shoot-to-score moves (the common one and one per team)
// and the pause view.
void LoadStartupAnimations()
{
    char path[128], name[96];
    const auto load = [](const char* file, const char* animation) {
        if (!cAnimCamera::LoadCameraAnimation(file, animation))
            zkPrintf("Warning: camera animation %s could not be loaded\n", file);
    };
    load("art/cameras/startscreen.cam", "startscreen");
    load("art/cameras/ShootToScoreCamera.cam", "ShootToScoreCamera");
    for (s32 team = 0; team < NUM_TEAMS; ++team) {
        const char* teamName = g_dbServices.GetTeamName(static_cast<eTeamID>(team));
        teamName = teamName != nullptr ? teamName : "";
        std::snprintf(path, sizeof(path), "art/cameras/%s_shoottoscorecamera.cam", teamName);
        std::snprintf(name, sizeof(name), "%s_ShootToScoreCamera", teamName);
        load(path, name);
    }
    load("art/cameras/pause.cam", "pause");
}

} // namespace

eCameraType g_eCurrentCameraType = eCameraType_Gameplay;

zkVector3 cCameraManager::m_UpVectorStack[kUpVectorStackDepth] = {kUp, kUp};
s32 cCameraManager::m_UpVectorStackSize = 0;
float cCameraManager::m_fFOV = 50.0f;
zkMatrix4 cCameraManager::m_matView = IdentityView();
u16 cCameraManager::m_aJoystickRemap = 0;
eCameraTransition cCameraManager::m_transition = eCT_NONE;
// Starts at 1 so that the first StartTransition, which takes 1 minus this value, begins at 0.
float cCameraManager::m_fTransitionTime = 1.0f;
float cCameraManager::m_fTransitionSpeed = 1.0f;
CameraCallback cCameraManager::m_pCallback = nullptr;
zkMatrix4 cCameraManager::m_matPrevView = IdentityView();
float cCameraManager::m_fPrevFOV = 50.0f;
cRumbleFilter* cCameraManager::m_pRumbleFilter = nullptr;
CameraLoader TheCameraLoader;

// ---- Start and end ----

void cCameraManager::Startup()
{
    zkCallTrace::Record("cCameraManager::Startup");
    // The shake filter doubles as the "already started" mark; Shutdown sets it back to null, which
    // lets Startup run again.
    if (m_pRumbleFilter != nullptr)
        return;
    m_pRumbleFilter = new cRumbleFilter;
    auto* camera = new GameplayCamera;
    camera->m_pFilter = m_pRumbleFilter;
    PushCamera(camera);
    g_eCurrentCameraType = camera->GetType();
    LoadStartupAnimations();
    Update(kStartupStep);
}

// The cameras go first because they may point to the shake filter without owning it. A running
// transition is dropped without telling its callback.
void cCameraManager::Shutdown()
{
    zkCallTrace::Record("cCameraManager::Shutdown");
    for (cBaseCamera* c : sStack)
        delete c;
    sStack.clear();
    cAnimCamera::FreeCameraAnimations();
    delete m_pRumbleFilter;
    m_pRumbleFilter = nullptr;
    // A transition's callback belongs to a match that is over.
    m_transition = eCT_NONE;
    m_fTransitionTime = 1.0f;
    m_pCallback = nullptr;
}

bool CameraLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheCameraLoader");
    cCameraManager::Startup();
    return true;
}

// ---- The stack ----

void cCameraManager::AbortTransition(eCameraMessage message)
{
    if (m_transition == eCT_NONE)
        return;
    zkPrintf("Camera Transition In Progress\n");
    // The pointer is cleared before the call, so a callback that itself pushes or pops a camera is
    // not called a second time for the same transition. m_transition is left for the caller to
    // set.
    const CameraCallback callback = m_pCallback;
    m_pCallback = nullptr;
    if (callback != nullptr)
        callback(message);
}

// Must run before the stack changes, since it copies the view and field of view of the camera
// still on top. When a push is popped at time 0.3, the way back starts at 0.7. The lower camera
// then has the same weight as before, about 0.837, so the picture does not jump if both cameras
// hold still.
void cCameraManager::StartTransition(float seconds, eCameraTransition transition, CameraCallback callback)
{
    if (const cBaseCamera* active = GetActiveCamera()) {
        m_matPrevView = active->GetFilteredViewMatrix();
        m_fPrevFOV = active->GetFOV();
    } else {
        m_matPrevView = m_matView;
        m_fPrevFOV = m_fFOV;
    }
    // A zero or negative duration completes at the next update.
    m_fTransitionSpeed = seconds > 0.0f ? 1.0f / seconds : 1.0f / kFixedStep;
    m_transition = transition;
    m_pCallback = callback;
    // A transition cut short continues from the complementary point.
    m_fTransitionTime = 1.0f - m_fTransitionTime;
}

void cCameraManager::PutOnTop(cBaseCamera* camera)
{
    if (IsShaking(GetActiveCamera()))
        PostGameEvent(GE_RUMBLE_RESET);
    sStack.push_back(camera);
}

void cCameraManager::PushCamera(cBaseCamera* camera)
{
    if (camera == nullptr)
        return;
    AbortTransition(eCM_ABORTED_BY_PUSH);
    // Without a transition the next Update shows the new camera's view at once, as a cut.
    m_transition = eCT_NONE;
    PutOnTop(camera);
}

void cCameraManager::PushCameraWithTransition(cBaseCamera* camera, float seconds, eCameraTransition transition,
                                              CameraCallback callback)
{
    if (camera == nullptr)
        return;
    AbortTransition(eCM_ABORTED_BY_PUSH);
    StartTransition(seconds, transition, callback);
    PutOnTop(camera);
}

// The view blended from is a copy, so the caller may delete the returned camera while the blend
// still runs. Popping the last camera leaves the published view as it was, because Update returns
// early on an empty stack.
cBaseCamera* cCameraManager::PopCameraWithTransition(float seconds, eCameraTransition transition,
                                                     CameraCallback callback)
{
    if (sStack.empty())
        return nullptr;
    AbortTransition(eCM_ABORTED_BY_POP);
    StartTransition(seconds, transition, callback);
    cBaseCamera* top = sStack.back();
    sStack.pop_back();
    AfterRemoval();
    return top;
}

void cCameraManager::AfterRemoval()
{
    cBaseCamera* active = GetActiveCamera();
    if (active == nullptr || active->m_pFilter == nullptr)
        return;
    // Update advances the filter of the active camera alone, so one belonging to a covered camera
    // has stood still; it is reset before its view is shown again.
    active->m_pFilter->Reset();
    active->Reactivate();
}

// The index stays put after an erase because the next camera slides into that place: with
// gameplay, goal, goal on the stack, both goal cameras are found at index 1. A running transition
// is not aborted; it carries on towards whichever camera is then on top.
void cCameraManager::Remove(eCameraType type, bool deleteAfterRemoving)
{
    bool removed = false;
    for (size_t i = 0; i < sStack.size();) {
        cBaseCamera* c = sStack[i];
        if (c->GetType() != type) {
            ++i;
            continue;
        }
        sStack.erase(sStack.begin() + static_cast<std::ptrdiff_t>(i));
        if (deleteAfterRemoving)
            delete c;
        removed = true;
    }
    if (removed)
        AfterRemoval();
}

void cCameraManager::Remove(cBaseCamera* camera)
{
    const auto it = std::find(sStack.begin(), sStack.end(), camera);
    if (camera == nullptr || it == sStack.end())
        return;
    sStack.erase(it);
    AfterRemoval();
}

bool cCameraManager::HasCamera(const cBaseCamera* camera)
{
    return camera != nullptr && std::find(sStack.begin(), sStack.end(), camera) != sStack.end();
}

cBaseCamera* cCameraManager::GetActiveCamera()
{
    return sStack.empty() ? nullptr : sStack.back();
}

// GetCamera casts this result without a check, so the class asked for there must match the type.
cBaseCamera* cCameraManager::FindCamera(eCameraType type)
{
    for (cBaseCamera* c : sStack)
        if (c->GetType() == type)
            return c;
    return nullptr;
}

// ---- The frame ----

void cCameraManager::UpdateGameCameraType()
{
    cBaseCamera* bottom = sStack.front();
    if (bottom->GetType() == g_eCurrentCameraType)
        return;
    if (g_eCurrentCameraType > eCameraType_Gameplay && Config::Global().Get<bool>("nocameratweakcrash", false))
        g_eCurrentCameraType = eCameraType_Gameplay;
    const s32 wanted = g_eCurrentCameraType;
    const BaseForm make = wanted >= 0 && wanted < NUM_CAMERA_TYPES ? kBaseForms[wanted] : nullptr;
    if (make == nullptr) {
        if (sWarnedBaseType != wanted)
            zkPrintf("Warning: camera type %d has no base camera; the current one stays\n", wanted);
        sWarnedBaseType = wanted;
        return;
    }
    sWarnedBaseType = -1;
    if (WorldManager::s_World != nullptr)
        WorldManager::s_World->HandleCameraSwitch();
    bottom->m_pFilter = nullptr;
    // Taken off the stack before it is deleted, so the stack holds no dead pointer while the
    // destructor and the new camera's constructor run.
    sStack.erase(sStack.begin());
    delete bottom;
    sStack.insert(sStack.begin(), make());
}

void cCameraManager::Update(float dt)
{
    zkCallTrace::Record("cCameraManager::Update", dt);
    if (sStack.empty())
        return;
    UpdateGameCameraType();
    // Read after the base camera swap, because with a single camera on the stack the swap replaces
    // the active camera too.
    cBaseCamera* camera = sStack.back();
    camera->mUpVector = m_UpVectorStack[m_UpVectorStackSize];
    camera->Update(dt);
    if (camera->m_pFilter != nullptr)
        camera->m_pFilter->Update(dt);

    const zkMatrix4 view = camera->GetFilteredViewMatrix();
    const float fov = camera->GetFOV();
    if (m_transition == eCT_EASE_IN) {
        const float s = Smoothstep5(m_fTransitionTime);
        zkQuaternion from, to, blend;
        // The rotations are blended as quaternions because mixing two matrices entry by entry
        // would not give a pure rotation. The translation is blended on its own and set
        // afterwards.
        zkMatrixToQuat(from, m_matPrevView);
        zkMatrixToQuat(to, view);
        zkQuatSlerp(blend, from, to, s);
        zkQuatToMatrix(m_matView, blend);
        // These are the translations of the view matrices, not the cameras' positions, so the eye
        // need not travel in a straight line.
        const zkVector3& a = m_matPrevView.GetTranslation();
        const zkVector3& b = view.GetTranslation();
        m_matView.SetTranslation({{{a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), a.z + s * (b.z - a.z)}}});
        m_fFOV = std::max(1.0f, m_fPrevFOV + s * (fov - m_fPrevFOV));
        // Advanced after use, so a transition that begins at 0 first shows the old view. With a
        // duration of one second the speed is 1 and each update adds 0.02.
        m_fTransitionTime += kFixedStep * m_fTransitionSpeed;
        if (m_fTransitionTime > 1.0f) {
            // Cleared before the callback runs, so that a transition started by the callback is
            // neither wiped out nor preceded by an abort of this finished one.
            m_transition = eCT_NONE;
            const CameraCallback callback = m_pCallback;
            m_pCallback = nullptr;
            if (callback != nullptr)
                callback(eCM_COMPLETE);
        }
    } else {
        m_matView = view;
        m_fFOV = std::max(1.0f, fov);
    }
    // The third column points backwards from the view, so half a turn is added. The cast wraps the
    // sum to 16 bits: 0xC000 + 0x8000 = 0x14000 becomes 0x4000.
    m_aJoystickRemap = static_cast<u16>(AngleOfXY(m_matView.m13, m_matView.m23) + 0x8000);
}

// ---- Views, occlusion and shake ----

void cCameraManager::GetUpVector(zkVector3& out)
{
    out = {{{m_matView.m12, m_matView.m22, m_matView.m32}}};
}

void cCameraManager::GetViewVector(zkVector3& out)
{
    out = {{{-m_matView.m13, -m_matView.m23, -m_matView.m33}}};
}

float cCameraManager::GetDistanceFromCameraToObject(const zkVector3& position)
{
    const cBaseCamera* camera = GetActiveCamera();
    return camera != nullptr ? std::sqrt(Squared(camera->GetCameraPosition(), position)) : 0.0f;
}

// Compares distances only, not the line of sight. With the corner at (50, 30, 0) and the camera at
// (60, 40, 20) the squared distance is 600: an object 20 units from the camera (400) counts as
// occluding, one 30 units away (900) does not.
bool cCameraManager::IsObjectOccludingField(const DrawableObject* object)
{
    const cBaseCamera* camera = GetActiveCamera();
    if (camera == nullptr || object == nullptr)
        return false;
    const zkVector3 c = camera->GetCameraPosition();
    const float x = cField::GetGoalLineX(1u);
    const float y = cField::GetSidelineY(1u);
    if (-x <= c.x && c.x <= x && -y <= c.y && c.y <= y)
        return false;
    // The field corner nearest the camera.
    const zkVector3 corner = {{{c.x < -x ? -x : x, c.y < -y ? -y : y, 0.0f}}};
    return Squared(object->GetWorldMatrix().GetTranslation(), c) < Squared(corner, c);
}

void cCameraManager::FireCameraRumbleFilter(float x, float y)
{
    zkCallTrace::Record("FireCameraRumbleFilter", x);
    const cBaseCamera* camera = GetActiveCamera();
    if (auto* rumble = dynamic_cast<cRumbleFilter*>(camera != nullptr ? camera->m_pFilter : nullptr))
        rumble->Rumble(x, y);
}

// ---- Up vectors ----

void cCameraManager::PushUpVector()
{
    zkCallTrace::Record("cCameraManager::PushUpVector");
    if (m_UpVectorStackSize + 1 >= kUpVectorStackDepth) {
        zkPrintf("Warning: the up-vector stack is full; the current up vector stays\n");
        return;
    }
    ++m_UpVectorStackSize;
}

void cCameraManager::PopUpVector()
{
    zkCallTrace::Record("cCameraManager::PopUpVector");
    m_UpVectorStackSize = 0;
}

void cCameraManager::SetUpVectorTilt(float a, float b)
{
    float sinA, cosA, sinB, cosB;
    zkSinCos(&sinA, &cosA, CameraDegreesToAngle(a));
    zkSinCos(&sinB, &cosB, CameraDegreesToAngle(b));
    zkVector3 up = {{{sinB, sinA, cosA * cosB}}};
    const float length = std::sqrt(up.x * up.x + up.y * up.y + up.z * up.z);
    if (length > 0.0f)
        up = {{{up.x / length, up.y / length, up.z / length}}};
    m_UpVectorStack[m_UpVectorStackSize] = up;
}
