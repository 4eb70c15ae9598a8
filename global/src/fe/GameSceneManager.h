// The front end's scene stacks: the screens' handlers and the stack of the menus (the overlay stack derives the
// same base). (Stand-in until the front-end state machine and scene stacks land: a fixed stack of handlers that
// keep their own scenes, valid at once, outside the front-end scene manager.)
#pragma once

#include "engine/global/src/core/zkSingleton.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/BaseSceneHandler.h"
#include "engine/global/src/fe/FEScene.h"

enum SceneList {
    SCENE_LEGAL,
    SCENE_TITLE,
    SCENE_MAIN_MENU,
    SCENE_CHOOSE_CAPTAINS,
    SCENE_TOURNAMENT_STANDINGS_ANIM,
    SCENE_SUPER_LOADING,
    OVERLAY_HUD,
    OVERLAY_TEXT,
    OVERLAY_GOAL,
    OVERLAY_DEMO,
    OVERLAY_LESSON_TICKER,
    SCENE_NUM
};

enum ScreenMovement { SCREEN_NOTHING = 0 };

class SuperLoadingScene : public BaseSceneHandler {
public:
    SuperLoadingScene() { m_pFEScene = &mOwnScene; mOwnScene.m_bValid = true; }

    SceneList mScene = SCENE_NUM;
    int mType = 0;
    FEScene mOwnScene; // the stand-in's own scene
};

class CupHubScene {
public:
    // The next cup hub or standings screen saves on its own.
    static bool mDoAutoSave;
};

class BaseGameSceneManager {
public:
    virtual ~BaseGameSceneManager();
    // Pushes a screen; returns its handler (a SuperLoadingScene for SCENE_SUPER_LOADING), null when full.
    BaseSceneHandler* Push(SceneList scene, ScreenMovement movement, bool replace);
    void PopEntireStack();
    bool IsOnStack(SceneList scene) const;

    u32 GetStackSize() const { return mSize; }
    SceneList GetScene(u32 index) const { return index < mSize ? mStack[index]->mScene : SCENE_NUM; }
    BaseSceneHandler* GetHandler(u32 index) { return index < mSize ? mStack[index] : nullptr; }

private:
    static constexpr u32 kMaxDepth = 16;
    SuperLoadingScene* mStack[kMaxDepth] = {};
    u32 mSize = 0;
};

class GameSceneManager : public BaseGameSceneManager, public zkSingleton<GameSceneManager> {};
