// The in-match front end's state machine.
#include "global/src/fe/FrontEnd.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/ai/GameStates.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"
#include "global/src/camera/cAnimCamera.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/LessonTicker.h"
#include "global/src/fe/PauseMenuScene.h"
#include "global/src/fe/QVNMessengerScene.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"

// Runs the in-match menus, the demo's end and the match end as a state machine held in static
// fields. Events and menu calls only write a pending state; the update adopts it after the demo or
// pad checks and the overlays, then acts on two states, the pre-game start and the end of the
// game. Opening a menu saves the front-end state and the task state, and closing it restores both,
// so the two calls belong in pairs.
eFEState FrontEnd::m_feStateCurrent = eFE_INVALID;
eFEState FrontEnd::m_feStatePending = eFE_INVALID;
// The state a closing menu goes back to.
eFEState FrontEnd::m_feStatePrevious = eFE_INVALID;
u32 FrontEnd::m_lastTaskState = 0;
// -1 while no menu is open, 0 for the pause menu, 1 for the side choice after a lost pad.
int FrontEnd::m_menuType = -1;
bool FrontEnd::m_bGameOver = false;
bool FrontEnd::m_bInPauseMenuState = false;
float FrontEnd::m_fDemoTimeElapsed = 0.0f;
// Connection of each pad as last recorded; a loss is a change from true to false, so a pad that
// was never connected opens no menu.
bool FrontEnd::m_ctrlConnectedState[4] = {};
// Owned here: created on eFE_END_GAME and deleted by ExitWinnerScreen.
cAnimCamera* FrontEnd::m_pPauseMenuCamera = nullptr;
FELoader TheFELoader;

namespace {

// Limits the automatic lesson menu to the first pre-game start after Initialize.
bool AlreadyStartedVantors101Menu = false;

constexpr s32 kDemoEndButtons = 0x1F00; // A, B, X, Y, Start
constexpr s32 kButtonStart = 0x1000;
constexpr float kDemoButtonsFrom = 3.0f; // seconds

u32 CurrentTaskState()
{
    return zkTaskManager::m_pInstance != nullptr ? zkTaskManager::m_pInstance->m_CurrState : 0;
}

// True between a request for another task state and the task manager's switch to it.
bool TaskStateChangePending()
{
    const zkTaskManager* tasks = zkTaskManager::m_pInstance;
    return tasks != nullptr && tasks->m_PendingState != tasks->m_CurrState;
}

GameInfoManager* Info()
{
    return GameInfoManager::s_pInstance;
}

bool InLessonMode()
{
    return Info() != nullptr && Info()->mIsInVantors101Mode;
}

bool JustPressed(s32 pad, s32 mask)
{
    return g_pFEInput != nullptr && g_pFEInput->JustPressed(pad, mask, false);
}

// Pops the loading screen when it is still on the overlay stack (it is the top entry then) and processes the
// scene queue at once.
void PopLoadingScreen()
{
    OverlayManager* overlays = OverlayManager::s_pInstance;
    if (overlays == nullptr || !overlays->IsOnStack(SCENE_SUPER_LOADING))
        return;
    overlays->Pop();
    if (FESceneManager::s_pInstance != nullptr)
        FESceneManager::s_pInstance->ForceImmediateStackProcessing();
}

float DemoTimeOut()
{
    // Read once, so later changes of the setting have no effect. The default of 60 ends the demo
    // after 3 + 57 / 2 = 31.5 s.
    static const float timeOut = Config::Global().Get<float>("be_demo_mode_time_out", 60.0f);
    return timeOut;
}

void EndDemo()
{
    FrontEnd::ReturnToFE();
    // Starts the count again from 0, so the next update does not request the front end a second
    // time.
    FrontEnd::m_fDemoTimeElapsed = 0.0f;
}

void UpdateDemo(float dt)
{
    FrontEnd::m_fDemoTimeElapsed += dt;
    if (FrontEnd::m_fDemoTimeElapsed < kDemoButtonsFrom)
        return;
    if (JustPressed(FE_ALL_PADS, kDemoEndButtons)) {
        EndDemo();
        return;
    }
    // With this flag set the demo has no time-out and ends only on a button.
    if (g_kiosk_Build)
        return;
    // The time is counted a second time from here on: a time-out of T ends the demo after 3 + (T - 3) / 2 s.
    FrontEnd::m_fDemoTimeElapsed += dt;
    if (FrontEnd::m_fDemoTimeElapsed >= DemoTimeOut())
        EndDemo();
}

} // namespace

