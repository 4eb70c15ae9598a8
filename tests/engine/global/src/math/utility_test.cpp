#include "engine/global/src/math/utility.h"

#include <gtest/gtest.h>

#include <cfloat>

TEST(SolveQuadratic, RootCounts) {
    const struct {
        f32 mA, mB, mC;
        s32 mRoots;
        f32 mR1, mR2;
    } cases[] = {
        {0, 0, 0, 0, -9, -9},    // no equation, even with c = 0; outputs untouched
        {0, 0, 5, 0, -9, -9},
        {0, 2, -4, 1, 2, -9},    // linear: r2 untouched
        {1, 0, 1, 0, -9, -9},    // negative discriminant
        {1, -3, 2, 2, 2, 1},     // (x - 1)(x - 2)
        {1, 3, 2, 2, -2, -1},    // b > 0 takes the other sign
        {1, -2, 1, 2, 1, 1},     // a double root is reported twice
        {2, 0, 0, 2, 0, 0},      // the double root at 0 (no 0 / 0)
        {1, 0, -4, 2, 2, -2},
    };
    for (const auto& c : cases) {
        s32 n = -1;
        f32 r1 = -9, r2 = -9;
        SolveQuadratic(c.mA, c.mB, c.mC, n, r1, r2);
        EXPECT_EQ(c.mRoots, n) << c.mA << " " << c.mB << " " << c.mC;
        EXPECT_FLOAT_EQ(c.mR1, r1) << c.mA << " " << c.mB << " " << c.mC;
        EXPECT_FLOAT_EQ(c.mR2, r2) << c.mA << " " << c.mB << " " << c.mC;
    }
}

TEST(SweepSpheres, HitOverlapMissAndNoMotion) {
    EXPECT_EQ(FLT_MAX, CANT_COLLIDE);
    const zkVector3 o = {0, 0, 0};
    const struct {
        const char* mpName;
        zkVector3 mP1, mP2, mQ1, mQ2;
        f32 mWant;
    } cases[] = {
        // Centres 3 apart closing at 2: the unit spheres touch half way.
        {"hit", o, {2, 0, 0}, {3, 0, 0}, {3, 0, 0}, 0.5f},
        {"both moving", o, {1, 0, 0}, {3, 0, 0}, {2, 0, 0}, 0.5f},
        {"overlapping and moving", o, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, 0.0f},
        {"overlapping without relative motion", o, {5, 0, 0}, {1, 0, 0}, {6, 0, 0}, CANT_COLLIDE},
        {"apart without motion", o, o, {5, 0, 0}, {5, 0, 0}, CANT_COLLIDE},
        {"passing wide", o, {10, 0, 0}, {5, 3, 0}, {5, 3, 0}, CANT_COLLIDE},
        {"moving apart (first contact in the past)", o, {-2, 0, 0}, {3, 0, 0}, {3, 0, 0}, -2.5f},
        {"contact after the end", o, {0.5f, 0, 0}, {3, 0, 0}, {3, 0, 0}, 2.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.mWant, SweepSpheres(1.0f, c.mP1, c.mP2, 1.0f, c.mQ1, c.mQ2)) << c.mpName;
}
