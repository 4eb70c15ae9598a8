// Clip binding and sampling: the clip container's children checked by position, the per-node key chunks checked
// against the node properties, and keys decoded from the block on every sample.
#include "engine/global/src/sanim/SAnim.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SAnimChunks_local.h"
#include "engine/global/src/sanim/SAnimHandles.h"
#include "engine/global/src/sanim/SHierarchy.h"

#include <cmath>
#include <initializer_list>
#include <new>

using sanim_local::Holds;
using sanim_local::Reject;

namespace {

// These values are positions in the clip container. Initialize reads the first CH_HEAD chunks in
// this order without looking at their types, so reordering the names changes which chunk is taken
// for what.
enum { CH_RECORD, CH_NAME, CH_ROT_TABLE, CH_TRANS_TABLE, CH_SCALE_TABLE, CH_ROOT_ROT, CH_ROOT_TRANS, CH_HEAD };
// Positions again, counted from the chunk that ends the node run. CH_MORPH_COUNTS has to stay 0,
// because that chunk is already in tail[0] when the run is over.
enum { CH_MORPH_COUNTS, CH_MORPH_IDS, CH_MORPH_KEYS, CH_PROPERTIES, CH_TAIL };
// Must keep the order of cSAnim::eChannel: Initialize fills the key addresses by these values,
// while Sample indexes them and kConstBits by an eChannel.
enum { ROT, TRANS, SCALE, CHANNELS };

constexpr u32 kKeyTypes[CHANNELS] = {cSAnim::kRotKeysType, cSAnim::kTransKeysType, cSAnim::kScaleKeysType};
constexpr u32 kConstBits[CHANNELS] = {cSAnim::PROP_CONST_ROT, cSAnim::PROP_CONST_TRANS, cSAnim::PROP_CONST_SCALE};

// Key chunks of one node while the clip is bound: address and size per channel.
struct NodeChunks {
    // Null means that the node brought no chunk for the channel. If a container repeats a key
    // type, the last chunk wins.
    const u8* mpData[CHANNELS];
    u32 mSize[CHANNELS];
};

// Normalised time as sampling uses it: clamped to 0 to 1, NaN as 0.
f32 ClampTime(f32 t)
{
    // Written as a negated test because comparisons with NaN are false, so NaN takes this branch
    // along with 0 and the negatives.
    if (!(t > 0.0f))
        return 0.0f;
    return t > 1.0f ? 1.0f : t;
}

// Bytes per key: a lone 16-bit angle or four 16-bit components for rotation, three floats for
// translation, three 16-bit values for scale. These must agree with the strides in the
// Blend...Keys methods, since Initialize checks chunk sizes with them and sampling does not check
// again.
u32 KeySize(s32 channel, u32 props)
{
    if (channel == ROT)
        return (props & cSAnim::PROP_ROT_Z) != 0 ? 2 : 8;
    return channel == TRANS ? 12 : 6;
}

zkVector3 ReadVector(const u8* p)
{
    zkVector3 v;
    v.Set(ReadBEF32(p), ReadBEF32(p + 4), ReadBEF32(p + 8));
    return v;
}

} // namespace

// Spreads t over the count - 1 gaps between keys: with 5 keys, t = 0.6 gives f = 2.4, hence key 2
// with u = 0.4. A count of 0 gives index -1, so callers have to deal with empty channels
// themselves.
cSAnim::KeyPair cSAnim::Locate(f32 t, s32 count)
{
    t = ClampTime(t);
    if (count <= 1 || t == 1.0f)
        return {count - 1, 0.0f};
    const f32 f = t * static_cast<f32>(count - 1);
    const s32 i = zkFloatToInt<s32>(f);
    // Callers read key i + 1 whenever i is not the last index, so a pair must never start at the
    // last key.
    if (i >= count - 1)
        return {count - 1, 0.0f};
    return {i, f - static_cast<f32>(i)};
}

