// The debug font: glyph cells and texture coordinates, newlines and blank cells, the drop shadow, batches of
// 128 glyphs, the printf cut, the state glFontBegin makes current, and the compiled font image.
#include "engine/global/src/gl/glFont.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/qorra/src/glPlat/glplatFont.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Prints text into the debug view, then walks that view's packets and reads the stored vertices
// back. SetUp leaves a font begin open without a shadow, so tests can print at once, and those
// needing other settings begin again. Each glyph is one quad of four vertices, so glyph n starts
// at vertex 4 * n of its packet. The last two tests need no fixture: they check the compiled glyph
// image and the tiling that turns it into a texture.
class glFontTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        gl_FontStartup();
        // Without sorting, the walk returns packets in the order they were printed, which the
        // shadow and batch tests index by.
        glViewSetSortMode(GLV_Debug, GLVSort_None);
        glFontBegin(false);
    }
    void TearDown() override
    {
        // This also runs after the test that has already ended the font, so a second end must do
        // no harm.
        glFontEnd();
        // The switch outlives the fixture, so it is turned back on for the tests that follow the
        // one that turns it off.
        glFontSetEnabled(true);
        GraphicsFixture::TearDown();
    }
};

const zkColour kGreen = {{0, 255, 0, 255}};

// Texture coordinate `i` of quad `q` in a font packet, as the 10-bit fixed point the writer stores.
std::array<s16, 2> Texcoord(const glModelPacket& p, int q, int i)
{
    return PacketElement<std::array<s16, 2>>(p, GLStream_Diffuse, 4 * q + i);
}

} // namespace

TEST_F(glFontTest, GlyphsLandInTheirCellsWithTheirImage)
{
    // The result counts glyphs drawn; the newline is not one of them.
    EXPECT_EQ(2, glFontPrint(GLV_Debug, 0.0f, 0.0f, kGreen, "A\nB"));
    const auto packets = ViewPackets(GLV_Debug);
    ASSERT_EQ(1u, packets.size());
    const glModelPacket& p = *packets[0];
    ASSERT_EQ(8, p.numVertices);
    // The grid starts at (40, 32), with columns 10 apart and rows 11 apart, while each quad is 10
    // by 10. The newline puts 'B' back at x 40 and down to y 32 + 11 = 43. Corners run top left,
    // bottom left, bottom right, top right.
    const f32 corners[2][4][2] = {{{40, 32}, {40, 42}, {50, 42}, {50, 32}}, {{40, 43}, {40, 53}, {50, 53}, {50, 43}}};
    for (int q = 0; q < 2; ++q)
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(corners[q][i][0], PacketPosition(p, 4 * q + i).x) << q << i;
            EXPECT_EQ(corners[q][i][1], PacketPosition(p, 4 * q + i).y) << q << i;
            EXPECT_EQ(0.0f, PacketPosition(p, 4 * q + i).z);
            EXPECT_EQ(255, PacketColour(p, 4 * q + i).c[1]);
        }
    // 'A' (65) is cell 33: column 1, row 4, so u 8/64 to 16/64 and v 32/128 to 40/128.
    const s16 uvA[4][2] = {{128, 256}, {128, 320}, {256, 320}, {256, 256}};
    // In 10-bit fixed point 1.0 is 1024, so u 8/64 is stored as 128 and v 32/128 as 256.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(uvA[i][0], Texcoord(p, 0, i)[0]) << i;
        EXPECT_EQ(uvA[i][1], Texcoord(p, 0, i)[1]) << i;
    }
    EXPECT_EQ(glGetTexture("font/fixed8x8"), p.state.texture[GLTT_Diffuse]);
}

