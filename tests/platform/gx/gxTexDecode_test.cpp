// Texel decoding: small hand-tiled fixtures of every sampled format, read back as RGBA, and the level sizes
// that decide which mip levels a texture's bytes hold.
#include "platform/gx/gxTexDecode.h"

#include "platform/gx/gx_local.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Probe {
    u32 x, y;
    u32 rgba;  // 0xRRGGBBAA
};

struct Fixture {
    const char* mpName;
    u32 m_format, m_width, m_height;
    std::vector<std::pair<u32, u8>> m_bytes;  // offset, value; all others zero
    std::vector<Probe> m_probes;
};

u32 At(const std::vector<u8>& rgba, u32 width, u32 x, u32 y)
{
    const u8* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return static_cast<u32>(p[0]) << 24 | static_cast<u32>(p[1]) << 16 | static_cast<u32>(p[2]) << 8 | p[3];
}

TEST(gxDecodeTexLevel, EveryFormatFromItsTiles)
{
    const Fixture fixtures[] = {
        // 4-bit intensity: 8 × 8 tiles, high nibble first, 4 bytes a row.
        {"I4", GX_TF_I4, 8, 8, {{0, 0x1F}, {4, 0xA0}, {31, 0x0C}},
         {{0, 0, 0x11111111}, {1, 0, 0xFFFFFFFF}, {0, 1, 0xAAAAAAAA}, {1, 1, 0}, {7, 7, 0xCCCCCCCC}}},
        // 8-bit intensity (also A8): 8 × 4 tiles; the second tile holds columns 8 to 15.
        {"I8", GX_TF_I8, 16, 4, {{0, 0x12}, {9, 0x34}, {32, 0x56}, {63, 0x78}},
         {{0, 0, 0x12121212}, {1, 1, 0x34343434}, {8, 0, 0x56565656}, {15, 3, 0x78787878}}},
        {"IA4", GX_TF_IA4, 8, 4, {{0, 0xF3}}, {{0, 0, 0x333333FF}, {1, 0, 0}}},
        // Alpha byte, then intensity.
        {"IA8", GX_TF_IA8, 4, 4, {{0, 0x80}, {1, 0x40}, {30, 0xFF}, {31, 0x10}},
         {{0, 0, 0x40404080}, {3, 3, 0x101010FF}}},
        // 4 × 4 tiles of 16-bit texels; bit patterns widen by repeating their top bits.
        {"RGB565", GX_TF_RGB565, 8, 4, {{0, 0xF8}, {2, 0x00}, {3, 0x1F}, {8, 0x84}, {9, 0x10}, {32, 0x07}, {33, 0xE0}},
         {{0, 0, 0xFF0000FF}, {1, 0, 0x0000FFFF}, {0, 1, 0x848284FF}, {4, 0, 0x00FF00FF}}},
        // Top bit set: RGB555 opaque; clear: 3-bit alpha and RGB444.
        {"RGB5A3", GX_TF_RGB5A3, 4, 4, {{0, 0xFC}, {2, 0x3F}, {3, 0x0F}},
         {{0, 0, 0xFF0000FF}, {1, 0, 0xFF00FF6D}, {2, 0, 0}}},
        // Alpha and red in the first 32 bytes of the tile, green and blue in the second.
        {"RGBA8", GX_TF_RGBA8, 4, 4, {{0, 0x11}, {1, 0x22}, {32, 0x33}, {33, 0x44}, {2, 0x80}, {35, 0x09}},
         {{0, 0, 0x22334411}, {1, 0, 0x00000980}}},
        // 8 × 8 tiles of four blocks (top left, top right, bottom left, bottom right): two RGB565 colours and
        // 2-bit indices, leftmost texel highest.
        {"CMPR", GX_TF_CMPR, 8, 8,
         {{0, 0xF8}, {1, 0x00}, {2, 0x00}, {3, 0x1F}, {4, 0x1B},                // red, blue; 0 1 2 3
          {8, 0x00}, {9, 0x00}, {10, 0xFF}, {11, 0xFF}, {12, 0xFF},            // c0 <= c1: index 3 transparent
          {24, 0x07}, {25, 0xE0}},                                              // green, index 0 everywhere
         {{0, 0, 0xFF0000FF}, {1, 0, 0x0000FFFF}, {2, 0, 0xAA0055FF}, {3, 0, 0x5500AAFF}, {4, 0, 0},
          {5, 1, 0x000000FF}, {7, 7, 0x00FF00FF}, {0, 4, 0x000000FF}}},
    };
    for (const Fixture& f : fixtures) {
        std::vector<u8> texels(gxTexLevelSize(f.m_format, f.m_width, f.m_height), 0);
        ASSERT_FALSE(texels.empty()) << f.mpName;
        for (const auto& b : f.m_bytes)
            texels[b.first] = b.second;
        std::vector<u8> rgba(static_cast<size_t>(f.m_width) * f.m_height * 4, 0xEE);
        ASSERT_TRUE(gxDecodeTexLevel(f.m_format, texels.data(), texels.size(), f.m_width, f.m_height, nullptr,
                                     rgba.data()));
        for (const Probe& p : f.m_probes)
            EXPECT_EQ(p.rgba, At(rgba, f.m_width, p.x, p.y)) << f.mpName << " at " << p.x << ", " << p.y;
    }
}

