// Skeleton binding: the eleven children of a skeleton container checked and decoded, the push/pop words built.
#include "engine/global/src/sanim/SHierarchy.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/sanim/SAnimChunks_local.h"

#include <initializer_list>
#include <new>

using sanim_local::Holds;
using sanim_local::Reject;

namespace {

enum { CH_RECORD, CH_NAME, CH_IDS, CH_PARENTS, CH_COUNTS, CH_CHILD_TABLE, CH_PUSHPOP, CH_CHILD_LIST, CH_MIRROR,
       CH_OFFSETS, CH_FIXED, CH_COUNT };

// Walks the child lists from the root and checks that they describe the parents in pre-order: the visit must
// meet the nodes as 0, 1, 2, ... with each child's parent its lister, and nest no deeper than kMaxNesting levels
// of nodes with children. Fills the depth of each node. False on any mismatch.
bool CheckTree(s32 n, const s32* parent, const s32* counts, const s32* first, const s32* list, s32* depth)
{
    struct Level {
        s32 node;
        s32 next;  // the next child to visit
    };
    Level stack[cSHierarchy::kMaxNesting];
    s32 top = 0;
    if (parent[0] != -1)
        return false;
    depth[0] = 0;
    s32 order = 1;
    if (counts[0] > 0)
        stack[top++] = {0, 0};
    while (top > 0) {
        Level& level = stack[top - 1];
        if (level.next == counts[level.node]) {
            --top;
            continue;
        }
        const s32 child = list[first[level.node] + level.next++];
        if (child != order || order >= n || parent[child] != level.node)
            return false;
        ++order;
        depth[child] = top;
        if (counts[child] > 0) {
            if (top == cSHierarchy::kMaxNesting)
                return false;
            stack[top++] = {child, 0};
        }
    }
    return order == n;
}

} // namespace

