// 3-D quads: corners through the matrix, flipped texture coordinates, and the model with its program.
#include "engine/global/src/gl/glQuad3.h"

#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"

#include <gtest/gtest.h>

namespace {

class glQuad3Test : public GraphicsFixture {};

} // namespace

TEST_F(glQuad3Test, CornersGoThroughTheMatrixAndFlipsMirrorTheTextureCoordinates)
{
    zkMatrix4 m;
    m.SetIdentity();
    m.m41 = 100.0f;
    m.m43 = -2.0f;
    const struct {
        bool u, v;
        // A flip turns a coordinate into one minus itself: the first corner's (0, 0) becomes (1,
        // 0) with u flipped and (1, 1) with both.
        f32 uv[4][2];
    } cases[] = {{false, false, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
                 {true, false, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}},
                 {true, true, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}}};
    for (const auto& c : cases) {
        glQuad3 q;
        q.SetColour(1, 2, 3, 4);
        q.SetupRotatedRectangle(4.0f, 2.0f, m, c.u, c.v);
        // The rectangle is centred on the matrix's origin: x is 100 plus or minus half the width
        // of 4, y is 0 plus or minus half the height of 2, and z is the matrix's own.
        const f32 corners[4][2] = {{98, -1}, {102, -1}, {102, 1}, {98, 1}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(corners[i][0], q.pos[i].x);
            EXPECT_EQ(corners[i][1], q.pos[i].y);
            EXPECT_EQ(-2.0f, q.pos[i].z);
            EXPECT_EQ(c.uv[i][0], q.uv[i].x) << c.u << c.v << i;
            EXPECT_EQ(c.uv[i][1], q.uv[i].y) << c.u << c.v << i;
            // The alpha of 4 passed before the set-up is not what the corners hold after it; they
            // read 255.
            EXPECT_EQ(255, q.c[i].c[3]);
        }
    }
}

TEST_F(glQuad3Test, ModelsCarryTheDefaultOrCurrentProgram)
{
    const u32 current = glGetProgram("water");
    glSetCurrentProgram(current);
    glQuad3 quads[2];
    zkMatrix4 m;
    m.SetIdentity();
    for (glQuad3& q : quads)
        q.SetupRotatedRectangle(1.0f, 1.0f, m, false, false);
    // The colour goes on after the set-up and on this quad alone, so finding 9 in the model shows
    // it was built from the right quad.
    quads[1].SetColour(zkColour{{9, 8, 7, 6}});

    // True selects "3d unlit" for the packet and then puts the caller's program back; false builds
    // with whatever program is current.
    const glModel* model = quads[1].GetModel(true);
    ASSERT_NE(nullptr, model);
    const glModelPacket& p = model->packets[0];
    EXPECT_EQ(glGetProgram("3d unlit"), p.state.program);
    EXPECT_EQ(GLP_QuadList, p.primType);
    EXPECT_EQ(4, p.numVertices);
    EXPECT_EQ(9, PacketColour(p, 2).c[0]);
    EXPECT_EQ(current, gl_GetCurrentStateBundle().program);
    EXPECT_EQ(current, quads[0].GetModel(false)->packets[0].state.program);

    // Two quads make two packets: there is no batching here. The single attach goes to another
    // view, so the counts stay apart.
    ASSERT_TRUE(glAttachQuad3(GLV_CoPlanar, 2, quads, false));
    EXPECT_TRUE(quads[0].Attach(GLV_CoPlanar0, 3, true));
    EXPECT_EQ(2u, ViewPackets(GLV_CoPlanar).size());
    EXPECT_EQ(1u, ViewPackets(GLV_CoPlanar0).size());
}
