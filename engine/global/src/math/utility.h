// Geometric helpers: real roots of a quadratic and the time at which two moving spheres first touch.
#pragma once

#include "engine/qorra/src/platmath/platvmath.h"

// What SweepSpheres returns when the spheres never touch: the largest finite float.
extern const f32 CANT_COLLIDE;

// Real roots of a x^2 + b x + c. numRoots is 0, 1 (a = 0: r1 = -c / b) or 2 (r1 and r2; a double root is
// reported twice). a = b = 0 gives no root, whatever c. Outputs that the case does not set are left untouched.
void SolveQuadratic(f32 a, f32 b, f32 c, s32& numRoots, f32& r1, f32& r2);

// Sphere P (radius rp) moves from p1 to p2 while sphere Q (radius rq) moves from q1 to q2 over one unit of time.
// Returns the time of first contact, 0 when they already touch, or CANT_COLLIDE. The time may lie outside 0 to 1;
// callers compare it. Spheres hardly moving relative to each other give CANT_COLLIDE even when overlapping.
f32 SweepSpheres(f32 rp, const zkVector3& p1, const zkVector3& p2, f32 rq, const zkVector3& q1, const zkVector3& q2);
