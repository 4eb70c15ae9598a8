// Text boxes: word wrap, paragraphs, escapes in the layout, horizontal and vertical alignment, the 16-row limit;
// and the escape sequences themselves.
#include "engine/global/src/fe/zkTextBox.h"

#include "engine/global/src/fe/FontCharString.h"
#include "engine/global/src/fe/zkEscapeSequence.h"
#include "engine/global/src/gl/glStartup.h"
#include "tests/engine/global/src/fe/FontFixtures.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Codes match in lower case and as a whole, so "clrx" and "CLR" are unknown. An unknown escape
// still has a known end, which lets a reader step over it.
TEST(zkEscapeSequence, RecognisesTheCaseSensitiveCodesAndTheirArguments)
{
    const struct {
        std::u16string text;
        ESCAPE_TYPE type;
        // The index lies one past the closing brace. Without a brace it is the terminator:
        // "{clr:FF0000" ends at 11.
        size_t end; // index of m_pEnd
        std::u16string argument;
    } cases[] = {
        {u"{clr:FF8000}x", ESC_COLOUR, 12, u"FF8000"}, {u"{clr:p}", ESC_COLOUR, 7, u"p"},
        {u"{nbs}", ESC_NON_BREAKING_SPACE, 5, u""},    {u"{p}", ESC_PARAGRAPH, 3, u""},
        {u"{{}", ESC_OPENBRACE, 3, u""},               {u"{}", ESC_UNKNOWN, 2, u""},
        {u"{xyz}", ESC_UNKNOWN, 5, u""},               {u"{CLR:FF0000}", ESC_UNKNOWN, 12, u"FF0000"},
        {u"{clrx}", ESC_UNKNOWN, 6, u""},              {u"{clr:FF0000", ESC_COLOUR, 11, u"FF0000"},
        {u"{p", ESC_PARAGRAPH, 2, u""},
        {u"{clr:0123456789ABCDEFGH}", ESC_COLOUR, 24, u"0123456789ABCDE"}, // 15 characters kept
    };
    for (const auto& c : cases) {
        const zkEscapeSequence esc(c.text.c_str());
        EXPECT_EQ(c.type, esc.m_Type) << std::string(c.text.begin(), c.text.end());
        // The end points into the source text, which therefore has to live as long as it is used.
        EXPECT_EQ(c.end, static_cast<size_t>(esc.m_pEnd - c.text.c_str()));
        EXPECT_EQ(c.argument, std::u16string(esc.m_Extended));
    }
}

// A colour needs six hex digits in either case and comes out opaque: FF8000 gives 255, 128, 0 with
// alpha 255. The argument "p" is valid too and gives zeros, where alpha 0 stands for returning to
// the original colour.
TEST(zkEscapeSequence, ExtendedColourReadsOnlyAValidArgument)
{
    const zkColour start = {{1, 2, 3, 4}};
    const struct {
        std::u16string text;
        bool ok;
        zkColour want;
    } cases[] = {
        {u"{clr:FF8000}", true, {{255, 128, 0, 255}}}, {u"{clr:00ff7f}", true, {{0, 255, 127, 255}}},
        {u"{clr:p}", true, {{0, 0, 0, 0}}},            {u"{clr:FF80}", false, start},
        {u"{clr:GG0000}", false, start},               {u"{clr}", false, start},
    };
    for (const auto& c : cases) {
        // The start value is non-zero, so a rejected argument that still wrote to the colour would
        // be noticed.
        zkColour colour = start;
        EXPECT_EQ(c.ok, zkEscapeSequence(c.text.c_str()).GetExtendedColour(colour));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.want.c[i], colour.c[i]) << std::string(c.text.begin(), c.text.end()) << " " << i;
    }
}

namespace {

struct Layout {
    u16 rows;
    // Holds one entry more than there are rows, since each row ends where the next entry begins.
    std::vector<u16> first;  // FirstChar of entries 0 ... rows
    std::vector<s16> xOffset; // per row
    s16 yOffset;
};

} // namespace

