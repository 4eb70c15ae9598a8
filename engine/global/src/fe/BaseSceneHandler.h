// The base of every front-end screen and in-game overlay: a scene handler bound to a loaded package by the
// scene manager (FESceneManager.h). Screens derive from it, bind their layout elements in SceneCreated and drive
// them in Update.
#pragma once

#include "engine/global/src/core/zkTypes.h"

class FEScene;
struct FEPresentation;
struct TLInstance;

// A sub-handler of a scene. Nothing registers one yet; the hooks below are where they attach.
class BaseScreenHandler {
public:
    virtual ~BaseScreenHandler() {}
    virtual void OnActivate() {}

    BaseScreenHandler* next = nullptr;
    BaseScreenHandler* prev = nullptr;
    TLInstance* m_pTLInstance = nullptr;
    FEScene* m_pFEScene = nullptr;
};

class BaseSceneHandler {
public:
    BaseSceneHandler() = default;
    virtual ~BaseSceneHandler() {}
    BaseSceneHandler(const BaseSceneHandler&) = delete;
    BaseSceneHandler& operator=(const BaseSceneHandler&) = delete;

    // Advances the scene's package by dt seconds. Screens override it and call it.
    virtual void Update(f32 dt);
    virtual void InitializeSubHandlers() {}
    // Binds the screen handler to this scene and appends it to the sub-handlers.
    virtual void AddScreenHandler(BaseScreenHandler* handler);
    virtual void RemoveScreenHandler(BaseScreenHandler*) {}
    virtual void SetPresentation(FEPresentation* presentation) { m_pFEPresentation = presentation; }
    virtual void OnActivate();
    // The package is loaded (its resources may not be): screens find their elements here. An empty scene (its
    // package failed to load) has no presentation.
    virtual void SceneCreated() {}
    virtual void SetVisible(bool visible) { m_bVisible = visible; }

    u32 m_uHashID = 0; // lower hash of the package file name; set when the push is queued
    bool m_bVisible = true;
    BaseScreenHandler* m_pScreenHandlerList = nullptr;
    BaseScreenHandler* m_pActiveScreenHandler = nullptr;
    FEPresentation* m_pFEPresentation = nullptr;
    FEScene* m_pFEScene = nullptr;
};
