// Fonts drawn by the whole back end on the executor, headless: "Hello" in white from a bundle made by the font
// writer, clipped by the font's scissor box, on the black frame; and spaces drawn at fractional positions and
// scales, which show nothing of the glyphs beside them on the page. Set ZK_TEST_PNG_DIR to keep the pictures.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FontCharString.h"
#include "engine/global/src/fe/zkFont.h"
#include "engine/global/src/font/FontManager.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tools/fe/FontWriter.h"
#include "tools/files/ToolFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class FontOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        Config::Global().Set("swapmode", "simple"); // the picture of a frame is in the buffer then shown
        VISetHeadless(true);
    }
    void TearDown() override
    {
        FontManager::DestroyInstance();
        glxShutdownSwap();
        gxHostShutdown();
        Config::Global().Clear();
    }
};

bool Lit(u32 argb)
{
    return ((argb >> 16) & 0xFFu) > 128 && ((argb >> 8) & 0xFFu) > 128 && (argb & 0xFFu) > 128;
}

// Any trace of light at all.
bool Faint(u32 argb)
{
    return ((argb >> 16) & 0xFFu) > 8 || ((argb >> 8) & 0xFFu) > 8 || (argb & 0xFFu) > 8;
}

FontSpec ReadSpec(const std::string& source)
{
    FontSpec spec;
    std::string text, error;
    EXPECT_TRUE(ReadInputFile(source, text, error)) << error;
    EXPECT_TRUE(ReadFontSource(text, std::filesystem::path(source).parent_path().string(), &spec, &error)) << error;
    return spec;
}

// Draws `text` in white with the font from `spec` at the screen-space position, the 640 x 480 front-end screen
// stretched by `scale`, and returns the displayed picture.
std::vector<u32> DrawOnce(GlTestDisc& disc, const FontSpec& spec, const char16_t* text, f32 x, f32 y, f32 scale,
                          u32* pW, u32* pH)
{
    std::vector<u8> bundle;
    std::string error;
    EXPECT_TRUE(BuildFontBundle(spec, &bundle, &error)) << error;
    disc.Write("art/fe/fonts/f.res", bundle);
    FontManager::DestroyInstance();
    EXPECT_TRUE(FontManager::CreateInstance()->LoadFont("art/fe/fonts/f.res", spec.mName.c_str(), "F"));
    zkFont* font = FontManager::s_pInstance->GetFontByHashID(zkStringLowerHash("f"));
    glBeginFrame();
    zkMatrix4 ortho;
    glMatrixOrthographic(ortho, 640.0f / scale, 480.0f / scale);
    const u32 projection = glAllocMatrix();
    glSetMatrix(projection, ortho);
    glViewSetProjectionMatrix(GLV_FrontEnd, projection);
    FontCharString converted(text, font, nullptr);
    const zkColour white = {{255, 255, 255, 255}};
    font->DrawString(GLV_FrontEnd, converted.c_str(), x, y, white, white, -1, zkFont::PASS_TextAndEffect, false,
                     nullptr, nullptr);
    glEndFrame();
    glSendFrame();
    glFinish();
    return gxHostReadXfb(glxGetDisplayedBuffer(), pW, pH);
}

} // namespace

