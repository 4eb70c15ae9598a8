// First-fit heap over an address-ordered free ring: carving, bookkeeping words, address-ordered free with merging.
#include "engine/global/src/core/MemAlloc.h"

#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/core/zkDebug.h"
#include "platform/os/OS.h"

#include <cstring>
#include <new>

namespace {

using uptr = std::uintptr_t;

// Serves allocations from either end of one memory range and keeps the unused parts in a ring
// sorted by address. An allocation finds a free block, splits it or takes it whole, fills memory
// not handed out before if asked to, and then writes the bookkeeping words around the user data.
// Free reads those words back to recover the block's extent, checks it against its free
// neighbours, links it in at its address and merges what touches. Both directions rely on the ring
// order and on free blocks starting and ending on grain boundaries.
inline uptr Addr(const void* p)
{
    return reinterpret_cast<uptr>(p);
}

inline uptr AlignUp(uptr a, uptr align)
{
    // The mask works only when align is a power of two: 0x1004 aligned up to 16 gives 0x1010.
    return (a + align - 1) & ~(align - 1);
}

inline uptr AlignDown(uptr a, uptr align)
{
    return a & ~(align - 1);
}

// Bookkeeping words sit at any multiple of 4, inside raw heap memory.
inline u32 ReadWord(uptr a)
{
    // Copied with memcpy because the address is plain heap memory with no u32 object there, and a
    // direct read would break the aliasing rules.
    u32 v;
    std::memcpy(&v, reinterpret_cast<const void*>(a), sizeof v);
    return v;
}

inline void WriteWord(uptr a, u32 v)
{
    std::memcpy(reinterpret_cast<void*>(a), &v, sizeof v);
}

#ifdef NDEBUG
// Chooses how Free treats a bad pointer: with NDEBUG it prints a message and leaves the heap as it
// was, otherwise it stops.
constexpr bool kStopOnBadFree = false;
#else
constexpr bool kStopOnBadFree = true;
#endif

} // namespace

static_assert(MemoryAllocator::kGrain % 4 == 0, "bookkeeping words must fit the grain");
static_assert(MemoryAllocator::kRecordSize % MemoryAllocator::kGrain == 0);

void MemoryAllocator::Initialize(void* memory, u32 size)
{
    m_FreeList = nullptr;
    mbFillFresh = false;
    const uptr lo = AlignUp(Addr(memory), kGrain);
    uptr hi = AlignDown(Addr(memory) + size, kGrain);
    // In a range smaller than a grain, rounding inward can put the end below the start; clamping
    // keeps hi - lo from wrapping to a huge size.
    if (hi < lo)
        hi = lo;
    m_pBase = reinterpret_cast<u8*>(lo);
    m_pEnd = reinterpret_cast<u8*>(hi);
    if (hi - lo < kRecordSize)
        return;
    FreeBlockList* block = new (m_pBase) FreeBlockList{nullptr, nullptr, static_cast<u32>(hi - lo)};
    zkDLRingAddStart(m_FreeList, block);
}

void MemoryAllocator::FillFreshBlocks(u8 value)
{
    // Initialize clears this switch, so the call must come after it. The marks start at the full
    // range, but only the extent of a block being allocated is ever written, so data in live
    // blocks is not touched.
    mbFillFresh = true;
    m_freshValue = value;
    m_pFreshLo = m_pBase;
    m_pFreshHi = m_pEnd;
}

void MemoryAllocator::FillFresh(uptr first, uptr last, bool fromEnd)
{
    // Between the marks lies one stretch of the free block in the middle that nothing has used: a block taken
    // from it starts (from the bottom) or ends (from the top) at its edge. Called before the block's bookkeeping
    // words are written, once its free record is out of the ring.
    if (!mbFillFresh)
        return;
    // Clips the block to the fresh stretch. A reused block that lies wholly outside the marks
    // gives from >= to and keeps its old contents.
    u8* from = reinterpret_cast<u8*>(first) > m_pFreshLo ? reinterpret_cast<u8*>(first) : m_pFreshLo;
    u8* to = reinterpret_cast<u8*>(last) < m_pFreshHi ? reinterpret_cast<u8*>(last) : m_pFreshHi;
    if (from >= to)
        return;
    std::memset(from, m_freshValue, static_cast<size_t>(to - from));
    if (fromEnd)
        m_pFreshHi = from;
    else
        m_pFreshLo = to;
}

