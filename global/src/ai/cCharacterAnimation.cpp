// Character animation control: choosing and cross-blending clips, keeping the foot phase of looping clips across
// changes, matching playback speed to the character's speed, and where the root or a joint will be later in a
// clip.
#include "global/src/ai/cCharacter.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/sanim/AnimRetarget.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/ai/Fielder.h"

#include <algorithm>

namespace {

// Bounds on the playback scale, so a speed-matched clip neither crawls nor races when the
// character's speed is far from the clip's own. The turbo run in MatchAnimSpeedToCharacterSpeed
// bypasses them.
constexpr float kMinSpeedScale = 0.6f;
constexpr float kMaxSpeedScale = 1.4f;

// A controller for `clip` that is not placed in any tree and runs no callback.
cPN_SAnimController* TemporaryController(const cSAnim* clip, const AnimRetargetList* retargets, ePlayMode mode,
                                         bool mirror)
{
    const AnimRetarget* map = retargets != nullptr && clip != nullptr ? retargets->GetAnimRetargetWithSignature(clip)
                                                                       : nullptr;
    // The caller owns the controller and has to delete it.
    return new cPN_SAnimController(clip, map, mode, nullptr, 0, mirror);
}

// The translation of `node` when `controller` alone poses `skeleton` under `root`.
zkVector3 PosedNode(const cSHierarchy* skeleton, const cPoseNode& controller, const zkMatrix4& root, int node)
{
    // Posing into a local accumulator leaves the character's own pose untouched.
    cPoseAccumulator acc(skeleton, false, true);
    acc.Pose(controller, root);
    return acc.GetNodeMatrix(node)->GetTranslation();
}

} // namespace

// The order matters: NewAnimController reads m_eAnimID and m_pCurrentAnimController as the
// outgoing clip, so both change only after it returns.
void cCharacter::SetAnimState(int id, bool useDefaultBlendTime, float blendTime, bool restartCyclic,
                              bool forceMirrorSwap)
{
    if (m_pAnimInventory == nullptr || m_pAILayer == nullptr) {
        zkPrintf("Error: character without animations asked for animation %d\n", id);
        return;
    }
    const float blend = useDefaultBlendTime ? m_pAnimInventory->GetBlendTime(id) : blendTime;
    cPN_SAnimController* controller = NewAnimController(id, restartCyclic, forceMirrorSwap, nullptr, 0);
    cPoseNode* old = *m_pAILayer;
    // When blending, the old node lives on as the blender's input. With an empty layer or a zero
    // blend time the new controller takes the slot directly and the old node is deleted.
    if (old != nullptr && blend != 0.0f) {
        *m_pAILayer = new cPN_Blender(old, controller, blend);
    } else {
        delete old;
        *m_pAILayer = controller;
    }
    // This is the new clip's controller even when a blender sits above it in the layer, so time
    // and speed queries concern the incoming clip.
    m_pCurrentAnimController = controller;
    SetAnimID(id);
}

