// The OpenGL executor, headless through EGL and Mesa's software renderer: what lands in the EFB, read back.
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"
#include "tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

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
        // Texels written where an earlier test's were are seen only after an invalidation.
        GXInvalidateTexAll();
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
        GXClearVtxDesc();
        GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
        GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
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

    // A rectangle with texture coordinates (s0, t0) at the top left to (s1, t1) at the bottom right.
    static void TexturedRect(f32 x0, f32 y0, f32 x1, f32 y1, f32 s0, f32 t0, f32 s1, f32 t1, GXColor c = kWhite)
    {
        GXClearVtxDesc();
        GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
        GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
        GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        const f32 xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
        const f32 ss[4] = {s0, s1, s1, s0}, ts[4] = {t0, t0, t1, t1};
        for (int i = 0; i < 4; ++i) {
            GXPosition3f32(xs[i], ys[i], 0);
            GXColor4u8(c.r, c.g, c.b, c.a);
            GXTexCoord2f32(ss[i], ts[i]);
        }
        GXEnd();
    }

    // Draws a width × height square of `c` at the EFB's top left with one stage showing the rasterised colour,
    // and copies it into `pDest` as RGBA8 texels.
    static void CopySquare(GXColor c, u8* pDest, u16 width, u16 height)
    {
        GXSetNumTevStages(1);
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
        GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
        Rect(0, 0, width, height, 0, c);
        GXSetTexCopySrc(0, 0, width, height);
        GXSetTexCopyDst(width, height, GX_TF_RGBA8, false);
        GXCopyTex(pDest, false);
    }

    // The 4 x 4 RGBA8 texture `rgba` clamped and sampled nearest, bound to map 0 through `pObj`.
    static void LoadRgba8Nearest(const std::vector<u8>& rgba, GXTexObj* pObj)
    {
        GXInitTexObj(pObj, rgba.data(), 4, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, false);
        GXInitTexObjLOD(pObj, GX_NEAR, GX_NEAR, 0, 0, 0, false, false, GX_ANISO_1);
        GXLoadTexObj(pObj, GX_TEXMAP0);
    }
    // One generator (texture coordinate 0 as it is) and one stage showing map 0's colour and alpha.
    static void ShowTexture()
    {
        GXSetNumTexGens(1);
        GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
        GXSetNumTevStages(1);
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
        GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
    }

    static constexpr GXColor kWhite = {255, 255, 255, 255};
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

