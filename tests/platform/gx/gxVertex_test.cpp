// The vertex decoder: immediate writes and display lists, direct and indexed attributes, fixed-point formats
// and matrix indices all reach the back end as the same decoded vertices.
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"
#include "platform/gx/gx_local.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Captures what reaches the back end.
class CaptureBackend : public gxNullBackend {
public:
    struct DrawCall {
        u32 m_prim;
        std::vector<gxVertex> m_verts;
    };
    // Copies the n vertices, so a test can look at them after the call without relying on the
    // caller's buffer.
    void Draw(u32 prim, const gxVertex* v, u32 n) override { m_draws.push_back({prim, {v, v + n}}); }

    std::vector<DrawCall> m_draws;
};

class gxVertexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The back end is a global, so the old one is kept for TearDown. The capture goes in
        // before GXInit, which therefore already runs against it.
        mpSaved = g_pGxBackend;
        g_pGxBackend = &m_capture;
        GXInit(nullptr, 0);
    }
    // m_capture dies with the fixture; without this the global would be left pointing at a
    // destroyed object.
    void TearDown() override { g_pGxBackend = mpSaved; }

    CaptureBackend m_capture;
    gxBackend* mpSaved = nullptr;
};

TEST_F(gxVertexTest, ImmediateFixedPointAndDirectColours)
{
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_PNMTXIDX, GX_DIRECT);
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    // With 8 fraction bits a raw value is divided by 256: 256 gives 1.0, -128 gives -0.5 and 512
    // gives 2.0.
    GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_POS, GX_POS_XYZ, GX_S16, 8);
    GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_NRM, GX_NRM_XYZ, GX_S8, 0);
    // With 10 fraction bits the divisor is 1024: 512 gives 0.5 and -256 gives -0.25.
    GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_TEX0, GX_TEX_ST, GX_S16, 10);
    // One vertex makes no triangle, yet it must reach the back end: the decoder checks that the
    // announced count was written, not that it fills whole primitives.
    GXBegin(GX_TRIANGLES, GX_VTXFMT1, 1);
    GXMatrixIndex1u8(GX_PNMTX3);
    GXPosition3s16(256, -128, 512);
    GXNormal3s8(64, -32, 0);
    GXColor4u8(10, 20, 30, 40);
    GXTexCoord2s16(512, -256);
    GXEnd();

    ASSERT_EQ(1u, m_capture.m_draws.size());
    EXPECT_EQ(static_cast<u32>(GX_TRIANGLES), m_capture.m_draws[0].m_prim);
    const gxVertex& v = m_capture.m_draws[0].m_verts.at(0);
    EXPECT_EQ(static_cast<u32>(GX_PNMTX3), v.m_mtx);
    EXPECT_FLOAT_EQ(1.0f, v.m_pos[0]);
    EXPECT_FLOAT_EQ(-0.5f, v.m_pos[1]);
    EXPECT_FLOAT_EQ(2.0f, v.m_pos[2]);
    EXPECT_FLOAT_EQ(1.0f, v.m_nrm[0]);  // 8-bit normals always have 6 fraction bits
    EXPECT_FLOAT_EQ(-0.5f, v.m_nrm[1]);
    EXPECT_EQ(10, v.m_clr[0][0]);
    EXPECT_EQ(40, v.m_clr[0][3]);
    EXPECT_FLOAT_EQ(0.5f, v.m_tex[0][0]);
    EXPECT_FLOAT_EQ(-0.25f, v.m_tex[0][1]);
}

TEST_F(gxVertexTest, DisplayListIndexesArraysAndSkipsNops)
{
    const f32 positions[] = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0};
    const u8 colours[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 9};
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_PNMTXIDX, GX_DIRECT);
    GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
    GXSetVtxDesc(GX_VA_CLR0, GX_INDEX16);
    // The stride of 12 is three floats. No format is set for either array in this test, so the
    // draw relies on what GXInit leaves in format 0.
    GXSetArray(GX_VA_POS, positions, 12, sizeof(positions));
    GXSetArray(GX_VA_CLR0, colours, 4, sizeof(colours));
    // A quad through a stitched-style list: matrix index, then two 16-bit indices per vertex; NOP padding.
    const u8 list[32] = {
        0x80, 0x00, 0x04,  // GX_QUADS, format 0, 4 vertices
        6, 0x00, 0x00, 0x00, 0x00,  //
        6, 0x00, 0x01, 0x00, 0x01,  //
        6, 0x00, 0x02, 0x00, 0x02,  //
        6, 0x00, 0x03, 0x00, 0x03,  //
    };
    // The draw takes 3 + 4 × 5 = 23 bytes. The 9 zero bytes after it are the NOPs, which must be
    // stepped over without adding a draw.
    GXCallDisplayList(list, sizeof(list));

    ASSERT_EQ(1u, m_capture.m_draws.size());
    const auto& d = m_capture.m_draws[0];
    EXPECT_EQ(static_cast<u32>(GX_QUADS), d.m_prim);
    ASSERT_EQ(4u, d.m_verts.size());
    // Index 2 starts at float 6 of the positions (10, 10, 0) and at byte 8 of the colours, which
    // is blue.
    EXPECT_FLOAT_EQ(10.0f, d.m_verts[2].m_pos[0]);
    EXPECT_FLOAT_EQ(10.0f, d.m_verts[2].m_pos[1]);
    EXPECT_EQ(255, d.m_verts[2].m_clr[0][2]);
    EXPECT_EQ(0, d.m_verts[2].m_clr[0][0]);
    // Matrix ids go up in steps of three, one for each row of a matrix, so the 6 in the list is
    // GX_PNMTX2.
    EXPECT_EQ(static_cast<u32>(GX_PNMTX2), d.m_verts[3].m_mtx);
}

