// Scalar maths and the seeded random generators. All arithmetic is single precision unless a comment says
// otherwise; std::fma marks exactly the steps that are fused (the build disables contraction elsewhere).
#include "engine/global/src/core/zkMath.h"

#include "engine/global/src/core/mtRandom.h"
#include "engine/global/src/core/zkDebug.h"

#include <bit>
#include <cmath>

namespace {

constexpr f32 PI = 3.1415927f;
constexpr f32 HALF_PI = 1.5707964f;
constexpr f32 THREE_HALVES_PI = 4.712389f;
constexpr f32 TWO_PI = 6.2831855f;

// The library's NaN: every exponent and mantissa bit set, sign clear.
const f32 QUIET_NAN = std::bit_cast<f32>(0x7FFFFFFFu);

// The starting guess that the Newton steps refine.
f32 RecipSqrtEstimate(f32 x) {
    return 1.0f / std::sqrt(x);
}

// One Newton step towards 1/sqrt(x). (x g) g keeps tiny x from overflowing g squared.
template <typename F>
F RecipSqrtStep(F g, F x) {
    return F(0.5) * g * (F(3) - (x * g) * g);
}

// Bits of `ifSet` where mask bits are set, of `ifClear` elsewhere.
constexpr u32 Select(u32 mask, u32 ifSet, u32 ifClear) {
    return (ifSet & mask) | (ifClear & ~mask);
}

u32 AdvanceSeed(u32 s) {
    const u32 t = s ^ 0x1D872B41u;
    const u32 u = t ^ (t >> 5);
    return t ^ u ^ (u << 27);
}

// The old seed as a 31-bit draw for the float generators, and the seed advanced.
f32 DrawFloat(u32* seed) {
    const u32 old = *seed;
    *seed = AdvanceSeed(old);
    return static_cast<f32>(old % 2147483647u);
}

constexpr f32 TWO_TO_MINUS_31 = 4.656613e-10f;

u32 s_randNext = 1;

} // namespace

u32 zkDefaultSeed = 0x12345678u;

f32 zkSin(u16 angle) {
    const f32 x = static_cast<f32>(angle) * ZK_ANGLE_TO_RADIANS;
    f32 y = x;
    f32 sign = 1.0f;
    if (x >= THREE_HALVES_PI) {
        y = x - TWO_PI;
    } else if (x >= HALF_PI) {
        y = x - PI;
        sign = -1.0f;
    }
    const f32 s = y * y;
    f32 p = std::fma(s, 2.7557319e-06f, -0.0001984127f);
    p = std::fma(s, p, 0.008333334f);
    p = std::fma(s, p, -0.16666667f);
    p = std::fma(s, p, 1.0f);
    return sign * y * p;
}

void zkSinCos(f32* presult_sin, f32* presult_cos, u16 angle) {
    const f32 x = static_cast<f32>(angle) * ZK_ANGLE_TO_RADIANS;
    // x is below 2pi, so the octant index is 0 to 7 and the plain conversion is defined.
    const s32 k = static_cast<s32>(x * 1.2732395f);
    // y = x - (pi/4) k in one fused step: the distance into the octant, 0 to pi/4. Done in double, where it
    // is exact (for k > 0 both terms are multiples of 2^-24 below 8), so the one rounding to float gives the
    // fused result without calling the library's software fmaf on processors lacking the instruction.
    const f32 y = static_cast<f32>(static_cast<f64>(x) - 0.7853982f * static_cast<f64>(k));
    const f32 s = y * y;
    const f32 sy = y * (1.0f + s * (-0.16666657f + s * (0.008332208f + s * -0.00019516895f)));
    const f32 cy = 0.9999998f + s * (-0.49999395f + s * (0.04163633f + s * -0.0013400711f));

    // The octant table without branches. Odd octants start from the pair rotated by an eighth turn,
    // (h sy + h cy, h cy - h sy); each quarter turn then maps (a, b) to (b, -a). Negation only flips the sign
    // bit, so every entry is exactly the table's sum or difference, signed zeros included:
    //   octant:  0   1        2    3        4    5          6    7
    //   sine:    sy  hs+hc    cy   hc-hs    -sy  -hs-hc     -cy  hs-hc
    //   cosine:  cy  hc-hs    -sy  -hc-hs   -cy  hs-hc      sy   hc+hs
    const f32 h = 0.70710677f;
    const u32 octant = static_cast<u32>(k) & 7;
    const f32 hs = h * sy;
    const f32 hc = h * cy;
    // Selections by bit mask: data-dependent branches here cost more than the polynomials.
    const u32 oddMask = 0u - (octant & 1);
    const u32 a = Select(oddMask, std::bit_cast<u32>(hs + hc), std::bit_cast<u32>(sy));
    const u32 b = Select(oddMask, std::bit_cast<u32>(hc - hs), std::bit_cast<u32>(cy));
    const u32 quarter = octant >> 1;
    const u32 swapMask = 0u - (quarter & 1);
    const u32 sineSign = (quarter & 2) << 30;         // quarters 2 and 3
    const u32 cosineSign = ((quarter + 1) & 2) << 30; // quarters 1 and 2
    const f32 sine = std::bit_cast<f32>(Select(swapMask, b, a) ^ sineSign);
    const f32 cosine = std::bit_cast<f32>(Select(swapMask, a, b) ^ cosineSign);
    *presult_sin = sine;
    *presult_cos = cosine;
}