TEST_F(gxExecutorTest, ADepthClearHoldsForTheDrawsThatTestDepth)
{
    // A clear's depth is put off while the draws after it do not test depth, and seen by the first that does.
    Rect(0, 0, 64, 64, 0.25f, kRed);
    Clear(GXColor{0, 0, 0, 255}, 0xFFFFFF);
    GXSetZMode(false, GX_LEQUAL, true);
    Rect(0, 0, 32, 64, 0.5f, kBlue);
    GXSetZMode(true, GX_LEQUAL, true);
    Rect(16, 0, 64, 64, 0.5f, kGreen);  // behind the old depth, in front of the clear
    EXPECT_EQ(0xFF0000FFu, Peek(8, 8));
    EXPECT_EQ(0xFF00FF00u, Peek(24, 8));
    EXPECT_EQ(0xFF00FF00u, Peek(48, 8));
    EXPECT_EQ(0xFFFFFFu, PeekZ(8, 8));
    EXPECT_NEAR(0x7FFFFF, static_cast<s32>(PeekZ(48, 8)), 2);

    // A clear that leaves the depth keeps the clear still pending.
    Clear(GXColor{0, 0, 0, 255}, 0xFFFFFF);
    GXSetZMode(false, GX_LEQUAL, true);
    Rect(0, 0, 8, 8, 0.5f, kBlue);
    GXSetZMode(false, GX_LEQUAL, false);
    Clear(GXColor{0, 0, 0, 255}, 0);
    GXSetZMode(true, GX_LEQUAL, true);
    Rect(0, 0, 64, 64, 0.75f, kRed);
    EXPECT_EQ(0xFFFF0000u, Peek(48, 8));
    EXPECT_NEAR(0xBFFFFF, static_cast<s32>(PeekZ(48, 8)), 2);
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

namespace {

// Byte channels of 0xAARRGGBB.
int Chan(u32 argb, int shift)
{
    return static_cast<int>((argb >> shift) & 255);
}

void ExpectNearArgb(u32 want, u32 got, int tolerance, const std::string& what)
{
    for (int shift : {24, 16, 8, 0})
        EXPECT_NEAR(Chan(want, shift), Chan(got, shift), tolerance) << what << " byte at bit " << shift << " of 0x"
                                                                     << std::hex << got;
}

// Fills `texels` with one repeated pattern of `unit` bytes.
std::vector<u8> Repeat(std::vector<u8> unit, size_t size)
{
    std::vector<u8> out(size);
    for (size_t i = 0; i < size; ++i)
        out[i] = unit[i % unit.size()];
    return out;
}

TEST_F(gxExecutorTest, TexturedQuadInEveryFormat)
{
    const struct {
        const char* mpName;
        u32 m_format;
        std::vector<u8> m_unit;  // repeated over the texels
        u32 m_want;              // 0xAARRGGBB
    } cases[] = {
        {"I4", GX_TF_I4, {0x77}, 0x77777777},
        {"I8", GX_TF_I8, {0x80}, 0x80808080},
        {"IA8", GX_TF_IA8, {0x40, 0x90}, 0x40909090},
        {"RGB565", GX_TF_RGB565, {0xF8, 0x00}, 0xFFFF0000},
        {"RGB5A3", GX_TF_RGB5A3, {0x80, 0x1F}, 0xFF0000FF},
        {"RGB5A3 translucent", GX_TF_RGB5A3, {0x4F, 0x00}, 0x92FF0000},
        {"CMPR", GX_TF_CMPR, {0x07, 0xE0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 0xFF00FF00},
        {"C8", GX_TF_C8, {5}, 0xFFFF0000},
    };
    std::vector<u8> palette(2 * 16, 0);
    palette[10] = 0xFC;  // entry 5: opaque red
    GXTlutObj tlut;
    GXInitTlutObj(&tlut, palette.data(), GX_TL_RGB5A3, 16);
    GXLoadTlut(&tlut, GX_TLUT2);
    ShowTexture();
    for (const auto& c : cases) {
        // Each case's texels may land where the last case's were: new texels at an old address need an
        // invalidation, as on the console.
        const std::vector<u8> texels = Repeat(c.m_unit, 8 * 8 * 4);
        GXInvalidateTexAll();
        GXTexObj obj;
        if (c.m_format == GX_TF_C8)
            GXInitTexObjCI(&obj, texels.data(), 8, 8, c.m_format, GX_CLAMP, GX_CLAMP, false, GX_TLUT2);
        else
            GXInitTexObj(&obj, texels.data(), 8, 8, c.m_format, GX_CLAMP, GX_CLAMP, false);
        GXLoadTexObj(&obj, GX_TEXMAP0);
        TexturedRect(0, 0, 32, 32, 0, 0, 1, 1);
        EXPECT_EQ(c.m_want, Peek(16, 16)) << c.mpName;
    }
    // RGBA8: texel (0, 0) red at the top left, texel (3, 3) blue at the bottom right.
    std::vector<u8> rgba(64, 0);
    rgba[0] = 0xFF, rgba[1] = 0xFF;                 // (0, 0): alpha, red
    rgba[30] = 0xFF, rgba[32 + 31] = 0xFF;          // (3, 3): alpha, blue
    GXInvalidateTexAll();
    GXTexObj obj;
    LoadRgba8Nearest(rgba, &obj);
    TexturedRect(0, 0, 32, 32, 0, 0, 1, 1);
    EXPECT_EQ(0xFFFF0000u, Peek(2, 2));
    EXPECT_EQ(0xFF0000FFu, Peek(30, 30));
    EXPECT_EQ(0u, Peek(30, 2));
}

TEST_F(gxExecutorTest, WrapModesAndFilters)
{
    // A 4 × 4 RGBA8 texture whose first column is red, the rest black; magnified to 16 pixels a texel.
    std::vector<u8> rgba(64, 0);
    for (u32 y = 0; y < 4; ++y) {
        rgba[2 * (4 * y)] = 0xFF;
        rgba[2 * (4 * y) + 1] = 0xFF;
        for (u32 x = 1; x < 4; ++x)
            rgba[2 * (4 * y + x)] = 0xFF;
    }
    ShowTexture();
    const struct {
        const char* mpName;
        u32 m_wrap, m_filter;
        u16 m_x;
        int m_red;  // expected red, ±8
    } cases[] = {
        {"repeat past 1", GX_REPEAT, GX_NEAR, 66, 255},   // s just above 1: texel 0 again
        {"clamp past 1", GX_CLAMP, GX_NEAR, 66, 0},       // the last texel
        {"near at a texel edge", GX_CLAMP, GX_NEAR, 16, 0},
        {"linear at a texel edge", GX_CLAMP, GX_LINEAR, 16, 120},
        {"linear clamp at the left", GX_CLAMP, GX_LINEAR, 0, 255},
        {"linear repeat at the left", GX_REPEAT, GX_LINEAR, 0, 135},
    };
    for (const auto& c : cases) {
        GXTexObj obj;
        GXInitTexObj(&obj, rgba.data(), 4, 4, GX_TF_RGBA8, GX_REPEAT, GX_REPEAT, false);
        GXInitTexObjWrapMode(&obj, c.m_wrap, c.m_wrap);
        GXInitTexObjFilter(&obj, c.m_filter, c.m_filter);
        GXLoadTexObj(&obj, GX_TEXMAP0);
        TexturedRect(0, 0, 128, 16, 0, 0, 2, 0.25f);
        EXPECT_NEAR(c.m_red, Chan(Peek(c.m_x, 8), 16), 8) << c.mpName;
    }
}

TEST_F(gxExecutorTest, MipLevelsAreSampledAndCutAtTheByteSize)
{
    // 8 × 8 RGB565: level 0 red, level 1 (4 × 4) blue. A 2 × 2 level would need a whole tile past the texels'
    // 170 bytes, so it is not read (the buffer ends there: reading it would be caught).
    std::vector<u8> texels = Repeat({0xF8, 0x00}, 128);
    const std::vector<u8> blue = Repeat({0x00, 0x1F}, 32);
    texels.insert(texels.end(), blue.begin(), blue.end());
    texels.resize(170, 0);
    ShowTexture();
    GXTexObj obj;
    GXInitTexObj(&obj, texels.data(), 8, 8, GX_TF_RGB565, GX_CLAMP, GX_CLAMP, true);
    GXInitTexObjLOD(&obj, GX_NEAR_MIP_NEAR, GX_NEAR, 0, 3, 0, false, false, GX_ANISO_1);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    TexturedRect(0, 0, 8, 8, 0, 0, 1, 1);    // one texel a pixel: level 0
    TexturedRect(20, 0, 24, 4, 0, 0, 1, 1);  // two texels a pixel: level 1
    TexturedRect(30, 0, 31, 1, 0, 0, 1, 1);  // eight a pixel: the smallest level there is, level 1
    EXPECT_EQ(0xFFFF0000u, Peek(4, 4));
    EXPECT_EQ(0xFF0000FFu, Peek(22, 2));
    EXPECT_EQ(0xFF0000FFu, Peek(30, 0));
    // Without mip filtering the minified texture stays level 0.
    GXInitTexObjFilter(&obj, GX_NEAR, GX_NEAR);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    TexturedRect(40, 0, 44, 4, 0, 0, 1, 1);
    EXPECT_EQ(0xFFFF0000u, Peek(42, 2));
}

TEST_F(gxExecutorTest, TexturesSmallerThanATileShowOnlyTheirOwnBytes)
{
    // A texture smaller than one tile owns height × row bytes, not the whole tile; what follows in memory
    // (0xAB here) belongs to something else and must not show. Each texel is magnified to 16 × 16 pixels.
    std::vector<u8> rgba8(64, 0xAB);
    const u8 ownRgba8[4] = {0xFF, 0x80, 0x40, 0x20}; // texel (0, 0): alpha, red; its green and blue are past
    std::copy(ownRgba8, ownRgba8 + 4, rgba8.begin());
    std::vector<u8> i4(32, 0xAB);
    i4[0] = 0x9F;  // row 0: 9, F; row 1 would start at byte 4
    i4[1] = 0x5A;  // texels 2 and 3 of row 0, outside the texture
    ShowTexture();
    // Each texture drawn at 16 pixels a texel from (x, 0), point sampled.
    auto draw = [](const std::vector<u8>& texels, u16 size, u32 format, f32 x) {
        GXTexObj obj;
        GXInitTexObj(&obj, texels.data(), size, size, format, GX_CLAMP, GX_CLAMP, false);
        GXInitTexObjLOD(&obj, GX_NEAR, GX_NEAR, 0, 0, 0, false, false, GX_ANISO_1);
        GXLoadTexObj(&obj, GX_TEXMAP0);
        TexturedRect(x, 0, x + 16.0f * size, 16.0f * size, 0, 0, 1, 1);
    };
    draw(rgba8, 1, GX_TF_RGBA8, 0);
    EXPECT_EQ(0xFF800000u, Peek(8, 8)) << "1x1 RGBA8";
    draw(i4, 2, GX_TF_I4, 32);
    EXPECT_EQ(0x99999999u, Peek(40, 8)) << "2x2 I4 (0, 0)";
    EXPECT_EQ(0xFFFFFFFFu, Peek(56, 8)) << "2x2 I4 (1, 0)";
    EXPECT_EQ(0u, Peek(40, 24)) << "2x2 I4 (0, 1)";
    EXPECT_EQ(0u, Peek(56, 24)) << "2x2 I4 (1, 1)";
}

TEST_F(gxExecutorTest, TextureTimesRasterisedColourAndKonst)
{
    const std::vector<u8> grey = Repeat({0x80}, 32);  // 8 × 4 I8 of 128
    GXTexObj obj;
    GXInitTexObj(&obj, grey.data(), 8, 4, GX_TF_I8, GX_CLAMP, GX_CLAMP, false);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    ShowTexture();
    // Stage 0: texture × rasterised colour; stage 1: that × constant colour 1 (alpha: × its blue byte).
    GXSetNumTevStages(2);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
    GXSetTevOrder(1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    GXSetTevColorIn(1, GX_CC_ZERO, GX_CC_CPREV, GX_CC_KONST, GX_CC_ZERO);
    GXSetTevAlphaIn(1, GX_CA_ZERO, GX_CA_APREV, GX_CA_KONST, GX_CA_ZERO);
    GXSetTevKColor(GX_KCOLOR1, GXColor{255, 128, 64, 0});
    GXSetTevKColorSel(1, GX_TEV_KCSEL_K1);
    GXSetTevKAlphaSel(1, GX_TEV_KASEL_K1_B);
    TexturedRect(0, 0, 16, 16, 0, 0, 1, 1, GXColor{255, 128, 0, 200});
    // 128 × (255, 128, 0, 200) / 255, then × (255, 128, 64, 64) / 255.
    ExpectNearArgb(0x19802000, Peek(8, 8), 2, "two stages");
    // A fraction selection: 4/8 is 128.
    GXSetTevKColorSel(1, GX_TEV_KCSEL_4_8);
    GXSetTevKAlphaSel(1, GX_TEV_KASEL_8_8);
    TexturedRect(20, 0, 36, 16, 0, 0, 1, 1, GXColor{255, 255, 255, 255});
    ExpectNearArgb(0x80404040, Peek(28, 8), 2, "fractions");
}

TEST_F(gxExecutorTest, SubtractScaleBiasAndAlphaComparison)
{
    GXSetNumTexGens(0);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    GXSetTevColor(GX_TEVREG0, GXColor{200, 100, 50, 100});
    // Colour: C0 − rasterised colour, clamped. Alpha: the constant alpha where rasterised alpha > A0, else 0.
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_RASC, GX_CC_ONE, GX_CC_C0);
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_RASA, GX_CA_A0, GX_CA_KONST, GX_CA_ZERO);
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_COMP_A8_GT, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetTevKColor(GX_KCOLOR0, GXColor{0, 0, 0, 77});
    GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_K0_A);
    Rect(0, 0, 8, 8, 0, GXColor{50, 150, 20, 200});
    Rect(10, 0, 18, 8, 0, GXColor{50, 150, 20, 100});  // not greater
    EXPECT_EQ(0x4D96001Eu, Peek(4, 4));
    EXPECT_EQ(0x0096001Eu, Peek(14, 4));
    // Add with a half bias, halved; then scale 2 of an unclamped add; the colour comparison per channel.
    const struct {
        const char* mpName;
        u32 m_op, m_bias, m_scale;
        bool mbClamp;
        u32 m_want;
    } cases[] = {
        {"add, +half, /2", GX_TEV_ADD, GX_TB_ADDHALF, GX_CS_DIVIDE_2, true, 0x4DBDBD63},
        {"add, x2, clamped", GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, true, 0x4DFFFF8C},
        {"sub, -half", GX_TEV_SUB, GX_TB_SUBHALF, GX_CS_SCALE_1, true, 0x4D160000},
        {"rgb8 greater", GX_TEV_COMP_RGB8_GT, GX_TB_ZERO, GX_CS_SCALE_1, true, 0x4DC80032},
    };
    for (const auto& c : cases) {
        GXSetTevColorOp(GX_TEVSTAGE0, c.m_op, c.m_bias, c.m_scale, c.mbClamp, GX_TEVPREV);
        // Add: C0 + ras; comparison: ras > C0 per channel gives ONE·... (a = ras, b = C0, c = C0 itself).
        if (c.m_op >= GX_TEV_COMP_R8_GT)
            GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_C0, GX_CC_RASC, GX_CC_C0, GX_CC_ZERO);
        else
            GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_RASC, GX_CC_ONE, GX_CC_C0);
        Rect(20, 0, 28, 8, 0, GXColor{50, 150, 20, 200});
        ExpectNearArgb(c.m_want, Peek(24, 4), 1, c.mpName);
    }
}

