// The camera stack and its loader. (Stand-in: records its calls on the call trace until the cameras land.)
#pragma once

#include "engine/global/src/loader/zkLoadingManager.h"
#include "engine/global/src/math/math.h"

class cCameraManager {
public:
    static void Startup();
    static void Update(float dt);
    static void Shutdown();
    static void PushUpVector();
    static void PopUpVector();
    static float m_fFOV;         // field of view of the active camera, degrees
    static zkMatrix4 m_matView; // the active camera's view matrix
    // The up-vector stack; the current up vector is the entry at m_UpVectorStackSize (+z until tilted).
    static constexpr int kUpVectorStackDepth = 8;
    static zkVector3 m_UpVectorStack[kUpVectorStackDepth];
    static int m_UpVectorStackSize;
};

class CameraLoader : public Loader {
public:
    bool StartLoad(LoadingManager* manager) override;
    const char* GetName() override { return "Camera"; }
};

extern CameraLoader TheCameraLoader;