cSAnim* cSAnim::Initialize(const zkChunk& chunk)
{
    const char* what = "clip";
    zkChunkWalk walk(chunk, "clip file");
    zkChunk head[CH_HEAD];
    for (s32 i = 0; i < CH_HEAD; ++i)
        if (!walk.Next(&head[i]))
            return Reject<cSAnim>(what, "missing or damaged chunks");
    // Covers every fixed-offset read of the record below, the last being the four bytes at offset
    // 68.
    if (head[CH_RECORD].DataSize() < kRecordSize)
        return Reject<cSAnim>(what, "short record");
    const u8* rec = head[CH_RECORD].mpData;
    const char* name = sanim_local::TerminatedName(head[CH_NAME]);
    if (name == nullptr)
        return Reject<cSAnim>(what, "name not terminated");
    const s32 numKeys = ReadBES32(rec + 8);
    const s32 numNodes = ReadBES32(rec + 12);
    const s32 numMorph = ReadBES32(rec + 16);
    const s32 numRootKeys = ReadBES32(rec + 36);
    // Refused before numNodes is used to size the allocation and the other counts are used in size
    // checks.
    if (numKeys < 0 || numNodes < 0 || numRootKeys < 0)
        return Reject<cSAnim>(what, "negative count");
    if (numMorph < 0 || numMorph > kMaxMorphChannels)
        return Reject<cSAnim>(what, "more than 8 morph channels");
    for (s32 c : {CH_ROT_TABLE, CH_TRANS_TABLE, CH_SCALE_TABLE})
        if (!Holds(head[c], numNodes, 4))
            return Reject<cSAnim>(what, "key table shorter than the node count");
    if (!Holds(head[CH_ROOT_ROT], numRootKeys, 2) || !Holds(head[CH_ROOT_TRANS], numRootKeys, 12))
        return Reject<cSAnim>(what, "root keys shorter than their count");

    // The node run: node containers, with skip chunks between them, up to the first chunk of another type.
    NodeChunks* nodes = static_cast<NodeChunks*>(zkMalloc(sizeof(NodeChunks) * (numNodes > 0 ? numNodes : 1), 8));
    // Fewer containers than nodes are accepted: a node without one keeps these nulls, and sampling
    // then feeds the identity for its channels.
    for (s32 i = 0; i < numNodes; ++i)
        nodes[i] = {};
    // Once the array is allocated, each rejection has to go through here; a plain Reject would
    // leak it.
    auto fail = [&](const char* why) {
        zkFree(nodes);
        return Reject<cSAnim>(what, why);
    };
    zkChunk tail[CH_TAIL];
    // Containers carry no node index that is read here; the n-th one in the run belongs to node n.
    s32 counter = 0;
    bool more = walk.Next(&tail[0]);
    // tail[0] doubles as the loop's scratch chunk. On break it holds the first chunk after the
    // run, which is why the loop that reads the rest of the tail starts at 1.
    for (; more; more = walk.Next(&tail[0])) {
        if (tail[0].Type() == kSkipChunkType)
            continue;
        if (tail[0].Type() != kNodeChunkType)
            break;
        if (counter >= numNodes)
            return fail("more node containers than nodes");
        zkChunkWalk keys(tail[0], "clip file");
        zkChunk key;
        while (keys.Next(&key))
            for (s32 c = 0; c < CHANNELS; ++c)
                if (key.Type() == kKeyTypes[c]) {
                    // Only the address is kept, so the loaded block has to outlive the clip.
                    nodes[counter].mpData[c] = key.mpData;
                    nodes[counter].mSize[c] = key.DataSize();
                }
        // The inner loop stops both at the end of the container and at damage; this tells the two
        // apart.
        if (keys.Damaged())
            return fail("damaged node container");
        ++counter;
    }
    // The walk ran out while still inside the node run, so tail[0] holds no morph count chunk.
    if (!more)
        return fail("missing or damaged chunks");
    for (s32 i = 1; i < CH_TAIL; ++i)
        if (!walk.Next(&tail[i]))
            return fail("missing or damaged chunks");
    if (!Holds(tail[CH_MORPH_COUNTS], numMorph, 4) || !Holds(tail[CH_MORPH_IDS], numMorph, 4))
        return fail("morph tables shorter than the channel count");
    if (!Holds(tail[CH_PROPERTIES], numNodes, 4))
        return fail("node properties shorter than the node count");
    s32 morphStart[kMaxMorphChannels] = {};
    // Summed in 64 bits so that large counts cannot wrap before the size check. Counts of 3, 5 and
    // 2 give the start offsets 0, 3 and 8, one byte per key.
    s64 morphKeys = 0;
    for (s32 c = 0; c < numMorph; ++c) {
        const s32 count = ReadBES32(tail[CH_MORPH_COUNTS].mpData + 4 * c);
        if (count < 0)
            return fail("negative morph key count");
        morphStart[c] = static_cast<s32>(morphKeys);
        morphKeys += count;
        if (!Holds(tail[CH_MORPH_KEYS], morphKeys, 1))
            return fail("morph keys shorter than their counts");
    }
    // A constant channel needs one key, any other needs numKeys. With 30 keys a quaternion channel
    // must hold 240 bytes, but only 8 when PROP_CONST_ROT is set. Absent channels pass.
    for (s32 i = 0; i < numNodes; ++i) {
        const u32 props = ReadBE32(tail[CH_PROPERTIES].mpData + 4 * i);
        for (s32 c = 0; c < CHANNELS; ++c) {
            const s64 count = (props & kConstBits[c]) != 0 ? 1 : numKeys;
            if (nodes[i].mpData[c] != nullptr && count * KeySize(c, props) > nodes[i].mSize[c])
                return fail("node keys shorter than the key count");
        }
    }

    // Allocated only after the last check, so no rejection has a half-built clip to undo.
    cSAnim* clip = new (zkMalloc(sizeof(cSAnim), 8, false)) cSAnim;
    NodeKeys* keys = reinterpret_cast<NodeKeys*>(nodes);  // reused in place: a NodeKeys is no larger
    static_assert(sizeof(NodeKeys) <= sizeof(NodeChunks));
    for (s32 i = 0; i < numNodes; ++i) {
        // Entry i is copied out before keys[i] is written over the same memory. With 8-byte
        // pointers the entries are 40 and 24 bytes, so keys[1] at bytes 24 to 47 runs into
        // nodes[1]; going forward, no entry is overwritten before it has been read.
        const NodeChunks n = nodes[i];
        keys[i] = {{n.mpData[ROT], n.mpData[TRANS], n.mpData[SCALE]}};
    }
    clip->m_pNodeKeys = keys;
    clip->m_szName = name;
    clip->m_uHashID = ReadBE32(rec + 4);
    clip->m_nNumKeys = numKeys;
    clip->m_nNumNodes = numNodes;
    clip->m_nNumMorphChannels = numMorph;
    clip->m_nNumRootKeys = numRootKeys;
    clip->m_pNodeProperties = tail[CH_PROPERTIES].mpData;
    clip->m_pRootRot = head[CH_ROOT_ROT].mpData;
    clip->m_pRootTrans = head[CH_ROOT_TRANS].mpData;
    clip->m_nMorphIds = tail[CH_MORPH_IDS].mpData;
    clip->m_pNumMorphKeys = tail[CH_MORPH_COUNTS].mpData;
    clip->m_pMorphKeys = tail[CH_MORPH_KEYS].mpData;
    for (s32 c = 0; c < kMaxMorphChannels; ++c)
        clip->m_aMorphStart[c] = morphStart[c];
    clip->m_nHierarchySignature = ReadBE32(rec + 68);
    // Has to follow the assignments above, as GetRootTrans and GetDuration read the members. The
    // speed is the straight distance from first to last root key over the duration: 60 keys last 2
    // seconds, so a root going from the origin to (3, 4, 0) gives 2.5. Requiring numKeys above 0
    // keeps the divisor from being zero.
    if (numRootKeys > 0 && numKeys > 0) {
        zkVector3 first;
        zkVector3 last;
        clip->GetRootTrans(0.0f, &first);
        clip->GetRootTrans(1.0f, &last);
        const f32 dx = last.x - first.x;
        const f32 dy = last.y - first.y;
        const f32 dz = last.z - first.z;
        clip->m_fLinearSpeed = std::sqrt(dx * dx + dy * dy + dz * dz) / clip->GetDuration();
    }
    // Registered last, when the clip is completely filled in; Destroy gives the handle back.
    clip->m_uReplayHandle = SAnimHandles::Register(clip, SAnimHandles::KIND_CLIP);
    return clip;
}

