/*
 * Checks the maths routines against fixed results, the standard library and a written-out
 * reference. Most angles are u16 values where 65536 is a full turn, so 0x4000 is 90 degrees, while
 * zkATan2f works in radians from 0 up to a full turn. The approximations are held to their own
 * exact outputs at chosen points and to a tolerance over a sweep, so changing a coefficient can
 * fail a test even when accuracy improves. The zkRandom and zkRandomf tests own their seed,
 * whereas zkRand and the twister keep global state that must be seeded before the checks.
 */
#include "engine/global/src/core/zkMath.h"

#include "engine/global/src/core/mtRandom.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

TEST(zkSin, PolynomialValues) {
    EXPECT_EQ(0.0f, zkSin(0));
    // The polynomial overshoots slightly at its peak, so callers cannot rely on a result within -1
    // to 1.
    EXPECT_FLOAT_EQ(1.0000036f, zkSin(0x4000));
    EXPECT_FLOAT_EQ(-1.0000036f, zkSin(0xC000));
    for (u32 a = 0; a < 65536; a += 97)
        EXPECT_NEAR(std::sin(a * 9.587379924285257e-05), zkSin(static_cast<u16>(a)), 5e-6) << a;
}

namespace {

// The octant table written out case by case, with the fused reduction step, for comparing bit patterns.
void ReferenceSinCos(f32& sine, f32& cosine, u16 angle) {
    const f32 x = static_cast<f32>(angle) * 9.58738e-05f;
    const s32 k = static_cast<s32>(x * 1.2732395f);
    // fma rounds once. A separate multiply and add would round twice and could change the last
    // bits, which the comparison below would report.
    const f32 y = std::fma(-0.7853982f, static_cast<f32>(k), x);
    const f32 s = y * y;
    const f32 sy = y * (1.0f + s * (-0.16666657f + s * (0.008332208f + s * -0.00019516895f)));
    const f32 cy = 0.9999998f + s * (-0.49999395f + s * (0.04163633f + s * -0.0013400711f));
    const f32 h = 0.70710677f;
    // The largest angle, 65535, gives about 7.9999 before truncation, so k runs from 0 to 7 and
    // default is the last octant.
    switch (k & 7) {
    case 0: sine = sy; cosine = cy; break;
    case 1: sine = h * sy + h * cy; cosine = h * cy - h * sy; break;
    case 2: sine = cy; cosine = -sy; break;
    case 3: sine = h * cy - h * sy; cosine = -h * cy - h * sy; break;
    case 4: sine = -sy; cosine = -cy; break;
    case 5: sine = -h * sy - h * cy; cosine = h * sy - h * cy; break;
    case 6: sine = -cy; cosine = sy; break;
    default: sine = h * sy - h * cy; cosine = h * cy + h * sy; break;
    }
}

} // namespace

TEST(zkSinCos, MatchesTheOctantTableBitForBit) {
    for (u32 a = 0; a < 65536; ++a) {
        f32 s, c, wantS, wantC;
        zkSinCos(&s, &c, static_cast<u16>(a));
        ReferenceSinCos(wantS, wantC, static_cast<u16>(a));
        // Compared as bits because == treats 0 and -0 as equal.
        ASSERT_EQ(std::bit_cast<u32>(wantS), std::bit_cast<u32>(s)) << a;
        ASSERT_EQ(std::bit_cast<u32>(wantC), std::bit_cast<u32>(c)) << a;
    }
}

TEST(zkSinCos, OctantValues) {
    f32 s = 1.0f, c = 1.0f;
    zkSinCos(&s, &c, 0);
    EXPECT_EQ(0.0f, s);
    // At a zero remainder the cosine polynomial is just its constant term, which is slightly below
    // 1.
    EXPECT_EQ(0.9999998f, c);
    zkSinCos(&s, &c, 0x4000);
    EXPECT_EQ(0.9999998f, s);
    EXPECT_EQ(0.0f, c);
    EXPECT_TRUE(std::signbit(c)); // -0 from the octant table
    for (u32 a = 0; a < 65536; a += 61) {
        zkSinCos(&s, &c, static_cast<u16>(a));
        EXPECT_NEAR(std::sin(a * 9.587379924285257e-05), s, 2e-6) << a;
        EXPECT_NEAR(std::cos(a * 9.587379924285257e-05), c, 2e-6) << a;
    }
}

TEST(zkTan, MatchesLibraryTangent) {
    EXPECT_EQ(0.0f, zkTan(0));
    EXPECT_NEAR(1.0f, zkTan(0x2000), 1e-5f);
    EXPECT_NEAR(-1.0f, zkTan(0x6000), 1e-5f);
}

// The results are approximate: 0 gives 16465, where an exact quarter turn is 16384. An input of 1
// gives 65513, just short of a full turn rather than 0, so a caller comparing sizes must allow for
// the wrap.
TEST(zkACos, AngleTable) {
    const struct {
        f32 mX;
        u16 mWant;
    } cases[] = {{1.0f, 65513}, {-1.0f, 32791}, {0.0f, 16465}, {0.5f, 10929}};
    for (const auto& c : cases)
        EXPECT_EQ(c.mWant, zkACos(c.mX)) << c.mX;
}

