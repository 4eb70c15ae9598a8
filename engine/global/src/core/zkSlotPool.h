// Slot pools: memory for objects made and destroyed often, taken from the heap in blocks of equal slots and
// handed out one slot at a time from a free list (two pointer writes per allocation or free).
#pragma once

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkTypes.h"

#include <algorithm>

// The record at the END of every block (slots first, back to back, then this).
struct SlotPoolBlock {
    SlotPoolBlock* next; // the next older block
};

// A free slot's first bytes.
struct SlotPoolEntry {
    SlotPoolEntry* next;
};

// The untyped pool. The slot size is not stored: every operation that needs it takes it (`entrySize`), which
// must be a multiple of alignof(SlotPoolBlock) and at least sizeof(SlotPoolEntry) (SlotPoolEntrySize gives it).
// Not thread safe; the pool keeps no count of slots in use.
class SlotPoolBase {
public:
    using AllocFn = void* (*)(u32 bytes);
    using FreeFn = void (*)(void* memory);

    SlotPoolBase() = default;
    // Releases nothing: the typed owners release the blocks first.
    ~SlotPoolBase() = default;
    SlotPoolBase(const SlotPoolBase&) = delete;
    SlotPoolBase& operator=(const SlotPoolBase&) = delete;

    // Adds one block of slots (m_Initial for the first block, m_Delta after) unless m_Delta is 0 and a block exists.
    // A fresh block's slots go on the free list so that it hands them out from the top slot down.
    static void BaseAddNewBlock(SlotPoolBase* pool, u32 entrySize);
    // Returns every block through m_FreeFn at the address it was allocated at, and empties both lists.
    // m_Initial and m_Delta must not have changed since the blocks were made.
    static void BaseFreeBlocks(SlotPoolBase* pool, u32 entrySize);
    // Returns every block whose slots are all free, except the oldest (the first block made, which the pool
    // keeps so that it always has one); their slots leave the free list. The other free slots keep their order.
    static void BaseFreeEmptyBlocks(SlotPoolBase* pool, u32 entrySize);

    // zkMalloc from the bottom of the main heap, alignment 8; zkFree.
    static void* DefaultSlotPoolAllocator(u32 bytes);
    static void DefaultSlotPoolFree(void* memory);

    u32 m_Initial = 0;                  // slots in the first block
    u32 m_Delta = 0;                    // slots in each later block; 0: never grows past the first
    SlotPoolBlock* m_BlockList = nullptr; // newest block first
    SlotPoolEntry* m_FreeList = nullptr;  // null when no slot is free
    AllocFn m_AllocFn = &DefaultSlotPoolAllocator;
    FreeFn m_FreeFn = &DefaultSlotPoolFree;

protected:
    // A free slot or null (growing by one block first when none is free and the pool may grow).
    static void* BaseAllocate(SlotPoolBase* pool, u32 entrySize)
    {
        if (pool->m_FreeList == nullptr)
            BaseAddNewBlock(pool, entrySize);
        SlotPoolEntry* slot = pool->m_FreeList;
        if (slot != nullptr)
            pool->m_FreeList = slot->next;
        return slot;
    }
    // The slot becomes the head of the free list (last in, first out).
    static void BaseFree(SlotPoolBase* pool, void* slot)
    {
        SlotPoolEntry* entry = static_cast<SlotPoolEntry*>(slot);
        entry->next = pool->m_FreeList;
        pool->m_FreeList = entry;
    }
};

// The slot size of element type T on this machine: sizeof(T), at least a free-list link, rounded up so the block
// record after the last slot is aligned. T must not need more than the heap's default alignment of 8.
template <typename T>
constexpr u32 SlotPoolEntrySize()
{
    static_assert(alignof(T) <= 8, "slot pool blocks are 8-byte aligned");
    constexpr u32 grain = static_cast<u32>(std::max(alignof(SlotPoolBlock), alignof(SlotPoolEntry)));
    constexpr u32 raw = static_cast<u32>(std::max(sizeof(T), sizeof(SlotPoolEntry)));
    return (raw + grain - 1) / grain * grain;
}

// A typed pool of slots for T, as a static member of a pooled class whose class-level new and delete use it.
// The first block is made at construction, so the pool always has one.
template <typename T>
class SlotPool : public SlotPoolBase {
public:
    static constexpr u32 kEntrySize = SlotPoolEntrySize<T>();

    SlotPool(u32 initial, u32 delta)
    {
        m_Initial = initial;
        BaseAddNewBlock(this, kEntrySize);
        m_Delta = delta;
    }
    // Objects still in use are not destroyed: their memory goes back to the heap with the blocks.
    ~SlotPool() { BaseFreeBlocks(this, kEntrySize); }

    // An uninitialised slot for one T (whatever it last held); null when every slot is in use and the pool may
    // not grow.
    void* Allocate() { return BaseAllocate(this, kEntrySize); }
    // Takes back a slot of this pool, after its object was destroyed.
    void Free(void* slot) { BaseFree(this, slot); }
    // Gives the blocks back whose slots are all free (the first block stays).
    void FreeEmptyBlocks() { BaseFreeEmptyBlocks(this, kEntrySize); }
};

// The entry storage of a container (balanced tree, lists): slots for entries E from the bottom of the main heap.
// The owning container sets the counts (SetCounts) before its first entry; no block exists before then.
template <typename E>
class BasicSlotPool : public SlotPoolBase {
public:
    static constexpr u32 kEntrySize = SlotPoolEntrySize<E>();

    BasicSlotPool() = default;
    BasicSlotPool(u32 initial, u32 delta)
    {
        m_Initial = initial;
        m_Delta = delta;
    }
    ~BasicSlotPool() { BaseFreeBlocks(this, kEntrySize); }

    // Only while the pool holds no block.
    void SetCounts(u32 initial, u32 delta)
    {
        m_Initial = initial;
        m_Delta = delta;
    }
    // An uninitialised slot for one E, or null when the pool is full and may not grow.
    E* Allocate() { return static_cast<E*>(BaseAllocate(this, kEntrySize)); }
    void Free(E* entry) { BaseFree(this, entry); }
    void FreeEmptyBlocks() { BaseFreeEmptyBlocks(this, kEntrySize); }
};

// The same, with blocks from the TOP of the main heap, for temporary containers.
template <typename E>
class BasicSlotPoolHigh : public BasicSlotPool<E> {
public:
    BasicSlotPoolHigh() { SetHighFns(); }
    BasicSlotPoolHigh(u32 initial, u32 delta) : BasicSlotPool<E>(initial, delta) { SetHighFns(); }

    // zkMalloc from the top of the main heap, alignment 8; zkFree.
    static void* allocFN(u32 bytes) { return zkMalloc(bytes, 8, true); }
    static void freeFN(void* memory) { zkFree(memory); }

private:
    void SetHighFns()
    {
        this->m_AllocFn = &allocFN;
        this->m_FreeFn = &freeFN;
    }
};