// The clip was built by placement new in zkMalloc memory, so the destructor is called by hand and
// the memory is freed separately. m_pNodeKeys is the array Initialize allocated as NodeChunks.
void cSAnim::Destroy()
{
    while (m_pCallbackList != nullptr) {
        // Read before the entry is freed, since the link lives inside it.
        cSAnimCallback* next = m_pCallbackList->next;
        zkFree(m_pCallbackList);
        m_pCallbackList = next;
    }
    SAnimHandles::Release(m_uReplayHandle);
    zkFree(m_pNodeKeys);
    this->~cSAnim();
    zkFree(this);
}

// The entry belongs to the clip, not to a controller, so each controller playing the clip walks
// the same list.
void cSAnim::CreateCallback(f32 time, uintptr_t param, cSAnimCallback::Function func)
{
    cSAnimCallback* cb = static_cast<cSAnimCallback*>(zkMalloc(sizeof(cSAnimCallback), 8, false));
    *cb = {time, param, func, m_pCallbackList};
    m_pCallbackList = cb;
}

u32 cSAnim::GetNodeProperties(s32 node) const
{
    return node >= 0 && node < m_nNumNodes ? ReadBE32(m_pNodeProperties + 4 * node) : 0;
}

u32 cSAnim::GetMorphID(s32 channel) const
{
    return channel >= 0 && channel < m_nNumMorphChannels ? ReadBE32(m_nMorphIds + 4 * channel) : 0;
}