TEST_F(gxExecutorTest, DrawsTheAlphaTestDiscardsEverywhereAreNotDrawn)
{
    // A white quad over black whose alpha comes from one stage, under an alpha test. Where no alpha the stage can
    // give passes the test, the quad changes no pixel and is not sent to OpenGL; where one might, it is drawn.
    struct Case {
        const char* mpName;
        u32 m_in[4];  // the stage's alpha inputs a, b, c, d
        u32 m_op = GX_TEV_ADD, m_bias = GX_TB_ZERO;
        bool mbClamp = true;
        u8 m_vertexAlpha = 0;
        u32 m_comp0 = GX_GREATER, m_comp1 = GX_ALWAYS, m_aop = GX_AOP_AND;
        u8 m_ref0 = 0;
        bool mbLit = false;    // channel alpha lit, from the vertex
        bool mbShows = false;
    };
    const Case cases[] = {
        {"vertex alpha 0", {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA}},
        {"vertex alpha 1", {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA}, GX_TEV_ADD, GX_TB_ZERO, true, 1,
         GX_GREATER, GX_ALWAYS, GX_AOP_AND, 0, false, true},
        {"texture alpha times 0", {GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO}},
        {"texture alpha over 0", {GX_CA_RASA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA}, GX_TEV_ADD, GX_TB_ZERO, true, 0,
         GX_GREATER, GX_ALWAYS, GX_AOP_AND, 0, false, true},
        {"konst added", {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST}, GX_TEV_ADD, GX_TB_ZERO, true, 0,
         GX_GREATER, GX_ALWAYS, GX_AOP_AND, 0, false, true},
        {"half added", {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA}, GX_TEV_ADD, GX_TB_ADDHALF, true, 0,
         GX_GREATER, GX_ALWAYS, GX_AOP_AND, 0, false, true},
        {"subtracted, clamped", {GX_CA_KONST, GX_CA_ZERO, GX_CA_RASA, GX_CA_ZERO}, GX_TEV_SUB},
        {"subtracted from 0, unclamped", {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA}, GX_TEV_SUB,
         GX_TB_SUBHALF, false},
        {"below 255 of 255", {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA}, GX_TEV_ADD, GX_TB_ZERO, true, 255,
         GX_LESS, GX_ALWAYS, GX_AOP_AND, 255},
        {"below 255 of 254", {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA}, GX_TEV_ADD, GX_TB_ZERO, true, 254,
         GX_LESS, GX_ALWAYS, GX_AOP_AND, 255, false, true},
        {"or always", {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA}, GX_TEV_ADD, GX_TB_ZERO, true, 0, GX_GREATER,
         GX_ALWAYS, GX_AOP_OR, 0, false, true},
        {"lit vertex alpha 0", {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA}, GX_TEV_ADD, GX_TB_ZERO, true, 0,
         GX_GREATER, GX_ALWAYS, GX_AOP_AND, 0, true},
        {"comparison adding 0", {GX_CA_KONST, GX_CA_ZERO, GX_CA_RASA, GX_CA_ZERO}, GX_TEV_COMP_A8_GT},
        {"comparison adding konst", {GX_CA_KONST, GX_CA_ZERO, GX_CA_KONST, GX_CA_RASA}, GX_TEV_COMP_A8_GT,
         GX_TB_ZERO, true, 0, GX_GREATER, GX_ALWAYS, GX_AOP_AND, 0, false, true},
    };
    alignas(32) static u8 texels[64];
    std::fill(texels, texels + 64, 0xFF);  // opaque white
    GXTexObj obj;
    GXInitTexObj(&obj, texels, 4, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, false);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        GXSetNumTexGens(1);
        GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
        GXSetNumTevStages(1);
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ONE);
        GXSetTevAlphaIn(GX_TEVSTAGE0, c.m_in[0], c.m_in[1], c.m_in[2], c.m_in[3]);
        GXSetTevAlphaOp(GX_TEVSTAGE0, c.m_op, c.m_bias, GX_CS_SCALE_1, c.mbClamp, GX_TEVPREV);
        GXSetTevKColor(GX_KCOLOR0, GXColor{0, 0, 0, 1});
        GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_K0_A);
        GXSetChanCtrl(GX_ALPHA0, c.mbLit, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
        GXSetChanAmbColor(GX_ALPHA0, GXColor{255, 255, 255, 255});
        GXSetAlphaCompare(c.m_comp0, c.m_ref0, c.m_aop, c.m_comp1, 0);
        const f32 x = 20.0f * static_cast<f32>(i);
        const u64 draws = gxHostGetStats().m_drawCalls;
        TexturedRect(x, 0, x + 16, 16, 0, 0, 1, 1, GXColor{255, 255, 255, c.m_vertexAlpha});
        EXPECT_EQ(c.mbShows ? 0xFFFFFFu : 0u, Peek(static_cast<u16>(x + 8), 8) & 0xFFFFFFu) << c.mpName;
        EXPECT_EQ(c.mbShows ? draws + 1 : draws, gxHostGetStats().m_drawCalls) << c.mpName;
    }
    // A kept display list of an invisible quad is not drawn either, the first time nor when it is kept.
    const f32 positions[] = {500, 100, 0, 540, 100, 0, 540, 140, 0, 500, 140, 0};
    const u8 colours[] = {255, 255, 255, 0};
    GXSetNumTexGens(0);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetChanCtrl(GX_ALPHA0, false, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
    GXSetAlphaCompare(GX_GREATER, 0, GX_AOP_AND, GX_ALWAYS, 0);
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
    GXSetVtxDesc(GX_VA_CLR0, GX_INDEX8);
    GXSetArray(GX_VA_POS, positions, 12, sizeof(positions));
    GXSetArray(GX_VA_CLR0, colours, 4, sizeof(colours));
    alignas(32) const u8 list[32] = {GX_QUADS, 0, 4, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0};
    const u64 draws = gxHostGetStats().m_drawCalls;
    for (int call = 0; call < 2; ++call) {
        GXCallDisplayList(list, sizeof(list));
        EXPECT_EQ(0u, Peek(520, 120)) << "call " << call;
    }
    EXPECT_EQ(draws, gxHostGetStats().m_drawCalls);
}

