// Back-end matrices.
#include "engine/qorra/src/glPlat/glplatMatrix.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "platform/mtx/MTX.h"

#include <cmath>
#include <cstring>

namespace {

// Builds view matrices for row vectors, with the translation in the last row, and projections in
// the layout the MTX library writes. That difference decides the copy: the 3 x 4 glxCopyMatrix
// transposes, while the 4 x 4 one and FromMtx44 keep the element order. The handle functions move
// whole matrices to and from render memory.
zkVector3 Sub(const zkVector3& a, const zkVector3& b)
{
    return zkVector3{{{a.x - b.x, a.y - b.y, a.z - b.z}}};
}

zkVector3 Cross(const zkVector3& a, const zkVector3& b)
{
    return zkVector3{{{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}}};
}

f32 Dot(const zkVector3& a, const zkVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// v must not be zero, as its length is divided out.
zkVector3 Normalise(const zkVector3& v)
{
    const f32 r = zkRecipSqrt(Dot(v, v));
    return zkVector3{{{v.x * r, v.y * r, v.z * r}}};
}

void FromMtx44(zkMatrix4& out, const Mtx44 m)
{
    std::memcpy(out.e, m, sizeof(out.e));
}

} // namespace

void glplatMatrixLookAt(zkMatrix4& out, const zkVector3& eye, const zkVector3& target, const zkVector3& up)
{
    // The eye must differ from the target, and up must not be parallel to the line between them,
    // or a zero vector is normalised.
    const zkVector3 z = Normalise(Sub(eye, target));
    const zkVector3 x = Normalise(Cross(up, z));
    // Already of unit length, because z and x are perpendicular unit vectors.
    const zkVector3 y = Cross(z, x);
    // With the eye at (0, 0, 5), the target at the origin and up along y, the last row is (0, 0,
    // -5, 1): points ahead of the eye get a negative z.
    const f32 rows[16] = {x.x, y.x, z.x, 0.0f, x.y, y.y, z.y, 0.0f, x.z, y.z, z.z, 0.0f,
                          -Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1.0f};
    std::memcpy(out.e, rows, sizeof(rows));
}

void glplatMatrixPerspective(zkMatrix4& out, f32 fov, f32 aspect, f32 nearZ, f32 farZ)
{
    constexpr f32 kPi = 3.1415927f;
    const f32 t = std::tan(0.5f * fov);
    // For a fov of 90 degrees and an aspect of 4/3, t is 1 and g is atan(0.75), about 36.9
    // degrees, so C_MTXPerspective receives about 73.7.
    const f32 g = std::atan((1.0f / aspect) / (1.0f / t)); // half the vertical angle
    Mtx44 m;
    C_MTXPerspective(m, 180.0f * (2.0f * g) / kPi, aspect, nearZ, farZ);
    FromMtx44(out, m);
}

void glplatMatrixOrthographicCentered(zkMatrix4& out, f32 width, f32 height, f32 nearZ, f32 farZ)
{
    Mtx44 m;
    C_MTXOrtho(m, height / 2.0f, -height / 2.0f, -width / 2.0f, width / 2.0f, nearZ, farZ);
    FromMtx44(out, m);
}

void glplatMatrixOrthographic(zkMatrix4& out, f32 width, f32 height)
{
    Mtx44 m;
    C_MTXOrtho(m, 0.0f, height, 0.0f, width, 0.0f, 16777215.0f);
    FromMtx44(out, m);
}

void glxCopyMatrix(f32 (&out)[3][4], const zkMatrix4& m)
{
    // The translation in row 3 of m lands in the last column of out.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            out[r][c] = m.e2[c][r];
}

void glxCopyMatrix(f32 (&out)[4][4], const zkMatrix4& m)
{
    std::memcpy(out, m.e, sizeof(m.e));
}

bool glplatSetMatrix(u32 handle, const zkMatrix4& m)
{
    auto* target = static_cast<GLMatrix*>(glxAddressFromHandle(handle, sizeof(GLMatrix)));
    if (target == nullptr)
        return false;
    target->Set(m);
    return true;
}

bool glplatGetMatrix(u32 handle, zkMatrix4& out)
{
    const auto* source = static_cast<const GLMatrix*>(glxAddressFromHandle(handle, sizeof(GLMatrix)));
    if (source == nullptr) {
        out.SetIdentity();
        return false;
    }
    source->Get(out);
    return true;
}
