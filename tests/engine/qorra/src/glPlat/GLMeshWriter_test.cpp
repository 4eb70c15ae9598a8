// The mesh writer: streams and packet made at Begin, attribute formats, the vertex count check at End, refused
// writes past the declared count, and the render state captured at Begin.
#include "engine/qorra/src/glPlat/GLMeshWriter.h"

#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

class GLMeshWriterTest : public GraphicsFixture {};

zkVector3 V3(f32 x, f32 y, f32 z)
{
    zkVector3 v;
    v.Set(x, y, z);
    return v;
}

// Position comes first so that a test passing a count of 1 gets a mesh of positions alone from the
// same array.
const eGLStream kPosColDiffuse[3] = {GLStream_Position, GLStream_Colour, GLStream_Diffuse};

} // namespace

TEST_F(GLMeshWriterTest, BeginListsTheStreamsInOrderAndFourVerticesEnd)
{
    GLMeshWriter w;
    ASSERT_TRUE(w.Begin(4, GLP_QuadList, 3, kPosColDiffuse, false));
    const glModel* model = w.GetModel();
    ASSERT_NE(nullptr, model);
    ASSERT_EQ(1u, model->numPackets);
    const glModelPacket& p = model->packets[0];
    EXPECT_EQ(4, p.numVertices);
    EXPECT_EQ(GLP_QuadList, p.primType);
    ASSERT_EQ(3, p.numStreams);
    const u8 ids[3] = {GLStream_Position, GLStream_Colour, GLStream_Diffuse};
    // Bytes per vertex: three f32 for a position, four u8 for a colour, two s16 for a texture
    // coordinate.
    const u8 strides[3] = {12, 4, 4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ids[i], p.streams[i].id);
        EXPECT_EQ(strides[i], p.streams[i].stride);
        EXPECT_NE(nullptr, p.streams[i].address);
    }
    EXPECT_EQ(0u, p.materialset);
    EXPECT_EQ(nullptr, p.userData);

    // The attributes go in before the position of their vertex, the order every test here keeps.
    // The red channel, x and u all depend on v, so an element stored in the wrong slot shows up.
    for (int v = 0; v < 4; ++v) {
        w.Colour(zkColour{{static_cast<u8>(v), 2, 3, 4}});
        w.Texcoord(zkVector2{{{0.25f * v, 1.0f}}});
        w.Vertex(V3(static_cast<f32>(v), 10.0f, 20.0f));
    }
    EXPECT_TRUE(w.End());
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(static_cast<f32>(v), PacketPosition(p, v).x);
        EXPECT_EQ(v, PacketColour(p, v).c[0]);
        EXPECT_EQ(4, PacketColour(p, v).c[3]);
        const auto st = PacketElement<std::array<s16, 2>>(p, GLStream_Diffuse, v);
        // Texture coordinates are stored with ten fractional bits, so 1.0 becomes 1024 and 0.25 *
        // v becomes 256 * v, for example 768 for the last vertex.
        EXPECT_EQ(256 * v, st[0]);
        EXPECT_EQ(1024, st[1]);
    }
}

TEST_F(GLMeshWriterTest, ConsoleFormatsOfTexcoordsAndNormals)
{
    // Each value is scaled by 1024 and cut towards zero: 0.0009 gives 0.92 and is stored as 0 with
    // either sign, where rounding would give 1 or -1. 100.0 would give 102400, beyond an s16, and
    // is held at the limit instead of wrapping.
    const struct {
        f32 u, v;
        s16 s, t;
    } texcoords[] = {{0.5f, -0.25f, 512, -256}, {0.0009f, -0.0009f, 0, 0}, {100.0f, -100.0f, 32767, -32768}};
    // Normals are brought to unit length and then scaled by 64: (3, 4, 0) becomes (0.6, 0.8, 0),
    // then 38.4 and 51.2, stored as 38 and 51. The length of the input does not matter, as (0, 0,
    // 2) shows.
    const struct {
        zkVector3 n;
        s8 out[3];
    } normals[] = {{V3(0, 0, 2), {0, 0, 64}}, {V3(3, 4, 0), {38, 51, 0}}, {V3(-1, 0, 0), {-64, 0, 0}}};
    const eGLStream kinds[3] = {GLStream_Position, GLStream_Normal, GLStream_Diffuse};
    // One index walks both tables, so they must keep the same number of rows.
    for (size_t i = 0; i < std::size(texcoords); ++i) {
        GLMeshWriter w;
        ASSERT_TRUE(w.Begin(1, GLP_TriList, 3, kinds, false));
        w.Texcoord(zkVector2{{{texcoords[i].u, texcoords[i].v}}});
        w.Normal(normals[i].n);
        w.Vertex(V3(0, 0, 0));
        ASSERT_TRUE(w.End());
        const glModelPacket& p = w.GetModel()->packets[0];
        const auto st = PacketElement<std::array<s16, 2>>(p, GLStream_Diffuse, 0);
        EXPECT_EQ(texcoords[i].s, st[0]) << i;
        EXPECT_EQ(texcoords[i].t, st[1]) << i;
        const auto n = PacketElement<std::array<s8, 3>>(p, GLStream_Normal, 0);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(normals[i].out[c], n[c]) << i << " component " << c;
    }
}