// The movie's stages: three I8 planes (Y on map 0 through coordinate 0, U and V on maps 1 and 2 through
// coordinate 1) turned into colour by two unclamped stages, one clamped sum and a channel shuffle.
TEST_F(gxExecutorTest, MovieStagesTurnYuvPlanesIntoColour)
{
    std::vector<u8> y(32), u(32), v(32);
    GXTexObj objs[3];
    std::vector<u8>* planes[3] = {&y, &u, &v};
    for (int i = 0; i < 3; ++i) {
        GXInitTexObj(&objs[i], planes[i]->data(), 8, 4, GX_TF_I8, GX_CLAMP, GX_CLAMP, false);
        GXInitTexObjLOD(&objs[i], GX_NEAR, GX_NEAR, 0, 0, 0, false, false, GX_ANISO_1);
    }
    GXSetNumTexGens(2);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetNumTevStages(4);
    GXSetTevColorS10(GX_TEVREG0, GXColorS10{-90, 0, -114, 135});
    GXSetTevKColor(GX_KCOLOR0, GXColor{0x00, 0x00, 0xE2, 0x58});
    GXSetTevKColor(GX_KCOLOR1, GXColor{0xB3, 0x00, 0x00, 0xB6});
    GXSetTevKColor(GX_KCOLOR2, GXColor{0xFF, 0x00, 0xFF, 0x80});
    GXSetTevOrder(0, GX_TEXCOORD1, GX_TEXMAP1, GX_COLOR_NULL);
    GXSetTevColorIn(0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_C0);
    GXSetTevColorOp(0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, false, GX_TEVPREV);
    GXSetTevAlphaIn(0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_A0);
    GXSetTevAlphaOp(0, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1, false, GX_TEVPREV);
    GXSetTevKColorSel(0, GX_TEV_KCSEL_K0);
    GXSetTevKAlphaSel(0, GX_TEV_KASEL_K0_A);
    GXSetTevOrder(1, GX_TEXCOORD1, GX_TEXMAP2, GX_COLOR_NULL);
    GXSetTevColorIn(1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_CPREV);
    GXSetTevColorOp(1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, false, GX_TEVPREV);
    GXSetTevAlphaIn(1, GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_APREV);
    GXSetTevAlphaOp(1, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1, false, GX_TEVPREV);
    GXSetTevKColorSel(1, GX_TEV_KCSEL_K1);
    GXSetTevKAlphaSel(1, GX_TEV_KASEL_K1_A);
    GXSetTevOrder(2, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevColorIn(2, GX_CC_TEXC, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
    GXSetTevAlphaIn(2, GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
    GXSetTevOrder(3, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    GXSetTevColorIn(3, GX_CC_APREV, GX_CC_CPREV, GX_CC_KONST, GX_CC_ZERO);
    GXSetTevAlphaIn(3, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    GXSetTevKColorSel(3, GX_TEV_KCSEL_K2);

    const struct {
        u8 y, u, v;
    } cases[] = {{128, 128, 128}, {81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {235, 128, 128}, {16, 128, 128}};
    for (const auto& c : cases) {
        // The player rewrites the planes in place each frame and says so.
        std::fill(y.begin(), y.end(), c.y);
        std::fill(u.begin(), u.end(), c.u);
        std::fill(v.begin(), v.end(), c.v);
        for (int i = 0; i < 3; ++i) {
            gxHostTexelsChanged(planes[i]->data(), planes[i]->size());
            GXLoadTexObj(&objs[i], GX_TEXMAP0 + i);
        }
        TexturedRect(0, 0, 16, 16, 0, 0, 1, 1);
        const f64 r = c.y + 1.402 * (c.v - 128);
        const f64 g = c.y - 0.344 * (c.u - 128) - 0.714 * (c.v - 128);
        const f64 b = c.y + 1.772 * (c.u - 128);
        auto clamp = [](f64 x) { return static_cast<int>(x < 0 ? 0 : x > 255 ? 255 : x + 0.5); };
        const u32 p = Peek(8, 8);
        const std::string what = "yuv " + std::to_string(c.y) + " " + std::to_string(c.u) + " " + std::to_string(c.v);
        EXPECT_NEAR(clamp(r), Chan(p, 16), 3) << what;
        EXPECT_NEAR(clamp(g), Chan(p, 8), 3) << what;
        EXPECT_NEAR(clamp(b), Chan(p, 0), 3) << what;
    }
}

TEST_F(gxExecutorTest, CopyIntoACachedTextureShowsInTheNextDraw)
{
    alignas(32) static u8 texels[64];
    std::fill(texels, texels + 64, 0xFF);  // opaque white
    ShowTexture();
    GXTexObj obj;
    GXInitTexObj(&obj, texels, 4, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, false);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    TexturedRect(100, 0, 116, 16, 0, 0, 1, 1);
    EXPECT_EQ(0xFFFFFFFFu, Peek(108, 8));
    // Copy a green square of the EFB into the texels; the same object, loaded again, shows it.
    CopySquare(kGreen, texels, 4, 4);
    ShowTexture();
    GXLoadTexObj(&obj, GX_TEXMAP0);
    TexturedRect(100, 0, 116, 16, 0, 0, 1, 1);
    EXPECT_EQ(0xFF00FF00u, Peek(108, 8));
    // A write the layer is not told of keeps the cached texture; GXInvalidateTexAll drops it even for a map
    // that is not loaded again.
    std::fill(texels, texels + 64, 0x00);
    TexturedRect(100, 0, 116, 16, 0, 0, 1, 1);
    EXPECT_EQ(0xFF00FF00u, Peek(108, 8));
    GXInvalidateTexAll();
    TexturedRect(100, 0, 116, 16, 0, 0, 1, 1);
    EXPECT_EQ(0u, Peek(108, 8));
}

TEST_F(gxExecutorTest, InvalidationDecodesOnlyTexturesWhoseTexelsChanged)
{
    // Two frames' worth of the engine's habit: every texture invalidated once a frame. One texture keeps its
    // texels, one is rewritten in place between the frames, one holds a copy of the EFB.
    alignas(32) static u8 kept[64], rewritten[64], copied[64];
    std::fill(kept, kept + 64, 0xFF);       // opaque white
    std::fill(rewritten, rewritten + 64, 0xFF);
    std::fill(copied, copied + 64, 0x00);
    CopySquare(kBlue, copied, 4, 4);
    GXTexObj objs[3];
    u8* const texels[3] = {kept, rewritten, copied};
    for (int i = 0; i < 3; ++i)
        GXInitTexObj(&objs[i], texels[i], 4, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, false);
    const auto drawFrame = [&]() {
        ShowTexture();
        for (int i = 0; i < 3; ++i) {
            GXLoadTexObj(&objs[i], GX_TEXMAP0);
            TexturedRect(100.0f + 20.0f * i, 0, 116.0f + 20.0f * i, 16, 0, 0, 1, 1);
        }
        GXDrawDone();
    };
    drawFrame();
    EXPECT_EQ(0xFFFFFFFFu, Peek(108, 8));
    EXPECT_EQ(0xFFFFFFFFu, Peek(128, 8));
    EXPECT_EQ(0xFF0000FFu, Peek(148, 8));
    // The second frame: the same three are drawn from the cache, checked but not decoded.
    GXInvalidateTexAll();
    const gxHostStats before = gxHostGetStats();
    drawFrame();
    gxHostStats after = gxHostGetStats();
    EXPECT_EQ(before.m_textureDecodes, after.m_textureDecodes);
    EXPECT_EQ(before.m_textureChecks + 3, after.m_textureChecks);
    EXPECT_EQ(0xFFFFFFFFu, Peek(128, 8));
    EXPECT_EQ(0xFF0000FFu, Peek(148, 8));
    // The third: the rewritten texels are seen after the invalidation, and only they are decoded again.
    std::fill(rewritten, rewritten + 64, 0x00);  // RGBA8 tiles: alpha and red, then green and blue
    for (size_t t = 0; t < 16; ++t) {
        rewritten[2 * t] = 0xFF;       // alpha
        rewritten[2 * t + 1] = 0x00;   // red
        rewritten[32 + 2 * t] = 0xFF;  // green
    }
    GXInvalidateTexAll();
    drawFrame();
    const gxHostStats third = gxHostGetStats();
    EXPECT_EQ(after.m_textureDecodes + 1, third.m_textureDecodes);
    EXPECT_EQ(0xFFFFFFFFu, Peek(108, 8));
    EXPECT_EQ(0xFF00FF00u, Peek(128, 8));
    EXPECT_EQ(0xFF0000FFu, Peek(148, 8));
}

TEST_F(gxExecutorTest, CopiesIntoPartOfATextureConvertOnlyTheirPart)
{
    // An 8 x 8 texture whose top four rows copies write, frame after frame (as shadows are): its own texels are
    // decoded once, each copy is converted into its rows, and the rows below keep the texels. A copy this small is
    // made on the processor: neither it nor drawing with the texture draws a pass.
    alignas(32) static u8 texels[256];
    std::fill(texels, texels + 256, 0xFF);  // opaque white
    GXTexObj obj;
    GXInitTexObj(&obj, texels, 8, 8, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, false);
    const GXColor colours[] = {kRed, kGreen, kBlue};
    const u32 want[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    const u64 decodes = gxHostGetStats().m_textureDecodes;
    for (size_t frame = 0; frame < std::size(colours); ++frame) {
        const u64 passes = gxHostGetStats().m_passes;
        CopySquare(colours[frame], texels, 8, 4);
        ShowTexture();
        GXLoadTexObj(&obj, GX_TEXMAP0);
        TexturedRect(100, 0, 116, 16, 0, 0, 1, 1);
        GXDrawDone();
        EXPECT_EQ(passes, gxHostGetStats().m_passes) << "frame " << frame;
        EXPECT_EQ(want[frame], Peek(108, 4)) << "frame " << frame;
        EXPECT_EQ(0xFFFFFFFFu, Peek(108, 12)) << "frame " << frame;
        GXInvalidateTexAll();
    }
    EXPECT_EQ(decodes + 1, gxHostGetStats().m_textureDecodes);
}

TEST_F(gxExecutorTest, CopiesIntoScratchMemoryOnlyClear)
{
    // The engine's depth clear: a halved copy of the whole EFB with clear, colour writes off, into bytes nothing
    // reads. The depth is cleared, the colour stays, no pass is drawn and the bytes are never written.
    alignas(32) static u8 scratch[320 * 224];
    std::fill(scratch, scratch + sizeof(scratch), 0xAB);
    gxHostScratchTexels(scratch, sizeof(scratch));
    Rect(0, 0, 8, 8, 0.5f, kRed);
    ASSERT_NE(0xFFFFFFu, PeekZ(4, 4));
    const u64 passes = gxHostGetStats().m_passes;
    GXSetColorUpdate(false);
    GXSetAlphaUpdate(false);
    GXSetCopyClear(GXColor{0, 0, 255, 255}, 0xFFFFFF);
    GXSetTexCopySrc(0, 0, kWidth, kHeight);
    GXSetTexCopyDst(kWidth / 2, kHeight / 2, GX_CTF_R8, true);
    GXCopyTex(scratch, true);
    GXSetColorUpdate(true);
    GXSetAlphaUpdate(true);
    EXPECT_EQ(0xFFFFFFu, PeekZ(4, 4));
    EXPECT_EQ(0xFFFF0000u, Peek(4, 4));
    gxHostTexelsNeeded(scratch, sizeof(scratch));
    EXPECT_EQ(passes, gxHostGetStats().m_passes);
    EXPECT_TRUE(std::all_of(scratch, scratch + sizeof(scratch), [](u8 b) { return b == 0xAB; }));
}

// Scenes that start with layers without depth test on a far clear (a sky), and what is drawn after them.
class gxExecutorBehindTest : public gxExecutorTest {
protected:
    static void Modes(bool zCompare, bool zUpdate, bool blend)
    {
        GXSetZMode(zCompare, GX_LEQUAL, zUpdate);
        if (blend)
            GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
        else
            GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
    }
    static void Sky()
    {
        Modes(false, false, false);
        Rect(0, 0, kWidth, kHeight, 0.9f, GXColor{40, 60, 200, 200});
    }
    static void Clouds()
    {
        Modes(false, false, true);
        Rect(0, 0, kWidth, 200, 0.9f, GXColor{250, 250, 250, 100});
    }
    // Opaque, writing depth and every channel: it hides the sky where it lands.
    static void Ground()
    {
        Modes(true, true, false);
        Rect(0, 224, kWidth, kHeight, 0.5f, kGround);
    }
    static constexpr GXColor kGround = {0, 200, 0, 255};
};

TEST_F(gxExecutorBehindTest, LayersAreShadedOnlyWhereTheyShow)
{
    gxHostCountShadedPixels(true);
    GXDrawDone();  // counting starts with the next frame
    Sky();
    Ground();
    GXDrawDone();
    const u64 before = gxHostGetStats().m_writtenPixels;
    GXDrawDone();  // a frame's count is read at the next
    const u64 written = gxHostGetStats().m_writtenPixels - before;
    gxHostCountShadedPixels(false);
    EXPECT_EQ(0xC8283CC8u, Peek(10, 10));
    EXPECT_EQ(0xFF00C800u, Peek(10, 300));
    // The sky is drawn over the top half only, the ground over the bottom half.
    EXPECT_EQ(kWidth * kHeight, written);
}

TEST_F(gxExecutorBehindTest, LayersLookAsDrawnInOrder)
{
    using Step = void (*)();
    const struct {
        const char* mpName;
        std::vector<Step> m_steps;
    } cases[] = {
        {"sky, clouds, ground", {Sky, Clouds, Ground}},
        {"ground without alpha writes",
         {Sky,
          [] {
              GXSetAlphaUpdate(false);
              Ground();
              GXSetAlphaUpdate(true);
          }}},
        {"blended ground",
         {Sky,
          [] {
              Modes(true, true, true);
              Rect(0, 224, kWidth, kHeight, 0.5f, GXColor{0, 200, 0, 128});
          }}},
        {"ground that does not write depth",
         {Sky,
          [] {
              Modes(true, false, false);
              Rect(0, 224, kWidth, kHeight, 0.5f, kGround);
          }}},
        {"a layer after the ground",
         {Sky, Ground,
          [] {
              Modes(false, false, false);
              Rect(100, 100, 300, 400, 0.9f, kRed);
          }}},
        {"ground cut by the alpha test",
         {Sky,
          [] {
              GXSetAlphaCompare(GX_GREATER, 128, GX_AOP_AND, GX_ALWAYS, 0);
              Modes(true, true, false);
              Rect(0, 224, 320, kHeight, 0.5f, GXColor{0, 200, 0, 100});
              Rect(320, 224, kWidth, kHeight, 0.5f, kGround);
              GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
          }}},
        {"fogged sky",
         {[] {
              GXSetFog(GX_FOG_ORTHO_LIN, 10.0f, 90.0f, 0.0f, 100.0f, GXColor{0, 0, 255, 255});
              Sky();
              GXSetFog(GX_FOG_NONE, 0.0f, 0.0f, 0.0f, 0.0f, GXColor{});
          },
          Ground}},
        {"a clearing copy between",
         {Sky,
          [] {
              static u8 dest[64 * 64];
              GXSetTexCopySrc(0, 0, 64, 64);
              GXSetTexCopyDst(64, 64, GX_CTF_R8, false);
              GXCopyTex(dest, true);
          },
          Ground}},
    };
    for (const auto& c : cases) {
        // Drawn with a peek after every step, which draws all so far, then straight through.
        std::vector<u32> pictures[2];
        for (int straight = 0; straight < 2; ++straight) {
            Clear(GXColor{0, 0, 0, 0}, 0xFFFFFF);
            for (Step step : c.m_steps) {
                step();
                if (straight == 0)
                    Peek(0, 0);
            }
            for (u16 y = 4; y < kHeight; y += 8)
                for (u16 x = 4; x < kWidth; x += 8)
                    pictures[straight].push_back(Peek(x, y));
            Modes(true, true, false);
        }
        EXPECT_EQ(pictures[0], pictures[1]) << c.mpName;
    }
}

TEST_F(gxExecutorTest, ObjectsOnTheSameTexelsAreCachedApart)
{
    // One set of texels, never rewritten, seen through objects that differ in format, size, levels or palette:
    // each shows its own decoding, the first time and again from the cache. Every 32 bytes hold one value.
    alignas(32) static u8 texels[256];
    for (size_t i = 0; i < sizeof(texels); ++i)
        texels[i] = static_cast<u8>(0x10 + 0x20 * (i / 32));
    std::vector<u8> red(2 * 256), blue(2 * 256);
    for (size_t i = 0; i < 256; ++i) {
        red[2 * i] = 0xFC, red[2 * i + 1] = 0x00;   // RGB5A3 opaque red
        blue[2 * i] = 0x80, blue[2 * i + 1] = 0x1F;  // RGB5A3 opaque blue
    }
    GXTlutObj tlut;
    GXInitTlutObj(&tlut, red.data(), GX_TL_RGB5A3, 256);
    GXLoadTlut(&tlut, GX_TLUT1);
    GXInitTlutObj(&tlut, blue.data(), GX_TL_RGB5A3, 256);
    GXLoadTlut(&tlut, GX_TLUT2);
    const struct {
        const char* mpName;
        u32 m_format;
        u16 m_size;
        bool mbMipmap;
        u32 m_tlut;
        u32 m_want;  // 0xAARRGGBB drawn on 4 × 4 pixels, at pixel (2, 2)
    } cases[] = {
        {"I8 8x8", GX_TF_I8, 8, false, 0, 0x30303030},              // texel (5, 5): 8 × 4 tiles, the second
        {"I8 16x16", GX_TF_I8, 16, false, 0, 0xB0B0B0B0},           // texel (10, 10): 2 × 4 tiles, the sixth
        {"IA8 4x4", GX_TF_IA8, 4, false, 0, 0x10101010},            // texel (2, 2): the first tile
        {"IA8 8x8", GX_TF_IA8, 8, false, 0, 0x70707070},            // texel (5, 5): 4 × 4 tiles, the fourth
        {"IA8 8x8 mip-mapped", GX_TF_IA8, 8, true, 0, 0x90909090},  // level 1, after four tiles
        {"C8 red palette", GX_TF_C8, 8, false, GX_TLUT1, 0xFFFF0000},
        {"C8 blue palette", GX_TF_C8, 8, false, GX_TLUT2, 0xFF0000FF},
    };
    ShowTexture();
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            GXTexObj obj;
            GXInitTexObjCI(&obj, texels, c.m_size, c.m_size, c.m_format, GX_CLAMP, GX_CLAMP, c.mbMipmap, c.m_tlut);
            GXInitTexObjLOD(&obj, c.mbMipmap ? GX_NEAR_MIP_NEAR : GX_NEAR, GX_NEAR, 0, 3, 0, false, false,
                            GX_ANISO_1);
            GXLoadTexObj(&obj, GX_TEXMAP0);
            TexturedRect(0, 0, 4, 4, 0, 0, 1, 1);
            EXPECT_EQ(c.m_want, Peek(2, 2)) << c.mpName << (pass == 0 ? ", first draw" : ", from the cache");
        }
    }
}

} // namespace

namespace {

// GX's per-vertex lighting, computed here for the expectations.
struct TestLight {
    f32 m_pos[3], m_dir[3], m_a[3], m_k[3];
    GXColor m_colour;
};

f32 Dot(const f32* a, const f32* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

f32 SpotTerm(const TestLight& l, u32 df, const f32 e[3], const f32 n[3])
{
    f32 d[3] = {l.m_pos[0] - e[0], l.m_pos[1] - e[1], l.m_pos[2] - e[2]};
    const f32 dist = std::sqrt(Dot(d, d));
    for (f32& x : d)
        x /= dist;
    const f32 back[3] = {-d[0], -d[1], -d[2]};
    const f32 c = std::max(Dot(back, l.m_dir), 0.0f);
    const f32 att = std::max(l.m_a[0] + l.m_a[1] * c + l.m_a[2] * c * c, 0.0f) /
                    (l.m_k[0] + l.m_k[1] * dist + l.m_k[2] * dist * dist);
    const f32 nl = Dot(n, d);
    return (df == GX_DF_NONE ? 1.0f : df == GX_DF_SIGN ? nl : std::max(nl, 0.0f)) * att;
}

TEST_F(gxExecutorTest, PointAndDirectionalLightsFollowTheVertexEquation)
{
    TestLight lights[2] = {};
    // Light 0: a point light in front of the picture, halving its brightness at 60 units (steep). The lights'
    // directions stay zero, as in `lights`: no call here sets them, and the spot attenuation reads them.
    GXLightObj point{};
    GXInitLightColor(&point, GXColor{200, 150, 100, 255});
    GXInitLightPos(&point, 100, 50, 40);
    GXInitLightAttnA(&point, 1, 0, 0);
    GXInitLightDistAttn(&point, 60, 0.5f, GX_DA_STEEP);
    GXLoadLightObjImm(&point, GX_LIGHT0);
    // Light 2: a directional light, far away up and in front.
    GXLightObj sun{};
    const f32 far = 1048576.0f, s = std::sqrt(0.5f);
    GXInitLightColor(&sun, GXColor{60, 60, 120, 128});
    GXInitLightPos(&sun, 0, -far * s, far * s);
    GXInitLightAttn(&sun, 1, 0, 0, 1, 0, 0);
    GXLoadLightObjImm(&sun, GX_LIGHT2);
    lights[0] = {{100, 50, 40}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1.0f / 3600.0f}, {200, 150, 100, 255}};
    lights[1] = {{0, -far * s, far * s}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {60, 60, 120, 128}};
    const GXColor amb = {30, 20, 10, 40};
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, true, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT0 | GX_LIGHT2, GX_DF_CLAMP, GX_AF_SPOT);
    GXSetChanAmbColor(GX_COLOR0A0, amb);
    const GXColor mat = {255, 200, 100, 255};

    const struct {
        f32 x, y;
        f32 n[3];
    } samples[] = {
        {100.5f, 50.5f, {0, 0, 1}},   {20.5f, 80.5f, {0.6f, 0, 0.8f}}, {150.5f, 120.5f, {0, -1, 0}},
        {60.5f, 30.5f, {-1, 0, 0}},   {130.5f, 10.5f, {0, 0.6f, 0.8f}},
    };
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXBegin(GX_POINTS, GX_VTXFMT0, static_cast<u16>(std::size(samples)));
    for (const auto& v : samples) {
        GXPosition3f32(v.x, v.y, 0);
        GXNormal3f32(v.n[0], v.n[1], v.n[2]);
        GXColor4u8(mat.r, mat.g, mat.b, mat.a);
    }
    GXEnd();
    for (const auto& v : samples) {
        const f32 e[3] = {v.x, v.y, 0};
        f32 sum[4] = {amb.r / 255.0f, amb.g / 255.0f, amb.b / 255.0f, amb.a / 255.0f};
        for (const TestLight& l : lights) {
            const f32 term = SpotTerm(l, GX_DF_CLAMP, e, v.n);
            const u8 c[4] = {l.m_colour.r, l.m_colour.g, l.m_colour.b, l.m_colour.a};
            for (int i = 0; i < 4; ++i)
                sum[i] += c[i] / 255.0f * term;
        }
        const u8 m[4] = {mat.r, mat.g, mat.b, mat.a};
        int want[4];
        for (int i = 0; i < 4; ++i)
            want[i] = static_cast<int>(std::lround(m[i] * std::clamp(sum[i], 0.0f, 1.0f)));
        const u32 p = Peek(static_cast<u16>(v.x), static_cast<u16>(v.y));
        const std::string at = std::to_string(v.x) + ", " + std::to_string(v.y);
        EXPECT_NEAR(want[0], Chan(p, 16), 2) << at;
        EXPECT_NEAR(want[1], Chan(p, 8), 2) << at;
        EXPECT_NEAR(want[2], Chan(p, 0), 2) << at;
        EXPECT_NEAR(want[3], Chan(p, 24), 2) << at;
    }

    // Unlit, the register material; a second channel feeds a stage that asks for it.
    GXSetNumChans(2);
    GXSetChanCtrl(GX_COLOR0A0, false, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
    GXSetChanMatColor(GX_COLOR0A0, GXColor{1, 2, 3, 255});
    GXSetChanCtrl(GX_COLOR1A1, false, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
    GXSetVtxDesc(GX_VA_CLR1, GX_DIRECT);
    GXSetNumTevStages(2);
    GXSetTevOrder(1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR1A1);
    GXSetTevColorIn(1, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
    GXSetTevAlphaIn(1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
    auto drawAt = [](f32 x) {
        GXBegin(GX_POINTS, GX_VTXFMT0, 1);
        GXPosition3f32(x, 200.5f, 0);
        GXNormal3f32(0, 0, 1);
        GXColor4u8(9, 9, 9, 9);
        GXColor4u8(40, 50, 60, 255);
        GXEnd();
    };
    drawAt(200.5f);
    EXPECT_EQ(0xFF28323Cu, Peek(200, 200));
    GXSetNumTevStages(1);
    drawAt(202.5f);
    EXPECT_EQ(0xFF010203u, Peek(202, 200));
}

TEST_F(gxExecutorTest, FogTypesAtTwoDepthsInBothProjections)
{
    const struct {
        u32 m_curve;  // GX_FOG_PERSP_*; the orthographic type is this | 8
    } curves[] = {{GX_FOG_PERSP_LIN}, {GX_FOG_PERSP_EXP}, {GX_FOG_PERSP_EXP2}, {GX_FOG_PERSP_REVEXP},
                  {GX_FOG_PERSP_REVEXP2}};
    for (const auto& c : curves) {
        for (bool ortho : {false, true}) {
            const u32 type = c.m_curve | (ortho ? 8u : 0u);
            const f32 start = ortho ? 10.0f : 1.0f, end = ortho ? 90.0f : 4.0f;
            const f32 nearZ = ortho ? 0.0f : 1.0f, farZ = 100.0f;
            GXSetFog(type, start, end, nearZ, farZ, GXColor{0, 0, 255, 255});
            for (f32 depth : {0.25f, 0.75f}) {
                Rect(0, 0, 8, 8, depth, kRed);
                const f64 z = PeekZ(4, 4) / 16777215.0;
                const f64 ze = ortho ? nearZ + z * (farZ - nearZ) : nearZ * farZ / (farZ - z * (farZ - nearZ));
                const f64 t = std::clamp((ze - start) / (end - start), 0.0, 1.0);
                f64 f = 0;
                switch (c.m_curve) {
                case GX_FOG_PERSP_LIN: f = t; break;
                case GX_FOG_PERSP_EXP: f = 1 - std::exp2(-8 * t); break;
                case GX_FOG_PERSP_EXP2: f = 1 - std::exp2(-8 * t * t); break;
                case GX_FOG_PERSP_REVEXP: f = std::exp2(-8 * (1 - t)); break;
                default: f = std::exp2(-8 * (1 - t) * (1 - t)); break;
                }
                const u32 p = Peek(4, 4);
                const std::string what = "type " + std::to_string(type) + " depth " + std::to_string(depth);
                EXPECT_NEAR(255 * (1 - f), Chan(p, 16), 2) << what;
                EXPECT_NEAR(255 * f, Chan(p, 0), 2) << what;
                EXPECT_EQ(255, Chan(p, 24)) << what;  // alpha is kept
                Clear(GXColor{0, 0, 0, 0}, 0xFFFFFF);
            }
        }
    }
    GXSetFog(GX_FOG_NONE, 0, 0, 0, 0, GXColor{0, 0, 255, 255});
    Rect(0, 0, 8, 8, 0.75f, kRed);
    EXPECT_EQ(0xFFFF0000u, Peek(4, 4));
}

} // namespace

namespace {

// A 4 × 4 RGBA8 texture whose texel (x, y) has red 60·x + 10 and green 60·y + 10, opaque.
std::vector<u8> GradientTexture()
{
    std::vector<u8> rgba(64, 0);
    for (u32 y = 0; y < 4; ++y) {
        for (u32 x = 0; x < 4; ++x) {
            const u32 i = 2 * (4 * y + x);
            rgba[i] = 0xFF;
            rgba[i + 1] = static_cast<u8>(60 * x + 10);
            rgba[32 + i] = static_cast<u8>(60 * y + 10);
        }
    }
    return rgba;
}

TEST_F(gxExecutorTest, TexCoordGenerationFromMatricesAndColour)
{
    const std::vector<u8> rgba = GradientTexture();
    GXTexObj obj;
    GXInitTexObj(&obj, rgba.data(), 4, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, false);
    GXInitTexObjLOD(&obj, GX_NEAR, GX_NEAR, 0, 0, 0, false, false, GX_ANISO_1);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    ShowTexture();
    auto texel = [](u32 x, u32 y) { return 0xFF000000u | (60 * x + 10) << 16 | (60 * y + 10) << 8; };

    // Texture matrix 8 as 2 × 4, moving t on by a half: the upper half of the quad shows rows 2 and 3.
    const f32 shift[2][4] = {{1, 0, 0, 0}, {0, 1, 0, 0.5f}};
    GXLoadTexMtxImm(shift, GX_TEXMTX8, GX_MTX2x4);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX8);
    TexturedRect(0, 0, 32, 32, 0, 0, 1, 0.5f);
    EXPECT_EQ(texel(0, 2), Peek(2, 2));
    EXPECT_EQ(texel(3, 3), Peek(30, 30));

    // A 3 × 4 matrix from the position, divided by its third row per pixel: s = x / 128 across 64 pixels.
    const f32 project[3][4] = {{1.0f / 64, 0, 0, 0}, {0, 1.0f / 64, 0, 0}, {0, 0, 0, 2}};
    GXLoadTexMtxImm(project, GX_TEXMTX0, GX_MTX3x4);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX3x4, GX_TG_POS, GX_TEXMTX0);
    TexturedRect(0, 40, 64, 48, 0, 0, 0, 0);
    EXPECT_EQ(texel(1, 1), Peek(60, 41));  // s = 0.47, t = 0.32
    EXPECT_EQ(texel(0, 1), Peek(4, 41));

    // From colour channel 0 after lighting: its red and green are s and t (the lighting ramp).
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_SRTG, GX_TG_COLOR0, GX_IDENTITY);
    TexturedRect(100, 0, 108, 8, 0, 0, 0, 0, GXColor{204, 26, 0, 255});  // 0.8, 0.1: texel (3, 0)
    EXPECT_EQ(texel(3, 0), Peek(104, 4));
    GXSetChanCtrl(GX_COLOR0A0, false, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
    GXSetChanMatColor(GX_COLOR0A0, GXColor{26, 153, 0, 255});  // 0.1, 0.6: texel (0, 2)
    TexturedRect(110, 0, 118, 8, 0, 0, 0, 0);
    EXPECT_EQ(texel(0, 2), Peek(114, 4));
}

TEST_F(gxExecutorTest, SpecularLightOnTheSecondChannel)
{
    // A light shining straight down the view: its half-angle faces the eye, so a normal towards the eye gets
    // all of it and a tilted one less, by the shininess curve c² / (e/2 + (1 − e/2)·c²).
    GXLightObj light;
    GXInitLightColor(&light, GXColor{200, 200, 200, 255});
    GXInitSpecularDir(&light, 0, 0, -1);
    const f32 e = 8.0f;
    GXInitLightAttn(&light, 0, 0, 1, e / 2, 0, 1 - e / 2);
    GXLoadLightObjImm(&light, GX_LIGHT4);
    GXSetNumChans(2);
    GXSetChanCtrl(GX_COLOR1A1, true, GX_SRC_REG, GX_SRC_REG, GX_LIGHT4, GX_DF_NONE, GX_AF_SPEC);
    GXSetChanAmbColor(GX_COLOR1A1, GXColor{0, 0, 0, 0});
    GXSetChanMatColor(GX_COLOR1A1, GXColor{255, 255, 255, 255});
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR1A1);
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
    const f32 normals[3][3] = {{0, 0, 1}, {0.6f, 0, 0.8f}, {0, -1, 0}};
    GXBegin(GX_POINTS, GX_VTXFMT0, 3);
    for (int i = 0; i < 3; ++i) {
        GXPosition3f32(10.5f + 10 * i, 10.5f, 0);
        GXNormal3f32(normals[i][0], normals[i][1], normals[i][2]);
    }
    GXEnd();
    for (int i = 0; i < 3; ++i) {
        const f32 c = std::max(normals[i][2], 0.0f);  // N·H with H = (0, 0, 1)
        const f32 att = normals[i][2] > 0 ? c * c / (e / 2 + (1 - e / 2) * c * c) : 0.0f;
        EXPECT_NEAR(200 * att, Chan(Peek(static_cast<u16>(10 + 10 * i), 10), 16), 2) << i;
    }
}

} // namespace

namespace {

TEST_F(gxExecutorTest, SwapTablesAndTexturesThatCannotBeSampled)
{
    // Swap table 3 with red in all four channels: the texture's alpha input is its red.
    std::vector<u8> rgba(64, 0);
    for (u32 i = 0; i < 16; ++i) {
        rgba[2 * i] = 40, rgba[2 * i + 1] = 10;           // alpha, red
        rgba[32 + 2 * i] = 20, rgba[32 + 2 * i + 1] = 30;  // green, blue
    }
    GXTexObj obj;
    GXInitTexObj(&obj, rgba.data(), 4, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, false);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    ShowTexture();
    TexturedRect(0, 0, 8, 8, 0, 0, 1, 1);
    EXPECT_EQ(0x280A141Eu, Peek(4, 4));
    GXSetTevSwapModeTable(GX_TEV_SWAP3, GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_RED);
    GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP3);
    TexturedRect(10, 0, 18, 8, 0, 0, 1, 1);
    EXPECT_EQ(0x0A0A0A0Au, Peek(14, 4));
    // The rasterised colour through table 2 (green, with alpha).
    GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP2, GX_TEV_SWAP0);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
    TexturedRect(20, 0, 28, 8, 0, 0, 1, 1, GXColor{1, 2, 3, 4});
    EXPECT_EQ(0x28020202u, Peek(24, 4));

    // A format that cannot be sampled, or a texture past 1024 texels, shows white.
    GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
    GXInitTexObj(&obj, rgba.data(), 4, 4, GX_TF_C14X2, GX_CLAMP, GX_CLAMP, false);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    TexturedRect(30, 0, 38, 8, 0, 0, 1, 1);
    EXPECT_EQ(0xFFFFFFu, Peek(34, 4) & 0xFFFFFF);
    GXInitTexObj(&obj, rgba.data(), 4096, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, false);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    TexturedRect(40, 0, 48, 8, 0, 0, 1, 1);
    EXPECT_EQ(0xFFFFFFu, Peek(44, 4) & 0xFFFFFF);
}

TEST_F(gxExecutorTest, StateAfterGXInitReachesProgramsBuiltBefore)
{
    // The same calls after GXInit with another constant colour: the program already built must get it.
    for (const GXColor k : {GXColor{255, 0, 0, 255}, GXColor{0, 0, 255, 255}}) {
        GXInit(nullptr, 0);
        SetPixelProjection();
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_KONST);
        GXSetTevKColor(GX_KCOLOR0, k);
        GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K0);
        Rect(0, 0, 8, 8, 0, kGreen);
        EXPECT_EQ(0xFF000000u | k.r << 16 | k.b, Peek(4, 4));
    }
}

} // namespace

