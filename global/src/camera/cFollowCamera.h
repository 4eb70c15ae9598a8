// The follow camera. (Stand-in until the follow cameras land: only the selectable target, which looks at the
// ball of the snapshot being drawn from behind and above it.)
#pragma once

#include "global/src/camera/cBaseCamera.h"

class cFollowCamera : public cBaseCamera {
public:
    enum eFollowTarget : s32 { FOLLOW_SELECTABLE };

    explicit cFollowCamera(eFollowTarget target) : mTarget(target) {}
    eCameraType GetType() const override { return eCameraType_FollowCharacter; }
    void Update(float dt) override;
    zkMatrix4 GetViewMatrix() const override;
    zkVector3 GetTargetPosition() const override { return m_v3OOI; }
    zkVector3 GetCameraPosition() const override;

    eFollowTarget mTarget;
    zkVector3 m_v3OOI = {}; // the point followed
};
