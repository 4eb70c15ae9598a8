// The lessons mode's screens in scripted frames of 1/64 s over the default disc's layouts: the lesson list's
// window and arrows, the way it reopens, the lesson page with its movie and the way back to play, and the
// lesson ticker's tips.
#include "FrontEndFixtures.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/fe/zkLocalization.h"
#include "global/src/fe/FELocString.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/LessonScene.h"
#include "global/src/fe/LessonSelectScene.h"
#include "global/src/fe/LessonTicker.h"
#include "global/src/fe/MoviePlayerScene.h"
#include "global/src/fe/PauseMenuScene.h"
#include "global/src/fe/QVNMessengerScene.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/fe/MessengerFixtures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The fixture puts the lesson layouts on a temporary disc, loads the English strings and pushes
// the lesson ticker as the bottom overlay, so that the list, the page, the movie and the pause
// menu open above it. Tests step frames with a button and then compare the overlay stack, the
// scene on top and the ticker's message. The list's row and window offset are static and outlive
// the scene, which is how the list reopens where it was left. SetUp therefore resets them for each
// test. Rows count from 0, while lesson numbers and string keys count from 1.
class LessonScreensTest : public InMatchMenuTest {
protected:
    void SetUp() override
    {
        InMatchMenuTest::SetUp();
        for (const char* stem : {"lesson", "vantors_101_lessons_v3", "pausemenu101_v3", "igticker"})
            mDisc.Write(std::string("art/fe/") + stem + ".fen", CompileLayout(DiscLayout(stem)));
        // The lesson movie screen uses the general movie player's layout under a file name of its
        // own.
        mDisc.Write("art/fe/lessonmovieplayer.fen", CompileLayout(DiscLayout("movieplayer")));
        ASSERT_TRUE(LoadDefaultEnglish(mDisc));
        GameInfoManager::s_pInstance->mIsInVantors101Mode = true;
        // These statics survive the scene that set them, so without the reset a test would start
        // on the row where the previous one stopped.
        LessonSelectScene::sRowOffset = 0;
        LessonSelectScene::sCurrentRow = 0;
        mpTicker = static_cast<QVNMessengerScene*>(Overlays()->Push(OVERLAY_LESSON_TICKER, SCREEN_NOTHING, false));
        Process();
    }
    void TearDown() override
    {
        Clear();
        zkLocalization::Initialize();
        InMatchMenuTest::TearDown();
    }
    // The in-game menu state the lesson pause menu opens, with the list (or `scene`) pushed over the ticker.
    template <typename T>
    T* Open(SceneList scene)
    {
        // The front end is made to look as if the menu had been opened from play. Closing the menu
        // later is expected to bring back GAMESTATE_PLAY.
        FrontEnd::m_bInPauseMenuState = true;
        FrontEnd::m_lastTaskState = GAMESTATE_PLAY;
        FrontEnd::m_feStatePrevious = eFE_INGAME;
        zkTaskManager::SetNextState(GAMESTATE_INGAME_MENU);
        ApplyState();
        // The cast is unchecked: T has to be the handler class that belongs to `scene`.
        auto* screen = static_cast<T*>(Overlays()->Push(scene, SCREEN_NOTHING, false));
        Process();
        // The scenes are marked as loaded, because a scene still loading holds back the return to
        // play.
        Valid();
        return screen;
    }
    template <typename T>
    static T* Top()
    {
        const OverlayManager* o = Overlays();
        // Null means either an empty stack or a top scene of another type, so callers assert on it
        // before using the result.
        return o->mCurrentStackDepth > 0 ? dynamic_cast<T*>(o->mBaseSceneHandlerStack[o->mCurrentStackDepth - 1])
                                         : nullptr;
    }
    // The number and title shown in row `row` of the list's current slides.
    static std::string RowNumber(LessonSelectScene* list, int row)
    {
        // `row` is a place in the visible window, 0 to 3, and not a lesson. With the window at
        // offset 8, row 0 shows lesson 9.
        TLComponentInstance* item = list->mMenuItems.mMenuItems[row].mType;
        // The text is looked up in the item's active slide, because highlighted and plain rows
        // show different slides.
        TLTextInstance* text = FEFinder<TLTextInstance>::Find(item->GetActiveSlide(), "Text");
        std::string out;
        for (const char16_t* c = text != nullptr ? text->m_wcUserString : nullptr; c != nullptr && *c != 0; ++c)
            out += static_cast<char>(*c);
        return out;
    }
    static u32 RowTitle(LessonSelectScene* list, int row)
    {
        TLComponentInstance* item = list->mMenuItems.mMenuItems[row].mType;
        // The title sits in the text instance called "pauseresume". Its string id is returned, to
        // be compared with TitleId, and 0 stands for a text that was not found.
        TLTextInstance* text = FEFinder<TLTextInstance>::Find(item->GetActiveSlide(), "pauseresume");
        return text != nullptr ? text->m_LocStrId : 0;
    }
    static u32 TitleId(int lesson)
    {
        return FEStringIds::Id(("TUTORIAL_INSTRUCTION_TITLE_" + std::to_string(lesson)).c_str());
    }
    // The lesson (1-12) whose tip the ticker shows; 0 for none.
    int TickerLesson() const
    {
        // The ticker is asked for no lesson number; the message on show is compared with the
        // twelve tips in turn.
        const std::u16string shown(mpTicker->m_displayMessage);
        for (int lesson = 1; lesson <= 12; ++lesson) {
            const std::string key = "TUTORIAL_INSTRUCTION_TICKER_" + std::to_string(lesson);
            if (shown == std::u16string(FELocString(zkStringLowerHash(key.c_str()))))
                return lesson;
        }
        return 0;
    }

