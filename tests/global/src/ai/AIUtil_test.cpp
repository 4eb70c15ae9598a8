// AI helpers: intercept times, the marking assignment, the fast exponential, ramps and fuzzy comparisons.
#include "global/src/ai/AIUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

zkVector3 V(float x, float y, float z = 0.0f)
{
    return {{{x, y, z}}};
}

TEST(CalcInterceptXY, RootsByCase)
{
    struct Case {
        const char* what;
        zkVector3 player;
        float speed, reach;
        zkVector3 ball, velocity;
        std::vector<float> times;
    } cases[] = {
        {"within reach", V(0, 0), 5, 1, V(0.6f, 0.8f, 9), V(100, 0), {0.0f}},
        {"still ball", V(1, 1), 5, 0, V(11, 1), V(0, 0), {2.0f}},
        {"still ball, reach shortens the run", V(0, 0), 5, 1, V(10, 0), V(0, 0), {1.8f}},
        {"ball running away faster", V(0, 0), 5, 0, V(10, 0), V(10, 0), {}},
        {"faster ball coming past: later time first", V(0, 0), 5, 0, V(10, 0), V(-10, 0), {2.0f, 2.0f / 3.0f}},
        {"ball as fast as the player, coming", V(0, 0), 5, 0, V(10, 0), V(-5, 0), {1.0f}},
        {"height is ignored", V(0, 0, 3), 5, 0, V(0, 10, -2), V(0, 0, 50), {2.0f}},
    };
    for (const Case& c : cases) {
        int found = -1;
        float times[2] = {-1.0f, -1.0f};
        CalcInterceptXY(c.player, c.speed, c.reach, c.ball, c.velocity, found, times);
        ASSERT_EQ(static_cast<int>(c.times.size()), found) << c.what;
        for (int i = 0; i < found; ++i)
            EXPECT_NEAR(c.times[i], times[i], 1e-5f) << c.what << " #" << i;
    }
}

