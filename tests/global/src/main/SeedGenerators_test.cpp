// The key "seed": nearby values start the generators from unrelated draws.
#include "engine/global/src/core/zkMath.h"
#include "global/src/main/main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Seeds 1 to 8 once gave first draws within a few hundredths of each other, so a chance of one half came out the
// same way in all eight matches.
TEST(SeedGenerators, NearbySeedsGiveUnrelatedFirstDraws)
{
    std::vector<float> shared;
    std::vector<int> library;
    for (u32 seed = 1; seed <= 8; ++seed) {
        SeedGenerators(seed);
        shared.push_back(zkRandomf(1.0f, &zkDefaultSeed));
        library.push_back(zkRand());
    }
    const auto [lowShared, highShared] = std::minmax_element(shared.begin(), shared.end());
    EXPECT_GT(*highShared - *lowShared, 0.5f);
    const long below = std::count_if(shared.begin(), shared.end(), [](float f) { return f < 0.5f; });
    EXPECT_GT(below, 0);
    EXPECT_LT(below, 8);
    const auto [lowLibrary, highLibrary] = std::minmax_element(library.begin(), library.end());
    EXPECT_GT(*highLibrary - *lowLibrary, ZK_RAND_MAX / 2);
    SeedGenerators(3);
    const float again = zkRandomf(1.0f, &zkDefaultSeed);
    EXPECT_EQ(shared[2], again) << "the same seed, the same draws";
}