    ScopedPadActions mActions;
    QVNMessengerScene* mpTicker = nullptr;
};

// One suite per piece under test, over the same screens.
class LessonSelectSceneTest : public LessonScreensTest {};
class LessonSceneTest : public LessonScreensTest {};
class SetTickerLessonTest : public LessonScreensTest {};

} // namespace

TEST_F(LessonSelectSceneTest, ListBindsItsRowsAndArrowsWithoutErrors)
{
    // Capturing starts before the list opens, so that errors printed while it binds are caught as
    // well.
    zkCapturePrints prints;
    auto* list = Open<LessonSelectScene>(IGSCENE_LESSON_SELECT);
    ASSERT_EQ(4, list->mMenuItems.mNumItemsAdded);
    ASSERT_NE(nullptr, list->mUpArrow);
    ASSERT_NE(nullptr, list->mDownArrow);
    Step();
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(std::to_string(row + 1), RowNumber(list, row)) << row;
        EXPECT_EQ(TitleId(row + 1), RowTitle(list, row)) << row;
        EXPECT_NE(std::u16string(FELocString(TitleId(row + 1))), u"missing loc string") << row;
        // The highlighted row is on its "IN" slide and the others are on "OUT".
        EXPECT_STREQ(row == 0 ? "IN" : "OUT", list->mMenuItems.mMenuItems[row].mType->GetActiveSlide()->m_szName);
    }
    const std::string out = prints.Take();
    EXPECT_EQ(std::string::npos, out.find("Error: ")) << out;
}