// m_bGameOver is not reset here; Update clears it at the pre-game start.
void FrontEnd::Initialize()
{
    m_feStateCurrent = eFE_INVALID;
    m_feStatePending = eFE_INVALID;
    m_pPauseMenuCamera = nullptr;
    m_menuType = -1;
    m_bInPauseMenuState = false;
    m_fDemoTimeElapsed = 0.0f;
    AlreadyStartedVantors101Menu = false;
}

void FrontEnd::Destroy()
{
    m_feStateCurrent = eFE_INVALID;
    m_feStatePending = eFE_INVALID;
}

void FrontEnd::OpenMenu(int menuType)
{
    m_bInPauseMenuState = true;
    m_menuType = menuType;
    // Both saves must come before the requests below, which replace the states that ExitMenuState
    // has to restore.
    m_feStatePrevious = m_feStateCurrent;
    m_lastTaskState = CurrentTaskState();
    PostGameEvent(GE_START_PRESSED_IN_PLAY);
    zkTaskManager::SetNextState(GAMESTATE_INGAME_MENU);
    // Must precede the push: Pop takes the top entry, which would otherwise be the new menu.
    PopLoadingScreen();
    OverlayManager* overlays = OverlayManager::s_pInstance;
    if (menuType == 0 || menuType == 1) {
        // A lost pad brings up the side choice in lesson mode too; only menu type 0 depends on the
        // mode.
        const SceneList menu = menuType == 1 ? IGSCENE_CHOOSE_SIDES
                               : InLessonMode() ? IGSCENE_VANTORS_101_PAUSE
                                                : IGSCENE_PAUSE;
        if (overlays != nullptr)
            overlays->Push(menu, SCREEN_NOTHING, false);
        PauseMenuScene::mControllingInput = FE_ALL_PADS;
    }
    m_feStatePending = eFE_PROCESS_MENU_INPUT;
    PostGameEvent(GE_PAUSE_MENU_OPENED);
    if (g_pFEInput != nullptr)
        g_pFEInput->EnableAnalogToDPadMapping(FE_ALL_PADS, true);
    FEAudio::PlayAnimAudioEvent("sfx_screen_forward", false);
}

void FrontEnd::Update(float dt)
{
    zkCallTrace::Record("FrontEnd::Update", dt);
    const bool demo = Info() != nullptr && Info()->IsInDemoMode();
    if (demo) {
        UpdateDemo(dt);
    } else {
        const bool menusClosed =
            !m_bGameOver && !m_bInPauseMenuState && CurrentTaskState() != GAMESTATE_INGAME_MENU;
        // Start is ignored while a task state change is under way.
        if (menusClosed && !TaskStateChangePending()) {
            for (s32 pad = 0; pad < 4; ++pad) {
                if (JustPressed(pad, kButtonStart)) {
                    OpenMenu(0);
                    break;
                }
            }
        }
        // Tested afresh because Start may just have opened a menu. Pad states are not recorded
        // while a menu is open, so a pad lost meanwhile is noticed after it closes.
        if (!m_bGameOver && !m_bInPauseMenuState && CurrentTaskState() != GAMESTATE_INGAME_MENU) {
            for (s32 pad = 0; pad < 4; ++pad) {
                const bool connected = g_pFEInput != nullptr && g_pFEInput->IsConnected(pad);
                // Only a pad assigned to a side counts; -1 means it plays for none.
                if (m_ctrlConnectedState[pad] && !connected && Info() != nullptr &&
                    Info()->GetPlayingSide(static_cast<unsigned short>(pad)) != -1)
                    OpenMenu(1);
                // Recorded after a loss as well, otherwise the same loss would open the menu again
                // once it closes.
                m_ctrlConnectedState[pad] = connected;
                // Later pads keep their old record: if pads 0 and 2 drop together, pad 2's loss
                // opens the menu again after the first one closes.
                if (m_bInPauseMenuState)
                    break;
            }
        }
    }

    // Runs before the pending state is adopted, so a menu closed by an overlay during this call
    // takes effect in the same update.
    if (OverlayManager::s_pInstance != nullptr)
        OverlayManager::s_pInstance->Update(dt);

    // The pending state stays set, so each branch below must replace it or it would run again on
    // the next update.
    m_feStateCurrent = m_feStatePending;
    if (m_feStateCurrent == eFE_PRE_GAME_START) {
        if (g_pBall != nullptr)
            g_pBall->SetVisible(true);
        if (InLessonMode() && !AlreadyStartedVantors101Menu) {
            OpenMenu(0);
            OverlayManager* overlays = OverlayManager::s_pInstance;
            if (overlays != nullptr)
                if (auto* ticker = static_cast<QVNMessengerScene*>(overlays->GetScene(OVERLAY_LESSON_TICKER)))
                    ticker->EnableScrolling(true);
            SetTickerLesson(-1);
            // Overrides what OpenMenu saved, which was eFE_PRE_GAME_START and the task state of
            // that moment, so closing the lesson menu leads straight into play.
            m_lastTaskState = GAMESTATE_PLAY;
            m_feStatePrevious = eFE_INGAME;
            AlreadyStartedVantors101Menu = true;
        } else {
            m_feStatePending = eFE_INGAME;
            zkTaskManager::SetNextState(GAMESTATE_PLAY);
        }
        m_bGameOver = false;
    } else if (m_feStateCurrent == eFE_END_GAME) {
        zkTaskManager::SetNextState(GAMESTATE_INGAME_MENU);
        if (g_pBall != nullptr)
            g_pBall->SetVisible(false);
        // A repeated end-of-game event finds the camera in place and pushes no second one.
        if (m_pPauseMenuCamera == nullptr) {
            m_pPauseMenuCamera = new cAnimCamera();
            m_pPauseMenuCamera->SelectCameraAnimation("pause");
            cCameraManager::PushCameraWithTransition(m_pPauseMenuCamera, 1.0f, eCT_EASE_IN, nullptr);
            m_pPauseMenuCamera->m_fAnimationSpeed = 0.3f;
        }
        m_feStatePending = eFE_WAIT_USER_END_GAME_INPUT;
    }
}

