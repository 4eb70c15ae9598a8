// Texture copies on the executor, headless: the copy stays on the GPU, a texture made from its texels shows the
// same texels as one decoded from its bytes, and the bytes, once asked for, are those the copy formats define.
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"
#include "tests/TestHelpers.h"
#include "tests/platform/gx/HeadlessExecutor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using gx_test::Peek;

// The bytes a copy of the EFB rectangle must give, made here from peeked pixels: the 2:1 box filter (each channel
// the rounded mean of a 2 × 2 block held inside the rectangle), pixels outside the EFB black with zero alpha, then
// whole tiles of the format (past the picture's edge, the encoding of that black).
std::vector<u8> ExpectedBytes(u32 fmt, bool box, u32 left, u32 top, u32 srcW, u32 srcH, u32 dstW, u32 dstH)
{
    auto src = [&](u32 x, u32 y) { return left + x < kWidth && top + y < kHeight ? Peek(left + x, top + y) : 0u; };
    auto pixel = [&](u32 x, u32 y) -> u32 {
        if (x >= dstW || y >= dstH)
            return 0;
        if (!box)
            return x < srcW && y < srcH ? src(x, y) : 0u;
        u32 p = 0;
        for (u32 c = 0; c < 32; c += 8) {
            u32 sum = 0;
            for (u32 k = 0; k < 4; ++k)
                sum += (src(std::min(2 * x + (k & 1), srcW - 1), std::min(2 * y + (k >> 1), srcH - 1)) >> c) & 255;
            p |= ((sum + 2) / 4) << c;
        }
        return p;
    };
    auto luma = [](u32 p) {
        return static_cast<u8>(16 + ((66 * ((p >> 16) & 255) + 129 * ((p >> 8) & 255) + 25 * (p & 255) + 128) >> 8));
    };
    const u32 bytes = fmt == GX_TF_RGBA8 ? 4 : (fmt == GX_TF_RGB565 || fmt == GX_TF_RGB5A3 || fmt == GX_TF_IA8) ? 2 : 1;
    const u32 tileW = bytes == 1 ? 8 : 4;
    std::vector<u8> out;
    for (u32 ty = 0; ty < (dstH + 3) / 4; ++ty) {
        for (u32 tx = 0; tx < (dstW + tileW - 1) / tileW; ++tx) {
            std::vector<u8> tile(bytes == 4 ? 64 : 32);
            for (u32 i = 0; i < 4 * tileW; ++i) {
                const u32 p = pixel(tx * tileW + i % tileW, ty * 4 + i / tileW);
                const u32 a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                u32 v = 0;
                switch (fmt) {
                case GX_TF_RGBA8:
                    tile[2 * i] = static_cast<u8>(a), tile[2 * i + 1] = static_cast<u8>(r);
                    tile[32 + 2 * i] = static_cast<u8>(g), tile[33 + 2 * i] = static_cast<u8>(b);
                    continue;
                case GX_TF_RGB565: v = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3; break;
                case GX_TF_RGB5A3:
                    v = a >= 0xE0 ? 0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3
                                  : (a >> 5) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
                    break;
                case GX_TF_IA8: v = a << 8 | luma(p); break;
                case GX_CTF_A8: v = a; break;
                case GX_CTF_R8: v = r; break;
                case GX_CTF_G8: v = g; break;
                case GX_CTF_B8: v = b; break;
                default: v = luma(p); break;
                }
                if (bytes == 2)
                    tile[2 * i] = static_cast<u8>(v >> 8), tile[2 * i + 1] = static_cast<u8>(v);
                else
                    tile[i] = static_cast<u8>(v);
            }
            out.insert(out.end(), tile.begin(), tile.end());
        }
    }
    return out;
}

