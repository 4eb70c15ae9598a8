// The font manager on bundles written by the font writer: fonts by name hash, their page textures (and effect
// pages), the placement the writer and the loader agree on, and the bundles it cannot use.
#include "engine/global/src/font/FontManager.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/zkFont.h"
#include "engine/global/src/gl/glTexture.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tools/bundle/BundleWriter.h"
#include "tools/fe/FontWriter.h"
#include "tools/files/ToolFiles.h"

#include <gtest/gtest.h>

namespace {

// Builds font bundles with the tool-side writer, puts them on a temporary disc and loads them back
// through the font manager. The shared glyph sheet is read in SetUp and copied into each spec, so
// specs can be made only after that. The disc is a member, so it exists before SetUp runs and
// outlives TearDown. A spec's own name is the description inside the bundle, the path is where the
// bundle lies, and the name given to LoadFont is what lookups hash.
class FontManagerTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up returns from that call alone, so the lines below
        // still run. Googletest then skips the test body but still calls TearDown.
        GraphicsFixture::SetUp();
        std::string text, error;
        ASSERT_TRUE(ReadInputFile(ZK_SOURCE_DIR "/data/src/font/fixed8x8.txt", text, error)) << error;
        ASSERT_TRUE(ReadGlyphSheet(text, "fixed8x8", &mSheet, &error)) << error;
        mManager = FontManager::CreateInstance();
    }
    void TearDown() override
    {
        FontManager::DestroyInstance();
        GraphicsFixture::TearDown();
    }
    // The 64-texel page size is the divisor the tests use to turn glyph positions into texture
    // coordinates. The split form also gets a render height of 10 instead of 8.
    FontSpec Spec(const std::string& name, bool split) const
    {
        FontSpec s;
        s.mName = name;
        s.mSheet = mSheet;
        s.mPageSize = 64;
        s.mbSplit = split;
        s.mRenderHeight = split ? 10 : 8;
        s.mKerns.push_back({'A', 'V', -2});
        return s;
    }
    // A failed assertion here leaves only this helper, so the calling test goes on with no bundle
    // at the path and stops at its own LoadFont check.
    void WriteFont(const std::string& path, const FontSpec& spec) const
    {
        std::vector<u8> bundle;
        std::string error;
        ASSERT_TRUE(BuildFontBundle(spec, &bundle, &error)) << error;
        mDisc.Write(path, bundle);
    }

    GlyphSheet mSheet;
    GlTestDisc mDisc;
    FontManager* mManager = nullptr;
};

} // namespace

TEST_F(FontManagerTest, LoadsFontsWithTheirPagesWhereTheWriterPutTheGlyphs)
{
    const FontSpec plain = Spec("fe/fonts/plain", false);
    const FontSpec split = Spec("fe/fonts/split", true);
    WriteFont("art/fe/fonts/plain.res", plain);
    WriteFont("art/fe/fonts/split.res", split);
    // The mixed-case names are looked up below by the hash of their lower-case forms, so
    // registration must not depend on case.
    ASSERT_TRUE(mManager->LoadFont("art/fe/fonts/plain.res", "fe/fonts/plain", "Plain8"));
    ASSERT_TRUE(mManager->LoadFont("art/fe/fonts/split.res", "fe/fonts/split", "SPLIT10"));

    for (const FontSpec* spec : {&plain, &split}) {
        FontImages images;
        std::vector<FontGlyphPlace> places;
        u32 pages = 0;
        std::string error;
        // Draws and packs the same spec again to get the expected places and page count, so the
        // loader is held to the writer's layout and not to fixed numbers.
        ASSERT_TRUE(DrawFontGlyphs(*spec, &images, &error) && PackFontGlyphs(*spec, images, &places, &pages, &error));
        const char* fontName = spec == &plain ? "plain8" : "split10";
        zkFont* font = mManager->GetFontByHashID(zkStringLowerHash(fontName));
        ASSERT_NE(nullptr, font);
        EXPECT_EQ(spec->mbSplit ? zkFont::SplitFX : zkFont::Greyscale, font->m_TextureType);
        ASSERT_EQ(pages, font->m_PageCount);
        for (const FontGlyphPlace& p : places) {
            const zkFont::GlyphInfo* g = font->GetGlyph(p.mCode);
            ASSERT_NE(nullptr, g) << p.mCode;
            EXPECT_EQ(p.mPage, g->Page()) << p.mCode;
            // A glyph packed at x 16 must get u 16 / 64 = 0.25.
            EXPECT_FLOAT_EQ(p.mX / 64.0f, g->uv[0]) << p.mCode;
            EXPECT_FLOAT_EQ(p.mY / 64.0f, g->uv[1]) << p.mCode;
        }
        for (u32 i = 0; i < pages; ++i) {
            // Page names count from 1 while handles are indexed from 0: handle 0 of the plain font
            // is the hash of "fe/fonts/plain_1".
            const std::string page = spec->mName + "_" + std::to_string(i + 1);
            EXPECT_EQ(zkStringHash(page.c_str()), font->m_TextureHandles[i]);
            // The load also makes the texture current, which the width query below relies on.
            EXPECT_TRUE(glTextureLoad(font->m_TextureHandles[i])) << page;
            EXPECT_EQ(64u, glTextureGetWidth());
            // An effect page has its page's name plus "e", such as "fe/fonts/split_1e". It must be
            // there for the split font and missing for the plain one.
            EXPECT_EQ(spec->mbSplit, glTextureLoad(zkStringHash((page + "e").c_str()))) << page;
        }
        // The arguments run in the opposite order to the pair in Spec, which lists 'A' before 'V'.
        EXPECT_EQ(6u, font->GetCharWidth('V', 'A')); // the kerning of the source: 8 - 2
    }
}