bool MemoryAllocator::Contains(const void* p) const
{
    // The end is exclusive. Before Initialize both bounds are null, so the result is false.
    return p != nullptr && Addr(p) >= Addr(m_pBase) && Addr(p) < Addr(m_pEnd);
}

void* MemoryAllocator::Allocate(u32 size, u32 align, bool fromEnd)
{
    // Every bookkeeping word sits at a multiple of 4, so the user address must be one too.
    if (align < 4)
        align = 4;
    if ((align & (align - 1)) != 0) {
        OSReport("Error: heap alignment %u is not a power of two\n", align);
        zkBreak();
    }
    if (size < kMinSize)
        size = kMinSize;
    // A larger size would run into the two flag bits of the header word, so it goes straight to
    // the exhaustion report.
    if (size <= kMaxSize) {
        const u32 rsize = (size + 3u) & ~3u;
        void* p = fromEnd ? AllocateFromTop(size, rsize, align) : AllocateFromBottom(size, rsize, align);
        if (p != nullptr)
            return p;
    }
    // Stop for good: searching again could never succeed, nothing has been freed in between.
    ReportExhaustion(size, align, fromEnd);
}

// Walks from the lowest block upwards and takes the first that fits. With 8-byte pointers, a block
// at 0x1000 of 4096 bytes and a request for 30 bytes aligned to 16, rsize is 32, user is 0x1010
// and end is 0x1030. The allocation uses 48 bytes with a front pad of 12 and no slack, and 4048
// bytes stay free.
void* MemoryAllocator::AllocateFromBottom(u32 size, u32 rsize, u32 align)
{
    if (m_FreeList == nullptr)
        return nullptr;
    FreeBlockList* first = m_FreeList->next;
    for (FreeBlockList* b = first;; b = b->next) {
        const uptr base = Addr(b);
        const u32 blockSize = b->size;
        // Strictly greater, because the header word needs room besides the data.
        if (blockSize > rsize) {
            const uptr user = AlignUp(base + 4, align);
            // Where the allocation ends when the rest of the block stays free: the next grain boundary.
            const uptr end = AlignUp(user + rsize, kGrain);
            if (end - base <= blockSize) {
                const u32 need = static_cast<u32>(end - base);
                const u32 rest = blockSize - need;
                // The predecessor is read before the removal unlinks b. Null means b was the
                // lowest block, so what is left of it must become the new start of the ring.
                FreeBlockList* pred = b == first ? nullptr : b->prev;
                zkDLRingRemove(m_FreeList, b);
                u32 slack;
                if (rest > kAbsorbLimit) {
                    // The rest stays free in the taken block's place in the ring.
                    FreeBlockList* left = new (reinterpret_cast<void*>(base + need)) FreeBlockList{nullptr, nullptr, rest};
                    if (m_FreeList == nullptr || pred == nullptr)
                        zkDLRingAddStart(m_FreeList, left);
                    else
                        zkDLRingInsert(m_FreeList, pred, left);
                    slack = static_cast<u32>(end - (user + rsize));
                } else {
                    // The leftover is too small to keep, so the slack runs to the end of the
                    // block; Free then gives back the whole of it.
                    slack = static_cast<u32>(base + blockSize - (user + rsize));
                }
                FillFresh(base, user + rsize + slack, false);
                return WriteBookkeeping(user, size, rsize, static_cast<u32>(user - base - 4), slack);
            }
        }
        // The ring pointer is the highest block, so the walk ends after testing it, not on
        // reaching it.
        if (b == m_FreeList)
            return nullptr;
    }
}