TEST_F(LessonSelectSceneTest, ListScrollsItsWindowAndRefusesPastEitherEnd)
{
    auto* list = Open<LessonSelectScene>(IGSCENE_LESSON_SELECT);
    Step();
    // On the first lesson the up arrow is hidden and up is refused.
    EXPECT_FALSE(list->mUpArrow->m_bVisible);
    EXPECT_TRUE(list->mDownArrow->m_bVisible);
    // A refused move plays one deny sound and leaves the row, the offset and the highlight as they
    // were.
    EXPECT_EQ(1, CountSound("sfx_deny", [&] { Step(kUp); }));
    EXPECT_EQ(0, LessonSelectScene::sCurrentRow);
    EXPECT_EQ(0, LessonSelectScene::sRowOffset);
    EXPECT_EQ(0, list->mMenuItems.mCurrentIndex);

    int denials = 0;
    // Eleven presses go from row 0 to row 11. The first three move the highlight down to index 3,
    // and the other eight scroll the window to offset 8, so the row stays the sum of offset and
    // index: 8 + 3 = 11.
    for (int i = 0; i < 11; ++i)
        denials += CountSound("sfx_deny", [&] { Step(kDown); });
    EXPECT_EQ(0, denials);
    EXPECT_EQ(11, LessonSelectScene::sCurrentRow);
    EXPECT_EQ(8, LessonSelectScene::sRowOffset);
    EXPECT_EQ(3, list->mMenuItems.mCurrentIndex);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(std::to_string(9 + row), RowNumber(list, row)) << row;
        EXPECT_EQ(TitleId(9 + row), RowTitle(list, row)) << row;
    }
    EXPECT_TRUE(list->mUpArrow->m_bVisible);
    EXPECT_FALSE(list->mDownArrow->m_bVisible);
    // The twelfth press is the first to be refused, since row 11 is the last lesson.
    EXPECT_EQ(1, CountSound("sfx_deny", [&] { Step(kDown); }));
    EXPECT_EQ(11, LessonSelectScene::sCurrentRow);

    // Back up: the highlight climbs to the window's top, then the window scrolls.
    for (int i = 0; i < 4; ++i)
        Step(kUp);
    // From row 11, three presses bring the highlight from index 3 to 0 with the offset still at 8.
    // The fourth finds it at the top and scrolls the window to 7.
    EXPECT_EQ(7, LessonSelectScene::sCurrentRow);
    EXPECT_EQ(7, LessonSelectScene::sRowOffset);
    EXPECT_EQ(0, list->mMenuItems.mCurrentIndex);
    EXPECT_EQ("8", RowNumber(list, 0));
    EXPECT_TRUE(list->mUpArrow->m_bVisible);
    EXPECT_TRUE(list->mDownArrow->m_bVisible);
}

TEST_F(LessonSelectSceneTest, ListOpensTheLessonPageAndReopensWhereItWasLeft)
{
    auto* list = Open<LessonSelectScene>(IGSCENE_LESSON_SELECT);
    Step();
    for (int i = 0; i < 6; ++i)
        Step(kDown);
    // Six presses make row 6: three move the highlight to index 3 and three scroll the window to
    // offset 3.
    ASSERT_EQ(6, LessonSelectScene::sCurrentRow);
    ASSERT_EQ(3, LessonSelectScene::sRowOffset);
    Step(kA);
    // The page takes the list's place instead of lying over it, so coming back creates a new list
    // that depends on the static row and offset.
    EXPECT_EQ((std::vector<SceneList>{OVERLAY_LESSON_TICKER, IGSCENE_LESSON}), OverlayStack());
    // Row 6 counts from 0, and the lesson index from 1.
    EXPECT_EQ(7, LessonScene::mLessonIndex);
    // The chosen lesson's tip scrolls once.
    EXPECT_EQ(7, TickerLesson());
    ASSERT_NE(nullptr, mpTicker->m_scrollText);
    // With no callback at the end of the text, no random tip follows the chosen one.
    EXPECT_FALSE(static_cast<bool>(mpTicker->m_scrollText->m_messageFinishedCB));

    auto* page = Top<LessonScene>();
    ASSERT_NE(nullptr, page);
    Step();
    TLSlide* slide = page->m_pFEPresentation->m_pActiveSlide;
    EXPECT_EQ(FEStringIds::Id("TUTORIAL_INSTRUCTION_TITLE_7"),
              FEFinder<TLTextInstance>::Find(slide, "Layer", "title")->m_LocStrId);
    EXPECT_EQ(FEStringIds::Id("TUTORIAL_INSTRUCTION_BODY_7"),
              FEFinder<TLTextInstance>::Find(slide, "Layer", "body")->m_LocStrId);

    // B: the list again, its opening skipped, on the same lesson and window.
    Step(kB);
    EXPECT_EQ((std::vector<SceneList>{OVERLAY_LESSON_TICKER, IGSCENE_LESSON_SELECT}), OverlayStack());
    list = Top<LessonSelectScene>();
    ASSERT_NE(nullptr, list);
    // The flag is set when the scene is pushed. It waits until the layout has loaded and is then
    // used up, as the check two steps later shows.
    EXPECT_TRUE(list->mStartAnimAtEnd);
    Step(); // loads
    Step();
    EXPECT_FALSE(list->mStartAnimAtEnd);
    // A few frames of 1/64 s could not reach 0.3 s, so the time shows that the opening was skipped
    // and not played.
    EXPECT_GE(list->m_pFEPresentation->m_fCurrentTime, 0.3f - 1e-4f);
    EXPECT_EQ(3, list->mMenuItems.mCurrentIndex);
    EXPECT_EQ("4", RowNumber(list, 0));
    // Offset 3 puts lessons 4 to 7 in the window, with lesson 7 highlighted in the last row as
    // before.
    EXPECT_EQ("7", RowNumber(list, 3));
    EXPECT_STREQ("IN", list->mMenuItems.mMenuItems[3].mType->GetActiveSlide()->m_szName);
    EXPECT_STREQ("OUT", list->mMenuItems.mMenuItems[0].mType->GetActiveSlide()->m_szName);

    // B on the list: the lesson pause menu, its opening skipped; the list starts at the top next time.
    Step(kB);
    EXPECT_EQ((std::vector<SceneList>{OVERLAY_LESSON_TICKER, IGSCENE_VANTORS_101_PAUSE}), OverlayStack());
    auto* pause = Top<PauseMenuScene>();
    ASSERT_NE(nullptr, pause);
    EXPECT_TRUE(pause->mStartAnimAtEnd);
    // Leaving with B clears the remembered place, whereas opening a lesson with A kept it.
    EXPECT_EQ(0, LessonSelectScene::sCurrentRow);
    EXPECT_EQ(0, LessonSelectScene::sRowOffset);
    // The pause menu's lessons entry opens the list past its opening too.
    Step();
    Step(kA);
    EXPECT_EQ((std::vector<SceneList>{OVERLAY_LESSON_TICKER, IGSCENE_LESSON_SELECT}), OverlayStack());
    list = Top<LessonSelectScene>();
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(list->mStartAnimAtEnd);
    Step();
    EXPECT_EQ(0, list->mMenuItems.mCurrentIndex);
    EXPECT_EQ("1", RowNumber(list, 0));
}

