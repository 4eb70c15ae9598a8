// The OpenGL executor, headless through EGL and Mesa's software renderer: what lands in the EFB, read back.
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr u32 kWidth = 640;
constexpr u32 kHeight = 448;

// Pixels from the top left, y down; eye z from 0 (depth 0) to −1 (depth 1).
void SetPixelProjection()
{
    const f32 m[4][4] = {{2.0f / kWidth, 0, 0, -1}, {0, -2.0f / kHeight, 0, 1}, {0, 0, -1, -1}, {0, 0, 0, 1}};
    GXSetProjection(m, GX_ORTHOGRAPHIC);
}

class gxExecutorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gxHostDesc desc;
        desc.m_kind = gxBackendKind::Executor;
        desc.mbHeadless = true;
        sbReady = gxHostStartup(desc);
    }
    static void TearDownTestSuite() { gxHostShutdown(); }

    void SetUp() override
    {
        ASSERT_TRUE(sbReady) << "no headless OpenGL 3.3 context";
        GXInit(nullptr, 0);
        SetPixelProjection();
        GXClearVtxDesc();
        GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
        GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
        Clear(GXColor{0, 0, 0, 0}, 0xFFFFFF);
    }

    // Clears the whole EFB through a texture copy with clear.
    static void Clear(GXColor colour, u32 z)
    {
        static u8 scratch[32 * 32];
        GXSetCopyClear(colour, z);
        GXSetTexCopySrc(0, 0, kWidth, kHeight);
        GXSetTexCopyDst(8, 4, GX_CTF_R8, false);
        GXCopyTex(scratch, true);
    }

    // A rectangle of pixels [x0, x1) × [y0, y1) at eye depth −depth, wound clockwise on screen.
    static void Rect(f32 x0, f32 y0, f32 x1, f32 y1, f32 depth, GXColor c, bool clockwise = true)
    {
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        const f32 xs[4] = {x0, x1, x1, x0};
        const f32 ys[4] = {y0, y0, y1, y1};
        for (int k = 0; k < 4; ++k) {
            const int i = clockwise ? k : 3 - k;
            GXPosition3f32(xs[i], ys[i], -depth);
            GXColor4u8(c.r, c.g, c.b, c.a);
        }
        GXEnd();
    }

    static u32 Peek(u16 x, u16 y)
    {
        u32 c = 0;
        GXPeekARGB(x, y, &c);
        return c;
    }

    static u32 PeekZ(u16 x, u16 y)
    {
        u32 z = 0;
        GXPeekZ(x, y, &z);
        return z;
    }

    static bool sbReady;
};

bool gxExecutorTest::sbReady = false;

const GXColor kRed = {255, 0, 0, 255};
const GXColor kGreen = {0, 255, 0, 255};
const GXColor kBlue = {0, 0, 255, 255};

