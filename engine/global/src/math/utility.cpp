// Quadratic roots and swept-sphere contact times.
#include "engine/global/src/math/utility.h"

#include "engine/global/src/core/zkMath.h"

#include <cmath>
#include <limits>

const f32 CANT_COLLIDE = std::numeric_limits<f32>::max();

namespace {

f32 Dot(const zkVector3& a, const zkVector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

zkVector3 Sub(const zkVector3& a, const zkVector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

} // namespace

void SolveQuadratic(f32 a, f32 b, f32 c, s32& numRoots, f32& r1, f32& r2) {
    if (a == 0.0f) {
        if (b == 0.0f) {
            numRoots = 0;
        } else {
            numRoots = 1;
            r1 = -c / b;
        }
        return;
    }
    const f32 d = std::fma(-(4.0f * a), c, b * b);
    if (d < 0.0f) {
        numRoots = 0;
        return;
    }
    // The sign choice avoids cancellation; r2 comes from the product of the roots, c / a.
    const f32 s = zkSqrt(d, true);
    const f32 q = b > 0.0f ? -0.5f * (b + s) : -0.5f * (b - s);
    r1 = q / a;
    // q is 0 only for b = c = 0, whose double root is 0 (c / q would be 0 / 0).
    r2 = q != 0.0f ? c / q : r1;
    numRoots = 2;
}

f32 SweepSpheres(f32 rp, const zkVector3& p1, const zkVector3& p2, f32 rq, const zkVector3& q1, const zkVector3& q2) {
    const zkVector3 s = Sub(p1, q1);
    const zkVector3 v = Sub(Sub(p2, p1), Sub(q2, q1));
    const f32 A = Dot(v, v);
    const f32 B = Dot(s, v);
    const f32 C = Dot(s, s);
    const f32 R = rp + rq;
    const f32 R2 = R * R;
    if (A <= 1e-05f)
        return CANT_COLLIDE;
    if (C - B * B / A > R2)
        return CANT_COLLIDE; // the closest approach misses
    if (C <= R2)
        return 0.0f;
    const f32 D = B * B - A * (C - R2);
    if (D < 0.0f)
        return CANT_COLLIDE;
    return (-B - zkSqrt(D, true)) / A;
}
