// Retarget list binding: the record, a gap of 8 bytes, the entry array, then the maps in entry order.
#include "engine/global/src/sanim/AnimRetarget.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimChunks_local.h"
#include "engine/global/src/sanim/SAnimHandles.h"

#include <new>

using sanim_local::Holds;
using sanim_local::Reject;

// Binding runs in two passes: the first walks and checks every chunk against its count, the second
// copies the big-endian data into native arrays, so a rejected list leaves no block or handle
// behind. Object, entries and maps share one block, and each entry registers a replay handle on
// its own address. Destroy undoes both, so the list must end through it. Clip lookups then only
// compare signatures.
AnimRetargetList* AnimRetargetList::Initialize(const zkChunk& chunk)
{
    const char* what = "retarget list";
    zkChunkWalk walk(chunk, "retarget file");
    zkChunk record;
    if (!walk.Next(&record))
        return Reject<AnimRetargetList>(what, "missing record");
    if (record.DataSize() < kRecordSize)
        return Reject<AnimRetargetList>(what, "short record");
    const s32 count = ReadBES32(record.mpData + 8);
    // The array chunk's header lies 8 bytes after the record chunk's end; what lies in between is not read.
    const u8* containerEnd = chunk.mpEnd;
    if (containerEnd - record.mpEnd < 8)
        return Reject<AnimRetargetList>(what, "missing entry array");
    u8* arrayStart = record.mpEnd + 8;
    zkChunkWalk rest(arrayStart, static_cast<u32>(containerEnd - arrayStart), "retarget file");
    zkChunk array;
    if (!rest.Next(&array))
        return Reject<AnimRetargetList>(what, "missing entry array");
    if (count < 0 || !Holds(array, count, kEntrySize))
        return Reject<AnimRetargetList>(what, "entry array shorter than the entry count");

    // Keeps each map chunk's range for the second pass. At least one element is requested, so a
    // count of 0 never asks for an empty block.
    zkChunk* maps = static_cast<zkChunk*>(zkMalloc(sizeof(zkChunk) * (count > 0 ? count : 1), 8, false));
    s64 totalBones = 0;
    for (s32 i = 0; i < count; ++i) {
        const s32 bones = ReadBES32(array.mpData + kEntrySize * i + 4);
        if (!rest.Next(&maps[i]) || bones < 0 || !Holds(maps[i], bones, 2)) {
            zkFree(maps);
            return Reject<AnimRetargetList>(what, "bone map missing or shorter than its bone count");
        }
        totalBones += bones;
    }

    // Object, entries, then maps: the 2-byte maps come last, so they cannot misalign the entries.
    // Two entries of 10 and 20 bones need 60 bytes of maps.
    const size_t bytes = sizeof(AnimRetargetList) + sizeof(AnimRetarget) * static_cast<size_t>(count) +
                         2 * static_cast<size_t>(totalBones);
    u8* block = static_cast<u8*>(zkMalloc(bytes, 8, false));
    AnimRetargetList* list = new (block) AnimRetargetList;
    list->mpArrays = block;
    list->m_szName = ReadBE32(record.mpData);
    list->m_uHashID = ReadBE32(record.mpData + 4);
    list->m_NumAnimRetargets = count;
    list->m_pAnimRetarget = reinterpret_cast<AnimRetarget*>(block + sizeof(AnimRetargetList));
    s16* next = reinterpret_cast<s16*>(list->m_pAnimRetarget + count);
    for (s32 i = 0; i < count; ++i) {
        AnimRetarget& e = list->m_pAnimRetarget[i];
        e.m_TargetHierarchySignature = ReadBE32(array.mpData + kEntrySize * i);
        e.m_NumBones = ReadBES32(array.mpData + kEntrySize * i + 4);
        e.m_pMap = next;
        for (s32 b = 0; b < e.m_NumBones; ++b)
            next[b] = ReadBES16(maps[i].mpData + 2 * b);
        next += e.m_NumBones;
        e.m_uReplayHandle = SAnimHandles::Register(&e, SAnimHandles::KIND_RETARGET);
    }
    zkFree(maps);
    return list;
}

// Handles are released while their entries still exist. The block pointer is copied out first
// because this object lies inside the block and its members are gone after the destructor call.
void AnimRetargetList::Destroy()
{
    for (s32 i = 0; i < m_NumAnimRetargets; ++i)
        SAnimHandles::Release(m_pAnimRetarget[i].m_uReplayHandle);
    void* block = mpArrays;
    this->~AnimRetargetList();
    zkFree(block);
}

// A linear search in file order, so with duplicate signatures the earlier entry wins.
const AnimRetarget* AnimRetargetList::GetAnimRetargetWithSignature(const cSAnim* pClip) const
{
    for (s32 i = 0; i < m_NumAnimRetargets; ++i)
        if (m_pAnimRetarget[i].m_TargetHierarchySignature == pClip->GetHierarchySignature())
            return &m_pAnimRetarget[i];
    return nullptr;
}