TEST_F(GLMeshWriterTest, EndFailsUnlessExactlyTheDeclaredVerticesWereWritten)
{
    // Fewer than declared.
    GLMeshWriter shortMesh;
    ASSERT_TRUE(shortMesh.Begin(4, GLP_QuadList, 1, kPosColDiffuse, false));
    for (int v = 0; v < 3; ++v)
        shortMesh.Vertex(V3(0, 0, 0));
    EXPECT_FALSE(shortMesh.End());

    // More than declared: the extra vertex is refused and the memory after the stream is untouched.
    GLMeshWriter longMesh;
    ASSERT_TRUE(longMesh.Begin(8, GLP_TriList, 1, kPosColDiffuse, false));
    // Allocated after Begin so that it follows the stream. Eight positions take 96 bytes, a
    // multiple of 32, so padding to that boundary would leave no gap, and a ninth position would
    // land in the first 12 bytes here.
    auto* neighbour = static_cast<u8*>(glFrameAlloc(64, GLM_VertexData));
    std::memset(neighbour, 0xAB, 64);
    for (int v = 0; v < 9; ++v)
        longMesh.Vertex(V3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(longMesh.End());
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(0xAB, neighbour[i]) << i;

    // An attribute of a stream that was not begun is refused too.
    GLMeshWriter unlisted;
    ASSERT_TRUE(unlisted.Begin(1, GLP_TriList, 1, kPosColDiffuse, false));
    // The vertex count is exact in this case, so the refused colour alone must make End fail.
    unlisted.Colour(zkColour{{1, 2, 3, 4}});
    unlisted.Vertex(V3(0, 0, 0));
    EXPECT_FALSE(unlisted.End());

    // Counts a packet cannot hold, and unknown kinds, are refused at Begin.
    const eGLStream bad[1] = {static_cast<eGLStream>(GLStream_Num)};
    GLMeshWriter w;
    EXPECT_FALSE(w.Begin(-1, GLP_TriList, 1, kPosColDiffuse, false));
    // One more than a 16-bit count can reach; cut to 16 bits it would be 0.
    EXPECT_FALSE(w.Begin(0x10000, GLP_TriList, 1, kPosColDiffuse, false));
    EXPECT_FALSE(w.Begin(1, GLP_TriList, 1, bad, false));
    // With no successful Begin there is no mesh to finish, so End reports failure as well.
    EXPECT_FALSE(w.End());
}

TEST_F(GLMeshWriterTest, TheStateCurrentAtBeginIsTheMeshs)
{
    const u32 program = glGetProgram("3d unlit");
    glSetCurrentProgram(program);
    GLMeshWriter w;
    ASSERT_TRUE(w.Begin(1, GLP_TriList, 1, kPosColDiffuse, false));
    // Changed before the first vertex and before End, so reading the current program at either of
    // those points would give the wrong one.
    glSetCurrentProgram(glGetProgram("2d unlit"));
    w.Vertex(V3(0, 0, 0));
    ASSERT_TRUE(w.End());
    EXPECT_EQ(program, w.GetModel()->packets[0].state.program);
}

TEST_F(GLMeshWriterTest, AResourceMeshComesFromResourceMemory)
{
    const u32 before = glxGetResourceUsed();
    GLMeshWriter frame;
    ASSERT_TRUE(frame.Begin(4, GLP_QuadList, 3, kPosColDiffuse, false));
    EXPECT_EQ(before, glxGetResourceUsed());
    GLMeshWriter resource;
    ASSERT_TRUE(resource.Begin(4, GLP_QuadList, 3, kPosColDiffuse, true));
    // Four vertices of 12 + 4 + 4 bytes need at least 80 bytes. It is a lower bound because the
    // mesh may take more than its bare streams.
    EXPECT_GE(glxGetResourceUsed(), before + 4u * 20u);
}
