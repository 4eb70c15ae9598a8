// The friendly set-up's screens drawn by the whole back end on the headless executor, from the default disc's
// layouts, textures, fonts and strings: on the side part of the captain screen, with both sides ready and pad 1 on
// the home side, each portrait shows its captain's colour at its image and pad 1's label "p1", left in the middle
// column, is drawn in pad 1's colour; on the stadium
// select the picture at image A's rest place is position 0's, and after one move to the right position 1's. Set
// ZK_TEST_PNG_DIR to keep the pictures.
#include "tests/global/src/main/SetupPictureFixture.h"

#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/fe/FEScene.h"
#include "global/src/fe/IChooseSide.h"
#include "global/src/fe/friendly/ChooseCaptainsSceneV2.h"
#include "global/src/fe/friendly/StadiumSelectSceneV2.h"

namespace {

class FriendlySetupPicture : public SetupPictureTest {
protected:
    void SetUp() override
    {
        SetupPictureTest::SetUp();
        Layouts({"choose_captains_v3", "choose_stadiums_v2"});
        Bundle("LoadingScreensUI.Res.txt", "LoadingScreensUI.res");
        Bundle("CaptainIconsUI.res.txt", "CaptainIconsUI.res");
        Bundle("StadiumsUI.res.txt", "StadiumsUI.res");
    }
    // The front end with a friendly's game information: Zibbo at home, Tandro away, pad 1 on the home side.
    static bool Start()
    {
        if (!StartFrontEnd())
            return false;
        GameInfoManager* info = GameInfoManager::CreateInstance();
        info->SetMode(GM_FRIENDLY);
        info->SetTeam(0, TEAM_ZIBBO);
        info->SetTeam(1, TEAM_TANDRO);
        info->ResetPlayingSides();
        info->SetPlayingSide(0, 0);
        return true;
    }
};

} // namespace

TEST_F(FriendlySetupPicture, TheSidePartShowsBothPortraitsAndPadOnesLabelInItsColour)
{
    if (!Start())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    auto* screen = dynamic_cast<ChooseCaptainsSceneV2*>(
        GameSceneManager::CreateInstance()->Push(SCENE_CHOOSE_CAPTAINS, SCREEN_FORWARD, false));
    ASSERT_NE(nullptr, screen);
    screen->mDesiredSceneType = ChooseCaptainsSceneV2::ST_CHOOSE_SIDES; // both sides ready, the pads taking sides
    std::vector<u32> picture;
    Frames(60, &picture);
    ASSERT_EQ(ChooseCaptainsSceneV2::ST_CHOOSE_SIDES, screen->mSceneType);
    Keep(picture, "choose_sides_part.png");
    ASSERT_EQ(640u, mW);

    // The portraits' images: 1.2 x 1.6 of a picture about (-240, 120) and (240, 120), Zibbo's and Tandro's.
    u32 inside = 0;
    EXPECT_GT(Count(picture, -250, -230, 110, 130, Rgb(40, 80, 200), &inside), inside / 2);
    EXPECT_GT(Count(picture, 230, 250, 110, 130, Rgb(60, 160, 60), &inside), inside / 2);
    // Pad 1's controller has gone to the home column at -160; its label stays in pad 1's row at (0, 60), where
    // nothing else of pad 1's colour is drawn.
    const u32 padOne = Rgb(PAD_COLOURS[0][0], PAD_COLOURS[0][1], PAD_COLOURS[0][2]);
    EXPECT_GT(Count(picture, -20, 20, 45, 75, padOne, &inside), 10u);
    EXPECT_GT(Count(picture, -180, -140, 50, 70, padOne, &inside), inside / 2);
}

TEST_F(FriendlySetupPicture, ARightMoveBringsPositionOnesPictureToImageAsRestPlace)
{
    if (!Start())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    auto* screen = dynamic_cast<StadiumSelectSceneV2*>(
        GameSceneManager::CreateInstance()->Push(SCENE_STADIUM_SELECT, SCREEN_FORWARD, false));
    ASSERT_NE(nullptr, screen);
    std::vector<u32> picture;
    Frames(60, &picture);
    Keep(picture, "stadium_opened.png");
    ASSERT_EQ(640u, mW);
    // Image A rests at (0, 20); position 0 is Zibbo's stadium, position 1 Quella's.
    u32 inside = 0;
    EXPECT_GT(Count(picture, -10, 10, 10, 30, Rgb(60, 120, 200), &inside), inside / 2);

    mPads[0].mHeld = PAD_BUTTON_RIGHT;
    mPads[0].mJustPressed = PAD_BUTTON_RIGHT;
    Frame(&picture);
    Frames(60, &picture);
    EXPECT_EQ(1, screen->mStadiumIndex);
    Keep(picture, "stadium_right.png");
    EXPECT_GT(Count(picture, -10, 10, 10, 30, Rgb(220, 200, 60), &inside), inside / 2);
}
