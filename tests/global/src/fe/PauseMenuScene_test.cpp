// The pause menus and the pause options in scripted frames of 1/64 s over the default disc's layouts: the
// closing slide before play resumes, the unplugged playing pad, the menu after the final whistle, the trade-show
// build's locked entries, the quit questions and forfeits, the statistics, and the options pages' way back.
#include "FrontEndFixtures.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/db/GameSettings.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/FESlideTime.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/OptionsSubMenu.h"
#include "global/src/fe/PauseMenuScene.h"
#include "global/src/fe/PauseOptionsScene.h"
#include "global/src/fe/overlay/SummaryOverlay.h"
#include "global/src/pad/PadActions.h"
#include "engine/global/src/fe/zkLocalization.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/fe/MessengerFixtures.h"
#include "tests/CallTraceHelpers.h"
#include "tools/fe/StringTableWriter.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace {

// The fixture writes the compiled layouts to the test disc and supplies the strings and statistics
// that the menus read. Several of the things it touches are static or global, so SetUp and
// TearDown have to bring them back to a known state.
class PauseMenuTest : public InMatchMenuTest {
protected:
    void SetUp() override
    {
        InMatchMenuTest::SetUp();
        // Settings are shared by the whole process, so values set by an earlier test are dropped
        // here.
        Config::Global().Clear();
        StatsTracker::CreateInstance();
        for (const char* stem :
             {"pausemenu_v3", "pausemenu101_v3", "pause_options_v2", "popup_menu", "player_awards_v3"})
            mDisc.Write(std::string("art/fe/") + stem + ".fen", CompileLayout(DiscLayout(stem)));
        for (const char* path : {"art/fe/choose_sides_v4.fen", "art/fe/summary.fen", "art/fe/goal_overlay.fen"})
            Package(path);
        ASSERT_TRUE(LoadDefaultEnglish(mDisc));
        // Saved here and put back in TearDown, because the trade-show test sets the flag and does
        // not restore it itself. This also holds when an assertion ends a test early.
        mSavedKiosk = g_kiosk_Build;
        // A static member that survives the menu, so a pad chosen by one test would otherwise
        // still be in control in the next.
        PauseMenuScene::mControllingInput = FE_ALL_PADS;
    }
    void TearDown() override
    {
        g_kiosk_Build = mSavedKiosk;
        // The scenes go before the string table and the statistics that they read.
        Clear();
        zkLocalization::Initialize();
        StatsTracker::DestroyInstance();
        InMatchMenuTest::TearDown();
    }
    // The pause menu opened as the state machine opens it, its package read.
    PauseMenuScene* Open(SceneList scene = IGSCENE_PAUSE)
    {
        // The front end has to be in its in-game state before the menu is pushed; the update makes
        // the pending state current.
        FrontEnd::m_feStatePending = eFE_INGAME;
        FrontEnd::Update(kDt);
        auto* menu = static_cast<PauseMenuScene*>(Overlays()->Push(scene, SCREEN_NOTHING, false));
        // These are set by hand in place of the state machine: the pause flag that resuming
        // clears, and play as the task state the menu was opened from.
        FrontEnd::m_bInPauseMenuState = true;
        FrontEnd::m_lastTaskState = GAMESTATE_PLAY;
        zkTaskManager::SetNextState(GAMESTATE_INGAME_MENU);
        ApplyState();
        // The order matters: the package is read first and only then is the scene marked valid.
        // Entries and slides can be used after that.
        Process();
        Valid();
        return menu;
    }
    static FEPopupMenu* TopPopup()
    {
        const OverlayManager* o = Overlays();
        const s32 top = o->mCurrentStackDepth - 1;
        // Gives null for an empty stack and also when the top scene is of another kind, so callers
        // assert on the result before using it.
        return top >= 0 ? dynamic_cast<FEPopupMenu*>(o->mBaseSceneHandlerStack[top]) : nullptr;
    }
    static GameInfoManager* Info() { return GameInfoManager::s_pInstance; }

