// The AI's free helper functions: ramps, the fuzzy comparisons, intercept times, the marking assignment, a fast
// exponential and the geometry shared with the ball's body.
#pragma once

#include "engine/global/src/math/math.h"

// out = in turned about the vertical by the 16-bit angle a (counter-clockwise positive); z is kept. out may be in.
void RotateVectorZAxis(zkVector3& out, const zkVector3& in, u16 a);

// (fromVal - fromMin) / (fromMax - fromMin) clamped to 0..1 (a falling ramp when fromMin > fromMax); 1 when the
// two bounds are equal, 0 for a value that is not a number.
float NormalizeVal(float fromVal, float fromMin, float fromMax);
float NormalizeVal(float x, const zkVector2& range);

// fRangeVal clamped into the input range (either order), mapped linearly onto fMin..fMax. An empty input range
// gives fMin.
float InterpolateRangeClamped(float fMin, float fMax, float fRangeMin, float fRangeMax, float fRangeVal);
float InterpolateRangeClamped(const zkVector2& v2ToRange, const zkVector2& v2FromRange, float fVal);
// a + t (b - a).
float Interpolate(float a, float b, float t);

// Fuzzy greater-than and less-than: the difference measured against a band that narrows near 0 and 1.
float FGREATER(float f1, float f2);
float FLESS(float f1, float f2);

// e^k for k <= 0 by a polynomial (1 / p(-k)^4); less accurate for positive k.
float Exp(float k);

// The assignment of the four rows of `matrix` to its four columns with the smallest (bMinimizeSum) or largest
// total; dest_sorted[r] is the column of row r. Of equal totals the lexicographically first wins.
void SortToMinOrMaxTotalSum(u32* dest_sorted, const float matrix[4][4], bool bMinimizeSum);

// The times (up to two, into pSolutions) at which a player running straight at fPlayerMaxSpeed from its position
// can reach the ball, moving at constant ground velocity, within fPlayerLimbLength; ground plane only. The ball
// already within reach gives one time, 0. Only positive times are given, in the quadratic solver's order.
void CalcInterceptXY(const zkVector3& v3PlayerPosition, float fPlayerMaxSpeed, float fPlayerLimbLength,
                     const zkVector3& v3BallPosition, const zkVector3& v3BallVelocity, int& nFoundSolutions,
                     float* pSolutions);

// Two spheres moving over one interval touch at its start, at its end or in between.
bool TestCollision(float rp, const zkVector3& p1, const zkVector3& p2, float rq, const zkVector3& q1,
                   const zkVector3& q2);

// The speed at which two movers approach each other along the line between them (negative when they
// separate); the 2D form on the ground plane. Coincident positions have no line and give 0.
float GetClosingSpeed(const zkVector3& p1, const zkVector3& v1, const zkVector3& p2, const zkVector3& v2);
float GetClosingSpeed2D(const zkVector3& p1, const zkVector3& v1, const zkVector3& p2, const zkVector3& v2);

// Clamps x inside the goal lines and y inside the sidelines, each less `radius`, in place; true when clamped.
bool ClipPositionToSidelines(zkVector3& v3Pos, float radius);

// Linear seek of a speed: rate accel when c <= d, else decel; c moves by rate x dt and stops at d.
float SeekSpeed(float c, float d, float accel, float decel, float dt);
// Direction seek from angle c to d at v angle units per second: the signed 16-bit delta d - c; inside the
// falloff f the step is D - k / (k / D + dt) with k = f^2 / v (D the remaining angle), else v x dt; the step is
// truncated, and a remaining angle below it lands exactly on d.
u16 SeekDirection(u16 c, u16 d, float v, float f, float dt);