TEST_F(gxVertexTest, BadStreamsDrawNothing)
{
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
    // One element is enough: the lists below use index 0 alone, so a refused draw is due to the
    // stream and not to the index.
    const f32 positions[3] = {};
    GXSetArray(GX_VA_POS, positions, 12, sizeof(positions));
    // The first list announces 3 vertices of 2 bytes each, 6 in all, but only 4 bytes follow. The
    // last one ends after the first of the two count bytes.
    const struct {
        const char* mpWhat;
        std::vector<u8> m_list;
    } cases[] = {
        {"count beyond the list", {0x90, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00}},
        {"unknown command", {0x61, 0x00, 0x00, 0x00, 0x00}},
        {"unknown primitive", {0x88, 0x00, 0x01, 0x00, 0x00}},
        {"count cut off", {0x90, 0x00}},
    };
    for (const auto& c : cases) {
        GXCallDisplayList(c.m_list.data(), static_cast<u32>(c.m_list.size()));
        // The captured draws are not cleared between cases, so a draw that slips through also
        // fails the checks after it.
        EXPECT_TRUE(m_capture.m_draws.empty()) << c.mpWhat;
    }
    // Immediate mode: too few writes, a writer outside GXBegin, a bad primitive.
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    // Three vertices are announced and one is written, so GXEnd has to drop the batch.
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    GXPosition3f32(0, 0, 0);
    GXEnd();
    GXPosition3f32(0, 0, 0);
    // The refused GXBegin must also leave the write and the GXEnd after it without effect.
    GXBegin(0x42, GX_VTXFMT0, 1);
    GXPosition3f32(0, 0, 0);
    GXEnd();
    EXPECT_TRUE(m_capture.m_draws.empty());
}

TEST_F(gxVertexTest, VerticesWithoutIndexUseTheCurrentMatrix)
{
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XY, GX_F32, 0);
    GXSetCurrentMtx(GX_PNMTX5);
    GXBegin(GX_POINTS, GX_VTXFMT0, 1);
    GXPosition2f32(3, 4);
    GXEnd();
    ASSERT_EQ(1u, m_capture.m_draws.size());
    const gxVertex& v = m_capture.m_draws[0].m_verts.at(0);
    EXPECT_EQ(static_cast<u32>(GX_PNMTX5), v.m_mtx);
    EXPECT_FLOAT_EQ(4.0f, v.m_pos[1]);
    // GX_POS_XY sends two components; the third is filled in as zero.
    EXPECT_FLOAT_EQ(0.0f, v.m_pos[2]);
    EXPECT_EQ(255, v.m_clr[0][0]);  // no colour sent: white
}

} // namespace

// Indices come from display lists read from files: one past the array refuses that draw, the rest of the list
// still runs. The arrays are heap blocks so a read past them is caught by the address checker.
TEST_F(gxVertexTest, IndexPastItsArrayRefusesTheDraw)
{
    const std::vector<f32> positions = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
    // Each colour repeats its index plus one, as x repeats the index in the positions, so a
    // decoded value tells which element was read.
    const std::vector<u8> colours = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4};
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
    GXSetVtxDesc(GX_VA_CLR0, GX_INDEX8);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    // 4 elements × 12 bytes = 48. Element 3 covers bytes 36 to 47, so a size of 44 still holds its
    // x and y but not its z, and must be refused.
    const u32 fullPositions = static_cast<u32>(positions.size() * sizeof(f32));
    const struct {
        u16 pos;
        u8 clr;
        u32 posBytes;
        bool drawn;
    } cases[] = {
        {3, 3, fullPositions, true},
        {4, 0, fullPositions, false},
        {0xFFFF, 0, fullPositions, false},
        {0, 4, fullPositions, false},
        {0, 255, fullPositions, false},
        {3, 0, fullPositions - 4, false}, // the last element is cut short
    };
    for (const auto& c : cases) {
        GXSetArray(GX_VA_POS, positions.data(), 12, c.posBytes);
        GXSetArray(GX_VA_CLR0, colours.data(), 4, static_cast<u32>(colours.size()));
        // The draw under test, then a good one.
        const std::vector<u8> list = {GX_POINTS, 0, 1, static_cast<u8>(c.pos >> 8), static_cast<u8>(c.pos), c.clr,
                                      GX_POINTS, 0, 1, 0, 1, 1};
        // Cleared for each case, so that the count below covers this list's draws alone.
        m_capture.m_draws.clear();
        testing::internal::CaptureStderr();
        GXCallDisplayList(list.data(), static_cast<u32>(list.size()));
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(c.drawn ? 2u : 1u, m_capture.m_draws.size()) << c.pos << " " << int(c.clr);
        // A good list must leave the error stream empty, and a refused draw has to be reported
        // there.
        EXPECT_EQ(c.drawn, err.empty()) << err;
        if (c.drawn) {
            EXPECT_FLOAT_EQ(3.0f, m_capture.m_draws[0].m_verts[0].m_pos[0]);
            EXPECT_EQ(4, m_capture.m_draws[0].m_verts[0].m_clr[0][0]);
        } else {
            // Position 0 means that the output begins with this text, not just that it contains
            // it.
            EXPECT_EQ(0u, err.find("Error: vertex attribute ")) << err;
        }
        // The last draw is the good one, with colour index 1 and so value 2. To find it after a
        // refusal, the decoder must still step over all 6 bytes of the first draw: 3 of header, 2
        // of position index and 1 of colour index.
        EXPECT_EQ(2, m_capture.m_draws.back().m_verts[0].m_clr[0][0]);
    }
}
