#include "engine/global/src/core/zkConvert.h"

#include <gtest/gtest.h>

#include <limits>

TEST(zkFloatToInt, TruncatesTowardZeroAndSaturates) {
    const f64 inf = std::numeric_limits<f64>::infinity();
    const struct {
        f64 mValue;
        s32 mWant;
    } cases[] = {
        {2.9, 2},           {-2.9, -2},         {0.0, 0},
        {-0.5, 0},          {2147483647.0, 2147483647},
        {3e9, 2147483647},  {-3e9, -2147483647 - 1},
        {inf, 2147483647},  {-inf, -2147483647 - 1},
        {std::numeric_limits<f64>::quiet_NaN(), 0},
        {static_cast<f64>(std::numeric_limits<f32>::max()), 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mWant, zkFloatToInt(c.mValue)) << c.mValue;
}

TEST(zkFloatToInt, SaturatesNarrowAndUnsignedTypes) {
    EXPECT_EQ(255, zkFloatToInt<u8>(300.0f));
    EXPECT_EQ(0, zkFloatToInt<u8>(-1.0f));
    EXPECT_EQ(4294967295u, zkFloatToInt<u32>(5e9));
    EXPECT_EQ(4000000000u, zkFloatToInt<u32>(4e9));
    EXPECT_EQ(-32768, zkFloatToInt<s16>(-1e6f));
}

TEST(zkRadiansToAngle, TruncatesAndKeepsLow16Bits) {
    const struct {
        f32 mRadians;
        u16 mWant;
    } cases[] = {
        {0.0f, 0},
        {1.5707964f, 16384},      // a quarter turn
        {3.1415927f, 32768},      // a half turn
        {-1.5707964f, 49152},     // negative angles wrap to the top
        {-0.0001f, 65535},        // -1.04 units truncates to -1
        {0.0001f, 1},             // 1.04 units truncates to 1
        {6.2831855f, 0},          // a full turn wraps to 0
        {7.0f, 7476},             // 73012.6 units, low 16 bits
        {1e30f, 65535},           // saturates to 0x7FFFFFFF rather than undefined behaviour
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mWant, zkRadiansToAngle(c.mRadians)) << c.mRadians;
}
