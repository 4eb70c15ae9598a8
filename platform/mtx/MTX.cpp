// Projection matrices in GX's layout.
#include "platform/mtx/MTX.h"

#include <cmath>

namespace {

void Zero(Mtx44 m)
{
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            m[row][col] = 0.0f;
    }
}

} // namespace

void C_MTXPerspective(Mtx44 m, f32 fovY, f32 aspect, f32 n, f32 f)
{
    // Half the angle, in radians: a fovY of 90 gives 45 degrees and a cot of 1.
    const f32 halfAngle = fovY * 0.5f * (3.14159265358979f / 180.0f);
    const f32 cot = 1.0f / std::tan(halfAngle);
    const f32 depth = 1.0f / (f - n);
    Zero(m);
    m[0][0] = cot / aspect;
    m[1][1] = cot;
    // With w = -z from the last row, z = -n gives clip z -n over w n, which is -1, and z = -f
    // gives 0.
    m[2][2] = -n * depth;
    m[2][3] = -(f * n) * depth;
    m[3][2] = -1.0f;
}

void C_MTXOrtho(Mtx44 m, f32 t, f32 b, f32 l, f32 r, f32 n, f32 f)
{
    Zero(m);
    const f32 width = 1.0f / (r - l);
    m[0][0] = 2.0f * width;
    m[0][3] = -(r + l) * width;
    const f32 height = 1.0f / (t - b);
    // With t = 0 and b = 480 the scale is -2/480 and the offset 1, so y = 0 maps to 1 and y = 480
    // to -1.
    m[1][1] = 2.0f * height;
    m[1][3] = -(t + b) * height;
    const f32 depth = 1.0f / (f - n);
    m[2][2] = -depth;
    m[2][3] = -f * depth;
    m[3][3] = 1.0f;
}