// The caller takes ownership. The result is never null: without an inventory it is a controller
// with no clip.
cPN_SAnimController* cCharacter::NewAnimController(int id, bool restartCyclic, bool forceSwapMirror,
                                                   SpeedCallback callback, uintptr_t param)
{
    if (m_pAnimInventory == nullptr) {
        zkPrintf("Error: character without animations asked for animation %d\n", id);
        return new cPN_SAnimController(nullptr, nullptr, PM_HOLD, nullptr, 0, false);
    }
    const cAnimInventory& inv = *m_pAnimInventory;
    // The inventory's flag overrides whatever callback the caller passed.
    if (inv.GetMatchCharacterSpeed(id)) {
        callback = MatchAnimSpeedToCharacterSpeed;
        param = reinterpret_cast<uintptr_t>(this);
    } else if (callback == nullptr) {
        param = 0;
    }

    float start = 0.0f;
    bool swap = false;
    if (m_pCurrentAnimController != nullptr) {
        // Relies on m_eAnimID still naming the clip of m_pCurrentAnimController.
        const int old = m_eAnimID;
        const bool oldCyclic = inv.GetPlayMode(old) == PM_CYCLIC;
        const bool newCyclic = inv.GetPlayMode(id) == PM_CYCLIC;
        const float oldTime = m_pCurrentAnimController->GetTime();
        if (m_eClassType == FIELDER) {
            // Fielders match the foot phase by mirroring.
            if (restartCyclic || !oldCyclic) {
                // A looping clip picks its mirroring from how the old clip ended; only a one-shot
                // clip takes the caller's forceSwapMirror.
                swap = newCyclic ? inv.GetEndPhase(old) == GOOFY_FOOT || inv.GetMirrored(old) : forceSwapMirror;
            } else if (newCyclic) {
                // Loop to loop, a fielder keeps the normalised time. With the final test below,
                // this swap gives the new clip the old one's inventory mirroring: new false, old
                // true makes swap true, and false != true plays it mirrored.
                start = oldTime;
                swap = inv.GetMirrored(id) != inv.GetMirrored(old);
            } else {
                swap = forceSwapMirror;
            }
        } else if (restartCyclic || !oldCyclic) {
            // Everyone else matches it by time.
            if (newCyclic)
                start = inv.GetEndPhase(old) == LEFT_FOOT_DOWN ? 0.5f : 0.0f;
        } else if (newCyclic) {
            // Differing end phases put the loops half a cycle apart. From 0.7 the start is 1.2,
            // which wraps to 0.2.
            start = oldTime + (inv.GetEndPhase(old) != inv.GetEndPhase(id) ? 0.5f : 0.0f);
            if (start >= 1.0f)
                start -= 1.0f;
        }
    }

    const cSAnim* clip = inv.GetAnim(id);
    const AnimRetarget* map = m_pAnimRetargetList != nullptr && clip != nullptr
                                  ? m_pAnimRetargetList->GetAnimRetargetWithSignature(clip)
                                  : nullptr;
    // The != acts as an exclusive or: a swap on a clip already mirrored in the inventory plays it
    // unmirrored.
    auto* controller =
        new cPN_SAnimController(clip, map, inv.GetPlayMode(id), callback, param, inv.GetMirrored(id) != swap);
    controller->SetTime(start);
    return controller;
}

bool cCharacter::ShouldStartCrossBlend(int id) const
{
    if (m_pCurrentAnimController == nullptr || m_pAnimInventory == nullptr)
        return true;
    const cSAnim* clip = m_pCurrentAnimController->GetSAnim();
    const float keys = clip != nullptr ? static_cast<float>(clip->GetNumKeys()) : 0.0f;
    // Seconds left at 30 keys per second and normal speed; the playback scale is not counted. A
    // 60-key clip at time 0.75 has 0.25 * 60 / 30 = 0.5 s left, so the cross-blend starts if the
    // blend time is 1 s or more.
    const float remaining = (1.0f - m_pCurrentAnimController->GetTime()) * keys / 30.0f;
    return remaining <= 0.5f * m_pAnimInventory->GetBlendTime(id);
}

void cCharacter::MatchAnimSpeedToCharacterSpeed(uintptr_t param, cPN_SAnimController* controller)
{
    const auto* c = reinterpret_cast<const cCharacter*>(param);
    // In these modes the clip drives the movement, so the playback scale is left as it was.
    if (c->m_eMovementState == MOVEMENT_FROM_ANIM || c->m_eMovementState == MOVEMENT_FROM_ANIM_SEEK)
        return;
    // A fielder's turbo run with the ball plays at double speed.
    if (c->m_eClassType == FIELDER && c->m_eAnimID == ANIM_RUN_WB &&
        static_cast<const cFielder*>(c)->m_eActionState == ACTION_RUNNING_WB_TURBO) {
        controller->m_fPlaybackSpeedScale = 2.0f;
        return;
    }
    const cSAnim* clip = controller->GetSAnim();
    const float linear = clip != nullptr ? clip->GetLinearSpeed() : 0.0f;
    // A clip that does not move has no speed to match: it plays at the end of the range the speed points to.
    const float scale = linear > 0.0f ? c->m_fActualSpeed / linear : (c->m_fActualSpeed > 0.0f ? kMaxSpeedScale : 0.0f);
    // With a clip speed of 6, a character speed of 3 gives 0.5, raised to 0.6, and a speed of 12
    // gives 2.0, cut to 1.4.
    controller->m_fPlaybackSpeedScale = std::clamp(scale, kMinSpeedScale, kMaxSpeedScale);
}

