// The pose accumulator: running weighted means per node, mirroring, and the matrix build in skeleton order.
#include "engine/global/src/sanim/PoseAccumulator.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/math/math.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SHierarchy.h"

#include <cmath>
#include <cstring>

// Blends weighted samples of rotation, translation and scale into one running mean per node, then
// turns the means into matrices. Pose shows the required order: clear the accumulators, let the
// tree feed the Blend methods, build. Each mean carries its weight so far and an empty flag, which
// lets the build skip channels that got no real sample. The build visits parents before children
// and can keep the preceding build's matrices for comparison.
template <typename T>
void cPoseArray<T>::Allocate(s32 count)
{
    mpData = count > 0 ? static_cast<T*>(zkMalloc(sizeof(T) * static_cast<size_t>(count), 16, false)) : nullptr;
    mCount = count;
    mCapacity = count;
}

// Reuses the block when it is large enough, so the count may end up below the capacity. Elements
// are copied as raw bytes.
template <typename T>
void cPoseArray<T>::CopyFrom(const cPoseArray& other)
{
    if (other.mCount > mCapacity) {
        Free();
        Allocate(other.mCount);
    }
    mCount = other.mCount;
    if (mCount > 0)
        std::memcpy(mpData, other.mpData, sizeof(T) * static_cast<size_t>(mCount));
}

template <typename T>
void cPoseArray<T>::Free()
{
    zkFree(mpData);
    mpData = nullptr;
    mCount = 0;
    mCapacity = 0;
}

namespace {

const zkQuaternion kIdentityQuat = {{{0.0f, 0.0f, 0.0f, 1.0f}}};
const zkVector3 kZero = {{{0.0f, 0.0f, 0.0f}}};
const zkVector3 kOne = {{{1.0f, 1.0f, 1.0f}}};

} // namespace

cPoseAccumulator::cPoseAccumulator(const cSHierarchy* pSkeleton, bool keepPrevious, bool normalisedLerp)
    : m_BaseSHierarchy(pSkeleton), m_nNumNodes(pSkeleton->GetNumNodes()),
      m_funcQuatInterpolate(normalisedLerp ? &zkQuatNLerp : &zkQuatSlerp)
{
    // One matrix more than there are nodes: the build uses slot i + 1 as scratch for node i, so
    // the last node needs a slot past its own.
    m_NodeMatrices.Allocate(m_nNumNodes + 1);
    if (keepPrevious)
        m_PrevNodeMatrices.Allocate(m_nNumNodes + 1);
    m_NodeRotAccum.Allocate(m_nNumNodes);
    m_NodeScaleAccum.Allocate(m_nNumNodes);
    m_NodeTransAccum.Allocate(m_nNumNodes);
    m_BuildNodeMatrixCallbacks.Allocate(m_nNumNodes);
    for (s32 i = 0; i <= m_nNumNodes; ++i) {
        m_NodeMatrices[i].SetIdentity();
        if (keepPrevious)
            m_PrevNodeMatrices[i].SetIdentity();
    }
    for (s32 i = 0; i < m_nNumNodes; ++i) {
        m_BuildNodeMatrixCallbacks[i] = cBuildNodeMatrixCallbackInfo{};
        m_NodeTransAccum[i] = {kZero, 0.0f, true};
        // Bone-length nodes get their skeleton offset here. InitAccumulators skips them, so it is
        // not cleared between poses.
        if (pSkeleton->PreserveBoneLength(i))
            m_NodeTransAccum[i] = {*pSkeleton->GetTranslationOffset(i), 1.0f, false};
    }
    InitAccumulators();
}

cPoseAccumulator::~cPoseAccumulator()
{
    m_NodeMatrices.Free();
    m_PrevNodeMatrices.Free();
    m_NodeRotAccum.Free();
    m_NodeScaleAccum.Free();
    m_NodeTransAccum.Free();
    m_BuildNodeMatrixCallbacks.Free();
}