TEST_F(LessonSceneTest, PagePlaysTheLessonMovieThenShowsAgainAndYResumesPlay)
{
    zkCapturePrints prints;
    // The page takes its lesson from static state, so the lesson is chosen before the scene opens.
    LessonScene::SetLesson(3);
    auto* page = Open<LessonScene>(IGSCENE_LESSON);
    Step();
    Step(kA);
    // The movie lies over the page, which stays on the stack below it. That is why the same page
    // object can be expected once the movie is gone.
    EXPECT_EQ((std::vector<SceneList>{OVERLAY_LESSON_TICKER, IGSCENE_LESSON, IGSCENE_LESSON_MOVIE_PLAYER}),
              OverlayStack());
    auto* movie = Top<MoviePlayerScene>();
    ASSERT_NE(nullptr, movie);
    EXPECT_STREQ("movies/lesson3.thp", movie->mMovieFilename);
    EXPECT_TRUE(movie->mWithSound);
    EXPECT_FALSE(movie->mLoopMovie);
    EXPECT_EQ(IGSCENE_LESSON, movie->mNextScene);
    EXPECT_FALSE(movie->mPushWithPop);
    // While the movie runs it holds the input lock; the depth of 0 checked below shows that it let
    // go when it ended.
    EXPECT_TRUE(g_pFEInput->HasInputLock(movie));
    // The test disc has no movie: it ends at once and the page is shown again, the same page.
    for (int i = 0; i < 4; ++i)
        Step();
    EXPECT_EQ((std::vector<SceneList>{OVERLAY_LESSON_TICKER, IGSCENE_LESSON}), OverlayStack());
    EXPECT_EQ(page, Top<LessonScene>());
    EXPECT_EQ(0, g_pFEInput->GetInputLockDepth());

    // Y: the menu closes and play resumes.
    ScopedCallTrace trace;
    // Both sound names are mapped to a world effect so that each reaches the traced audio call.
    // The expected count of 2 covers the button's sound and the screen's closing sound.
    Sounds("sfx_back = WORLDSFX_FE_DENY\nsfx_screen_back = WORLDSFX_FE_DENY\n");
    Step(kY);
    EXPECT_EQ(2u, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"));
    Sounds("");
    EXPECT_FALSE(FrontEnd::m_bInPauseMenuState);
    EXPECT_EQ(GAMESTATE_PLAY, TaskState());
    EXPECT_EQ((std::vector<SceneList>{OVERLAY_LESSON_TICKER}), OverlayStack());
}

TEST_F(LessonSceneTest, PageBindsAndResumesPlayOnlyOnceEverySceneHasLoaded)
{
    zkCapturePrints prints;
    LessonScene::SetLesson(12);
    Open<LessonScene>(IGSCENE_LESSON);
    Step();
    const std::string out = prints.Take();
    EXPECT_EQ(std::string::npos, out.find("Error: ")) << "the page binds: " << out;
    // The ticker, which is not the scene being left, is the one marked as loading: the page has to
    // wait for the whole stack and not just for itself.
    mpTicker->m_pFEScene->m_bValid = false;
    // The press and the release are fed in by hand, one update at a time, so that the ticker stays
    // marked as loading throughout.
    mPads[0].mJustPressed = kY;
    g_pFEInput->Update(kDt);
    FESceneManager::s_pInstance->Update(kDt);
    mPads[0].mJustPressed = 0;
    g_pFEInput->Update(kDt);
    EXPECT_TRUE(FrontEnd::m_bInPauseMenuState) << "a scene still loading holds the match";
    FESceneManager::s_pInstance->Update(kDt);
    EXPECT_TRUE(FrontEnd::m_bInPauseMenuState);
    Valid();
    // No button is pressed in this step. The earlier Y was remembered and takes effect as soon as
    // the scenes are loaded.
    Step();
    EXPECT_FALSE(FrontEnd::m_bInPauseMenuState);
    EXPECT_EQ((std::vector<SceneList>{OVERLAY_LESSON_TICKER}), OverlayStack());
}

TEST_F(SetTickerLessonTest, RandomTipsNeverRepeatTheLastFiveAndAChosenTipIsNotRemembered)
{
    const u32 savedSeed = zkDefaultSeed;
    // A fixed seed makes the order of the random tips repeatable. The seed is global, so the old
    // value is put back at the end.
    zkDefaultSeed = 0x12345678u;
    std::vector<int> shown;
    for (int i = 0; i < 200; ++i) {
        // -1 asks for a random tip; a value from 0 up names a lesson counted from 0.
        SetTickerLesson(-1);
        const int lesson = TickerLesson();
        // TickerLesson gives 0 when the message matches no tip, so this also rules out an empty or
        // unknown message.
        ASSERT_GE(lesson, 1);
        // The second condition keeps the look back inside the history while it is short: for the
        // third tip only two earlier ones are compared.
        for (size_t back = 1; back <= 5 && back <= shown.size(); ++back)
            ASSERT_NE(shown[shown.size() - back], lesson) << "tip " << i;
        shown.push_back(lesson);
    }
    // A random tip is followed by the next one when it has scrolled through.
    ASSERT_NE(nullptr, mpTicker->m_scrollText);
    ASSERT_TRUE(static_cast<bool>(mpTicker->m_scrollText->m_messageFinishedCB));
    EXPECT_TRUE(mpTicker->IsMessengerOpen());
    EXPECT_STREQ("Normal", mpTicker->m_pFEPresentation->m_pActiveSlide->m_szName);
    const int before = TickerLesson();
    // Calling the callback directly has the effect of the text reaching its end. The new tip has
    // to differ, because the current one is among the last five.
    LessonTickerDoneCB();
    EXPECT_NE(before, TickerLesson());

    // A chosen tip between random ones takes no place among the last five: over many rounds the random tip after
    // it is sometimes the chosen one.
    int chosenAgain = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<int> last;
        // Five random tips fill the memory completely, so nothing from earlier rounds can affect
        // what follows.
        for (int i = 0; i < 5; ++i) {
            SetTickerLesson(-1);
            last.push_back(TickerLesson());
        }
        int chosen = 1;
        // Finds the lowest lesson not shown lately: after 1, 2, 4, 7 and 9 it is 3. Five
        // remembered tips can block at most 1 to 5, so the search ends at 6 or earlier.
        while (std::find(last.begin(), last.end(), chosen) != last.end())
            ++chosen;
        // The argument counts from 0 and TickerLesson from 1, hence the subtraction.
        SetTickerLesson(chosen - 1);
        EXPECT_EQ(chosen, TickerLesson());
        EXPECT_FALSE(static_cast<bool>(mpTicker->m_scrollText->m_messageFinishedCB));
        SetTickerLesson(-1);
        const int next = TickerLesson();
        // The five random tips are still barred although a chosen tip was shown in between, so
        // that tip pushed none of them out.
        EXPECT_EQ(last.end(), std::find(last.begin(), last.end(), next));
        // If a chosen tip were remembered, the next random one could never equal it and this sum
        // would stay 0.
        chosenAgain += next == chosen;
    }
    EXPECT_GT(chosenAgain, 0);
    zkDefaultSeed = savedSeed;
}

