// The pose tree: the node base class and the three mixing nodes (cross-fade blender, single-axis blender and
// per-node feather). Leaves are clip controllers (SAnimController.h). Every node class takes its objects from its
// own slot pool; a node owns its children and destroying it destroys them first.
#pragma once

#include "engine/global/src/core/zkSlotPool.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/sanim/ReplayFrame.h"
#include "engine/qorra/src/platmath/platvmath.h"

#include <cstddef>
#include <cstdint>

class cPoseAccumulator;
class cSHierarchy;

enum ePoseNodeType {
    POSE_NODE_BLENDER = 0,
    POSE_NODE_FEATHER = 1,
    POSE_NODE_SANIM_CONTROLLER = 2,
    POSE_NODE_SINGLE_AXIS_BLENDER = 3,
};

class cPoseNode {
public:
    static constexpr s32 kMaxChildren = 3;

    cPoseNode() = default;
    // `numChildren` slots (clamped to 0 to 3), all null.
    explicit cPoseNode(s32 numChildren);
    // Destroys every non-null child first.
    virtual ~cPoseNode();
    cPoseNode(const cPoseNode&) = delete;
    cPoseNode& operator=(const cPoseNode&) = delete;

    // Blend this subtree's value for one skeleton node into the accumulator with weight w.
    virtual void Evaluate(s32 node, f32 w, cPoseAccumulator* pAccum) const = 0;
    // Blend this subtree's whole pose.
    virtual void Evaluate(f32 w, cPoseAccumulator* pAccum) const = 0;
    // Advance by dt seconds. Returns the node that takes this one's place in its parent: itself, or a child when
    // this node has finished and destroyed itself.
    virtual cPoseNode* Update(f32 dt) = 0;
    virtual ePoseNodeType GetType() const = 0;
    // Add this subtree's root motion of the last update into a running mean (value, running weight W).
    virtual void BlendRootTrans(zkVector3* pMean, f32 w, f32* pWeight) const = 0;
    virtual void BlendRootRot(u16* pMean, f32 w, f32* pWeight) const = 0;

    // Replay frames: the child count, each child reference, then the class's own fields. Loading fills an
    // empty node; false (with a report) when the frame is short or holds a bad reference.
    virtual bool Replay(SaveFrame& frame) const;
    virtual bool Replay(LoadFrame& frame);

    // Stores a child without touching the old one.
    void SetChild(s32 slot, cPoseNode* pNode) { m_aChildren[slot] = pNode; }
    cPoseNode* GetChild(s32 slot) { return m_aChildren[slot]; }
    const cPoseNode* GetChild(s32 slot) const { return m_aChildren[slot]; }
    // The slot itself, so an owner can replace a child in place.
    cPoseNode** GetChildPtr(s32 slot) { return &m_aChildren[slot]; }
    s32 GetNumChildren() const { return m_nNumChildren; }

    // Root heading of the whole subtree's last update.
    void GetRootRot(u16* pOut) const;
    // Root translation of the last update turned by `facing` about z; pOut->z is left as it was.
    void GetRootTrans(zkVector3* pOut, u16 facing) const;

protected:
    // Replaces child `slot` by its update; a null slot is reported and stays null.
    void UpdateChild(s32 slot, f32 dt, const char* pOwner);

    cPoseNode* m_aChildren[kMaxChildren] = {nullptr, nullptr, nullptr};
    s32 m_nNumChildren = 0;
};

// Writes a node reference (present byte, type byte, body); null writes the single byte 0.
bool ReplayPoseNode(SaveFrame& frame, const cPoseNode* pNode);
// Reads a node reference into *ppNode, creating the node from its class's pool; null for a 0 byte. On a bad type
// byte, a child count out of range, nesting deeper than kMaxReplayDepth or a read past the frame's end the
// frame is rejected with "Error: ", everything read so far is destroyed and *ppNode is null.
bool ReplayPoseNode(LoadFrame& frame, cPoseNode** ppNode);
constexpr s32 kMaxReplayDepth = 64;

// Cross-fade from child 0 (from-pose) to child 1 (to-pose) over a duration; when the fade passes its end the
// blender destroys itself with the from-pose and hands its place to the to-pose.
class cPN_Blender : public cPoseNode {
public:
    // A duration of 0 or less completes on the first update.
    cPN_Blender(cPoseNode* pFrom, cPoseNode* pTo, f32 duration);
    // An empty blender for a replay frame to fill.
    cPN_Blender() : cPoseNode(2) {}

    void Evaluate(s32 node, f32 w, cPoseAccumulator* pAccum) const override;
    void Evaluate(f32 w, cPoseAccumulator* pAccum) const override;
    cPoseNode* Update(f32 dt) override;
    ePoseNodeType GetType() const override { return POSE_NODE_BLENDER; }
    void BlendRootTrans(zkVector3* pMean, f32 w, f32* pWeight) const override;
    void BlendRootRot(u16* pMean, f32 w, f32* pWeight) const override;
    bool Replay(SaveFrame& frame) const override;
    bool Replay(LoadFrame& frame) override;

    f32 GetBlendTime() const { return m_fBlendTime; }
    void SetBlendTime(f32 t) { m_fBlendTime = t; }
    // The to-pose's share of a weight: s = t^2 (3 - 2t), t clamped to 0 to 1.
    f32 ToShare() const;

    static void* operator new(size_t) { return m_BlenderSlotPool.Allocate(); }
    static void operator delete(void* p) { m_BlenderSlotPool.Free(static_cast<cPN_Blender*>(p)); }
    static BasicSlotPool<cPN_Blender> m_BlenderSlotPool;

private:
    f32 m_fBlendTime = 0.0f;      // progress 0 to 1
    f32 m_fBlendDuration = 0.0f;  // seconds
};

