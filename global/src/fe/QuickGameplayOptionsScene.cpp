// Quick gameplay options.
#include "global/src/fe/QuickGameplayOptionsScene.h"

#include "engine/global/src/fe/FEInput.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/OptionsGameplayMenuV2.h"

namespace {

// Runs the gameplay options page over the per-game record in GameInfoManager. The constructor
// takes the exclusive input lock and the destructor gives it back; in between, SceneCreated builds
// the page and Update feeds it each frame until B saves the page and pops the scene.
constexpr s32 kButtonB = 0x200;

} // namespace

QuickGameplayOptionsScene::QuickGameplayOptionsScene()
{
    if (g_pFEInput != nullptr)
        g_pFEInput->PushExclusiveInputLock(this, SCENE_QUICK_GAMEPLAY_OPTIONS);
}

QuickGameplayOptionsScene::~QuickGameplayOptionsScene()
{
    // Reset by hand, since a member would otherwise be destroyed after this body, when the input
    // lock is already gone.
    m_gameplayMenu.reset();
    if (g_pFEInput != nullptr)
        g_pFEInput->PopExclusiveInputLock(this);
}

void QuickGameplayOptionsScene::SceneCreated()
{
    GameInfoManager* info = GameInfoManager::s_pInstance;
    if (info == nullptr)
        return;
    // The flag marks the record as started, so a later opening keeps the earlier choices instead
    // of copying the user's settings over them.
    if (!info->mUseCurGameSettings) {
        info->mCurGameGameplayOptions = info->mUserInfo.mGameplayOptions;
        info->mUseCurGameSettings = true;
    }
    m_gameplayMenu = std::make_unique<OptionsGameplayMenuV2>(m_pFEPresentation, ButtonComponent::BS_B_ONLY,
                                                             &info->mCurGameGameplayOptions,
                                                             info->IsLegendSkillUnlocked() ? -1 : LEGEND);
}

void QuickGameplayOptionsScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    if (g_pFEInput != nullptr && g_pFEInput->JustPressed(FE_ALL_PADS, kButtonB, false)) {
        if (m_gameplayMenu != nullptr)
            m_gameplayMenu->Save();
        if (GameSceneManager* menus = GameSceneManager::s_pInstance)
            menus->Pop();
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
        return;
    }
    if (m_gameplayMenu != nullptr)
        m_gameplayMenu->Update(dt);
}
