// Binary search ties and misses, unsigned key order, and sorting with the default comparer.
#include "engine/global/src/core/zkAlgorithm.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Record {
    // The key by which the searches and the default comparer order a Record.
    u32 m_Hash;
    u32 m_Value;
};

// A record whose key is two 16-bit halves, composed rather than read through memory.
struct Pair {
    // A is the high half, so it decides first and B only breaks ties: {1, 0xFFFF} gives 0x1FFFF,
    // just below {2, 0} with 0x20000.
    u16 A;
    u16 B;
    u32 Key() const { return (u32(A) << 16) | B; }
};

// Numbers the records in m_Value and keeps the keys in the order given. For zkBSearch that order
// must already be ascending.
std::vector<Record> Records(std::initializer_list<u32> keys)
{
    std::vector<Record> out;
    u32 i = 0;
    for (u32 k : keys)
        out.push_back({k, i++});
    return out;
}

}  // namespace

TEST(zkBSearch, ReturnsLastOfEqualKeysOrNull)
{
    const struct {
        std::initializer_list<u32> mKeys;
        u32 mKey;
        int mWant;  // index, -1 for not found
    } cases[] = {
        {{1, 5, 5, 9}, 5, 2}, {{5, 5, 5}, 5, 2}, {{1, 5, 5, 9}, 1, 0}, {{1, 5, 5, 9}, 9, 3},
        {{1, 5, 5, 9}, 4, -1}, {{1, 5, 5, 9}, 10, -1}, {{1, 5, 5, 9}, 0, -1}, {{7}, 7, 0}, {{7}, 8, -1},
        {{1, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}, 0xFFFFFFFFu, 3},
        {{1, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}, 0x80000000u, 2},
    };
    // For 5 in 1, 5, 5, 9 the answer is index 2, the end of the equal run. The keys from
    // 0x80000000 up would sort before 1 if they were compared as signed numbers.
    for (const auto& c : cases) {
        std::vector<Record> records = Records(c.mKeys);
        Record* found = zkBSearch(c.mKey, records.data(), static_cast<int>(records.size()));
        const int index = found != nullptr ? static_cast<int>(found - records.data()) : -1;
        EXPECT_EQ(c.mWant, index) << "key " << c.mKey;
    }
}

TEST(zkBSearch, EmptyArrayIsNotRead)
{
    // The null pointer makes any read of an element crash the test.
    EXPECT_EQ(nullptr, zkBSearch(5u, static_cast<Record*>(nullptr), 0));
}

TEST(zkBSearch, UsesComposedKeyAndNarrowKeys)
{
    Pair pairs[] = {{1, 2}, {1, 0xFFFF}, {2, 0}};
    EXPECT_EQ(&pairs[1], zkBSearch((1u << 16) | 0xFFFFu, pairs, 3));
    EXPECT_EQ(&pairs[2], zkBSearch(2u << 16, pairs, 3));

    // The key here is a 16-bit member with another name. 0xFFE9 would be negative as a signed
    // 16-bit number and would then sort before 'A'.
    struct Glyph {
        u16 UnicodeChar;
        u16 m_Width;
    } glyphs[] = {{'A', 1}, {'B', 2}, {0xFFE9, 3}};
    EXPECT_EQ(&glyphs[2], zkBSearch(u16(0xFFE9), glyphs, 3));
    EXPECT_EQ(nullptr, zkBSearch(u16('C'), glyphs, 3));
}

TEST(zkQSort, DefaultComparerSortsUnsigned)
{
    std::vector<Record> records = Records({0xFFFFFFFFu, 3, 0x80000000u, 0, 3});
    zkQSort(records.data(), static_cast<int>(records.size()), zkDefaultQSortComparer<Record>);
    const u32 want[] = {0, 3, 3, 0x80000000u, 0xFFFFFFFFu};
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(want[i], records[i].m_Hash) << i;

    Record a{1, 0}, b{2, 0};
    // The results are exactly -1, 0 and 1. A plain difference of two u32 keys would not always fit
    // an int.
    EXPECT_EQ(-1, zkDefaultQSortComparer<Record>(&a, &b));
    EXPECT_EQ(1, zkDefaultQSortComparer<Record>(&b, &a));
    EXPECT_EQ(0, zkDefaultQSortComparer<Record>(&a, &a));
}