// Walks from the highest block downwards and places the data as close to the block's end as
// alignment allows. With 8-byte pointers, a block from 0x1000 to 0x2000 and a request for 30 bytes
// aligned to 16, user is 0x1FE0, the header is at 0x1FDC and the cut at 0x1FD8. The pad is 4 and
// 4056 bytes stay free.
void* MemoryAllocator::AllocateFromTop(u32 size, u32 rsize, u32 align)
{
    if (m_FreeList == nullptr)
        return nullptr;
    FreeBlockList* first = m_FreeList->next;
    for (FreeBlockList* b = m_FreeList;; b = b->prev) {
        const uptr base = Addr(b);
        const u32 blockSize = b->size;
        const uptr end = base + blockSize;
        if (blockSize > rsize) {
            const uptr user = AlignDown(end - rsize, align);
            // Rounding down for a large alignment can move user below the block or leave no room
            // for the header; the search then goes on to the next block down.
            if (user >= base + 4) {
                const uptr header = user - 4;
                // The part below stays free only from a grain boundary; a pad word covers the gap.
                const uptr cut = AlignDown(header, kGrain);
                const u32 rest = static_cast<u32>(cut - base);
                u32 pad;
                if (rest > kAbsorbLimit) {
                    // The free record stays at the same address, so shrinking its size is enough
                    // and the ring order does not change.
                    b->size = rest;
                    pad = static_cast<u32>(header - cut);
                } else {
                    zkDLRingRemove(m_FreeList, b);
                    pad = static_cast<u32>(header - base);
                }
                FillFresh(header - pad, end, true);
                return WriteBookkeeping(user, size, rsize, pad, static_cast<u32>(end - user - rsize));
            }
        }
        if (b == first)
            return nullptr;
    }
}

// Pad and slack are multiples of 4, so when nonzero each has room for its own count word. A
// 30-byte request with a pad of 12 and no slack stores 12 at user - 8 and 0x8000001E at user - 4.
void* MemoryAllocator::WriteBookkeeping(uptr user, u32 size, u32 rsize, u32 pad, u32 slack)
{
    u32 header = size;
    if (pad != 0) {
        WriteWord(user - 8, pad);
        header |= kFrontPadFlag;
    }
    if (slack != 0) {
        WriteWord(user + rsize, slack);
        header |= kTailSlackFlag;
    }
    WriteWord(user - 4, header);
    return reinterpret_cast<void*>(user);
}

// Reverses WriteBookkeeping. Each word is read only after a check that it lies inside the heap,
// since p may be any pointer. For header 0x8000001E and a pad of 12, the data counts 32 bytes, the
// header 4 and the pad 12, giving 48 bytes that start at user - 16.
bool MemoryAllocator::BlockOf(const u8* p, u8*& start, u32& bytes) const
{
    const uptr lo = Addr(m_pBase);
    const uptr hi = Addr(m_pEnd);
    const uptr user = Addr(p);
    if (user % 4 != 0 || user < lo + 4 || user >= hi)
        return false;
    const u32 header = ReadWord(user - 4);
    uptr n = ((header & kSizeMask) + 3u) & ~uptr(3);
    if (n > hi - user)
        return false;
    if ((header & kTailSlackFlag) != 0) {
        if (hi - user - n < 4)
            return false;
        n += ReadWord(user + n);
    }
    n += 4;
    uptr blockStart = user - 4;
    if ((header & kFrontPadFlag) != 0) {
        if (blockStart - lo < 4)
            return false;
        const u32 pad = ReadWord(user - 8);
        if (pad > blockStart - lo)
            return false;
        blockStart -= pad;
        n += pad;
    }
    // A real block starts on a grain boundary, spans whole grains and can hold a free record; a
    // word read from the wrong place often fails one of these.
    if (n > hi - blockStart || blockStart % kGrain != 0 || n % kGrain != 0 || n < kRecordSize)
        return false;
    start = reinterpret_cast<u8*>(blockStart);
    bytes = static_cast<u32>(n);
    return true;
}

