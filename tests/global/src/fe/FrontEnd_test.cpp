// The in-match state machine, in scripted frames of 1/64 s: the pause and side-choice menus, the demo's end,
// kick-offs and the end of the match.
#include "FrontEndFixtures.h"

#include "engine/global/src/fe/FEInput.h"
#include "global/src/camera/cAnimCamera.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/PauseMenuScene.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/QVNMessengerScene.h"
#include "global/src/gevent/GameEvents.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/fe/MessengerFixtures.h"

namespace {

using FrontEndTest = InMatchFrontEndTest;

} // namespace

// Two pads press Start in the same frame and one menu must result. The front end records the state
// it leaves, queues the menu's push and asks for the in-game menu state; closing the menu has to
// undo all three.
TEST_F(FrontEndTest, StartOnTwoPadsOpensOnePauseMenu)
{
    zkCapturePrints prints;
    // Frame() makes the pending in-play state current. Without this step the later check on
    // m_feStatePrevious would compare against whatever state the fixture left.
    FrontEnd::m_feStatePending = eFE_INGAME;
    Frame();
    // Preset to a single pad, so that the check for FE_ALL_PADS further down proves that opening
    // the menu rewrote the value.
    PauseMenuScene::mControllingInput = FE_PAD2_ID;
    mPads[1].mJustPressed = kStart;
    mPads[2].mJustPressed = kStart;
    FrontEnd::Update(kDt);
    EXPECT_EQ(std::vector<SceneList>{IGSCENE_PAUSE}, OverlayStack());
    EXPECT_EQ(eFE_PROCESS_MENU_INPUT, FrontEnd::m_feStatePending);
    EXPECT_EQ(eFE_INGAME, FrontEnd::m_feStatePrevious);
    EXPECT_EQ(static_cast<u32>(GAMESTATE_INGAME_MENU), zkTaskManager::m_pInstance->m_PendingState);
    EXPECT_EQ(FE_ALL_PADS, PauseMenuScene::mControllingInput);
    // Events wait in a queue until they are dispatched, so s_events shows them in the order of
    // posting: the Start press first, then the menu's opening.
    g_pEventManager->DispatchEvents();
    EXPECT_EQ((std::vector<u32>{GE_START_PRESSED_IN_PLAY, GE_PAUSE_MENU_OPENED}), s_events);

    // Closing it restores the state and the game state, and pops the menu.
    ApplyState();
    // The scene manager has to take the queued push before the menu can be closed; ExitMenuState()
    // holds back while a scene is still loading.
    FESceneManager::s_pInstance->Update(kDt);
    // Drops the two opening events, so that the last check sees what closing the menu posts.
    s_events.clear();
    FrontEnd::ExitMenuState();
    EXPECT_TRUE(OverlayStack().empty());
    EXPECT_EQ(eFE_INGAME, FrontEnd::m_feStatePending);
    EXPECT_EQ(static_cast<u32>(GAMESTATE_PLAY), zkTaskManager::m_pInstance->m_PendingState);
    g_pEventManager->DispatchEvents();
    EXPECT_EQ(std::vector<u32>{GE_RESUME}, s_events);
}

