// Front-end services.
#include "global/src/fe/FEServices.h"

#include "engine/global/src/core/zkDebug.h"
#include "global/src/db/DbServices.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/MilestoneTrophyScene.h"
#include "global/src/fe/cup/CupHubScene.h"
#include "global/src/fe/overlay/GoalOverlay.h"
#include "global/src/fe/overlay/HUDOverlay.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/render/PresentationServices.h"

namespace {

// The ids come in as plain integers and are cast to the menu enums without a range check, so
// callers must pass valid SceneList and ScreenMovement values.
void PushScene(s32 scene, s32 movement, bool replaceTop)
{
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    if (menus == nullptr) {
        zkPrintf("Error: scene %d pushed while the menus are down; ignored\n", static_cast<int>(scene));
        return;
    }
    menus->Push(static_cast<SceneList>(scene), static_cast<ScreenMovement>(movement), replaceTop);
}

// The cup hub just pushed is the top entry of the menus.
void SetHubAutoSave(bool on)
{
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    // An index of -1 stands for both missing menus and an empty stack. With a depth of 3 the top
    // entry is index 2.
    const s32 top = menus != nullptr ? menus->mCurrentStackDepth - 1 : -1;
    // The order matters: the index is tested before it is used on either array, and the scene id
    // is what justifies the static_cast below. The handler slot is tested apart from the id
    // because it can be null.
    if (top < 0 || !IsCupHubScene(menus->m_sceneStack[top]) || menus->mBaseSceneHandlerStack[top] == nullptr) {
        zkPrintf("Error: the auto-save flag is set with no cup hub on top of the menus; ignored\n");
        return;
    }
    static_cast<CupHubScene*>(menus->mBaseSceneHandlerStack[top])->mDoAutoSave = on;
}

void SetOverlayVisible(s32 scene, bool visible, bool force)
{
    // Without an overlay manager the request is dropped without a message, unlike a scene push.
    if (OverlayManager::s_pInstance != nullptr)
        OverlayManager::s_pInstance->SetVisible(static_cast<SceneList>(scene), visible, force);
}

void SetCurrentTextOverlaySlide(s32 slide)
{
    if (OverlayManager::s_pInstance != nullptr)
        OverlayManager::s_pInstance->SetCurrentTextOverlaySlide(static_cast<OverlaySlideName>(slide));
}

// The integers handed over by the presentation side are cast straight to the overlay enums, so its
// own constants must equal the enum values. Renumbering either side stops the build here.
static_assert(kSlideNameTextReplay == SLIDE_NAME_TEXT_REPLAY);
static_assert(kOverlayGoal == OVERLAY_GOAL && kOverlayText == OVERLAY_TEXT);

// The overlay is looked up on each call and no pointer is kept, so one that has been unloaded is
// not used later. The dynamic_cast also gives null for a handler of another class, and the callers
// then do nothing.
GoalOverlay* LiveGoalOverlay()
{
    return dynamic_cast<GoalOverlay*>(OverlayManager::FindLoadedHandler(OVERLAY_GOAL));
}

void SetHighlightNumber(s32 number)
{
    if (GoalOverlay* goal = LiveGoalOverlay())
        goal->SetHighlightNumber(number);
}

void DoMatchEndOverlay()
{
    if (GoalOverlay* goal = LiveGoalOverlay())
        goal->DoMatchEndOverlay();
}

void DoCupWinOverlay()
{
    if (GoalOverlay* goal = LiveGoalOverlay())
        goal->DoCupWinOverlay();
}

bool IsGameOver()
{
    return FrontEnd::m_bGameOver;
}

} // namespace

// The functions defined above fetch their manager when called, not here, so they can be installed
// before the menus or the overlay manager exist.
void InstallFrontEndServices()
{
    g_dbServices.PushScene = PushScene;
    g_dbServices.SetHubAutoSave = SetHubAutoSave;
    g_dbServices.CreateMilestoneTrophyScene = CreateMilestoneTrophySceneOnTop;
    g_presentationServices.SetOverlayVisible = SetOverlayVisible;
    g_presentationServices.SetCurrentTextOverlaySlide = SetCurrentTextOverlaySlide;
    g_presentationServices.SetHighlightNumber = SetHighlightNumber;
    g_presentationServices.DoMatchEndOverlay = DoMatchEndOverlay;
    g_presentationServices.DoCupWinOverlay = DoCupWinOverlay;
    g_presentationServices.IsGameOver = IsGameOver;
    HUDOverlay::InstallMatchOverlays();
}
