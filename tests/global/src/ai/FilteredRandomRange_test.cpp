// The filtered range generator's rules, checked on seeded draws.
#include "global/src/ai/FilteredRandom.h"

#include "engine/global/src/core/zkMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class FilteredRandomRangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zkSRand(77);
        zkSetRandomSeed(1234, &zkDefaultSeed);
    }
    // Draws `trials` times from a history reset to `history` each time; every result must pass `ok`.
    template <typename Ok>
    static void ExpectEveryDraw(int n, const std::vector<int>& history, Ok ok, const char* rule, u32 run = 1)
    {
        for (int trial = 0; trial < 300; ++trial) {
            FilteredRandomRange g;
            g.m_repeatingRunLength = run;
            std::copy(history.begin(), history.end(), g.m_hist);
            const int v = g.genrand(n);
            ASSERT_TRUE(v >= 0 && v < n) << rule;
            ASSERT_TRUE(ok(v)) << rule << ": drew " << v;
        }
    }
};

TEST_F(FilteredRandomRangeTest, LongRunsNeitherRepeatNorCrowdAValue)
{
    FilteredRandomRange g;
    std::vector<int> out(g.m_hist, g.m_hist + 10);
    for (int i = 0; i < 2000; ++i) {
        const int v = g.genrand(10);
        ASSERT_NE(out.back(), v) << "draw " << i;
        ASSERT_LE(std::count(out.end() - 9, out.end(), v), 2) << "draw " << i;
        out.push_back(v);
    }
    // Every value still turns up.
    for (int v = 0; v < 10; ++v)
        EXPECT_GT(std::count(out.begin() + 10, out.end(), v), 100) << v;
}

TEST_F(FilteredRandomRangeTest, EachRuleRejectsItsPattern)
{
    // Each history is the one before the draw; the draw shifts out its first value.
    // Same half: four low values before the draw force a high one (n >= 9).
    ExpectEveryDraw(10, {9, 9, 8, 7, 6, 6, 1, 2, 0, 3}, [](int v) { return v >= 5; }, "same half");
    // Steps of one: 7, 6 is not followed by 5 (n >= 7); 4, 3, 2 not by 1 (n <= 6).
    ExpectEveryDraw(8, {0, 0, 0, 0, 0, 0, 1, 2, 7, 6}, [](int v) { return v != 5; }, "descending steps");
    ExpectEveryDraw(6, {0, 5, 0, 5, 0, 5, 0, 4, 3, 2}, [](int v) { return v != 1; }, "steps, small range");
    // Alternation (n >= 4): 1 2 1 is not followed by 2.
    ExpectEveryDraw(4, {0, 3, 0, 3, 0, 3, 0, 1, 2, 1}, [](int v) { return v != 2; }, "alternation");
    // Double pair, with runs of two allowed: 3 3 2 is not followed by 2.
    ExpectEveryDraw(5, {0, 4, 0, 4, 0, 4, 0, 3, 3, 2}, [](int v) { return v != 2; }, "double pair", 2);
    // Frequency: with n from 3 to 4 a value may appear five times among the ten, not six.
    ExpectEveryDraw(3, {0, 1, 1, 0, 1, 2, 1, 0, 1, 0}, [](int v) { return v != 1; }, "frequency");
    // Repeated triple at lag 3: 4 5 1 after 4 5 1 earlier is refused, and after 1 5 4 too.
    ExpectEveryDraw(7, {0, 6, 0, 2, 3, 4, 5, 1, 4, 5}, [](int v) { return v != 1; }, "triple");
    ExpectEveryDraw(7, {0, 6, 0, 2, 3, 1, 5, 4, 4, 5}, [](int v) { return v != 1; }, "reversed triple");
}

TEST_F(FilteredRandomRangeTest, LongerRunsAllowedWhenAsked)
{
    FilteredRandomRange g;
    g.m_repeatingRunLength = 2;
    bool repeated = false;
    int previous = -1;
    for (int i = 0; i < 500; ++i) {
        const int v = g.genrand(10);
        repeated |= v == previous;
        previous = v;
    }
    EXPECT_TRUE(repeated);
}

TEST_F(FilteredRandomRangeTest, SmallAndHugeRangesUseThePlainGenerator)
{
    for (int n : {1, 2, 256, 1000}) {
        FilteredRandomRange g;
        u32 seed = zkDefaultSeed;
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ(static_cast<int>(zkRandom(static_cast<u32>(n), &seed)), g.genrand(n)) << n;
        EXPECT_TRUE(std::equal(g.m_hist, g.m_hist + 10, FilteredRandomRange().m_hist)) << n;
    }
    FilteredRandomRange g;
    EXPECT_EQ(0, g.genrand(0));
    EXPECT_EQ(0, g.genrand(-5));
}

} // namespace
