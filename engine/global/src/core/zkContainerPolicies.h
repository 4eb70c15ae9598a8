// The entry storage policies of the owning containers, seen through one pair of calls: NewAdapter (the heap),
// BasicSlotPool and BasicSlotPoolHigh (slot pools), and zkStaticArrayAllocator (a fixed array in the container).
#pragma once

#include "engine/global/src/core/zkNewAdapter.h"
#include "engine/global/src/core/zkSlotPool.h"
#include "engine/global/src/core/zkSortedSlot.h"
#include "engine/global/src/core/zkTypes.h"

// N entries held in the object itself, handed out through zkArrayAllocator's free list. It never grows: when all
// N are in use, allocation gives null. The entries' storage is raw: the container constructs and destroys them.
template <typename E, int N>
class zkStaticArrayAllocator : public zkArrayAllocator<E, N> {
public:
    zkStaticArrayAllocator() { this->Init(reinterpret_cast<E*>(m_Memory)); }
    // The free list points into this object: not copyable.
    zkStaticArrayAllocator(const zkStaticArrayAllocator&) = delete;
    zkStaticArrayAllocator& operator=(const zkStaticArrayAllocator&) = delete;

private:
    alignas(E) unsigned char m_Memory[sizeof(E) * (N > 0 ? N : 1)];
};

namespace Detail {

// Raw storage for one entry, or null when the policy has none left.
template <typename A>
auto* ContainerAllocate(A& allocator)
{
    if constexpr (requires { allocator.New(); })
        return allocator.New();
    else
        return allocator.Allocate();
}

template <typename A, typename E>
void ContainerFree(A& allocator, E* entry)
{
    if constexpr (requires { allocator.Delete(entry); })
        allocator.Delete(entry);
    else
        allocator.Free(entry);
}

}  // namespace Detail
