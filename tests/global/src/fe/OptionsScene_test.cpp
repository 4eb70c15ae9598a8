// The options screen and the quick gameplay options in scripted frames over the default disc's layout: leaving
// with and without card saving, the apply-or-revert question acted on after it closes and returning to the
// page it came from, pages left unchanged, the save/load page, the checksum taken again after a load; the quick
// options' per-game record.
#include "OptionsPageFixtures.h"

#include "global/src/db/GameSettings.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/OptionsGameplayMenuV2.h"
#include "global/src/fe/OptionsMenuState.h"
#include "global/src/fe/OptionsScene.h"
#include "global/src/fe/QuickGameplayOptionsScene.h"
#include "global/src/fe/SaveLoadScene.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/fe/MessengerFixtures.h"

#include <fstream>
#include <set>
#include <sstream>

namespace {

// Builds the menu stack over the base fixture: the options and popup layouts are compiled from the
// disc's own layouts, because the tests step through their real rows and slides.
class OptionsSceneTest : public OptionsPageTest {
protected:
    void SetUp() override
    {
        // The game information and cleared configuration come first, and the scene manager is
        // created on top of them. TearDown undoes this in reverse, so scenes are left while the
        // game information still exists.
        OptionsPageTest::SetUp();
        GameSceneManager::CreateInstance();
        for (const char* stem : {"main_options_v2", "popup_menu"})
            mDisc.Write(std::string("art/fe/") + stem + ".fen", CompileLayout(DiscLayout(stem)));
        for (const char* path : {"art/fe/saving_loading.fen", "art/fe/main_menuv2.fen", "art/fe/choose_captains_v3.fen",
                                 "art/fe/zibbobg.fen"})
            Package(path);
        // These are statics and outlive a test. A success flag left over from an earlier load
        // would make the options screen take its checksum again and hide a real change.
        SaveLoadScene::ResetEnableSaveLoadFlag();
        SaveLoadScene::mLastSaveLoadSuccess = false;
    }
    void TearDown() override
    {
        // The stack is emptied before the manager goes, because Clear itself works through the
        // manager.
        Clear();
        GameSceneManager::DestroyInstance();
        SaveLoadScene::ResetState();
        OptionsPageTest::TearDown();
    }
    // Pushes the screen and runs the pending scene work, so callers can press buttons at once. The
    // pointer is good only while the screen stays on the stack.
    OptionsScene* Open()
    {
        auto* options = static_cast<OptionsScene*>(Menus()->Push(SCENE_OPTIONS, SCREEN_FORWARD, false));
        Process();
        return options;
    }
};

} // namespace

// Each case enters the visual page, makes its presses, leaves the page with B and then the screen
// with B. The scene on top at the end shows whether a save was wanted.
TEST_F(OptionsSceneTest, LeavingSavesToTheCardOnlyForARealChange)
{
    struct Case {
        const char* mpWhat;
        std::vector<u32> mPage; // presses on the visual page (entered with down, A)
        bool mCardOff;
        SceneList mNext;
    };
    // Right then left restores the record's content, so it counts as no change. A single right
    // goes to the save scene unless card saving is off.
    const Case cases[] = {
        {"nothing changed", {}, false, SCENE_MAIN_MENU},
        {"a change set back", {kPadRight, kPadLeft}, false, SCENE_MAIN_MENU},
        {"a real change", {kPadRight}, false, SCENE_SAVE},
        {"a real change, card saving off", {kPadRight}, true, SCENE_MAIN_MENU},
    };
    for (const Case& c : cases) {
        Config::Global().Set("DisableMemCard", c.mCardOff);
        // Reset before the screen opens, since the change applied in one case would otherwise be
        // the starting record of the next.
        Info()->mUserInfo.mVisualOptions = VisualSettings();
        OptionsScene* options = Open();
        EXPECT_EQ(MS_MAIN, options->m_curMenuState) << c.mpWhat;
        Frame(kPadDown);
        Frame(kPadA);
        ASSERT_EQ(MS_VISUAL, options->m_curMenuState) << c.mpWhat;
        for (u32 b : c.mPage)
            Frame(b);
        // B on a changed page raises the question instead of returning. An unchanged page is back
        // at the main list already, so the popup steps are conditional.
        Frame(kPadB);
        if (Menus()->IsOnStack(SCENE_POPUP_MENU)) {
            // The question; apply answers in the popup, acted on by the screen's next update.
            EXPECT_EQ(SCENE_POPUP_MENU, Stack().back()) << c.mpWhat;
            // The popup is closed before its answer is given. The callback only notes the answer,
            // and the page changes in the following Frame.
            Menus()->Pop();
            Process();
            OptionsScene::ApplyChangesCB();
            EXPECT_EQ(MS_VISUAL, options->m_curMenuState) << "not inside the callback";
            Frame();
        }
        EXPECT_EQ(MS_MAIN, options->m_curMenuState) << c.mpWhat;
        Frame(kPadB);
        ASSERT_FALSE(Stack().empty()) << c.mpWhat;
        EXPECT_EQ(c.mNext, Stack().back()) << c.mpWhat;
        EXPECT_FALSE(Menus()->IsOnStack(SCENE_OPTIONS)) << c.mpWhat;
        // The cast holds only when the save scene is on top. That scene must carry on to the main
        // menu, where leaving without a save would have gone.
        if (c.mNext == SCENE_SAVE) {
            EXPECT_EQ(SCENE_MAIN_MENU, static_cast<SaveLoadScene*>(Top())->mNextScene) << c.mpWhat;
        }
        Clear();
        SaveLoadScene::ResetState();
    }
    Config::Global().Clear();
}