TEST(gxDecodeTexLevel, ColourIndexReadsThePalette)
{
    gxTlut tlut;
    tlut.m_format = GX_TL_RGB5A3;
    tlut.m_count = 3;
    const u8 entries[] = {0xFC, 0x00, 0x83, 0xE0, 0x7F, 0xFF};  // red, green, white (alpha 7 of 7)
    std::copy(entries, entries + sizeof(entries), tlut.m_data);
    u8 texels[32] = {1, 2, 0, 200};
    std::vector<u8> rgba(8 * 4 * 4);
    ASSERT_TRUE(gxDecodeTexLevel(GX_TF_C8, texels, sizeof texels, 8, 4, &tlut, rgba.data()));
    EXPECT_EQ(0x00FF00FFu, At(rgba, 8, 0, 0));
    EXPECT_EQ(0xFFFFFFFFu, At(rgba, 8, 1, 0));
    EXPECT_EQ(0xFF0000FFu, At(rgba, 8, 2, 0));
    EXPECT_EQ(0u, At(rgba, 8, 3, 0));  // past the palette: transparent black
    // 4-bit indices: 8 × 8 tiles, high nibble first.
    const u8 nibbles[32] = {0x12, 0x0F};
    std::vector<u8> c4(8 * 8 * 4);
    ASSERT_TRUE(gxDecodeTexLevel(GX_TF_C4, nibbles, sizeof nibbles, 8, 8, &tlut, c4.data()));
    EXPECT_EQ(0x00FF00FFu, At(c4, 8, 0, 0));
    EXPECT_EQ(0xFFFFFFFFu, At(c4, 8, 1, 0));
    EXPECT_EQ(0xFF0000FFu, At(c4, 8, 2, 0));
    EXPECT_EQ(0u, At(c4, 8, 3, 0));
    // Other palette formats.
    tlut.m_format = GX_TL_IA8;
    ASSERT_TRUE(gxDecodeTexLevel(GX_TF_C8, texels, sizeof texels, 8, 4, &tlut, rgba.data()));
    EXPECT_EQ(0xE0E0E083u, At(rgba, 8, 0, 0));
    // A texture with no palette decodes to transparent black; a format that cannot be sampled is refused.
    ASSERT_TRUE(gxDecodeTexLevel(GX_TF_C8, texels, sizeof texels, 8, 4, nullptr, rgba.data()));
    EXPECT_EQ(0u, At(rgba, 8, 0, 0));
    EXPECT_FALSE(gxDecodeTexLevel(GX_TF_C14X2, texels, sizeof texels, 4, 4, &tlut, rgba.data()));
    EXPECT_FALSE(gxDecodeTexLevel(GX_CTF_R8, texels, sizeof texels, 8, 4, &tlut, rgba.data()));
}

TEST(gxDecodeTexLevel, TexelsPastTheEdgeOfASmallTextureAreSkipped)
{
    // A 2 × 2 texture still takes a whole tile; only its own texels are written.
    u8 texels[32] = {0x10, 0x20, 0, 0, 0, 0, 0, 0, 0x30, 0x40};
    std::vector<u8> rgba(2 * 2 * 4);
    ASSERT_TRUE(gxDecodeTexLevel(GX_TF_I8, texels, sizeof texels, 2, 2, nullptr, rgba.data()));
    EXPECT_EQ(0x10101010u, At(rgba, 2, 0, 0));
    EXPECT_EQ(0x20202020u, At(rgba, 2, 1, 0));
    EXPECT_EQ(0x30303030u, At(rgba, 2, 0, 1));
    EXPECT_EQ(0x40404040u, At(rgba, 2, 1, 1));
}

