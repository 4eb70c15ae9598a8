// The options screen drawn by the whole back end on the headless executor, from the default disc's layout,
// textures, fonts and strings: its visual page, opened as the main list opens it, leaves the zoom row's band dark
// while the camera zooms by itself, and once right has turned auto-zoom off the zoom value's text is drawn there
// from the next frames on. Set ZK_TEST_PNG_DIR to keep the pictures.
#include "global/src/main/FrontEndTask.h"

#include "tests/global/src/main/FrontEndPictureFixture.h"

#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/OptionsScene.h"
#include "tests/global/src/pad/FakePad.h"

#include <cstdlib>
#include <string>

namespace {

// Lit: brighter than the page's dark blue panel in some channel (the texts and the row arrows are white).
bool Lit(u32 argb)
{
    return ((argb >> 16) & 0xFFu) > 128 || ((argb >> 8) & 0xFFu) > 128 || (argb & 0xFFu) > 128;
}

bool White(u32 argb)
{
    return ((argb >> 16) & 0xFFu) > 200 && ((argb >> 8) & 0xFFu) > 200 && (argb & 0xFFu) > 200;
}

class OptionsVisualMenuV2Picture : public FrontEndPictureTest {
protected:
    void SetUp() override
    {
        FrontEndPictureTest::SetUp();
        WriteFrontEndBasics(mDisc);
        mDisc.Write("art/fe/main_options_v2.fen",
                    BuildFrontEndFile("fen", kFrontEndSource + "layouts/main_options_v2.txt"));
    }
    void Frames(int count, std::vector<u32>* picture)
    {
        for (int frame = 0; frame < count; ++frame) {
            DrawFrame(mTask, picture, &mW, &mH);
            for (int i = 0; i < 4; ++i) {
                mPads[i].mJustPressed = 0;
                mPads[i].mHeld = 0;
            }
        }
    }
    void Keep(const std::vector<u32>& picture, const char* name) const
    {
        if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
            gxHostWritePng((std::string(dir) + "/" + name).c_str(), picture, mW, mH);
    }
    // How many pixels of the box (front-end units) pass the test.
    u32 Count(const std::vector<u32>& picture, int left, int right, int bottom, int top, bool (*test)(u32)) const
    {
        u32 hits = 0;
        for (u32 y = 0; y < mH; ++y)
            for (u32 x = 0; x < mW; ++x)
                hits += InsideBox(x, y, mH, left, right, bottom, top) && test(picture[y * mW + x]);
        return hits;
    }

    GlTestDisc mDisc;
    ScopedFakePads mPads;
    ScopedPadActionTable mActions; // the page reads the directions by action
    FrontEndTask mTask;
    u32 mW = 0, mH = 0;
};

} // namespace

TEST_F(OptionsVisualMenuV2Picture, TheZoomRowIsDrawnOnlyOnceAutoZoomIsOff)
{
    GameInfoManager* info = StartMenus();
    if (info == nullptr)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    VisualSettings& record = info->mUserInfo.mVisualOptions;
    record = VisualSettings(); // auto-zoom on, zoom 0.5
    auto* options = dynamic_cast<OptionsScene*>(
        GameSceneManager::CreateInstance()->Push(SCENE_OPTIONS, SCREEN_FORWARD, false));
    ASSERT_NE(nullptr, options);
    std::vector<u32> picture;
    Frames(10, &picture);
    ASSERT_EQ(MS_MAIN, options->m_curMenuState);
    options->ChangeMenuState(MS_VISUAL); // what A on the main list's second entry does
    Frames(30, &picture);
    Keep(picture, "options_visual_auto_zoom.png");
    ASSERT_EQ(640u, mW);

    // The rows are 50 units apart from (-120, 150): camera, zoom, aspect; each row's label box is 300 x 40
    // about its place, its arrows 20 units square at 150 +/- 60 from it, and its value a 160 x 40 box at (150, y)
    // (the camera's two-line "Auto Zoom" reaches down to about 122).
    EXPECT_EQ(0u, Count(picture, -270, 230, 84, 116, Lit));
    EXPECT_GT(Count(picture, 110, 190, 135, 165, White), 20u); // the camera's value is drawn
    EXPECT_GT(Count(picture, 110, 190, 35, 65, White), 20u);   // and the aspect's

    mPads[0].mHeld = PAD_BUTTON_RIGHT;
    mPads[0].mJustPressed = PAD_BUTTON_RIGHT;
    Frames(30, &picture);
    Keep(picture, "options_visual_zoom.png");
    EXPECT_FALSE(record.mIsAutoZoomCamera);
    EXPECT_GT(Count(picture, 110, 190, 85, 115, White), 20u); // "0.5", clear of the arrows
    EXPECT_GT(Count(picture, -270, 30, 85, 115, White), 20u); // the row's label
}