TEST(zkATan2f, QuadrantsAndVerticals) {
    // The value for 45 degrees is 0.7859168, against a true 0.7853982. The other diagonals fold
    // that same value around a half or full turn, so they share its error.
    const struct {
        f32 mY, mX, mWant;
    } cases[] = {
        {0.0f, 0.0f, 4.712389f},    // vertical case, y not positive
        {-1.0f, 0.0f, 4.712389f},
        {1.0f, 0.0f, 1.5707964f},
        {1.0f, 1e-06f, 1.5707964f}, // |x| <= 1e-5 still counts as vertical
        {0.0f, -1.0f, 3.1415927f},
        {0.0f, 1.0f, 0.0f},
        {1.0f, 1.0f, 0.7859168f},
        {1.0f, -1.0f, 3.1415927f - 0.7859168f},
        {-1.0f, -1.0f, 3.1415927f + 0.7859168f},
        {-1.0f, 1.0f, 6.2831855f - 0.7859168f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.mWant, zkATan2f(c.mY, c.mX)) << c.mY << ", " << c.mX;

    // Every quadrant and both ratio branches stay within the piecewise-linear error of the true angle.
    for (s32 deg = 1; deg < 360; deg += 7) {
        const f64 rad = deg * 3.14159265358979 / 180.0;
        // Scaling both arguments by 5 leaves the angle unchanged, since it depends on their ratio
        // and signs.
        const f32 got = zkATan2f(static_cast<f32>(std::sin(rad) * 5), static_cast<f32>(std::cos(rad) * 5));
        EXPECT_NEAR(rad, got, 3e-3) << deg;
    }
}

TEST(zkSqrt, SpecialValuesAndAccuracy) {
    EXPECT_TRUE(std::isnan(zkSqrt(-1.0f, true)));
    EXPECT_TRUE(std::isnan(zkSqrt(std::numeric_limits<f32>::quiet_NaN(), false)));
    // A NaN never equals itself, so the exact pattern has to be compared as bits.
    EXPECT_EQ(0x7FFFFFFFu, std::bit_cast<u32>(zkSqrt(-1.0f, false))); // the library's NaN
    EXPECT_EQ(0.0f, zkSqrt(0.0f, true));
    EXPECT_TRUE(std::signbit(zkSqrt(-0.0f, true)));
    EXPECT_EQ(std::numeric_limits<f32>::infinity(), zkSqrt(std::numeric_limits<f32>::infinity(), true));
    // 1e-40 is below the smallest normal float and 3e38 is close to the largest, so both ends of
    // the exponent range are covered in both modes.
    for (f32 x : {1e-40f, 1e-20f, 0.25f, 2.0f, 1e6f, 3e38f}) {
        EXPECT_FLOAT_EQ(std::sqrt(x), zkSqrt(x, true)) << x;
        EXPECT_FLOAT_EQ(std::sqrt(x), zkSqrt(x, false)) << x;
    }
}

TEST(zkRecipSqrt, SpecialValuesAndAccuracy) {
    EXPECT_EQ(std::numeric_limits<f32>::infinity(), zkRecipSqrt(0.0f));
    EXPECT_TRUE(std::isnan(zkRecipSqrt(-4.0f)));
    EXPECT_EQ(0.0f, zkRecipSqrt(std::numeric_limits<f32>::infinity()));
    for (f32 x : {1e-40f, 1e-10f, 0.25f, 4.0f, 1e30f})
        EXPECT_FLOAT_EQ(1.0f / std::sqrt(x), zkRecipSqrt(x, true)) << x;
}

TEST(zkBezier, EndsAndCubic) {
    // A curve of degree n reads n + 1 points, so degree 3 uses all four.
    const f32 p[4] = {2.0f, -1.0f, 5.0f, 7.0f};
    EXPECT_EQ(7.0f, zkBezier(p, 3, 1.0f));
    EXPECT_EQ(2.0f, zkBezier(p, 3, 0.0f));
    // (1/8)(2) + (3/8)(-1) + (3/8)(5) + (1/8)(7) = 2.625
    EXPECT_FLOAT_EQ(2.625f, zkBezier(p, 3, 0.5f));
    const f32 t = 0.3f;
    const f32 want = (1 - t) * (1 - t) * (1 - t) * 2 + 3 * t * (1 - t) * (1 - t) * -1 + 3 * t * t * (1 - t) * 5 +
                     t * t * t * 7;
    EXPECT_NEAR(want, zkBezier(p, 3, t), 1e-5f);
    // A line (degree 1) and the largest supported degree.
    EXPECT_FLOAT_EQ(0.5f, zkBezier(p + 1, 1, 0.25f));
    f32 flat[13];
    for (f32& v : flat)
        v = 3.0f;
    // The weights add up to 1, so equal points give that same value at any t.
    EXPECT_NEAR(3.0f, zkBezier(flat, 12, 0.4f), 1e-5f);
    // Degrees whose binomials overflow 32 bits are refused.
    EXPECT_EQ(3.0f, zkBezier(flat, 13, 0.4f));
}

TEST(zkRandom, SequenceFromTheDefaultSeed) {
    u32 seed = 0x12345678u;
    const struct {
        u32 mValue;
        u32 mSeedAfter;
    } steps[] = {{96, 0x807D9BE9u}, {61, 0x6CEFD585u}, {93, 0x938B47F6u}};
    for (const auto& s : steps) {
        // The draw is the current seed modulo the range, and the seed advances afterwards:
        // 0x12345678 is 305419896, which gives 96.
        EXPECT_EQ(s.mValue, zkRandom(100, &seed));
        EXPECT_EQ(s.mSeedAfter, seed);
    }
    EXPECT_EQ(78u, zkRandom(100, &seed));
}

TEST(zkRandom, ZeroRangeGivesZeroAndAdvances) {
    u32 seed = 0x12345678u;
    // A zero range cannot be used as a divisor, yet the seed still moves on, so later draws stay
    // in step.
    EXPECT_EQ(0u, zkRandom(0, &seed));
    EXPECT_EQ(0x807D9BE9u, seed);
}

TEST(zkSetRandomSeed, StoresTheAdvanceOfTheValue) {
    u32 seed = 0;
    zkSetRandomSeed(0x12345678u, &seed);
    EXPECT_EQ(0x807D9BE9u, seed);
    EXPECT_EQ(0x807D9BE9u % 1000, zkRandom(1000, &seed));
}

TEST(zkRandomf, RangeAndExactMaximum) {
    // Remainders from 2147483584 up round to 2^31 in single precision, giving exactly max.
    u32 seed = 2147483600u;
    EXPECT_EQ(10.0f, zkRandomf(2.0f, 10.0f, &seed));
    seed = 2147483600u;
    // The form without a minimum draws from zero.
    EXPECT_EQ(4.0f, zkRandomf(4.0f, &seed));
    // The remainder is modulo 2^31 - 1, so that value itself draws min.
    seed = 2147483647u;
    EXPECT_EQ(2.0f, zkRandomf(2.0f, 10.0f, &seed));
    EXPECT_NE(2147483647u, seed);

    seed = 0x12345678u;
    // The seed is below 2^31 - 1, so the remainder is the seed itself; scaled by 2^-31 it is about
    // 0.1422, and times 3 about 0.4267.
    const f32 want = static_cast<f32>(0x12345678u) * 4.656613e-10f * 3.0f;
    EXPECT_FLOAT_EQ(want, zkRandomf(3.0f, &seed));
    EXPECT_EQ(0x807D9BE9u, seed);
    for (s32 i = 0; i < 1000; ++i) {
        const f32 v = zkRandomf(-1.0f, 1.0f, &seed);
        ASSERT_GE(v, -1.0f);
        // The upper bound is inclusive because rounding can produce max exactly.
        ASSERT_LE(v, 1.0f);
    }
}

TEST(zkRand, ClassicSequence) {
    // The C library's reference sequence from seed 1.
    zkSRand(1);
    const s32 fromOne[] = {16838, 5758, 10113, 17515, 31051};
    for (s32 want : fromOne)
        EXPECT_EQ(want, zkRand());
    // Seeding again restarts the sequence, whatever was drawn before.
    zkSRand(1);
    EXPECT_EQ(16838, zkRand());
    zkSRand(0xFFFFFFFFu);
    for (s32 i = 0; i < 1000; ++i) {
        const s32 v = zkRand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, ZK_RAND_MAX);
    }
}

