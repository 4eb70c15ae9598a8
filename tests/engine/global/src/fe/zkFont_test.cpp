// Fonts: glyph placement on the pages, character fields, measuring with kerning and truncation, missing glyphs,
// the page names, text conversion, and the descriptions the loader refuses or repairs.
#include "engine/global/src/fe/zkFont.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FontCharString.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glStartup.h"
#include "tests/engine/global/src/fe/FontFixtures.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Rows of two 100-wide glyphs, 20 high, on 256-texel pages: twelve rows fit (y = 0 ... 220), the thirteenth row
// starts page 1.
std::string PackingDescription()
{
    // The P line gives the page size and the number of pages, the H line the metrics. In each G
    // line the first field is the glyph's code, the fourth its width on the page.
    std::string text = "P 256 size 2 pages g type e distribution\r\nH 20 h 20 rh 16 a 16 ra 2 l\r\n";
    // Codes 33 to 58 give 26 glyphs. A third 100-wide glyph would need 300 of the 256 texels, so a
    // row holds two, and twelve rows take 24 glyphs. The last two must go to page 1.
    for (int code = 33; code < 33 + 26; ++code)
        text += "G " + std::to_string(code) + " x 100 100 0\r\n";
    return text + "E\r\n";
}

} // namespace

// Glyphs are placed in file order, left to right and then down. The cases sit on the borders of
// that order: the end of a row, the last row of page 0 and the first row of page 1.
TEST(zkFont, PacksGlyphsInRowsAndPages)
{
    const auto font = ParseFont(PackingDescription());
    ASSERT_NE(nullptr, font);
    const struct {
        // The index gives the expected place: glyph 22 is in row 22 / 2 = 11, so v is 11 x 20 =
        // 220, and it is the first of its pair, so u is 0.
        int index; // glyph in file order
        f32 u, v;
        u32 page;
    } cases[] = {{0, 0, 0, 0},      {1, 100, 0, 0},   {2, 0, 20, 0},  {22, 0, 220, 0},
                 {23, 100, 220, 0}, {24, 0, 0, 1},    {25, 100, 0, 1}};
    for (const auto& c : cases) {
        const zkFont::GlyphInfo* g = font->GetGlyph(33 + c.index);
        ASSERT_NE(nullptr, g) << c.index;
        // Coordinates are kept as fractions of the page, so 100 texels become 100 / 256. The half
        // texel inset seen in the draw tests is not part of the stored values.
        EXPECT_FLOAT_EQ(c.u / 256.0f, g->uv[0]) << c.index;
        EXPECT_FLOAT_EQ(c.v / 256.0f, g->uv[1]) << c.index;
        EXPECT_EQ(c.page, g->Page()) << c.index;
    }
    EXPECT_EQ(2u, font->m_PageCount);
    // Pages count from 0 in the arrays but from 1 in the texture names. The effect texture of a
    // page has the same name with an "e" behind it.
    EXPECT_EQ(zkStringHash("fe/fonts/test_1"), font->m_TextureHandles[0]);
    EXPECT_EQ(zkStringHash("fe/fonts/test_2"), font->m_TextureHandles[1]);
    EXPECT_EQ(zkStringHash("fe/fonts/test_2e"), font->m_EffectTextureHandles[1]);
}

