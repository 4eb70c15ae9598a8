// The cup trophy page drawn by the whole back end on the headless executor, from the default disc's layout,
// textures, fonts, strings and trophy pictures: the tonic cup not held shows its trophy black where the
// picture is opaque, held (every trophy given) in its gold, clear beside its stem; the highlighted history row's text is
// drawn in the highlight yellow. Set ZK_TEST_PNG_DIR to keep the pictures.
#include "global/src/main/FrontEndTask.h"

#include "tests/global/src/main/FrontEndPictureFixture.h"

#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/CupTrophyScene.h"
#include "global/src/fe/GameSceneManager.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"

#include <cstdlib>
#include <string>

namespace {

const std::string kFe = kFrontEndSource;

class TrophyPagePicture : public FrontEndPictureTest {
protected:
    void SetUp() override
    {
        FrontEndPictureTest::SetUp();
        mDisc.Write("art/fe/English.loc", BuildFrontEndFile("loc", kFe + "strings/English.txt"));
        for (const char* font : {"engfonttext18", "engfontheading24"})
            mDisc.Write(std::string("art/fe/fonts/") + font + ".res",
                        BuildFrontEndFile("font", kFe + "fonts/" + font + ".txt"));
        mDisc.Write("art/fe/MainUI.Dmn", BuildFrontEndFile("res", kFe + "textures/MainUI.txt"));
        mDisc.Write("art/fe/spoils_battles_history_v2.fen",
                    BuildFrontEndFile("fen", kFe + "layouts/spoils_battles_history_v2.txt"));
        mDisc.Write("art/fe/TrophiesUI.res", BuildFrontEndFile("res", kFe + "textures/TrophiesUI.res.txt"));
    }
    void TearDown() override
    {
        GameSceneManager::DestroyInstance();
        FrontEndPictureTest::TearDown();
        GameInfoManager::DestroyInstance();
    }
    // The front end with ten tonic cup results in the trophy room.
    static bool Start()
    {
        if (!StartFrontEnd())
            return false;
        Spoil& spoil = GameInfoManager::CreateInstance()->mUserInfo.mSpoils[TROPHY_TONIC_CUP];
        spoil.mNumRecords = 10;
        for (CupRecord& result : spoil.mCupHistory) {
            result.mDate.mday = 5;
            result.mDate.mon = 2;
            result.mDate.year = 2026;
            result.mTeam = TEAM_ZIBBO;
        }
        GameSceneManager::CreateInstance();
        return true;
    }
    // The tonic cup's page for browsing, drawn for a second.
    std::vector<u32> DrawPage(const char* keep)
    {
        auto* page = dynamic_cast<CupTrophyScene*>(
            GameSceneManager::s_pInstance->Push(SCENE_CUP_TROPHY, SCREEN_FORWARD, false));
        EXPECT_NE(nullptr, page);
        if (page != nullptr)
            page->CreateTrophyScene(TROPHY_TONIC_CUP, ButtonComponent::BS_B_ONLY, false);
        std::vector<u32> picture;
        for (int frame = 0; frame < 60; ++frame)
            DrawFrame(mTask, &picture, &mW, &mH);
        if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
            gxHostWritePng((std::string(dir) + "/" + keep).c_str(), picture, mW, mH);
        return picture;
    }
    // How many pixels of the box (front-end units) are within `tolerance` of the colour, and how many the box
    // holds.
    u32 Count(const std::vector<u32>& picture, int left, int right, int bottom, int top, u32 rgb, int tolerance,
              u32* inside) const
    {
        return CountInBox(picture, mW, mH, left, right, bottom, top, rgb, tolerance, inside);
    }

    GlTestDisc mDisc;
    FrontEndTask mTask;
    u32 mW = 0, mH = 0;
};

} // namespace

TEST_F(TrophyPagePicture, TheTrophyIsASilhouetteUntilHeldAndTheHighlightedRowIsYellow)
{
    if (!Start())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    std::vector<u32> picture = DrawPage("cup_trophy_not_held.png");
    ASSERT_EQ(640u, mW);
    // The trophy image is 120 units square about (-170, 40); the tonic cup's bowl lies across its upper third,
    // opaque, and beside its stem the picture is clear. Not held, the bowl is black.
    const u32 gold = Rgb(200, 160, 50);
    u32 inside = 0;
    u32 hits = Count(picture, -174, -166, 68, 80, Rgb(0, 0, 0), 8, &inside);
    EXPECT_GT(hits, inside * 9 / 10) << "black";
    EXPECT_EQ(0u, Count(picture, -174, -166, 68, 80, gold, 60, &inside));
    // The first history row, highlighted, about y = -80 from x = -280; the two below stay white.
    const u32 yellow = Rgb(254, 238, 0);
    EXPECT_GT(Count(picture, -290, 200, -95, -65, yellow, 3, &inside), 20u);
    EXPECT_EQ(0u, Count(picture, -290, 200, -155, -95, yellow, 3, &inside));

    GameSceneManager::s_pInstance->Pop();
    Config::Global().Set("givealltrophies", true);
    picture = DrawPage("cup_trophy_held.png");
    hits = Count(picture, -174, -166, 68, 80, gold, 60, &inside);
    EXPECT_GT(hits, inside * 9 / 10) << "the cup's gold";
    EXPECT_EQ(0u, Count(picture, -205, -190, 20, 40, gold, 60, &inside)) << "clear beside the stem";
}