namespace {

TEST_F(gxExecutorTest, StagesWriteAndReadResultRegisters)
{
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    // One stage doubling the rasterised colour into register 0: the pixel is that stage's result.
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, true, GX_TEVREG0);
    Rect(0, 0, 8, 8, 0, GXColor{50, 60, 70, 200});
    EXPECT_EQ(0xC864788Cu, Peek(4, 4));
    // Stage 0 leaves the colour in register 1; stage 1 halves what it reads from there.
    GXSetNumTevStages(2);
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVREG1);
    GXSetTevOrder(1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    GXSetTevColorIn(1, GX_CC_ZERO, GX_CC_C1, GX_CC_HALF, GX_CC_ZERO);
    GXSetTevAlphaIn(1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
    Rect(10, 0, 18, 8, 0, GXColor{50, 60, 70, 200});
    ExpectNearArgb(0xC8191E23, Peek(14, 4), 1, "through register 1");
}

} // namespace

TEST_F(gxExecutorTest, DrawingOffDrawsNothingAndTexelsChangedMeanwhileAreSeenAfter)
{
    // A 4 × 4 RGBA8 texture, all red, then all blue (RGBA8 keeps alpha and red, then green and blue, in 32-byte
    // halves of each 4 × 4 block).
    std::vector<u8> rgba(64, 0);
    const auto fill = [&](bool blue) {
        std::fill(rgba.begin(), rgba.end(), 0);
        for (u32 i = 0; i < 16; ++i) {
            rgba[2 * i] = 0xFF;
            rgba[2 * i + 1] = blue ? 0 : 0xFF;
            rgba[32 + 2 * i + 1] = blue ? 0xFF : 0;
        }
    };
    fill(false);
    ShowTexture();
    GXTexObj obj;
    LoadRgba8Nearest(rgba, &obj);
    TexturedRect(0, 0, 32, 32, 0, 0, 1, 1);
    ASSERT_EQ(0xFFFF0000u, Peek(16, 16));

    // While drawing is off nothing reaches the EFB, and the texels' change goes to the null back end only.
    gxHostSetDrawing(false);
    EXPECT_EQ(gxBackendKind::Executor, gxHostGetBackend());
    TexturedRect(40, 0, 72, 32, 0, 0, 1, 1);
    fill(true);
    gxHostTexelsChanged(rgba.data(), rgba.size());
    GXLoadTexObj(&obj, GX_TEXMAP0);
    gxHostSetDrawing(false); // twice changes nothing
    gxHostSetDrawing(true);
    EXPECT_EQ(0u, Peek(56, 16));
    EXPECT_EQ(0xFFFF0000u, Peek(16, 16));
    // On again, the texture is drawn as it is now, not as the executor kept it.
    TexturedRect(80, 0, 112, 32, 0, 0, 1, 1);
    EXPECT_EQ(0xFF0000FFu, Peek(96, 16));
    gxHostSetDrawing(true); // twice changes nothing
    EXPECT_EQ(gxBackendKind::Executor, gxHostGetBackend());
}