// A row breaks at the last space that fits or, failing that, between glyphs. Offsets are computed
// per row across the box and once for the whole block down it.
TEST(zkTextBox, LaysOutRowsInTheBox)
{
    // Every glyph 10 wide; W 41 wide.
    const auto font = ParseFont(MonoDescription());
    // An odd width makes the halved remainder a fraction: (100 - 41) / 2 = 29.5 is cut to 29.
    const auto wide = ParseFont(MonoDescription("G W 87 41 10 0\r\n"));
    ASSERT_TRUE(font && wide);
    using B = zkTextBox;
    // "Hello world" needs 110. In a box of 100 it breaks at the space and row 1 starts at 6, or at
    // glyph 10 without wrapping at spaces. In "abc defg" the space at the break does not count:
    // (65 - 30) / 2 gives 17. Three rows of 20 leave 40 of 100, so centring moves them down 20. In
    // a box of 50 the offset stays 0 instead of going negative. An empty text still has one row.
    const struct {
        const char* what;
        const zkFont* font;
        std::u16string text;
        f32 w, h;
        u32 options;
        Layout want;
    } cases[] = {
        {"wrap at the space", font.get(), u"Hello world", 100, 100, 0, {2, {0, 6, 11}, {0, 0}, 0}},
        {"no wrap at spaces", font.get(), u"Hello world", 100, 100, B::DontWrapOnSpaces, {2, {0, 10, 11}, {0, 0}, 0}},
        {"fits", font.get(), u"Hello world", 110, 100, 0, {1, {0, 11}, {0}, 0}},
        {"paragraph", font.get(), u"A{p}B", 1000, 100, 0, {2, {0, 4, 5}, {0, 0}, 0}},
        {"paragraph, no wrap", font.get(), u"A{p}B", 1000, 100, B::DontWrapOnSpaces, {2, {0, 1, 5}, {0, 0}, 0}},
        {"escapes take no width", font.get(), u"{clr:FF0000}red{clr:p}plain", 80, 100, 0, {1, {0, 27}, {0}, 0}},
        {"unknown escapes", font.get(), u"{xyz}a{{}b", 20, 100, 0, {1, {0, 10}, {0}, 0}},
        {"non-breaking space", font.get(), u"ab{nbs}cd", 45, 100, 0, {2, {0, 8, 9}, {0, 0}, 0}},
        {"centre", wide.get(), u"W", 100, 100, B::AlignCenter, {1, {0, 1}, {29}, 0}},
        {"right", wide.get(), u"W", 100, 100, B::AlignRight, {1, {0, 1}, {59}, 0}},
        {"centred rows", font.get(), u"abc defg", 65, 100, B::AlignCenter, {2, {0, 4, 8}, {17, 12}, 0}},
        {"vertical centre", font.get(), u"a{p}b{p}c", 100, 100, B::VAlignCenter, {3, {0, 4, 8, 9}, {0, 0, 0}, 20}},
        {"vertical bottom", font.get(), u"a{p}b{p}c", 100, 100, B::VAlignBottom, {3, {0, 4, 8, 9}, {0, 0, 0}, 40}},
        {"taller than the box", font.get(), u"a{p}b{p}c", 100, 50, B::VAlignCenter, {3, {0, 4, 8, 9}, {0, 0, 0}, 0}},
        {"empty", font.get(), u"", 100, 100, B::AlignRight, {1, {0, 0}, {100}, 0}},
    };
    for (const auto& c : cases) {
        // The layout keeps a pointer to this text and no copy, as the last check of the loop
        // shows, so the text must outlive the layout.
        FontCharString text(c.text.c_str(), c.font, nullptr);
        zkTextBox::StringDrawInfo info;
        zkTextBox::ProcessString(&text, c.font, zkVector2{{{c.w, c.h}}}, c.options, nullptr, info);
        ASSERT_EQ(c.want.rows, info.RowCount) << c.what;
        // Runs to RowCount inclusive, because the entry behind the last row marks its end.
        for (u16 k = 0; k <= info.RowCount; ++k)
            EXPECT_EQ(c.want.first[k], info.Rows[k].FirstChar) << c.what << " entry " << k;
        for (u16 k = 0; k < info.RowCount; ++k)
            EXPECT_EQ(c.want.xOffset[k], info.Rows[k].XOffset) << c.what << " row " << k;
        EXPECT_EQ(c.want.yOffset, info.YOffset) << c.what;
        EXPECT_FALSE(info.Truncated) << c.what;
        EXPECT_EQ(c.font, info.pFont);
        EXPECT_EQ(text.c_str(), info.String);
    }
}