class GXCopyTexTest : public gx_test::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        PokePattern();
    }

    // Every pixel of the frame's first columns different, alpha on both sides of what RGB5A3 keeps opaque.
    static void PokePattern()
    {
        for (u32 y = 0; y < kHeight; ++y) {
            for (u32 x = 0; x < 48; ++x) {
                const u32 v = (x * 37 + y * 101) * 2654435761u;
                const u32 alpha = (x + y) % 3 == 0 ? 0xF0u : v >> 24;
                GXPokeARGB(static_cast<u16>(x), static_cast<u16>(y), (v & 0xFFFFFF) | alpha << 24);
            }
        }
    }

    // Shows map 0 on a rectangle one texel a pixel, texel (0, 0) at (x, y).
    static void DrawTexture(const GXTexObj& obj, u32 x, u32 y, u32 width, u32 height)
    {
        GXTexObj near = obj;
        GXInitTexObjLOD(&near, GX_NEAR, GX_NEAR, 0, 0, 0, false, false, GX_ANISO_1);
        GXLoadTexObj(&near, GX_TEXMAP0);
        GXSetNumTexGens(1);
        GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
        GXSetNumTevStages(1);
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
        GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
        GXClearVtxDesc();
        GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
        GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
        const f32 x0 = static_cast<f32>(x), y0 = static_cast<f32>(y);
        const f32 xs[4] = {x0, x0 + width, x0 + width, x0}, ys[4] = {y0, y0, y0 + height, y0 + height};
        const f32 ss[4] = {0, 1, 1, 0}, ts[4] = {0, 0, 1, 1};
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        for (int i = 0; i < 4; ++i) {
            GXPosition3f32(xs[i], ys[i], 0);
            GXTexCoord2f32(ss[i], ts[i]);
        }
        GXEnd();
    }

    static std::vector<u32> PeekRect(u32 x, u32 y, u32 width, u32 height)
    {
        std::vector<u32> out;
        for (u32 j = 0; j < height; ++j)
            for (u32 i = 0; i < width; ++i)
                out.push_back(Peek(x + i, y + j));
        return out;
    }

};

struct CopyCase {
    const char* mpName;
    u32 m_fmt;
    bool mbBox;
    u32 m_left, m_top, m_srcW, m_srcH, m_dstW, m_dstH;
};

const CopyCase kCopyCases[] = {
    {"RGBA8", GX_TF_RGBA8, false, 5, 3, 21, 10, 21, 10},
    {"RGBA8 halved", GX_TF_RGBA8, true, 4, 2, 22, 14, 11, 7},
    {"RGB565", GX_TF_RGB565, false, 1, 1, 30, 9, 30, 9},
    {"RGB565 halved", GX_TF_RGB565, true, 0, 0, 44, 20, 22, 10},
    {"RGB5A3", GX_TF_RGB5A3, false, 7, 30, 13, 13, 13, 13},
    {"RGB5A3 halved", GX_TF_RGB5A3, true, 7, 30, 26, 26, 13, 13},
    {"IA8", GX_TF_IA8, false, 2, 5, 9, 6, 9, 6},
    {"I8", GX_TF_I8, false, 0, 0, 40, 12, 40, 12},
    {"I8 halved", GX_TF_I8, true, 3, 1, 40, 16, 20, 8},
    {"A8 halved", GX_CTF_A8, true, 0, 200, 46, 30, 23, 15},
    {"R8", GX_CTF_R8, false, 11, 20, 17, 5, 17, 5},
    {"G8", GX_CTF_G8, false, 11, 20, 17, 5, 17, 5},
    {"B8 halved", GX_CTF_B8, true, 11, 20, 17, 5, 9, 3},
    // Past the EFB's edges, and a destination larger than its source.
    {"RGB565 at the corner", GX_TF_RGB565, false, 630, 440, 16, 12, 16, 12},
    {"I8 halved at the corner", GX_TF_I8, true, 620, 436, 32, 16, 16, 8},
    {"RGBA8 larger than its source", GX_TF_RGBA8, false, 0, 0, 6, 5, 9, 7},
    // Copies too large to be made on the processor, drawn on the GPU.
    {"RGB565 halved, large, past the bottom", GX_TF_RGB565, true, 0, 200, 400, 300, 200, 150},
    {"I8, large, past the right", GX_TF_I8, false, 600, 0, 140, 130, 140, 130},
};