template <typename Blend>
bool cSAnim::Sample(s32 clipNode, eChannel channel, KeyPair keys, f32 w, Blend blend) const
{
    if (clipNode < 0 || clipNode >= m_nNumNodes || m_pNodeKeys[clipNode].mpKeys[channel] == nullptr)
        return false;
    const u32 props = GetNodeProperties(clipNode);
    const bool constant = (props & kConstBits[channel]) != 0;
    // Without keys, KeysAt yields index -1, which must not reach the address arithmetic. A
    // constant channel gets past this, because it uses its own key 0 and ignores `keys`.
    if (!constant && m_nNumKeys <= 0)
        return false;
    const u8* data = m_pNodeKeys[clipNode].mpKeys[channel];
    const KeyPair k = constant ? KeyPair{0, 0.0f} : keys;
    // Between two keys both are fed; the accumulator's running mean does the interpolation.
    const bool one = constant || k.i == m_nNumKeys - 1;
    // The two weights add up to w, so a node gains the same total however many keys are used: w =
    // 0.8 and u = 0.25 give 0.6 and 0.2.
    const f32 weights[2] = {one ? w : w - w * k.u, w * k.u};
    for (s32 j = 0; j < (one ? 1 : 2); ++j)
        blend(data, props, k.i + j, weights[j]);
    return true;
}

void cSAnim::BlendRot(s32 node, s32 clipNode, f32 t, f32 w, cPoseAccumulator* pAccum, bool mirror) const
{
    BlendRotKeys(node, clipNode, KeysAt(t), w, pAccum, mirror);
}

void cSAnim::BlendTrans(s32 node, s32 clipNode, f32 t, f32 w, cPoseAccumulator* pAccum, bool mirror) const
{
    BlendTransKeys(node, clipNode, KeysAt(t), w, pAccum, mirror);
}

void cSAnim::BlendScale(s32 node, s32 clipNode, f32 t, f32 w, cPoseAccumulator* pAccum, bool mirror) const
{
    BlendScaleKeys(node, clipNode, KeysAt(t), w, pAccum, mirror);
}

void cSAnim::BlendNode(s32 node, s32 clipNode, KeyPair keys, f32 w, cPoseAccumulator* pAccum, bool mirror) const
{
    BlendRotKeys(node, clipNode, keys, w, pAccum, mirror);
    BlendScaleKeys(node, clipNode, keys, w, pAccum, mirror);
    BlendTransKeys(node, clipNode, keys, w, pAccum, mirror);
}

void cSAnim::BlendRotKeys(s32 node, s32 clipNode, KeyPair keys, f32 w, cPoseAccumulator* pAccum, bool mirror) const
{
    auto blend = [&](const u8* data, u32 props, s32 i, f32 weight) {
        if ((props & PROP_ROT_Z) != 0) {
            pAccum->BlendRotAroundZ(node, ReadBE16(data + 2 * static_cast<size_t>(i)), weight);
            return;
        }
        const u8* p = data + 8 * static_cast<size_t>(i);
        // 16384 stands for 1.0, so a raw 8192 decodes to 0.5 and the range runs from -2 to just
        // under 2.
        const f32 s = 1.0f / 16384.0f;
        zkQuaternion q;
        q.x = ReadBES16(p) * s;
        q.y = ReadBES16(p + 2) * s;
        q.z = ReadBES16(p + 4) * s;
        q.w = ReadBES16(p + 6) * s;
        pAccum->BlendRot(node, &q, weight, mirror);
    };
    // The identity goes in with the full w, so a missing channel still counts in the blend instead
    // of leaving the other inputs to fill it.
    if (!Sample(clipNode, CHANNEL_ROT, keys, w, blend))
        pAccum->BlendRotIdentity(node, w);
}

