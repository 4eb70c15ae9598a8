// The filtered generators' rules, checked on seeded draws.
#include "global/src/ai/FilteredRandom.h"

#include "engine/global/src/core/zkMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

class FilteredRandomChanceTest : public FilteredRandomRangeTest {
protected:
    static int Alternations(const FilteredRandomChance& g)
    {
        int n = 0;
        for (int k = 1; k < FilteredRandomChance::kHistory; ++k)
            n += g.m_hist[k] != g.m_hist[k - 1] ? 1 : 0;
        return n;
    }
};

TEST_F(FilteredRandomChanceTest, CertainChancesAnswerAtOnceAndStillMoveTheHistory)
{
    FilteredRandomChance g;
    const u8 before19 = g.m_hist[19];
    const u32 seed = zkDefaultSeed;
    EXPECT_FALSE(g.genrand(0.0f));
    EXPECT_FALSE(g.genrand(-2.0f));
    EXPECT_TRUE(g.genrand(1.0f));
    EXPECT_TRUE(g.genrand(7.0f));
    EXPECT_EQ(before19, g.m_hist[15]);
    EXPECT_EQ((std::vector<u8>{0, 0, 1, 1}), std::vector<u8>(g.m_hist + 16, g.m_hist + 20));
    EXPECT_EQ(seed, zkDefaultSeed) << "nothing drawn";
}

TEST_F(FilteredRandomChanceTest, RareOutcomesNeverRunAndStayRare)
{
    // 5 %: a true never follows a true, and survives only with at most 4 changes in the 20 outcomes. 95 % is the
    // same with the outcomes inverted: a false never follows a false.
    for (float chance : {0.05f, 0.95f}) {
        FilteredRandomChance g;
        const bool rare = chance < 0.5f;
        int rares = 0;
        bool previous = !rare;
        for (int i = 0; i < 4000; ++i) {
            const bool v = g.genrand(chance);
            if (v == rare) {
                ++rares;
                ASSERT_NE(rare, previous) << chance << " draw " << i;
                ASSERT_LE(Alternations(g), 4) << chance << " draw " << i;
                ASSERT_EQ(1, g.m_hist[19]) << "the history holds the rarer outcome as 1";
            }
            previous = v;
        }
        EXPECT_GT(rares, 80) << chance;
        EXPECT_LT(rares, 320) << chance;
    }
}

TEST_F(FilteredRandomChanceTest, EvenChancesBreakRunsRepeatsAndHalfTurns)
{
    FilteredRandomChance g;
    int trues = 0;
    for (int i = 0; i < 4000; ++i) {
        trues += g.genrand(0.5f) ? 1 : 0;
        const u8* h = g.m_hist;
        // Runs are cut at 3; the repeat flip can make one of 4, never 5.
        ASSERT_FALSE(std::all_of(h + 15, h + 20, [h](u8 x) { return x == h[19]; })) << "a run of 5, draw " << i;
        static constexpr u8 kRise[6] = {1, 1, 1, 0, 0, 0};
        static constexpr u8 kFall[6] = {0, 0, 0, 1, 1, 1};
        ASSERT_FALSE(std::equal(h + 14, h + 20, kRise)) << i;
        ASSERT_FALSE(std::equal(h + 14, h + 20, kFall)) << i;
    }
    EXPECT_GT(trues, 1800);
    EXPECT_LT(trues, 2200);

    // After 1, 1, 1, 0, 0 the outcome is always 1, whatever is drawn: 1, 1, 1, 0, 0, 0 becomes 1, 1, 1, 0, 0, 1.
    for (u32 seed = 1; seed < 200; ++seed) {
        zkSetRandomSeed(seed, &zkDefaultSeed);
        FilteredRandomChance h;
        const u8 history[20] = {0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0};
        std::copy(history, history + 20, h.m_hist);
        ASSERT_TRUE(h.genrand(0.5f)) << "seed " << seed;
    }
}

using FilteredRandomRealTest = FilteredRandomRangeTest;

TEST_F(FilteredRandomRealTest, NeverRepeatsCloselyNorRunsStraight)
{
    FilteredRandomReal g;
    float previous = g.m_hist[4];
    std::vector<float> out;
    for (int i = 0; i < 3000; ++i) {
        const float v = g.genrand();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
        if (!g.m_change) {
            ASSERT_GT(std::fabs(v - previous), 0.02f) << "draw " << i;
            const float* h = g.m_hist;
            ASSERT_FALSE(h[0] < h[1] && h[1] < h[2] && h[2] < h[3] && h[3] < h[4]) << i;
            ASSERT_FALSE(h[0] > h[1] && h[1] > h[2] && h[2] > h[3] && h[3] > h[4]) << i;
        }
        previous = v;
        out.push_back(v);
    }
    // Spread over the whole range: every tenth is visited.
    for (int tenth = 0; tenth < 10; ++tenth)
        EXPECT_GT(std::count_if(out.begin(), out.end(),
                                [tenth](float v) { return static_cast<int>(v * 10.0f) == tenth; }),
                  150)
            << tenth;
    EXPECT_EQ(2u, g.m_filteredRandomRange.m_repeatingRunLength);
}

} // namespace