// Each case puts one obstacle in the way of a Start press that would otherwise open the pause
// menu, and expects the overlay stack to stay empty.
TEST_F(FrontEndTest, StartIsIgnoredWhereNoMenuMayOpen)
{
    struct Case {
        const char* mpWhat;
        void (*mpSetUp)();
    };
    const Case cases[] = {
        {"a state change pending", [] { zkTaskManager::SetNextState(GAMESTATE_REPLAY_PRESENTATION); }},
        {"after the match", [] { FrontEnd::m_bGameOver = true; }},
        {"in the in-game menu state", [] { zkTaskManager::m_pInstance->m_CurrState = GAMESTATE_INGAME_MENU; }},
        {"a menu open", [] { FrontEnd::m_bInPauseMenuState = true; }},
        {"in the demo", [] { GameInfoManager::s_pInstance->SetMode(GM_DEMO); }},
    };
    for (const Case& c : cases) {
        // These five resets undo what the five cases change and must come before mpSetUp. A new
        // case that touches other state needs its own reset here, or it leaks into the cases after
        // it.
        zkTaskManager::m_pInstance->m_CurrState = GAMESTATE_PLAY;
        zkTaskManager::m_pInstance->m_PendingState = GAMESTATE_PLAY;
        GameInfoManager::s_pInstance->SetMode(GM_FRIENDLY);
        FrontEnd::m_bGameOver = false;
        FrontEnd::m_bInPauseMenuState = false;
        c.mpSetUp();
        mPads[0].mJustPressed = kStart;
        FrontEnd::Update(kDt);
        // The stack is not emptied between cases, so a menu opened by one case also fails those
        // after it. Look at the first label that fails.
        EXPECT_TRUE(OverlayStack().empty()) << c.mpWhat;
    }
}

// The side choice opens when a pad that was seen connected and has a playing side is now gone. The
// second and third cases each take away one of these conditions.
TEST_F(FrontEndTest, AnUnpluggedPlayingPadOpensTheSideChoice)
{
    struct Case {
        const char* mpWhat;
        bool mSeen[4];
        bool mUnplug[4];
        short mSide[4];
        bool mMenu;
    };
    // The arrays are indexed by pad, and a side of -1 means that the pad plays for neither team.
    // In the third case pad 1 has side 1 and is unplugged, but was not seen before, so nothing
    // opens.
    const Case cases[] = {
        {"a playing pad", {true, true, false, false}, {false, true, false, false}, {0, 1, -1, -1}, true},
        {"a pad without a side", {true, true, false, false}, {false, true, false, false}, {0, -1, -1, -1}, false},
        {"a pad never seen", {true, false, false, false}, {false, true, false, false}, {0, 1, -1, -1}, false},
        {"two in one frame", {true, true, false, false}, {true, true, false, false}, {0, 1, -1, -1}, true},
    };
    for (const Case& c : cases) {
        // The pop is queued, so the queue is processed at once; otherwise the scene of the
        // previous case would still be there when the next one starts.
        Overlays()->PopEntireStack();
        FESceneManager::s_pInstance->ProcessPushPopQueue();
        FrontEnd::m_bInPauseMenuState = false;
        // -1 is the marker for an untouched menu type: the cases without a menu expect to find it
        // again, the others expect 1.
        FrontEnd::m_menuType = -1;
        for (int i = 0; i < 4; ++i) {
            FrontEnd::m_ctrlConnectedState[i] = c.mSeen[i];
            mPads[i].mbConnected = !c.mUnplug[i];
            GameInfoManager::s_pInstance->SetPlayingSide(static_cast<unsigned short>(i), c.mSide[i]);
        }
        FrontEnd::Update(kDt);
        // With two pads lost in one frame the stack must still hold a single side choice, not one
        // for each pad.
        EXPECT_EQ(c.mMenu ? std::vector<SceneList>{IGSCENE_CHOOSE_SIDES} : std::vector<SceneList>{}, OverlayStack())
            << c.mpWhat;
        EXPECT_EQ(c.mMenu ? 1 : -1, FrontEnd::m_menuType) << c.mpWhat;
    }
}