// Changes no current state itself; the next adoption in Update does.
void FrontEnd::FEEventHandler(Event* event, void*)
{
    if (event == nullptr)
        return;
    switch (event->m_uEventID) {
    case GE_PRESENTATION_ENDED:
        // Set at once, so Start and pad losses open no menu before the end state is adopted.
        m_bGameOver = true;
        m_feStatePending = eFE_END_GAME;
        break;
    case GE_KICKOFF_RESET_DONE:
        m_feStatePending = eFE_PRE_GAME_START;
        break;
    case GE_PRESENTATION_SKIPPED:
        PopLoadingScreen();
        break;
    default:
        break;
    }
}

void FrontEnd::EnterStartScreen()
{
    zkCallTrace::Record("FrontEnd::EnterStartScreen");
    if (g_pGame != nullptr)
        g_pGame->BeginGame(false, InLessonMode());
    // Update has no branch for this state, so it lasts until an event or a menu sets another.
    m_feStatePending = eFE_WAIT_FOR_LOAD;
}

void FrontEnd::ExitMenuState()
{
    // Nothing changes while a scene is not valid: the menu stays open and the caller has to call
    // again.
    if (FESceneManager::s_pInstance != nullptr && !FESceneManager::s_pInstance->AreAllScenesValid())
        return;
    m_bInPauseMenuState = false;
    m_menuType = -1;
    m_feStatePending = m_feStatePrevious;
    zkTaskManager::SetNextState(m_lastTaskState);
    // Takes the top overlay, so the menu must be the top entry when this is called.
    if (OverlayManager::s_pInstance != nullptr)
        OverlayManager::s_pInstance->Pop();
    PostGameEvent(GE_RESUME);
    if (g_pFEInput != nullptr)
        g_pFEInput->EnableAnalogToDPadMapping(FE_ALL_PADS, false);
}

// Does nothing without a camera, so repeated calls have no effect. The HasCamera test keeps the
// pop from removing another camera when this one has already left the stack.
void FrontEnd::ExitWinnerScreen()
{
    if (m_pPauseMenuCamera == nullptr)
        return;
    // The camera is popped (it is the top one while the post-game screens show) and freed here.
    if (cCameraManager::HasCamera(m_pPauseMenuCamera))
        cCameraManager::PopCameraWithTransition(1.0f, eCT_EASE_IN, nullptr);
    delete m_pPauseMenuCamera;
    m_pPauseMenuCamera = nullptr;
}

void FrontEnd::ReturnToFE()
{
    // Only requests the task state; the swap is set to black before the change happens.
    glxSwapSetBlack();
    zkTaskManager::SetNextState(GAMESTATE_FRONT_END);
}

// Records the present connections as the baseline, so pads absent now are not taken for lost ones.
void FrontEnd::SetControllerState()
{
    for (s32 pad = 0; pad < 4; ++pad)
        m_ctrlConnectedState[pad] = g_pFEInput != nullptr && g_pFEInput->IsConnected(pad);
}

// Each load resets the state machine, and the result is true whatever the bundle load does.
bool FELoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheFELoader");
    glLoadTextureBundle("fe/fe.glt");
    FrontEnd::Initialize();
    return true;
}

