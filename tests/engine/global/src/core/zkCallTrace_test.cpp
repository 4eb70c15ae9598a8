// The call trace keeps calls in order only while enabled, and counts past its capacity.
#include "engine/global/src/core/zkCallTrace.h"

#include <gtest/gtest.h>

TEST(zkCallTrace, RecordsInOrderOnlyWhileEnabled)
{
    // The trace is static and shared by the tests, so each one clears it before and after.
    zkCallTrace::Clear();
    zkCallTrace::Enable(false);
    zkCallTrace::Record("ignored");
    EXPECT_EQ(0u, zkCallTrace::Count());

    zkCallTrace::Enable(true);
    zkCallTrace::Record("a", 1.5f);
    zkCallTrace::Record("b");
    zkCallTrace::Record("a", 2.0f);
    zkCallTrace::Enable(false);
    // Disabling stops the recording but keeps what was recorded.
    ASSERT_EQ(3u, zkCallTrace::Count());
    EXPECT_STREQ("b", zkCallTrace::Get(1).mpName);
    EXPECT_EQ(2.0f, zkCallTrace::Get(2).mfValue);
    EXPECT_EQ(2u, zkCallTrace::CountOf("a"));
    // "a" stands at 0 and 2; the 1 makes the search pass over the first.
    EXPECT_EQ(2, zkCallTrace::Find("a", 1));
    EXPECT_EQ(-1, zkCallTrace::Find("c"));
    // An index past the end gives an entry with a null name.
    EXPECT_EQ(nullptr, zkCallTrace::Get(3).mpName);
    zkCallTrace::Clear();
}

TEST(zkCallTrace, CountsPastCapacityWithoutWriting)
{
    zkCallTrace::Clear();
    zkCallTrace::Enable(true);
    // Ten calls more than fit. Count goes on rising, while CountOf and Get see just the entries
    // that were stored.
    for (u32 i = 0; i < zkCallTrace::kMaxEntries + 10; ++i)
        zkCallTrace::Record("x");
    zkCallTrace::Enable(false);
    EXPECT_EQ(zkCallTrace::kMaxEntries + 10, zkCallTrace::Count());
    EXPECT_EQ(zkCallTrace::kMaxEntries, zkCallTrace::CountOf("x"));
    EXPECT_EQ(nullptr, zkCallTrace::Get(zkCallTrace::kMaxEntries).mpName);
    zkCallTrace::Clear();
}
