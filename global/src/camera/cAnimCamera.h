// The animated camera: plays keyed camera moves (positions, targets, orientations and fields of view) loaded from
// camera animation files or from a cut-scene's chunks, optionally mirrored, offset and turned to fit the field.
#pragma once

#include "global/src/camera/cBaseCamera.h"

// One key of a camera animation.
struct cCameraKey {
    zkVector3 mPosition = {};
    zkVector3 mTarget = {};
    zkQuaternion mRotation = {{{0.0f, 0.0f, 0.0f, 1.0f}}}; // the camera's orientation in the world
    float mFov = 0.0f;                                      // degrees
    float mValue = 0.0f;                                    // kept with the key; the camera does not use it
};
static_assert(sizeof(cCameraKey) == 48);

// One loaded camera animation, a link of the shared list.
struct cCameraData {
    cCameraData() = default;
    ~cCameraData() { delete[] m_pKey; }
    cCameraData(const cCameraData&) = delete;
    cCameraData& operator=(const cCameraData&) = delete;

    cCameraData* next = nullptr;
    u32 m_uHashID = 0;        // zkStringLowerHash of the animation's name
    cCameraKey* m_pKey = nullptr;
    u32 m_uKeyCount = 0;      // at least 1
};

class cAnimCamera : public cBaseCamera {
public:
    using EndCallback = void (*)();

    // Selects the newest loaded animation, if any.
    cAnimCamera();
    ~cAnimCamera() override;
    cAnimCamera(const cAnimCamera&) = delete;
    cAnimCamera& operator=(const cAnimCamera&) = delete;

    eCameraType GetType() const override { return eCameraType_Animated; }
    // Advances only when m_LetManagerDoUpdate is set.
    void Update(float dt) override;
    zkMatrix4 GetViewMatrix() const override { return m_matView; }
    float GetFOV() const override { return m_Fov; }
    zkVector3 GetTargetPosition() const override { return m_vecTarget; }
    zkVector3 GetCameraPosition() const override { return m_vecCamera; }

    // Advances whatever m_LetManagerDoUpdate says (the cut-scene player drives its camera so). Nothing happens
    // without an active animation.
    void ManualUpdate(float dt);
    // The view for the current time, also kept as the camera's view.
    void BuildAnimViewMatrix(zkMatrix4& out);

    // Makes the animation of that name active and restarts the simulation clock. An unknown name keeps the
    // active animation, rewound to its start.
    void SelectCameraAnimation(const char* name);
    void UnselectCameraAnimation() { m_pActiveCameraData = nullptr; }
    const cCameraData* GetActiveCameraData() const { return m_pActiveCameraData; }

    // The shared list of animations, newest first. Each loader reads a chunk file's children; false, with an
    // "Error: " line and nothing added, when they are damaged (the count is missing, not first or 0, or a data
    // chunk is shorter than the count). The file form is also false, quietly, when the file cannot be read.
    static bool LoadCameraAnimation(const char* fileName, const char* name);
    static bool LoadCameraAnimation(u8* firstChild, u8* endOfChildren, const char* name);
    // The same from a whole file already in memory (its outer chunk and children); `what` names it in reports.
    static bool LoadCameraAnimationFromMemory(u8* data, u32 size, const char* name, const char* what);
    static bool CameraAnimationExists(const char* name);
    // Frees the newest animation of that name; cameras that play it stop playing it.
    static void FreeCameraAnimation(const char* name);
    static void FreeCameraAnimations();
    static cCameraData* m_cameraDataList;

    bool m_bCyclic = true;
    bool m_bUseSimulationTime = false; // advance by the fixed simulation clock instead of the frame step
    bool m_LetManagerDoUpdate = true;
    zkMatrix4 m_matView;
    zkVector3 m_vecCamera = {};
    zkVector3 m_vecTarget = {};
    float m_fAnimationTime = 0.0f;     // 0 to 1
    float m_fAnimationSpeed = 1.0f;
    float m_fLastSimulationTime = -1.0f; // negative: the next advance restarts at 0
    cCameraData* m_pActiveCameraData = nullptr;
    zkVector3 m_OffsetPos = {};
    zkVector3 m_Mirror = {{{1.0f, 1.0f, 1.0f}}}; // per-axis factors
    u16 mFacingAngle = 0;                          // turn of the move about the offset point
    float m_Fov = 27.0f;
    EndCallback m_EndOfAnimationCallback = nullptr;

private:
    void Advance(float dt);
};