// Mixes 2 or 3 inputs along one axis (for example run speeds). The smoothed axis position, clamped to 0 to 1,
// picks the pair of neighbouring inputs and their shares.
class cPN_SingleAxisBlender : public cPoseNode {
public:
    // Sets the desired weight (m_fDesiredWeight) from the owner's state.
    using WeightFn = void (*)(uintptr_t param, cPN_SingleAxisBlender* pBlender);

    // `numChildren` is clamped to 2 or 3; the children are null until the owner sets them. With a callback it
    // is called once and the blender starts at the desired weight it left.
    cPN_SingleAxisBlender(s32 numChildren, WeightFn fn, uintptr_t param, f32 seek);
    cPN_SingleAxisBlender() : cPoseNode(2) {}

    void Evaluate(s32 node, f32 w, cPoseAccumulator* pAccum) const override;
    void Evaluate(f32 w, cPoseAccumulator* pAccum) const override;
    cPoseNode* Update(f32 dt) override;
    ePoseNodeType GetType() const override { return POSE_NODE_SINGLE_AXIS_BLENDER; }
    void BlendRootTrans(zkVector3* pMean, f32 w, f32* pWeight) const override;
    void BlendRootRot(u16* pMean, f32 w, f32* pWeight) const override;
    bool Replay(SaveFrame& frame) const override;
    bool Replay(LoadFrame& frame) override;

    f32 GetSmoothedWeight() const { return m_fSmoothedWeight; }
    void SetSmoothedWeight(f32 a) { m_fSmoothedWeight = a; }
    f32 m_fDesiredWeight = 0.0f;

    static void* operator new(size_t) { return m_SingleAxisBlenderSlotPool.Allocate(); }
    static void operator delete(void* p)
    {
        m_SingleAxisBlenderSlotPool.Free(static_cast<cPN_SingleAxisBlender*>(p));
    }
    static BasicSlotPool<cPN_SingleAxisBlender> m_SingleAxisBlenderSlotPool;

private:
    // Calls fn(child, weight) for the inputs the axis position selects, skipping null children.
    template <typename Fn>
    void Mix(f32 w, Fn fn) const;

    f32 m_fSmoothedWeight = 0.0f;
    WeightFn m_fWeightCallback = nullptr;
    uintptr_t m_nCallbackParam1 = 0;
    f32 m_fWeightSeek = 0.0f;  // share of the remaining distance covered per update
};

enum eFeatherBlendMode { eFEATHER_BLEND_IN = 0, eFEATHER_BLEND_OUT = 1 };

// Lays an overlay (child 1) over a base (child 0) with a weight per skeleton node, faded in or out as a whole.
class cPN_Feather : public cPoseNode {
public:
    // Called every update; may rewrite the weights.
    using WeightTableFn = void (*)(uintptr_t param, cPN_Feather* pFeather);

    // Weights for the skeleton's nodes, all 0; blend mode out, blend time 0.
    cPN_Feather(const cSHierarchy* pSkeleton, WeightTableFn fn, uintptr_t param);
    // A feather without weights (a replay frame's): it shows its base input only.
    cPN_Feather() : cPoseNode(2) {}
    ~cPN_Feather() override;

    void Evaluate(s32 node, f32 w, cPoseAccumulator* pAccum) const override;
    void Evaluate(f32 w, cPoseAccumulator* pAccum) const override;
    cPoseNode* Update(f32 dt) override;
    ePoseNodeType GetType() const override { return POSE_NODE_FEATHER; }
    // A feather and everything under it contribute no root motion.
    void BlendRootTrans(zkVector3*, f32, f32*) const override {}
    void BlendRootRot(u16*, f32, f32*) const override {}

    // Durations of 0 or less complete on the first update.
    void BeginBlendIn(f32 duration);
    void BeginBlendOut(f32 duration);
    // Node indices out of range are ignored.
    void SetNodeWeight(s32 node, f32 w);
    // Every descendant of `node` gets w; then from `node` up through its parents each gets the current weight,
    // which is multiplied by `falloff` per level, until the root's parent or a weight of 0.001 or less.
    void SetNodeWeight(s32 node, f32 w, f32 falloff);
    // Every descendant of `node` (not the node itself) gets w.
    void SetChildFeatherWeight(s32 node, f32 w);
    void ClearNodeWeights();
    // A node's weight; 0 without a weight table or out of range.
    f32 GetNodeWeight(s32 node) const;
    eFeatherBlendMode GetBlendMode() const { return m_eFeatherBlendMode; }
    f32 GetBlendTime() const { return m_fBlendTime; }
    void SetBlendTime(f32 t) { m_fBlendTime = t; }

    static void* operator new(size_t) { return m_FeatherSlotPool.Allocate(); }
    static void operator delete(void* p) { m_FeatherSlotPool.Free(static_cast<cPN_Feather*>(p)); }
    static BasicSlotPool<cPN_Feather> m_FeatherSlotPool;

private:
    f32* m_pFeatherWeights = nullptr;  // one per skeleton node
    s32 m_nNumWeights = 0;
    f32 m_fBlendTime = 0.0f;
    WeightTableFn m_fWeightTableCallback = nullptr;
    uintptr_t m_nCallbackParam1 = 0;
    f32 m_fBlendDuration = 0.0f;
    const cSHierarchy* m_pBaseHierarchy = nullptr;
    eFeatherBlendMode m_eFeatherBlendMode = eFEATHER_BLEND_OUT;
};

// Frees every block of the four node pools (blender, single-axis blender, feather, clip controller). No node may
// be alive; the next node made starts a new first block.
void FreePoseNodeSlotPools();
