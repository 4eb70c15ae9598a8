// Slot pool growth and release.
#include "engine/global/src/core/zkSlotPool.h"

#include "engine/global/src/core/zkList.h"
#include "engine/global/src/core/zkMemory.h"

void* SlotPoolBase::DefaultSlotPoolAllocator(u32 bytes)
{
    return zkMalloc(bytes, 8, false);
}

void SlotPoolBase::DefaultSlotPoolFree(void* memory)
{
    zkFree(memory);
}

void SlotPoolBase::BaseAddNewBlock(SlotPoolBase* pool, u32 entrySize)
{
    if (pool->m_Delta == 0 && pool->m_BlockList != nullptr)
        return;
    const u32 count = pool->m_BlockList == nullptr ? pool->m_Initial : pool->m_Delta;
    u8* memory = static_cast<u8*>(pool->m_AllocFn(entrySize * count + static_cast<u32>(sizeof(SlotPoolBlock))));
    zkListAddStart(pool->m_BlockList, reinterpret_cast<SlotPoolBlock*>(memory + entrySize * count),
        static_cast<SlotPoolBlock**>(nullptr));
    // Slot 0 first, so the highest slot ends as the head and a fresh block hands out from the top down.
    for (u32 i = 0; i < count; ++i)
        zkListAddStart(pool->m_FreeList, reinterpret_cast<SlotPoolEntry*>(memory + entrySize * i),
            static_cast<SlotPoolEntry**>(nullptr));
}

void SlotPoolBase::BaseFreeBlocks(SlotPoolBase* pool, u32 entrySize)
{
    for (SlotPoolBlock* block = pool->m_BlockList; block != nullptr;) {
        SlotPoolBlock* next = block->next;
        // The oldest block (last in the list) is the first one made, with m_Initial slots.
        const u32 count = next == nullptr ? pool->m_Initial : pool->m_Delta;
        pool->m_FreeFn(reinterpret_cast<u8*>(block) - entrySize * count);
        block = next;
    }
    pool->m_BlockList = nullptr;
    pool->m_FreeList = nullptr;
}