void MemoryAllocator::Free(void* p)
{
    if (p == nullptr)
        return;
    // All checks come before the first write, so a rejected pointer leaves both the ring and the
    // memory unchanged.
    u8* start = nullptr;
    u32 bytes = 0;
    bool valid = BlockOf(static_cast<const u8*>(p), start, bytes);

    // Neighbours in address order: the last free block at or below the block and the one after it.
    FreeBlockList* pred = nullptr;
    FreeBlockList* succ = nullptr;
    if (valid && m_FreeList != nullptr) {
        FreeBlockList* first = m_FreeList->next;
        // A start below the lowest free block has no predecessor. Otherwise the walk stops at the
        // first block above start or on wrapping round to the first.
        if (Addr(first) > Addr(start)) {
            succ = first;
        } else {
            pred = first;
            for (FreeBlockList* cur = first->next; cur != first && Addr(cur) <= Addr(start); cur = cur->next)
                pred = cur;
            succ = pred == m_FreeList ? nullptr : pred->next;
        }
        // A block that overlaps free memory was freed already (or its header is damaged).
        if (pred != nullptr && Addr(pred) + pred->size > Addr(start))
            valid = false;
        if (succ != nullptr && Addr(start) + bytes > Addr(succ))
            valid = false;
    }
    if (!valid) {
        if (kStopOnBadFree) {
            OSReport("Error: heap free of %p, which is not a live block (freed twice or not from this heap)\n", p);
            zkBreak();
        }
        zkPrintf("Error: heap free of %p ignored: not a live block\n", p);
        return;
    }

    // The record overwrites the first bytes of the block, including its header word, so the extent
    // must already be known.
    FreeBlockList* block = new (start) FreeBlockList{nullptr, nullptr, bytes};
    if (pred == nullptr)
        zkDLRingAddStart(m_FreeList, block);
    else
        zkDLRingInsert(m_FreeList, pred, block);

    // The upper neighbour is merged first, so block->size already includes it when the lower one
    // absorbs the block. Freeing 0x1030 to 0x1060 between free memory on both sides leaves one
    // record, the lowest. The address comparisons reject the wrap from the highest block to the
    // lowest, and a block that is alone in the ring and linked to itself.
    FreeBlockList* next = block->next;
    if (Addr(next) > Addr(block) && Addr(block) + block->size == Addr(next)) {
        block->size += next->size;
        zkDLRingRemove(m_FreeList, next);
    }
    FreeBlockList* prev = block->prev;
    if (Addr(prev) < Addr(block) && Addr(prev) + prev->size == Addr(block)) {
        prev->size += block->size;
        zkDLRingRemove(m_FreeList, block);
    }
}

u32 MemoryAllocator::TotalFreeMemory() const
{
    u32 total = 0;
    if (m_FreeList == nullptr)
        return 0;
    // Starts at the lowest block and tests for the end after adding, so the highest block is
    // counted too.
    for (FreeBlockList* b = m_FreeList->next;; b = b->next) {
        total += b->size;
        if (b == m_FreeList)
            return total;
    }
}

u32 MemoryAllocator::LargestFreeBlock() const
{
    u32 largest = 0;
    if (m_FreeList == nullptr)
        return 0;
    for (FreeBlockList* b = m_FreeList->next;; b = b->next) {
        if (b->size >= largest)
            largest = b->size;
        if (b == m_FreeList)
            return largest;
    }
}

bool MemoryAllocator::Validate() const
{
    if (m_FreeList == nullptr)
        return true;
    const FreeBlockList* first = m_FreeList->next;
    for (const FreeBlockList* b = first;; b = b->next) {
        const uptr a = Addr(b);
        // Both links are checked before the walk relies on next.
        if (b->next->prev != b || b->prev->next != b)
            return false;
        if (a % kGrain != 0 || b->size % kGrain != 0 || b->size < kRecordSize)
            return false;
        if (a < Addr(m_pBase) || a + b->size > Addr(m_pEnd))
            return false;
        if (b == m_FreeList)
            return b->next == first;
        // Ascending and never touching: touching blocks would have merged.
        if (a + b->size >= Addr(b->next))
            return false;
    }
}

void MemoryAllocator::ReportExhaustion(u32 size, u32 align, bool fromEnd) const
{
    OSReport("Error: out of heap memory: %u bytes, alignment %u, from the %s; Total Free Memory: %u, Largest Free "
             "Block: %u\n",
        size, align, fromEnd ? "top" : "bottom", TotalFreeMemory(), LargestFreeBlock());
    zkPrintf("Total Free Memory: %u\n", TotalFreeMemory());
    zkPrintf("Largest Free Block: %u\n", LargestFreeBlock());
    zkBreak();
}
