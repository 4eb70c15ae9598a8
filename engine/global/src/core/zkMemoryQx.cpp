// The virtual-memory heap's entry points.
#include "engine/global/src/core/zkMemoryQx.h"

#include "engine/global/src/core/zkMemory.h"
#include "platform/os/OSArena.h"

// Serves 32-byte aligned blocks from VirtualAllocator, or from the C heap under ZK_SYSTEM_MALLOC;
// only allocation builds the heaps on demand, while freeing and the size queries use the allocator
// as it stands.
void* zkVirtualAlloc(u32 size, bool atEnd)
{
#if ZK_SYSTEM_MALLOC
    (void)atEnd;
    return zkSystemMalloc(size, 32);
#else
    if (!s_MemoryInitialized)
        zkInitMemory();
    return VirtualAllocator.Allocate(size, 32, atEnd);
#endif
}

void zkVirtualFree(void* p)
{
#if ZK_SYSTEM_MALLOC
    zkSystemFree(p);
#else
    // Skips the arena lookup of zkFree, so `p` must be this heap's.
    VirtualAllocator.Free(p);
#endif
}

u32 zkVirtualTotalFree()
{
#if ZK_SYSTEM_MALLOC
    return OS_VIRTUAL_ARENA_SIZE;
#else
    return VirtualAllocator.TotalFreeMemory();
#endif
}

u32 zkVirtualLargestBlock()
{
#if ZK_SYSTEM_MALLOC
    return OS_VIRTUAL_ARENA_SIZE;
#else
    return VirtualAllocator.LargestFreeBlock();
#endif
}