TEST(zkInitRandom, SeedsTheTwister) {
    zkInitRandom();
    EXPECT_EQ(624, mti);
    EXPECT_EQ(4357u, mt[0]);
    EXPECT_EQ(4357u * 69069u, mt[1]);
    u32 w = 4357;
    // Each word is the previous one times 69069 modulo 2^32, so the unsigned overflow is intended.
    // Checking the last word covers the whole chain.
    for (s32 i = 1; i < MT_STATE_WORDS; ++i)
        w *= 69069u;
    EXPECT_EQ(w, mt[MT_STATE_WORDS - 1]);
}

TEST(AngleOfXY, QuadrantsWrapToSixteenBits)
{
    // The arguments are x then y, the reverse of zkATan2f. A negative angle wraps: (1, -1) is
    // -8192, stored as 65536 - 8192 = 57344. The origin gives 0, and a y of -0 still gives the
    // half turn.
    struct Case {
        float x, y;
        u16 angle;
    } cases[] = {{1, 0, 0},          {0, 1, 16384},     {-1, 0, 32768}, {0, -1, 49152},
                 {1, 1, 8192},       {1, -1, 57344},    {0, 0, 0},      {-1, -0.0f, 32768}};
    for (const Case& c : cases) {
        const int got = AngleOfXY(c.x, c.y);
        // Allows one unit of rounding but does not wrap, so 65535 would fail where 0 is expected.
        EXPECT_LE(std::abs(got - c.angle), 1) << c.x << ", " << c.y << " gave " << got;
    }
}
