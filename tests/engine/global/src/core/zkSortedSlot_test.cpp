// The static sorted slot: newest of equal ids first, removal, a full slot and absent ids.
#include "engine/global/src/core/zkSortedSlot.h"

#include <gtest/gtest.h>

namespace {
struct Track {
    int m_Value = 0;
};
}  // namespace

// Both entries keep the id 7, and Find returns the one added last. Remove takes that newest entry
// first, so the older one comes back with its value of 1 intact, and a second Remove leaves the
// slot empty.
TEST(zkStaticSortedSlot, DuplicateIdFindsNewestAndRemovalRestoresOlder)
{
    zkStaticSortedSlot<Track, 3> slot;
    Track* first = slot.Add(7);
    ASSERT_NE(nullptr, first);
    first->m_Value = 1;
    Track* second = slot.Add(7);
    ASSERT_NE(nullptr, second);
    second->m_Value = 2;
    EXPECT_NE(first, second);

    EXPECT_EQ(second, slot.Find(7));
    EXPECT_TRUE(slot.Remove(7));
    EXPECT_EQ(first, slot.Find(7));
    EXPECT_EQ(1, slot.Find(7)->m_Value);
    EXPECT_TRUE(slot.Remove(7));
    EXPECT_EQ(nullptr, slot.Find(7));
    EXPECT_EQ(0u, slot.Count());
}

TEST(zkStaticSortedSlot, KeepsIdsOrderedUnsigned)
{
    zkStaticSortedSlot<Track, 4> slot;
    // Compared as signed, 0xFFFFFFFF would be -1 and sort below 2. The ids also arrive out of
    // order, so the pointers from Add must still match after later insertions.
    Track* high = slot.Add(0xFFFFFFFFu);
    Track* low = slot.Add(2);
    Track* mid = slot.Add(0x80000000u);
    EXPECT_EQ(high, slot.Find(0xFFFFFFFFu));
    EXPECT_EQ(low, slot.Find(2));
    EXPECT_EQ(mid, slot.Find(0x80000000u));
    EXPECT_EQ(nullptr, slot.Find(3));
}

TEST(zkStaticSortedSlot, FullSlotRefusesAndAbsentRemoveChangesNothing)
{
    zkStaticSortedSlot<Track, 2> slot;
    EXPECT_EQ(nullptr, slot.Find(1));  // empty slot
    EXPECT_FALSE(slot.Remove(1));
    Track* a = slot.Add(1);
    Track* b = slot.Add(2);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    // Add reports a full slot with null and leaves the count at 2, so callers have to check its
    // result.
    EXPECT_EQ(nullptr, slot.Add(3));
    EXPECT_EQ(2u, slot.Count());
    EXPECT_EQ(nullptr, slot.Find(3));

    EXPECT_FALSE(slot.Remove(5));
    EXPECT_EQ(a, slot.Find(1));
    EXPECT_EQ(b, slot.Find(2));

    // A freed entry is handed out again.
    EXPECT_TRUE(slot.Remove(1));
    // The new id 4 gets the storage that id 1 gave up.
    EXPECT_EQ(a, slot.Add(4));
    EXPECT_EQ(a, slot.Find(4));
    EXPECT_EQ(b, slot.Find(2));
}