TEST_F(SetTickerLessonTest, TickerWithoutItsOverlayDoesNothing)
{
    Overlays()->Pop();
    Process();
    // The ticker has just been popped, so the fixture's pointer must not be used again.
    mpTicker = nullptr;
    // Both the random and the chosen path must cope with the missing overlay and must not push one
    // themselves.
    SetTickerLesson(-1);
    SetTickerLesson(4);
    EXPECT_TRUE(OverlayStack().empty());
}

TEST_F(LessonSelectSceneTest, SurvivesTenThousandFramesOfRandomPads)
{
    // The 0 stands for a frame with no button, so that idle frames are mixed in with the presses.
    const u32 kButtons[] = {0, kA, kB, kY, kUp, kDown};
    // A local seed keeps the run repeatable without touching the global one.
    u32 seed = 2024;
    Open<LessonSelectScene>(IGSCENE_LESSON_SELECT);
    int reopened = 0;
    for (int frame = 0; frame < 10000; ++frame) {
        Step(kButtons[zkRandom(std::size(kButtons), &seed)]);
        ASSERT_LE(Overlays()->mCurrentStackDepth, 32);
        // Together these two checks keep the current row inside the four visible ones: with offset
        // 5 it may be 5 to 8.
        ASSERT_GE(LessonSelectScene::sCurrentRow, LessonSelectScene::sRowOffset);
        ASSERT_LT(LessonSelectScene::sCurrentRow, LessonSelectScene::sRowOffset + 4);
        const SceneList top = Overlays()->m_sceneStack[Overlays()->mCurrentStackDepth - 1];
        if (top == IGSCENE_LESSON_SELECT || top == IGSCENE_LESSON || top == IGSCENE_LESSON_MOVIE_PLAYER)
            continue;
        // Back at the pause menu or in play: the list again, over the ticker alone.
        Process();
        // Popping stops at depth 1 to keep the ticker. Process runs after each Pop so that the
        // depth has been brought up to date before it is tested again.
        while (Overlays()->mCurrentStackDepth > 1) {
            Overlays()->Pop();
            Process();
        }
        Open<LessonSelectScene>(IGSCENE_LESSON_SELECT);
        ++reopened;
    }
    // Proves that the random presses really left the lesson screens at least once, so the
    // reopening path was run.
    EXPECT_GT(reopened, 0);
}

TEST(LessonStrings, EveryLessonHasItsTitleBodyAndTip)
{
    // This test uses no fixture, so it brings its own disc and resets the localization itself at
    // the end.
    FETempDisc disc;
    ASSERT_TRUE(LoadDefaultEnglish(disc));
    for (int lesson = 1; lesson <= 12; ++lesson)
        for (const char* kind : {"TITLE", "BODY", "TICKER"}) {
            const std::string key = std::string("TUTORIAL_INSTRUCTION_") + kind + "_" + std::to_string(lesson);
            // An unknown id yields the placeholder text instead of failing, so the placeholder is
            // what has to be ruled out. The key is printed to show which of the 36 strings is
            // absent.
            EXPECT_NE(std::u16string(u"missing loc string"),
                      std::u16string(g_pLocalization->GetString(zkStringLowerHash(key.c_str()))))
                << key;
        }
    zkLocalization::Initialize();
}
