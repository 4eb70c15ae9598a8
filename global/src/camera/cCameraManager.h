// The camera stack and its loader. (Stand-in until the cameras land: the stack holds cameras that report their
// kind, position and target; transitions and shakes are stored, not played; the start-up, update and shutdown
// and the up-vector stack's pushes are recorded on the call trace.)
#pragma once

#include "engine/global/src/loader/zkLoadingManager.h"
#include "engine/global/src/math/math.h"

enum eCameraType : s32 {
    eCameraType_Debug = 0,
    eCameraType_FollowCharacter,
    eCameraType_FollowBall,
    eCameraType_Replay,
    eCameraType_Animated,
    eCameraType_KickOff,
    eCameraType_TopDown,
    eCameraType_Gameplay,
    eCameraType_MatrixEffect,
    eCameraType_Goal,
    eCameraType_ShootToScore,
    eCameraType_AnimViewer,
    eCameraType_FaceCloseup,
    NUM_CAMERA_TYPES
};

enum eCameraTransition : s32 { eCT_NONE = 0, eCT_EASE_IN = 1 };
enum eCameraMessage : s32 { eCM_ABORTED_BY_POP = 0, eCM_ABORTED_BY_PUSH = 1, eCM_COMPLETE = 2 };
using CameraCallback = void (*)(eCameraMessage message);

class cBaseCamera {
public:
    virtual ~cBaseCamera() {}
    virtual eCameraType GetType() const = 0;
    virtual float GetFOV() const { return 27.0f; }
    virtual zkVector3 GetTargetPosition() const { return mv3Target; }
    virtual zkVector3 GetCameraPosition() const { return mv3Position; }

    zkVector3 mv3Position = {};
    zkVector3 mv3Target = {};
};

// The base camera of a match.
class GameplayCamera : public cBaseCamera {
public:
    eCameraType GetType() const override { return eCameraType_Gameplay; }
    bool mbKickOff = false; // set by the kick-off reset
};

// The goal camera: spins round the target while zooming.
class MatrixEffectCam : public cBaseCamera {
public:
    eCameraType GetType() const override { return eCameraType_MatrixEffect; }
    float GetFOV() const override { return mfFOV; }
    // Starts from `position` looking at `target`, ending on `finalTarget`.
    void Reset(const zkVector3& position, const zkVector3& target, const zkVector3& finalTarget);

    float mfDuration = 1.0f;
    float mfZoomTime = 1.0f;
    float mfDesiredDistanceFromTarget = 16.0f;
    float mfDesiredHeightAboveTarget = 3.0f;
    float mfSpinRate = 0.0f;
    float mfFOV = 50.0f;
    zkVector3 mv3FinalTarget = {};
};

class cCameraManager {
public:
    // Pushes the manager's own gameplay camera as the base camera.
    static void Startup();
    static void Update(float dt);
    // Deletes every camera of the stack.
    static void Shutdown();

    // The stack: pushed cameras stay owned by whoever pushed them, unless removed with the delete flag.
    static void PushCamera(cBaseCamera* camera);
    static void PushCameraWithTransition(cBaseCamera* camera, float seconds, eCameraTransition transition,
                                         CameraCallback callback);
    // Removes every camera of that type (deleting each when asked).
    static void Remove(eCameraType type, bool deleteAfterRemoving);
    // The active camera (top of the stack), or null when the stack is empty.
    static cBaseCamera* GetActiveCamera();
    // The first camera of that type from the bottom of the stack upward, or null.
    template <class T>
    static T* GetCamera(eCameraType type)
    {
        return static_cast<T*>(FindCamera(type));
    }
    static cBaseCamera* FindCamera(eCameraType type);

    // Shakes the active camera (stand-in: the last shake is kept in mv2LastRumble and recorded).
    static void FireCameraRumbleFilter(float x, float y);

    // The up-vector stack; the current up vector is the entry at m_UpVectorStackSize (+z until tilted): 0 in
    // play, 1 during the presented replay. A push past the last entry stays on it.
    static void PushUpVector();
    static void PopUpVector();
    static constexpr int kUpVectorStackDepth = 8;
    static zkVector3 m_UpVectorStack[kUpVectorStackDepth];
    static int m_UpVectorStackSize;

    static float m_fFOV;         // field of view of the active camera, degrees
    static zkMatrix4 m_matView; // the active camera's view matrix
    // The last transition asked for (the stand-in plays none).
    static eCameraTransition m_transition;
    static float m_fTransitionSeconds;
    static CameraCallback m_pCallback;
    static zkVector2 mv2LastRumble;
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
