// cPoseAccumulator: the blending target of a pose tree and the holder of a posed skeleton. Per node it keeps
// running weighted means of rotation (a quaternion and a separate z angle), scale and translation, eight morph
// weights, and the world matrices built from those means in skeleton order under a root matrix.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "engine/qorra/src/platmath/platvmath.h"

#include <cmath>
#include <cstdint>

class cPoseNode;
class cPoseAccumulator;

// A per-node hook run while the matrices are built, after the node's world matrix and before its children's; it
// may change that matrix. Parameters are pointer-wide. `parent` is -1 for node 0.
using BuildNodeMatrixFn = void (*)(uintptr_t param1, uintptr_t param2, cPoseAccumulator* pAccum, s32 node,
                                   s32 parent);
struct cBuildNodeMatrixCallbackInfo {
    BuildNodeMatrixFn funcCallback = nullptr;
    uintptr_t nParam1 = 0;
    uintptr_t nParam2 = 0;
};

// Running means. "Empty": nothing has been blended into the channel since the last reset.
struct cRotAccum {
    zkQuaternion q;
    f32 fQuatWeight;
    u16 uZAngle;  // 65536 per turn
    f32 fZWeight;
    bool bEmpty;
};
struct cVecAccum {
    zkVector3 v;
    f32 fWeight;
    bool bEmpty;
};

// A counted heap array {data, count, capacity} of plain elements.
template <typename T>
struct cPoseArray {
    T* mpData = nullptr;
    s32 mCount = 0;
    s32 mCapacity = 0;

    void Allocate(s32 count);
    // Copies `other`, reusing the array when it is large enough.
    void CopyFrom(const cPoseArray& other);
    void Free();
    T& operator[](s32 i) { return mpData[i]; }
    const T& operator[](s32 i) const { return mpData[i]; }
};

class cPoseAccumulator {
public:
    static constexpr s32 kNumMorphWeights = 8;
    // Weights below this magnitude are ignored by every blend.
    static constexpr f32 kMinWeight = 0.001f;

    // Arrays for the skeleton's node count (no allocation after this). `keepPrevious` keeps the previous
    // build's matrices; `normalisedLerp` blends quaternions by normalised lerp, otherwise by slerp. Fixed-length
    // bones hold the skeleton's offset from now on.
    cPoseAccumulator(const cSHierarchy* pSkeleton, bool keepPrevious, bool normalisedLerp);
    ~cPoseAccumulator();
    cPoseAccumulator(const cPoseAccumulator& other);
    cPoseAccumulator& operator=(const cPoseAccumulator& other);

    // Resets every channel of every node (fixed-length translations excepted) and the morph weights.
    void InitAccumulators();

    void BlendRot(s32 node, const zkQuaternion* pQ, f32 w, bool mirror);
    void BlendRotAroundZ(s32 node, u16 angle, f32 w);
    void BlendRotIdentity(s32 node, f32 w);
    void BlendTrans(s32 node, const zkVector3* pV, f32 w, bool mirror);
    void BlendTransIdentity(s32 node, f32 w);
    void BlendScale(s32 node, const zkVector3* pV, f32 w, bool mirror);  // scale is never mirrored
    void BlendScaleIdentity(s32 node, f32 w);
    // Sets a node's translation value without touching its weight or empty mark.
    void SetTransValue(s32 node, const zkVector3& v) { m_NodeTransAccum[node].v = v; }
    void AddMorphWeight(s32 channel, f32 w);

    // Builds every node's world matrix under `root` (swapping in the previous build first when kept).
    void BuildNodeMatrices(const zkMatrix4& root);
    // Reset, evaluate the tree with weight 1, build.
    void Pose(const cPoseNode& tree, const zkMatrix4& root);
    void SetBuildNodeMatrixCallback(s32 node, BuildNodeMatrixFn fn, uintptr_t param1, uintptr_t param2);
    // Every node matrix times `m` on the right.
    void MultNodeMatrices(const zkMatrix4* pM);

    s32 GetNumNodes() const { return m_nNumNodes; }
    const cSHierarchy* GetSkeleton() const { return m_BaseSHierarchy; }
    zkMatrix4* GetNodeMatrix(s32 node) { return &m_NodeMatrices[node]; }
    const zkMatrix4* GetNodeMatrix(s32 node) const { return &m_NodeMatrices[node]; }
    // The first node with this id; the spare entry after the last node when none has it (after a build it holds
    // the last node's local matrix, not a world matrix).
    zkMatrix4* GetNodeMatrixByHashID(u32 id);
    // The previous build's matrices, or null when they are not kept.
    const zkMatrix4* GetPrevNodeMatrix(s32 node) const;
    f32 GetMorphWeight(s32 channel) const { return m_MorphWeights[channel]; }
    const cRotAccum& GetRotAccum(s32 node) const { return m_NodeRotAccum[node]; }
    const cVecAccum& GetTransAccum(s32 node) const { return m_NodeTransAccum[node]; }
    const cVecAccum& GetScaleAccum(s32 node) const { return m_NodeScaleAccum[node]; }

private:
    using QuatInterpolateFn = void (*)(zkQuaternion&, const zkQuaternion&, const zkQuaternion&, f32);

    void BlendVec(cVecAccum& a, const zkVector3& x, f32 w);
    void BlendVecIdentity(cVecAccum& a, const zkVector3& identity, f32 w);
    void CopyArrays(const cPoseAccumulator& other);

    const cSHierarchy* m_BaseSHierarchy;
    s32 m_nNumNodes;
    cPoseArray<zkMatrix4> m_NodeMatrices;      // node count + 1; the last entry is working space
    cPoseArray<zkMatrix4> m_PrevNodeMatrices;  // the same, or empty when not kept
    cPoseArray<cRotAccum> m_NodeRotAccum;
    cPoseArray<cVecAccum> m_NodeScaleAccum;
    cPoseArray<cVecAccum> m_NodeTransAccum;
    cPoseArray<cBuildNodeMatrixCallbackInfo> m_BuildNodeMatrixCallbacks;
    QuatInterpolateFn m_funcQuatInterpolate;
    f32 m_MorphWeights[kNumMorphWeights];
};

// Inline: a clip feeds every keyed node one or two of these per pose, the posing's most frequent call.
inline void cPoseAccumulator::BlendRot(s32 node, const zkQuaternion* pQ, f32 w, bool mirror)
{
    if (std::fabs(w) < kMinWeight)
        return;
    zkQuaternion x = *pQ;
    if (mirror) {
        const s32 pelvis = m_BaseSHierarchy->GetPelvisNodeIndex();
        const s32 spine = m_BaseSHierarchy->GetSpineNodeIndex();
        const zkQuaternion q = *pQ;
        if (node == spine || node == pelvis) {
            x.x = -q.w;
            x.y = q.z;
            x.z = q.y;
            x.w = -q.x;
        } else if (node < pelvis) {
            x.x = -q.x;
            x.z = -q.z;
        } else {
            x.x = -q.x;
            x.y = -q.y;
        }
    }
    cRotAccum& a = m_NodeRotAccum[node];
    a.fQuatWeight += w;
    const zkQuaternion from = a.q;
    m_funcQuatInterpolate(a.q, from, x, w / a.fQuatWeight);
    a.bEmpty = false;
}
