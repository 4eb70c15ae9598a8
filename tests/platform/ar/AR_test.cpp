// Audio RAM: blocks are handed out and freed last-in first-out inside 16 MB above the base.
#include "platform/ar/AR.h"

#include <gtest/gtest.h>

// The three blocks fill the memory exactly: 128 + 32 + (AR_SIZE - 160).
TEST(ARAlloc, HandsOutBlocksLastInFirstOut)
{
    ARReset();
    EXPECT_EQ(0u, ARAlloc(64)) << "before ARInit";
    EXPECT_EQ(AR_BASE_ADDRESS, ARInit(nullptr, 3));
    EXPECT_EQ(AR_BASE_ADDRESS, ARGetBaseAddress());
    const u32 a = ARAlloc(100);  // rounded to 128
    const u32 b = ARAlloc(32);
    EXPECT_EQ(AR_BASE_ADDRESS, a);
    EXPECT_EQ(a + 128, b);
    // The refused request must not use up a table entry, since the third block still fits
    // afterwards.
    EXPECT_EQ(0u, ARAlloc(AR_SIZE)) << "past the end";
    const u32 c = ARAlloc(AR_SIZE - 160);
    EXPECT_EQ(b + 32, c) << "exactly up to the end";
    EXPECT_EQ(0u, ARAlloc(32)) << "the table holds three blocks";

    u32 length = 0;
    EXPECT_EQ(c, ARFree(&length));
    EXPECT_EQ(AR_SIZE - 160, length);
    EXPECT_EQ(b, ARFree(&length));
    EXPECT_EQ(32u, length);
    // Freeing b moved the top back to where b began, so the new block gets the same address.
    EXPECT_EQ(b, ARAlloc(64)) << "freed space is reused from the top";
    EXPECT_EQ(b, ARFree(nullptr));
    EXPECT_EQ(a, ARFree(nullptr));
    EXPECT_EQ(0u, ARFree(&length));
    // An empty stack also writes the length: it still held 32 from the earlier free.
    EXPECT_EQ(0u, length);
    ARReset();
}

TEST(ARQInit, QueueAndInterfaceCallsAreCountedNoOps)
{
    // The counts last beyond a single test, so they are cleared before any exact number is
    // checked.
    ARHostClearCalls();
    ARQInit();
    ARQSetChunkSize(0x20000);
    AIInit(nullptr);
    AIReset();
    ARQReset();
    AIReset();
    EXPECT_EQ(1u, ARHostCallCount("ARQInit"));
    EXPECT_EQ(1u, ARHostCallCount("ARQSetChunkSize"));
    EXPECT_EQ(0x20000u, ARHostChunkSize());
    EXPECT_EQ(2u, ARHostCallCount("AIReset"));
    EXPECT_EQ(0u, ARHostCallCount("ARAlloc"));
}
