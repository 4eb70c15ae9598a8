// MemoryAllocator on private arenas (in every build): carving, bookkeeping words, merging, checks and exhaustion.
#include "engine/global/src/core/MemAlloc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace {

using Ring = std::vector<std::pair<u32, u32>>; // {offset from the arena, size} of each free block, lowest first

constexpr u32 kArena = 4096;
constexpr u32 kMin = MemoryAllocator::kMinSize;

struct alignas(64) ArenaBytes {
    u8 bytes[kArena + 64];
};

class MemoryAllocatorTest : public ::testing::Test {
protected:
    u8* Base() { return mArena.bytes; }
    u32 Offset(const void* p) { return static_cast<u32>(static_cast<const u8*>(p) - Base()); }
    static u32 Word(const void* p)
    {
        u32 v;
        std::memcpy(&v, p, 4);
        return v;
    }
    Ring FreeRing()
    {
        Ring ring;
        if (mHeap.m_FreeList == nullptr)
            return ring;
        for (FreeBlockList* b = mHeap.m_FreeList->next;; b = b->next) {
            ring.emplace_back(Offset(b), b->size);
            if (b == mHeap.m_FreeList)
                break;
        }
        return ring;
    }

    ArenaBytes mArena;
    MemoryAllocator mHeap;
};

} // namespace

// Host grain: free blocks are 8-byte aligned and at least one 24-byte record; leftovers of up to 24 bytes are
// absorbed as tail slack (bottom) or front pad (top).
static_assert(MemoryAllocator::kGrain == 8 && MemoryAllocator::kRecordSize == 24 && kMin == 20);

