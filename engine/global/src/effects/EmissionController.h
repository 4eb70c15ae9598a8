// An emission controller is one playing effect: an effect group brought to life with one particle system per
// play line, a place, a direction, a velocity, an optional skeleton to ride on, and callbacks.
#pragma once

#include "engine/global/src/core/zkFunction.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/effects/efList.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/math/math.h"

class cPoseAccumulator;
class cPN_SAnimController;
struct EffectsGroup;

class EmissionController : public efBaseNode {
public:
    using Callback = Function1<void, EmissionController*>;
    // The value of m_uUserData that keeps a controller from being killed for space.
    static constexpr u32 kProtected = 0xDEADBEEFu;

    // Systems for every play line that applies (joint and terrain filters); a lingering group counts towards the
    // cap of 12 lingering effects, and the oldest lingering ones die when it is passed.
    EmissionController(const EffectsGroup* group, u16 id, eGLView view);
    // Invokes a finished callback still set, deletes every system.
    ~EmissionController();
    EmissionController(const EmissionController&) = delete;
    EmissionController& operator=(const EmissionController&) = delete;

    void InitializeSystemsFromGroup();
    // Places and advances the systems; false when the effect is over (every system finished).
    bool Update(f32 dt);
    void Render();
    // Stops emission; the live particles finish. The finished callback fires at once.
    void Die();

    void SetPosition(const zkVector3& v) { m_vPosition = v; }
    void SetDirection(const zkVector3& v) { m_vDirection = v; }
    void SetVelocity(const zkVector3& v) { m_vVelocity = v; }
    const zkVector3& GetPosition() const { return m_vPosition; }
    void SetPoseAccumulator(cPoseAccumulator* pose) { m_pPose = pose; }
    void SetAnimController(const cPN_SAnimController* controller) { m_pAnimController = controller; }
    void SetFinishedCallback(const Callback& cb);
    // Replaces the update callback and invokes it at once, so the effect is placed before its first update.
    void SetUpdateCallback(const Callback& cb);
    bool IsLingering() const;
    // The largest remaining emission time of the systems, 0 when none is larger.
    f32 GetRemainingTime() const;

    const EffectsGroup* m_pGroup = nullptr;
    efBaseList m_Systems;
    Callback mUpdateCallback;
    Callback mFinishedCallback;
    eGLView m_GlView = GLV_Particles;
    bool m_Replaying = false;
    f32 m_Age = 0.0f;
    f32 m_ReplayDeltaTime = 0.0f;
    f32 m_fGround = 0.015625f;
    u16 m_aFacing = 0;
    bool m_bVisible = true;
    bool m_bDisabled = false;
    zkVector3 m_vPosition = {0.0f, 0.0f, 0.0f};
    zkVector3 m_vDirection = {0.0f, 0.0f, 1.0f};
    zkVector3 m_vVelocity = {0.0f, 0.0f, 0.0f};
    cPoseAccumulator* m_pPose = nullptr;
    const cPN_SAnimController* m_pAnimController = nullptr;
    u16 m_Id = 0;
    u32 m_uUserData = 0;
    u32 m_uJointIDOverride = 0;
    bool m_bPoseErrorDisplayed = false;

private:
    // Where a joint-bound line emits from on the pose.
    zkVector3 JointPosition(u32 joint) const;
    zkVector3 AscendPosition(u32 joint, f32 distance) const;
    void FireFinished();

    bool m_bLingering = false;  // the group's flag, kept so that deletion never reads the group
};
