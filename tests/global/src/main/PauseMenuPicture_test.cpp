// Start in a match drawn headless through the graphics processor's executor from the default disc: the frames
// until the pause menu's package has loaded show the match alone, the next one the pause menu's stub screen, an
// opaque panel across the middle of the screen with the screen's title written only inside it. Set ZK_TEST_PNG_DIR to keep both
// pictures.
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/fe/BaseSceneHandler.h"
#include "engine/global/src/fe/FEScene.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/db/DbServices.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/render/PresentationServices.h"
#include "tests/global/src/main/DefaultDiscGame.h"
#include "platform/gx/gxHost.h"
#include "platform/pad/PADScripted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr u32 kWidth = 640;
constexpr u32 kHeight = 448;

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

// The stub screen's panel (texture and instance colour 40, 40, 64 multiplied) and its title's white.
bool PanelColour(u32 argb)
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r <= 12 && g <= 12 && b >= 8 && b <= 24;
}
// The panel, the title or a blend of them: the panel's blue tinge at most.
bool Grey(u32 argb)
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r - g <= 8 && g - r <= 8 && b >= r && b - r <= 24;
}
bool TitleColour(u32 argb)
{
    return ((argb >> 16) & 0xFF) > 160 && ((argb >> 8) & 0xFF) > 160 && (argb & 0xFF) > 160;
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

TEST_F(PauseMenuPicture, TheFrameAfterStartShowsThePanelWithItsTitleInside)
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
    const auto loaded = [menu] { return menu->m_pFEScene != nullptr && menu->m_pFEScene->m_bValid; };
    std::vector<u32> after;
    for (int frame = 0; frame < 10 && after.empty(); ++frame) {
        std::vector<u32> picture = Frame(loaded() ? "pause_menu_after.png" : "pause_menu_before.png");
        (loaded() ? after : before) = std::move(picture);
    }
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(GAMESTATE_INGAME_MENU, zkTaskManager::m_pInstance->m_CurrState);

    // The panel: 600 x 100 units about the centre; its edges get a few units of slack. Inside it every pixel is
    // the panel's or the title's (their blend at the letters' edges included): nothing of the pitch shows through.
    // Beside it, in the rows of the title, no title pixel.
    const Area panel = {-297.0f, 297.0f, -47.0f, 47.0f};
    const Area panelBounds = {-303.0f, 303.0f, -53.0f, 53.0f};
    const Area titleRows = {-320.0f, 320.0f, -30.0f, 30.0f};
    u32 title = 0, inside = 0, panelBefore = 0;
    for (u32 y = 0; y < kHeight; ++y) {
        for (u32 x = 0; x < kWidth; ++x) {
            const u32 pixel = after[y * kWidth + x];
            if (panel.Holds(x, y)) {
                ++inside;
                title += TitleColour(pixel);
                EXPECT_TRUE(Grey(pixel)) << x << ", " << y << ": " << std::hex << pixel;
                panelBefore += PanelColour(before[y * kWidth + x]);
            } else if (!panelBounds.Holds(x, y)) {
                EXPECT_FALSE(PanelColour(pixel)) << x << ", " << y << ": " << std::hex << pixel;
                if (titleRows.Holds(x, y)) {
                    EXPECT_FALSE(TitleColour(pixel)) << x << ", " << y << ": " << std::hex << pixel;
                }
            }
            if (::testing::Test::HasFailure())
                return;
        }
    }
    EXPECT_GT(title, 500u);
    EXPECT_LT(title, inside / 4);
    EXPECT_EQ(0u, panelBefore);
}
