// The popup and the scrolling ticker drawn by the whole back end on the headless executor, from the default
// disc's layouts, textures, fonts and strings: a notice popup's text lies inside its centred block and its
// highlight on option 1's row, and after A and the discarded frames nothing of it is left; the open ticker's bar
// spans its open width and its text shows only inside the band. Set ZK_TEST_PNG_DIR to keep the pictures.
#include "global/src/main/FrontEndTask.h"

#include "tests/global/src/main/FrontEndPictureFixture.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/fe/FEScene.h"
#include "engine/global/src/fe/zkFont.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "engine/global/src/fe/zkLocalization.h"
#include "engine/global/src/font/FontManager.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/ScrollingTickerScene.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/main/main.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/global/src/pad/FakePad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const std::string kFe = kFrontEndSource;

std::vector<u8> Built(const char* what, const std::string& source)
{
    return BuildFrontEndFile(what, source);
}

u32 Channel(u32 argb, int shift)
{
    return (argb >> shift) & 0xFFu;
}

// Text is drawn white; the highlight and the balls are (253, 200, 0); the bar is grey.
bool IsWhite(u32 p)
{
    return Channel(p, 16) > 200 && Channel(p, 8) > 200 && Channel(p, 0) > 200;
}
bool IsYellow(u32 p)
{
    return Channel(p, 16) > 230 && Channel(p, 8) > 170 && Channel(p, 8) < 225 && Channel(p, 0) < 40;
}
bool IsGrey(u32 p)
{
    return Channel(p, 16) > 110 && Channel(p, 16) < 146 && Channel(p, 8) > 110 && Channel(p, 8) < 146 &&
           Channel(p, 0) > 110 && Channel(p, 0) < 146;
}

class MenuWidgetPicture : public FrontEndPictureTest {
protected:
    void SetUp() override
    {
        FrontEndPictureTest::SetUp();
        mDisc.Write("art/fe/English.loc", Built("loc", kFe + "strings/English.txt"));
        for (const char* font : {"engfonttext18", "engfontheading24"})
            mDisc.Write(std::string("art/fe/fonts/") + font + ".res", Built("font", kFe + "fonts/" + font + ".txt"));
        mDisc.Write("art/fe/MainUI.Dmn", Built("res", kFe + "textures/MainUI.txt"));
        for (const char* layout : {"popup_menu", "ticker"})
            mDisc.Write(std::string("art/fe/") + layout + ".fen", Built("fen", kFe + "layouts/" + layout + ".txt"));
    }
    bool Frame(std::vector<u32>* picture)
    {
        const bool shown = DrawFrame(mTask, picture, &mW, &mH);
        for (int i = 0; i < 4; ++i)
            mPads[i].mJustPressed = 0;
        return shown;
    }
    void Keep(const std::vector<u32>& picture, const char* name) const
    {
        if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
            gxHostWritePng((std::string(dir) + "/" + name).c_str(), picture, mW, mH);
    }
    // Front-end units of a pixel's centre: x = 0 mid-screen, 480 units up the picture's height.
    f32 X(u32 x) const { return static_cast<f32>(x) + 0.5f - 320.0f; }
    f32 Y(u32 y) const { return 240.0f - (static_cast<f32>(y) + 0.5f) * 480.0f / static_cast<f32>(mH); }

    GlTestDisc mDisc;
    ScopedFakePads mPads;
    FrontEndTask mTask;
    u32 mW = 0, mH = 0;
};

} // namespace

