// cSAnim: an animation clip bound from one container of a ".sanim" chunk file. The keys stay compressed in the
// loaded block and are decoded through big-endian reads per sample; the clip keeps only their addresses. Also
// the clip's timed callbacks (newest first), which the clip controller fires.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/loader/zkChunk.h"
#include "engine/qorra/src/platmath/platvmath.h"

#include <cstdint>

class cPoseAccumulator;

// One timed callback of a clip; the parameter is pointer-wide so it may carry an object.
struct cSAnimCallback {
    using Function = void (*)(uintptr_t param);
    f32 m_fTime;           // normalised clip time, 0 to 1
    uintptr_t m_nParam1;   // passed to the function
    Function m_funcCallback;
    cSAnimCallback* next;
};

class cSAnim {
public:
    static constexpr u32 kChunkType = 0x80017000u;
    static constexpr u32 kNodeChunkType = 0x80017100u;
    static constexpr u32 kSkipChunkType = 0x00001001u;
    static constexpr u32 kRotKeysType = 0x00017101u;
    static constexpr u32 kTransKeysType = 0x00017102u;
    static constexpr u32 kScaleKeysType = 0x00017103u;
    static constexpr u32 kRecordSize = 72;
    static constexpr s32 kMaxMorphChannels = 8;

    // Node property bits.
    enum : u32 { PROP_ROT_Z = 1, PROP_CONST_ROT = 2, PROP_CONST_TRANS = 4, PROP_CONST_SCALE = 8 };

    // Binds the clip container `chunk`: every count against its chunk, every key chunk against the node's
    // properties, names terminated, at most 8 morph channels. A damaged clip is reported with "Error: " and gives
    // null. The clip receives a replay handle (SAnimHandles.h).
    static cSAnim* Initialize(const zkChunk& chunk);
    // Frees the callbacks, releases the replay handle and frees the object (not the block).
    void Destroy();

    // Feed one channel of clip node `clipNode` at normalised time t into accumulator node `node` with weight w.
    // t is clamped to 0 to 1; a node without keys for the channel feeds the channel's identity; a 0-key clip
    // feeds identities. BlendTrans does nothing for a fixed-length bone of the accumulator's skeleton.
    void BlendRot(s32 node, s32 clipNode, f32 t, f32 w, cPoseAccumulator* pAccum, bool mirror) const;
    void BlendTrans(s32 node, s32 clipNode, f32 t, f32 w, cPoseAccumulator* pAccum, bool mirror) const;
    void BlendScale(s32 node, s32 clipNode, f32 t, f32 w, cPoseAccumulator* pAccum, bool mirror) const;

    // The keys (index and weight) that sample a channel of `count` keys: one or two.
    struct KeyPair {
        s32 i;
        f32 u;  // weight of key i + 1; 0 when only key i is used
    };
    // The keys of a keyed channel at t, the same for every node: a whole pose finds them once.
    KeyPair KeysAt(f32 t) const { return Locate(t, m_nNumKeys); }
    // The three channels of clip node `clipNode` at the time `keys` came from (KeysAt), as BlendRot, BlendScale
    // and BlendTrans at that time.
    void BlendNode(s32 node, s32 clipNode, KeyPair keys, f32 w, cPoseAccumulator* pAccum, bool mirror) const;

    // Root heading (16-bit angle) and root position at time t; 0 and the origin without root keys.
    void GetRootRot(f32 t, u16* pOut) const;
    void GetRootTrans(f32 t, zkVector3* pOut) const;
    // Weight 0 to 1 of a morph channel at time t; 0 for a channel out of range or without keys.
    f32 GetMorphWeight(s32 channel, f32 t) const;

    // Adds a timed callback at the head of the list (the list runs newest first).
    void CreateCallback(f32 time, uintptr_t param, cSAnimCallback::Function func);
    const cSAnimCallback* GetCallbackList() const { return m_pCallbackList; }

    const char* GetName() const { return m_szName; }
    u32 GetHashID() const { return m_uHashID; }
    s32 GetNumKeys() const { return m_nNumKeys; }
    s32 GetNumNodes() const { return m_nNumNodes; }
    s32 GetNumMorphChannels() const { return m_nNumMorphChannels; }
    u32 GetMorphID(s32 channel) const;
    f32 GetLinearSpeed() const { return m_fLinearSpeed; }
    u32 GetHierarchySignature() const { return m_nHierarchySignature; }
    u32 GetNodeProperties(s32 node) const;
    u32 GetReplayHandle() const { return m_uReplayHandle; }
    // The clip's length in seconds: keys / 30.
    f32 GetDuration() const { return static_cast<f32>(m_nNumKeys) / 30.0f; }

private:
    enum eChannel { CHANNEL_ROT, CHANNEL_TRANS, CHANNEL_SCALE, CHANNEL_COUNT };
    // Key addresses in the block for one node, by channel; null where the node has no keys for the channel.
    struct NodeKeys {
        const u8* mpKeys[CHANNEL_COUNT];
    };
    static KeyPair Locate(f32 t, s32 count);
    // The channels at the time `keys` came from; a node without keys for the channel feeds its identity.
    void BlendRotKeys(s32 node, s32 clipNode, KeyPair keys, f32 w, cPoseAccumulator* pAccum, bool mirror) const;
    void BlendTransKeys(s32 node, s32 clipNode, KeyPair keys, f32 w, cPoseAccumulator* pAccum, bool mirror) const;
    void BlendScaleKeys(s32 node, s32 clipNode, KeyPair keys, f32 w, cPoseAccumulator* pAccum, bool mirror) const;
    // Calls blend(keys, index, weight) for the one or two keys of a channel (`keys` of a keyed channel, key 0 of
    // a constant one); false (nothing called) when the node has no keys for the channel.
    template <typename Blend>
    bool Sample(s32 clipNode, eChannel channel, KeyPair keys, f32 w, Blend blend) const;

    const char* m_szName = "";
    u32 m_uHashID = 0;
    s32 m_nNumKeys = 0;
    s32 m_nNumNodes = 0;
    s32 m_nNumMorphChannels = 0;
    s32 m_nNumRootKeys = 0;
    const u8* m_pNodeProperties = nullptr;  // u32 per node
    NodeKeys* m_pNodeKeys = nullptr;        // one per node
    const u8* m_pRootRot = nullptr;         // u16 per root key
    const u8* m_pRootTrans = nullptr;       // 3 f32 per root key
    const u8* m_nMorphIds = nullptr;        // u32 per channel
    const u8* m_pNumMorphKeys = nullptr;    // s32 per channel
    const u8* m_pMorphKeys = nullptr;       // u8 keys, channel after channel
    s32 m_aMorphStart[kMaxMorphChannels] = {};
    cSAnimCallback* m_pCallbackList = nullptr;
    f32 m_fLinearSpeed = 0.0f;
    u32 m_nHierarchySignature = 0;
    u32 m_uReplayHandle = 0;
};
