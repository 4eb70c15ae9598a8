// The engine's heap: first fit over an address-ordered ring of free blocks, each allocation taken from the
// bottom of the heap (long-lived data) or carved from the top (short-lived data), with one header word per block.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// The record that starts every free block.
struct FreeBlockList {
    FreeBlockList* next; // the next free block up (the highest block's next is the lowest)
    FreeBlockList* prev; // the next free block down (the lowest block's prev is the highest)
    u32 size;            // the whole free block in bytes, this record included
};

// An allocated block, in ascending addresses:
//   front pad (optional, >= 4 bytes; its last word holds its byte count),
//   header word (bits 0-29 the requested size after the minimum; bit 30 tail slack follows; bit 31 front pad),
//   user data (the size rounded up to 4),
//   tail slack (optional; its first word holds its byte count, that word included).
// Free rebuilds the block's extent from the header word alone.
//
// Free blocks start and end on kGrain boundaries so their records (pointers) are aligned; the pad and slack words
// absorb the difference. Not thread safe: one thread at a time.
class MemoryAllocator {
public:
    static constexpr u32 kGrain = alignof(FreeBlockList);
    static constexpr u32 kRecordSize = sizeof(FreeBlockList);
    // Smaller requests are raised to this, so that a freed block (header + data) can hold a free record.
    static constexpr u32 kMinSize = kRecordSize - 4;
    // A leftover of at most this many bytes is absorbed into the allocation instead of staying free.
    static constexpr u32 kAbsorbLimit = kRecordSize;
    static constexpr u32 kSizeMask = 0x3FFFFFFFu;
    static constexpr u32 kTailSlackFlag = 0x40000000u;
    static constexpr u32 kFrontPadFlag = 0x80000000u;
    // The largest request the header word can hold.
    static constexpr u32 kMaxSize = kSizeMask;

    constexpr MemoryAllocator() = default;

    // Makes the heap the one free block {memory, size}. The range is trimmed inward to kGrain boundaries; a range
    // too small to hold one free record leaves the heap empty. Fresh blocks are not filled until FillFreshBlocks.
    void Initialize(void* memory, u32 size);

    // A block of `size` bytes whose address is a multiple of `align` (a power of two; below 4 counts as 4), taken
    // first fit from the lowest free block upwards, or carved from the top of the highest block that fits when
    // `fromEnd`. Never returns null: when nothing fits it reports the free total and the largest free block on
    // stderr and stops the program.
    void* Allocate(u32 size, u32 align, bool fromEnd);

    // From now on the user data of a block is filled with `value` where the block covers memory that no block has
    // had before, so fresh memory always reads `value`. Each end of the heap keeps a high-water mark of what has
    // been handed out; only memory past it is filled, when first handed out (the pages of a large arena stay
    // untouched until used).
    void FillFreshBlocks(u8 value);

    // Returns a block of this heap; null is ignored. Debug builds stop through zkBreak on a pointer that is not a
    // live block of this heap (a double free, a foreign or damaged pointer).
    void Free(void* p);

    // The sum of the sizes of all free blocks (records included); 0 when none.
    u32 TotalFreeMemory() const;
    // The size of the largest free block; 0 when none.
    u32 LargestFreeBlock() const;

    // True when `p` lies inside the range given to Initialize.
    bool Contains(const void* p) const;

    // Walks the ring: address order, links, no touching neighbours, sizes and alignment. Tests and debug checks.
    bool Validate() const;

    // The free block with the highest address: the ring pointer (its next is the lowest block). Null when full.
    FreeBlockList* m_FreeList = nullptr;

private:
    [[noreturn]] void ReportExhaustion(u32 size, u32 align, bool fromEnd) const;
    void* AllocateFromBottom(u32 size, u32 rsize, u32 align);
    void* AllocateFromTop(u32 size, u32 rsize, u32 align);
    static void* WriteBookkeeping(std::uintptr_t user, u32 size, u32 rsize, u32 pad, u32 slack);
    // Where the block of `p` starts and how long it is; false when the header cannot describe a block of this
    // heap.
    bool BlockOf(const u8* p, u8*& start, u32& bytes) const;

    // Fills the part of a block's whole extent [first, last) that lies between the marks, and moves the mark of
    // the end it came from past it.
    void FillFresh(std::uintptr_t first, std::uintptr_t last, bool fromEnd);

    u8* m_pBase = nullptr; // the range given to Initialize, trimmed to kGrain
    u8* m_pEnd = nullptr;
    // Fresh memory: [m_pFreshLo, m_pFreshHi) has never been handed out. Only kept after FillFreshBlocks.
    u8* m_pFreshLo = nullptr;
    u8* m_pFreshHi = nullptr;
    bool mbFillFresh = false;
    u8 m_freshValue = 0;
};