TEST_F(MenuWidgetPicture, ANoticePopupDrawsInsideItsBlockAndLeavesNothingOnceAccepted)
{
    if (StartMenus() == nullptr)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    auto* popup = static_cast<FEPopupMenu*>(GameSceneManager::CreateInstance()->Push(SCENE_POPUP_MENU,
                                                                                      SCREEN_NOTHING, false));
    popup->Create(POPUP_UNLOCKED_SUPER_TEAM);
    std::vector<u32> picture;
    for (int frame = 0; frame < 40; ++frame)
        Frame(&picture);
    ASSERT_TRUE(popup->mMenuDisplayed);
    Keep(picture, "popup_notice.png");
    ASSERT_EQ(640u, mW);

    // The block: from the message's top to the option's bottom, centred on 0; the texts' boxes across.
    const f32 line = static_cast<f32>(popup->mpMessage->m_DrawInfo.pFont->m_Metrics.Height);
    const f32 hm = popup->mpMessage->m_DrawInfo.RowCount * line;
    const f32 optionY = popup->mpOptions[0]->GetPosition()->y;
    const f32 ho = popup->mpOptions[0]->m_DrawInfo.RowCount * line;
    EXPECT_NEAR(popup->mpMessage->GetPosition()->y + hm / 2.0f, -(optionY - ho / 2.0f), 0.01f); // centred
    const f32 top = popup->mpMessage->GetPosition()->y + hm / 2.0f + 6.0f;
    const f32 bottom = optionY - ho / 2.0f - 6.0f;
    u32 text = 0, highlight = 0;
    for (u32 y = 0; y < mH; ++y) {
        for (u32 x = 0; x < mW; ++x) {
            const u32 p = picture[y * mW + x];
            if (IsWhite(p)) {
                ++text;
                EXPECT_TRUE(Y(y) < top && Y(y) > bottom && X(x) > -245.0f && X(x) < 245.0f)
                    << X(x) << ", " << Y(y) << std::hex << " " << p;
            } else if (IsYellow(p)) {
                ++highlight;
                EXPECT_NEAR(optionY, Y(y), 13.0f * popup->mpOptions[0]->m_DrawInfo.RowCount) << X(x);
            }
            if (::testing::Test::HasFailure())
                return;
        }
    }
    EXPECT_GT(text, 50u);
    EXPECT_GT(highlight, 1000u);

    // A: the confirm slide (0.3 s), the pop and three discarded frames, then nothing of the popup.
    mPads[0].mJustPressed = 0x100;
    int shownAfter = 0;
    for (int frame = 0; frame < 40; ++frame)
        if (Frame(&picture) && FESceneManager::s_pInstance->GetSceneCount() == 0)
            ++shownAfter;
    EXPECT_GT(shownAfter, 0);
    EXPECT_EQ(0, GameSceneManager::s_pInstance->mCurrentStackDepth);
    Keep(picture, "popup_after.png");
    const u32 background = picture[0];
    for (u32 p : picture)
        ASSERT_EQ(background, p) << std::hex << p;
}

TEST_F(MenuWidgetPicture, TheOpenTickerSpansItsWidthAndClipsItsText)
{
    if (StartMenus() == nullptr)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    auto* ticker = new ScrollingTickerScene();
    FESceneManager::QueueScenePush(ticker, "art/fe/ticker.fen");
    std::vector<u32> picture;
    for (int frame = 0; frame < 4; ++frame)
        Frame(&picture);
    ticker->SetDisplayMessage(u"A long message runs through the ticker from the right edge to the left one");
    ticker->OpenMessengerNow();
    for (int frame = 0; frame < 120; ++frame)
        Frame(&picture);
    Keep(picture, "ticker_open.png");
    ASSERT_EQ(640u, mW);
    f32 barLeft = 1000.0f, barRight = -1000.0f;
    u32 text = 0;
    for (u32 y = 0; y < mH; ++y) {
        for (u32 x = 0; x < mW; ++x) {
            const u32 p = picture[y * mW + x];
            if (IsGrey(p)) {
                barLeft = std::min(barLeft, X(x));
                barRight = std::max(barRight, X(x));
            } else if (IsWhite(p)) {
                ++text;
                EXPECT_TRUE(X(x) > -301.0f && X(x) < 301.0f) << X(x) << ", " << Y(y);
            }
        }
    }
    // The bar: 100 units x its open scale of 6, with the balls over its ends.
    EXPECT_NEAR(-300.0f, barLeft, 25.0f);
    EXPECT_NEAR(300.0f, barRight, 25.0f);
    EXPECT_GT(text, 50u);
    FESceneManager::s_pInstance->QueueScenePop();
    FESceneManager::s_pInstance->ForceImmediateStackProcessing();
}
