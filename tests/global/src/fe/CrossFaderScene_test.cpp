// The legal pages: the fades' timing and colours at 64 frames a second, one page, the pages skipped, and where
// the screen hands over (the card load going on to the intro movie, or the movie going on to the title).
#include "global/src/fe/CrossFaderScene.h"

#include "engine/global/src/fe/FEFinder.h"
#include "global/src/fe/MoviePlayerScene.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/fe/BootScreenFixtures.h"

#include <string>

namespace {

class CrossFaderSceneTest : public BootScreenTest {
protected:
    CrossFaderScene* Legal() { return PushScreen<CrossFaderScene>(SCENE_LEGAL); }
    static zkColour Colour(const CrossFaderScene* legal, int page)
    {
        return *legal->mImageInstances[page]->GetColour();
    }
    // Runs frames until the state changes (or the screen has left); the frames it took.
    int Until(CrossFaderScene* legal, CrossFaderScene::FadeState from)
    {
        int frames = 0;
        while (Top() == SCENE_LEGAL && legal->mFadeState == from && frames < 2000) {
            Frame();
            ++frames;
        }
        return frames;
    }
};

std::string Rgba(zkColour c)
{
    return std::to_string(c.c[0]) + "," + std::to_string(c.c[1]) + "," + std::to_string(c.c[2]) + "," +
           std::to_string(c.c[3]);
}

} // namespace

TEST_F(CrossFaderSceneTest, TwoPagesRiseStandCrossFadeStandAndFadeOut)
{
    CrossFaderScene* legal = Legal();
    ASSERT_EQ(2, legal->mNumImages);
    EXPECT_EQ(CrossFaderScene::FS_FADE_IN_INIT, legal->mFadeState);
    EXPECT_EQ("0,0,0,255", Rgba(Colour(legal, 0)));
    EXPECT_EQ("255,255,255,0", Rgba(Colour(legal, 1)));

    // Each phase in frames of 1/64 s, with the pages' colours when it ends. The rise adds 510 x dt to the page's
    // red value truncated to a whole number, 7 a frame: 37 frames to 255 where 0.5 s is 32. The cross-fade and
    // the fade-out keep their alpha as a float and truncate only what they write: 32 frames each.
    struct Phase {
        CrossFaderScene::FadeState state;
        int frames;
        int current;
        const char* page0;
        const char* page1;
    };
    const Phase phases[] = {
        {CrossFaderScene::FS_FADE_IN_INIT, 1, 0, "0,0,0,255", "255,255,255,0"},
        {CrossFaderScene::FS_FADE_IN, 37, 0, "255,255,255,255", "255,255,255,0"},
        {CrossFaderScene::FS_WAIT, 160, 0, "255,255,255,255", "255,255,255,0"},
        {CrossFaderScene::FS_CROSS_FADE, 32, 1, "0,0,0,0", "255,255,255,255"},
        {CrossFaderScene::FS_WAIT, 160, 1, "0,0,0,0", "255,255,255,255"},
    };
    int total = 0;
    for (const Phase& p : phases) {
        const int frames = Until(legal, p.state);
        total += frames;
        EXPECT_EQ(p.frames, frames) << p.state;
        EXPECT_EQ(p.current, legal->mCurrentImage) << p.state;
        EXPECT_EQ(p.page0, Rgba(Colour(legal, 0))) << p.state;
        EXPECT_EQ(p.page1, Rgba(Colour(legal, 1))) << p.state;
    }
    // Half-way out the page is half transparent, its colour kept.
    Frames(16);
    EXPECT_EQ("255,255,255,127", Rgba(Colour(legal, 1)));
    total += 16 + Until(legal, CrossFaderScene::FS_FADE_TO_BLACK);
    EXPECT_EQ(1 + 37 + 160 + 32 + 160 + 32, total);
    EXPECT_NEAR(6.5f, total * kDt, 0.1f);
    // The card is on: the load screen, going on to the intro movie.
    EXPECT_EQ(std::vector<SceneList>{SCENE_LOAD}, Stack());
    EXPECT_EQ(SCENE_MOVIE_PLAYER, static_cast<SaveLoadScene*>(TopHandler())->mNextScene);
}