TEST_F(FrontEndTest, TheDemoEndsOnAButtonAfterThreeSecondsOrOnItsTimeOut)
{
    GameInfoManager::s_pInstance->SetMode(GM_DEMO);
    int frame = 0;
    // 191 frames of 1/64 s make about 2.98 s, just short of the three seconds, so none of these
    // presses of A may end the demo.
    for (; frame < 191; ++frame) {
        mPads[0].mJustPressed = 0x100; // A
        FrontEnd::Update(kDt);
    }
    EXPECT_EQ(static_cast<u32>(GAMESTATE_PLAY), zkTaskManager::m_pInstance->m_PendingState) << "before 3 s";
    // This is the 192nd frame: 192 / 64 = 3.0 s, the first moment at which a button counts.
    mPads[3].mJustPressed = 0x800; // Y
    FrontEnd::Update(kDt);
    // The masks are cleared by hand, since a press left standing would end the second run at three
    // seconds instead of at its time-out.
    mPads[0].mJustPressed = 0;
    mPads[3].mJustPressed = 0;
    EXPECT_EQ(static_cast<u32>(GAMESTATE_FRONT_END), zkTaskManager::m_pInstance->m_PendingState);
    // Ending the demo sets the clock back to zero, which the frame count of the second run relies
    // on.
    EXPECT_EQ(0.0f, FrontEnd::m_fDemoTimeElapsed);

    // Without buttons the time counts twice after 3 s: a 60 s time-out ends the demo at frame 2,016.
    zkTaskManager::m_pInstance->m_PendingState = GAMESTATE_PLAY;
    // The first 3 s take 192 frames. The other 57 s pass at 2/64 s a frame, which is 57 * 32 =
    // 1,824 frames, and 192 + 1,824 = 2,016. The loop runs 2,015 of them and the update after it
    // is the last.
    for (frame = 1; frame < 2016; ++frame)
        FrontEnd::Update(kDt);
    EXPECT_EQ(static_cast<u32>(GAMESTATE_PLAY), zkTaskManager::m_pInstance->m_PendingState) << frame;
    FrontEnd::Update(kDt);
    EXPECT_EQ(static_cast<u32>(GAMESTATE_FRONT_END), zkTaskManager::m_pInstance->m_PendingState);
}

// The menu is asked to close in the frame that opened it. ExitMenuState() must then change
// nothing: the menu flag, the pending state and the stack entry all stay as the Start press left
// them.
TEST_F(FrontEndTest, ExitMenuStateWaitsForLoadingScenes)
{
    FrontEnd::m_feStatePending = eFE_INGAME;
    Frame();
    mPads[0].mJustPressed = kStart;
    FrontEnd::Update(kDt); // the menu's push is still queued
    FrontEnd::ExitMenuState();
    EXPECT_TRUE(FrontEnd::m_bInPauseMenuState);
    EXPECT_EQ(eFE_PROCESS_MENU_INPUT, FrontEnd::m_feStatePending);
    EXPECT_EQ(std::vector<SceneList>{IGSCENE_PAUSE}, OverlayStack());
}

// The same kick-off event is posted twice with the lesson flag still set. The first one opens the
// lesson's pause menu, the second goes straight on to play.
TEST_F(FrontEndTest, TheLessonPauseOpensAtTheFirstKickOffOnly)
{
    zkCapturePrints prints;
    GameInfoManager::s_pInstance->mIsInVantors101Mode = true;
    Post(GE_KICKOFF_RESET_DONE);
    Frame();
    EXPECT_EQ(std::vector<SceneList>{IGSCENE_VANTORS_101_PAUSE}, OverlayStack());
    EXPECT_EQ(static_cast<u32>(GAMESTATE_INGAME_MENU), TaskState());
    FrontEnd::ExitMenuState();
    // ExitMenuState() sets the pending state; it takes one more frame for that state to become the
    // current one.
    Frame();
    EXPECT_EQ(eFE_INGAME, FrontEnd::m_feStateCurrent) << "closing the lesson menu starts play";
    EXPECT_EQ(static_cast<u32>(GAMESTATE_PLAY), TaskState());

    Post(GE_KICKOFF_RESET_DONE);
    Frame();
    EXPECT_TRUE(OverlayStack().empty());
    EXPECT_EQ(eFE_INGAME, FrontEnd::m_feStatePending);
    EXPECT_EQ(static_cast<u32>(GAMESTATE_PLAY), TaskState());
}

