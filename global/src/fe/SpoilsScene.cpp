// Trophy room.
#include "global/src/fe/SpoilsScene.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/fe/CupTrophyScene.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/MilestoneTrophyScene.h"
#include "global/src/pad/PadActions.h"

#include <cstdio>

namespace {

// Runs a three-entry menu whose entries open trophy pages. SceneCreated ties each layout item to a
// list entry whose action calls ShowSpoils with that entry's choice. Update turns pad input into
// moves on the list or into running the current entry's action, and ShowSpoils pushes the page and
// then sets it up. The list index and the eSpoils value are the same number, so the enum's order
// and the layout's order have to change together.
constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;

} // namespace

SpoilsScene::~SpoilsScene() = default;

void SpoilsScene::SceneCreated()
{
    TLSlide* slide = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    using Function = MenuList<TLComponentInstance>::Function;
    char name[24];
    for (s32 i = 0; i < SPOILS_NUM_CHOICES; ++i) {
        // The layout's numbers run two ahead of the index: entry 0 is "MENU ITEM2" and entry 2 is
        // "MENU ITEM4".
        std::snprintf(name, sizeof name, "MENU ITEM%d", static_cast<int>(i + 2));
        TLComponentInstance* item = FEFinder<TLComponentInstance>::Find(slide, "Layer", name);
        if (item == nullptr) {
            zkPrintf("Error: trophy room: no \"%s\" under \"Layer\"\n", name);
        } else {
            item->SetActiveSlide(i == 0 ? "in" : "out");
            item->Update(0.0f);
        }
        const auto choice = static_cast<eSpoils>(i);
        // The choice is captured by value, so each entry keeps its own after the loop has moved
        // on.
        mMenuItems.AddItem(item, Function([this, choice](TLComponentInstance*) { ShowSpoils(choice); }),
                           Function(DoubleHighlite::OpenItem), Function(DoubleHighlite::CloseItem));
    }
    // Has to come before the first OpenItem, because this highlight is not a move by the player.
    DoubleHighlite::TempDisableSound();
    DoubleHighlite::OpenItem(mMenuItems.mMenuItems[0].mType);
    for (s32 i = 1; i < SPOILS_NUM_CHOICES; ++i)
        DoubleHighlite::CloseItem(mMenuItems.mMenuItems[i].mType);
    mMenuItems.mCurrentIndex = 0;
    mMenuItems.mFlags = MenuList<TLComponentInstance>::FLAG_WRAP;
}

void SpoilsScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    if (g_pFEInput == nullptr)
        return;
    if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false)) {
        mMenuItems.ApplyCurrent();
        FEAudio::PlayAnimAudioEvent("sfx_accept", false);
    } else if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonB, false)) {
        if (GameSceneManager* menus = GameSceneManager::s_pInstance)
            menus->Push(SCENE_MAIN_MENU, SCREEN_BACK, true);
    } else if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_UP, true)) {
        mMenuItems.MovePrevious();
    } else if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_DOWN, true)) {
        mMenuItems.MoveNext();
    }
}

void SpoilsScene::ShowSpoils(eSpoils choice)
{
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    if (menus == nullptr)
        return;
    if (choice == SPOILS_CUP || choice == SPOILS_SUPER_CUP) {
        // The push comes first because it yields the page to set up. The cast gives null for a
        // failed push as well as for a scene of another type, and the set-up is then skipped.
        if (auto* page = dynamic_cast<CupTrophyScene*>(menus->Push(SCENE_CUP_TROPHY, SCREEN_FORWARD, true)))
            page->CreateTrophyScene(choice == SPOILS_CUP ? TROPHY_TONIC_CUP : TROPHY_SUPER_TONIC_CUP,
                                    ButtonComponent::BS_B_ONLY, false);
        return;
    }
    if (auto* page = dynamic_cast<MilestoneTrophyScene*>(menus->Push(SCENE_MILESTONE_TROPHY, SCREEN_FORWARD, true)))
        page->CreateTrophyScene(TROPHY_VETERAN_CUP, ButtonComponent::BS_B_ONLY, false);
}