    ScopedPadActions mActions;
    bool mSavedKiosk = false;
};

std::string SlideOf(const TLComponentInstance* c)
{
    // A missing component or slide becomes "-", so a comparison fails with a readable text instead
    // of following a null pointer.
    return c != nullptr && c->GetActiveSlide() != nullptr ? c->GetActiveSlide()->m_szName : "-";
}

} // namespace

TEST_F(PauseMenuTest, BindsTheEntriesAndResumesWhenTheClosingSlideEnds)
{
    zkCapturePrints prints;
    // A scene still loading under the menu.
    mpLoading = Overlays()->Push(OVERLAY_BRAG, SCREEN_NOTHING, false);
    PauseMenuScene* menu = Open();
    // Six entries are bound. The first starts selected and shows its "in" slide, and the other
    // five show "out".
    ASSERT_EQ(6, menu->mMenuItems.mNumItemsAdded);
    EXPECT_EQ("in", SlideOf(menu->mMenuItems.mMenuItems[0].mType));
    for (int i = 1; i < 6; ++i) {
        TLComponentInstance* item = menu->mMenuItems.mMenuItems[i].mType;
        ASSERT_NE(nullptr, item) << i;
        EXPECT_EQ("out", SlideOf(item)) << i;
    }
    // B does not resume at once. It starts the closing slide, and the menu stays on the stack
    // until that has ended.
    Step(kB);
    EXPECT_TRUE(menu->mIsInTransition);
    EXPECT_STREQ("menu in2", menu->m_pFEPresentation->m_pActiveSlide->m_szName);
    // B during the closing slide does nothing; an invalid scene holds the match until it has loaded.
    Step(kB);
    EXPECT_EQ(PauseMenuScene::TRANSITION_TO_UNPAUSE, menu->mTransitionTo);
    // These steps outlast the closing slide, so from here on only the scene underneath holds the
    // match. This is borne out below, where a single step is enough once that scene is valid.
    for (int i = 0; i < 25; ++i)
        Step();
    EXPECT_EQ((std::vector<SceneList>{OVERLAY_BRAG, IGSCENE_PAUSE}), OverlayStack()) << "the loading scene holds play";
    EXPECT_TRUE(menu->mIsInTransition);
    // While mpLoading points to it, the lower scene stays invalid. Clearing the pointer first lets
    // Valid finish that scene too.
    mpLoading = nullptr;
    Valid();
    Step();
    // The pause flag drops within the step, but the menu leaves the stack only when the queued
    // changes are processed.
    EXPECT_FALSE(FrontEnd::m_bInPauseMenuState);
    Process();
    EXPECT_EQ(std::vector<SceneList>{OVERLAY_BRAG}, OverlayStack());
    EXPECT_EQ(static_cast<u32>(GAMESTATE_PLAY), TaskState());
    EXPECT_EQ(0, zkCapturePrints::Count(prints.Take(), "Error: "));
}

TEST_F(PauseMenuTest, AnUnpluggedPlayingPadPopsThePopupAndOpensTheSideChoice)
{
    // Pad 1 plays on side 0. Pad 3 is connected below without being given a side, so the two pads
    // differ only in whether the match needs them.
    Info()->SetPlayingSide(1, 0);
    mPads[1].mbConnected = true;
    mPads[3].mbConnected = true;
    // The connections are read first and then recorded by the front end, so both pads count as
    // present before one is pulled.
    g_pFEInput->Update(kDt);
    FrontEnd::SetControllerState();
    PauseMenuScene* menu = Open();
    Overlays()->Push(OVERLAY_POPUP, SCREEN_NOTHING, false);
    Process();
    // A pad with no side unplugged: nothing.
    mPads[3].mbConnected = false;
    menu->Update(kDt);
    Process();
    EXPECT_EQ((std::vector<SceneList>{IGSCENE_PAUSE, OVERLAY_POPUP}), OverlayStack());
    // Losing the pad that has a side takes away both the popup and the pause menu: the stack ends
    // with the side choice alone, not with a third scene on top.
    mPads[1].mbConnected = false;
    g_pFEInput->Update(kDt);
    menu->Update(kDt);
    Process();
    EXPECT_EQ(std::vector<SceneList>{IGSCENE_CHOOSE_SIDES}, OverlayStack());
}