cPoseAccumulator::cPoseAccumulator(const cPoseAccumulator& other)
    : m_BaseSHierarchy(other.m_BaseSHierarchy), m_nNumNodes(other.m_nNumNodes),
      m_funcQuatInterpolate(other.m_funcQuatInterpolate)
{
    CopyArrays(other);
}

cPoseAccumulator& cPoseAccumulator::operator=(const cPoseAccumulator& other)
{
    if (this != &other) {
        m_BaseSHierarchy = other.m_BaseSHierarchy;
        m_nNumNodes = other.m_nNumNodes;
        m_funcQuatInterpolate = other.m_funcQuatInterpolate;
        CopyArrays(other);
    }
    return *this;
}

// The count of previous matrices is copied too, so the target keeps a history exactly when the
// source does. Callbacks come along with their parameters and will receive the copy as their
// accumulator.
void cPoseAccumulator::CopyArrays(const cPoseAccumulator& other)
{
    m_NodeMatrices.CopyFrom(other.m_NodeMatrices);
    m_PrevNodeMatrices.CopyFrom(other.m_PrevNodeMatrices);
    m_NodeRotAccum.CopyFrom(other.m_NodeRotAccum);
    m_NodeScaleAccum.CopyFrom(other.m_NodeScaleAccum);
    m_NodeTransAccum.CopyFrom(other.m_NodeTransAccum);
    m_BuildNodeMatrixCallbacks.CopyFrom(other.m_BuildNodeMatrixCallbacks);
    std::memcpy(m_MorphWeights, other.m_MorphWeights, sizeof(m_MorphWeights));
}

void cPoseAccumulator::InitAccumulators()
{
    for (s32 i = 0; i < m_nNumNodes; ++i) {
        m_NodeRotAccum[i] = {kIdentityQuat, 0.0f, 0, 0.0f, true};
        m_NodeScaleAccum[i] = {kOne, 0.0f, true};
        if (!m_BaseSHierarchy->PreserveBoneLength(i))
            m_NodeTransAccum[i] = {kZero, 0.0f, true};
    }
    for (f32& m : m_MorphWeights)
        m = 0.0f;
}

// Moves the mean towards x by this sample's share of the total weight. Value 2 at weight 1, then 6
// at weight 3: f = 0.75 and the mean is 5. The first sample has f = 1 and replaces the start
// value. Tiny weights are dropped, which also avoids 0 / 0.
void cPoseAccumulator::BlendVec(cVecAccum& a, const zkVector3& x, f32 w)
{
    if (std::fabs(w) < kMinWeight)
        return;
    a.fWeight += w;
    const f32 f = w / a.fWeight;
    a.v.Set((1.0f - f) * a.v.x + f * x.x, (1.0f - f) * a.v.y + f * x.y, (1.0f - f) * a.v.z + f * x.z);
    a.bEmpty = false;
}

// While the channel is empty it already holds the identity, so only the weight grows. A
// translation of 4 at weight 1 after an identity of weight 1 still gives 2.
void cPoseAccumulator::BlendVecIdentity(cVecAccum& a, const zkVector3& identity, f32 w)
{
    if (std::fabs(w) < kMinWeight)
        return;
    a.fWeight += w;
    if (a.bEmpty)
        return;
    const f32 f = w / a.fWeight;
    a.v.Set((1.0f - f) * a.v.x + f * identity.x, (1.0f - f) * a.v.y + f * identity.y,
            (1.0f - f) * a.v.z + f * identity.z);
}

void cPoseAccumulator::BlendRotAroundZ(s32 node, u16 angle, f32 w)
{
    if (std::fabs(w) < kMinWeight)
        return;
    cRotAccum& a = m_NodeRotAccum[node];
    a.fZWeight += w;
    const f32 f = w / a.fZWeight;
    // Angles have 65536 units per turn; wrapping the difference to signed 16 bits takes the
    // shorter way round. From 65000 to 500 it is 1036, so f = 0.5 gives 65518.
    const s16 d = static_cast<s16>(static_cast<u16>(angle - a.uZAngle));
    a.uZAngle = static_cast<u16>(a.uZAngle + zkFloatToInt<s32>(f * d));
    a.bEmpty = false;
}