TEST_F(gxExecutorTest, TrianglesQuadsAndDisplayListsLandWhereExpected)
{
    // A triangle in the top-left corner: its right angle at the top left of the EFB.
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    GXPosition3f32(0, 0, 0);
    GXColor4u8(255, 0, 0, 255);
    GXPosition3f32(100, 0, 0);
    GXColor4u8(255, 0, 0, 255);
    GXPosition3f32(0, 100, 0);
    GXColor4u8(255, 0, 0, 255);
    GXEnd();
    // A quad list of two quads.
    Rect(200, 10, 220, 30, 0, kGreen);
    Rect(300, 400, 310, 448, 0, kBlue);
    // A display list of one indexed quad.
    const f32 positions[] = {500, 100, 0, 540, 100, 0, 540, 140, 0, 500, 140, 0};
    const u8 colours[] = {255, 255, 0, 255};
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
    GXSetVtxDesc(GX_VA_CLR0, GX_INDEX8);
    GXSetArray(GX_VA_POS, positions, 12, sizeof(positions));
    GXSetArray(GX_VA_CLR0, colours, 4, sizeof(colours));
    alignas(32) const u8 list[32] = {GX_QUADS, 0, 4, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0};
    GXCallDisplayList(list, sizeof(list));

    const struct {
        u16 x, y;
        u32 want;
    } cases[] = {
        {2, 2, 0xFFFF0000},     {97, 1, 0xFFFF0000},   {1, 97, 0xFFFF0000},   {60, 60, 0},
        {200, 10, 0xFF00FF00},  {219, 29, 0xFF00FF00}, {220, 29, 0},          {219, 30, 0},
        {199, 10, 0},           {300, 447, 0xFF0000FF}, {305, 399, 0},
        {500, 100, 0xFFFFFF00}, {539, 139, 0xFFFFFF00}, {540, 120, 0},        {520, 99, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, Peek(c.x, c.y)) << c.x << ", " << c.y;
}

TEST_F(gxExecutorTest, ViewportAndScissorCountFromTheTop)
{
    // The viewport squeezes the whole pixel space into its rectangle; the scissor then trims it.
    GXSetViewport(320, 0, 320, 224, 0, 1);
    Rect(0, 0, kWidth, kHeight, 0, kRed);
    EXPECT_EQ(0xFFFF0000u, Peek(320, 0));
    EXPECT_EQ(0xFFFF0000u, Peek(639, 223));
    EXPECT_EQ(0u, Peek(319, 0));
    EXPECT_EQ(0u, Peek(400, 224));

    GXSetViewport(0, 0, kWidth, kHeight, 0, 1);
    GXSetScissor(10, 300, 20, 40);
    Rect(0, 0, kWidth, kHeight, 0, kGreen);
    EXPECT_EQ(0xFF00FF00u, Peek(10, 300));
    EXPECT_EQ(0xFF00FF00u, Peek(29, 339));
    EXPECT_EQ(0u, Peek(30, 300));
    EXPECT_EQ(0u, Peek(10, 340));
    EXPECT_EQ(0u, Peek(10, 299));
}

TEST_F(gxExecutorTest, DepthTestAndUpdate)
{
    Rect(0, 0, 64, 64, 0.25f, kRed);
    const u32 z = PeekZ(10, 10);
    EXPECT_NEAR(0x3FFFFF, static_cast<s32>(z), 2);  // depth a quarter of the way
    EXPECT_EQ(0xFFFFFFu, PeekZ(100, 100));

    Rect(0, 0, 64, 64, 0.75f, kGreen);  // behind: rejected by GX_LEQUAL
    EXPECT_EQ(0xFFFF0000u, Peek(10, 10));

    GXSetZMode(true, GX_LEQUAL, false);
    Rect(0, 0, 64, 64, 0.1f, kBlue);  // in front, but does not write depth
    EXPECT_EQ(0xFF0000FFu, Peek(10, 10));
    EXPECT_EQ(z, PeekZ(10, 10));

    GXSetZMode(true, GX_GREATER, true);
    Rect(0, 0, 64, 64, 0.5f, kGreen);  // behind, and GX_GREATER lets it through
    EXPECT_EQ(0xFF00FF00u, Peek(10, 10));
    EXPECT_NEAR(0x7FFFFF, static_cast<s32>(PeekZ(10, 10)), 2);

    GXSetZMode(false, GX_NEVER, true);  // no compare: drawn, depth untouched
    Rect(0, 0, 64, 64, 0.9f, kRed);
    EXPECT_EQ(0xFFFF0000u, Peek(10, 10));
    EXPECT_NEAR(0x7FFFFF, static_cast<s32>(PeekZ(10, 10)), 2);
}

TEST_F(gxExecutorTest, BlendModes)
{
    const GXColor dst = {100, 100, 100, 255};
    const GXColor src = {50, 150, 30, 128};
    const struct {
        const char* mpName;
        u32 m_type, m_src, m_dst;
        u8 m_want[3];
    } cases[] = {
        {"none", GX_BM_NONE, GX_BL_ONE, GX_BL_ONE, {50, 150, 30}},
        {"alpha", GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, {75, 125, 65}},
        {"additive", GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, {150, 250, 130}},
        {"luminance", GX_BM_BLEND, GX_BL_DSTCLR, GX_BL_ZERO, {20, 59, 12}},
        {"subtract", GX_BM_SUBTRACT, GX_BL_ONE, GX_BL_ZERO, {50, 0, 70}},
    };
    for (const auto& c : cases) {
        GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
        Rect(0, 0, 8, 8, 0, dst);
        GXSetBlendMode(c.m_type, c.m_src, c.m_dst, GX_LO_CLEAR);
        Rect(0, 0, 8, 8, 0, src);
        const u32 p = Peek(4, 4);
        EXPECT_NEAR(c.m_want[0], static_cast<int>((p >> 16) & 255), 1) << c.mpName;
        EXPECT_NEAR(c.m_want[1], static_cast<int>((p >> 8) & 255), 1) << c.mpName;
        EXPECT_NEAR(c.m_want[2], static_cast<int>(p & 255), 1) << c.mpName;
    }
}

TEST_F(gxExecutorTest, CullModesTakeClockwiseAsFront)
{
    const struct {
        u32 m_mode;
        bool mbClockwiseDrawn, mbCounterDrawn;
    } cases[] = {
        {GX_CULL_NONE, true, true},
        {GX_CULL_BACK, true, false},
        {GX_CULL_FRONT, false, true},
        {GX_CULL_ALL, false, false},
    };
    for (const auto& c : cases) {
        Clear(GXColor{0, 0, 0, 0}, 0xFFFFFF);
        GXSetCullMode(c.m_mode);
        Rect(0, 0, 8, 8, 0, kRed, true);
        Rect(10, 0, 18, 8, 0, kRed, false);
        EXPECT_EQ(c.mbClockwiseDrawn, Peek(4, 4) != 0) << c.m_mode;
        EXPECT_EQ(c.mbCounterDrawn, Peek(14, 4) != 0) << c.m_mode;
    }
}

TEST_F(gxExecutorTest, ColourAndAlphaMasksAndAlphaCompare)
{
    Rect(0, 0, 8, 8, 0, GXColor{10, 20, 30, 40});
    GXSetColorUpdate(false);
    Rect(0, 0, 8, 8, 0, GXColor{200, 200, 200, 200});
    EXPECT_EQ(0xC80A141Eu, Peek(4, 4));  // only alpha written
    GXSetColorUpdate(true);
    GXSetAlphaUpdate(false);
    Rect(0, 0, 8, 8, 0, GXColor{1, 2, 3, 4});
    EXPECT_EQ(0xC8010203u, Peek(4, 4));  // only colour written

    GXSetAlphaUpdate(true);
    GXSetAlphaCompare(GX_GREATER, 128, GX_AOP_AND, GX_ALWAYS, 0);
    Rect(10, 0, 18, 8, 0, GXColor{255, 0, 0, 100});  // discarded
    Rect(20, 0, 28, 8, 0, GXColor{255, 0, 0, 200});
    EXPECT_EQ(0u, Peek(14, 4));
    EXPECT_EQ(0xC8FF0000u, Peek(24, 4));
    EXPECT_EQ(0xFFFFFFu, PeekZ(14, 4));  // a discarded pixel leaves depth alone
    GXSetAlphaCompare(GX_LESS, 50, GX_AOP_OR, GX_GREATER, 150);
    Rect(30, 0, 38, 8, 0, GXColor{0, 255, 0, 100});  // neither: discarded
    Rect(40, 0, 48, 8, 0, GXColor{0, 255, 0, 20});
    EXPECT_EQ(0u, Peek(34, 4));
    EXPECT_EQ(0x1400FF00u, Peek(44, 4));
}

TEST_F(gxExecutorTest, TextureCopyFormatsAndClear)
{
    Rect(0, 0, 8, 4, 0.5f, GXColor{0x12, 0x34, 0x56, 0x78});
    const struct {
        u32 m_fmt;
        std::vector<u8> m_first;  // the first texel's bytes
    } cases[] = {
        {GX_TF_RGBA8, {0x78, 0x12}},
        {GX_TF_RGB565, {0x11, 0xAA}},
        {GX_TF_RGB5A3, {0x31, 0x35}},
        {GX_TF_IA8, {0x78, 0x37}},
        {GX_TF_I8, {0x37}},
        {GX_CTF_A8, {0x78}},
        {GX_CTF_R8, {0x12}},
    };
    for (const auto& c : cases) {
        alignas(32) u8 dest[128] = {};
        GXSetTexCopySrc(0, 0, 8, 4);
        GXSetTexCopyDst(8, 4, c.m_fmt, false);
        GXCopyTex(dest, false);
        for (size_t i = 0; i < c.m_first.size(); ++i)
            EXPECT_EQ(c.m_first[i], dest[i]) << "format 0x" << std::hex << c.m_fmt << " byte " << i;
    }
    // A format the copy cannot write leaves the destination alone.
    alignas(32) u8 untouched[64] = {};
    GXSetTexCopyDst(8, 4, GX_TF_CMPR, false);
    GXCopyTex(untouched, false);
    EXPECT_EQ(std::vector<u8>(64, 0), std::vector<u8>(untouched, untouched + 64));
    // RGBA8 keeps green and blue in the tile's second half.
    alignas(32) u8 rgba[64] = {};
    GXSetTexCopyDst(4, 4, GX_TF_RGBA8, false);
    GXCopyTex(rgba, false);
    EXPECT_EQ(0x34, rgba[32]);
    EXPECT_EQ(0x56, rgba[33]);

    // Clear after copy: colour masked off, so only alpha and depth are cleared in the copied rectangle.
    GXSetCopyClear(GXColor{9, 9, 9, 9}, 0x123456);
    GXSetColorUpdate(false);
    GXSetTexCopySrc(0, 0, 4, 4);
    GXCopyTex(rgba, true);
    EXPECT_EQ(0x09123456u, Peek(0, 0));
    EXPECT_EQ(0x123456u, PeekZ(3, 3));
    EXPECT_EQ(0x78123456u, Peek(4, 0));  // outside the rectangle
    GXSetColorUpdate(true);
    GXSetZMode(true, GX_LEQUAL, false);
    GXCopyTex(rgba, true);
    EXPECT_EQ(0x09090909u, Peek(0, 0));
    EXPECT_EQ(0x123456u, PeekZ(0, 0));
}

TEST_F(gxExecutorTest, BoxFilterCopyAveragesTwoByTwo)
{
    // A 4 × 4 source of four 2 × 2 blocks; each block has two colours in a checker.
    for (u32 y = 0; y < 4; ++y) {
        for (u32 x = 0; x < 4; ++x) {
            const u8 v = static_cast<u8>(((x ^ y) & 1) ? 200 : 100) + static_cast<u8>((x / 2 + 2 * (y / 2)) * 10);
            GXPokeARGB(static_cast<u16>(x), static_cast<u16>(y), 0xFF000000u | v << 16 | v << 8 | v);
        }
    }
    alignas(32) u8 tile[64] = {};
    GXSetTexCopySrc(0, 0, 4, 4);
    GXSetTexCopyDst(2, 2, GX_TF_RGBA8, true);
    GXCopyTex(tile, false);
    // Texel (x, y) of the 4 × 4 tile is at 2 × (4y + x): alpha, red; green and blue 32 bytes on.
    const u8 want[2][2] = {{150, 160}, {170, 180}};
    for (u32 y = 0; y < 2; ++y) {
        for (u32 x = 0; x < 2; ++x) {
            const u32 i = 2 * (4 * y + x);
            EXPECT_EQ(255, tile[i]);
            EXPECT_EQ(want[y][x], tile[i + 1]) << x << ", " << y;
            EXPECT_EQ(want[y][x], tile[32 + i + 1]) << x << ", " << y;
        }
    }
    EXPECT_EQ(0, tile[2 * 2 + 1]);  // past the 2 × 2 copy: zero
}

TEST_F(gxExecutorTest, PeekAndPokeHonourTheMasks)
{
    GXPokeARGB(5, 6, 0x80112233);
    EXPECT_EQ(0x80112233u, Peek(5, 6));
    GXPokeColorUpdate(false);
    GXPokeARGB(5, 6, 0xFFFFFFFF);
    EXPECT_EQ(0xFF112233u, Peek(5, 6));  // only alpha
    GXPokeColorUpdate(true);
    GXPokeAlphaUpdate(false);
    GXPokeARGB(5, 6, 0x00445566);
    EXPECT_EQ(0xFF445566u, Peek(5, 6));
    GXPokeAlphaUpdate(true);
    // Poked pixels reach copies too.
    static u8 xfb[4];
    GXCopyDisp(xfb, false);
    u32 w = 0, h = 0;
    const std::vector<u32> shown = gxHostReadXfb(xfb, &w, &h);
    ASSERT_EQ(kWidth, w);
    EXPECT_EQ(0xFF445566u, shown[6 * w + 5]);

    // A poked depth is what the depth test sees.
    GXPokeZ(20, 20, 0x100000);
    EXPECT_EQ(0x100000u, PeekZ(20, 20));
    Rect(16, 16, 24, 24, 0.5f, kRed);
    EXPECT_EQ(0u, Peek(20, 20));
    EXPECT_EQ(0xFFFF0000u, Peek(21, 20));
    // Outside the EFB: nothing happens, peeks read zero.
    GXPokeARGB(kWidth, 0, 0xFFFFFFFF);
    EXPECT_EQ(0u, Peek(kWidth, 0));
}

TEST_F(gxExecutorTest, DisplayCopyScalesRectangleAndClears)
{
    Rect(0, 0, kWidth, 10, 0, kRed);            // top band
    Rect(0, kHeight - 10, kWidth, kHeight, 0, kBlue);  // bottom band
    static u8 xfb[16];
    GXSetCopyClear(GXColor{0, 64, 0, 255}, 0xFFFFFF);
    GXSetDispCopySrc(0, 0, kWidth, kHeight);
    GXSetDispCopyDst(kWidth, 510);
    EXPECT_EQ(510u, GXSetDispCopyYScale(GXGetYScaleFactor(kHeight, 510)));
    GXCopyDisp(xfb, true);
    u32 w = 0, h = 0;
    const std::vector<u32> picture = gxHostReadXfb(xfb, &w, &h);
    ASSERT_EQ(kWidth, w);
    ASSERT_EQ(510u, h);
    EXPECT_EQ(0xFFFF0000u, picture[5 * w + 100]);           // top stays at the top
    EXPECT_EQ(0xFF0000FFu, picture[(h - 3) * w + 100]);      // bottom at the bottom
    EXPECT_EQ(0u, picture[(h / 2) * w + 100] & 0x00FFFFFF);  // the cleared middle was black
    EXPECT_EQ(0xFF004000u, Peek(100, 5));                    // the copy cleared the EFB
    // A source rectangle: the lower-right quarter, unscaled.
    Rect(320, 224, 330, 234, 0, kGreen);
    GXSetDispCopySrc(320, 224, 320, 224);
    GXSetDispCopyYScale(1.0f);
    GXCopyDisp(xfb, false);
    const std::vector<u32> quarter = gxHostReadXfb(xfb, &w, &h);
    ASSERT_EQ(224u, h);
    EXPECT_EQ(0xFF00FF00u, quarter[0]);
    EXPECT_EQ(0xFF004000u, quarter[20 * w + 20]);
}

TEST_F(gxExecutorTest, MatrixSlotsPerVertexAndTheCurrentMatrix)
{
    const f32 right[3][4] = {{1, 0, 0, 100}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    const f32 down[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 50}, {0, 0, 1, 0}};
    GXLoadPosMtxImm(right, GX_PNMTX1);
    GXLoadPosMtxImm(down, GX_PNMTX9);
    // Per-vertex matrix index.
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_PNMTXIDX, GX_DIRECT);
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    const f32 xs[4] = {0, 10, 10, 0}, ys[4] = {0, 0, 10, 10};
    GXBegin(GX_QUADS, GX_VTXFMT0, 8);
    for (u8 mtx : {u8(GX_PNMTX1), u8(GX_PNMTX9)}) {
        for (int i = 0; i < 4; ++i) {
            GXMatrixIndex1u8(mtx);
            GXPosition3f32(xs[i], ys[i], 0);
            GXColor4u8(255, 0, 0, 255);
        }
    }
    GXEnd();
    EXPECT_EQ(0xFFFF0000u, Peek(105, 5));
    EXPECT_EQ(0xFFFF0000u, Peek(5, 55));
    EXPECT_EQ(0u, Peek(5, 5));
    // Without a matrix index the current matrix applies.
    GXSetVtxDesc(GX_VA_PNMTXIDX, GX_NONE);
    GXSetCurrentMtx(GX_PNMTX9);
    Rect(200, 0, 210, 10, 0, kGreen);
    EXPECT_EQ(0xFF00FF00u, Peek(205, 55));
}

