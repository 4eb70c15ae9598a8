// What every camera is: its kind, its view and field of view, the up vector the manager hands it each frame and
// the shake filter laid over its view.
#pragma once

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/glMatrix.h"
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

// A filter laid over a camera's view every frame (the shake).
class cCameraFilter {
public:
    virtual ~cCameraFilter() {}
    virtual void Update(float dt) = 0;
    // `out` is `in` with the filter applied; they may be the same matrix.
    virtual void Filter(const zkMatrix4& in, zkMatrix4& out) = 0;
    virtual void Reset() = 0;
};

class cBaseCamera {
public:
    virtual ~cBaseCamera() {}
    virtual eCameraType GetType() const = 0;
    virtual void Update(float dt) = 0;
    virtual zkMatrix4 GetViewMatrix() const = 0;
    // Degrees.
    virtual float GetFOV() const { return 27.0f; }
    // Called when the camera becomes the active one again after the camera above it left.
    virtual void Reactivate() {}
    virtual zkVector3 GetTargetPosition() const = 0;
    virtual zkVector3 GetCameraPosition() const = 0;

    // The view with the shake filter applied, when the camera has one.
    zkMatrix4 GetFilteredViewMatrix() const
    {
        zkMatrix4 view = GetViewMatrix();
        if (m_pFilter != nullptr)
            m_pFilter->Filter(view, view);
        return view;
    }

    cCameraFilter* m_pFilter = nullptr;           // not owned
    zkVector3 mUpVector = {{{0.0f, 0.0f, 1.0f}}}; // set every frame by the manager while the camera is active
};

// Degrees of a camera setting to a 16-bit angle: 65536 / 360 a degree, truncated, wrapped to 16 bits.
inline u16 CameraDegreesToAngle(float degrees)
{
    return static_cast<u16>(zkFloatToInt<s32>(degrees * 65536.0f / 360.0f));
}

inline zkMatrix4 IdentityView()
{
    zkMatrix4 m;
    m.SetIdentity();
    return m;
}

// `view` becomes the view from `eye` looking at `target`; it stays as it was when that direction is not defined:
// the two points are one, or the camera looks straight along the up vector (no way to tell right from left).
inline void LookAtView(zkMatrix4& view, const zkVector3& eye, const zkVector3& target, const zkVector3& up)
{
    const zkVector3 z = {{{eye.x - target.x, eye.y - target.y, eye.z - target.z}}};
    const zkVector3 x = {{{up.y * z.z - up.z * z.y, up.z * z.x - up.x * z.z, up.x * z.y - up.y * z.x}}};
    if (x.x != 0.0f || x.y != 0.0f || x.z != 0.0f)
        glMatrixLookAt(view, eye, target, up);
}
