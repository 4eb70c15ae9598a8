// The handle table: entry h - 1 holds the object of handle h, or null once released.
#include "engine/global/src/sanim/SAnimHandles.h"

#include "engine/global/src/core/zkMemory.h"

#include <cstring>

namespace {

struct Entry {
    const void* mpObject;
    u8 mKind;
};

Entry* s_pEntries = nullptr;
u32 s_nCount = 0;     // handles given so far
u32 s_nCapacity = 0;

} // namespace

u32 SAnimHandles::Register(const void* pObject, eKind kind)
{
    if (s_nCount >= kMaxHandle)
        return 0;
    // The table starts at 256 entries and doubles when full (256, 512, 1024). Entries then move to
    // a new block, so they must be reached by index and not through a kept pointer.
    if (s_nCount == s_nCapacity) {
        const u32 capacity = s_nCapacity == 0 ? 256 : s_nCapacity * 2;
        Entry* grown = static_cast<Entry*>(zkMalloc(sizeof(Entry) * capacity, 8, false));
        if (s_nCount != 0)
            std::memcpy(grown, s_pEntries, sizeof(Entry) * s_nCount);
        zkFree(s_pEntries);
        s_pEntries = grown;
        s_nCapacity = capacity;
    }
    s_pEntries[s_nCount] = {pObject, kind};
    // The entry written at index 0 is returned as handle 1, which leaves 0 to mean none.
    return ++s_nCount;
}

void SAnimHandles::Release(u32 handle)
{
    // Only the pointer is cleared. The count stays, so the number is not given again and a later
    // Find returns null.
    if (handle != 0 && handle <= s_nCount)
        s_pEntries[handle - 1].mpObject = nullptr;
}

const void* SAnimHandles::Find(u32 handle, eKind kind)
{
    if (handle == 0 || handle > s_nCount || s_pEntries[handle - 1].mKind != kind)
        return nullptr;
    return s_pEntries[handle - 1].mpObject;
}