TEST_F(gxExecutorTest, PerspectiveDepthMatchesProject)
{
    // 90 degrees, aspect 640/448, near 1, far 101, as GX keeps a perspective.
    const f32 n = 1, f = 101;
    const f32 m[4][4] = {{448.0f / 640.0f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -n / (f - n), -f * n / (f - n)}, {0, 0, -1, 0}};
    GXSetProjection(m, GX_PERSPECTIVE);
    GXSetCullMode(GX_CULL_NONE);
    const f32 z = -3.0f;
    GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, 4);
    const f32 corner[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (const auto& c : corner) {
        GXPosition3f32(c[0], c[1], z);
        GXColor4u8(0, 0, 255, 255);
    }
    GXEnd();
    const f32 identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    f32 p[7], vp[6], sx, sy, sz;
    GXGetProjectionv(p);
    GXGetViewportv(vp);
    GXProject(1, 1, z, identity, p, vp, &sx, &sy, &sz);
    // The square spans a third of the height around the centre; its depth is what GXProject says.
    EXPECT_NEAR(224.0f - 224.0f / 3.0f, sy, 0.01f);
    EXPECT_EQ(0xFF0000FFu, Peek(320, 224));
    EXPECT_EQ(0xFF0000FFu, Peek(320, static_cast<u16>(sy) + 1));
    EXPECT_EQ(0u, Peek(320, static_cast<u16>(sy) - 2));
    EXPECT_NEAR(sz * 16777215.0f, static_cast<f32>(PeekZ(320, 224)), 64.0f);
}

TEST_F(gxExecutorTest, StripsAndFansKeepTheirWinding)
{
    // With back faces culled, a strip and a fan given clockwise draw every triangle.
    GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, 4);
    const f32 strip[4][2] = {{0, 0}, {20, 0}, {0, 20}, {20, 20}};
    for (const auto& v : strip) {
        GXPosition3f32(v[0], v[1], 0);
        GXColor4u8(255, 0, 0, 255);
    }
    GXEnd();
    GXBegin(GX_TRIANGLEFAN, GX_VTXFMT0, 4);
    const f32 fan[4][2] = {{100, 0}, {120, 0}, {120, 20}, {100, 20}};
    for (const auto& v : fan) {
        GXPosition3f32(v[0], v[1], 0);
        GXColor4u8(0, 255, 0, 255);
    }
    GXEnd();
    for (u16 at : {u16(3), u16(16)}) {
        EXPECT_EQ(0xFFFF0000u, Peek(at, at)) << at;
        EXPECT_EQ(0xFF00FF00u, Peek(static_cast<u16>(100 + at), at)) << at;
    }
}

} // namespace
