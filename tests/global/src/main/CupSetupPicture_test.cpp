// The cup set-up screens drawn by the whole back end on the headless executor, from the default disc's layouts,
// textures, fonts and strings: the cup choice on a fresh card shows the tonic trophy's picture of the trophy
// bundle (a gold bowl, the page seen beside its stem), and after one move to the right the flower trophy in black; the captain screen of a super cup shows the
// captain's portrait in its colour at the ready step. Set ZK_TEST_PNG_DIR to keep the pictures.
#include "tests/global/src/main/SetupPictureFixture.h"

#include "global/src/fe/cup/ChooseCupSceneV2.h"
#include "global/src/fe/cup/CupChooseCaptainSceneV2.h"

namespace {

// The tonic cup's gold (lit, so within a wide tolerance), a super cup's Zibbo portrait.
const u32 kGold = Rgb(200, 160, 50);
const u32 kSuperZibbo = Rgb(70, 110, 240);

class CupSetupPicture : public SetupPictureTest {
protected:
    void SetUp() override
    {
        SetupPictureTest::SetUp();
        Layouts({"choose_cup_v2", "cup_choose_captains_v3"});
        Bundle("TrophiesUI.res.txt", "TrophiesUI.res");
        Bundle("SuperCupLoadingScreensUI.txt", "SuperCupLoadingScreensUI.res");
    }
    // The front end with a fresh card's game information.
    static bool Start(eGameModes mode)
    {
        if (!StartFrontEnd())
            return false;
        GameInfoManager::CreateInstance()->SetMode(mode);
        return true;
    }
};

} // namespace

TEST_F(CupSetupPicture, TheCupChoiceShowsTheTonicTrophyThenTheLockedFlowerTrophyInBlack)
{
    if (!Start(GM_FRIENDLY))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    auto* screen = dynamic_cast<ChooseCupSceneV2*>(
        GameSceneManager::CreateInstance()->Push(SCENE_CUP_CHOOSE_CUP, SCREEN_FORWARD, false));
    ASSERT_NE(nullptr, screen);
    std::vector<u32> picture;
    Frames(60, &picture);
    Keep(picture, "choose_cup_tonic.png");
    ASSERT_EQ(640u, mW);
    // The trophy rests at (0, 50), 120 units across: the cup's bowl across the picture's upper third, its stem
    // down the middle, the picture clear beside it.
    u32 inside = 0;
    u32 hits = Count(picture, -5, 5, 78, 90, kGold, &inside, 60);
    EXPECT_GT(hits, inside / 2);
    EXPECT_EQ(0u, Count(picture, -35, -20, 30, 50, kGold, &inside, 60)) << "clear beside the stem";
    // Behind the page a stadium, dimmed under the panel: nothing of the clear colour, nothing near white.
    EXPECT_EQ(0u, Count(picture, -300, -200, -150, -100, Rgb(0, 0, 0), &inside, 6)) << "the background behind";
    EXPECT_EQ(0u, Count(picture, -300, -200, -150, -100, Rgb(255, 255, 255), &inside, 55)) << "dimmed";

    Press(PAD_BUTTON_RIGHT, &picture);
    Frames(60, &picture);
    ASSERT_EQ(1, screen->mCupToDisplay);
    Keep(picture, "choose_cup_flower.png");
    hits = Count(picture, -5, 5, 78, 90, Rgb(0, 0, 0), &inside, 12);
    EXPECT_GT(hits, inside / 2);
    EXPECT_EQ(0u, Count(picture, -5, 5, 78, 90, kGold, &inside, 60)) << "no gold while locked";
}

TEST_F(CupSetupPicture, TheSuperCupsReadyStepShowsTheCaptainsPortraitInItsColour)
{
    if (!Start(GM_SUPER_TONIC_CUP))
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    auto* screen = dynamic_cast<CupChooseCaptainSceneV2*>(
        GameSceneManager::CreateInstance()->Push(SCENE_SUPER_CUP_CHOOSE_CAPTAIN, SCREEN_FORWARD, false));
    ASSERT_NE(nullptr, screen);
    std::vector<u32> picture;
    Frames(60, &picture);
    Press(PAD_BUTTON_A, &picture);
    Frames(20, &picture);
    Press(PAD_BUTTON_A, &picture);
    Frames(60, &picture);
    ASSERT_EQ(CUP_STATE_READY, screen->mState);
    ASSERT_TRUE(screen->AreCaptainImagesIn());
    Keep(picture, "cup_captain_ready.png");
    ASSERT_EQ(640u, mW);
    // The portrait's picture: 120 x 160 units about (-240, 100), Zibbo's super-cup colour.
    u32 inside = 0;
    const u32 hits = Count(picture, -260, -220, 80, 120, kSuperZibbo, &inside);
    EXPECT_GT(hits, inside / 2);
}
