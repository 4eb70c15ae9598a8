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

void SlotPoolBase::BaseFreeEmptyBlocks(SlotPoolBase* pool, u32 entrySize)
{
    SlotPoolBlock** link = &pool->m_BlockList;
    while (*link != nullptr) {
        SlotPoolBlock* block = *link;
        // The oldest block has m_Initial slots and is kept.
        if (block->next == nullptr)
            break;
        const u8* end = reinterpret_cast<const u8*>(block);
        const u8* begin = end - entrySize * pool->m_Delta;
        const auto inBlock = [begin, end](const SlotPoolEntry* e) {
            const u8* p = reinterpret_cast<const u8*>(e);
            return p >= begin && p < end;
        };
        u32 free = 0;
        for (const SlotPoolEntry* e = pool->m_FreeList; e != nullptr; e = e->next)
            free += inBlock(e) ? 1 : 0;
        if (free != pool->m_Delta) {
            link = &block->next;
            continue;
        }
        for (SlotPoolEntry** e = &pool->m_FreeList; *e != nullptr;) {
            if (inBlock(*e))
                *e = (*e)->next;
            else
                e = &(*e)->next;
        }
        *link = block->next;
        pool->m_FreeFn(const_cast<u8*>(begin));
    }
}
