// Slot pools: top-down hand-out, LIFO reuse, growth, release at the true block addresses, fixed pools.
#include "engine/global/src/core/zkSlotPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct Entry {
    void* link;
    u32 a, b, c;
};

// Block memory through recording functions, so the test sees every address given and taken back.
std::vector<void*> s_allocated;
std::vector<void*> s_freed;

void* RecordingAlloc(u32 bytes)
{
    void* p = std::aligned_alloc(8, (bytes + 7) / 8 * 8);
    s_allocated.push_back(p);
    return p;
}

void RecordingFree(void* p)
{
    s_freed.push_back(p);
    std::free(p);
}

class SlotPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_allocated.clear();
        s_freed.clear();
    }
};

template <typename E>
void UseRecorder(BasicSlotPool<E>& pool)
{
    pool.m_AllocFn = &RecordingAlloc;
    pool.m_FreeFn = &RecordingFree;
}

} // namespace

TEST(SlotPoolEntrySize, RoundsHostSizeSoTheBlockRecordStaysAligned)
{
    struct One {
        u8 x;
    };
    struct Twelve {
        u32 x[3];
    };
    static_assert(SlotPoolEntrySize<One>() == sizeof(void*));
    static_assert(SlotPoolEntrySize<Twelve>() == 16);
    static_assert(SlotPoolEntrySize<Entry>() == 24);
    static_assert(SlotPoolEntrySize<Twelve>() % alignof(SlotPoolBlock) == 0);
}

TEST_F(SlotPoolTest, FreshBlockHandsOutFromTheTopThenLastInFirstOut)
{
    SlotPool<Entry> pool(16, 16);
    const u32 size = SlotPool<Entry>::kEntrySize;
    u8* start = reinterpret_cast<u8*>(pool.m_BlockList) - 16 * size;
    void* first = pool.Allocate();
    void* second = pool.Allocate();
    EXPECT_EQ(start + 15 * size, first);
    EXPECT_EQ(start + 14 * size, second);
    pool.Free(first);
    EXPECT_EQ(first, pool.Allocate());
    EXPECT_EQ(start + 13 * size, pool.Allocate());
}

TEST_F(SlotPoolTest, SeventeenthAllocationAddsBlockAndBothAreFreedAtTheirStarts)
{
    {
        BasicSlotPool<Entry> pool(16, 16);
        UseRecorder(pool);
        std::vector<Entry*> slots;
        for (int i = 0; i < 16; ++i)
            slots.push_back(pool.Allocate());
        ASSERT_EQ(1u, s_allocated.size());
        for (Entry* e : slots) // every slot of the first block, none outside it
            EXPECT_TRUE(reinterpret_cast<u8*>(e) >= s_allocated[0] &&
                        reinterpret_cast<u8*>(e) < static_cast<u8*>(s_allocated[0]) + 16 * 24);
        Entry* seventeenth = pool.Allocate();
        ASSERT_EQ(2u, s_allocated.size());
        EXPECT_EQ(static_cast<u8*>(s_allocated[1]) + 15 * 24, reinterpret_cast<u8*>(seventeenth));
        // Slots still in use are not touched: their memory simply goes with the blocks.
    }
    ASSERT_EQ(2u, s_freed.size());
    EXPECT_EQ(s_allocated[1], s_freed[0]); // newest first
    EXPECT_EQ(s_allocated[0], s_freed[1]);
}

TEST_F(SlotPoolTest, DifferentGrowthCountFreesEachBlockAtItsStart)
{
    {
        BasicSlotPool<Entry> pool(3, 5);
        UseRecorder(pool);
        for (int i = 0; i < 3 + 5 + 1; ++i)
            ASSERT_NE(nullptr, pool.Allocate());
        ASSERT_EQ(3u, s_allocated.size());
    }
    ASSERT_EQ(3u, s_freed.size());
    EXPECT_EQ(s_allocated[2], s_freed[0]);
    EXPECT_EQ(s_allocated[1], s_freed[1]);
    EXPECT_EQ(s_allocated[0], s_freed[2]);
}

TEST_F(SlotPoolTest, GrowthZeroPoolReturnsNullWhenFull)
{
    SlotPool<Entry> pool(4, 0);
    std::vector<void*> slots;
    for (int i = 0; i < 4; ++i)
        slots.push_back(pool.Allocate());
    for (void* s : slots)
        EXPECT_NE(nullptr, s);
    SlotPoolBlock* const blocks = pool.m_BlockList;
    EXPECT_EQ(nullptr, pool.Allocate());
    EXPECT_EQ(nullptr, pool.Allocate());
    EXPECT_EQ(blocks, pool.m_BlockList);
    EXPECT_EQ(nullptr, blocks->next);
    pool.Free(slots[2]);
    EXPECT_EQ(slots[2], pool.Allocate());
}

TEST_F(SlotPoolTest, HighPoolTakesBlocksThroughItsOwnFunctions)
{
    BasicSlotPoolHigh<Entry> pool(16, 16);
    EXPECT_EQ(&BasicSlotPoolHigh<Entry>::allocFN, pool.m_AllocFn);
    EXPECT_EQ(&BasicSlotPoolHigh<Entry>::freeFN, pool.m_FreeFn);
    Entry* e = pool.Allocate();
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(e) % alignof(Entry));
}

TEST_F(SlotPoolTest, FreeEmptyBlocksReturnsOnlyLaterBlocksWithEverySlotFree)
{
    BasicSlotPool<Entry> pool(2, 3);
    UseRecorder(pool);
    std::vector<Entry*> slots;
    for (int i = 0; i < 2 + 3 + 3; ++i) // the first block and two more
        slots.push_back(pool.Allocate());
    ASSERT_EQ(3u, s_allocated.size());
    const auto inBlock = [](const Entry* e, int block) {
        const u8* p = reinterpret_cast<const u8*>(e);
        const u8* start = static_cast<const u8*>(s_allocated[block]);
        return p >= start && p < start + (block == 0 ? 2 : 3) * 24;
    };
    // Empty the first and the third block, keep one slot of the second in use.
    Entry* kept = nullptr;
    for (Entry* e : slots) {
        if (inBlock(e, 1) && kept == nullptr)
            kept = e;
        else
            pool.Free(e);
    }
    pool.FreeEmptyBlocks();
    ASSERT_EQ(1u, s_freed.size());
    EXPECT_EQ(s_allocated[2], s_freed[0]);
    // The free list holds exactly the four free slots of the two remaining blocks, none of the freed one.
    int count = 0;
    for (Entry* e = pool.Allocate(); e != nullptr && !inBlock(e, 2) && count < 4; e = pool.Allocate()) {
        EXPECT_TRUE(inBlock(e, 0) || inBlock(e, 1));
        EXPECT_NE(kept, e);
        ++count;
    }
    EXPECT_EQ(4, count);
    // A pool whose only block is free keeps it.
    BasicSlotPool<Entry> single(2, 2);
    single.Free(single.Allocate());
    single.FreeEmptyBlocks();
    EXPECT_NE(nullptr, single.m_BlockList);
}