cSHierarchy* cSHierarchy::Initialize(const zkChunk& chunk)
{
    const char* what = "skeleton";
    zkChunk ch[CH_COUNT];
    s32 found = 0;
    zkChunkWalk walk(chunk, "skeleton file");
    while (found < CH_COUNT && walk.Next(&ch[found]))
        ++found;
    if (found < CH_COUNT)
        return Reject<cSHierarchy>(what, "missing or damaged chunks");
    if (ch[CH_RECORD].DataSize() < kRecordSize)
        return Reject<cSHierarchy>(what, "short record");
    const u8* rec = ch[CH_RECORD].mpData;
    const char* name = sanim_local::TerminatedName(ch[CH_NAME]);
    if (name == nullptr)
        return Reject<cSHierarchy>(what, "name not terminated");
    const s32 n = ReadBES32(rec + 8);
    if (n <= 0)
        return Reject<cSHierarchy>(what, "bad node count");
    for (s32 c : {CH_IDS, CH_PARENTS, CH_COUNTS, CH_CHILD_TABLE, CH_PUSHPOP, CH_MIRROR})
        if (!Holds(ch[c], n, 4))
            return Reject<cSHierarchy>(what, "node array shorter than the node count");
    if (!Holds(ch[CH_OFFSETS], n, 12) || !Holds(ch[CH_FIXED], n, 1))
        return Reject<cSHierarchy>(what, "node array shorter than the node count");
    const s32 pelvis = ReadBES32(rec + 36);
    const s32 spine = ReadBES32(rec + 40);
    if (pelvis < 0 || pelvis >= n || spine < 0 || spine >= n)
        return Reject<cSHierarchy>(what, "pelvis or spine index out of range");

    // One block: the object, then its arrays (4-byte elements first, the flags last).
    const size_t words = static_cast<size_t>(n);
    s64 total = 0;
    for (s32 i = 0; i < n; ++i) {
        const s32 count = ReadBES32(ch[CH_COUNTS].mpData + 4 * i);
        if (count < 0 || count >= n)
            return Reject<cSHierarchy>(what, "bad child count");
        total += count;
    }
    if (total != n - 1 || !Holds(ch[CH_CHILD_LIST], total, 4))
        return Reject<cSHierarchy>(what, "child list does not match the child counts");
    const size_t bytes = sizeof(cSHierarchy) + words * 4 * 7 + static_cast<size_t>(total) * 4 + words * 12 + words;
    u8* block = static_cast<u8*>(zkMalloc(bytes, 8, false));
    cSHierarchy* h = new (block) cSHierarchy;
    h->mpArrays = block;
    s32* p = reinterpret_cast<s32*>(block + sizeof(cSHierarchy));
    h->m_pNodeID = reinterpret_cast<u32*>(p);
    h->m_pParent = p + words;
    h->m_pNumChildren = p + words * 2;
    h->m_pFirstChild = p + words * 3;
    h->m_pPushPop = p + words * 4;
    h->m_pMirrorTable = p + words * 5;
    s32* depth = p + words * 6;
    h->m_pChildList = p + words * 7;
    h->m_pV3TranslationOffset = reinterpret_cast<zkVector3*>(h->m_pChildList + total);
    h->m_pPreserveBoneLength = reinterpret_cast<u8*>(h->m_pV3TranslationOffset + words);
    h->m_szName = name;
    h->m_uHashID = ReadBE32(rec + 4);
    h->m_nNumNodes = n;
    h->m_nPelvisNodeIndex = pelvis;
    h->m_nSpineNodeIndex = spine;

    s32 cursor = 0;
    bool ok = true;
    for (s32 i = 0; i < n; ++i) {
        h->m_pNodeID[i] = ReadBE32(ch[CH_IDS].mpData + 4 * i);
        h->m_pParent[i] = ReadBES32(ch[CH_PARENTS].mpData + 4 * i);
        h->m_pNumChildren[i] = ReadBES32(ch[CH_COUNTS].mpData + 4 * i);
        h->m_pFirstChild[i] = cursor;
        cursor += h->m_pNumChildren[i];
        h->m_pMirrorTable[i] = ReadBES32(ch[CH_MIRROR].mpData + 4 * i);
        ok = ok && h->m_pMirrorTable[i] >= 0 && h->m_pMirrorTable[i] < n;
        const u8* v = ch[CH_OFFSETS].mpData + 12 * i;
        h->m_pV3TranslationOffset[i].Set(ReadBEF32(v), ReadBEF32(v + 4), ReadBEF32(v + 8));
        h->m_pPreserveBoneLength[i] = ch[CH_FIXED].mpData[i];
    }
    for (s32 i = 0; i < total; ++i)
        h->m_pChildList[i] = ReadBES32(ch[CH_CHILD_LIST].mpData + 4 * i);
    if (!ok) {
        h->Destroy();
        return Reject<cSHierarchy>(what, "mirror index out of range");
    }
    if (!CheckTree(n, h->m_pParent, h->m_pNumChildren, h->m_pFirstChild, h->m_pChildList, depth)) {
        h->Destroy();
        return Reject<cSHierarchy>(what, "child lists do not match the parents in pre-order");
    }
    // Push/pop words: 1 for a node with children; for a leaf the depth of the next node minus its own (0 before
    // a sibling, -k to climb k levels); 0 for the last node.
    for (s32 i = 0; i < n; ++i) {
        if (h->m_pNumChildren[i] > 0)
            h->m_pPushPop[i] = 1;
        else
            h->m_pPushPop[i] = i + 1 < n ? depth[i + 1] - depth[i] : 0;
    }
    return h;
}

void cSHierarchy::Destroy()
{
    void* block = mpArrays;
    this->~cSHierarchy();
    zkFree(block);
}

s32 cSHierarchy::GetNodeIndexByID(u32 id) const
{
    for (s32 i = 0; i < m_nNumNodes; ++i)
        if (m_pNodeID[i] == id)
            return i;
    return -1;
}

s32 cSHierarchy::GetSubtreeEnd(s32 node) const
{
    // In pre-order a node's subtree runs on while each next node's parent lies inside it.
    s32 end = node + 1;
    while (end < m_nNumNodes && m_pParent[end] >= node)
        ++end;
    return end;
}