TEST_F(PauseMenuTest, AfterTheMatchStartStaysAndBClosesAtOnce)
{
    PauseMenuScene* menu = Open();
    // With the match over there is no play to return to. Start is ignored, and B removes the menu
    // without a closing slide, so one Process empties the stack.
    FrontEnd::m_bGameOver = true;
    Step(kStart);
    EXPECT_FALSE(menu->mIsInTransition);
    EXPECT_EQ(std::vector<SceneList>{IGSCENE_PAUSE}, OverlayStack());
    Step(kB);
    Process();
    EXPECT_TRUE(OverlayStack().empty());
}

TEST_F(PauseMenuTest, TheTradeShowBuildLocksTheOptionEntries)
{
    // The flag is set before the menu opens, because the entries are locked as they are bound.
    g_kiosk_Build = true;
    PauseMenuScene* menu = Open();
    EXPECT_TRUE(menu->mMenuItems.mMenuItems[2].mDisabled);
    EXPECT_TRUE(menu->mMenuItems.mMenuItems[3].mDisabled);
    EXPECT_FALSE(menu->mMenuItems.mMenuItems[4].mDisabled);
    // A locked entry keeps its place in the list. Two presses move the cursor from entry 0 to
    // entry 2, where A gives only the deny sound and opens nothing.
    Step(kDown);
    Step(kDown);
    auto* label = FEFinder<TLTextInstance>::Find(menu->mMenuItems.mMenuItems[2].mType->GetActiveSlide(), "pauseresume");
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(FEStringIds::Id("MENU_LOCKED"), label->m_LocStrId);
    EXPECT_EQ(1, CountSound("sfx_deny", [&] { Step(kA); }));
    EXPECT_EQ(std::vector<SceneList>{IGSCENE_PAUSE}, OverlayStack());
}

