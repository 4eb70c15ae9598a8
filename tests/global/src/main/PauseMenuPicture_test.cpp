// Start in a match drawn headless through the graphics processor's executor from the default disc: the frames
// until the pause menu's package has loaded show the match alone; once its opening has played the menu shows
// with its first entry highlighted in the menu highlight colour and no other entry highlighted. Set
// ZK_TEST_PNG_DIR to keep the pictures.
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/fe/BaseSceneHandler.h"
#include "engine/global/src/fe/FEScene.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/db/DbServices.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/render/PresentationServices.h"
#include "tests/TestHelpers.h"
#include "tests/global/src/main/DefaultDiscGame.h"
#include "platform/gx/gxHost.h"
#include "platform/pad/PADScripted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PauseMenuPicture : public DefaultDiscGameTest {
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
        ResetDbServices();
        ResetPresentationServices();
        PADSetBackend(mpPrevious);
    }
    // The picture shown after one more pass of the main loop.
    static std::vector<u32> Frame(const char* keepAs)
    {
        MainPass();
        return ShownPicture(keepAs);
    }
    static s32 TopOverlay()
    {
        const OverlayManager* overlays = OverlayManager::s_pInstance;
        return overlays != nullptr && overlays->mCurrentStackDepth > 0
                   ? overlays->m_sceneStack[overlays->mCurrentStackDepth - 1]
                   : SCENE_INVALID;
    }

    padScriptedBackend mPads;
    padBackend* mpPrevious = nullptr;
};

// The menu highlight colour laid over the menu's panel: bright blue-green, no red.
bool HighlightColour(u32 argb)
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r <= 80 && g >= 90 && b >= 140;
}

// Front-end units: 640 across with x = 0 mid-screen, 480 up the screen's height with y = 0 mid-screen.
struct Area {
    f32 mLeft, mRight, mBottom, mTop;
    bool Holds(u32 x, u32 y) const
    {
        const f32 fx = static_cast<f32>(x) + 0.5f - 320.0f;
        const f32 fy = 240.0f - (static_cast<f32>(y) + 0.5f) * 480.0f / static_cast<f32>(kHeight);
        return fx >= mLeft && fx < mRight && fy > mBottom && fy < mTop;
    }
};

} // namespace

TEST_F(PauseMenuPicture, TheMenuShowsItsFirstEntryHighlighted)
{
    SetStartupOverrides({{"skipfe", "true"}, {"draw", "true"}, {"DisableComListener", "true"}, {"no_audio", "true"},
                         {"no_presentation", "true"}, {"seed", "1"}, {"swapmode", "simple"}});
    MainStart();
    if (gxHostGetBackend() != gxBackendKind::Executor)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    for (int frame = 0; frame < 900 && FrontEnd::m_feStateCurrent != eFE_INGAME; ++frame)
        MainPass();
    ASSERT_EQ(eFE_INGAME, FrontEnd::m_feStateCurrent);
    for (int frame = 0; frame < 30; ++frame)
        MainPass();

    // Start is read at the end of the frame it is held in and taken in the next, which queues the pause menu;
    // its package loads over the next frames.
    mPads.SetButtons(0, PAD_BUTTON_START);
    MainPass();
    mPads.SetButtons(0, 0);
    std::vector<u32> before = Frame("pause_menu_before.png");
    ASSERT_EQ(IGSCENE_PAUSE, TopOverlay());
    const BaseSceneHandler* menu = OverlayManager::s_pInstance->GetScene(IGSCENE_PAUSE);
    ASSERT_NE(nullptr, menu);
    for (int frame = 0; frame < 10 && !(menu->m_pFEScene != nullptr && menu->m_pFEScene->m_bValid); ++frame)
        before = Frame("pause_menu_before.png");
    ASSERT_TRUE(menu->m_pFEScene != nullptr && menu->m_pFEScene->m_bValid);
    // The opening fades the menu in over 0.3 s.
    std::vector<u32> after;
    for (int frame = 0; frame < 40; ++frame)
        after = Frame("pause_menu_after.png");
    EXPECT_EQ(GAMESTATE_INGAME_MENU, zkTaskManager::m_pInstance->m_CurrState);

    // Entry 0's highlight is 380 x 44 units about (0, 150); the other entries sit 50 units apart below it.
    const Area first = {-185.0f, 185.0f, 133.0f, 167.0f};
    const Area others = {-185.0f, 185.0f, -130.0f, 120.0f};
    u32 lit = 0, litBefore = 0, inside = 0;
    for (u32 y = 0; y < kHeight; ++y) {
        for (u32 x = 0; x < kWidth; ++x) {
            const u32 pixel = after[y * kWidth + x];
            if (first.Holds(x, y)) {
                ++inside;
                lit += HighlightColour(pixel);
                litBefore += HighlightColour(before[y * kWidth + x]);
            } else if (others.Holds(x, y)) {
                EXPECT_FALSE(HighlightColour(pixel)) << x << ", " << y << ": " << std::hex << pixel;
            }
            if (::testing::Test::HasFailure())
                return;
        }
    }
    EXPECT_GT(lit, inside / 2);
    EXPECT_EQ(0u, litBefore);
}
