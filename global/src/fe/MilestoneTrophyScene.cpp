// Milestone trophy page.
#include "global/src/fe/MilestoneTrophyScene.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/overlay/OverlayText.h"

#include <cstdio>

namespace {

// Fills the page of one milestone trophy with its name, the picture of the level reached and the
// progress towards the next. CreateTrophyScene hands over the trophy, the buttons and the new
// flag; SceneCreated combines them with the player's counters from GameInfoManager. A trophy's
// distance from TROPHY_VETERAN_CUP indexes the milestone tables, so the ids from veteran to
// paramedic must stay consecutive and in table order.
constexpr const char* kPackage = "spoils_milestone_history_v2";
// The picture of each level reached: none yet (shown black), bronze, silver and gold.
constexpr const char* kLevelSuffixes[NUM_MILESTONE_COLOURS] = {"", "_bronze", "_silver", ""};

} // namespace

MilestoneTrophyScene::MilestoneTrophyScene() : TrophyPageScene("CHANGE") {}

MilestoneTrophyScene::~MilestoneTrophyScene() = default;

void MilestoneTrophyScene::CreateTrophyScene(eTrophyType trophy, ButtonComponent::ButtonState buttons, bool isNew)
{
    SetPage(trophy, buttons, isNew);
}

void MilestoneTrophyScene::SceneCreated()
{
    // The trophy is checked before anything uses it, because a value outside the range would index
    // past the milestone tables.
    if (mTrophy < TROPHY_VETERAN_CUP || mTrophy > TROPHY_PARAMEDIC_CUP) {
        zkPrintf("Error: the milestone trophy page was given trophy %d; the veteran trophy is shown\n",
                 static_cast<int>(mTrophy));
        mTrophy = TROPHY_VETERAN_CUP;
    }
    TLSlide* active = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    if (active == nullptr)
        return;
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    const char* slide = active->m_szName;
    const GameInfoManager* info = GameInfoManager::s_pInstance;
    const s32 milestone = mTrophy - TROPHY_VETERAN_CUP;
    const MilestoneThresholds& levels = MILESTONE_THRESHOLDS[milestone];
    // Each threshold record names its own counter through a member pointer, so no switch over the
    // trophies is needed. Without a GameInfoManager the count is 0 and the level below is black.
    const s32 count = info != nullptr ? info->mUserInfo.*levels.mpCounter : 0;

    SetLocText(layout.Find<TLTextInstance>(slide, {"Layer", "CUP TITLE"}), GetLOCTrophyName(mTrophy));
    LocFormat(mTotalBuffer, kTextSize, FEStringIds::kMilestoneTotals,
              {LocString(FEStringIds::kMilestoneStatNames[milestone])});
    SetText(layout.Find<TLTextInstance>(slide, {"Layer", "TOTALS"}), mTotalBuffer);
    SetShown(layout.Find<TLComponentInstance>(slide, {"Layer", "ARROWS"}), !mIsNew);

    const s32 level = info != nullptr ? info->GetMilestoneLevel(mTrophy) : MILESTONE_BLACK;
    char picture[64];
    // Black and gold share the plain file name; the last argument of ShowPicture tells them apart.
    std::snprintf(picture, sizeof picture, "%s%s", TROPHY_TEXTURE_FILENAMES[mTrophy], kLevelSuffixes[level]);
    ShowPicture(layout.Find<TLImageInstance>(slide, {"Layer", "TROPHY"}), picture, level == MILESTONE_BLACK);

    // The award decides here, not the count: a player who has reached gold but does not hold the
    // trophy yet still gets the progress texts.
    if (info != nullptr && info->HasTrophy(mTrophy)) {
        LocFormat(mStatBuffer, kTextSize, FEStringIds::kMilestoneHeld, {NumberText(count)});
        LocFormat(mDescriptionBuffer, kTextSize, FEStringIds::kMilestoneDescription,
                  {LocString(FEStringIds::kMilestoneDescriptions[milestone])});
    } else {
        // Gold counted but not yet awarded (the trophy is given at the cup's end) still names gold.
        const s32 next = level < MILESTONE_GOLD ? level : MILESTONE_GOLD - 1;
        // Levels start at black and mLevels at bronze, so a level is also the index of the next
        // threshold: bronze (1) picks mLevels[1], the one for silver. Gold (3) would run past the
        // end and is held at 2.
        LocFormat(mStatBuffer, kTextSize, FEStringIds::kMilestoneNextLevel[next],
                  {NumberText(count), NumberText(levels.mLevels[next])});
        LocFormat(mDescriptionBuffer, kTextSize, FEStringIds::kMilestoneThresholds,
                  {NumberText(levels.mLevels[0]), NumberText(levels.mLevels[1]), NumberText(levels.mLevels[2])});
    }
    SetText(layout.Find<TLTextInstance>(slide, {"Layer", "THE TOTAL"}), mStatBuffer);
    SetText(layout.Find<TLTextInstance>(slide, {"Layer", "THE TOTAL2"}), mDescriptionBuffer);
    ButtonComponent::SetState(layout.Find<TLComponentInstance>(slide, {"Layer", "buttons"}), mButtonState);
    FEAudio::PlayAnimAudioEvent("sfx_text_fly_left", false);
    FEAudio::PlayAnimAudioEvent("sfx_text_fly_right", false);
}

void MilestoneTrophyScene::Accept()
{
    // The page is popped first; if DetermineNextCupScreen puts up a screen, a later Pop would
    // remove that one instead. Nothing after the Pop uses this object's members.
    if (GameSceneManager* menus = GameSceneManager::s_pInstance)
        menus->Pop();
    if (GameInfoManager* info = GameInfoManager::s_pInstance)
        info->DetermineNextCupScreen();
    FEAudio::PlayAnimAudioEvent("sfx_accept", false);
}

// Steps around the milestone trophies as a ring: forward from paramedic gives veteran, and back
// from veteran gives paramedic. A direction of 0 counts as back. The page's own trophy is not
// changed.
eTrophyType MilestoneTrophyScene::StepTrophy(s32 direction) const
{
    if (direction > 0)
        return mTrophy >= TROPHY_PARAMEDIC_CUP ? TROPHY_VETERAN_CUP : static_cast<eTrophyType>(mTrophy + 1);
    return mTrophy <= TROPHY_VETERAN_CUP ? TROPHY_PARAMEDIC_CUP : static_cast<eTrophyType>(mTrophy - 1);
}

void CreateMilestoneTrophySceneOnTop(s32 trophy, s32 buttons, bool isNew)
{
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    const s32 top = menus != nullptr ? menus->mCurrentStackDepth - 1 : -1;
    // With no menus or an empty stack `top` is -1, and that test comes first, so neither the
    // pointer nor the arrays are touched. The scene id and the cast must both match before the
    // page is used.
    auto* page = top >= 0 && menus->m_sceneStack[top] == SCENE_MILESTONE_TROPHY
                     ? dynamic_cast<MilestoneTrophyScene*>(menus->mBaseSceneHandlerStack[top])
                     : nullptr;
    if (page == nullptr) {
        zkPrintf("Error: a milestone page is set up with none on top of the menus; ignored\n");
        return;
    }
    page->CreateTrophyScene(static_cast<eTrophyType>(trophy), static_cast<ButtonComponent::ButtonState>(buttons),
                            isNew);
}
