// The first front-end frame that reaches the screen, drawn by the whole back end on the headless executor: the
// front end is set up as the shell sets it up (string table, fonts, the menus' resource bundle), the first-frame
// test layout is pushed and frames run through the front-end task. Every frame before the scene is valid is
// discarded; the first one shown has the panel's colour on its 100 x 100 square, the child's tint on its own,
// text only inside the prompt's box and the clear colour everywhere else. Set ZK_TEST_PNG_DIR to keep the picture.
#include "global/src/main/FrontEndTask.h"

#include "tests/global/src/main/FrontEndPictureFixture.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/fe/BaseSceneHandler.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "engine/global/src/fe/zkLocalization.h"
#include "engine/global/src/font/FontManager.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/main/main.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tools/fe/FontWriter.h"
#include "tools/fe/PackageWriter.h"
#include "tools/fe/ResourceBundleWriter.h"
#include "tools/fe/StringTableWriter.h"
#include "tools/files/ToolFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const std::string kFe = kFrontEndSource;

std::vector<u8> Built(const char* what, const std::string& source)
{
    return BuildFrontEndFile(what, source);
}

using FrontEndPicture = FrontEndPictureTest;

u32 Rgb(u8 r, u8 g, u8 b)
{
    return (u32{r} << 16) | (u32{g} << 8) | b;
}

bool Near(u32 argb, u32 rgb)
{
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((argb >> shift) & 0xFFu);
        const int b = static_cast<int>((rgb >> shift) & 0xFFu);
        if (a - b > 3 || b - a > 3)
            return false;
    }
    return true;
}

} // namespace

TEST_F(FrontEndPicture, TheFirstShownFrameHasTheSquareTheTintAndTheTextInItsBox)
{
    GlTestDisc disc;
    disc.Write("art/fe/English.loc", Built("loc", kFe + "strings/English.txt"));
    for (const char* font : {"engfonttext18", "engfontheading24"})
        disc.Write(std::string("art/fe/fonts/") + font + ".res", Built("font", kFe + "fonts/" + font + ".txt"));
    disc.Write("art/fe/MainUI.Dmn", Built("res", kFe + "textures/MainUI.txt"));
    disc.Write("art/fe/fe_test_first_frame.fen", Built("fen", kFe + "layouts/fe_test_first_frame.txt"));
    // The front end as the shell builds it.
    if (!StartFrontEnd())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    BaseSceneHandler* screen = new BaseSceneHandler();
    FESceneManager::QueueScenePush(screen, "art/fe/fe_test_first_frame.fen");

    FrontEndTask task;
    std::vector<u32> picture;
    u32 w = 0, h = 0;
    int shown = -1;
    for (int frame = 0; frame < 8 && shown < 0; ++frame) {
        const bool drawn = DrawFrame(task, &picture, &w, &h);
        const bool valid = screen->m_pFEScene != nullptr && screen->m_pFEScene->m_bValid;
        EXPECT_EQ(valid, drawn) << "frame " << frame;
        if (drawn)
            shown = frame;
    }
    ASSERT_EQ(2, shown); // the push, the scene handle, then its textures and font
    if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
        gxHostWritePng((std::string(dir) + "/front_end_first_frame.png").c_str(), picture, w, h);
    ASSERT_EQ(640u, w);
    ASSERT_GT(h, 0u);

    // Front-end units are pixels across (x = 0 mid-screen) and 480 to the screen's height (y up, the picture's
    // lines scaled to them): the square spans x -200..-100, y 10..110, its child x 0..100, the prompt's box
    // x -120..120, y -140..-100. Edges get a few units of slack.
    const zkColour clear = glGetClearColour();
    const u32 background = Rgb(clear.c[0], clear.c[1], clear.c[2]);
    const u32 panel = Rgb(40, 110, 200);
    const u32 tint = Rgb(255, 160, 0);
    auto inside = [h](u32 x, u32 y, int left, int right, int bottom, int top) {
        const f32 fx = static_cast<f32>(x) + 0.5f - 320.0f;
        const f32 fy = 240.0f - (static_cast<f32>(y) + 0.5f) * 480.0f / static_cast<f32>(h);
        return fx >= left && fx < right && fy > bottom && fy < top;
    };
    u32 text = 0;
    for (u32 y = 0; y < h; ++y) {
        for (u32 x = 0; x < w; ++x) {
            const u32 pixel = picture[y * w + x];
            if (inside(x, y, -197, -103, 13, 107))
                EXPECT_TRUE(Near(pixel, panel)) << x << ", " << y << ": " << std::hex << pixel;
            else if (inside(x, y, 3, 97, 13, 107))
                EXPECT_TRUE(Near(pixel, tint)) << x << ", " << y << ": " << std::hex << pixel;
            else if (!inside(x, y, -203, -97, 7, 113) && !inside(x, y, -3, 103, 7, 113) && !Near(pixel, background)) {
                // Anything else lit is the prompt, inside its box.
                EXPECT_TRUE(inside(x, y, -123, 123, -143, -97)) << x << ", " << y << ": " << std::hex << pixel;
                ++text;
            }
            if (::testing::Test::HasFailure())
                return;
        }
    }
    EXPECT_GT(text, 100u);
    FESceneManager::s_pInstance->QueueScenePop();
    FESceneManager::s_pInstance->ForceImmediateStackProcessing();
}
