// The front end while a match is loaded: not a screen but a state machine of static members. Each frame it
// watches the pads for Start (pause menu) and for a playing pad being unplugged (side choice), ends the
// attract-mode demo on a button or a time-out, steps its own state from the kick-off to play and from the end
// of the match to the post-game screens, and moves the game between the play, in-game menu and front-end states.
// Its event handler turns kick-offs, the end of the match and a skipped presentation into state changes.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/loader/zkLoadingManager.h"

struct Event;
class cAnimCamera;

enum eFEState : s32 {
    eFE_INVALID = -1,
    eFE_START_SCREEN = 0,
    eFE_PAUSE = 1,
    eFE_SHOW_WINNER = 2,
    eFE_PRE_GAME_START = 3,           // kick-off reset reached; the next frame starts play
    eFE_INGAME = 4,                   // match running
    eFE_END_GAME = 5,                 // the closing presentation has ended
    eFE_WAIT_FOR_LOAD = 6,            // match loading after EnterStartScreen
    eFE_WAIT_USER_END_GAME_INPUT = 7, // post-game screens waiting for the user
    eFE_PROCESS_MENU_INPUT = 8        // an in-game menu (pause or side choice) is open
};

class FrontEnd {
public:
    // Invalid states, no camera, no menu, demo time 0, the lesson menu not yet opened. Called by FELoader.
    static void Initialize();
    // Invalid states. Called when the match is destroyed.
    static void Destroy();
    // The frame's step (dt in seconds); called by the front-end task in every game state but the front end.
    static void Update(float dt);
    // Game-event handler (destination mask 2): events 3, 8 and 23.
    static void FEEventHandler(Event* event, void* param);
    // Starts the match just loaded; waits for its kick-off.
    static void EnterStartScreen();
    // Closes the open in-game menu; does nothing while a scene loads or a push or pop waits (call again later).
    static void ExitMenuState();
    // Pops and frees the post-game camera (1 s ease-in).
    static void ExitWinnerScreen();
    // Black display, next game state the front end.
    static void ReturnToFE();
    // Takes the pads' connection state as the starting point of the unplug watch.
    static void SetControllerState();

    static eFEState m_feStateCurrent;  // acted on this frame
    static eFEState m_feStatePending;  // becomes current at the next Update
    static eFEState m_feStatePrevious; // restored when the in-game menu closes
    static u32 m_lastTaskState;        // game state restored when the in-game menu closes
    static int m_menuType;             // menu being opened: -1 none, 0 pause, 1 side choice
    static bool m_bGameOver;           // the match has ended (until the next kick-off)
    static bool m_bInPauseMenuState;
    static float m_fDemoTimeElapsed; // seconds
    static bool m_ctrlConnectedState[4];
    static cAnimCamera* m_pPauseMenuCamera; // owned; shown behind the post-game screens

private:
    static void OpenMenu(int menuType);
};

// Loads the front end's texture bundle and initialises the state machine, in one step.
class FELoader : public Loader {
public:
    bool StartLoad(LoadingManager* manager) override;
    const char* GetName() override { return "FE"; }
};
extern FELoader TheFELoader;

