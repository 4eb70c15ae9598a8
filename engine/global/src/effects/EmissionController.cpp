// Emission controllers.
#include "engine/global/src/effects/EmissionController.h"

#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/effects/ParticleSystem.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "engine/global/src/sanim/SHierarchy.h"

#include <cmath>

namespace {

zkVector3 Translation(const zkMatrix4& m)
{
    return {m.e2[3][0], m.e2[3][1], m.e2[3][2]};
}

} // namespace

EmissionController::EmissionController(const EffectsGroup* group, u16 id, eGLView view)
    : m_pGroup(group), m_GlView(view), m_Id(id), m_bLingering(group != nullptr && group->m_bIsLingering)
{
    InitializeSystemsFromGroup();
    if (IsLingering()) {
        // This controller counts itself before the cap is checked: with 12 already counted the
        // difference is 13 - 12 = 1, so one is told to die. The casts keep the difference signed;
        // below the cap it is negative and KillOldest does nothing. Create appends the controller
        // only after construction, so it cannot be picked here.
        EmissionManager::NoteLingering(+1);
        EmissionManager::KillOldest(static_cast<s32>(EmissionManager::GetNumLingeringSystems()) -
                                        static_cast<s32>(EmissionManager::kMaxLingering),
                                    true);
    }
}

EmissionController::~EmissionController()
{
    // The callback receives this controller, so it runs while the systems still exist.
    FireFinished();
    while (efBaseNode* n = m_Systems.Remove())
        delete static_cast<ParticleSystem*>(n);
    if (IsLingering())
        EmissionManager::NoteLingering(-1);
}

void EmissionController::InitializeSystemsFromGroup()
{
    if (m_pGroup == nullptr)
        return;
    for (s32 i = 0; i < m_pGroup->m_nNumSpecs; ++i) {
        const EffectsSpec& spec = m_pGroup->m_pSpecs[i];
        // A joint line whose joint id is 0xFFFFFFFF has nothing to bind to and gets no system.
        if (spec.m_eAttach == FXBind_Joint && spec.m_uJointID == 0xFFFFFFFFu)
            continue;
        // A line filtered out here never gets a system for this controller, even if the terrain
        // changes later. Update tests the terrain again, but only to suspend systems that exist.
        if (spec.m_pTerrainSpec != nullptr && !spec.m_pTerrainSpec->HasTerrain(fxGetTerrain()))
            continue;
        ParticleSystem* system = new ParticleSystem(spec.m_pTemplate, &spec);
        system->m_fDelay = spec.m_fDelay;
        m_Systems.Append(system);
    }
}

bool EmissionController::IsLingering() const
{
    return m_bLingering;
}

f32 EmissionController::GetRemainingTime() const
{
    f32 most = 0.0f;
    for (const efBaseNode* n = m_Systems.GetHead(); n != nullptr; n = n->NextNode) {
        const f32 t = static_cast<const ParticleSystem*>(n)->GetRemainingTime();
        if (t > most)
            most = t;
    }
    return most;
}

void EmissionController::SetFinishedCallback(const Callback& cb)
{
    mFinishedCallback = cb;
    // The index is not needed here. The call enters the function in the replay table so that a
    // recorded frame can refer to it.
    if (cb.mTag == Callback::FREE_FUNCTION)
        EmissionManager::GetReplayCallbackIndex(cb.mFreeFunction);
}

void EmissionController::SetUpdateCallback(const Callback& cb)
{
    mUpdateCallback = cb;
    if (cb.mTag == Callback::FREE_FUNCTION)
        EmissionManager::GetReplayCallbackIndex(cb.mFreeFunction);
    mUpdateCallback(this);
}

void EmissionController::FireFinished()
{
    if (!mFinishedCallback)
        return;
    // The member is cleared before the call, so a callback that leads back here, for example
    // through Die, does not run twice. A new callback set from inside the call is kept.
    const Callback cb = mFinishedCallback;
    mFinishedCallback = Callback();
    cb(this);
}

// Walks from the joint towards the root, using up the distance bone by bone. With bones of length
// 2 and 3 and a distance of 4, the first bone leaves 2, and the result lies 2/3 along the second.
// A distance longer than the whole chain ends at the last node reached. A joint the skeleton does
// not know is looked up in the pose by its hash alone.
zkVector3 EmissionController::AscendPosition(u32 joint, f32 distance) const
{
    const cSHierarchy* skeleton = m_pPose->GetSkeleton();
    s32 node = skeleton != nullptr ? skeleton->GetNodeIndexByID(joint) : -1;
    if (node < 0)
        return Translation(*m_pPose->GetNodeMatrixByHashID(joint));
    f32 d = distance;
    for (;;) {
        const s32 parent = skeleton->GetParent(node);
        const zkVector3 a = Translation(*m_pPose->GetNodeMatrix(node));
        if (parent < 0 || parent >= m_pPose->GetNumNodes())
            return a;
        const zkVector3 b = Translation(*m_pPose->GetNodeMatrix(parent));
        const zkVector3 ab = {b.x - a.x, b.y - a.y, b.z - a.z};
        const f32 length = std::sqrt(ab.x * ab.x + ab.y * ab.y + ab.z * ab.z);
        if (length >= d) {
            // Two joints at the same place with no distance left would otherwise divide 0 by 0.
            const f32 k = length > 0.0f ? d / length : 0.0f;
            return {a.x + ab.x * k, a.y + ab.y * k, a.z + ab.z * k};
        }
        d -= length;
        node = parent;
    }
}

