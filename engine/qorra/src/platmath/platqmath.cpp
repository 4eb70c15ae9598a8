// Quaternion products and quaternion-matrix conversions.
#include "engine/qorra/src/platmath/platqmath.h"

#include "engine/global/src/core/zkMath.h"

// Converts rotations both ways between quaternions and row-vector matrices, and multiplies, scales
// and compares quaternions component by component. zkQuatToMatrix and zkMatrixToQuat rest on one
// sign convention, m12 - m21 = 4wz and its cyclic partners, so a sign changed in one must change
// in the other. Nothing here normalises: a unit input is the caller's duty.
f32 zkQuatDot(const zkQuaternion& p, const zkQuaternion& q) {
    return p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
}

void zkQuatScale(zkQuaternion& out, const zkQuaternion& q, f32 scale) {
    for (s32 i = 0; i < 4; ++i)
        out.e[i] = q.e[i] * scale;
}

// For unit quaternions the matrix of p * q is matrix(q) * matrix(p), so a vector turns by q first
// and then by p, the reverse of the reading order of zkMultMatrices.
void zkMultQuat(zkQuaternion& out, const zkQuaternion& p, const zkQuaternion& q) {
    // Every component is read before any is written: out may be p or q.
    const f32 px = p.x, py = p.y, pz = p.z, pw = p.w;
    const f32 qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    out.x = pw * qx + px * qw + py * qz - pz * qy;
    out.y = pw * qy - px * qz + py * qw + pz * qx;
    out.z = pw * qz + px * qy - py * qx + pz * qw;
    out.w = pw * qw - px * qx - py * qy - pz * qz;
}

void zkQuatToMatrix(zkMatrix4& out, const zkQuaternion& q) {
    const f32 x = q.x, y = q.y, z = q.z, w = q.w;
    out.SetIdentity();
    out.m11 = 1.0f - 2.0f * y * y - 2.0f * z * z;
    out.m12 = 2.0f * x * y + 2.0f * w * z;
    out.m13 = 2.0f * x * z - 2.0f * w * y;
    out.m21 = 2.0f * x * y - 2.0f * w * z;
    out.m22 = 1.0f - 2.0f * x * x - 2.0f * z * z;
    out.m23 = 2.0f * y * z + 2.0f * w * x;
    out.m31 = 2.0f * x * z + 2.0f * w * y;
    out.m32 = 2.0f * y * z - 2.0f * w * x;
    out.m33 = 1.0f - 2.0f * x * x - 2.0f * y * y;
}

void zkMatrixToQuat(zkQuaternion& out, const zkMatrix4& m) {
    const f32 trace = m.m11 + m.m22 + m.m33;
    if (trace > 0.0f) {
        // For a rotation the trace is 4w² - 1, so s is 2|w| and the off-diagonal differences, each
        // 4w times a component, need the factor 1 / (4w). A positive trace keeps s above 1, so the
        // division is well conditioned. The identity has trace 3: s = 2, w = 1.
        const f32 s = zkSqrt(trace + 1.0f, true);
        const f32 f = 0.5f / s;
        out.w = 0.5f * s;
        out.x = f * (m.m23 - m.m32);
        out.y = f * (m.m31 - m.m13);
        out.z = f * (m.m12 - m.m21);
        return;
    }
    // The largest diagonal element picks the component that is computed directly; ties keep the earlier one.
    static const s32 next[3] = {1, 2, 0};
    s32 i = 0;
    if (m.m22 > m.m11)
        i = 1;
    if (m.m33 > m.e2[i][i])
        i = 2;
    const s32 j = next[i];
    const s32 k = next[j];
    // The same idea with component i in the place of w: the root is 2|q[i]|. A half turn about X
    // has the diagonal 1, -1, -1, so i = 0, s = 2, x = 1 and w = 0.
    const f32 s = zkSqrt(m.e2[i][i] - (m.e2[j][j] + m.e2[k][k]) + 1.0f, true);
    const f32 f = s == 0.0f ? 0.0f : 0.5f / s;
    f32 q[3];
    q[i] = 0.5f * s;
    q[j] = f * (m.e2[i][j] + m.e2[j][i]);
    q[k] = f * (m.e2[i][k] + m.e2[k][i]);
    out.w = f * (m.e2[j][k] - m.e2[k][j]);
    out.x = q[0];
    out.y = q[1];
    out.z = q[2];
}
