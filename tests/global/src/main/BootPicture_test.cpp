// The boot screens on the screen, drawn headless from the default disc: the first legal page and its text
// rising from black and standing in their colours, the second cross-fading over it, the clear colour after the fade, and the main
// menu with its first entry in the highlight colour and the second not.
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/fe/CrossFaderScene.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/SHMainMenu.h"
#include "platform/pad/PADScripted.h"
#include "tests/TestHelpers.h"
#include "tests/global/src/main/DefaultDiscGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The pages' texture colours (data/src/fe/textures/MainUI.txt).
constexpr int kPage0[3] = {32, 64, 160};
constexpr int kPage1[3] = {160, 64, 32};

int Channel(u32 argb, int c)
{
    return static_cast<int>((argb >> (16 - 8 * c)) & 0xFF);
}

class BootPicture : public DefaultDiscGameTest {
protected:
    void SetUp() override
    {
        DefaultDiscGameTest::SetUp();
        mpPrevious = PADSetBackend(&mPads);
        mPads.SetButtons(0, 0);
    }
    void TearDown() override
    {
        DefaultDiscGameTest::TearDown();
        PADSetBackend(mpPrevious);
    }
    static BaseSceneHandler* TopScreen(SceneList scene)
    {
        const GameSceneManager* menus = GameSceneManager::s_pInstance;
        if (menus == nullptr || menus->mCurrentStackDepth <= 0 ||
            menus->m_sceneStack[menus->mCurrentStackDepth - 1] != scene)
            return nullptr;
        return menus->mBaseSceneHandlerStack[menus->mCurrentStackDepth - 1];
    }
    // Passes until `done` holds (at most `limit`); false when it never did.
    template <typename F>
    static bool PassUntil(F done, int limit)
    {
        for (int i = 0; i < limit && !done(); ++i)
            MainPass();
        return done();
    }
    static u32 Centre(const std::vector<u32>& picture) { return picture[(kHeight / 2) * kWidth + kWidth / 2]; }
    // The brightest red across the rows of a legal page's white text (centred 152 front-end units below the
    // middle): the text's own level, well above the page's red.
    static int TextRed(const std::vector<u32>& picture)
    {
        int red = 0;
        for (u32 y = 356; y < 392; ++y)
            for (u32 x = 20; x < kWidth - 20; ++x)
                red = std::max(red, Channel(picture[y * kWidth + x], 0));
        return red;
    }

    padScriptedBackend mPads;
    padBackend* mpPrevious = nullptr;
};

} // namespace

TEST_F(BootPicture, TheLegalPagesRiseCrossFadeAndLeaveTheClearColour)
{
    SetStartupOverrides({{"draw", "true"}, {"DisableComListener", "true"}, {"no_audio", "true"}, {"seed", "1"},
                         {"swapmode", "simple"}, {"DisableMemCard", "true"}});
    MainStart();
    if (gxHostGetBackend() != gxBackendKind::Executor)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    CrossFaderScene* legal = nullptr;
    ASSERT_TRUE(PassUntil([&] { return (legal = static_cast<CrossFaderScene*>(TopScreen(SCENE_LEGAL))) != nullptr &&
                                       legal->mFadeState == CrossFaderScene::FS_FADE_IN; },
                          300));
    // Mid-rise: the page at the level its colour has reached, about half.
    ASSERT_TRUE(PassUntil([&] { return legal->mImageInstances[0]->GetColour()->c[0] >= 128; }, 60));
    const int level = legal->mImageInstances[0]->GetColour()->c[0];
    std::vector<u32> picture = ShownPicture("legal_rise.png");
    u32 centre = Centre(picture);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(kPage0[c] * level / 255, Channel(centre, c), 8) << c;
    EXPECT_NEAR(level, TextRed(picture), 8); // the text rises with its page
    // Standing: the page's full colour.
    ASSERT_TRUE(PassUntil([&] { return legal->mFadeState == CrossFaderScene::FS_WAIT; }, 60));
    MainPass();
    picture = ShownPicture("legal_page0.png");
    centre = Centre(picture);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(kPage0[c], Channel(centre, c), 8) << c;
    EXPECT_NEAR(255, TextRed(picture), 8);
    // Mid cross-fade: the second page over the first by its alpha.
    ASSERT_TRUE(PassUntil(
        [&] { return legal->mFadeState == CrossFaderScene::FS_CROSS_FADE && legal->mAlpha >= 128.0f; }, 400));
    const int alpha = legal->mImageInstances[1]->GetColour()->c[3];
    centre = Centre(ShownPicture("legal_cross_fade.png"));
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR((kPage1[c] * alpha + kPage0[c] * (255 - alpha)) / 255, Channel(centre, c), 8) << c;
    // After the fade the screen goes; the frame after shows the clear colour.
    ASSERT_TRUE(PassUntil([&] { return TopScreen(SCENE_LEGAL) == nullptr; }, 400));
    MainPass();
    centre = Centre(ShownPicture("legal_after.png"));
    const zkColour clear = glGetClearColour();
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(clear.c[c], Channel(centre, c), 8) << c;
}

TEST_F(BootPicture, TheMainMenuShowsItsFirstEntryHighlighted)
{
    SetStartupOverrides({{"draw", "true"}, {"DisableComListener", "true"}, {"no_audio", "true"}, {"seed", "1"},
                         {"swapmode", "simple"}, {"DisableMemCard", "true"}, {"showlegal", "false"}});
    MainStart();
    if (gxHostGetBackend() != gxBackendKind::Executor)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    // A skips the movie, A after the title's first second opens the main menu.
    const auto press = [&] {
        mPads.SetButtons(0, PAD_BUTTON_A);
        MainPass();
        mPads.SetButtons(0, 0);
        MainPass();
    };
    ASSERT_TRUE(PassUntil([] { return TopScreen(SCENE_MOVIE_PLAYER) != nullptr; }, 300));
    PassUntil([] { return false; }, 10);
    press();
    ASSERT_TRUE(PassUntil([] { return TopScreen(SCENE_TITLE) != nullptr; }, 300));
    PassUntil([] { return false; }, 70);
    press();
    ASSERT_TRUE(PassUntil([] { return TopScreen(SCENE_MAIN_MENU) != nullptr; }, 120));
    PassUntil([] { return false; }, 60);
    const std::vector<u32> picture = ShownPicture("main_menu.png");
    // The rows of the first two entries ("MENU ITEM1" at y = 150, "MENU ITEM2" at y = 105 front-end units),
    // across the highlight's left part (x -175 to -151), left of the entries' right-aligned names and clear of
    // the bar's soft ends.
    const auto highlighted = [&](f32 unitsY) {
        const u32 y = static_cast<u32>((240.0f - unitsY) * static_cast<f32>(kHeight) / 480.0f);
        int n = 0, all = 0;
        for (u32 x = 145; x < 169; x += 4, ++all) {
            const u32 p = picture[y * kWidth + x];
            // The highlight colour (0, 164, 227) over the background: green and blue well above red.
            n += Channel(p, 1) > Channel(p, 0) + 60 && Channel(p, 2) > Channel(p, 0) + 100 ? 1 : 0;
        }
        return n * 2 > all;
    };
    EXPECT_TRUE(highlighted(150.0f));
    EXPECT_FALSE(highlighted(105.0f));
}