TEST_F(glFontTest, BytesOutsideThePrintableRangeLeaveBlankCells)
{
    // A blank still takes up a column: in "A\tB" the tab fills x 50 and 'B' lands at 60, with two
    // glyphs counted. Byte 0x80 is negative where char is signed, so it also checks the lower
    // bound.
    const struct {
        const char* text;
        int glyphs;
        f32 lastX;
    } cases[] = {{"A\tB", 2, 60.0f}, {"\x80Z", 1, 50.0f}, {"\x01\x7F~", 1, 60.0f}, {"", 0, 0.0f}};
    for (const auto& c : cases) {
        // Drops the packets of the case before, which would otherwise be walked again.
        gl_ViewReset();
        EXPECT_EQ(c.glyphs, glFontPrint(GLV_Debug, 0.0f, 0.0f, kGreen, c.text)) << c.text;
        const auto packets = ViewPackets(GLV_Debug);
        // Text without glyphs must attach no packet at all, not an empty one.
        if (c.glyphs == 0) {
            EXPECT_TRUE(packets.empty());
            continue;
        }
        ASSERT_EQ(1u, packets.size());
        EXPECT_EQ(4 * c.glyphs, packets[0]->numVertices);
        EXPECT_EQ(c.lastX, PacketPosition(*packets[0], 4 * (c.glyphs - 1)).x) << c.text;
    }
}

TEST_F(glFontTest, TheDropShadowGoesFirstBlackAndBehind)
{
    // Begins again while the one from SetUp is still open; the shadow setting of the latest call
    // counts.
    glFontBegin(true);
    EXPECT_EQ(1, glFontPrint(GLV_Debug, 2.0f, 1.0f, kGreen, "x"));
    const auto packets = ViewPackets(GLV_Debug);
    ASSERT_EQ(2u, packets.size());
    const zkVector3 shadow = PacketPosition(*packets[0], 0);
    const zkVector3 glyph = PacketPosition(*packets[1], 0);
    // Column 2, row 1 puts the glyph at 40 + 20 = 60 and 32 + 11 = 43. The shadow is 3 further
    // along both axes.
    EXPECT_EQ(63.0f, shadow.x);
    EXPECT_EQ(46.0f, shadow.y);
    EXPECT_FLOAT_EQ(-0.001f, shadow.z);
    EXPECT_EQ(0, PacketColour(*packets[0], 0).c[1]);
    EXPECT_EQ(255, PacketColour(*packets[0], 0).c[3]);
    EXPECT_EQ(60.0f, glyph.x);
    EXPECT_EQ(43.0f, glyph.y);
    EXPECT_EQ(0.0f, glyph.z);
    EXPECT_EQ(255, PacketColour(*packets[1], 0).c[1]);
    // The records are whole again for the next print.
    gl_ViewReset();
    glFontBegin(false);
    glFontPrint(GLV_Debug, 2.0f, 1.0f, kGreen, "x");
    EXPECT_EQ(60.0f, PacketPosition(*ViewPackets(GLV_Debug)[0], 0).x);
}

TEST_F(glFontTest, LongTextGoesOutInBatchesAndPrintfCutsAt128Bytes)
{
    const std::string text(300, 'W');
    EXPECT_EQ(300, glFontPrint(GLV_Debug, 0.0f, 0.0f, kGreen, text.c_str()));
    const auto packets = ViewPackets(GLV_Debug);
    ASSERT_EQ(3u, packets.size());
    EXPECT_EQ(4 * 128, packets[0]->numVertices);
    EXPECT_EQ(4 * 128, packets[1]->numVertices);
    EXPECT_EQ(4 * 44, packets[2]->numVertices);
    // The last glyph is number 299, quad 43 of the third packet (299 - 256). Its x of 3030 shows
    // that long lines are not wrapped.
    EXPECT_EQ(40.0f + 10.0f * 299, PacketPosition(*packets[2], 4 * 43).x);

    gl_ViewReset();
    // The 128 bytes include the terminator, which leaves 127 characters, and these fit one batch.
    EXPECT_EQ(127, glFontPrintf(GLV_Debug, 0.0f, 0.0f, "%s", text.c_str()));
    const auto cut = ViewPackets(GLV_Debug);
    ASSERT_EQ(1u, cut.size());
    // Red is the channel to test, as kGreen has none.
    EXPECT_EQ(255, PacketColour(*cut[0], 0).c[0]); // the plain form prints white
    EXPECT_EQ(3, glFontPrintf(GLV_Debug, 0.0f, 0.0f, kGreen, "%d", 123));
}

