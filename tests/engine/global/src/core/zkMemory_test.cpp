// zkFree's routing between two heaps (private arenas, every build) and the entry points' alignment guarantees.
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkMemoryQx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr u32 kArena = 8192;

struct alignas(64) ArenaBytes {
    u8 bytes[kArena];
};

class zkFreeToHeapsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mStandard.Initialize(mMain.bytes, kArena);
        mVirtual.Initialize(mVirt.bytes, kArena);
    }
    ArenaBytes mMain;
    ArenaBytes mVirt;
    MemoryAllocator mStandard;
    MemoryAllocator mVirtual;
};

} // namespace

TEST_F(zkFreeToHeapsTest, RoutesEachBlockToTheHeapHoldingIt)
{
    zkFreeToHeaps(nullptr, mStandard, mVirtual);
    EXPECT_EQ(kArena, mStandard.TotalFreeMemory());
    EXPECT_EQ(kArena, mVirtual.TotalFreeMemory());

    void* v = mVirtual.Allocate(300, 32, false);
    void* s = mStandard.Allocate(300, 8, true);
    zkFreeToHeaps(v, mStandard, mVirtual);
    EXPECT_EQ(kArena, mVirtual.TotalFreeMemory());
    EXPECT_LT(mStandard.TotalFreeMemory(), kArena);
    zkFreeToHeaps(s, mStandard, mVirtual);
    EXPECT_EQ(kArena, mStandard.TotalFreeMemory());
}

TEST_F(zkFreeToHeapsTest, AlignedFrontPadSurvivesTheRoundTrip)
{
    for (u32 align : {8u, 32u, 64u, 128u, 256u}) {
        for (bool atEnd : {false, true}) {
            SCOPED_TRACE(testing::Message() << "align " << align << (atEnd ? " top" : " bottom"));
            // A first block shifts the next one off every alignment boundary.
            void* shift = mStandard.Allocate(36, 4, atEnd);
            u8* p = static_cast<u8*>(mStandard.Allocate(100, align, atEnd));
            ASSERT_EQ(0u, reinterpret_cast<std::uintptr_t>(p) % align);
            std::memset(p, 0xEE, 100);
            zkFreeToHeaps(p, mStandard, mVirtual);
            zkFreeToHeaps(shift, mStandard, mVirtual);
            EXPECT_TRUE(mStandard.Validate());
            EXPECT_EQ(kArena, mStandard.LargestFreeBlock());
        }
    }
}

#ifndef NDEBUG
TEST_F(zkFreeToHeapsTest, PointerFromNeitherHeapStops)
{
    int onStack = 0;
    EXPECT_DEATH(zkFreeToHeaps(&onStack, mStandard, mVirtual), "belongs to neither heap");
}
#endif

TEST(zkMalloc, HonoursAlignmentFromEitherEnd)
{
    for (u32 align : {1u, 4u, 8u, 16u, 32u, 64u, 4096u}) {
        for (bool atEnd : {false, true}) {
            for (size_t size : {size_t(0), size_t(1), size_t(13), size_t(1000)}) {
                u8* p = static_cast<u8*>(zkMalloc(size, align, atEnd));
                ASSERT_NE(nullptr, p);
                EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(p) % align) << "align " << align;
                std::memset(p, 0x11, size);
                zkFree(p);
            }
        }
    }
    zkFree(nullptr);
}

TEST(zkVirtualAlloc, Gives32ByteAlignedBlocksThatEitherFreeTakesBack)
{
    u8* a = static_cast<u8*>(zkVirtualAlloc(1000, false));
    u8* b = static_cast<u8*>(zkVirtualAlloc(33, true));
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(a) % 32);
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(b) % 32);
    std::memset(a, 1, 1000);
    std::memset(b, 2, 33);
    EXPECT_GE(zkVirtualLargestBlock(), 1000u);
    EXPECT_GE(zkVirtualTotalFree(), zkVirtualLargestBlock());
    zkVirtualFree(a);
    zkFree(b);
    zkVirtualFree(nullptr);
}

// The room left shrinks as blocks are taken and comes back as they are freed, in either build (the C-heap route
// counts what it holds against the game's heap size), so a load refused in one build is refused in the other.
TEST(zkLargestFreeBlock, ShrinksWhileABlockIsHeldAndZkCanAllocateFollowsIt)
{
    const u32 before = zkLargestFreeBlock();
    const u32 size = 8u << 20;
    void* p = zkMalloc(size, 32, false);
    const u32 held = zkLargestFreeBlock();
    EXPECT_LE(held, before - size);
    EXPECT_TRUE(zkCanAllocate(held - 1024, 32));
    EXPECT_FALSE(zkCanAllocate(held, 32));
    EXPECT_FALSE(zkCanAllocate(0xFFFFFFFFu, 8));
    zkFree(p);
    EXPECT_EQ(before, zkLargestFreeBlock());
}

#if !ZK_SYSTEM_MALLOC
// Fresh main-heap memory reads the fill pattern only in builds that fill it (debug and sanitizer builds); a
// release build leaves the arena's memory untouched until the game writes it.
TEST(zkMalloc, FreshMemoryReadsTheFillPatternOnlyInBuildsThatFill)
{
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    EXPECT_FALSE(kFillFreshHeapMemory);
#endif
    // A large block from the top: its lowest megabyte lies deep in memory nothing has used before.
    u8* p = static_cast<u8*>(zkMalloc(32u << 20, 32, true));
    size_t patterned = 0;
    for (size_t i = 0; i < (1u << 20); i += 997)
        patterned += p[i] == kFreshHeapFill ? 1 : 0;
    zkFree(p);
    EXPECT_EQ(kFillFreshHeapMemory ? ((1u << 20) + 996) / 997 : 0u, patterned);
}
#endif