// Copies into the texels of a texture the executor holds, in the texture's own format.
struct TextureCopyCase {
    const char* mpName;
    u32 m_copyFmt, m_texFmt;
    bool mbBox;
    u32 m_texW, m_texH;  // the texture; the copy fills its first columns and rows
    u32 m_dstW, m_dstH;
};

const TextureCopyCase kTextureCopyCases[] = {
    {"RGBA8", GX_TF_RGBA8, GX_TF_RGBA8, false, 24, 12, 24, 12},
    {"RGB565", GX_TF_RGB565, GX_TF_RGB565, true, 20, 8, 20, 8},
    {"RGB5A3", GX_TF_RGB5A3, GX_TF_RGB5A3, false, 16, 16, 16, 16},
    {"IA8", GX_TF_IA8, GX_TF_IA8, false, 12, 12, 12, 12},
    {"RGB565 read as RGB5A3", GX_TF_RGB565, GX_TF_RGB5A3, false, 16, 8, 16, 8},
    {"IA8 read as RGB565", GX_TF_IA8, GX_TF_RGB565, true, 16, 8, 16, 8},
    {"I8", GX_TF_I8, GX_TF_I8, false, 32, 8, 32, 8},
    {"R8 read as IA4", GX_CTF_R8, GX_TF_IA4, false, 16, 8, 16, 8},
    // Like the shadow textures: a halved cell into the top rows, the rest of the texture as it was.
    {"A8 into part of an I8 texture", GX_CTF_A8, GX_TF_I8, true, 24, 24, 23, 17},
    {"RGBA8 narrower than its texture", GX_TF_RGBA8, GX_TF_RGBA8, false, 8, 8, 6, 5},
};

u32 TexelBytes(u32 fmt)
{
    return fmt == GX_TF_RGBA8 ? 4 : (fmt == GX_TF_I8 || fmt == GX_TF_IA4) ? 1 : 2;
}

// Texel bytes of a texture of the case, each different.
std::vector<u8> PatternTexels(const TextureCopyCase& c)
{
    std::vector<u8> texels(static_cast<size_t>(c.m_texW) * c.m_texH * TexelBytes(c.m_texFmt));
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<u8>(i * 7 + 3);
    return texels;
}

// A plain copy and a clearing copy (with every clear masked off) give the bytes the copy formats define: the
// first at once, the second only when they are asked for. A processor's write since the copy wins.
TEST_F(GXCopyTexTest, BytesAreThoseOfTheFormatWhenAskedFor)
{
    for (const CopyCase& c : kCopyCases) {
        const std::vector<u8> want =
            ExpectedBytes(c.m_fmt, c.mbBox, c.m_left, c.m_top, c.m_srcW, c.m_srcH, c.m_dstW, c.m_dstH);
        GXSetTexCopySrc(static_cast<u16>(c.m_left), static_cast<u16>(c.m_top), static_cast<u16>(c.m_srcW),
                        static_cast<u16>(c.m_srcH));
        GXSetTexCopyDst(static_cast<u16>(c.m_dstW), static_cast<u16>(c.m_dstH), c.m_fmt, c.mbBox);

        std::vector<u8> plain(want.size() + 32, 0xAB);
        GXCopyTex(plain.data(), false);
        gxHostTexelsNeeded(plain.data(), plain.size());
        EXPECT_EQ(want, std::vector<u8>(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(want.size())))
            << c.mpName;
        EXPECT_EQ(std::vector<u8>(32, 0xAB), std::vector<u8>(plain.end() - 32, plain.end())) << c.mpName;

        GXSetColorUpdate(false);
        GXSetAlphaUpdate(false);
        GXSetZMode(true, GX_LEQUAL, false);
        std::vector<u8> lazy(want.size(), 0xAB);
        GXCopyTex(lazy.data(), true);
        EXPECT_EQ(std::vector<u8>(want.size(), 0xAB), lazy) << c.mpName << ": written before it was needed";
        gxHostTexelsNeeded(lazy.data() + 1, lazy.size() - 1);  // the bytes asked for, and no others
        EXPECT_EQ(0xAB, lazy[0]) << c.mpName;
        EXPECT_TRUE(std::equal(want.begin() + 1, want.end(), lazy.begin() + 1)) << c.mpName;
        gxHostTexelsNeeded(lazy.data(), lazy.size());
        EXPECT_EQ(want, lazy) << c.mpName;

        std::fill(lazy.begin(), lazy.end(), 0xAB);
        GXCopyTex(lazy.data(), true);
        lazy[3] = 0x5C;
        gxHostTexelsNeeded(lazy.data(), lazy.size());
        EXPECT_EQ(0x5C, lazy[3]) << c.mpName;
        EXPECT_EQ(0xAB, lazy[4]) << c.mpName << ": the processor's write since the copy stands";
        GXSetColorUpdate(true);
        GXSetAlphaUpdate(true);
        GXSetZMode(true, GX_LEQUAL, true);
    }
}

