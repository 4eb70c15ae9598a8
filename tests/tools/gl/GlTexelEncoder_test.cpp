// The tools' texel encoders, checked against the GX layer's decoders: every format comes back as the colours it
// can hold, mip levels are laid one after another, and bad sizes are refused.
#include "tools/gl/GlTexelEncoder.h"

#include "engine/qorra/src/glPlat/glxTexture.h"
#include "platform/gx/GX.h"
#include "platform/gx/gxTexDecode.h"
#include "platform/gx/gx_local.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

std::vector<u8> Image(u32 w, u32 h)
{
    std::vector<u8> rgba(w * h * 4);
    for (u32 i = 0; i < w * h; ++i) {
        // Four flat colours in quadrants, so that every format, CMPR too, can hold them closely.
        const u32 x = i % w, y = i / w, q = (x * 2 / w) + 2 * (y * 2 / h);
        const u8 c[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}, {255, 255, 255, 0}};
        std::memcpy(&rgba[i * 4], c[q], 4);
    }
    return rgba;
}

u8 Luma(const u8* p)
{
    return static_cast<u8>((p[0] * 77u + p[1] * 150u + p[2] * 29u + 128u) >> 8);
}

} // namespace

TEST(EncodeTexels, DecodesBackWithinEachFormatsPrecision)
{
    const u32 w = 16, h = 16;
    const std::vector<u8> rgba = Image(w, h);
    const struct {
        u32 format;
        int tolerance;
        bool colour, alpha; // which channels the format keeps; others decode as luma (colour) or 255 (alpha)
    } cases[] = {{GXTex_RGB565, 8, true, false}, {GXTex_RGB5A3, 18, true, true}, {GXTex_CMPR, 8, true, false},
                 {GXTex_RGBA8, 0, true, true},   {GXTex_I8, 1, false, false},    {GXTex_I4, 17, false, false},
                 {GXTex_IA8, 1, false, true},    {GXTex_CI8, 18, true, true}};
    for (const auto& c : cases) {
        std::vector<u8> texels;
        std::vector<u16> palette;
        std::string error;
        ASSERT_TRUE(EncodeTexels(c.format, w, h, 1, rgba, &texels, &palette, &error)) << error;
        ASSERT_EQ(QxTextureSize(c.format, w, h, 1), texels.size()) << c.format;
        gxTlut tlut;
        tlut.m_count = static_cast<u32>(palette.size());
        for (size_t i = 0; i < palette.size(); ++i) {
            tlut.m_data[2 * i] = static_cast<u8>(palette[i] >> 8);
            tlut.m_data[2 * i + 1] = static_cast<u8>(palette[i]);
        }
        std::vector<u8> back(w * h * 4);
        ASSERT_TRUE(gxDecodeTexLevel(gx_format[c.format], texels.data(), texels.size(), w, h, &tlut, back.data()));
        for (u32 i = 0; i < w * h; ++i) {
            const u8* want = &rgba[i * 4];
            const u8* got = &back[i * 4];
            for (int ch = 0; ch < 3; ++ch) {
                const int expect = c.colour ? want[ch] : Luma(want);
                ASSERT_LE(std::abs(expect - got[ch]), c.tolerance) << GlTexFormatName(c.format) << " texel " << i;
            }
            if (c.alpha) {
                ASSERT_LE(std::abs(want[3] - got[3]), c.tolerance) << GlTexFormatName(c.format) << " texel " << i;
            }
        }
    }
}

TEST(EncodeTexels, LevelsFollowEachOtherAndBadSizesAreRefused)
{
    std::vector<u8> texels;
    std::vector<u16> palette;
    std::string error;
    ASSERT_TRUE(EncodeTexels(GXTex_RGB565, 64, 32, 3, Image(64, 32), &texels, &palette, &error));
    EXPECT_EQ(5376u, texels.size());
    // Level 1 (32 x 16) starts after level 0's 4096 bytes: its first texel is still red.
    EXPECT_EQ(PackRGB565(255, 0, 0), (texels[4096] << 8) | texels[4097]);
    const struct {
        u32 format, w, h, levels;
    } bad[] = {{GXTex_I8, 4, 4, 1}, {GXTex_RGB565, 6, 4, 1}, {GXTex_RGB565, 4, 4, 0}, {GXTex_Num, 8, 8, 1}};
    for (const auto& b : bad)
        EXPECT_FALSE(EncodeTexels(b.format, b.w, b.h, b.levels, Image(b.w, b.h), &texels, &palette, &error))
            << b.format << " " << b.w << "x" << b.h;
}