// The width is the advance plus the glyph's offset plus the kerning with the previous character,
// scaled by the C line's 133 percent and then cut to a whole number.
TEST(zkFont, CharacterFieldsAndKerningWithTruncatedSpacing)
{
    const auto font = ParseFont(Describe({"P 64 s 1 p g t e d", "H 20 h 20 rh 16 a 16 ra 2 l", "C 133 s 100 l",
                                          "G 32 32 6 4 0", "G A 65 10 8 1", "G V 86 12 9 0", "G B 66 12 9 0",
                                          "G 233 233 7 6 0", "K A V -2 B 3", "K 233 V 1", "E"}));
    ASSERT_NE(nullptr, font);
    // The index counts glyphs beyond the 7-bit codes. 233 is the sole one here, so it gets index
    // 0.
    const s32 eAcute = font->FindExtendedGlyph(233);
    ASSERT_EQ(0, eAcute);
    // Text handed to the font names an extended glyph by 128 plus its index, not by its Unicode
    // value, so é is 128 here.
    const u32 e = 128 + static_cast<u32>(eAcute);
    // The kerning has to be added before scaling. For B after A, (12 + 3) x 1.33 = 19.95 gives 19,
    // while scaling 12 first and adding 3 afterwards would give 18. A previous character of 0
    // means that nothing precedes.
    const struct {
        u32 c, previous, want;
    } cases[] = {
        {'V', 'A', 13},  // (12 + 0 - 2) x 1.33 = 13.3
        {'V', 0, 15},    // 12 x 1.33 = 15.96
        {'V', 'B', 15},  // B has no pairs
        {'B', 'A', 19},  // (12 + 3) x 1.33 = 19.95
        {'A', 'V', 14},  // V has no pairs: (10 + 1) x 1.33
        {' ', 0, 7},     // the space as code 32
        {'V', e, 17},    // an extended glyph kerns by its code: (12 + 1) x 1.33
        {7, 0, 0},       // control codes measure nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, font->GetCharWidth(c.c, c.previous)) << c.c << " after " << c.previous;
}

// A glyph that the font lacks has width 0 whether or not a character precedes it, so a text with
// gaps can still be measured.
TEST(zkFont, MissingGlyphsMeasureNothingAndAreReportedOnce)
{
    const auto font = ParseFont(Describe({"P 64 s 1 p g t e d", "H 20 h 20 rh 16 a 16 ra 2 l", "G A 65 10 8 1", "E"}));
    ASSERT_NE(nullptr, font);
    // Capture starts after the font is loaded, so the text compared below comes from the lookups
    // alone.
    testing::internal::CaptureStderr();
    EXPECT_EQ(0u, font->GetCharWidth('Q', 0));
    EXPECT_EQ(0u, font->GetCharWidth('Q', 'A'));
    EXPECT_EQ(nullptr, font->GetGlyph(200)); // no extended glyph 72
    // Comparing the whole output shows that the second request for Q adds no line and that the
    // failed lookup of 200 writes nothing.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ("Warning: font fe/fonts/test: tried to use character 'Q' that is not in the exported font\n", err);
}

TEST(zkFont, ConvertsCharactersOutsideThePrintableRange)
{
    // 8364 is listed before 233 on purpose: indices follow the sorted codes and not the file
    // order, so 233 still becomes 0x80 and 8364 becomes 0x81.
    const auto withZero = ParseFont(MonoDescription("G 8364 x 10 10 0\r\nG 233 x 10 10 0\r\n"));
    // A single digit in the first field names that character and not a code, so this font has the
    // glyphs "3" and "7". With no "0", the search upwards must stop at "3" before it reaches "7".
    const auto noZero = ParseFont(Describe({"P 64 s 1 p g t e d", "H 20 h 20 rh 16 a 16 ra 2 l", "G 3 x 5 5 0",
                                            "G 7 x 5 5 0", "E"}));
    const auto plain = ParseFont(MonoDescription());
    ASSERT_TRUE(withZero && noZero && plain);
    const struct {
        const zkFont* font;
        std::u16string text, want;
    } cases[] = {
        {withZero.get(), u"\u00E9\u20AC", u"\u0080\u0081"}, // sorted: 233 is glyph 0, 8364 glyph 1
        {plain.get(), u"caf\u00E9", u"caf0"},
        {noZero.get(), u"\u00E9", u"3"},                     // the first code from "0" up with a glyph
        {plain.get(), u"{clr:FF0000}\u00E9{p}", u"{clr:FF0000}0{p}"},
        {plain.get(), u"x{nbs:\u00E9}", u"x{nbs:\u00E9}"},    // escapes are copied as they are
        {plain.get(), u"\u007F", u"0"},
    };
    // Both ways of supplying storage must give the same text: a null buffer makes the object use
    // one of its own, otherwise the result is written to the caller's.
    for (const auto& c : cases) {
        FontCharString owned(c.text.c_str(), c.font, nullptr);
        EXPECT_TRUE(owned.m_InternalBuffer);
        EXPECT_EQ(c.want, std::u16string(owned.c_str())) << static_cast<int>(c.text[0]);
        // The extra element is room for the terminator. Because the buffer is filled with "#", a
        // terminator that was not written would show as a trailing "#" in the comparison.
        std::u16string buffer(c.text.size() + 1, u'#');
        FontCharString given(c.text.c_str(), c.font, buffer.data());
        EXPECT_FALSE(given.m_InternalBuffer);
        EXPECT_EQ(c.want, std::u16string(given.c_str()));
    }
}

// Faults in the P and H lines, glyphs ahead of them and a missing end refuse the whole font, since
// no glyph can be placed without sound page data. A fault in a single G or K line costs just that
// line.
TEST(zkFont, RefusesUnusableDescriptionsAndSkipsFaultyLines)
{
    const std::string P = "P 64 size 1 pages g type e distribution";
    const std::string H = "H 20 h 20 rh 16 a 16 ra 2 l";
    // Each case departs from a good description in one point. In the last one, 20-high glyphs as
    // wide as the 64-texel page take a row each. Three rows reach 60, so the fourth would end at
    // 80 and there is no second page for it.
    const struct {
        const char* what;
        std::string text;
        bool loads;
        const char* report;
    } cases[] = {
        {"17 pages", Describe({"P 64 s 17 p g t e d", H, "E"}), false, "a font has at most 16 pages"},
        {"page size 0", Describe({"P 0 s 1 p g t e d", H, "E"}), false, "power of two"},
        {"page size 100", Describe({"P 100 s 1 p g t e d", H, "E"}), false, "power of two"},
        {"page size 2048", Describe({"P 2048 s 1 p g t e d", H, "E"}), false, "a P line needs"},
        {"short P", Describe({"P 64 s 1", H, "E"}), false, "a P line needs"},
        {"short H", Describe({P, "H 20 h 20", "E"}), false, "an H line needs five metrics"},
        {"G before P", Describe({H, "G A x 5 5 0", P, "E"}), false, "a G line before the P and H lines"},
        {"G before H", Describe({P, "G A x 5 5 0", H, "E"}), false, "a G line before the P and H lines"},
        {"render height 0", Describe({P, "H 20 h 0 rh 16 a 16 ra 2 l", "G A x 5 5 0", "E"}), false,
         "the render height"},
        {"no end", Describe({P, H, "G A x 5 5 0"}), false, "no \"E\" line"},
        {"short G", Describe({P, H, "G A x 5", "E"}), true, "a G line needs"},
        {"bad number", Describe({P, H, "G A x 5 five 0", "E"}), true, "a G line needs"},
        {"K before G", Describe({P, H, "K A V -2", "G A x 5 5 0", "E"}), true, "a K line before the G line"},
        {"odd K", Describe({P, H, "G A x 5 5 0", "K A V", "E"}), true, "a K line needs"},
        {"wider than a page", Describe({P, H, "G A x 5 100 0", "E"}), true, "wider than a page"},
        {"past the pages", Describe({P, H, "G A x 64 64 0", "G B x 64 64 0", "G C x 64 64 0", "G D x 64 64 0",
                                     "E"}),
         true, "past the font's pages"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const auto font = ParseFont(c.text);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.loads, font != nullptr) << c.what;
        // The prefix and the reason are looked up separately, so the wording between and after
        // them is left open.
        EXPECT_NE(std::string::npos, err.find("Error: font fe/fonts/test: ")) << c.what << ": " << err;
        EXPECT_NE(std::string::npos, err.find(c.report)) << c.what << ": " << err;
    }
    // The skipped lines leave the rest in place: A is there, its kerning is not.
    const auto font = ParseFont(Describe({P, H, "K A V -2", "G A x 5 5 0", "G V x 5 5 0", "E"}));
    ASSERT_NE(nullptr, font);
    // With the kerning of -2 in force the width would be 3. There is no C line here, so the
    // advance of 5 is measured unscaled.
    EXPECT_EQ(5u, font->GetCharWidth('V', 'A'));
    // Lines of no known letter are skipped quietly, and nothing after "E" is read.
    testing::internal::CaptureStderr();
    // The bare G after the end line would be reported as too short if it were read, so the empty
    // output proves that reading stopped. A font without glyphs still loads.
    EXPECT_NE(nullptr, ParseFont(Describe({P, H, "X anything", "E", "G"})));
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

namespace {

// Drawing into the debug view, read back packet by packet.
class zkFontDrawTest : public GraphicsFixture {
protected:
    // The base class must set up graphics before the view can be changed.
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        // Without sorting, packets can be indexed in the order they were drawn, which the tests
        // below depend on.
        glViewSetSortMode(GLV_Debug, GLVSort_None);
    }
    // a, b and c fill the three rows of page 0, d starts page 1.
    static std::unique_ptr<zkFont> TwoPages(const char* type = "g")
    {
        // The type letter selects the layers: "g" draws one layer, "s" a separate effect layer as
        // well. RenderAscent is 15 against an Ascent of 16, so that a mix-up of the two moves the
        // quads and shows in the positions.
        return ParseFont(Describe({std::string("P 64 s 2 p ") + type + " t e d", "H 20 h 20 rh 16 a 15 ra 2 l",
                                   "G 32 32 4 4 0", "G a x 64 64 0", "G b x 64 64 1", "G c x 64 64 0", "G d x 64 64 0",
                                   "E"}));
    }
    // Compares the four channels, alpha included.
    static bool Same(const zkColour& a, const zkColour& b) { return std::memcmp(a.c, b.c, 4) == 0; }
};

// The text colour and the effect colour differ, so a quad's colour tells which layer it belongs
// to.
const zkColour kWhite = {{255, 255, 255, 255}};
const zkColour kBlue = {{0, 0, 255, 255}};

} // namespace

// The text goes from page 0 to page 1 and back, yet must give two packets and not three: glyphs
// are gathered by page, not by their order in the text.
TEST_F(zkFontDrawTest, OneBatchPerPageInUseWithTheScissorOnlyWhenClipping)
{
    const auto font = TwoPages();
    ASSERT_NE(nullptr, font);
    const f32 centre = glGetScreenInfo().PixelCentre;
    for (bool clip : {false, true}) {
        // Drops the packets of the previous pass, which would otherwise be counted again.
        gl_ViewReset();
        if (clip)
            font->SetScissorBox({10, 20, 30, 40});
        font->DrawString(GLV_Debug, u"ad b", 100.0f, 50.0f, kWhite, kBlue, -1, zkFont::PASS_TextAndEffect, false,
                         nullptr, nullptr);
        // The box is switched off before the packets are read: each packet has to carry its own
        // copy of the box, independent of the font's later state.
        font->DisableScissorBox();
        const auto packets = ViewPackets(GLV_Debug);
        ASSERT_EQ(2u, packets.size());
        EXPECT_EQ(font->m_TextureHandles[0], packets[0]->state.texture[GLTT_Diffuse]);
        // Each glyph is a quad of 4 vertices, and the space has one too, so three glyphs give 12.
        EXPECT_EQ(12, packets[0]->numVertices); // a, the space and b
        EXPECT_EQ(font->m_TextureHandles[1], packets[1]->state.texture[GLTT_Diffuse]);
        EXPECT_EQ(4, packets[1]->numVertices); // d
        // a at the pen, its top RenderAscent above the baseline; d after a's advance; b after the space and its
        // own offset; each quad half a texel inside its glyph's place (its texture coordinates likewise).
        constexpr f32 kInset = 0.5f;
        EXPECT_FLOAT_EQ(100.0f + centre + kInset, PacketPosition(*packets[0], 0).x);
        EXPECT_FLOAT_EQ(50.0f - 15.0f + centre + kInset, PacketPosition(*packets[0], 0).y);
        // Vertex 1 is the lower corner on the same side as vertex 0, one render height of 20
        // further down. The inset is subtracted here because inside is now upwards.
        EXPECT_FLOAT_EQ(50.0f - 15.0f + 20.0f + centre - kInset, PacketPosition(*packets[0], 1).y);
        EXPECT_FLOAT_EQ(164.0f + centre + kInset, PacketPosition(*packets[1], 0).x);
        // Vertex 8 opens the third quad, b. The pen starts at 100 and passes a (64), d (64) and
        // the space (4), and b's own offset adds 1, which makes 233. Glyphs on the other page
        // still move the pen.
        EXPECT_FLOAT_EQ(100.0f + 64 + 64 + 4 + 1 + centre + kInset, PacketPosition(*packets[0], 8).x);
        for (const glModelPacket* p : packets) {
            GLUserBlock* block = glUserGet(GLUD_Scissor, p);
            // An unclipped packet has no scissor block at all, rather than one that covers the
            // screen.
            ASSERT_EQ(clip, block != nullptr);
            if (clip) {
                // The user data is untyped bytes holding four 16-bit values, so it is copied out.
                u16 box[4];
                std::memcpy(box, glUserGetData(block), sizeof(box));
                EXPECT_EQ(10, box[0]);
                EXPECT_EQ(40, box[3]);
            }
        }
    }
}

TEST_F(zkFontDrawTest, SplitFontsDrawTheirEffectLayerAfterTheTextInTheEffectColour)
{
    const auto font = TwoPages("s");
    ASSERT_NE(nullptr, font);
    // The escape changes the text layer to opaque red but must leave the effect layer in its own
    // blue.
    font->DrawString(GLV_Debug, u"{clr:FF0000}a", 0.0f, 0.0f, kWhite, kBlue, -1, zkFont::PASS_TextAndEffect, true,
                     nullptr, nullptr);
    const auto packets = ViewPackets(GLV_Debug);
    ASSERT_EQ(2u, packets.size());
    EXPECT_EQ(font->m_TextureHandles[0], packets[0]->state.texture[GLTT_Diffuse]);
    EXPECT_TRUE(Same(zkColour{{255, 0, 0, 255}}, PacketColour(*packets[0], 0)));
    EXPECT_EQ(zkStringHash("fe/fonts/test_1e"), packets[1]->state.texture[GLTT_Diffuse]);
    EXPECT_TRUE(Same(kBlue, PacketColour(*packets[1], 0)));
    // Flipped: the glyph grows the other way from its top.
    EXPECT_GT(PacketPosition(*packets[0], 0).y, PacketPosition(*packets[0], 1).y);
}

// The out colour tells the caller which colour was in force at the end of the text. Alpha 0 in it
// means that no escape colour is active and the caller's own one applies.
TEST_F(zkFontDrawTest, ColourEscapesSwitchTheColourAndTheOutColourFollowsThem)
{
    const auto font = TwoPages();
    ASSERT_NE(nullptr, font);
    // In the first case {clr:p} goes back to the draw's white, so the out alpha is 0 again. In the
    // third no escape sets a colour, so both glyphs stay white.
    const struct {
        const char16_t* text;
        zkColour out;      // after the draw
        zkColour first, second;
    } cases[] = {
        {u"{clr:FF0000}a{clr:p}b", {{255, 0, 0, 0}}, {{255, 0, 0, 255}}, kWhite},
        {u"a{clr:00FF00}b", {{0, 255, 0, 255}}, kWhite, {{0, 255, 0, 255}}},
        {u"a{clr:nonsense}{nbs}{xyz}b", {{9, 9, 9, 0}}, kWhite, kWhite},
    };
    for (const auto& c : cases) {
        gl_ViewReset();
        zkColour out = {{9, 9, 9, 0}};
        font->DrawString(GLV_Debug, c.text, 0.0f, 0.0f, kWhite, kBlue, -1, zkFont::PASS_Text, false, nullptr, &out);
        const auto packets = ViewPackets(GLV_Debug);
        ASSERT_EQ(1u, packets.size());
        EXPECT_TRUE(Same(c.first, PacketColour(*packets[0], 0)));
        // Vertex 4 is the first corner of the second quad.
        EXPECT_TRUE(Same(c.second, PacketColour(*packets[0], 4)));
        EXPECT_EQ(c.out.c[3], out.c[3]);
        // The other channels carry no meaning when alpha is 0, so they are compared just when a
        // colour is set.
        if (c.out.c[3] != 0) {
            EXPECT_TRUE(Same(c.out, out));
        }
    }
    // A count draws only the start of the text.
    gl_ViewReset();
    // d lies on page 1, so a count that was ignored would show as a second packet. The -1 used
    // elsewhere draws the whole text.
    font->DrawString(GLV_Debug, u"abd", 0.0f, 0.0f, kWhite, kBlue, 2, zkFont::PASS_Text, false, nullptr, nullptr);
    const auto packets = ViewPackets(GLV_Debug);
    ASSERT_EQ(1u, packets.size());
    EXPECT_EQ(8, packets[0]->numVertices);
}