// A copy into the texels of a texture the executor holds changes the texture on the GPU: the next draw shows
// what a texture decoded from the copy's bytes shows, in the texture's own format (which may read the copy's
// bytes differently), whole or in part, while the texels in memory wait until they are asked for.
TEST_F(GXCopyTexTest, CopiedTextureShowsWhatItsBytesDecodeTo)
{
    for (const TextureCopyCase& c : kTextureCopyCases) {
        const u32 srcW = c.mbBox ? 2 * c.m_dstW : c.m_dstW, srcH = c.mbBox ? 2 * c.m_dstH : c.m_dstH;
        std::vector<u8> texels = PatternTexels(c);
        const std::vector<u8> before = texels;
        GXTexObj obj;
        GXInitTexObj(&obj, texels.data(), static_cast<u16>(c.m_texW), static_cast<u16>(c.m_texH), c.m_texFmt,
                     GX_CLAMP, GX_CLAMP, false);
        DrawTexture(obj, 300, 300, c.m_texW, c.m_texH);
        GXSetTexCopySrc(1, 2, static_cast<u16>(srcW), static_cast<u16>(srcH));
        GXSetTexCopyDst(static_cast<u16>(c.m_dstW), static_cast<u16>(c.m_dstH), c.m_copyFmt, c.mbBox);
        GXCopyTex(texels.data(), false);
        EXPECT_EQ(before, texels) << c.mpName << ": the copy's bytes were written before they were needed";
        DrawTexture(obj, 300, 300, c.m_texW, c.m_texH);
        const std::vector<u32> shown = PeekRect(300, 300, c.m_texW, c.m_texH);

        gxHostTexelsNeeded(texels.data(), texels.size());
        EXPECT_NE(before, texels) << c.mpName;
        std::vector<u8> decoded = texels;
        GXTexObj fromBytes;
        GXInitTexObj(&fromBytes, decoded.data(), static_cast<u16>(c.m_texW), static_cast<u16>(c.m_texH), c.m_texFmt,
                     GX_CLAMP, GX_CLAMP, false);
        DrawTexture(fromBytes, 300, 300, c.m_texW, c.m_texH);
        EXPECT_EQ(PeekRect(300, 300, c.m_texW, c.m_texH), shown) << c.mpName;
    }
}

