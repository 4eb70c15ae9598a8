// 2-D quads: rectangle set-up, rotation and full coverage, the model one quad attaches with its program and
// matrix, and the batched and per-quad paths of glAttachPoly2 with the caller's matrix and user data.
#include "engine/global/src/gl/glPoly2.h"

#include "engine/global/src/gl/glMatrix.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Without sorting, the debug view is walked in attachment order, so packets[i] in these tests is
// the i-th packet attached.
class glPoly2Test : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        glViewSetSortMode(GLV_Debug, GLVSort_None);
    }
    // Builds a frame matrix that moves by x; the translation sits in the fourth row, hence m41.
    // Its new handle differs from the identity's, so a packet's state.matrix shows which of the
    // two was used.
    static u32 TranslationMatrix(f32 x)
    {
        zkMatrix4 m;
        m.SetIdentity();
        m.m41 = x;
        const u32 handle = glAllocMatrix();
        glSetMatrix(handle, m);
        return handle;
    }
};

const zkColour kRed = {{255, 0, 0, 255}};

} // namespace

TEST_F(glPoly2Test, RectangleCornersTextureCornersAndTheKeptDepth)
{
    // A depth of 1e10 means "keep the z already there": the quad's 0.25 survives it, while 0.5
    // overwrites it.
    const struct {
        f32 depth;
        f32 want;
    } depths[] = {{0.5f, 0.5f}, {1e10f, 0.25f}};
    for (const auto& d : depths) {
        glPoly2 q;
        q.z = 0.25f;
        q.SetupRectangle(10.0f, 20.0f, 30.0f, 40.0f, d.depth);
        // Corners run from (x, y) along y first, then across: with x 10, y 20, width 30 and height
        // 40 the far corner is (40, 60) and comes third, at index 2.
        const f32 want[4][4] = {{10, 20, 0, 0}, {10, 60, 0, 1}, {40, 60, 1, 1}, {40, 20, 1, 0}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(want[i][0], q.pos[i].x);
            EXPECT_EQ(want[i][1], q.pos[i].y);
            EXPECT_EQ(want[i][2], q.uv[i].x);
            EXPECT_EQ(want[i][3], q.uv[i].y);
        }
        EXPECT_EQ(d.want, q.z);
    }
}

TEST_F(glPoly2Test, RotatedRectangleTurnsAboutItsCentre)
{
    glPoly2 q;
    // Unlike SetupRectangle, the first two arguments are the centre. Width 20 and height 10 put
    // the first corner at (-10, -5) from it, and the turned offset (5, -10) lands on (105, 40).
    q.SetupRotatedRectangle(100.0f, 50.0f, 20.0f, 10.0f, 1.5707964f, 0.0f);
    // A quarter turn takes (-10, -5) to (5, -10).
    const f32 want[4][2] = {{105, 40}, {95, 40}, {95, 60}, {105, 60}};
    for (int i = 0; i < 4; ++i) {
        // The angle is pi/2 rounded to a float, so its cosine is not exactly zero and the corners
        // can only be compared with a tolerance.
        EXPECT_NEAR(want[i][0], q.pos[i].x, 1e-2f) << i;
        EXPECT_NEAR(want[i][1], q.pos[i].y, 1e-2f) << i;
    }
    EXPECT_EQ(1.0f, q.uv[2].x);
}