TEST_F(PauseMenuTest, QuittingAsksByModeAndForfeitsBySide)
{
    struct Case {
        const char* mpWhat;
        eGameModes mMode;
        s16 mSide; // of the quitting pad 2
        ePopupMenu mKind;
        eUserGameResult mResult; // after yes
    };
    // The question depends on the mode. A forfeit is charged to the user's team in a cup but to
    // the quitting pad's side in a tournament, so a pad without a side cannot forfeit there.
    const Case cases[] = {
        {"friendly", GM_FRIENDLY, 0, POPUP_INGAME_QUIT_MATCH, RESULT_INVALID},
        {"cup: the user's team forfeits, whoever quits", GM_TONIC_CUP, -1, POPUP_INGAME_FORFEIT_MATCH,
         RESULT_HOME_FORFEITS},
        {"tournament, home pad", GM_TOURNAMENT, 0, POPUP_INGAME_FORFEIT_MATCH, RESULT_HOME_FORFEITS},
        {"tournament, away pad", GM_TOURNAMENT, 1, POPUP_INGAME_FORFEIT_MATCH, RESULT_AWAY_FORFEITS},
        {"tournament, sideless pad", GM_TOURNAMENT, -1, POPUP_NO_FORFEIT, RESULT_INVALID},
    };
    const eTeamID lineUp[4] = {TEAM_VESSA, TEAM_BRUMM, TEAM_TANDRO, TEAM_ZIBBO};
    const eSidekickID sidekicks[4] = {SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL};
    for (const Case& c : cases) {
        // Both singletons are made anew for each case, so that no schedule, side or result carries
        // over from the one before.
        StatsTracker::DestroyInstance();
        StatsTracker::CreateInstance();
        GameInfoManager::DestroyInstance();
        GameInfoManager::CreateInstance();
        // The tournament's cup must have been built from its settings before the mode is selected.
        if (c.mMode == GM_TOURNAMENT) {
            CustomTournament& tournament = Info()->mCustomTournamentInfo;
            tournament.m_tournMode = TM_LEAGUE;
            tournament.m_numTeams = 4;
            tournament.m_numGamesPerTeam = 1;
            ASSERT_NE(nullptr, tournament.ConstructCup());
        }
        Info()->SetMode(c.mMode);
        if (c.mMode != GM_FRIENDLY) {
            Info()->SetUserSelectedCupTeam(lineUp[0]);
            Info()->SetupRoundRobinSchedule(lineUp, sidekicks);
            // The match under way: the friendly record stands in for the mode's current game.
            Info()->mGameInfo[c.mMode] = Info()->mGameInfo[GM_FRIENDLY];
            // The current game carries the serial of the tournament's cup, which marks it as
            // belonging to that cup.
            Info()->mTournamentGameSerial = Info()->mCustomTournamentInfo.m_cupSerial;
            // The user's team, lineUp[0], plays at home. In the cup case the pad has side -1 and
            // the result is still a home forfeit, because the team decides and not the pad.
            Info()->SetTeam(0, lineUp[0]);
            Info()->SetTeam(1, lineUp[1]);
        }
        // Cleared last, after all the set-up, so that any result found at the end was written by
        // the answer to the popup.
        Info()->SetResultsOfLastUserGame(RESULT_INVALID);
        Info()->SetPlayingSide(2, c.mSide);
        PauseMenuScene* menu = Open();
        // Five presses lead from entry 0 to entry 5, the last one. Pads are counted from 0 while
        // the ids count from 1, so pad 2 is expected as FE_PAD3_ID.
        for (int i = 0; i < 5; ++i)
            Step(kDown, 2);
        Step(kA, 2);
        EXPECT_EQ(FE_PAD3_ID, menu->mQuittingController) << c.mpWhat;
        FEPopupMenu* popup = TopPopup();
        ASSERT_NE(nullptr, popup) << c.mpWhat;
        EXPECT_EQ(FE_PAD3_ID, popup->mControlInput) << c.mpWhat;
        FEPopupMenu::PopupTexts expected;
        ASSERT_TRUE(FEPopupMenu::BuildTexts(c.mKind, &expected)) << c.mpWhat;
        // Without this check two empty messages would compare equal below, and a popup without any
        // text would pass.
        EXPECT_NE(u'\0', expected.mMessage[0]) << c.mpWhat;
        EXPECT_EQ(expected.mNumOptions, popup->mPopup.mNumOptions) << c.mpWhat;
        EXPECT_EQ(std::u16string(expected.mMessage), std::u16string(popup->mPopup.mMessage)) << c.mpWhat;
        if (c.mKind != POPUP_NO_FORFEIT) {
            // The callback of the second option is called directly, with no need to move the
            // popup's cursor. It only requests the front end, so the pending state is checked and
            // not the current one.
            popup->callBacks[1]();
            EXPECT_EQ(static_cast<u32>(GAMESTATE_FRONT_END), zkTaskManager::m_pInstance->m_PendingState) << c.mpWhat;
        } else {
            EXPECT_FALSE(static_cast<bool>(popup->callBacks[1])) << c.mpWhat;
        }
        // In a friendly the yes leaves no forfeit behind, so the result is still the invalid one
        // set before the menu opened.
        EXPECT_EQ(c.mResult, Info()->GetResultsOfLastUserGame()) << c.mpWhat;
        Clear();
        // Replaces the request for the front end, so that the next case opens its menu from play
        // again.
        zkTaskManager::SetNextState(GAMESTATE_PLAY);
        ApplyState();
        if (c.mMode != GM_FRIENDLY)
            Info()->mGameInfo[c.mMode] = nullptr;
    }
}