TEST_F(glFontTest, ADisabledFontDrawsNothing)
{
    glFontSetEnabled(false);
    EXPECT_EQ(0, glFontPrint(GLV_Debug, 0.0f, 0.0f, kGreen, "abc"));
    EXPECT_EQ(0, glFontPrintf(GLV_Debug, 0.0f, 0.0f, "abc"));
    EXPECT_TRUE(ViewPackets(GLV_Debug).empty());
}

TEST_F(glFontTest, BeginMakesTheFontStateCurrentAndEndClosesIt)
{
    EXPECT_TRUE(glFontIsInsideBegin());
    const glStateBundle& state = gl_GetCurrentStateBundle();
    EXPECT_EQ(glGetTexture("font/fixed8x8"), state.texture[GLTT_Diffuse]);
    EXPECT_EQ(GLTT_Diffuse_bit, state.texconfig);
    // Unset texels are 0x0000, fully transparent in RGB5A3, so the alpha test can keep them from
    // being drawn.
    EXPECT_EQ(1u, glGetRasterState(state.raster, GLS_AlphaTest));
    EXPECT_EQ(0u, glGetRasterState(state.raster, GLS_DepthTest));
    EXPECT_EQ(static_cast<u32>(GLTF_Point), glGetTextureState(state.texturestate, GLTS_DiffuseFilter));
    glFontEnd();
    EXPECT_FALSE(glFontIsInsideBegin());
}

TEST(glFontImage, EveryPrintableGlyphButSpaceHasLitTexelsAndNothingElseIsSet)
{
    for (int code = 32; code <= 126; ++code) {
        const int cell = code - 32;
        int lit = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // The image is 64 texels wide with eight cells to a row. 'A' is cell 33, row 4 and
                // column 1, so its first texel is 32 * 64 + 8 = 2056.
                const int texel = ((cell / 8) * 8 + y) * 64 + (cell % 8) * 8 + x;
                const u16 value = ReadBE16(_fontData + 2 * texel);
                ASSERT_TRUE(value == 0xFFFF || value == 0x0000) << code;
                lit += value == 0xFFFF ? 1 : 0;
            }
        // Holds both ways: space must be blank, and the other codes need at least one lit texel.
        EXPECT_EQ(code == ' ', lit == 0) << code;
    }
    // The cells after '~' stay empty.
    for (int cell = 95; cell < 128; ++cell)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(0, ReadBE16(_fontData + 2 * (((cell / 8) * 8 + y) * 64 + (cell % 8) * 8 + x))) << cell;
}

TEST(glplatCreateFont, TilesTheImageIntoFourByFourBlocks)
{
    // No fixture runs for this test, so it sets up the render memory itself.
    ASSERT_TRUE(glxInitMemory());
    // Each texel holds its own index, so a value read from the tiled texture tells where it came
    // from.
    u8 image[8 * 8 * 2];
    for (int i = 0; i < 64; ++i)
        WriteBE16(image + 2 * i, static_cast<u16>(i));
    ASSERT_TRUE(glplatCreateFont(8, 8, image, 77));
    EXPECT_EQ(77u, glx_GetFontTexHash());
    const GXTexObj& tex = glx_GetFontTexObj();
    EXPECT_EQ(GX_TF_RGB5A3, tex.m_format);
    const auto* texels = static_cast<const u8*>(tex.mpImage);
    // Block order: top-left, top-right, bottom-left, bottom-right; rows of four inside each.
    const int firstOfBlock[4] = {0, 4, 32, 36};
    // For b 1, r 2, c 3 the tiled index is 16 + 8 + 3 = 27, and the texel there must be source
    // number 4 + 16 + 3 = 23.
    for (int b = 0; b < 4; ++b)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(firstOfBlock[b] + 8 * r + c, ReadBE16(texels + 2 * (16 * b + 4 * r + c))) << b << r << c;
    // A width of 6 does not divide into blocks of four. The call is refused and the earlier font's
    // hash stays.
    EXPECT_FALSE(glplatCreateFont(6, 8, image, 78));
    EXPECT_EQ(77u, glx_GetFontTexHash());
}