// A small copy is made on the processor, a copy whose clear takes all the colour is drawn on the GPU from the
// colour it kept: the two give the same texels in the textures on their destinations, texel for texel, and the
// same bytes. The processor's copy draws no pass, nor does drawing with its texture.
TEST_F(GXCopyTexTest, CopiesMadeOnTheProcessorMatchThoseDrawnOnTheGpu)
{
    for (const TextureCopyCase& c : kTextureCopyCases) {
        PokePattern();
        std::vector<u8> made = PatternTexels(c), drawn = made;
        GXTexObj objs[2];
        u8* const texels[2] = {made.data(), drawn.data()};
        for (int i = 0; i < 2; ++i) {
            GXInitTexObj(&objs[i], texels[i], static_cast<u16>(c.m_texW), static_cast<u16>(c.m_texH), c.m_texFmt,
                         GX_CLAMP, GX_CLAMP, false);
            DrawTexture(objs[i], 300 + 40 * i, 300, c.m_texW, c.m_texH);  // held by the executor, as shadows are
        }
        // Both from the whole frame (a clear that takes all the colour must cover it), into the top left.
        GXSetTexCopySrc(0, 0, kWidth, kHeight);
        GXSetTexCopyDst(static_cast<u16>(c.m_dstW), static_cast<u16>(c.m_dstH), c.m_copyFmt, c.mbBox);
        const gxHostStats before = gxHostGetStats();
        GXCopyTex(made.data(), false);
        DrawTexture(objs[0], 300, 300, c.m_texW, c.m_texH);
        const gxHostStats onProcessor = gxHostGetStats();
        EXPECT_EQ(before.m_passes, onProcessor.m_passes) << c.mpName << ": a pass for the processor's copy";
        EXPECT_EQ(before.m_attachments, onProcessor.m_attachments) << c.mpName;
        GXSetCopyClear(GXColor{1, 2, 3, 4}, 0xFFFFFF);
        GXCopyTex(drawn.data(), true);
        for (int i = 0; i < 2; ++i)
            DrawTexture(objs[i], 300 + 40 * i, 300, c.m_texW, c.m_texH);
        // The kept colour's copy drawn on the GPU: passes into targets attached for them.
        EXPECT_LT(onProcessor.m_passes, gxHostGetStats().m_passes) << c.mpName;
        EXPECT_LT(onProcessor.m_attachments, gxHostGetStats().m_attachments) << c.mpName;
        EXPECT_EQ(PeekRect(340, 300, c.m_texW, c.m_texH), PeekRect(300, 300, c.m_texW, c.m_texH)) << c.mpName;
        gxHostTexelsNeeded(made.data(), made.size());
        gxHostTexelsNeeded(drawn.data(), drawn.size());
        EXPECT_EQ(drawn, made) << c.mpName;
    }
}