TEST_F(CrossFaderSceneTest, OnePageFadesOutAfterItsStandWithoutACrossFade)
{
    mDisc.Write("art/fe/englegal.fen", CompileLayout(R"(image Page texture=fe/legal_page0
presentation Legal active=Slide1
  slide Slide1 start=0 duration=1 mode=loop
    layer Layer
      image screen0 lib=Page
)"));
    CrossFaderScene* legal = Legal();
    ASSERT_EQ(1, legal->mNumImages);
    Until(legal, CrossFaderScene::FS_FADE_IN_INIT);
    Until(legal, CrossFaderScene::FS_FADE_IN);
    EXPECT_EQ(160, Until(legal, CrossFaderScene::FS_WAIT));
    EXPECT_EQ(CrossFaderScene::FS_FADE_TO_BLACK, legal->mFadeState);
    EXPECT_EQ(32, Until(legal, CrossFaderScene::FS_FADE_TO_BLACK));
    EXPECT_EQ(SCENE_LOAD, Top());
}

// Where the screen hands over, by the card's switches; with "showlegal" false it leaves at once.
TEST_F(CrossFaderSceneTest, LeavesForTheCardLoadOrTheMovieAndSkipsThePagesWhenTold)
{
    struct Case {
        const char* name;
        bool showLegal;
        bool disableCard;
        bool tradeShow;
        bool givenUp;
        SceneList next;
    };
    const Case cases[] = {
        {"card on", false, false, false, false, SCENE_LOAD},
        {"DisableMemCard", false, true, false, false, SCENE_MOVIE_PLAYER},
        {"trade show", false, false, true, false, SCENE_MOVIE_PLAYER},
        {"card given up", false, false, false, true, SCENE_MOVIE_PLAYER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config::Global().Clear();
        Config::Global().Set("showlegal", c.showLegal);
        Config::Global().Set("DisableMemCard", c.disableCard);
        g_kiosk_Build = c.tradeShow;
        SaveLoadScene::ResetState();
        if (c.givenUp)
            SaveLoadScene::ContinueWithoutSavingCB();
        mpMenus->PopEntireStack();
        Drain();
        mpMenus->Push(SCENE_LEGAL, SCREEN_NOTHING, false);
        Process(); // SceneCreated: no page shown, straight on (the legal screen is gone with the queue)
        ASSERT_EQ(std::vector<SceneList>{c.next}, Stack());
        if (c.next == SCENE_LOAD) {
            EXPECT_EQ(SCENE_MOVIE_PLAYER, static_cast<SaveLoadScene*>(TopHandler())->mNextScene);
        } else {
            auto* movie = static_cast<MoviePlayerScene*>(TopHandler());
            EXPECT_STREQ("intromovie.thp", movie->mMovieFilename);
            EXPECT_TRUE(movie->mWithSound);
            EXPECT_FALSE(movie->mLoopMovie);
            EXPECT_EQ(SCENE_TITLE, movie->mNextScene);
        }
    }
}

TEST_F(CrossFaderSceneTest, APackageWithoutItsFirstPageIsSkippedWithOneWarning)
{
    mDisc.Write("art/fe/englegal.fen", CompileLayout(R"(image Page texture=fe/legal_page0
presentation Legal active=Slide1
  slide Slide1 start=0 duration=1 mode=loop
    layer Layer
      image screen1 lib=Page
)"));
    zkCapturePrints prints;
    mpMenus->Push(SCENE_LEGAL, SCREEN_NOTHING, false);
    Process();
    EXPECT_EQ(std::vector<SceneList>{SCENE_LOAD}, Stack());
    const std::string out = prints.Take();
    const size_t warning = out.find("Warning: the legal pages' package has no page");
    ASSERT_NE(std::string::npos, warning) << out;
    EXPECT_EQ(std::string::npos, out.find("Warning: ", warning + 1)) << out;
}
