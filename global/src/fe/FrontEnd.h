// The front end: its game-event handlers, the in-game front end's state machine, its loader and the disc-error
// screens. (Stand-in: records its calls on the call trace until the front-end screens land.)
#pragma once

#include "engine/global/src/core/zkSingleton.h"
#include "engine/global/src/loader/zkLoadingManager.h"

struct Event;

enum eFEState { eFE_START_SCREEN = 0, eFE_PAUSE = 1, eFE_NUM = 2 };

class FrontEnd {
public:
    // Game-event handler (mask 0x2, null parameter).
    static void FEEventHandler(Event* event, void* param);
    // The in-game front end: pause, end of game.
    static void Update(float dt);
    static void Destroy();
    static void EnterStartScreen(bool fromMenu);

    static eFEState m_feStateCurrent;
};

// Loads the front end's texture bundle and initialises the front end.
class FELoader : public Loader {
public:
    bool StartLoad(LoadingManager* manager) override;
    const char* GetName() override { return "FE"; }
};
extern FELoader TheFELoader;

// Lets held menu buttons repeat.
void EnableAutoPressed();

class FEAnimModelManager : public zkSingleton<FEAnimModelManager> {
public:
    void Initialize();
    void Update(float dt);
};

// Memory snapshots during a match (the key "domemsnapshot").
class TakeGameMemSnapshot {
public:
    static void Update(float dt);
    static void ResetTimers();
};
