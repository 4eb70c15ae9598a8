// Vector: exact growth, no shrinking, insertion order and insertion of the vector's own elements.
#include "engine/global/src/core/zkVector.h"

#include <gtest/gtest.h>

TEST(Vector, PushBackGrowsToExactlyTheNeededCapacity)
{
    Vector<int> v;
    EXPECT_EQ(0, v.capacity());
    const int want[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        v.push_back(i * 10);
        EXPECT_EQ(want[i], v.capacity());
        EXPECT_EQ(want[i], v.size());
    }
    EXPECT_EQ(20, v[2]);
}

TEST(Vector, ReserveAndResizeNeverShrink)
{
    Vector<int> v(4, "test");
    EXPECT_EQ(4, v.size());
    EXPECT_EQ(4, v.capacity());
    EXPECT_EQ(0, v[3]);
    v[0] = 9;
    v.reserve(2);
    v.resize(1);
    EXPECT_EQ(4, v.size());
    EXPECT_EQ(4, v.capacity());
    v.reserve(6);
    EXPECT_EQ(6, v.capacity());
    EXPECT_EQ(4, v.size());
    EXPECT_EQ(9, v[0]);
    v.resize(5);
    EXPECT_EQ(5, v.size());
    EXPECT_EQ(0, v[4]);
}

TEST(Vector, InsertRangeKeepsOrder)
{
    Vector<int> v;
    const int a[] = {1, 4};
    const int b[] = {2, 3};
    v.insert(v.end(), a, a + 2);
    v.insert(v.begin() + 1, b, b + 2);
    ASSERT_EQ(4, v.size());
    EXPECT_EQ(4, v.capacity());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i + 1, v[i]);
}

TEST(Vector, InsertsItsOwnElementsWhileGrowing)
{
    Vector<int> v;
    const int a[] = {1, 2, 3};
    v.insert(v.end(), a, a + 3);
    v.push_back(v[0]);                           // the value lives in the array that is about to be replaced
    v.insert(v.begin(), v.begin() + 1, v.end()); // the range moves while the gap opens
    const int want[] = {2, 3, 1, 1, 2, 3, 1};
    ASSERT_EQ(7, v.size());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(want[i], v[i]) << i;
}