TEST(SortToMinOrMaxTotalSum, PicksTheBestAssignmentNotTheGreedyOne)
{
    const float m[4][4] = {{9, 2, 7, 8}, {6, 4, 3, 7}, {5, 8, 1, 8}, {7, 6, 9, 4}};
    u32 dest[4] = {};
    SortToMinOrMaxTotalSum(dest, m, true);
    EXPECT_EQ((std::vector<u32>{1, 0, 2, 3}), std::vector<u32>(dest, dest + 4));
    SortToMinOrMaxTotalSum(dest, m, false);
    EXPECT_EQ((std::vector<u32>{0, 3, 1, 2}), std::vector<u32>(dest, dest + 4));

    const float flat[4][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    for (bool minimise : {true, false}) {
        u32 d[4] = {9, 9, 9, 9};
        SortToMinOrMaxTotalSum(d, flat, minimise);
        EXPECT_EQ((std::vector<u32>{0, 1, 2, 3}), std::vector<u32>(d, d + 4)) << minimise;
    }
    // Two permutations share the best total: the lexicographically first one stands.
    const float tie[4][4] = {{5, 5, 0, 0}, {5, 5, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    SortToMinOrMaxTotalSum(dest, tie, false);
    EXPECT_EQ((std::vector<u32>{0, 1, 2, 3}), std::vector<u32>(dest, dest + 4));
    const float lowTie[4][4] = {{9, 9, 1, 1}, {9, 9, 1, 1}, {1, 1, 9, 9}, {1, 1, 9, 9}};
    SortToMinOrMaxTotalSum(dest, lowTie, true);
    EXPECT_EQ((std::vector<u32>{2, 3, 0, 1}), std::vector<u32>(dest, dest + 4));
}

TEST(Exp, FollowsTheExponentialForNonPositiveArguments)
{
    for (float k : {0.0f, -0.1f, -0.5f, -1.0f, -2.0f, -4.0f, -8.0f})
        EXPECT_NEAR(1.0f, Exp(k) / std::exp(k), 1e-4f) << k;
    EXPECT_FLOAT_EQ(1.0f, Exp(0.0f));
}

TEST(NormalizeVal, RampsAndBounds)
{
    EXPECT_FLOAT_EQ(1.0f, NormalizeVal(-7.0f, 4.0f, 4.0f));
    EXPECT_FLOAT_EQ(0.0f, NormalizeVal(3.0f, 2.5f, 0.5f));
    EXPECT_FLOAT_EQ(0.5f, NormalizeVal(1.5f, 2.5f, 0.5f));
    EXPECT_FLOAT_EQ(1.0f, NormalizeVal(9.0f, zkVector2{{{0.0f, 2.0f}}}));
    EXPECT_FLOAT_EQ(0.0f, NormalizeVal(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f));

    EXPECT_FLOAT_EQ(2.0f, InterpolateRangeClamped(2, 15, 1, 4, 0));
    EXPECT_FLOAT_EQ(15.0f, InterpolateRangeClamped(2, 15, 1, 4, 10));
    EXPECT_FLOAT_EQ(15.0f, InterpolateRangeClamped(2, 15, 4, 1, 0)); // reversed range: clamped to 1, its end
    EXPECT_FLOAT_EQ(2.0f, InterpolateRangeClamped(2, 15, 3, 3, 7));  // an empty range gives the start
    EXPECT_FLOAT_EQ(25.0f, InterpolateRangeClamped(zkVector2{{{22, 28}}}, zkVector2{{{5, 15}}}, 10.0f));
    EXPECT_FLOAT_EQ(2.5f, Interpolate(2.0f, 4.0f, 0.25f));
}

TEST(FGREATER, BandNarrowsNearTheEnds)
{
    EXPECT_NEAR(0.1f / 0.3f, FGREATER(0.3f, 0.2f), 1e-5f);
    EXPECT_NEAR(0.5f, FGREATER(0.9f, 0.8f), 1e-5f);
    EXPECT_FLOAT_EQ(1.0f, FGREATER(0.001f, 0.0f));
    EXPECT_FLOAT_EQ(0.0f, FGREATER(0.4f, 0.4f));
    EXPECT_NEAR(0.5f, FLESS(0.8f, 0.9f), 1e-5f);
    EXPECT_FLOAT_EQ(0.0f, FLESS(0.9f, 0.8f));
}

TEST(GetClosingSpeed2D, ApproachSeparationAndCoincidence)
{
    EXPECT_FLOAT_EQ(3.0f, GetClosingSpeed2D(V(0, 0), V(1, 0), V(5, 0, 9), V(-2, 0, 40)));
    EXPECT_FLOAT_EQ(-1.0f, GetClosingSpeed2D(V(0, 0), V(0, -1), V(0, 5), V(0, 0)));
    EXPECT_FLOAT_EQ(0.0f, GetClosingSpeed2D(V(1, 1, 0), V(1, 0), V(1, 1, 5), V(0, 0)));
    EXPECT_FLOAT_EQ(-40.0f, GetClosingSpeed(V(0, 0, 0), V(0, 0, 0), V(0, 0, 1), V(0, 0, 40)));
}

TEST(TestCollision, OverlapAtEitherEndOrSweptContact)
{
    EXPECT_TRUE(TestCollision(1, V(0, 0), V(10, 0), 1, V(1.5f, 0), V(50, 0)));   // start
    EXPECT_TRUE(TestCollision(1, V(0, 0), V(10, 0), 1, V(50, 0), V(11, 0)));     // end
    EXPECT_TRUE(TestCollision(0.5f, V(-10, 0), V(10, 0), 0.5f, V(0, -10), V(0, 10))); // crossing paths
    EXPECT_FALSE(TestCollision(0.5f, V(-10, 0), V(10, 0), 0.5f, V(0, 5), V(0, 25)));
}

TEST(ClipPositionToSidelines, ClampsAndSaysSo)
{
    zkVector3 p = V(30, -20, 2);
    EXPECT_TRUE(ClipPositionToSidelines(p, 1.0f));
    EXPECT_NEAR(19.60211f, p.x, 1e-5f);
    EXPECT_NEAR(-11.0825f, p.y, 1e-5f);
    EXPECT_FLOAT_EQ(2.0f, p.z);
    EXPECT_FALSE(ClipPositionToSidelines(p, 1.0f));
}

} // namespace