// Counts towards the quaternion mean, not the Z mean; the two are merged only in
// BuildNodeMatrices.
void cPoseAccumulator::BlendRotIdentity(s32 node, f32 w)
{
    if (std::fabs(w) < kMinWeight)
        return;
    cRotAccum& a = m_NodeRotAccum[node];
    a.fQuatWeight += w;
    if (a.bEmpty)
        return;
    const zkQuaternion from = a.q;
    m_funcQuatInterpolate(a.q, from, kIdentityQuat, w / a.fQuatWeight);
}

// Mirroring works on a copy, so the caller's vector stays as it was: (1, 2, 3) becomes (1, -2, 3)
// up to the pelvis index and at the spine, (1, 2, -3) elsewhere.
void cPoseAccumulator::BlendTrans(s32 node, const zkVector3* pV, f32 w, bool mirror)
{
    zkVector3 x = *pV;
    if (mirror) {
        if (node <= m_BaseSHierarchy->GetPelvisNodeIndex() || node == m_BaseSHierarchy->GetSpineNodeIndex())
            x.y = -x.y;
        else
            x.z = -x.z;
    }
    BlendVec(m_NodeTransAccum[node], x, w);
}

void cPoseAccumulator::BlendTransIdentity(s32 node, f32 w)
{
    BlendVecIdentity(m_NodeTransAccum[node], kZero, w);
}

void cPoseAccumulator::BlendScale(s32 node, const zkVector3* pV, f32 w, bool)
{
    BlendVec(m_NodeScaleAccum[node], *pV, w);
}

void cPoseAccumulator::BlendScaleIdentity(s32 node, f32 w)
{
    BlendVecIdentity(m_NodeScaleAccum[node], kOne, w);
}

// Morph weights are plain sums, not means; channels out of range are ignored.
void cPoseAccumulator::AddMorphWeight(s32 channel, f32 w)
{
    if (channel >= 0 && channel < kNumMorphWeights)
        m_MorphWeights[channel] += w;
}

