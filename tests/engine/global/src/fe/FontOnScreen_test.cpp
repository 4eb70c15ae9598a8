// A font drawn by the whole back end on the executor, headless: "Hello" in white from a bundle made by the font
// writer, clipped by the font's scissor box, on the black frame. Set ZK_TEST_PNG_DIR to keep the picture.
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
