// The camera stack and its loader. The top camera is the active one, the bottom camera the match's base camera;
// every frame the manager updates the active camera, blends from the previous view while a transition runs,
// applies the shake and publishes the frame's view matrix, field of view and controller remap angle.
#pragma once

#include "engine/global/src/loader/zkLoadingManager.h"
#include "engine/global/src/math/math.h"
#include "global/src/camera/GameplayCamera.h"
#include "global/src/camera/MatrixEffectCam.h"
#include "global/src/camera/cAnimCamera.h"
#include "global/src/camera/cBaseCamera.h"
#include "global/src/camera/cRumbleFilter.h"

class DrawableObject;

enum eCameraTransition : s32 { eCT_NONE = 0, eCT_EASE_IN = 1 };
enum eCameraMessage : s32 { eCM_ABORTED_BY_POP = 0, eCM_ABORTED_BY_PUSH = 1, eCM_COMPLETE = 2 };
using CameraCallback = void (*)(eCameraMessage message);

// The wanted type of the bottom camera: the gameplay type from Startup; the other types are development views
// chosen by changing it.
extern eCameraType g_eCurrentCameraType;

// Installs the top camera's entries of the audio layer's services (start-up).
void InstallCameraAudioServices();

class cCameraManager {
public:
    // Pushes a gameplay camera with the shake filter as the base camera, loads the fixed camera animations (a
    // missing one is a "Warning: ") and runs one update. Nothing when it already ran.
    static void Startup();
    // Deletes every camera of the stack, frees every camera animation and the shake filter.
    static void Shutdown();
    // Per frame; nothing when the stack is empty.
    static void Update(float dt);

    // The stack: pushed cameras stay owned by whoever pushed them (the base camera is the manager's). A push or
    // pop during a transition aborts it, telling its callback.
    static void PushCamera(cBaseCamera* camera);
    // Blends from the current view to the new camera's over `seconds` (0 or less: at the next update).
    static void PushCameraWithTransition(cBaseCamera* camera, float seconds, eCameraTransition transition,
                                         CameraCallback callback);
    // Removes the top camera, blending from its view to the one below; the caller owns the camera returned (null
    // when the stack is empty).
    static cBaseCamera* PopCameraWithTransition(float seconds, eCameraTransition transition, CameraCallback callback);
    // Removes every camera of that type, from the bottom up (deleting each when asked).
    static void Remove(eCameraType type, bool deleteAfterRemoving);
    // Removes that camera when it is on the stack.
    static void Remove(cBaseCamera* camera);
    static bool HasCamera(const cBaseCamera* camera);
    // The active camera (top of the stack), or null when the stack is empty.
    static cBaseCamera* GetActiveCamera();
    // The first camera of that type from the bottom of the stack upward, or null.
    template <class T>
    static T* GetCamera(eCameraType type)
    {
        return static_cast<T*>(FindCamera(type));
    }
    static cBaseCamera* FindCamera(eCameraType type);

    // The view's up and viewing directions (the second column of m_matView, and the third negated).
    static void GetUpVector(zkVector3& out);
    static void GetViewVector(zkVector3& out);
    // Distance from the active camera (0 without one).
    static float GetDistanceFromCameraToObject(const zkVector3& position);
    // Whether the object stands between a camera outside the field and the field (never for a camera over it).
    static bool IsObjectOccludingField(const DrawableObject* object);

    // Shakes the active camera when it has a shake filter.
    static void FireCameraRumbleFilter(float x, float y);

    // The up vectors: entry 0 in play, entry 1 during the presented replay. A second push stays on entry 1.
    static void PushUpVector();
    static void PopUpVector();
    // Tilts the current up vector by a and b degrees (the villain's shaking of the pitch).
    static void SetUpVectorTilt(float a, float b);
    static constexpr int kUpVectorStackDepth = 2;
    static zkVector3 m_UpVectorStack[kUpVectorStackDepth];
    static s32 m_UpVectorStackSize; // the index of the current entry

    static float m_fFOV;        // the frame's field of view, degrees (at least 1)
    static zkMatrix4 m_matView; // the frame's view matrix
    static u16 m_aJoystickRemap; // the view's yaw: controller directions follow it

    static eCameraTransition m_transition;
    static float m_fTransitionTime;  // 0 to 1 while a transition runs
    static float m_fTransitionSpeed; // 1 / duration
    static CameraCallback m_pCallback;
    static zkMatrix4 m_matPrevView;  // the view and field of view the transition starts from
    static float m_fPrevFOV;
    static cRumbleFilter* m_pRumbleFilter; // the base gameplay camera's shake

private:
    // Replaces the bottom camera when g_eCurrentCameraType asks for another kind.
    static void UpdateGameCameraType();
    static void AbortTransition(eCameraMessage message);
    static void StartTransition(float seconds, eCameraTransition transition, CameraCallback callback);
    static void PutOnTop(cBaseCamera* camera);
    static void AfterRemoval();
};

// Shakes the active camera through its rumble filter.
inline void FireCameraRumbleFilter(float x, float y)
{
    cCameraManager::FireCameraRumbleFilter(x, y);
}

class CameraLoader : public Loader {
public:
    bool StartLoad(LoadingManager* manager) override;
    const char* GetName() override { return "Camera"; }
};

extern CameraLoader TheCameraLoader;