TEST_F(MemoryAllocatorTest, AllocateCarvesFromBottomOrTopWithBookkeeping)
{
    const struct {
        u32 arenaOffset; // where the heap's range starts
        u32 size, align;
        bool fromEnd;
        u32 user;        // expected user pointer, from the arena
        u32 pad, slack;  // expected front pad and tail slack bytes (0: none)
        Ring ring;       // free blocks left
    } cases[] = {
        // From the bottom: 0 bytes becomes the minimum; a 4-byte pad word below the header, slack up to the grain.
        {0, 0, 8, false, 8, 4, 4, {{32, 4064}}},
        {0, 24, 4, false, 4, 0, 4, {{32, 4064}}},
        {0, 32, 32, false, 32, 28, 0, {{64, 4032}}},
        // A free block at 32k + 8 with alignment 32: user pointer at 32k + 32 and a 20-byte pad.
        {8, 20, 32, false, 32, 20, 4, {{56, 4040}}},
        // A leftover of one record is absorbed as tail slack; one more grain stays free.
        {0, 4064, 8, false, 8, 4, 24, {}},
        {0, 4056, 8, false, 8, 4, 0, {{4064, 32}}},
        // From the top: the block keeps its address and shrinks; a pad word covers the header's grain gap.
        {0, 20, 8, true, 4072, 4, 4, {{0, 4064}}},
        {0, 24, 4, true, 4072, 4, 0, {{0, 4064}}},
        {0, 32, 32, true, 4064, 4, 0, {{0, 4056}}},
        {0, 4060, 4, true, 36, 0, 0, {{0, 32}}},
        // A leftover of one record below the header is absorbed as front pad.
        {0, 4068, 4, true, 28, 24, 0, {}},
        {0, 0, 4, true, 4076, 0, 0, {{0, 4072}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " align " << c.align << (c.fromEnd ? " top" : " bottom")
                                        << " arena+" << c.arenaOffset);
        mHeap.Initialize(Base() + c.arenaOffset, kArena - c.arenaOffset);
        u8* p = static_cast<u8*>(mHeap.Allocate(c.size, c.align, c.fromEnd));
        ASSERT_EQ(c.user, Offset(p));
        const u32 size = std::max(c.size, kMin);
        const u32 rsize = (size + 3) & ~3u;
        u32 header = size;
        if (c.pad != 0)
            header |= MemoryAllocator::kFrontPadFlag;
        if (c.slack != 0)
            header |= MemoryAllocator::kTailSlackFlag;
        EXPECT_EQ(header, Word(p - 4));
        if (c.pad != 0) {
            EXPECT_EQ(c.pad, Word(p - 8));
        }
        if (c.slack != 0) {
            EXPECT_EQ(c.slack, Word(p + rsize));
        }
        EXPECT_EQ(c.ring, FreeRing());
        EXPECT_TRUE(mHeap.Validate());

        // The block is rebuilt from its header alone: freeing gives the whole range back as one block.
        std::memset(p, 0x5A, size);
        mHeap.Free(p);
        EXPECT_EQ((Ring{{c.arenaOffset, kArena - c.arenaOffset}}), FreeRing());
    }
}

TEST_F(MemoryAllocatorTest, TopAllocationFallsToNextLowerBlockThatFits)
{
    mHeap.Initialize(Base(), kArena);
    void* low = mHeap.Allocate(1000, 8, false);   // [0, 1008)
    void* spacer = mHeap.Allocate(20, 8, false);   // [1008, 1040)
    void* high = mHeap.Allocate(2900, 8, true);
    mHeap.Free(low);
    const Ring before = FreeRing();
    ASSERT_EQ(2u, before.size());
    ASSERT_LT(before[1].second, 500u);

    void* p = mHeap.Allocate(500, 8, true);
    // Carved from the top of the lower block, which keeps its address.
    EXPECT_EQ(1008u - 504u, Offset(p));
    EXPECT_EQ(0u, FreeRing()[0].first);
    EXPECT_EQ(before[1], FreeRing()[1]);
    EXPECT_TRUE(mHeap.Validate());
    for (void* q : {p, spacer, high})
        mHeap.Free(q);
    EXPECT_EQ((Ring{{0, kArena}}), FreeRing());
}

TEST_F(MemoryAllocatorTest, FreesInAnyOrderMergeBackToOneBlock)
{
    const struct {
        u32 size, align;
        bool fromEnd;
    } requests[] = {{100, 8, false}, {7, 64, true}, {300, 32, false}, {0, 4, true}, {55, 16, false}};
    std::vector<int> order(std::size(requests));
    std::iota(order.begin(), order.end(), 0);
    do {
        mHeap.Initialize(Base(), kArena);
        void* blocks[std::size(requests)];
        for (size_t i = 0; i < std::size(requests); ++i)
            blocks[i] = mHeap.Allocate(requests[i].size, requests[i].align, requests[i].fromEnd);
        for (int i : order) {
            mHeap.Free(blocks[i]);
            ASSERT_TRUE(mHeap.Validate());
        }
        ASSERT_EQ((Ring{{0, kArena}}), FreeRing());
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(MemoryAllocatorTest, RandomMixKeepsRingSoundAndDataIntact)
{
    mHeap.Initialize(Base(), kArena);
    std::mt19937 rng(7);
    struct Live {
        u8* p;
        u32 size;
        u8 fill;
    };
    std::vector<Live> live;
    for (int step = 0; step < 3000; ++step) {
        const bool grow = live.empty() || (live.size() < 24 && rng() % 3 != 0);
        if (grow && mHeap.LargestFreeBlock() > 400) {
            const u32 size = rng() % 160;
            const u32 align = 4u << (rng() % 5);
            u8* p = static_cast<u8*>(mHeap.Allocate(size, align, rng() % 2 == 0));
            ASSERT_EQ(0u, reinterpret_cast<std::uintptr_t>(p) % align);
            const u8 fill = static_cast<u8>(rng());
            std::memset(p, fill, size);
            live.push_back({p, size, fill});
        } else if (!live.empty()) {
            const size_t i = rng() % live.size();
            // Nothing else wrote into the block while it was live.
            for (u32 k = 0; k < live[i].size; ++k)
                ASSERT_EQ(live[i].fill, live[i].p[k]);
            mHeap.Free(live[i].p);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        }
        ASSERT_TRUE(mHeap.Validate()) << "step " << step;
    }
    for (const Live& l : live)
        mHeap.Free(l.p);
    EXPECT_EQ((Ring{{0, kArena}}), FreeRing());
}

TEST_F(MemoryAllocatorTest, StatisticsSumAndLargest)
{
    mHeap.Initialize(Base(), kArena);
    EXPECT_EQ(kArena, mHeap.TotalFreeMemory());
    EXPECT_EQ(kArena, mHeap.LargestFreeBlock());
    void* a = mHeap.Allocate(1000, 8, false);
    void* b = mHeap.Allocate(20, 8, false);
    mHeap.Free(a);
    const Ring ring = FreeRing();
    EXPECT_EQ(ring[0].second + ring[1].second, mHeap.TotalFreeMemory());
    EXPECT_EQ(std::max(ring[0].second, ring[1].second), mHeap.LargestFreeBlock());
    mHeap.Free(b);

    mHeap.Allocate(kArena - 8, 8, false); // the whole heap
    EXPECT_EQ(nullptr, mHeap.m_FreeList);
    EXPECT_EQ(0u, mHeap.TotalFreeMemory());
    EXPECT_EQ(0u, mHeap.LargestFreeBlock());
}

TEST_F(MemoryAllocatorTest, NullFreeIsIgnored)
{
    mHeap.Initialize(Base(), kArena);
    mHeap.Free(nullptr);
    EXPECT_EQ((Ring{{0, kArena}}), FreeRing());
}

using MemoryAllocatorDeathTest = MemoryAllocatorTest;

TEST_F(MemoryAllocatorDeathTest, ExhaustionReportsFreeMemoryAndStops)
{
    mHeap.Initialize(Base(), kArena);
    EXPECT_DEATH(mHeap.Allocate(kArena, 8, false), "Total Free Memory: 4096, Largest Free Block: 4096\n");
    void* a = mHeap.Allocate(2000, 8, false);
    mHeap.Allocate(20, 8, false);
    mHeap.Free(a);
    // Fragmented: the free total would hold it, no single block does.
    const u32 total = mHeap.TotalFreeMemory();
    const u32 largest = mHeap.LargestFreeBlock();
    const std::string report = "Total Free Memory: " + std::to_string(total) + ", Largest Free Block: " +
                               std::to_string(largest) + "\n";
    EXPECT_DEATH(mHeap.Allocate(largest, 8, true), report);
    EXPECT_DEATH(mHeap.Allocate(0xFFFFFFFFu, 8, false), "Total Free Memory");
    MemoryAllocator empty;
    EXPECT_DEATH(empty.Allocate(4, 8, false), "Total Free Memory: 0, Largest Free Block: 0\n");
}

#ifndef NDEBUG
TEST_F(MemoryAllocatorDeathTest, DoubleFreeAndForeignPointersStop)
{
    mHeap.Initialize(Base(), kArena);
    void* a = mHeap.Allocate(100, 8, false);
    void* b = mHeap.Allocate(100, 32, true);
    mHeap.Allocate(100, 8, false);
    mHeap.Free(a);
    EXPECT_DEATH(mHeap.Free(a), "not a live block");
    mHeap.Free(b); // merges with the free block above it
    EXPECT_DEATH(mHeap.Free(b), "not a live block");
    int outside = 0;
    EXPECT_DEATH(mHeap.Free(&outside), "not a live block");
    EXPECT_DEATH(mHeap.Free(Base() + 2), "not a live block");
}
#endif

// Fresh memory is filled as it is first handed out, from either end, whatever the alignment; memory not yet
// handed out is left alone, and the fill never touches the heap's own records.
TEST_F(MemoryAllocatorTest, FreshBlocksAreFilledWhenFirstHandedOut)
{
    std::memset(Base(), 0, kArena);
    mHeap.Initialize(Base(), kArena);
    mHeap.FillFreshBlocks(0xCD);
    std::mt19937 rng(7);
    std::vector<std::pair<u8*, u32>> live;
    // Bytes near a block handed out at some time (its data, its bookkeeping words, the free record after it):
    // no longer fresh.
    std::vector<bool> used(kArena + 64, false);
    for (int step = 0; step < 60; ++step) {
        const u32 size = 1 + rng() % 90;
        const u32 align = 4u << (rng() % 4);
        const bool fromEnd = rng() % 2 == 0;
        if (mHeap.LargestFreeBlock() < size + align + 64)
            break;
        u8* p = static_cast<u8*>(mHeap.Allocate(size, align, fromEnd));
        for (u32 i = 0; i < size; ++i) {
            if (!used[Offset(p) + i]) {
                ASSERT_EQ(0xCD, p[i]) << "step " << step << " byte " << i;
            }
        }
        const u32 near = Offset(p) > align + 8 ? Offset(p) - align - 8 : 0;
        std::fill(used.begin() + near, used.begin() + std::min<u32>(Offset(p) + size + 40, kArena), true);
        std::memset(p, 0x11, size);
        live.emplace_back(p, size);
        ASSERT_TRUE(mHeap.Validate()) << "step " << step;
        if (step == 3) {
            // Four small blocks in: the middle of the arena is still untouched.
            EXPECT_EQ(0, Base()[kArena / 2]);
        }
        if (rng() % 3 == 0) {
            const size_t i = rng() % live.size();
            mHeap.Free(live[i].first);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        }
        for (const auto& [q, n] : live) {
            ASSERT_TRUE(std::all_of(q, q + n, [](u8 b) { return b == 0x11; })) << "a live block was filled";
        }
    }
    // A heap made again fills nothing until asked (past the free record that started the heap).
    std::memset(Base(), 0, kArena);
    mHeap.Initialize(Base(), kArena);
    u8* p = static_cast<u8*>(mHeap.Allocate(64, 8, false));
    EXPECT_TRUE(std::all_of(p + MemoryAllocator::kRecordSize, p + 64, [](u8 b) { return b == 0; }));
}