TEST_F(PauseMenuTest, StatisticsGiveTheSummaryTheControllingPad)
{
    // The static is set before the menu opens. The summary takes the menu's place on the stack and
    // has to obey the same pad.
    PauseMenuScene::mControllingInput = FE_PAD2_ID;
    PauseMenuScene* menu = Open();
    menu->OnSelectSTATISTICS();
    Process();
    ASSERT_EQ(std::vector<SceneList>{OVERLAY_SUMMARY_PAUSE}, OverlayStack());
    auto* summary = dynamic_cast<SummaryOverlay*>(Overlays()->mBaseSceneHandlerStack[0]);
    ASSERT_NE(nullptr, summary);
    EXPECT_EQ(FE_PAD2_ID, summary->m_controllingInput);
    EXPECT_EQ(ButtonComponent::BS_B_ONLY, summary->mButtonState);
}

TEST_F(PauseMenuTest, PauseOptionsReturnToThePauseMenuPastItsOpening)
{
    struct Case {
        SceneList mScene;
        bool mPage;
    };
    for (const Case& c : {Case{IGSCENE_PAUSE_AUDIO, true}, Case{IGSCENE_PAUSE_VISUAL, true}}) {
        PauseMenuScene* menu = Open();
        menu->OnSelectAUDIOOPTIONS();
        if (c.mScene == IGSCENE_PAUSE_VISUAL) {
            // For the visual page the audio page just opened is thrown away. The menu is then
            // taken from the stack again, because the earlier pointer belongs to a scene that has
            // been cleared.
            Process();
            Clear();
            Open();
            static_cast<PauseMenuScene*>(Overlays()->mBaseSceneHandlerStack[0])->OnSelectVISUALOPTIONS();
        }
        Process();
        Valid();
        ASSERT_EQ(std::vector<SceneList>{c.mScene}, OverlayStack());
        auto* options = dynamic_cast<PauseOptionsScene*>(Overlays()->mBaseSceneHandlerStack[0]);
        ASSERT_NE(nullptr, options);
        EXPECT_EQ(c.mPage, options->m_pauseMenu != nullptr);
        // The options are given to pad 1, which then presses B. On the way back that pad must
        // become the pause menu's controlling input, so a change of control on the page is kept.
        options->m_controllingInput = FE_PAD2_ID;
        Step(kB, 1);
        Process();
        Valid();
        ASSERT_EQ(std::vector<SceneList>{IGSCENE_PAUSE}, OverlayStack());
        auto* back = static_cast<PauseMenuScene*>(Overlays()->mBaseSceneHandlerStack[0]);
        EXPECT_EQ(FE_PAD2_ID, PauseMenuScene::mControllingInput);
        // The returning menu is marked to begin at the end of its opening slide. Its first update
        // jumps there and clears the mark, which is why the flag is checked on both sides of one
        // step.
        EXPECT_TRUE(back->mStartAnimAtEnd);
        Step();
        EXPECT_FALSE(back->mStartAnimAtEnd);
        EXPECT_TRUE(IsActiveSlideOver(back->m_pFEPresentation)) << "the opening is shown finished";
        Clear();
        // The handover above changed the static, so it is reset for the next page.
        PauseMenuScene::mControllingInput = FE_ALL_PADS;
    }
}

TEST_F(PauseMenuTest, PauseOptionsWithoutAPageStillGoBack)
{
    auto* options = static_cast<PauseOptionsScene*>(Overlays()->Push(IGSCENE_PAUSE_AUDIO, SCREEN_NOTHING, false));
    // The mode is changed before the package is read, so that the scene comes up without a page
    // and m_pauseMenu stays null.
    options->m_desiredMode = PauseOptionsScene::MODE_OLD;
    Process();
    Valid();
    EXPECT_EQ(nullptr, options->m_pauseMenu);
    // With no page to receive it, A must do nothing; B still leads back to the pause menu.
    Step(kA);
    Step(kB);
    Process();
    EXPECT_EQ(std::vector<SceneList>{IGSCENE_PAUSE}, OverlayStack());
}
