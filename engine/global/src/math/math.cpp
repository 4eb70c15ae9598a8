// Rigid-transform inversion, quaternion blending and normalisation, axis-angle quaternions and polar coordinates.
#include "engine/global/src/math/math.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkMath.h"

#include <cmath>

namespace {

// 1 / length of q, or 0 when q has no usable length (zero, infinite or NaN components), for which callers keep
// the input rather than produce infinities or NaN.
f32 RecipLength(const zkQuaternion& q) {
    const f32 lengthSq = zkQuatDot(q, q);
    if (!(lengthSq > 0.0f) || std::isinf(lengthSq))
        return 0.0f;
    return zkRecipSqrt(lengthSq);
}

} // namespace

void zkInvertRotTransMatrix(zkMatrix4& out, const zkMatrix4& m) {
    const zkVector3 t = {m.m41, m.m42, m.m43};
    zkTransposeMatrix(out, m);
    out.m14 = 0.0f;
    out.m24 = 0.0f;
    out.m34 = 0.0f;
    // After the transpose the fourth row holds m's fourth column, 0 for an affine m.
    zkVector3 moved;
    zkMultPosVectorMatrix(moved, t, out);
    out.m41 = -moved.x;
    out.m42 = -moved.y;
    out.m43 = -moved.z;
    out.m44 = 1.0f;
}

void zkQuatNormalize(zkQuaternion& out, const zkQuaternion& q) {
    const f32 scale = RecipLength(q);
    if (scale == 0.0f) {
        out = q;
        return;
    }
    zkQuatScale(out, q, scale);
}

void zkQuatInverse(zkQuaternion& out, const zkQuaternion& q) {
    const f32 scale = RecipLength(q);
    if (scale == 0.0f) {
        out = q;
        return;
    }
    const zkQuaternion conjugate = {-q.x, -q.y, -q.z, q.w};
    zkQuatScale(out, conjugate, scale);
}

void zkMakeQuat(zkQuaternion& out, const zkVector3& axis, f32 angle) {
    const u16 half = zkRadiansToAngle(angle * 0.5f);
    const f32 w = zkSin(static_cast<u16>(half + 0x4000));
    const f32 s = zkSin(half);
    out = {axis.x * s, axis.y * s, axis.z * s, w};
}

void zkQuatSlerp(zkQuaternion& out, const zkQuaternion& p, const zkQuaternion& q, f32 t) {
    f32 c = zkQuatDot(p, q);
    f32 sign = 1.0f;
    if (c < 0.0f) {
        c = -c;
        sign = -1.0f;
    }
    f32 wp, wq;
    if (c <= 0.99999f) {
        const f32 theta = std::acos(c);
        const f32 sinTheta = std::sin(theta);
        wp = std::sin((1.0f - t) * theta) / sinTheta;
        wq = sign * std::sin(t * theta) / sinTheta;
    } else {
        // Nearly the same rotation: the sines vanish, blend linearly.
        wp = 1.0f - t;
        wq = sign * t;
    }
    zkQuaternion r;
    for (s32 i = 0; i < 4; ++i)
        r.e[i] = wp * p.e[i] + wq * q.e[i];
    out = r;
}

void zkQuatNLerp(zkQuaternion& out, const zkQuaternion& p, const zkQuaternion& q, f32 t) {
    // Blend towards q or -q, whichever is nearer to p.
    const f32 sign = zkQuatDot(p, q) > 0.0f ? 1.0f : -1.0f;
    zkQuaternion r;
    for (s32 i = 0; i < 4; ++i)
        r.e[i] = p.e[i] + t * (sign * q.e[i] - p.e[i]);
    zkQuatNormalize(out, r);
}

void zkCartesianToPolar(zkPolar& out, const zkVector3& v) {
    zkCartesianToPolar(out, v.x, v.y);
}

void zkCartesianToPolar(zkPolar& out, f32 x, f32 y) {
    out.r = zkSqrt(x * x + y * y, true);
    out.a = zkRadiansToAngle(zkATan2f(y, x));
}

void zkPolarToCartesian(zkVector3& out, const zkPolar& p) {
    zkPolarToCartesian(out.x, out.y, p.a, p.r);
}

void zkPolarToCartesian(f32& x, f32& y, u16 a, f32 r) {
    f32 s, c;
    zkSinCos(&s, &c, a);
    x = r * c;
    y = r * s;
}

void zkAddPolarToCartesian(zkVector3& out, const zkPolar& p) {
    f32 s, c;
    zkSinCos(&s, &c, p.a);
    out.x += p.r * c;
    out.y += p.r * s;
}
