// The swizzler: tile layouts of four-, two- and one-byte texels, and the formats that come tiled.
#include "engine/qorra/src/glPlat/glxSwizzle.h"

#include "engine/qorra/src/glPlat/glxTexture.h"
#include "tools/gl/GlTexelEncoder.h"

#include <gtest/gtest.h>

#include <vector>

// Feeds small linear images with known bytes to QxSwizzle and checks where each byte lands in the
// tiled result. The expected places are written out by hand for RGBA8 and RGB565, the latter also
// with the two bytes of a texel swapped, and come from EncodeTexels for RGBA8 and A8. A last test
// checks that compressed and four-bit formats leave the destination as it was.
TEST(QxSwizzle, SplitsRGBA8IntoAlphaRedAndGreenBlueHalves)
{
    std::vector<u8> linear(4 * 4 * 4, 0);
    const u8 first[4] = {0x11, 0x22, 0x33, 0x44};
    std::copy(first, first + 4, linear.begin());
    std::vector<u8> tiled(64, 0xEE);
    QxSwizzle(tiled.data(), linear.data(), 4, 4, GXTex_RGBA8, false);
    // A 4 by 4 tile keeps alpha and red pairs in its first 32 bytes and green and blue pairs in
    // the next 32, so texel 0 is split between bytes 0, 1 and 32, 33.
    EXPECT_EQ(0x44, tiled[0]);
    EXPECT_EQ(0x11, tiled[1]);
    EXPECT_EQ(0x22, tiled[32]);
    EXPECT_EQ(0x33, tiled[33]);
}

TEST(QxSwizzle, RGB565TilesGoLeftToRightThenDown)
{
    // Each texel holds its own column and row.
    std::vector<u8> linear(8 * 8 * 2);
    for (u32 y = 0; y < 8; ++y)
        for (u32 x = 0; x < 8; ++x)
            linear[(y * 8 + x) * 2] = static_cast<u8>(x), linear[(y * 8 + x) * 2 + 1] = static_cast<u8>(y);
    std::vector<u8> tiled(128);
    QxSwizzle(tiled.data(), linear.data(), 8, 8, GXTex_RGB565, false);
    // One tile is 16 texels of two bytes, 32 bytes in all. Tile 3, texel 5 is byte 106 and must
    // hold column 5, row 5.
    const u32 origin[4][2] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
    for (u32 t = 0; t < 4; ++t) {
        for (u32 i = 0; i < 16; ++i) {
            EXPECT_EQ(origin[t][0] + i % 4, tiled[t * 32 + i * 2]) << "tile " << t << " texel " << i;
            EXPECT_EQ(origin[t][1] + i / 4, tiled[t * 32 + i * 2 + 1]) << "tile " << t << " texel " << i;
        }
    }
    QxSwizzle(tiled.data(), linear.data(), 8, 8, GXTex_RGB565, true);
    EXPECT_EQ(0, tiled[32]) << "swapped: the row comes first";
    EXPECT_EQ(4, tiled[33]);
}

TEST(QxSwizzle, AgreesWithTheDataToolsEncoder)
{
    // The tools tile independently; both must give the same bytes for the plain formats.
    const u32 w = 16, h = 8;
    std::vector<u8> rgba(w * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<u8>(i * 7 + 3);
    std::vector<u8> want, linear;
    std::vector<u16> palette;
    std::string error;
    ASSERT_TRUE(EncodeTexels(GXTex_RGBA8, w, h, 1, rgba, &want, &palette, &error));
    std::vector<u8> got(want.size());
    QxSwizzle(got.data(), rgba.data(), w, h, GXTex_RGBA8, false);
    EXPECT_EQ(want, got);
    ASSERT_TRUE(EncodeTexels(GXTex_A8, w, h, 1, rgba, &want, &palette, &error));
    // The encoder takes RGBA whatever the format, while QxSwizzle takes A8 as one byte per texel,
    // so the alphas are picked out first.
    for (size_t i = 0; i < w * h; ++i)
        linear.push_back(rgba[i * 4 + 3]);
    got.assign(want.size(), 0);
    QxSwizzle(got.data(), linear.data(), w, h, GXTex_A8, false);
    EXPECT_EQ(want, got);
}

TEST(QxSwizzle, LeavesCompressedAndFourBitFormatsAlone)
{
    const std::vector<u8> linear(64, 0x5A);
    for (u32 format : {u32(GXTex_CMPR), u32(GXTex_I4)}) {
        std::vector<u8> tiled(64, 0xEE);
        QxSwizzle(tiled.data(), linear.data(), 8, 8, format, false);
        EXPECT_EQ(std::vector<u8>(64, 0xEE), tiled) << format;
    }
}
