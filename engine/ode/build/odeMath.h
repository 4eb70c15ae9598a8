// Small vector and matrix operations on the rigid-body library's layouts: vectors of four reals (three used),
// 3x3 rotations stored as three rows of four reals, 4x4 matrices row-major.
#pragma once

#include <ode/ode.h>

inline void dVector3Add(dVector3 a, const dVector3 b)
{
    a[0] += b[0];
    a[1] += b[1];
    a[2] += b[2];
}

// The library's own dVectorScale scales element by element; this one scales three components by one factor.
inline void dVectorScale(dVector3 v, dReal factor)
{
    v[0] *= factor;
    v[1] *= factor;
    v[2] *= factor;
}

inline void dVector3Set(dVector3 v, dReal x, dReal y, dReal z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
    v[3] = 0;
}

inline void dVector4Set(dVector4 v, dReal x, dReal y, dReal z, dReal w)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
    v[3] = w;
}

// Column `c` of rotation R: the world direction of local axis c.
inline void dExtractColumn3(dVector3 out, const dMatrix3 R, int c)
{
    dVector3Set(out, R[c], R[4 + c], R[8 + c]);
}

// out = R·v, or Rᵀ·v when `transpose` is set. out must not alias v.
inline void dMultiplyMatrix3Vector3(dVector3 out, const dMatrix3 R, const dVector3 v, bool transpose)
{
    for (int i = 0; i < 3; ++i)
        out[i] = transpose ? R[i] * v[0] + R[4 + i] * v[1] + R[8 + i] * v[2]
                           : R[4 * i] * v[0] + R[4 * i + 1] * v[1] + R[4 * i + 2] * v[2];
    out[3] = 0;
}

// out = M·v for a row-major 4x4 M. out must not alias v.
inline void dMultiplyMatrix4Vector4(dVector4 out, const dReal M[16], const dVector4 v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = M[4 * i] * v[0] + M[4 * i + 1] * v[1] + M[4 * i + 2] * v[2] + M[4 * i + 3] * v[3];
}

// The inverse of the rigid transform (R, p): Rᵀ in the upper 3x3, -Rᵀ·p in the fourth column, (0, 0, 0, 1) last.
inline void dInvertRigidTransformation(dReal out[16], const dMatrix3 R, const dVector3 p)
{
    dVector3 t;
    dMultiplyMatrix3Vector3(t, R, p, true);
    for (int i = 0; i < 3; ++i) {
        out[4 * i] = R[i];
        out[4 * i + 1] = R[4 + i];
        out[4 * i + 2] = R[8 + i];
        out[4 * i + 3] = -t[i];
    }
    out[12] = out[13] = out[14] = 0;
    out[15] = 1;
}