// A small copy into a texture's texels is made when something needs it: whatever changes the frame between the
// copy and the texture's use, the texture and the bytes are those of the frame at the copy.
TEST_F(GXCopyTexTest, CopiesMadeLaterShowTheFrameAtTheCopy)
{
    alignas(32) static u8 white[4 * 4 * 4];
    std::fill(std::begin(white), std::end(white), 0xFF);
    GXTexObj whiteObj;
    GXInitTexObj(&whiteObj, white, 4, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, false);
    const auto coverSource = [&] { DrawTexture(whiteObj, 0, 0, 48, 36); };
    alignas(32) static u8 scratch[32];
    gxHostScratchTexels(scratch, sizeof(scratch));
    alignas(32) static u8 xfb[32];
    const auto clearAll = [&](u8* pDest) {
        GXSetCopyClear(GXColor{1, 2, 3, 4}, 0xFFFFFF);
        GXSetTexCopySrc(0, 0, kWidth, kHeight);
        GXSetTexCopyDst(8, 4, GX_CTF_R8, false);
        GXCopyTex(pDest, true);
    };
    const struct {
        const char* mpName;
        std::function<void()> m_between;
    } cases[] = {
        {"nothing", [] {}},
        {"a draw over the source", coverSource},
        {"a poke into the source", [] { GXPokeARGB(1, 1, 0xFF123456u); }},
        {"a clear of part of the frame",
         [] {
             GXSetCopyClear(GXColor{1, 2, 3, 4}, 0xFFFFFF);
             GXSetDispCopySrc(0, 0, 16, 8);
             GXSetDispCopyYScale(1.0f);
             GXCopyDisp(xfb, true);
         }},
        {"a clear of the whole frame put off, then a draw over the source",
         [&] {
             clearAll(scratch);
             coverSource();
         }},
        {"a copy whose clear takes the whole frame, then a draw over the source",
         [&] {
             alignas(32) static u8 other[32];
             clearAll(other);
             coverSource();
         }},
    };
    const TextureCopyCase& shadow = kTextureCopyCases[8];
    ASSERT_EQ(std::string("A8 into part of an I8 texture"), shadow.mpName);
    for (const auto& c : cases) {
        PokePattern();
        std::vector<u8> texels = PatternTexels(shadow);
        GXTexObj obj;
        GXInitTexObj(&obj, texels.data(), static_cast<u16>(shadow.m_texW), static_cast<u16>(shadow.m_texH),
                     shadow.m_texFmt, GX_CLAMP, GX_CLAMP, false);
        DrawTexture(obj, 300, 300, shadow.m_texW, shadow.m_texH);
        const u32 srcW = 2 * shadow.m_dstW, srcH = 2 * shadow.m_dstH;
        const std::vector<u8> want =
            ExpectedBytes(shadow.m_copyFmt, true, 0, 0, srcW, srcH, shadow.m_dstW, shadow.m_dstH);
        GXSetTexCopySrc(0, 0, static_cast<u16>(srcW), static_cast<u16>(srcH));
        GXSetTexCopyDst(static_cast<u16>(shadow.m_dstW), static_cast<u16>(shadow.m_dstH), shadow.m_copyFmt, true);
        GXCopyTex(texels.data(), false);
        c.m_between();
        DrawTexture(obj, 300, 300, shadow.m_texW, shadow.m_texH);
        const std::vector<u32> shown = PeekRect(300, 300, shadow.m_texW, shadow.m_texH);
        gxHostTexelsNeeded(texels.data(), texels.size());
        EXPECT_EQ(want, std::vector<u8>(texels.begin(), texels.begin() + static_cast<std::ptrdiff_t>(want.size())))
            << c.mpName;
        std::vector<u8> decoded = texels;
        GXTexObj fromBytes;
        GXInitTexObj(&fromBytes, decoded.data(), static_cast<u16>(shadow.m_texW), static_cast<u16>(shadow.m_texH),
                     shadow.m_texFmt, GX_CLAMP, GX_CLAMP, false);
        DrawTexture(fromBytes, 300, 300, shadow.m_texW, shadow.m_texH);
        EXPECT_EQ(PeekRect(300, 300, shadow.m_texW, shadow.m_texH), shown) << c.mpName;
    }
}

// A texture copy's clear and a copy of a texture sampled in the same frame: the texture shows what the EFB held
// at the copy, not what the clear left.
TEST_F(GXCopyTexTest, ClearAfterTheCopyDoesNotReachTheTexture)
{
    alignas(32) static u8 texels[8 * 4 * 4];
    GXTexObj obj;
    GXInitTexObj(&obj, texels, 8, 4, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, false);
    DrawTexture(obj, 300, 300, 8, 4);
    const std::vector<u32> source = PeekRect(0, 0, 8, 4);
    GXSetCopyClear(GXColor{1, 2, 3, 4}, 0xFFFFFF);
    GXSetTexCopySrc(0, 0, 8, 4);
    GXSetTexCopyDst(8, 4, GX_TF_RGBA8, false);
    GXCopyTex(texels, true);
    EXPECT_EQ(0x04010203u, Peek(0, 0));
    DrawTexture(obj, 300, 300, 8, 4);
    EXPECT_EQ(source, PeekRect(300, 300, 8, 4));
}

