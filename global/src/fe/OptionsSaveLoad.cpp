// Options save/load page.
#include "global/src/fe/OptionsSaveLoad.h"

#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/SaveLoadScene.h"

namespace {

// Offers two entries and, on A, swaps the options screen for the matching question screen. Other
// updates go to the base page.
constexpr s32 kButtonA = 0x100;
// Position 0 is save and position 1 is load; Update relies on this order.
const char* const kRows[] = {"MENU ITEM2", "MENU ITEM3"};

} // namespace

OptionsSaveLoad::OptionsSaveLoad(FEPresentation* presentation, ButtonComponent::ButtonState state)
    : OptionsSubMenu(presentation)
{
    ShowSlide("Slide4");
    SetButtonState(state);
    AddRows(kRows, 2, RowFunction(DoubleHighlite::OpenItem), RowFunction(DoubleHighlite::CloseItem),
            DoubleHighlite::TempDisableSound);
    mMenuItems.mFlags = MenuList<TLComponentInstance>::FLAG_WRAP;
}

void OptionsSaveLoad::Update(f32 dt)
{
    if (g_pFEInput == nullptr || !g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false)) {
        OptionsSubMenu::Update(dt);
        return;
    }
    // Must come before the IsIOEnabled test, which would otherwise see the flag as it was before
    // the reset.
    SaveLoadScene::ResetEnableSaveLoadFlag();
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    if (!SaveLoadScene::IsIOEnabled() || menus == nullptr)
        return;
    // The choice is read before the Pop, because this page belongs to the options scene and may go
    // away with it.
    const SceneList ask = mMenuItems.mCurrentIndex == 0 ? SCENE_ASK_SAVE : SCENE_ASK_LOAD;
    menus->Pop();
    if (auto* next = dynamic_cast<SaveLoadScene*>(menus->Push(ask, SCREEN_NOTHING, false)))
        next->mNextScene = SCENE_OPTIONS;
}
