// The pose-node base (children, root-motion queries), the three mixing nodes and the node pools.
#include "engine/global/src/sanim/PoseNodes.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "engine/global/src/sanim/SHierarchy.h"

#include <cmath>

// Every node pool starts with a block of 16 slots and grows by 16.
BasicSlotPool<cPN_Blender> cPN_Blender::m_BlenderSlotPool(16, 16);
BasicSlotPool<cPN_SingleAxisBlender> cPN_SingleAxisBlender::m_SingleAxisBlenderSlotPool(16, 16);
BasicSlotPool<cPN_Feather> cPN_Feather::m_FeatherSlotPool(16, 16);
BasicSlotPool<cPN_SAnimController> cPN_SAnimController::m_SAnimControllerSlotPool(16, 16);

// BaseFreeBlocks works on the untyped pool base, so each call passes the slot size too; pool and
// size have to name the same class.
void FreePoseNodeSlotPools()
{
    SlotPoolBase::BaseFreeBlocks(&cPN_SAnimController::m_SAnimControllerSlotPool,
                                 BasicSlotPool<cPN_SAnimController>::kEntrySize);
    SlotPoolBase::BaseFreeBlocks(&cPN_Blender::m_BlenderSlotPool, BasicSlotPool<cPN_Blender>::kEntrySize);
    SlotPoolBase::BaseFreeBlocks(&cPN_SingleAxisBlender::m_SingleAxisBlenderSlotPool,
                                 BasicSlotPool<cPN_SingleAxisBlender>::kEntrySize);
    SlotPoolBase::BaseFreeBlocks(&cPN_Feather::m_FeatherSlotPool, BasicSlotPool<cPN_Feather>::kEntrySize);
}