TEST(gxDecodeTexLevel, BytesPastTheTexturesOwnReadAsZero)
{
    // Textures smaller than a tile own fewer bytes than the tile (height × row bytes); the bytes after them
    // belong to something else (0xAB here) and must not show.
    struct Case {
        const char* name;
        u32 format, width, height;
        std::vector<u8> own;
        std::vector<u32> want; // texels row by row, R, G, B, A from the high byte
    };
    const Case cases[] = {
        // Alpha and red of texel (0, 0) in bytes 0 and 1; its green and blue would be bytes 32 and 33.
        {"1x1 RGBA8", GX_TF_RGBA8, 1, 1, {0xFF, 0x80, 0x40, 0x20}, {0x800000FFu}},
        // Row 0 in byte 0 (high nibble first); row 1 would start at byte 4.
        {"2x2 I4", GX_TF_I4, 2, 2, {0x9F, 0x5A}, {0x99999999u, 0xFFFFFFFFu, 0u, 0u}},
        {"2x2 RGB565", GX_TF_RGB565, 2, 2, {0xF8, 0x00, 0x07, 0xE0, 0x00, 0x1F, 0xFF, 0xFF},
         {0xFF0000FFu, 0x00FF00FFu, 0x000000FFu, 0x000000FFu}},
        // One 4 × 4 block of the four in the tile: the texture's own 8 bytes.
        {"4x4 CMPR", GX_TF_CMPR, 4, 4, {0xF8, 0x00, 0xF8, 0x00, 0, 0, 0, 0}, {0xFF0000FFu}},
    };
    for (const Case& c : cases) {
        std::vector<u8> memory(64, 0xAB);
        std::copy(c.own.begin(), c.own.end(), memory.begin());
        ASSERT_EQ(c.own.size(), gxTexByteSize(c.format, c.width, c.height, 1)) << c.name;
        std::vector<u8> rgba(size_t{c.width} * c.height * 4, 0xEE);
        ASSERT_TRUE(gxDecodeTexLevel(c.format, memory.data(), c.own.size(), c.width, c.height, nullptr, rgba.data()));
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_EQ(c.want[i], At(rgba, c.width, static_cast<u32>(i % c.width), static_cast<u32>(i / c.width)))
                << c.name << " texel " << i;
    }
    // A 4-bit row of odd width keeps whole bytes only, as the texture table sizes it.
    EXPECT_EQ(2u, gxTexByteSize(GX_TF_I4, 3, 2, 1));
    EXPECT_EQ(0u, gxTexByteSize(GX_TF_I4, 1, 1, 1));
}

TEST(gxTexLevelsWithin, MipsAreCutAtTheByteSize)
{
    EXPECT_EQ(5376u, gxTexByteSize(GX_TF_RGB565, 64, 32, 3));
    EXPECT_EQ(32u * 32 / 2 + 16 * 16 / 2, gxTexByteSize(GX_TF_CMPR, 32, 32, 2));
    const struct {
        u32 m_format, m_width, m_height, m_levels, m_want;
    } cases[] = {
        {GX_TF_RGB565, 64, 32, 3, 3},  // every level whole tiles
        {GX_TF_RGB565, 8, 8, 4, 2},    // 2 × 2 takes a whole tile past the 170 bytes
        {GX_TF_CMPR, 16, 16, 5, 2},    // 4 × 4 is a whole 8 × 8 tile
        {GX_TF_RGBA8, 4, 4, 3, 1},
        {GX_TF_I4, 64, 64, 7, 4},
        {GX_TF_I8, 8, 4, 1, 1},
    };
    for (const auto& c : cases) {
        const u32 bytes = gxTexByteSize(c.m_format, c.m_width, c.m_height, c.m_levels);
        EXPECT_EQ(c.m_want, gxTexLevelsWithin(c.m_format, c.m_width, c.m_height, c.m_levels, bytes))
            << "format 0x" << std::hex << c.m_format << std::dec << " " << c.m_width << "x" << c.m_height;
    }
    EXPECT_EQ(0u, gxTexLevelSize(GX_TF_C14X2, 4, 4));
}

} // namespace