void cSAnim::BlendTransKeys(s32 node, s32 clipNode, KeyPair keys, f32 w, cPoseAccumulator* pAccum,
                            bool mirror) const
{
    // Returns before anything is fed, so such a bone does not get the identity either.
    if (pAccum->GetSkeleton()->PreserveBoneLength(node))
        return;
    auto blend = [&](const u8* data, u32, s32 i, f32 weight) {
        const zkVector3 v = ReadVector(data + 12 * static_cast<size_t>(i));
        pAccum->BlendTrans(node, &v, weight, mirror);
    };
    if (!Sample(clipNode, CHANNEL_TRANS, keys, w, blend))
        pAccum->BlendTransIdentity(node, w);
}

void cSAnim::BlendScaleKeys(s32 node, s32 clipNode, KeyPair keys, f32 w, cPoseAccumulator* pAccum,
                            bool mirror) const
{
    auto blend = [&](const u8* data, u32, s32 i, f32 weight) {
        const u8* p = data + 6 * static_cast<size_t>(i);
        // 4096 stands for 1.0: a raw 6144 decodes to 1.5, and the range runs from -8 to just under
        // 8.
        const f32 s = 1.0f / 4096.0f;
        zkVector3 v;
        v.Set(ReadBES16(p) * s, ReadBES16(p + 2) * s, ReadBES16(p + 4) * s);
        pAccum->BlendScale(node, &v, weight, mirror);
    };
    if (!Sample(clipNode, CHANNEL_SCALE, keys, w, blend))
        pAccum->BlendScaleIdentity(node, w);
}

void cSAnim::GetRootRot(f32 t, u16* pOut) const
{
    if (m_nNumRootKeys == 0) {
        *pOut = 0;
        return;
    }
    // Interpolation may cross the 16-bit wrap: from 65000 to 500 the signed difference is 1036, so
    // u = 0.5 gives 65518 and not a swing back through the middle of the range.
    const KeyPair k = Locate(t, m_nNumRootKeys);
    const u16 a = ReadBE16(m_pRootRot + 2 * static_cast<size_t>(k.i));
    if (k.i == m_nNumRootKeys - 1) {
        *pOut = a;
        return;
    }
    // The shorter way round: the difference read as a signed 16-bit value.
    const s16 d = static_cast<s16>(ReadBE16(m_pRootRot + 2 * static_cast<size_t>(k.i) + 2) - a);
    *pOut = static_cast<u16>(a + zkFloatToInt<s32>(k.u * d));
}

void cSAnim::GetRootTrans(f32 t, zkVector3* pOut) const
{
    if (m_nNumRootKeys == 0) {
        pOut->Set(0.0f, 0.0f, 0.0f);
        return;
    }
    const KeyPair k = Locate(t, m_nNumRootKeys);
    const zkVector3 a = ReadVector(m_pRootTrans + 12 * static_cast<size_t>(k.i));
    // At the last key there is no next one; reading on would leave the checked part of the chunk.
    if (k.i == m_nNumRootKeys - 1) {
        *pOut = a;
        return;
    }
    const zkVector3 b = ReadVector(m_pRootTrans + 12 * static_cast<size_t>(k.i) + 12);
    pOut->Set((1.0f - k.u) * a.x + k.u * b.x, (1.0f - k.u) * a.y + k.u * b.y, (1.0f - k.u) * a.z + k.u * b.z);
}

f32 cSAnim::GetMorphWeight(s32 channel, f32 t) const
{
    if (channel < 0 || channel >= m_nNumMorphChannels)
        return 0.0f;
    const s32 count = ReadBES32(m_pNumMorphKeys + 4 * channel);
    if (count <= 0)
        return 0.0f;
    const u8* keys = m_pMorphKeys + m_aMorphStart[channel];
    // Morph channels have key counts of their own, so the pair is located per channel and KeysAt
    // cannot be used.
    const KeyPair k = Locate(t, count);
    if (k.i == count - 1)
        return keys[k.i] / 255.0f;
    // Keys are bytes with 255 as full weight: between 0 and 255, u = 0.25 gives 0.25.
    return (1.0f - k.u) * keys[k.i] / 255.0f + k.u * keys[k.i + 1] / 255.0f;
}
