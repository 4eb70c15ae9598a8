// The super team's reveal.
#include "global/src/fe/cup/SuperTeamScene.h"

#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/FESlideTime.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/cup/CupHubScene.h"

namespace {

// Waits for the reveal's presentation to finish, then lets A swap it for the cup standings and
// asks that scene to save.
constexpr s32 kButtonA = 0x100;

} // namespace

void SuperTeamScene::SceneCreated()
{
    TLSlide* slide = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    ButtonComponent::SetState(FEFinder<TLComponentInstance>::Find(slide, "Layer", "buttons"),
                              ButtonComponent::BS_A_ONLY);
}

void SuperTeamScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    // The slide test comes first, so a press during the reveal is dropped rather than remembered.
    if (!IsActiveSlideOver(m_pFEPresentation) || g_pFEInput == nullptr ||
        !g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false))
        return;
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    if (menus == nullptr)
        return;
    // The flag goes on the scene that Push returns; a null result leaves nothing to mark.
    if (auto* hub = static_cast<CupHubScene*>(menus->Push(SCENE_CUP_STANDINGS, SCREEN_NOTHING, true)))
        hub->mDoAutoSave = true;
}
