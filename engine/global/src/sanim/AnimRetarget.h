// AnimRetargetList: the bone maps of one character skeleton onto the skeletons clips were authored on, bound
// from one container of a retarget ".bin" chunk file. The maps are decoded once into native arrays.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/loader/zkChunk.h"

class cSAnim;

// One map: for each node of the character's skeleton the clip node to sample, -1 for none.
struct AnimRetarget {
    u32 m_TargetHierarchySignature;  // compared with the clip's hierarchy signature
    s32 m_NumBones;                  // entries in m_pMap
    s16* m_pMap;
    u32 m_uReplayHandle;             // SAnimHandles.h

    // The map's entry for `node`; -1 for a node the map does not cover.
    s32 Map(s32 node) const { return node >= 0 && node < m_NumBones ? m_pMap[node] : -1; }
};

class AnimRetargetList {
public:
    static constexpr u32 kChunkType = 0x80017104u;
    static constexpr u32 kRecordSize = 16;
    static constexpr u32 kEntrySize = 12;

    // Binds the list container `chunk`: the record, the 8 skipped bytes, the entry array and one map chunk per
    // entry, each checked against its count. A damaged list is reported with "Error: " and gives null.
    static AnimRetargetList* Initialize(const zkChunk& chunk);
    void Destroy();

    // The first entry whose signature is the clip's hierarchy signature, or null (the clip plays unmapped).
    const AnimRetarget* GetAnimRetargetWithSignature(const cSAnim* pClip) const;

    u32 GetName() const { return m_szName; }  // the stored word: retarget lists carry no name text
    u32 GetHashID() const { return m_uHashID; }
    s32 GetNumAnimRetargets() const { return m_NumAnimRetargets; }
    const AnimRetarget* GetAnimRetarget(s32 i) const { return &m_pAnimRetarget[i]; }

private:
    u32 m_szName = 0;
    u32 m_uHashID = 0;
    s32 m_NumAnimRetargets = 0;
    AnimRetarget* m_pAnimRetarget = nullptr;
    void* mpArrays = nullptr;  // one block: this object, the entries and their maps
};