TEST_F(FontOnScreen, ClippedWhiteTextOnBlack)
{
    // The glyph sheet at four times its size: 32-texel glyphs, the baseline 28 texels below their tops.
    FontSpec spec;
    std::string text, error;
    ASSERT_TRUE(ReadInputFile(ZK_SOURCE_DIR "/data/src/font/fixed8x8.txt", text, error)) << error;
    ASSERT_TRUE(ReadGlyphSheet(text, "fixed8x8", &spec.mSheet, &error)) << error;
    spec.mName = "fe/fonts/big";
    spec.mScale = 4;
    spec.mHeight = spec.mRenderHeight = 32;
    spec.mAscent = spec.mRenderAscent = 28;
    std::vector<u8> bundle;
    ASSERT_TRUE(BuildFontBundle(spec, &bundle, &error)) << error;
    GlTestDisc disc;
    disc.Write("art/fe/fonts/big.res", bundle);
    ASSERT_TRUE(glStartup());
    if (gxHostGetBackend() != gxBackendKind::Executor)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    ASSERT_TRUE(FontManager::CreateInstance()->LoadFont("art/fe/fonts/big.res", "fe/fonts/big", "Big"));
    zkFont* font = FontManager::s_pInstance->GetFontByHashID(zkStringLowerHash("big"));

    // "Hello" spans x 100 to 260; the box keeps x 100 to 180 (H, e and a quarter of the first l).
    constexpr u32 kLeft = 100, kClipRight = 180, kTextRight = 260;
    glBeginFrame();
    // The front end's screen space: 640 x 480 from the top-left corner, y downward.
    zkMatrix4 ortho;
    glMatrixOrthographic(ortho, 640.0f, 480.0f);
    const u32 projection = glAllocMatrix();
    glSetMatrix(projection, ortho);
    glViewSetProjectionMatrix(GLV_FrontEnd, projection);
    FontCharString hello(u"Hello", font, nullptr);
    font->SetScissorBox({static_cast<u16>(kLeft), 100, static_cast<u16>(kClipRight - kLeft), 150});
    const zkColour white = {{255, 255, 255, 255}};
    font->DrawString(GLV_FrontEnd, hello.c_str(), kLeft, 200.0f, white, white, -1, zkFont::PASS_Text, false, nullptr,
                     nullptr);
    font->DisableScissorBox();
    glEndFrame();
    glSendFrame();
    glFinish();

    u32 w = 0, h = 0;
    const std::vector<u32> picture = gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h);
    ASSERT_EQ(640u, w);
    if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
        gxHostWritePng((std::string(dir) + "/font_on_screen.png").c_str(), picture, w, h);
    u32 inside = 0;
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x) {
            if (!Lit(picture[y * w + x]))
                continue;
            EXPECT_TRUE(x >= kLeft && x < kClipRight && y >= 100 && y < 250) << x << ", " << y;
            ++inside;
            if (::testing::Test::HasFailure())
                return;
        }
    EXPECT_GT(inside, 200u);
    // Nothing right of the box where the text goes on.
    for (u32 y = 0; y < h; ++y)
        for (u32 x = kClipRight; x < kTextRight; ++x)
            ASSERT_FALSE(Lit(picture[y * w + x])) << x << ", " << y;
    // H: its two strokes (texel columns 0-1 and 5-6 of the sheet, four pixels each) run the glyph's height, the
    // gap between them (columns 2-4) is lit only by the bar in row 3.
    auto litRows = [&](u32 x) {
        u32 rows = 0;
        for (u32 y = 0; y < h; ++y)
            rows += Lit(picture[y * w + x]) ? 1 : 0;
        return rows;
    };
    EXPECT_GE(litRows(kLeft + 3), 24u);
    EXPECT_GE(litRows(kLeft + 22), 24u);
    EXPECT_GE(litRows(kLeft + 13), 2u);
    EXPECT_LE(litRows(kLeft + 13), 5u);
    EXPECT_EQ(0u, litRows(kLeft + 30)); // column 7 of the H is clear
}

TEST_F(FontOnScreen, SpacesAtFractionalPositionsAndScalesShowNothing)
{
    GlTestDisc disc;
    ASSERT_TRUE(glStartup());
    if (gxHostGetBackend() != gxBackendKind::Executor)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    // The glyph sheet at twice its size, whose glyphs fill their cells to the edges, and the default disc's
    // outline fonts (the heading with its outline and shadow).
    FontSpec sheet;
    std::string text, error;
    ASSERT_TRUE(ReadInputFile(ZK_SOURCE_DIR "/data/src/font/fixed8x8.txt", text, error)) << error;
    ASSERT_TRUE(ReadGlyphSheet(text, "fixed8x8", &sheet.mSheet, &error)) << error;
    sheet.mName = "fe/fonts/sheet";
    sheet.mScale = 2;
    sheet.mHeight = sheet.mRenderHeight = 16;
    sheet.mAscent = sheet.mRenderAscent = 14;
    const FontSpec fonts[] = {sheet, ReadSpec(ZK_SOURCE_DIR "/data/src/fe/fonts/engfonttext18.txt"),
                              ReadSpec(ZK_SOURCE_DIR "/data/src/fe/fonts/engfontheading24.txt")};
    // Positions and scales as the front end meets them: 480 units onto the frame's lines, a ticker between
    // pixels, a zoomed title.
    const struct {
        f32 x, y, scale;
    } places[] = {{20.0f, 100.0f, 1.0f}, {20.37f, 100.61f, 1.0f}, {20.5f, 100.5f, 0.9333f}, {13.21f, 77.77f, 1.37f},
                  {20.83f, 100.29f, 0.71f}};
    for (const FontSpec& spec : fonts)
        for (const auto& p : places) {
            u32 w = 0, h = 0;
            const std::vector<u32> picture =
                DrawOnce(disc, spec, u"                              ", p.x, p.y, p.scale, &w, &h);
            ASSERT_EQ(640u, w);
            u32 faint = 0;
            for (u32 argb : picture)
                faint += Faint(argb) ? 1 : 0;
            EXPECT_EQ(0u, faint) << spec.mName << " at " << p.x << ", " << p.y << " x " << p.scale;
            if (faint != 0 && std::getenv("ZK_TEST_PNG_DIR") != nullptr)
                gxHostWritePng((std::string(std::getenv("ZK_TEST_PNG_DIR")) + "/font_spaces.png").c_str(), picture,
                               w, h);
        }
    // The inset loses nothing of a glyph: an "H" at a fractional place keeps both its strokes.
    for (const FontSpec& spec : fonts) {
        u32 w = 0, h = 0;
        const std::vector<u32> picture = DrawOnce(disc, spec, u"H", 100.37f, 200.61f, 0.9333f, &w, &h);
        u32 lit = 0;
        for (u32 argb : picture)
            lit += Lit(argb) ? 1 : 0;
        EXPECT_GT(lit, 40u) << spec.mName;
    }
}