// Raises the music volume from 8 to 9, answers the question with revert, and checks the record,
// the pushed volume and the slide. Captured prints prove the whole trip logged no error.
TEST_F(OptionsSceneTest, TheQuestionNamesThePageAndRevertReturnsToTheMainList)
{
    zkCapturePrints prints;
    Info()->mUserInfo.mAudioOptions = AudioSettings();
    OptionsScene* options = Open();
    Frame(kPadA);
    ASSERT_EQ(MS_AUDIO, options->m_curMenuState);
    Frame(kPadRight);
    EXPECT_EQ(9, Info()->mUserInfo.mAudioOptions.MusicVolume);
    Frame(kPadB);
    ASSERT_EQ(SCENE_POPUP_MENU, Stack().back());
    // The hook is how the popup learns which page asked. It is read here while the popup is open
    // and the page is still the current one.
    ASSERT_NE(nullptr, g_pOptionsMenuStateHook);
    EXPECT_EQ(MS_AUDIO, g_pOptionsMenuStateHook()) << "the popup names the page it came from";
    Menus()->Pop();
    Process();
    OptionsScene::RevertChangesCB();
    Frame();
    EXPECT_EQ(MS_MAIN, options->m_curMenuState);
    EXPECT_EQ(8, Info()->mUserInfo.mAudioOptions.MusicVolume);
    EXPECT_EQ(8, Info()->mUserInfo.mAudioOptions.DefaultMusicVolume) << "the old volume is pushed again";
    EXPECT_STREQ("Slide1", options->m_pFEPresentation->m_pActiveSlide->m_szName);
    // Card saving is not switched off here, so reaching the main menu rather than the save scene
    // shows that the revert left no difference behind.
    Frame(kPadB);
    EXPECT_EQ(SCENE_MAIN_MENU, Stack().back()) << "the reverted record is as it was";
    const std::string out = prints.Take();
    EXPECT_EQ(0, zkCapturePrints::Count(out, "Error: ")) << out;
}

TEST_F(OptionsSceneTest, AnUnchangedPageReturnsWithoutAQuestion)
{
    OptionsScene* options = Open();
    for (int entry = 0; entry < 4; ++entry) {
        Frame(kPadA);
        EXPECT_NE(MS_MAIN, options->m_curMenuState) << entry;
        Frame(kPadB);
        EXPECT_EQ(MS_MAIN, options->m_curMenuState) << entry;
        EXPECT_EQ(SCENE_OPTIONS, Stack().back()) << entry;
        // Moves the selection after each return, so the four passes are not all spent on the first
        // row.
        Frame(kPadDown);
    }
}

// No options screen is opened, so both callbacks must cope without one. The hook may be null or
// may answer MS_INVALID, and either passes.
TEST_F(OptionsSceneTest, CallbacksWithoutTheScreenDoNothing)
{
    OptionsScene::ApplyChangesCB();
    OptionsScene::RevertChangesCB();
    EXPECT_EQ(MS_INVALID, g_pOptionsMenuStateHook != nullptr ? g_pOptionsMenuStateHook() : MS_INVALID);
}

// Four downs from the first row reach the save/load page. It opens even with the card off; only
// the step on to the asking scene is withheld.
TEST_F(OptionsSceneTest, TheSaveLoadPageAsksUnlessTheCardIsOff)
{
    struct Case {
        const char* mpWhat;
        int mRow;
        bool mCardOff;
        SceneList mNext;
    };
    const Case cases[] = {
        {"save", 0, false, SCENE_ASK_SAVE},
        {"load", 1, false, SCENE_ASK_LOAD},
        {"card off", 0, true, SCENE_OPTIONS},
    };
    for (const Case& c : cases) {
        Config::Global().Set("DisableMemCard", c.mCardOff);
        OptionsScene* options = Open();
        for (int i = 0; i < 4; ++i)
            Frame(kPadDown);
        Frame(kPadA);
        ASSERT_EQ(MS_SAVE_LOAD, options->m_curMenuState) << c.mpWhat;
        for (int i = 0; i < c.mRow; ++i)
            Frame(kPadDown);
        Frame(kPadA);
        ASSERT_EQ(c.mNext, Stack().back()) << c.mpWhat;
        // With the card off the top scene is still the options screen, so the cast to
        // SaveLoadScene would be wrong there.
        if (c.mNext != SCENE_OPTIONS) {
            EXPECT_EQ(SCENE_OPTIONS, static_cast<SaveLoadScene*>(Top())->mNextScene) << c.mpWhat;
        }
        Clear();
        SaveLoadScene::ResetState();
    }
    Config::Global().Clear();
}