// The turn still missing once clip `id` has played through from `facing`. Angles wrap at 65536:
// facing 60000 plus a clip turn of 8000 is 2464, so a desired 3000 leaves 536. The signed result
// is the shorter way round.
s16 cCharacter::CalcAnimTurnAdjust(u16 facing, u16 desired, int id) const
{
    if (m_pAnimInventory == nullptr)
        return static_cast<s16>(static_cast<u16>(desired - facing));
    cPN_SAnimController* controller = TemporaryController(m_pAnimInventory->GetAnim(id), m_pAnimRetargetList,
                                                          m_pAnimInventory->GetPlayMode(id),
                                                          m_pAnimInventory->GetMirrored(id));
    // The two calls set the span that GetRootRot measures, here the whole clip.
    controller->SetTime(0.0f);
    controller->SetTime(1.0f);
    u16 turn = 0;
    controller->GetRootRot(&turn);
    delete controller;
    return static_cast<s16>(static_cast<u16>(desired - static_cast<u16>(facing + turn)));
}

void cCharacter::GetCurrentAnimFuture(int node, float t, zkVector3* joint, zkVector3* root, u16* facing)
{
    *facing = m_aActualFacingDirection;
    *root = {};
    if (m_pCurrentAnimController == nullptr) {
        *root = {{{m_v3Position.x, m_v3Position.y, 0.0f}}};
        *joint = *root;
        return;
    }
    // A copy of the current controller moves from its time to t; the current one is left as it is.
    const cPN_SAnimController& current = *m_pCurrentAnimController;
    cPN_SAnimController* future = new cPN_SAnimController(current.GetSAnim(), current.GetAnimRetarget(),
                                                          current.m_ePlayMode, nullptr, 0, current.IsMirrored());
    future->SetTime(current.GetTime());
    future->SetTime(t);
    // Has to come before the turn is added to *facing, since the root's displacement is taken
    // relative to the facing at the start of the span.
    future->GetRootTrans(root, *facing);
    u16 turn = 0;
    future->GetRootRot(&turn);
    *facing = static_cast<u16>(*facing + turn);
    // Turns the displacement into a world position on the ground plane.
    root->x += m_v3Position.x;
    root->y += m_v3Position.y;
    root->z = 0.0f;
    *joint = *root;
    if (node >= 0) {
        // A joint out of range is reported and *joint stays at the root position.
        if (m_pPoseAccumulator == nullptr || node >= m_pPoseAccumulator->GetNumNodes()) {
            zkPrintf("Error: character has no joint %d to look ahead\n", node);
        } else {
            zkMatrix4 m;
            // The joint is posed under the future root, so it includes both the turn and the
            // travel up to t.
            zkMakeRotationMatrixZ(m, zkAngleToRadians(*facing));
            m.SetTranslation(*root);
            *joint = PosedNode(m_pPoseAccumulator->GetSkeleton(), *future, m, node);
        }
    }
    delete future;
}

// Unlike GetCurrentAnimFuture, this measures any clip from its start, whatever is playing now.
void cCharacter::GetJointPositionFuture(zkVector3* out, int id, int node, float t, bool addRootTranslation,
                                        bool addRootRotation, bool useCurrentPosition) const
{
    *out = {};
    if (m_pAnimInventory == nullptr)
        return;
    cPN_SAnimController* controller = TemporaryController(m_pAnimInventory->GetAnim(id), m_pAnimRetargetList,
                                                          PM_CYCLIC, m_pAnimInventory->GetMirrored(id));
    controller->SetTime(0.0f);
    controller->SetTime(t);
    // Without the current position the result is relative to a character at the origin with facing
    // 0.
    const u16 base = useCurrentPosition ? m_aActualFacingDirection : 0;
    zkMatrix4 root;
    // Needed when addRootRotation is false, as nothing else then fills the matrix; in that case
    // the joint is posed without the character's facing either.
    root.SetIdentity();
    if (addRootRotation) {
        u16 turn = 0;
        controller->GetRootRot(&turn);
        zkMakeRotationMatrixZ(root, zkAngleToRadians(static_cast<u16>(base + turn)));
    }
    if (addRootTranslation) {
        zkVector3 v = {};
        controller->GetRootTrans(&v, base);
        v.z = 0.0f;
        if (useCurrentPosition) {
            v.x += m_v3Position.x;
            v.y += m_v3Position.y;
        }
        *out = v;
        // Follows the rotation, which builds the matrix anew.
        root.SetTranslation(v);
    }
    // A negative node with addRootTranslation asks for the root itself, already in *out. Without
    // the translation a negative node is reported and *out stays zero.
    if (node >= 0 || !addRootTranslation) {
        if (m_pPoseAccumulator == nullptr || node < 0 || node >= m_pPoseAccumulator->GetNumNodes())
            zkPrintf("Error: character has no joint %d to look ahead\n", node);
        else
            *out = PosedNode(m_pPoseAccumulator->GetSkeleton(), *controller, root, node);
    }
    delete controller;
}
