// Options screen.
#include "global/src/fe/OptionsScene.h"

#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/OptionsAudioMenuV2.h"
#include "global/src/fe/OptionsCheatsMenu.h"
#include "global/src/fe/OptionsGameplayMenuV2.h"
#include "global/src/fe/OptionsSaveLoad.h"
#include "global/src/fe/OptionsVisualMenuV2.h"
#include "global/src/fe/SaveLoadScene.h"
#include "global/src/pad/PadActions.h"

#include <cstdio>

namespace {

// Runs the options screen as a small state machine: either the main list has the input or a single
// sub-page does. ChangeMenuState makes and destroys the pages, and Update sends each frame to the
// handler of the current state. Leaving a changed page first raises a popup, whose static
// callbacks leave their answer in mPopupResult for a later update to act on. A checksum of the
// user information taken on entry decides whether leaving the screen goes by way of the save
// scene.
constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;
// In the order of the menu entries: "MENU ITEM1" opens element 0, the audio page.
constexpr eMenuState MenuToMenuStateMap[OptionsScene::kNumEntries] = {MS_AUDIO, MS_VISUAL, MS_GAMEPLAY, MS_CHEATS,
                                                                      MS_SAVE_LOAD};

GameSceneManager* Menus()
{
    return GameSceneManager::s_pInstance;
}

OptionsScene* LiveOptions()
{
    // Null when there is no menu stack, no options scene on it, or a scene there of another type.
    return Menus() != nullptr ? dynamic_cast<OptionsScene*>(Menus()->GetScene(SCENE_OPTIONS)) : nullptr;
}

eMenuState CurrentState()
{
    const OptionsScene* options = LiveOptions();
    return options != nullptr ? options->m_curMenuState : MS_INVALID;
}

} // namespace

OptionsScene::OptionsScene() : mUserInfoCRC(UserInfoChecksum())
{
    // The hook looks the screen up on the stack at each call and holds no pointer to it, so with
    // no options screen there it answers MS_INVALID.
    g_pOptionsMenuStateHook = CurrentState;
}

OptionsScene::~OptionsScene() = default;

u32 OptionsScene::UserInfoChecksum()
{
    GameInfoManager* info = GameInfoManager::s_pInstance;
    if (info == nullptr)
        return 0;
    // The audio record's image holds its last-pushed values: bring them in step so that only real changes count.
    info->GetAudioOptions()->ApplySettings();
    // Covers the whole user information, so a change made on one page still counts after that page
    // has closed.
    return RecordChecksum(info->mUserInfo);
}

void OptionsScene::SceneCreated()
{
    TLSlide* slide = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    using Function = MenuList<TLComponentInstance>::Function;
    char name[24];
    for (s32 n = 1; n <= kNumEntries; ++n) {
        std::snprintf(name, sizeof name, "MENU ITEM%d", static_cast<int>(n));
        TLComponentInstance* item = FEFinder<TLComponentInstance>::Find(slide, "Layer", name);
        if (item == nullptr)
            zkPrintf("Error: options screen: no \"%s\" under \"Layer\"\n", name);
        // A missing component is reported but still added below, so positions in the list keep
        // matching the entries and their states.
        if (item != nullptr) {
            item->SetActiveSlide(n == 1 ? "in" : "out");
            item->Update(0.0f);
        }
        const eMenuState state = MenuToMenuStateMap[n - 1];
        // The state is captured by value, as the loop variable is gone by the time the entry is
        // chosen.
        mMenuItems.AddItem(item, Function([this, state](TLComponentInstance*) { ChangeMenuState(state); }),
                           Function(DoubleHighlite::OpenItem), Function(DoubleHighlite::CloseItem));
        if (n == 1) {
            // The first entry is opened by the setup and not by the player, so the sound is turned
            // off beforehand.
            DoubleHighlite::TempDisableSound();
            DoubleHighlite::OpenItem(item);
        } else {
            DoubleHighlite::CloseItem(item);
        }
    }
    mMenuItems.mFlags = MenuList<TLComponentInstance>::FLAG_WRAP;
    ChangeMenuState(MS_MAIN);
}

void OptionsScene::ChangeMenuState(eMenuState state)
{
    // The old page is destroyed before the next one is built, so there are never two pages at work
    // on the same presentation.
    m_subMenu.reset();
    GameInfoManager* info = GameInfoManager::s_pInstance;
    if (state == MS_MAIN) {
        // m_curMenuState still holds the state being left, since it is assigned only at the end.
        // After a successful save or load the present user information becomes the new baseline,
        // and leaving does not ask for a save of what is already in step.
        if (SaveLoadScene::mLastSaveLoadSuccess && m_curMenuState == MS_SAVE_LOAD)
            mUserInfoCRC = UserInfoChecksum();
    } else if (info != nullptr) {
        UserInfo& user = info->mUserInfo;
        const ButtonComponent::ButtonState b = ButtonComponent::BS_B_ONLY;
        switch (state) {
        case MS_AUDIO:
            m_subMenu = std::make_unique<OptionsAudioMenuV2>(m_pFEPresentation, b, &user.mAudioOptions);
            break;
        case MS_VISUAL:
            m_subMenu = std::make_unique<OptionsVisualMenuV2>(m_pFEPresentation, b, &user.mVisualOptions);
            break;
        case MS_GAMEPLAY:
            m_subMenu = std::make_unique<OptionsGameplayMenuV2>(m_pFEPresentation, b, &user.mGameplayOptions,
                                                                info->IsLegendSkillUnlocked() ? -1 : LEGEND);
            break;
        case MS_CHEATS:
            m_subMenu = std::make_unique<OptionsCheatsMenu>(m_pFEPresentation, b, &user.mCheatOptions);
            break;
        case MS_SAVE_LOAD:
            m_subMenu = std::make_unique<OptionsSaveLoad>(m_pFEPresentation, ButtonComponent::BS_A_AND_B);
            break;
        default: break;
        }
    }
    // Assigned even when no page could be made for want of game information;
    // UpdateForSubOptionMenus then finds no page and returns to the main list.
    m_curMenuState = state;
}

void OptionsScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    if (m_curMenuState == MS_MAIN)
        UpdateForMain();
    else
        UpdateForSubOptionMenus(dt);
}

void OptionsScene::UpdateForMain()
{
    if (g_pFEInput == nullptr)
        return;
    // The tests form one chain, so an update carries out one action at most, and A wins over B and
    // the direction buttons.
    if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false)) {
        FEAudio::PlayAnimAudioEvent("sfx_accept", false);
        FEAudio::PlayAnimAudioEvent("sfx_screen_forward", false);
        // Runs the function given to AddItem for the current entry, which ends in ChangeMenuState.
        mMenuItems.ApplyCurrent();
    } else if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonB, false)) {
        GameSceneManager* menus = Menus();
        // Compared before the stack is emptied, because this scene is on that stack and its
        // members may be gone afterwards.
        const bool changed = UserInfoChecksum() != mUserInfoCRC;
        if (menus != nullptr) {
            menus->PopEntireStack();
            // Unsaved changes go through the save scene, which is told to continue to the main
            // menu. With card access off or nothing changed, the main menu is pushed directly.
            if (SaveLoadScene::IsIOEnabled() && changed) {
                if (auto* save = dynamic_cast<SaveLoadScene*>(menus->Push(SCENE_SAVE, SCREEN_NOTHING, false)))
                    save->mNextScene = SCENE_MAIN_MENU;
            } else {
                menus->Push(SCENE_MAIN_MENU, SCREEN_BACK, false);
            }
        }
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
    } else if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_UP, true)) {
        mMenuItems.MovePrevious();
    } else if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_DOWN, true)) {
        mMenuItems.MoveNext();
    }
}

void OptionsScene::CloseSubMenu()
{
    // GoBack needs the page alive, so it comes before the state change that destroys it.
    if (m_subMenu != nullptr)
        m_subMenu->GoBack();
    ChangeMenuState(MS_MAIN);
}

void OptionsScene::UpdateForSubOptionMenus(f32 dt)
{
    if (m_subMenu == nullptr) {
        ChangeMenuState(MS_MAIN);
        return;
    }
    // The popup's answer is dealt with before any new input. Save or Revert must run while the
    // page still exists, since CloseSubMenu destroys it.
    if (mPopupResult != PR_DO_NOTHING) {
        const bool apply = mPopupResult == PR_APPLY_CHANGES;
        if (apply)
            m_subMenu->Save();
        else
            m_subMenu->Revert();
        CloseSubMenu();
        FEAudio::PlayAnimAudioEvent(apply ? "sfx_accept" : "sfx_back", false);
        // Cleared after use; otherwise the same answer would close the next page as soon as it was
        // opened.
        mPopupResult = PR_DO_NOTHING;
        return;
    }
    if (g_pFEInput != nullptr && g_pFEInput->JustPressed(FE_ALL_PADS, kButtonB, false)) {
        // A changed page stays open while the popup asks. If the popup cannot be made, no answer
        // arrives and the page simply remains.
        if (m_subMenu->ChangesMade()) {
            GameSceneManager* menus = Menus();
            if (auto* popup = menus != nullptr ? dynamic_cast<FEPopupMenu*>(
                                                     menus->Push(SCENE_POPUP_MENU, SCREEN_NOTHING, false))
                                               : nullptr)
                popup->Create(POPUP_REVERT_OPTION_CHANGES, FEPopupMenu::Callback(ApplyChangesCB),
                              FEPopupMenu::Callback(RevertChangesCB));
        } else {
            CloseSubMenu();
            FEAudio::PlayAnimAudioEvent("sfx_back", false);
            FEAudio::PlayAnimAudioEvent("sfx_screen_back", false);
            return;
        }
    }
    m_subMenu->Update(dt);
}

void OptionsScene::StorePopupResult(ePopupResult result)
{
    // The screen may be gone by the time the popup answers: then nothing is kept.
    if (OptionsScene* options = LiveOptions())
        options->mPopupResult = result;
}

// Only stores the answer; the page itself is saved and closed by the scene's own update.
void OptionsScene::ApplyChangesCB()
{
    StorePopupResult(PR_APPLY_CHANGES);
}

void OptionsScene::RevertChangesCB()
{
    StorePopupResult(PR_REVERT_CHANGES);
}
