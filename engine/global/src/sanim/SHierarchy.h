// cSHierarchy: a skeleton bound from one container of a ".shier" chunk file. Nodes are stored in depth-first
// pre-order with the root as node 0; every array is decoded once into native form when the skeleton is bound.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/loader/zkChunk.h"
#include "engine/qorra/src/platmath/platvmath.h"

class cSHierarchy {
public:
    static constexpr u32 kChunkType = 0x80018000u;
    static constexpr u32 kRecordSize = 52;
    // Levels of nodes that have children; the pose accumulator's ancestor stack holds this many.
    static constexpr s32 kMaxNesting = 32;

    // Binds the skeleton container `chunk`. Every count, index and child list is checked against its chunk and
    // the others; a damaged skeleton is reported with "Error: " and gives null. The name points into the block.
    static cSHierarchy* Initialize(const zkChunk& chunk);
    // Frees the native arrays and the object (not the block).
    void Destroy();

    const char* GetName() const { return m_szName; }
    u32 GetHashID() const { return m_uHashID; }
    s32 GetNumNodes() const { return m_nNumNodes; }
    // Accessors by node index; the index must be in range (0 to GetNumNodes() - 1).
    u32 GetNodeID(s32 node) const { return m_pNodeID[node]; }
    s32 GetParent(s32 node) const { return m_pParent[node]; }
    s32 GetNumChildren(s32 node) const { return m_pNumChildren[node]; }
    s32 GetChild(s32 node, s32 i) const { return m_pChildList[m_pFirstChild[node] + i]; }
    s32 GetPushPop(s32 node) const { return m_pPushPop[node]; }
    s32 GetMirroredNode(s32 node) const { return m_pMirrorTable[node]; }
    const zkVector3* GetTranslationOffset(s32 node) const { return &m_pV3TranslationOffset[node]; }
    bool PreserveBoneLength(s32 node) const { return m_pPreserveBoneLength[node] != 0; }
    s32 GetPelvisNodeIndex() const { return m_nPelvisNodeIndex; }
    s32 GetSpineNodeIndex() const { return m_nSpineNodeIndex; }
    // Index of the first node with this id; -1 when none.
    s32 GetNodeIndexByID(u32 id) const;
    // One past the last node of `node`'s subtree (pre-order keeps a subtree contiguous).
    s32 GetSubtreeEnd(s32 node) const;

private:
    const char* m_szName = "";
    u32 m_uHashID = 0;
    s32 m_nNumNodes = 0;
    u32* m_pNodeID = nullptr;
    s32* m_pParent = nullptr;
    s32* m_pNumChildren = nullptr;
    s32* m_pFirstChild = nullptr;  // index of each node's first entry in m_pChildList
    s32* m_pChildList = nullptr;
    s32* m_pPushPop = nullptr;
    s32* m_pMirrorTable = nullptr;
    s32 m_nPelvisNodeIndex = 0;
    s32 m_nSpineNodeIndex = 0;
    zkVector3* m_pV3TranslationOffset = nullptr;
    u8* m_pPreserveBoneLength = nullptr;
    void* mpArrays = nullptr;  // one block holding every array above
};