// A layout holds sixteen rows and the entry that ends the last of them.
TEST(zkTextBox, KeepsSixteenRowsAndSaysTheRestWasCut)
{
    const auto font = ParseFont(MonoDescription());
    ASSERT_NE(nullptr, font);
    std::u16string source;
    // The first row is one character and each later one "{p}a" adds four, so row n starts at 4n
    // and the seventeenth at 64.
    for (int row = 0; row < 20; ++row)
        source += row == 0 ? u"a" : u"{p}a";
    FontCharString text(source.c_str(), font.get(), nullptr);
    zkTextBox::StringDrawInfo info;
    zkTextBox::ProcessString(&text, font.get(), zkVector2{{{100, 1000}}}, 0, nullptr, info);
    EXPECT_EQ(16, info.RowCount);
    EXPECT_TRUE(info.Truncated);
    EXPECT_EQ(16 * 4, info.Rows[16].FirstChar); // the start of the seventeenth row
    // A single glyph wider than the box still makes progress: one glyph a row.
    zkTextBox::ProcessString(&text, font.get(), zkVector2{{{5, 1000}}}, zkTextBox::DontWrapOnSpaces, nullptr, info);
    EXPECT_EQ(16, info.RowCount);
    // A null text gives no rows, unlike an empty one, which gives one. The layout is reused here,
    // so the old count of 16 must be overwritten.
    zkTextBox::ProcessString(nullptr, font.get(), zkVector2{{{5, 1000}}}, 0, nullptr, info);
    EXPECT_EQ(0, info.RowCount);
}

namespace {

class zkTextBoxDrawTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        // Unsorted packets keep the order of drawing, so the glyphs can be read back in text
        // order.
        glViewSetSortMode(GLV_Debug, GLVSort_None);
    }
};

bool Same(const zkColour& a, const zkColour& b)
{
    return std::memcmp(a.c, b.c, 4) == 0;
}

} // namespace

// The colour set in the first row has to survive the paragraph break, until {clr:p} returns to the
// colour passed to the draw.
TEST_F(zkTextBoxDrawTest, DrawsRowsDownwardAndCarriesAColourUntilItIsRestored)
{
    const auto font = ParseFont(MonoDescription());
    ASSERT_NE(nullptr, font);
    FontCharString text(u"{clr:00FF00}ab{p}c{clr:p}d", font.get(), nullptr);
    zkTextBox::StringDrawInfo info;
    zkTextBox::ProcessString(&text, font.get(), zkVector2{{{100, 100}}}, zkTextBox::FlipY | zkTextBox::AlignRight,
                             nullptr, info);
    ASSERT_EQ(2, info.RowCount);
    const zkColour white = {{255, 255, 255, 255}};
    const zkColour green = {{0, 255, 0, 255}};
    zkTextBox::DrawString(info, zkVector2{{{10, 200}}}, white, GLV_Debug);
    // Glyph pages hold 18 glyphs (a: 65th printable, page 3; b page 3; c page 3; d page 3).
    std::vector<zkColour> colours;
    // Taking every fourth vertex gives the first corner of each glyph, so the entries 0 to 3 are
    // a, b, c and d.
    std::vector<zkVector3> corners;
    for (const glModelPacket* p : ViewPackets(GLV_Debug))
        for (int v = 0; v < p->numVertices; v += 4) {
            colours.push_back(PacketColour(*p, v));
            corners.push_back(PacketPosition(*p, v));
        }
    // The escapes and the paragraph mark must add no quads of their own.
    ASSERT_EQ(4u, colours.size());
    EXPECT_TRUE(Same(green, colours[0])); // a
    EXPECT_TRUE(Same(green, colours[1])); // b
    EXPECT_TRUE(Same(green, colours[2])); // c: the colour carried into the second row
    EXPECT_TRUE(Same(white, colours[3])); // d: after {clr:p}
    const f32 centre = glGetScreenInfo().PixelCentre;
    // Right-aligned rows of 20 in 100; flipped: the first baseline Ascent below the top, the next row further down
    // (y falls), the glyph's top RenderAscent above its baseline; each quad half a texel inside its glyph's place.
    constexpr f32 kInset = 0.5f;
    // Two glyphs of 10 make a row of 20, so right alignment in 100 adds 80 to the box's left edge
    // at 10.
    EXPECT_FLOAT_EQ(10 + 80 + centre + kInset, corners[0].x);
    // The baseline is at 200 - 16 = 184 and the glyph's top at 199. With y rising upwards, inside
    // the glyph is lower, hence the subtracted inset.
    EXPECT_FLOAT_EQ(200 - 16 + 15 + centre - kInset, corners[0].y);
    // Corner 2 belongs to c, the first glyph of the second row, one line height of 20 below: 179
    // before centre and inset.
    EXPECT_FLOAT_EQ(200 - 16 - 20 + 15 + centre - kInset, corners[2].y);
}
