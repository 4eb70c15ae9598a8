// Back-end matrices: look-at, the width-based perspective, orthographic screens and the 3 x 4 copy.
#include "engine/qorra/src/glPlat/glplatMatrix.h"

#include "platform/mtx/MTX.h"
#include "tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Clip-space y / w of a screen point through a projection kept in the graphics processor's layout.
f32 ClipY(const zkMatrix4& p, f32 x, f32 y, f32 z)
{
    const f32 cy = p.e2[1][0] * x + p.e2[1][1] * y + p.e2[1][2] * z + p.e2[1][3];
    const f32 cw = p.e2[3][0] * x + p.e2[3][1] * y + p.e2[3][2] * z + p.e2[3][3];
    return cy / cw;
}

} // namespace

TEST(glplatMatrixLookAt, LooksDownMinusZFromTheEye)
{
    zkMatrix4 m;
    glplatMatrixLookAt(m, V(0, 0, 10), V(0, 0, 0), V(0, 1, 0));
    const f32 want[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(want[i], m.e[i], 1e-6f) << i;
    // Looking along +x from the origin: world +x becomes eye -z.
    glplatMatrixLookAt(m, V(0, 0, 0), V(5, 0, 0), V(0, 0, 1));
    zkVector3 p;
    zkMultPosVectorMatrix(p, V(5, 0, 0), m);
    EXPECT_NEAR(-5.0f, p.z, 1e-5f);
}

TEST(glplatMatrixPerspective, TurnsTheWidthAngleIntoTheHeightAngle)
{
    const struct {
        f32 mAspect;
        f32 mDegrees; // what C_MTXPerspective is handed
    } cases[] = {{1.0f, 90.0f}, {2.0f, 53.130102f}, {1.25f, 77.319617f}};
    for (const auto& c : cases) {
        zkMatrix4 m;
        glplatMatrixPerspective(m, 3.1415927f / 2.0f, c.mAspect, 0.5f, 100.0f);
        Mtx44 want;
        C_MTXPerspective(want, c.mDegrees, c.mAspect, 0.5f, 100.0f);
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_NEAR(want[r][col], m.e2[r][col], 1e-4f) << c.mAspect << " " << r << col;
        EXPECT_NEAR(1.0f, m.m11, 1e-5f) << "the full width spans the field of view";
        EXPECT_EQ(-1.0f, m.m43);
    }
}

TEST(glplatMatrixOrthographic, PutsYZeroAtTheTop)
{
    zkMatrix4 m;
    glplatMatrixOrthographic(m, 640.0f, 448.0f);
    EXPECT_NEAR(1.0f, ClipY(m, 0, 0, 0), 1e-6f);
    EXPECT_NEAR(-1.0f, ClipY(m, 0, 448, 0), 1e-6f);
    EXPECT_NEAR(-1.0f, m.e2[0][3], 1e-6f); // x = 0 on the left edge

    glplatMatrixOrthographicCentered(m, 640.0f, 480.0f, 0.0f, 5000.0f);
    EXPECT_NEAR(1.0f, ClipY(m, 0, 240, 0), 1e-6f);
    EXPECT_NEAR(0.0f, m.e2[0][3], 1e-6f);
}

TEST(glxCopyMatrix, TransposesIntoThreeRowsOfFour)
{
    zkMatrix4 m;
    for (int i = 0; i < 16; ++i)
        m.e[i] = static_cast<f32>(i);
    f32 out[3][4];
    glxCopyMatrix(out, m);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.e2[c][r], out[r][c]) << r << c;
    f32 full[4][4];
    glxCopyMatrix(full, m);
    EXPECT_EQ(13.0f, full[3][1]);
}