TEST_F(FrontEndTest, ALessonsFirstKickOffLetsTheRealLessonMessengerScroll)
{
    // The lesson messenger on the overlay stack as the match's start puts it there, with its disc package.
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/data/src/fe/layouts/igticker.txt");
    // The layout text is compiled here and put on the test disc under the package's path. Both
    // packages must be there before the first Process(), which loads the messenger.
    std::stringstream layout;
    layout << in.rdbuf();
    mDisc.Write("art/fe/igticker.fen", CompileLayout(layout.str()));
    mDisc.Write("art/fe/pausemenu101_v3.fen", CompileLayout(DiscLayout("pausemenu101_v3")));
    zkCapturePrints prints;
    GameInfoManager::s_pInstance->mIsInVantors101Mode = true;
    Overlays()->Push(OVERLAY_LESSON_TICKER, SCREEN_NOTHING, false);
    Process();
    // The stack hands out the base handler type, so the cast also checks that the factory made the
    // messenger. The assertion stops the test before the pointer is used.
    auto* messenger = dynamic_cast<QVNMessengerScene*>(Overlays()->GetScene(OVERLAY_LESSON_TICKER));
    ASSERT_NE(nullptr, messenger);
    // There is no scroll text before the kick-off, so finding one afterwards shows that the
    // kick-off set it up.
    EXPECT_EQ(nullptr, messenger->m_scrollText);
    Post(GE_KICKOFF_RESET_DONE);
    Frame();
    // The stack is listed from the bottom: the pause menu lies on top of the messenger and does
    // not replace it.
    EXPECT_EQ((std::vector<SceneList>{OVERLAY_LESSON_TICKER, IGSCENE_VANTORS_101_PAUSE}), OverlayStack());
    ASSERT_NE(nullptr, messenger->m_scrollText);
    // A random lesson tip runs, and the next one follows when it has scrolled through.
    EXPECT_EQ(QVNMessengerScene::STATE_NORMAL, messenger->m_curState);
    EXPECT_TRUE(messenger->IsMessengerOpen());
    EXPECT_TRUE(static_cast<bool>(messenger->m_scrollText->m_messageFinishedCB));
    // The tip is picked at random, so the test can't compare its text and checks that the first
    // character is not the terminator.
    EXPECT_NE(0, messenger->m_displayMessage[0]);
    const std::string out = prints.Take();
    EXPECT_EQ(std::string::npos, out.find("Error: ")) << out;
}

// The event raises the game-over flag as it is handled. The next frame enters the end-of-game
// state and makes the camera, and the one after that waits for input.
TEST_F(FrontEndTest, TheEndOfTheMatchShowsThePostGameCamera)
{
    zkCapturePrints prints;
    FrontEnd::m_feStatePending = eFE_INGAME;
    Frame();
    Post(GE_PRESENTATION_ENDED);
    EXPECT_TRUE(FrontEnd::m_bGameOver);
    Frame();
    EXPECT_EQ(eFE_END_GAME, FrontEnd::m_feStateCurrent);
    EXPECT_EQ(static_cast<u32>(GAMESTATE_INGAME_MENU), TaskState());
    // Kept in a local because ExitWinnerScreen() clears the member, and the camera manager is
    // asked about this camera once more after that.
    cAnimCamera* camera = FrontEnd::m_pPauseMenuCamera;
    ASSERT_NE(nullptr, camera);
    EXPECT_TRUE(cCameraManager::HasCamera(camera));
    EXPECT_EQ(0.3f, camera->m_fAnimationSpeed);
    Frame();
    EXPECT_EQ(eFE_WAIT_USER_END_GAME_INPUT, FrontEnd::m_feStateCurrent);
    // Start is pressed in the waiting state. The summary must remain the sole entry on the stack.
    mPads[0].mJustPressed = kStart;
    Frame();
    EXPECT_EQ(std::vector<SceneList>{OVERLAY_SUMMARY}, OverlayStack()) << "no pause menu after the match";

    FrontEnd::ExitWinnerScreen();
    EXPECT_EQ(nullptr, FrontEnd::m_pPauseMenuCamera);
    EXPECT_FALSE(cCameraManager::HasCamera(camera));
    // The camera manager is reached through static calls, so the test shuts it down itself and
    // leaves no cameras to the next one.
    cCameraManager::Shutdown();
}
