// The game-state transitions: on a state change the transition task builds and tears down the match and the
// front end (entering the front end destroys the match and builds the menus; entering play from the front end
// tears the menus down and builds the match through the queued loaders), and adjusts replays, effects, the
// letterbox and the camera between the match's own states. Everything happens inside StateTransition, so the
// frame of the change is long.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/core/zkTypes.h"
#include "global/src/fe/FESceneWait.h"

struct EventHandler;
class LoadingManager;

class TransitionTask : public zkTask {
public:
    // Keeps the loading manager that the match's loaders are queued on (once at start-up).
    void Initialize(LoadingManager& manager) { m_pLoadingManager = &manager; }
    void StateTransition(unsigned int from, unsigned int to) override;
    void Run(float) override {}
    const char* GetName() override { return "Transition Manager"; }

    void InitializeGameState();
    void DestroyGameState();
    void InitializeFEState();

    // Destroys whatever the transitions built (the match, the menus); for a restart and between tests.
    void DestroyAll();
    // Restores the module's load values (a restarted program boots through the legal screen again).
    static void ResetStatics();

    // Passes of a scene wait before it gives up: each services the file system once and updates the scenes.
    static constexpr u32 kSceneWaitPasses = kFrontEndSceneWaitPasses;

    u64 m_GameResourceMark = 0;              // graphics resources of the match are allocated after this
    EventHandler* m_pAIHandler = nullptr;     // the match's AI event handler while a match exists
    EventHandler* m_pGoalieHandler = nullptr; // the goalkeepers' event handler while a match exists
    LoadingManager* m_pLoadingManager = nullptr;
};

// Loads the text and heading fonts of the current language.
void LoadFonts();
// The three-letter font prefix of a language ("eng" for values outside the table).
const char* FontPrefixForLanguage(int language);