f32 zkTan(u16 angle) {
    return std::tan(static_cast<f32>(angle) * ZK_ANGLE_TO_RADIANS);
}

u16 zkACos(f32 x) {
    const bool negative = x < 0.0f;
    const f32 a = std::fabs(x);
    const f32 t = 1.0f - a;
    const f32 p =
        -7.239284e-06f +
        t * (2.0002916f + t * (0.16391061f + t * (0.047654245f + t * (0.005516444f + t * 0.015098966f))));
    f32 u = 2.0f * t;
    if (u < 1e-05f)
        u = 1e-05f;
    const f32 y = p * zkRecipSqrt(u);
    const s32 units = negative ? zkFloatToInt((PI - y) * ZK_RADIANS_TO_ANGLE) : zkFloatToInt(ZK_RADIANS_TO_ANGLE * y);
    return static_cast<u16>(units);
}

f32 zkATan2f(f32 y, f32 x) {
    if (std::fabs(x) <= 1e-05f)
        return y > 0.0f ? HALF_PI : THREE_HALVES_PI;

    // One linear segment per eighth of the ratio range 0 to 1.
    static const f32 A[8] = {0.0f,       0.004072621f, 0.017899968f, 0.044740546f,
                             0.08447378f, 0.13470893f,  0.1921033f,   0.2533715f};
    static const f32 B[8] = {0.9974133f,  0.96498936f, 0.9103361f,  0.8390155f,
                             0.75961363f, 0.67921436f, 0.60263115f, 0.5325453f};
    const f32 r = std::fabs(y / x);
    f32 a = 0.0f;
    if (r > 1.0f) {
        const f32 k = 1.0f / r;
        s32 i = zkFloatToInt(8.0f * k);
        if (i > 7)
            i = 7;
        a = HALF_PI - (k * B[i] + A[i]);
    } else {
        s32 i = zkFloatToInt(8.0f * r); // NaN gives segment 0
        if (i > 7)
            i = 7;
        a = r * B[i] + A[i];
    }
    if (y >= 0.0f)
        return x >= 0.0f ? a : PI - a;
    return x < 0.0f ? PI + a : TWO_PI - a;
}

f32 zkRecipSqrt(f32 x, bool) {
    if (!(x >= 0.0f))
        return QUIET_NAN;
    if (x == 0.0f)
        return std::numeric_limits<f32>::infinity();
    if (std::isinf(x))
        return 0.0f;
    f32 g = RecipSqrtEstimate(x);
    for (s32 i = 0; i < 3; ++i)
        g = RecipSqrtStep(g, x);
    return g;
}

f32 zkSqrt(f32 x, bool bAccurate) {
    if (!(x >= 0.0f))
        return QUIET_NAN;
    if (x == 0.0f || std::isinf(x))
        return x;
    // Refined in double precision.
    const f64 xd = x;
    f64 g = RecipSqrtEstimate(x);
    const s32 steps = bAccurate ? 3 : 1;
    for (s32 i = 0; i < steps; ++i)
        g = RecipSqrtStep(g, xd);
    return static_cast<f32>(xd * g);
}

f32 zkBezier(const f32* fControlPoints, s32 nNumPoints, f32 fMu) {
    const s32 n = nNumPoints;
    if (n < 0 || n > 12) {
        zkPrintf("Error: zkBezier of degree %d (0 to 12 supported)\n", n);
        return fControlPoints[0];
    }
    if (fMu == 1.0f)
        return fControlPoints[n];

    const f32 omt = 1.0f - fMu;
    f32 omtPow = static_cast<f32>(std::pow(static_cast<f64>(omt), n));
    f32 result = fControlPoints[0] * omtPow;

    u32 nFact = 1;
    for (s32 i = 2; i <= n; ++i)
        nFact *= static_cast<u32>(i);
    u32 kFact = 1;
    f32 muPow = 1.0f;
    for (s32 k = 1; k <= n; ++k) {
        kFact *= static_cast<u32>(k);
        u32 nkFact = 1;
        for (s32 i = 2; i <= n - k; ++i)
            nkFact *= static_cast<u32>(i);
        const u32 coefficient = nFact / (kFact * nkFact);
        muPow *= fMu;
        omtPow /= omt;
        result += static_cast<f32>(coefficient) * muPow * omtPow * fControlPoints[k];
    }
    return result;
}

u32 zkRandom(u32 range, u32* seed) {
    const u32 old = *seed;
    *seed = AdvanceSeed(old);
    return range != 0 ? old % range : 0;
}

f32 zkRandomf(f32 min, f32 max, u32* seed) {
    const f32 scale = TWO_TO_MINUS_31 * (max - min);
    return min + scale * DrawFloat(seed);
}

f32 zkRandomf(f32 range, u32* seed) {
    return (TWO_TO_MINUS_31 * range) * DrawFloat(seed);
}

void zkSetRandomSeed(u32 value, u32* seed) {
    *seed = AdvanceSeed(value);
}

void zkInitRandom() {
    seedMT(4357);
}

s32 zkRand() {
    s_randNext = s_randNext * 1103515245u + 12345u;
    return static_cast<s32>((s_randNext / 65536u) % 32768u);
}

void zkSRand(u32 seed) {
    s_randNext = seed;
}

u16 AngleOfXY(f32 x, f32 y)
{
    return zkRadiansToAngle(std::atan2(y, x));
}
