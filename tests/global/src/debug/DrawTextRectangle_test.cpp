// The debug text rectangle: corners, colours and the render state it attaches with.
#include "global/src/debug/DrawTextRectangle.h"

#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glRasterState.h"

#include <gtest/gtest.h>

namespace {

class DrawTextRectangleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        glPoly2ClearAttached();
        // Leave blending on beforehand: the rectangle must start from the default state.
        glSetRasterState(GLS_AlphaBlend, 1);
        glSetRasterState(GLS_DepthTest, 1);
        glSetCurrentRasterState(glHandleizeRasterState());
    }
    void TearDown() override
    {
        glSetDefaultState(false);
        glPoly2ClearAttached();
    }
};

zkColour Colour(u8 r, u8 g, u8 b, u8 a)
{
    zkColour c;
    c.c[0] = r;
    c.c[1] = g;
    c.c[2] = b;
    c.c[3] = a;
    return c;
}

} // namespace

TEST_F(DrawTextRectangleTest, CornersFromTheTextScreenWithAndWithoutGrow)
{
    const struct {
        bool grow;
        float x0, y0, x1, y1; // expected screen corners
    } cases[] = {{false, 50.0f, 54.0f, 70.0f, 76.0f}, {true, 42.0f, 46.0f, 78.0f, 84.0f}};
    for (const auto& c : cases) {
        glPoly2ClearAttached();
        DrawTextRectangle(33, 1.0f, 2.0f, 3.0f, 4.0f, 0.25f, Colour(1, 2, 3, 255), c.grow);
        ASSERT_EQ(1u, glPoly2AttachedCount());
        const glPoly2Attachment& a = *glPoly2GetAttached(0);
        EXPECT_EQ(33, a.view);
        EXPECT_EQ(0, a.order);
        EXPECT_EQ(0xFFFFFFFFu, a.flags);
        const glPoly2Point want[4] = {{c.x0, c.y0}, {c.x0, c.y1}, {c.x1, c.y1}, {c.x1, c.y0}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(want[i].x, a.poly.pos[i].x) << "grow " << c.grow << " corner " << i;
            EXPECT_FLOAT_EQ(want[i].y, a.poly.pos[i].y) << "grow " << c.grow << " corner " << i;
            EXPECT_EQ(1, a.poly.c[i].c[0]);
            EXPECT_EQ(3, a.poly.c[i].c[2]);
            EXPECT_EQ(255, a.poly.c[i].c[3]);
        }
        EXPECT_FLOAT_EQ(0.25f, a.poly.z);
    }
}

TEST_F(DrawTextRectangleTest, OpaqueKeepsTheDefaultStateAndTranslucentBlends)
{
    DrawTextRectangle(5, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, Colour(0, 0, 0, 255), false);
    DrawTextRectangle(5, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, Colour(0, 0, 0, 128), false);
    ASSERT_EQ(2u, glPoly2AttachedCount());

    EXPECT_EQ(GL_DEFAULT_RASTER_STATE, glPoly2GetAttached(0)->rasterState);

    const u32 blended = glPoly2GetAttached(1)->rasterState;
    EXPECT_EQ(1u, glGetRasterState(blended, GLS_AlphaBlend));
    EXPECT_EQ(1u, glGetRasterState(blended, GLS_AlphaTest));
    EXPECT_EQ(0u, glGetRasterState(blended, GLS_AlphaTestRef));
    EXPECT_EQ(0u, glGetRasterState(blended, GLS_DepthTest));
}
