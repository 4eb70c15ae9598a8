// Projection matrices land where GX puts them: checked through GXProject, which reads only the kept elements.
#include "platform/mtx/MTX.h"

#include "platform/gx/GX.h"

#include <gtest/gtest.h>

namespace {

const f32 kIdentity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
const f32 kViewport[6] = {0, 0, 640, 448, 0, 1};

void Kept(const Mtx44 m, u32 type, f32 p[7])
{
    p[0] = static_cast<f32>(type);
    p[1] = m[0][0];
    p[2] = type == GX_PERSPECTIVE ? m[0][2] : m[0][3];
    p[3] = m[1][1];
    p[4] = type == GX_PERSPECTIVE ? m[1][2] : m[1][3];
    p[5] = m[2][2];
    p[6] = m[2][3];
}

TEST(C_MTXPerspective, NearAndFarLandOnTheDepthRangeAndTheFieldOfViewSpansTheHeight)
{
    Mtx44 m;
    C_MTXPerspective(m, 90.0f, 2.0f, 1.0f, 101.0f);
    EXPECT_FLOAT_EQ(-1.0f, m[3][2]);
    EXPECT_FLOAT_EQ(0.0f, m[3][3]);
    f32 p[7], sx, sy, sz;
    Kept(m, GX_PERSPECTIVE, p);
    GXProject(0, 0, -1, kIdentity, p, kViewport, &sx, &sy, &sz);
    EXPECT_NEAR(0.0f, sz, 1e-6f);
    GXProject(0, 0, -101, kIdentity, p, kViewport, &sx, &sy, &sz);
    EXPECT_NEAR(1.0f, sz, 1e-5f);
    // 45 degrees up at distance 10 is the top edge; with aspect 2, 20 across is the right edge.
    GXProject(20, 10, -10, kIdentity, p, kViewport, &sx, &sy, &sz);
    EXPECT_NEAR(640.0f, sx, 1e-3f);
    EXPECT_NEAR(0.0f, sy, 1e-3f);
}

TEST(C_MTXOrtho, ScreenCoordinatesWithYDown)
{
    Mtx44 m;
    C_MTXOrtho(m, 0.0f, 448.0f, 0.0f, 640.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(1.0f, m[3][3]);
    f32 p[7], sx, sy, sz;
    Kept(m, GX_ORTHOGRAPHIC, p);
    GXProject(0, 0, 0, kIdentity, p, kViewport, &sx, &sy, &sz);
    EXPECT_FLOAT_EQ(0.0f, sx);
    EXPECT_FLOAT_EQ(0.0f, sy);  // y = 0 is the top row
    EXPECT_NEAR(0.0f, sz, 1e-6f);
    GXProject(640, 448, -1, kIdentity, p, kViewport, &sx, &sy, &sz);
    EXPECT_FLOAT_EQ(640.0f, sx);
    EXPECT_FLOAT_EQ(448.0f, sy);
    EXPECT_NEAR(1.0f, sz, 1e-6f);
}

} // namespace