// Copies of the whole frame whose clear takes all the colour (the frame's grabs and clears): what they give,
// sampled or read however much later, is the frame as it was at the copy.
TEST_F(GXCopyTexTest, ClearingCopiesOfTheWholeFrameShowTheFrameTheyCopied)
{
    std::vector<u8> texels(320 * 224 * 2, 0);
    GXTexObj obj;
    GXInitTexObj(&obj, texels.data(), 320, 224, GX_TF_RGB565, GX_CLAMP, GX_CLAMP, false);
    DrawTexture(obj, 300, 300, 4, 4);
    const std::vector<u8> want = ExpectedBytes(GX_TF_RGB565, true, 0, 0, kWidth, kHeight, 320, 224);
    alignas(32) static u8 xfb[32];
    u32 w = 0, h = 0;
    GXSetCopyClear(GXColor{9, 9, 9, 9}, 0xFFFFFF);
    GXSetTexCopySrc(0, 0, kWidth, kHeight);
    GXSetTexCopyDst(320, 224, GX_TF_RGB565, true);
    GXCopyTex(texels.data(), true);
    EXPECT_EQ(0x09090909u, Peek(10, 10));
    DrawTexture(obj, 0, 0, 320, 224);  // the copy, drawn over the cleared frame
    GXSetDispCopySrc(0, 0, kWidth, kHeight);
    GXSetDispCopyYScale(1.0f);
    GXCopyDisp(xfb, true);
    EXPECT_EQ(0x09090909u, Peek(10, 10));
    DrawTexture(obj, 390, 390, 20, 20);  // drawing after the display copy does not reach its picture
    ASSERT_NE(0x09090909u, Peek(400, 400));

    gxHostTexelsNeeded(texels.data(), texels.size());
    EXPECT_EQ(want, texels);
    const std::vector<u32> picture = gxHostReadXfb(xfb, &w, &h);
    ASSERT_EQ(kWidth, w);
    ASSERT_EQ(kHeight, h);
    std::vector<u8> decoded = texels;
    GXTexObj fromBytes;
    GXInitTexObj(&fromBytes, decoded.data(), 320, 224, GX_TF_RGB565, GX_CLAMP, GX_CLAMP, false);
    DrawTexture(fromBytes, 0, 0, 320, 224);
    EXPECT_EQ(PeekRect(0, 0, 320, 224), [&] {
        std::vector<u32> top;
        for (u32 y = 0; y < 224; ++y)
            top.insert(top.end(), picture.begin() + y * kWidth, picture.begin() + y * kWidth + 320);
        return top;
    }());
    EXPECT_EQ(0x09090909u, picture[400 * kWidth + 400]);
}

// Clears of the whole EFB wait until something needs them: a copy of a frame that was only cleared still gives the
// clear colour, and a later clear replaces an earlier one.
TEST_F(GXCopyTexTest, CopiesOfAClearedFrameGiveTheClearColour)
{
    alignas(32) static u8 xfb[32];
    std::vector<u8> texels(8 * 4 * 4, 0xAB);
    GXSetCopyClear(GXColor{1, 2, 3, 4}, 0x123456);
    GXSetTexCopySrc(0, 0, kWidth, kHeight);
    GXSetTexCopyDst(8, 4, GX_TF_RGBA8, false);
    GXCopyTex(texels.data(), true);  // the poked frame, then the clear
    GXSetCopyClear(GXColor{5, 6, 7, 8}, 0x654321);
    GXCopyTex(texels.data(), true);  // the frame as the first clear left it
    GXSetDispCopySrc(0, 0, kWidth, kHeight);
    GXSetDispCopyYScale(1.0f);
    GXCopyDisp(xfb, true);           // as the second clear left it
    gxHostTexelsNeeded(texels.data(), texels.size());
    for (u32 i = 0; i < 16; ++i) {
        EXPECT_EQ(0x04, texels[2 * i]) << i;       // alpha
        EXPECT_EQ(0x01, texels[2 * i + 1]) << i;   // red
        EXPECT_EQ(0x02, texels[32 + 2 * i]) << i;  // green
        EXPECT_EQ(0x03, texels[33 + 2 * i]) << i;  // blue
    }
    u32 w = 0, h = 0;
    const std::vector<u32> picture = gxHostReadXfb(xfb, &w, &h);
    ASSERT_EQ(kWidth * kHeight, picture.size());
    EXPECT_EQ(std::vector<u32>(picture.size(), 0x08050607u), picture);
    u32 z = 0;
    GXPeekZ(100, 100, &z);
    EXPECT_EQ(0x654321u, z);
    EXPECT_EQ(0x08050607u, Peek(100, 100));
}

} // namespace
