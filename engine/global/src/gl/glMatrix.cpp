// Matrix builders and the per-frame matrix store.
#include "engine/global/src/gl/glMatrix.h"

#include <cmath>

namespace {

constexpr u32 kMaxFrameMatrices = 256;
constexpr u32 kIdentityHandle = kMaxFrameMatrices; // one past the frame's matrices

zkMatrix4 s_matrices[kMaxFrameMatrices + 1];
u32 s_used = 0;
u32 s_capacity = kMaxFrameMatrices;
bool s_identityReady = false;

const zkMatrix4& Identity()
{
    if (!s_identityReady) {
        s_matrices[kIdentityHandle].SetIdentity();
        s_identityReady = true;
    }
    return s_matrices[kIdentityHandle];
}

void Zero(zkMatrix4& m)
{
    for (f32& e : m.e)
        e = 0.0f;
}

void Normalise(zkVector3& v)
{
    const f32 len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (len > 0.0f) {
        v.x /= len;
        v.y /= len;
        v.z /= len;
    }
}

zkVector3 Cross(const zkVector3& a, const zkVector3& b)
{
    zkVector3 r;
    r.Set(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    return r;
}

f32 Dot(const zkVector3& a, const zkVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

void glMatrixOrthographicCentered(zkMatrix4& out, float width, float height, float nearZ, float farZ)
{
    Zero(out);
    out.m11 = 2.0f / width;
    out.m22 = 2.0f / height;
    out.m33 = 1.0f / (farZ - nearZ);
    out.m43 = -nearZ / (farZ - nearZ);
    out.m44 = 1.0f;
}

void glMatrixOrthographic(zkMatrix4& out, float width, float height)
{
    Zero(out);
    out.m11 = 2.0f / width;
    out.m22 = -2.0f / height;
    out.m33 = 1.0f;
    out.m41 = -1.0f;
    out.m42 = 1.0f;
    out.m44 = 1.0f;
}

void glMatrixPerspective(zkMatrix4& out, float fov, float aspect, float nearZ, float farZ)
{
    Zero(out);
    const f32 cot = 1.0f / std::tan(fov * 0.5f);
    out.m11 = cot / aspect;
    out.m22 = cot;
    out.m33 = farZ / (nearZ - farZ);
    out.m34 = -1.0f;
    out.m43 = nearZ * farZ / (nearZ - farZ);
}

void glMatrixLookAt(zkMatrix4& out, const zkVector3& eye, const zkVector3& target, const zkVector3& up)
{
    zkVector3 back;
    back.Set(eye.x - target.x, eye.y - target.y, eye.z - target.z);
    Normalise(back);
    zkVector3 right = Cross(up, back);
    Normalise(right);
    const zkVector3 upOrtho = Cross(back, right);
    out.SetIdentity();
    out.m11 = right.x;
    out.m21 = right.y;
    out.m31 = right.z;
    out.m12 = upOrtho.x;
    out.m22 = upOrtho.y;
    out.m32 = upOrtho.z;
    out.m13 = back.x;
    out.m23 = back.y;
    out.m33 = back.z;
    out.m41 = -Dot(right, eye);
    out.m42 = -Dot(upOrtho, eye);
    out.m43 = -Dot(back, eye);
}

u32 glAllocMatrix()
{
    if (s_used >= s_capacity)
        return GL_INVALID_MATRIX;
    return s_used++;
}

void glSetMatrix(u32 handle, const zkMatrix4& m)
{
    if (handle < s_used)
        s_matrices[handle] = m;
}

const zkMatrix4& glGetMatrix(u32 handle)
{
    if (handle < s_used)
        return s_matrices[handle];
    return Identity();
}

u32 glGetIdentityMatrix()
{
    Identity();
    return kIdentityHandle;
}

void glMatrixBeginFrame()
{
    s_used = 0;
    glViewResetMatrices(glGetIdentityMatrix());
}

void glMatrixSetFrameCapacity(u32 count)
{
    s_capacity = count < kMaxFrameMatrices ? count : kMaxFrameMatrices;
}

u32 glMatrixGetFrameCapacity()
{
    return s_capacity;
}
