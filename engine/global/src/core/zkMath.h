// Scalar maths: trigonometry on 16-bit angles (65536 units per turn), the arc tangent in radians, square roots,
// scalar Bezier curves, and the engine's seeded random generators.
#pragma once

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkTypes.h"

// Sine of a 16-bit angle by a Taylor polynomial; slightly exceeds 1 near a quarter turn (0x4000 gives 1.0000036).
f32 zkSin(u16 angle);
// Sine and cosine of a 16-bit angle by octant; a separate polynomial from zkSin, so the two differ in the last
// digits (0x4000 gives sine 0.9999998 here).
void zkSinCos(f32* presult_sin, f32* presult_cos, u16 angle);
// Tangent of a 16-bit angle (standard library, single precision).
f32 zkTan(u16 angle);
// Arc cosine of x (-1 to 1) as a 16-bit angle. 1 gives 65513, a hair below a full turn, from the polynomial.
u16 zkACos(f32 x);
// Angle of the point (x, y) in radians, 0 to 2pi, piecewise linear (error about 1e-3). |x| <= 1e-5 counts as
// vertical: pi/2 when y > 0, else 3pi/2 (so (0, 0) gives 3pi/2).
f32 zkATan2f(f32 y, f32 x);
// Direction of the point (x, y) as a 16-bit angle, from the standard single-precision two-argument arctangent:
// radians times 10430.378, truncated toward zero, wrapped to 16 bits (so the lower half-plane lands at the top
// of the range). (0, 0) gives 0.
u16 AngleOfXY(f32 x, f32 y);
// Square root. x < 0 and NaN give NaN; +0 and -0 are returned unchanged. bAccurate refines further (three
// Newton steps instead of one).
f32 zkSqrt(f32 x, bool bAccurate);
// 1 / square root by three Newton steps. 0 gives +infinity; x < 0 and NaN give NaN. The bool is ignored.
f32 zkRecipSqrt(f32 x, bool bIgnored = false);
// Value at fMu (0 to 1) of the scalar Bezier curve of degree nNumPoints over the nNumPoints + 1 control points
// in fControlPoints. Degrees 0 to 12 only (the binomials are 32-bit): others are reported and give P[0].
f32 zkBezier(const f32* fControlPoints, s32 nNumPoints, f32 fMu);

// The seeded generator. A seed is a 32-bit word owned by whoever draws; every draw uses its current value and
// then advances it. Seeds are not locked: one thread per seed.
//
// 0 to range - 1 from the seed's current value; a range of 0 gives 0 (the seed still advances).
u32 zkRandom(u32 range, u32* seed);
// min to max inclusive: remainders near the top of the 31-bit range round to exactly max.
f32 zkRandomf(f32 min, f32 max, u32* seed);
// 0 to range inclusive.
f32 zkRandomf(f32 range, u32* seed);
// Stores the advance of `value`, not `value` itself.
void zkSetRandomSeed(u32 value, u32* seed);
// The game's shared seed: 0x12345678 until start-up re-seeds it from the tick counter.
extern u32 zkDefaultSeed;

// Seeds the Mersenne-twister state (mtRandom.h) with 4357. Called once by the engine start-up.
void zkInitRandom();

// The 15-bit generator with the sequence of the classic C library `rand`: 0 to 32767 from one global state,
// which starts at 1. Used where the game's code draws from the C library; never the host's `rand`.
inline constexpr s32 ZK_RAND_MAX = 32767;
s32 zkRand();
void zkSRand(u32 seed);
