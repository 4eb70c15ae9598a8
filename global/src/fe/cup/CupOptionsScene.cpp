// The cup options.
#include "global/src/fe/cup/CupOptionsScene.h"

#include "engine/global/src/fe/FEInput.h"
#include "global/src/db/Cup.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/OptionsGameplayMenuV2.h"

namespace {

// Wraps the gameplay options page as a screen of its own for a cup. SceneCreated builds the page
// over the current cup's settings, and Update either leaves through one of the two scenes given at
// construction or passes the frame to the page.
constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;

// The skill level a cup of the current mode does not offer; -1 for none.
s32 ExcludedSkillLevel(const GameInfoManager& info)
{
    // The super cup test sits inside the cup test, so it counts only while IsInCupMode is true.
    if (info.IsInCupMode())
        return info.IsInSuperCupMode() ? ROOKIE : LEGEND;
    return info.IsLegendSkillUnlocked() ? -1 : LEGEND;
}

} // namespace

CupOptionsScene::CupOptionsScene(SceneList forwardScene, SceneList backScene)
    : m_backScene(backScene), m_forwardScene(forwardScene)
{
}

// Defined here because deleting through the unique_ptr needs the complete OptionsSubMenu type,
// which the header only declares.
CupOptionsScene::~CupOptionsScene() = default;

void CupOptionsScene::SceneCreated()
{
    GameInfoManager* info = GameInfoManager::s_pInstance;
    if (info == nullptr)
        return;
    // Without a cup (the screen opened on its own) the page shows the defaults and writes nothing.
    GameplaySettings* settings = info->mCurrentCup != nullptr ? &info->mCurrentCup->mCupSettings : nullptr;
    m_gameplayMenu = std::make_unique<OptionsGameplayMenuV2>(m_pFEPresentation, ButtonComponent::BS_A_AND_B,
                                                             settings, ExcludedSkillLevel(*info));
}

void CupOptionsScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    if (g_pFEInput == nullptr || menus == nullptr)
        return;
    if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false)) {
        // Save comes before Push, which replaces this screen. If A and B arrive in one frame, A
        // wins.
        if (m_gameplayMenu != nullptr)
            m_gameplayMenu->Save();
        menus->Push(m_forwardScene, SCREEN_FORWARD, true);
        FEAudio::PlayAnimAudioEvent("sfx_accept", false);
    } else if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonB, false)) {
        menus->Push(m_backScene, SCREEN_BACK, true);
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
    } else if (m_gameplayMenu != nullptr) {
        m_gameplayMenu->Update(dt);
    }
}
