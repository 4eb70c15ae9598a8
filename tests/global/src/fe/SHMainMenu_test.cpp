// The main menu: no input during its opening slide, the wrapping list, each entry's mode, screen and music, the
// locked super cups, a tournament under way, the menu music kept or restarted, the trade-show build's locked
// entries, and B back to the title.
#include "global/src/fe/SHMainMenu.h"

#include "engine/global/src/fe/FEFinder.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/FELocString.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FEStringIds.h"
#include "tests/CallTraceHelpers.h"
#include "tests/global/src/fe/BootScreenFixtures.h"

#include <string>

namespace {

// At 64 frames a second half a second is 32 frames, and one more ends the slide, hence 33.
constexpr int kOpeningFrames = 33; // the opening slide's half second, and the frame that ends it

// Each test drives the menu through pad frames and then reads the scene stack, the music flag and
// the last stream name. The flag is a global that outlives a test, so it is cleared on both sides.
class SHMainMenuTest : public BootScreenTest {
protected:
    void SetUp() override
    {
        BootScreenTest::SetUp();
        IsPlayingMainMenuStream = false;
        Sounds("sfx_accept = WORLDSFX_FE_ACCEPT\nsfx_deny = WORLDSFX_FE_DENY\n");
    }
    void TearDown() override
    {
        IsPlayingMainMenuStream = false;
        BootScreenTest::TearDown();
    }
    // Hands back a menu that already takes input. A test about the slide itself must push the
    // screen directly, because this waits the slide out.
    SHMainMenu* Menu()
    {
        auto* menu = PushScreen<SHMainMenu>(SCENE_MAIN_MENU);
        Frames(kOpeningFrames);
        return menu;
    }
    // Down to entry `index` from the first, then A.
    void Choose(int index)
    {
        for (int i = 0; i < index; ++i) {
            Frame(kDown);
            Frames(40); // past the repeat delay: one step a press
        }
        Frame(kA);
    }
    // The count adds up over the whole life of the caller's trace, so where the trace is opened
    // decides which starts are included.
    static int StreamStarts()
    {
        int n = 0;
        for (const std::string& name : TraceNames())
            n += name == "AudioLoader::StartFEStream" ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(SHMainMenuTest, ADuringTheOpeningSlideIsIgnored)
{
    PushScreen<SHMainMenu>(SCENE_MAIN_MENU);
    Frame(kA);
    // The two early presses fall on frames 1 and 12 from here, both well inside the 33 of the
    // slide.
    Frames(10);
    Frame(kA);
    EXPECT_EQ(SCENE_MAIN_MENU, Top());
    Frames(kOpeningFrames);
    Frame(kA);
    EXPECT_EQ(std::vector<SceneList>{SCENE_CHOOSE_CAPTAINS}, Stack());
}

TEST_F(SHMainMenuTest, TheListWrapsAndHighlightsTheCurrentEntry)
{
    SHMainMenu* menu = Menu();
    EXPECT_EQ(0, menu->mMenuItems.mCurrentIndex);
    TLComponentInstance* first = menu->mMenuItems.mMenuItems[0].mType;
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("in", first->GetActiveSlide()->m_szName);
    EXPECT_STREQ("out", menu->mMenuItems.mMenuItems[1].mType->GetActiveSlide()->m_szName);
    Frame(kUp);
    EXPECT_EQ(6, menu->mMenuItems.mCurrentIndex);
    EXPECT_STREQ("out", first->GetActiveSlide()->m_szName);
    Frames(40);
    Frame(kDown);
    EXPECT_EQ(0, menu->mMenuItems.mCurrentIndex);
    EXPECT_STREQ("in", first->GetActiveSlide()->m_szName);
    // Wrapped in strings so that the text is compared; bare char16_t pointers would compare
    // addresses.
    EXPECT_EQ(std::u16string(FELocString(FEStringIds::Id("MENUDESC_FRIENDLY"))),
              std::u16string(menu->m_itemDescriptions->m_textBuffer));
}

// Each entry: the game mode, the menu stack it leaves and the music it starts (the friendly match keeps the
// menu's).
TEST_F(SHMainMenuTest, EachEntryClearsTheStackAndPushesItsModesFirstScreenWithItsMusic)
{
    // Index 2, the super cups, is absent because it is locked here and has its own test. GM_DEMO
    // is the mode set before every case, so a row expecting it shows that the entry selected no
    // other mode.
    struct Case {
        int index;
        SceneList screen;
        const char* stream; // null: the menu's music goes on
        eGameModes mode;
        bool lessons;
    };
    const Case cases[] = {
        {0, SCENE_CHOOSE_CAPTAINS, nullptr, GM_FRIENDLY, false},
        {1, SCENE_CUP_CHOOSE_CUP, "FE_Cup_Battle", GM_DEMO, false},
        {3, SCENE_TOURN_SETPARAMS, "FE_Custom", GM_DEMO, false},
        {4, SCENE_CHOOSE_CAPTAINS, "FE_101", GM_FRIENDLY, true},
        {5, SCENE_TROPHY_ROOM, "FE_Spoils", GM_DEMO, false},
        {6, SCENE_OPTIONS, nullptr, GM_DEMO, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Undoes what the previous case left: entry 0 ends in GM_FRIENDLY, which would otherwise
        // carry into entry 1's check.
        mpInfo->SetMode(GM_DEMO);
        mpInfo->mIsInVantors101Mode = false;
        mpMenus->PopEntireStack();
        Drain();
        Menu();
        EXPECT_TRUE(IsPlayingMainMenuStream);
        EXPECT_STREQ("FE_Main_Options", AudioLoader::s_pLastFEStream);
        Choose(c.index);
        EXPECT_EQ(std::vector<SceneList>{c.screen}, Stack());
        EXPECT_STREQ(c.stream != nullptr ? c.stream : "FE_Main_Options", AudioLoader::s_pLastFEStream);
        // The flag must survive exactly when the entry has no stream of its own: still true for
        // the options, false once the cup's music has replaced the menu's.
        EXPECT_EQ(c.stream == nullptr, IsPlayingMainMenuStream);
        EXPECT_EQ(c.mode, mpInfo->mCurrentMode);
        EXPECT_EQ(c.lessons, mpInfo->mIsInVantors101Mode);
        EXPECT_EQ(0, mpInfo->mMainUserPadNumber);
    }
}

TEST_F(SHMainMenuTest, LockedSuperCupsShowAPopupOverTheMenuAndKeepItsMusic)
{
    ASSERT_FALSE(mpInfo->IsSuperCupModeUnlocked());
    Menu();
    // Opened after Menu(), so the menu's own stream start is not counted and zero means the popup
    // started nothing.
    ScopedCallTrace trace;
    Choose(2);
    EXPECT_EQ((std::vector<SceneList>{SCENE_ZIBBO_BACKGROUND, SCENE_MAIN_MENU, SCENE_POPUP_MENU}), Stack());
    EXPECT_EQ(POPUP_SUPER_CUPS_LOCKED, static_cast<FEPopupMenu*>(TopHandler())->mType);
    EXPECT_EQ(0, StreamStarts());
    EXPECT_TRUE(IsPlayingMainMenuStream);
}

TEST_F(SHMainMenuTest, ATournamentUnderWayAsksWhetherToContinueIt)
{
    CustomTournament& tournament = mpInfo->mCustomTournamentInfo;
    tournament.m_tournMode = TM_LEAGUE;
    tournament.m_numTeams = 4;
    tournament.m_numGamesPerTeam = 1;
    ASSERT_NE(nullptr, tournament.ConstructCup());
    // A constructed cup alone is not yet under way; this flag marks it as started, so that entry 3
    // asks first.
    mpInfo->mCustomTournamentInfo.m_cup->mCupStarted = true;
    // Answer 0 continues to the standings, answer 1 goes to the parameters for a new tournament.
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        mpMenus->PopEntireStack();
        Drain();
        Menu();
        Choose(3);
        ASSERT_EQ(SCENE_POPUP_MENU, Top());
        auto* popup = static_cast<FEPopupMenu*>(TopHandler());
        EXPECT_EQ(POPUP_START_NEW_TOURNAMENT, popup->mType);
        // Copied before the pop, because the popup that holds the callbacks may be gone by the
        // time it is called.
        const FEPopupMenu::Callback cb = popup->callBacks[answer];
        Process();
        mpMenus->Pop();
        Process();
        cb();
        EXPECT_EQ(std::vector<SceneList>{answer == 0 ? SCENE_TOURNAMENT_STANDINGS : SCENE_TOURN_SETPARAMS}, Stack());
        EXPECT_STREQ("FE_Custom", AudioLoader::s_pLastFEStream);
        if (answer == 0) {
            EXPECT_EQ(GM_TOURNAMENT, mpInfo->mCurrentMode);
        }
    }
}

TEST_F(SHMainMenuTest, TheMenuMusicGoesOnAfterTheOptionsAndStartsAgainAfterACup)
{
    Menu();
    Choose(6); // the options
    // One trace spans the rest of the test, so the expected counts accumulate: 0 after the
    // options, 1 for the cup, 2 once the menu returns.
    ScopedCallTrace trace;
    mpMenus->PopEntireStack();
    Drain();
    Menu();
    EXPECT_EQ(0, StreamStarts()) << "still playing";
    Choose(1); // a cup
    EXPECT_EQ(1, StreamStarts());
    mpMenus->PopEntireStack();
    Drain();
    Menu();
    EXPECT_EQ(2, StreamStarts());
    EXPECT_STREQ("FE_Main_Options", AudioLoader::s_pLastFEStream);
}

TEST_F(SHMainMenuTest, TheTradeShowBuildOpensOnlyTheFriendlyMatch)
{
    g_kiosk_Build = true;
    SHMainMenu* menu = Menu();
    // A refused A leaves the highlight in place, so one Down per pass keeps entry i the current
    // one.
    for (int i = 1; i < SHMainMenu::kNumItems; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(menu->mMenuItems.mMenuItems[i].mDisabled);
        Frame(kDown);
        Frames(40);
        TLComponentInstance* item = menu->mMenuItems.mMenuItems[i].mType;
        // Looked up after the move, since the search covers the active slide only and that changes
        // between "out" and "in" with the highlight.
        auto* label = FEFinder<TLTextInstance>::Find(item->GetActiveSlide(), "R JUST");
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(FEStringIds::Id("MENU_LOCKED"), label->m_LocStrId);
        // A fresh trace for each entry, so the list below must hold the single sound of this one
        // press.
        ScopedCallTrace trace;
        Frame(kA);
        EXPECT_EQ(SCENE_MAIN_MENU, Top());
        EXPECT_EQ((std::vector<std::string>{"Audio::PlayWorldSFXbyStr"}), TraceNamesOf({"Audio::PlayWorldSFXbyStr"}));
    }
    EXPECT_FALSE(menu->mMenuItems.mMenuItems[0].mDisabled);
}

TEST_F(SHMainMenuTest, BGoesBackToTheTitle)
{
    Menu();
    Frame(kB);
    // The whole stack is compared, so neither the menu nor its background may remain under the
    // title.
    EXPECT_EQ(std::vector<SceneList>{SCENE_TITLE}, Stack());
}