TEST_F(glPoly2Test, AttachBuildsOneQuadWithItsProgramAndMatrixAndRestoresThem)
{
    // Setting a program returns the one before it, which is kept to be put back at the end of the
    // test.
    const u32 program = glSetCurrentProgram(glGetProgram("custom"));
    const u32 matrix = glGetIdentityMatrix();
    glPoly2 q;
    q.FullCoverage(kRed, 0.5f);
    const u32 shifted = TranslationMatrix(5.0f);
    // The program 0xFFFFFFFF means none given, and the quad falls back to "2d unlit". In the next
    // call a null matrix leaves the packet with the identity handle that was current.
    ASSERT_TRUE(q.Attach(GLV_Debug, 2, &shifted, 0xFFFFFFFFu));
    ASSERT_TRUE(q.Attach(GLV_Debug, 0, nullptr, glGetProgram("mine")));
    // Attaching changes the current program and matrix for the packet's sake, so both must be back
    // to the caller's afterwards.
    EXPECT_EQ(glGetProgram("custom"), gl_GetCurrentStateBundle().program);
    EXPECT_EQ(matrix, gl_GetCurrentStateBundle().matrix);

    const auto packets = ViewPackets(GLV_Debug);
    ASSERT_EQ(2u, packets.size());
    EXPECT_EQ(glGetProgram("2d unlit"), packets[0]->state.program);
    EXPECT_EQ(shifted, packets[0]->state.matrix);
    EXPECT_EQ(glGetProgram("mine"), packets[1]->state.program);
    EXPECT_EQ(matrix, packets[1]->state.matrix);
    // No texture in use: positions and colours only.
    EXPECT_EQ(2, packets[0]->numStreams);
    EXPECT_EQ(nullptr, PacketStream(*packets[0], GLStream_Diffuse));
    EXPECT_EQ(640.0f, PacketPosition(*packets[0], 2).x);
    EXPECT_EQ(0.5f, PacketPosition(*packets[0], 2).z);
    EXPECT_EQ(255, PacketColour(*packets[0], 3).c[0]);
    glSetCurrentProgram(program);
}

TEST_F(glPoly2Test, OnlyADiffuseTextureBatchesElseEachQuadIsItsOwnModelWithTheCallersMatrixAndUserData)
{
    glPoly2 quads[3];
    for (int i = 0; i < 3; ++i) {
        quads[i].SetupRectangle(10.0f * i, 0.0f, 5.0f, 5.0f, 0.1f * i);
        quads[i].SetColour(kRed);
    }
    // Diffuse alone puts 3 quads of 4 vertices into one packet of 12. A detail texture as well, or
    // no texture, gives three packets of 4. Without a texture there are no texture coordinates to
    // send, so two streams remain instead of three.
    const struct {
        u32 textures; // texconfig bits made current
        size_t packets;
        u16 vertices;
        u8 streams;
    } cases[] = {{GLTT_Diffuse_bit, 1, 12, 3}, {GLTT_Diffuse_bit | GLTT_Detail_bit, 3, 4, 3}, {0, 3, 4, 2}};
    for (const auto& c : cases) {
        // The reset drops the previous case's packets, which would otherwise be counted again, and
        // the default state removes its textures, which decide the path taken.
        gl_ViewReset();
        glSetDefaultState(false);
        if (c.textures & GLTT_Diffuse_bit)
            glSetCurrentTexture(glGetTexture("a"), GLTT_Diffuse);
        if (c.textures & GLTT_Detail_bit)
            glSetCurrentTexture(glGetTexture("b"), GLTT_Detail);
        const u32 matrix = TranslationMatrix(1.0f);
        GLUserBlock* block = glUserAlloc(GLUD_NoFog, 0, false);
        ASSERT_TRUE(glAttachPoly2(GLV_Debug, 3, quads, &matrix, block));
        const auto packets = ViewPackets(GLV_Debug);
        ASSERT_EQ(c.packets, packets.size()) << c.textures;
        for (const glModelPacket* p : packets) {
            EXPECT_EQ(c.vertices, p->numVertices);
            EXPECT_EQ(c.streams, p->numStreams);
            EXPECT_EQ(matrix, p->state.matrix);
            EXPECT_EQ(glGetProgram("2d unlit"), p->state.program);
            // Each packet refers to the caller's one block, whether there is a single batch or
            // three models.
            EXPECT_EQ(block, glUserGet(GLUD_NoFog, p));
        }
        // The last quad's far corner, wherever it went.
        const glModelPacket& last = *packets.back();
        // The far corner is the quad's third vertex, second from the end: index 10 in a batch of
        // 12, index 2 in a quad of its own. For quad 2 it lies at 10 * 2 + 5 = 25, with depth 0.1
        // * 2.
        EXPECT_EQ(25.0f, PacketPosition(last, last.numVertices - 2).x);
        EXPECT_FLOAT_EQ(0.2f, PacketPosition(last, last.numVertices - 2).z);
        EXPECT_EQ(glGetIdentityMatrix(), gl_GetCurrentStateBundle().matrix);
    }
    // No quads is a success and needs no array; a negative count is a failure.
    EXPECT_TRUE(glAttachPoly2(GLV_Debug, 0, nullptr, nullptr, nullptr));
    EXPECT_FALSE(glAttachPoly2(GLV_Debug, -1, quads, nullptr, nullptr));
}