void cPoseAccumulator::BuildNodeMatrices(const zkMatrix4& root)
{
    // The counts match only when a history is kept. The last build's matrices then become the
    // previous ones, and the older set is overwritten below.
    if (m_PrevNodeMatrices.mCount == m_NodeMatrices.mCount) {
        const cPoseArray<zkMatrix4> t = m_PrevNodeMatrices;
        m_PrevNodeMatrices = m_NodeMatrices;
        m_NodeMatrices = t;
    }
    // Ancestors of the node being built: nodes with children, innermost on top.
    s32 stack[cSHierarchy::kMaxNesting];
    s32 top = -1;
    for (s32 i = 0; i < m_nNumNodes; ++i) {
        const s32 parent = i == 0 ? -1 : (top >= 0 ? stack[top] : m_BaseSHierarchy->GetParent(i));
        // The next node's slot is free until that node is built, so it holds the local matrix
        // while the result goes to slot i.
        zkMatrix4& local = m_NodeMatrices[i + 1];
        const cRotAccum& rot = m_NodeRotAccum[i];
        if (rot.bEmpty) {
            local.SetIdentity();
        } else if (rot.fQuatWeight == 0.0f) {
            zkMakeRotationMatrixZ(local, static_cast<f32>(rot.uZAngle) * (2.0f * 3.14159265f / 65536.0f));
        } else {
            zkQuaternion q = rot.q;
            // Both means are present, so they are mixed by weight: Z weight 1 against quaternion
            // weight 3 goes a quarter of the way to z. The quaternion needs the half angle, hence
            // pi rather than 2 pi per 65536 units.
            if (rot.fZWeight != 0.0f) {
                const f32 half = static_cast<f32>(rot.uZAngle) * (3.14159265f / 65536.0f);
                const zkQuaternion z = {{{0.0f, 0.0f, std::sin(half), std::cos(half)}}};
                zkQuatNLerp(q, rot.q, z, rot.fZWeight / (rot.fZWeight + rot.fQuatWeight));
            }
            zkQuatToMatrix(local, q);
        }
        const cVecAccum& trans = m_NodeTransAccum[i];
        if (!trans.bEmpty)
            local.SetTranslation(trans.v);
        if (parent >= 0) {
            // The parent's scale stretches only this node's offset: 10 with scale 2 becomes 20.
            // The parent's matrix is still unscaled here; scaling it before the walk ends would
            // pass the stretch on to the children's axes.
            const zkVector3& s = m_NodeScaleAccum[parent].v;
            local.m41 *= s.x;
            local.m42 *= s.y;
            local.m43 *= s.z;
            zkMultMatrices(m_NodeMatrices[i], local, m_NodeMatrices[parent]);
        } else {
            zkMultMatrices(m_NodeMatrices[i], local, root);
        }
        // A positive word makes this node the parent of the next, 0 keeps the current parent, and
        // a negative word drops that many levels.
        const s32 word = m_BaseSHierarchy->GetPushPop(i);
        top += word;
        if (top >= cSHierarchy::kMaxNesting)
            top = cSHierarchy::kMaxNesting - 1;  // a bound skeleton never nests deeper
        if (word > 0 && top >= 0)
            stack[top] = i;
        // Runs before any child is built, so a change to this node's matrix carries down to its
        // descendants. The node's own scale is not in the matrix yet.
        const cBuildNodeMatrixCallbackInfo& cb = m_BuildNodeMatrixCallbacks[i];
        if (cb.funcCallback != nullptr)
            cb.funcCallback(cb.nParam1, cb.nParam2, this, i, parent);
    }
    // A node's own scale stretches its axes only; its children saw it through their offsets above.
    for (s32 i = 0; i < m_nNumNodes; ++i) {
        const cVecAccum& scale = m_NodeScaleAccum[i];
        if (scale.bEmpty)
            continue;
        // Only the three axis rows are scaled; row 3, the position, stays.
        for (s32 c = 0; c < 4; ++c) {
            m_NodeMatrices[i].e2[0][c] *= scale.v.x;
            m_NodeMatrices[i].e2[1][c] *= scale.v.y;
            m_NodeMatrices[i].e2[2][c] *= scale.v.z;
        }
    }
}

void cPoseAccumulator::Pose(const cPoseNode& tree, const zkMatrix4& root)
{
    InitAccumulators();
    tree.Evaluate(1.0f, this);
    BuildNodeMatrices(root);
}

// A callback stays set across poses; a null `fn` removes it.
void cPoseAccumulator::SetBuildNodeMatrixCallback(s32 node, BuildNodeMatrixFn fn, uintptr_t param1,
                                                  uintptr_t param2)
{
    if (node >= 0 && node < m_nNumNodes)
        m_BuildNodeMatrixCallbacks[node] = {fn, param1, param2};
}

// Multiplies from the right, as the root was, so the whole pose moves together. Previous matrices
// are not touched.
void cPoseAccumulator::MultNodeMatrices(const zkMatrix4* pM)
{
    for (s32 i = 0; i < m_nNumNodes; ++i)
        zkMultMatrices(m_NodeMatrices[i], m_NodeMatrices[i], *pM);
}

zkMatrix4* cPoseAccumulator::GetNodeMatrixByHashID(u32 id)
{
    const s32 node = m_BaseSHierarchy->GetNodeIndexByID(id);
    // An unknown id gives the spare slot rather than null. The build uses that slot as scratch, so
    // nothing stored there lasts.
    return &m_NodeMatrices[node >= 0 ? node : m_nNumNodes];
}

const zkMatrix4* cPoseAccumulator::GetPrevNodeMatrix(s32 node) const
{
    return m_PrevNodeMatrices.mCount > 0 ? &m_PrevNodeMatrices[node] : nullptr;
}