zkVector3 EmissionController::JointPosition(u32 joint) const
{
    // On a mirrored animation the joint is swapped for its counterpart; without a valid
    // counterpart it stays as it is.
    if (m_pAnimController != nullptr && m_pAnimController->IsMirrored()) {
        const cSHierarchy* skeleton = m_pPose->GetSkeleton();
        const s32 node = skeleton != nullptr ? skeleton->GetNodeIndexByID(joint) : -1;
        const s32 mirror = node >= 0 ? skeleton->GetMirroredNode(node) : -1;
        if (mirror >= 0 && mirror < skeleton->GetNumNodes())
            joint = skeleton->GetNodeID(mirror);
    }
    // Applied after the mirroring, so an override is used exactly as given.
    if (m_uJointIDOverride != 0)
        joint = m_uJointIDOverride;
    return Translation(*m_pPose->GetNodeMatrixByHashID(joint));
}

bool EmissionController::Update(f32 dt)
{
    // A disabled controller stays in the list but neither ages nor calls its update callback.
    if (m_bDisabled)
        return true;
    // In playback ReadController has already set the age and worked out the step, so the age must
    // not advance again here.
    if (m_Replaying)
        dt = m_ReplayDeltaTime;
    else
        m_Age += dt;
    mUpdateCallback(this);
    // The callback above still runs when time stands still or a replay steps backwards, so the
    // effect can be placed. Nothing is simulated, and the controller is kept even if it has no
    // systems.
    if (dt <= 0.0f)
        return true;

    u32 counted = 0;
    u32 finished = 0;
    const u32 terrain = fxGetTerrain();
    for (efBaseNode* n = m_Systems.GetHead(); n != nullptr;) {
        efBaseNode* next = n->NextNode;
        ParticleSystem* system = static_cast<ParticleSystem*>(n);
        system->m_aFacing = m_aFacing;
        const EffectsSpec* spec = system->m_pSpec;
        // A suspended system counts neither as running nor as finished, so it cannot keep the
        // effect alive by itself. Terrain 0 switches this test off.
        if (spec != nullptr && spec->m_pTerrainSpec != nullptr && terrain != 0 &&
            !spec->m_pTerrainSpec->HasTerrain(terrain)) {
            n = next;
            continue;
        }
        ++counted;
        zkVector3 p = m_vPosition;
        zkVector3 v = m_vVelocity;
        if (spec != nullptr) {
            system->m_uLayer = spec->m_uLayer;
            if (spec->m_eAttach == FXBind_Joint && m_pPose != nullptr) {
                if (spec->m_eJointBinding == JB_Ascend) {
                    v = {0.0f, 0.0f, 0.0f};
                    const u32 joint = m_uJointIDOverride != 0 ? m_uJointIDOverride : spec->m_uJointID;
                    // The emission point climbs with age: at a joint velocity of 2 and an age of
                    // 1.5 it is 3 units up the chain.
                    p = AscendPosition(joint, spec->m_fJointVelocity * m_Age);
                } else {
                    p = JointPosition(spec->m_uJointID);
                }
            } else if (spec->m_eAttach == FXBind_Joint && !m_bPoseErrorDisplayed) {
                EmissionManager::AddError("No Pose Buffer To Play Effect - playing at default position\n");
                m_bPoseErrorDisplayed = true;
            }
            // Ground replaces the height and the offset is added afterwards, so a ground of
            // 0.015625 and an offset of 0.5 give 0.515625 whatever the joint's height.
            if (spec->m_bGround)
                p.z = m_fGround;
            p.z += spec->m_fOffset;
        }
        system->m_vPosition = p;
        system->m_vForward = m_vDirection;
        system->m_vVelocity = v;
        system->m_bVisible = m_bVisible;
        if (!system->Update(dt)) {
            m_Systems.Remove(system);
            delete system;
            ++finished;
        }
        n = next;
    }
    // Both counts cover this call only, because finished systems leave the list at once. With
    // three systems of which two finish, the effect goes on, and it ends when the last one
    // finishes. A controller with no systems, or only suspended ones, gives 0 == 0 and ends as
    // well.
    if (finished == counted) {
        FireFinished();
        return false;
    }
    return true;
}

void EmissionController::Render()
{
    if (m_bDisabled)
        return;
    for (efBaseNode* n = m_Systems.GetHead(); n != nullptr; n = n->NextNode) {
        ParticleSystem* system = static_cast<ParticleSystem*>(n);
        if (!system->m_bVisible)
            continue;
        // Chosen for each system from its own line, not from the group's lingering flag, so one
        // effect can draw into two views.
        const bool lingering = system->m_pSpec == nullptr || system->m_pSpec->m_fLingerStart > 0.0f;
        system->RenderAllParticles(lingering ? GLV_LingeringParticles : m_GlView);
    }
}

void EmissionController::Die()
{
    // The systems stay in the list; Update removes each one once it reports that it has finished.
    for (efBaseNode* n = m_Systems.GetHead(); n != nullptr; n = n->NextNode)
        static_cast<ParticleSystem*>(n)->Die();
    FireFinished();
}