TEST_F(FontManagerTest, UnknownNamesGetTheFirstFontWithAWarning)
{
    testing::internal::CaptureStderr();
    // With no font loaded there is nothing to fall back on, so the result is null, with the same
    // warning as later.
    EXPECT_EQ(nullptr, mManager->GetFontByHashID(0x12345678u));
    EXPECT_EQ("Warning: FontManager: failed to find font 0x12345678\n", testing::internal::GetCapturedStderr());
    WriteFont("art/a.res", Spec("fe/fonts/a", false));
    WriteFont("art/b.res", Spec("fe/fonts/b", false));
    ASSERT_TRUE(mManager->LoadFont("art/a.res", "fe/fonts/a", "First"));
    ASSERT_TRUE(mManager->LoadFont("art/b.res", "fe/fonts/b", "Second"));
    zkFont* first = mManager->GetFontByHashID(zkStringLowerHash("first"));
    zkFont* second = mManager->GetFontByHashID(zkStringLowerHash("second"));
    ASSERT_TRUE(first != nullptr && second != nullptr && first != second);
    // The font keeps the name of its description, not the "Second" it was registered under.
    EXPECT_STREQ("fe/fonts/b", second->m_FontName);
    testing::internal::CaptureStderr();
    // The fallback is the font loaded first, not the latest one.
    EXPECT_EQ(first, mManager->GetFontByHashID(0x12345678u));
    EXPECT_EQ("Warning: FontManager: failed to find font 0x12345678\n", testing::internal::GetCapturedStderr());
}

TEST_F(FontManagerTest, BundlesItCannotUseAddNoFont)
{
    WriteFont("art/good.res", Spec("fe/fonts/good", false));
    BundleWriter damaged;
    const std::string text = "P 64 s 1 p g t e d\r\nH 8 h 8 rh 8 a 8 ra 0 l\r\nG A x 8 8 0\r\n"; // no "E"
    damaged.Add("fe/fonts/bad", std::vector<u8>(text.begin(), text.end()));
    mDisc.Write("art/bad.res", damaged.Build());
    // One case for each stage that can fail: opening the bundle, finding the description (the name
    // differs only in the case of its "G"), and parsing it.
    const struct {
        const char* path;
        const char* desc;
        const char* report;
    } cases[] = {
        {"art/none.res", "fe/fonts/good", "Warning: font bundle art/none.res could not be opened"},
        {"art/good.res", "fe/fonts/Good", "Error: font bundle art/good.res has no description \"fe/fonts/Good\""},
        {"art/bad.res", "fe/fonts/bad", "Error: font fe/fonts/bad: no \"E\" line"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(mManager->LoadFont(c.path, c.desc, "name")) << c.path;
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find(c.report)) << c.path;
        // Checked after each case, so a failure late in loading must not leave a half-made font in
        // the list either.
        EXPECT_EQ(0u, mManager->m_fontList.Count());
    }
}
