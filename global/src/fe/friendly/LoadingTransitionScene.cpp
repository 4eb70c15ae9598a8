// Loading transition.
#include "global/src/fe/friendly/LoadingTransitionScene.h"

#include "engine/global/src/fe/FEInput.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/FESlideTime.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/SuperLoadingScene.h"

// Plays one slide to its end under an input lock, then replaces itself with the loading screen.
// The lock lasts from constructor to destructor, and SceneCreated makes the slide stop at its end,
// which Update waits for.
LoadingTransitionScene::LoadingTransitionScene()
{
    if (g_pFEInput != nullptr) {
        g_pFEInput->PushExclusiveInputLock(this, kInputLockId);
        mbLockHeld = g_pFEInput->HasInputLock(this);
    }
}

LoadingTransitionScene::~LoadingTransitionScene()
{
    if (mbLockHeld && g_pFEInput != nullptr)
        g_pFEInput->PopExclusiveInputLock(this);
}

void LoadingTransitionScene::SceneCreated()
{
    if (m_pFEPresentation != nullptr && m_pFEPresentation->m_pActiveSlide != nullptr)
        m_pFEPresentation->m_pActiveSlide->m_uPlayMode = TLPM_STOP_AT_END;
}

void LoadingTransitionScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    if (mbLeft || !IsActiveSlideOver(m_pFEPresentation))
        return;
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    if (menus == nullptr)
        return;
    // Set before the stack changes so that a further Update cannot pop or push again.
    mbLeft = true;
    menus->Pop();
    const GameInfoManager* info = GameInfoManager::s_pInstance;
    const bool cupOrTournament = info != nullptr && info->IsInCupOrTournamentMode();
    // The second pop is right only with the stadium select underneath; a kiosk build comes
    // straight from the captains screen.
    if (!g_kiosk_Build && !cupOrTournament)
        menus->Pop(); // the stadium choice below it
    if (auto* loading = static_cast<SuperLoadingScene*>(menus->Push(SCENE_SUPER_LOADING, SCREEN_NOTHING, false)))
        loading->mType = 0;
}