// A loaded record differs from the one the screen opened with. Unless the checksum is taken again,
// leaving would look like a real change and go to the save scene.
TEST_F(OptionsSceneTest, AfterASuccessfulLoadTheChecksumIsTakenAgain)
{
    OptionsScene* options = Open();
    for (int i = 0; i < 4; ++i)
        Frame(kPadDown);
    Frame(kPadA);
    ASSERT_EQ(MS_SAVE_LOAD, options->m_curMenuState);
    // The card's record arrives while the page is open.
    Info()->mUserInfo.mVisualOptions.mIsWidescreen = !Info()->mUserInfo.mVisualOptions.mIsWidescreen;
    // Set before B, because the flag is acted on when the save/load page is left.
    SaveLoadScene::mLastSaveLoadSuccess = true;
    Frame(kPadB);
    EXPECT_EQ(MS_MAIN, options->m_curMenuState);
    Frame(kPadB);
    EXPECT_EQ(SCENE_MAIN_MENU, Stack().back());
}

// Switches power-ups off for one game only. The user's record must keep its checksum, and a second
// visit must show the edited per-game value.
TEST_F(OptionsSceneTest, QuickOptionsEditThePerGameRecord)
{
    GameInfoManager* info = Info();
    info->mUserInfo.mGameplayOptions.PowerUps = true;
    // Starts with no per-game settings in use, so the first opening has to switch them on.
    info->mUseCurGameSettings = false;
    const u32 userCRC = RecordChecksum(info->mUserInfo);
    Menus()->Push(SCENE_CHOOSE_CAPTAINS, SCREEN_FORWARD, false);
    Process();
    // The depth is compared relative to this value: one lock more while the quick options are
    // open, and the same depth again once they are left.
    const s32 locks = g_pFEInput->GetInputLockDepth();
    auto* quick = static_cast<QuickGameplayOptionsScene*>(Menus()->Push(SCENE_QUICK_GAMEPLAY_OPTIONS, SCREEN_FORWARD,
                                                                        false));
    Process();
    EXPECT_EQ(locks + 1, g_pFEInput->GetInputLockDepth());
    EXPECT_TRUE(info->mUseCurGameSettings);
    ASSERT_NE(nullptr, quick->m_gameplayMenu);
    // Two downs reach the power-ups row, and right steps it from value 0 (on) to value 1 (off).
    Frame(kPadDown);
    Frame(kPadDown);
    Frame(kPadRight);
    EXPECT_FALSE(info->mCurGameGameplayOptions.PowerUps);
    Frame(kPadB);
    Process();
    EXPECT_EQ(SCENE_CHOOSE_CAPTAINS, Stack().back());
    EXPECT_EQ(locks, g_pFEInput->GetInputLockDepth());
    EXPECT_TRUE(info->mUserInfo.mGameplayOptions.PowerUps);
    EXPECT_EQ(userCRC, RecordChecksum(info->mUserInfo));
    // Opened again before the game: the per-game values, not the user's.
    auto* again = static_cast<QuickGameplayOptionsScene*>(Menus()->Push(SCENE_QUICK_GAMEPLAY_OPTIONS, SCREEN_FORWARD,
                                                                        false));
    Process();
    ASSERT_NE(nullptr, again->m_gameplayMenu);
    // Value 1 is off. Had the user's record been copied in again, where power-ups are on, this
    // would be 0.
    EXPECT_EQ(1, again->m_gameplayMenu->GetValue(2));
}

// Needs no fixture, as it only compares the keys used by the layouts with the English table.
TEST(OptionsLayouts, EveryTextKeyIsInTheEnglishTable)
{
    const std::set<std::string> keys = DefaultEnglishKeys();
    for (const char* stem : {"main_options_v2", "pause_options_v2", "pausemenu_v3", "pausemenu101_v3"}) {
        const std::vector<std::string> used = LayoutTextKeys(stem);
        for (const std::string& key : used)
            EXPECT_EQ(1u, keys.count(key)) << stem << ": " << key;
        // A layout yielding no keys would pass the loop without checking anything.
        EXPECT_FALSE(used.empty()) << stem;
    }
}
