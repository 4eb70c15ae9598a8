// The debug text rectangle: corners, colours and the render state it attaches with.
#include "global/src/debug/DrawTextRectangle.h"

#include "engine/global/src/gl/glRasterState.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"

#include <gtest/gtest.h>

namespace {

// Draws the rectangle into a debug or front-end view, then reads back the packets queued there and
// checks their corners, colour, program and raster state. The fixture first makes a blended,
// depth-tested state current, so a rectangle that inherited the caller's state would fail the
// raster checks. Both tests expect one packet per view and therefore rely on starting with an
// empty one.
class DrawTextRectangleTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        // Leave blending on beforehand: the rectangle must start from the default state.
        glSetRasterState(GLS_AlphaBlend, 1);
        glSetRasterState(GLS_DepthTest, 1);
        glSetCurrentRasterState(glHandleizeRasterState());
    }
    void TearDown() override
    {
        // The raster state is global, so the default is put back before the base fixture shuts
        // down.
        glSetDefaultState(false);
        GraphicsFixture::TearDown();
    }
};

zkColour Colour(u8 r, u8 g, u8 b, u8 a)
{
    return zkColour{{r, g, b, a}};
}

} // namespace

TEST_F(DrawTextRectangleTest, CornersFromTheTextScreenWithAndWithoutGrow)
{
    const struct {
        bool grow;
        // The numbers fit x = 40 + 10 * column and y = 32 + 11 * row: columns 1 and 3 give 50 and
        // 70, rows 2 and 4 give 54 and 76. Growing moves each edge out by 8, so 50 becomes 42 and
        // 76 becomes 84.
        float x0, y0, x1, y1; // expected screen corners
    } cases[] = {{false, 50.0f, 54.0f, 70.0f, 76.0f}, {true, 42.0f, 46.0f, 78.0f, 84.0f}};
    for (const auto& c : cases) {
        // Without the reset the second case would find the first case's packet as well.
        gl_ViewReset();
        DrawTextRectangle(GLV_Debug, 1.0f, 2.0f, 3.0f, 4.0f, 0.25f, Colour(1, 2, 3, 255), c.grow);
        const auto packets = ViewPackets(GLV_Debug);
        ASSERT_EQ(1u, packets.size());
        const glModelPacket& p = *packets[0];
        ASSERT_EQ(4, p.numVertices);
        EXPECT_EQ(GLP_QuadList, p.primType);
        // The quad's vertices run around the outline, starting at (x0, y0) and going to (x0, y1)
        // next.
        const float want[4][2] = {{c.x0, c.y0}, {c.x0, c.y1}, {c.x1, c.y1}, {c.x1, c.y0}};
        for (int i = 0; i < 4; ++i) {
            const zkVector3 pos = PacketPosition(p, i);
            EXPECT_FLOAT_EQ(want[i][0], pos.x) << "grow " << c.grow << " corner " << i;
            EXPECT_FLOAT_EQ(want[i][1], pos.y) << "grow " << c.grow << " corner " << i;
            EXPECT_FLOAT_EQ(0.25f, pos.z);
            const zkColour col = PacketColour(p, i);
            EXPECT_EQ(1, col.c[0]);
            EXPECT_EQ(3, col.c[2]);
            EXPECT_EQ(255, col.c[3]);
        }
        EXPECT_EQ(glGetProgram("2d unlit"), p.state.program);
    }
}

TEST_F(DrawTextRectangleTest, OpaqueKeepsTheDefaultStateAndTranslucentBlends)
{
    DrawTextRectangle(GLV_Debug, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, Colour(0, 0, 0, 255), false);
    // A second view keeps the two packets apart, so no reset is needed between the draws.
    DrawTextRectangle(GLV_FrontEnd, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, Colour(0, 0, 0, 128), false);
    const auto opaque = ViewPackets(GLV_Debug);
    ASSERT_EQ(1u, opaque.size());
    EXPECT_EQ(GL_DEFAULT_RASTER_STATE, opaque[0]->state.raster);

    const auto translucent = ViewPackets(GLV_FrontEnd);
    ASSERT_EQ(1u, translucent.size());
    const u32 blended = translucent[0]->state.raster;
    EXPECT_EQ(1u, glGetRasterState(blended, GLS_AlphaBlend));
    EXPECT_EQ(1u, glGetRasterState(blended, GLS_AlphaTest));
    EXPECT_EQ(0u, glGetRasterState(blended, GLS_AlphaTestRef));
    // SetUp switched depth testing on, so a 0 here shows the blended state was built from the
    // defaults.
    EXPECT_EQ(0u, glGetRasterState(blended, GLS_DepthTest));
}