namespace {

// Smoothstep share: t^2 (3 - 2t) with t clamped to 0 to 1 (NaN as 0).
f32 Smooth(f32 t)
{
    if (!(t > 0.0f))
        return 0.0f;
    if (t > 1.0f)
        return 1.0f;
    // The slope is 0 at both ends, so a fade starts and stops softly: t = 0.25 gives 0.0625 * 2.5
    // = 0.15625, and t = 0.5 gives 0.5.
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

// ---- cPoseNode ----

cPoseNode::cPoseNode(s32 numChildren)
    : m_nNumChildren(numChildren < 0 ? 0 : (numChildren > kMaxChildren ? kMaxChildren : numChildren))
{
}

// Whatever is still in a slot is destroyed here, so a child that is to outlive its parent must be
// taken out of the slot first.
cPoseNode::~cPoseNode()
{
    for (cPoseNode*& child : m_aChildren) {
        delete child;
        child = nullptr;
    }
}

void cPoseNode::UpdateChild(s32 slot, f32 dt, const char* pOwner)
{
    if (m_aChildren[slot] == nullptr) {
        zkPrintf("Error: %s has no input in slot %d; skipped\n", pOwner, slot);
        return;
    }
    // The child may have destroyed itself during the call, so the old pointer must not be used
    // again; the slot takes whatever node replaces it.
    m_aChildren[slot] = m_aChildren[slot]->Update(dt);
}

// Starts an empty mean (value 0, weight 0) and lets the subtree blend into it with weight 1. If
// nothing contributes, as under a feather, the result is 0.
void cPoseNode::GetRootRot(u16* pOut) const
{
    *pOut = 0;
    f32 weight = 0.0f;
    BlendRootRot(pOut, 1.0f, &weight);
}

void cPoseNode::GetRootTrans(zkVector3* pOut, u16 facing) const
{
    zkVector3 v;
    v.Set(0.0f, 0.0f, 0.0f);
    f32 weight = 0.0f;
    BlendRootTrans(&v, 1.0f, &weight);
    f32 s;
    f32 c;
    zkSinCos(&s, &c, facing);
    // Turns the mean about z. With s = 1 and c = 0, a mean of (2, 0) comes out as (0, 2).
    pOut->x = v.x * c - v.y * s;
    pOut->y = v.y * c + v.x * s;
}

// ---- cPN_Blender ----

cPN_Blender::cPN_Blender(cPoseNode* pFrom, cPoseNode* pTo, f32 duration) : cPoseNode(2), m_fBlendDuration(duration)
{
    m_aChildren[0] = pFrom;
    m_aChildren[1] = pTo;
}

f32 cPN_Blender::ToShare() const
{
    return Smooth(m_fBlendTime);
}

// The two shares add up to w: at time 0.25 with w = 0.8 the to-pose gets 0.125 and the from-pose
// 0.675. A missing child's share is dropped, not given to the other one.
void cPN_Blender::Evaluate(s32 node, f32 w, cPoseAccumulator* pAccum) const
{
    const f32 s = ToShare();
    if (m_aChildren[0] != nullptr)
        m_aChildren[0]->Evaluate(node, w * (1.0f - s), pAccum);
    if (m_aChildren[1] != nullptr)
        m_aChildren[1]->Evaluate(node, w * s, pAccum);
}

void cPN_Blender::Evaluate(f32 w, cPoseAccumulator* pAccum) const
{
    const f32 s = ToShare();
    if (m_aChildren[0] != nullptr)
        m_aChildren[0]->Evaluate(w * (1.0f - s), pAccum);
    if (m_aChildren[1] != nullptr)
        m_aChildren[1]->Evaluate(w * s, pAccum);
}

// Uses the same shares as Evaluate, so root motion follows the visible mix. Both children work on
// the same mean and running weight.
void cPN_Blender::BlendRootTrans(zkVector3* pMean, f32 w, f32* pWeight) const
{
    const f32 s = ToShare();
    if (m_aChildren[0] != nullptr)
        m_aChildren[0]->BlendRootTrans(pMean, w * (1.0f - s), pWeight);
    if (m_aChildren[1] != nullptr)
        m_aChildren[1]->BlendRootTrans(pMean, w * s, pWeight);
}

void cPN_Blender::BlendRootRot(u16* pMean, f32 w, f32* pWeight) const
{
    const f32 s = ToShare();
    if (m_aChildren[0] != nullptr)
        m_aChildren[0]->BlendRootRot(pMean, w * (1.0f - s), pWeight);
    if (m_aChildren[1] != nullptr)
        m_aChildren[1]->BlendRootRot(pMean, w * s, pWeight);
}

// The children advance before the fade does, so the node handed over at the end has already had
// its dt and must not be updated again in this step.
cPoseNode* cPN_Blender::Update(f32 dt)
{
    UpdateChild(0, dt, "pose blender");
    UpdateChild(1, dt, "pose blender");
    // A duration of 0 or less completes now, whatever dt (0 / 0 would never pass 1).
    if (m_fBlendDuration > 0.0f)
        m_fBlendTime += dt / m_fBlendDuration;
    else
        m_fBlendTime = 2.0f;
    // Only a time past 1 ends the fade. With a duration of 0.5 and a dt of 0.25 the time goes 0.5,
    // 1.0, 1.5, so the third update finishes it.
    if (!(m_fBlendTime > 1.0f))
        return this;
    // The to-pose takes this blender's place; without one the from-pose does.
    const s32 keep = m_aChildren[1] != nullptr ? 1 : 0;
    cPoseNode* pNext = m_aChildren[keep];
    // Emptied before the delete, or the destructor would destroy the node about to be returned.
    // The other child goes with the blender.
    m_aChildren[keep] = nullptr;
    delete this;
    return pNext;
}

// ---- cPN_SingleAxisBlender ----

cPN_SingleAxisBlender::cPN_SingleAxisBlender(s32 numChildren, WeightFn fn, uintptr_t param, f32 seek)
    : cPoseNode(numChildren < 2 ? 2 : (numChildren > 3 ? 3 : numChildren)), m_fWeightCallback(fn),
      m_nCallbackParam1(param), m_fWeightSeek(seek)
{
    if (m_fWeightCallback != nullptr) {
        // Starting at the desired position avoids a visible ease from 0 on the first updates. The
        // child slots are still null during this call.
        m_fWeightCallback(m_nCallbackParam1, this);
        m_fSmoothedWeight = m_fDesiredWeight;
    }
}

// Spreads the axis evenly over the inputs and shares w between two neighbours. With 3 inputs and
// position 0.75, f is 1.5, so inputs 1 and 2 get half of w each.
template <typename Fn>
void cPN_SingleAxisBlender::Mix(f32 w, Fn fn) const
{
    const s32 n = m_nNumChildren;
    // Clamped to the axis: a negative position would pick an input before the first.
    f32 a = m_fSmoothedWeight > 0.0f ? m_fSmoothedWeight : 0.0f;
    auto call = [&](s32 i, f32 weight) {
        if (m_aChildren[i] != nullptr)
            fn(m_aChildren[i], weight);
    };
    if (a >= 1.0f) {
        call(n - 1, w);
        return;
    }
    const f32 f = a * static_cast<f32>(n - 1);
    const s32 i = static_cast<s32>(f);  // 0 <= f <= n - 1
    // Keeps i + 1 below the number of inputs.
    if (i >= n - 1) {
        call(n - 1, w);
        return;
    }
    const f32 u = f - static_cast<f32>(i);
    call(i, w * (1.0f - u));
    call(i + 1, w * u);
}

void cPN_SingleAxisBlender::Evaluate(s32 node, f32 w, cPoseAccumulator* pAccum) const
{
    Mix(w, [&](const cPoseNode* c, f32 weight) { c->Evaluate(node, weight, pAccum); });
}

void cPN_SingleAxisBlender::Evaluate(f32 w, cPoseAccumulator* pAccum) const
{
    Mix(w, [&](const cPoseNode* c, f32 weight) { c->Evaluate(weight, pAccum); });
}

void cPN_SingleAxisBlender::BlendRootTrans(zkVector3* pMean, f32 w, f32* pWeight) const
{
    Mix(w, [&](const cPoseNode* c, f32 weight) { c->BlendRootTrans(pMean, weight, pWeight); });
}

void cPN_SingleAxisBlender::BlendRootRot(u16* pMean, f32 w, f32* pWeight) const
{
    Mix(w, [&](const cPoseNode* c, f32 weight) { c->BlendRootRot(pMean, weight, pWeight); });
}

cPoseNode* cPN_SingleAxisBlender::Update(f32 dt)
{
    // Every input advances, including those that have no share at the current position, so they
    // keep moving while unseen.
    for (s32 i = 0; i < m_nNumChildren; ++i)
        UpdateChild(i, dt, "single-axis pose blender");
    // The position eases toward the desired weight by a fixed share per update, whatever dt.
    if (m_fWeightCallback != nullptr) {
        m_fWeightCallback(m_nCallbackParam1, this);
        // With a seek of 0.25 and a desired weight of 1, the position goes 0, 0.25, 0.4375. The
        // callback runs first because it sets the target used here.
        m_fSmoothedWeight += m_fWeightSeek * (m_fDesiredWeight - m_fSmoothedWeight);
    }
    return this;
}

// ---- cPN_Feather ----

cPN_Feather::cPN_Feather(const cSHierarchy* pSkeleton, WeightTableFn fn, uintptr_t param)
    : cPoseNode(2), m_fWeightTableCallback(fn), m_nCallbackParam1(param), m_pBaseHierarchy(pSkeleton)
{
    // The skeleton must not be null, and it has to outlive the feather, since the weight setters
    // walk it later.
    m_nNumWeights = pSkeleton->GetNumNodes();
    m_pFeatherWeights = static_cast<f32*>(zkMalloc(sizeof(f32) * static_cast<size_t>(m_nNumWeights), 8, false));
    ClearNodeWeights();
}

cPN_Feather::~cPN_Feather()
{
    zkFree(m_pFeatherWeights);
}

// A feather loaded from a replay frame has a count of 0, so each node reads 0 and the overlay gets
// no share.
f32 cPN_Feather::GetNodeWeight(s32 node) const
{
    return node >= 0 && node < m_nNumWeights ? m_pFeatherWeights[node] : 0.0f;
}

void cPN_Feather::Evaluate(s32 node, f32 w, cPoseAccumulator* pAccum) const
{
    cPoseNode* base = m_aChildren[0];
    cPoseNode* overlay = m_aChildren[1];
    if (base != nullptr && overlay != nullptr) {
        // The node's weight is scaled by the eased fade: weight 0.5 at time 0.5 gives b = 0.25, so
        // the base keeps 0.75 of w. When only one input exists it gets all of w, whatever the
        // node's weight.
        const f32 b = GetNodeWeight(node) * (m_fBlendTime < 1.0f ? Smooth(m_fBlendTime) : 1.0f);
        base->Evaluate(node, w * (1.0f - b), pAccum);
        overlay->Evaluate(node, w * b, pAccum);
    } else if (base != nullptr || overlay != nullptr) {
        (base != nullptr ? base : overlay)->Evaluate(node, w, pAccum);
    }
}

void cPN_Feather::Evaluate(f32 w, cPoseAccumulator* pAccum) const
{
    if (m_pFeatherWeights != nullptr && m_aChildren[0] != nullptr && m_aChildren[1] != nullptr) {
        // The split differs from node to node, so with two inputs the pose has to be blended one
        // skeleton node at a time.
        for (s32 i = 0; i < pAccum->GetNumNodes(); ++i)
            Evaluate(i, w, pAccum);
    } else if (m_aChildren[0] != nullptr) {
        m_aChildren[0]->Evaluate(w, pAccum);
    } else if (m_aChildren[1] != nullptr) {
        m_aChildren[1]->Evaluate(w, pAccum);
    }
}

cPoseNode* cPN_Feather::Update(f32 dt)
{
    // Null inputs are passed over without a report, unlike in UpdateChild, because a feather has
    // no overlay once it has faded out.
    for (s32 i = 0; i < 2; ++i)
        if (m_aChildren[i] != nullptr)
            m_aChildren[i] = m_aChildren[i]->Update(dt);
    // Runs before the overlay check and the fade step, so a fade begun in the callback already
    // advances in this update.
    if (m_fWeightTableCallback != nullptr)
        m_fWeightTableCallback(m_nCallbackParam1, this);
    if (m_aChildren[1] == nullptr)
        return this;
    // A duration of 0 or less completes the fade now.
    const f32 step = m_fBlendDuration > 0.0f ? dt / m_fBlendDuration : 2.0f;
    if (m_eFeatherBlendMode == eFEATHER_BLEND_IN) {
        m_fBlendTime += step;
        if (m_fBlendTime > 1.0f)
            m_fBlendTime = 1.0f;
    } else if (m_eFeatherBlendMode == eFEATHER_BLEND_OUT) {
        m_fBlendTime -= step;
        // A new feather is in blend-out mode at time 0, so an overlay set without BeginBlendIn is
        // destroyed here on the next update. After a fade-out the base alone remains.
        if (m_fBlendTime <= 0.0f) {
            delete m_aChildren[1];
            m_aChildren[1] = nullptr;
        }
    }
    return this;
}

// The fade starts from 0 even when another is under way; SetBlendTime afterwards can start it
// elsewhere.
void cPN_Feather::BeginBlendIn(f32 duration)
{
    m_eFeatherBlendMode = eFEATHER_BLEND_IN;
    m_fBlendTime = 0.0f;
    m_fBlendDuration = duration;
}

void cPN_Feather::BeginBlendOut(f32 duration)
{
    m_eFeatherBlendMode = eFEATHER_BLEND_OUT;
    m_fBlendTime = 1.0f;
    m_fBlendDuration = duration;
}

void cPN_Feather::SetNodeWeight(s32 node, f32 w)
{
    if (node >= 0 && node < m_nNumWeights)
        m_pFeatherWeights[node] = w;
}

void cPN_Feather::SetChildFeatherWeight(s32 node, f32 w)
{
    // Also stops a feather without weights, whose skeleton pointer is null, before the skeleton is
    // used.
    if (node < 0 || node >= m_nNumWeights)
        return;
    // A node's descendants directly follow it in index order: for node 4 with a subtree end of 8
    // they are nodes 5, 6 and 7.
    const s32 end = m_pBaseHierarchy->GetSubtreeEnd(node);
    for (s32 i = node + 1; i < end; ++i)
        m_pFeatherWeights[i] = w;
}

void cPN_Feather::SetNodeWeight(s32 node, f32 w, f32 falloff)
{
    if (node < 0 || node >= m_nNumWeights)
        return;
    SetChildFeatherWeight(node, w);
    // With w = 1 and falloff 0.5 the node gets 1, its parent 0.5 and the next parent 0.25,
    // replacing what they had. If w starts at 0.001 or less, the node and its parents keep their
    // weights and only the descendants change.
    for (s32 i = node; i != -1 && w > 0.001f; i = m_pBaseHierarchy->GetParent(i)) {
        m_pFeatherWeights[i] = w;
        w *= falloff;
    }
}

void cPN_Feather::ClearNodeWeights()
{
    for (s32 i = 0; i < m_nNumWeights; ++i)
        m_pFeatherWeights[i] = 0.0f;
}
