// The post-game menu.
#include "global/src/fe/PausePostGameScene.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/ai/cGame.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/fe/overlay/OverlayText.h"
#include "global/src/pad/PadActions.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Runs the menu shown after a friendly: creation binds three entries to their handlers and fills
// in the team names, the games won and one line about the series. The score comes from
// StatsTracker, and the series line is chosen from the size of the lead and from which sides have
// a pad playing. Each frame, A calls the handler of the current entry and up or down moves the
// highlight. A rematch restarts the match from here, while the other two entries lead out of it.
constexpr const char* kPackage = "post_game_menu_v2";
constexpr s32 kButtonA = 0x100;

using Apply = void (PausePostGameScene::*)(TLComponentInstance*);

struct Entry {
    const char* mpComponent;
    Apply mpApply;
};

// Row order matters: SceneCreated walks the rows by index and opens row 0 as the starting
// highlight.
const Entry kEntries[] = {
    {"MENU ITEM1", &PausePostGameScene::OnSelectRematch},
    {"MENU ITEM2", &PausePostGameScene::OnSelectChangeTeams},
    {"MENU ITEM3", &PausePostGameScene::OnSelectQuit},
};

GameInfoManager* Info()
{
    return GameInfoManager::s_pInstance;
}

// Without a tracker both sides read 0, so the series shows as level and the next game as number 1.
s32 GamesWon(int side)
{
    const StatsTracker* stats = StatsTracker::Instance();
    return stats != nullptr ? stats->mNumGamesWon[side] : 0;
}

// The captain's name of a side, as the table has it.
const char16_t* CaptainName(int side)
{
    const GameInfoManager* info = Info();
    const eTeamID team = info != nullptr ? info->GetTeam(static_cast<short>(side)) : TEAM_INVALID;
    return LocString(GetLOCCharacterName(team, true, false));
}

// Without a GameInfoManager the loop never runs and the answer is false for either side.
bool SomePadPlays(int side)
{
    const GameInfoManager* info = Info();
    for (unsigned short pad = 0; info != nullptr && pad < 4; ++pad)
        if (info->GetPlayingSide(pad) == side)
            return true;
    return false;
}

// The size of a lead: 0 level, 1 narrow (1-2 games), 2 clear (3-6), 3 runaway (7 or more).
int LeadSize(s32 difference)
{
    return difference == 0 ? 0 : difference <= 2 ? 1 : difference <= 6 ? 2 : 3;
}

} // namespace

void PausePostGameScene::SceneCreated()
{
    EnableAutoPressed();
    if (m_pFEPresentation == nullptr || m_pFEPresentation->m_pActiveSlide == nullptr) {
        zkPrintf("Error: %s: no active slide\n", kPackage);
        return;
    }
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    const char* slide = m_pFEPresentation->m_pActiveSlide->m_szName;
    ButtonComponent::SetState(layout.Find<TLComponentInstance>(slide, {"Layer", "buttons"}),
                              ButtonComponent::BS_A_ONLY);
    using Function = MenuList<TLComponentInstance>::Function;
    for (s32 i = 0; i < 3; ++i) {
        TLComponentInstance* item = layout.Find<TLComponentInstance>(slide, {"Layer", kEntries[i].mpComponent});
        if (item != nullptr) {
            // The slide is switched before the lookup of "highlite" below, which searches the
            // active slide: for the closed entries that has to be "out".
            item->SetActiveSlide(i == 0 ? "in" : "out");
            item->Update(0.0f);
        }
        // The lambda captures this copy of the member pointer, so each list item keeps the handler
        // of its own row after the loop has moved on.
        const Apply apply = kEntries[i].mpApply;
        mMenuItems.AddItem(item, Function([this, apply](TLComponentInstance* it) { (this->*apply)(it); }),
                           Function(DoubleHighlite::OpenItem), Function(DoubleHighlite::CloseItem));
        if (i == 0) {
            // Sound is turned off before the first entry opens, as opening the scene is not a move
            // by the player.
            DoubleHighlite::TempDisableSound();
            DoubleHighlite::OpenItem(item);
        } else if (item != nullptr) {
            SetShown(FEFinder<TLInstance>::Find(item->GetActiveSlide(), "highlite"), false);
        }
    }
    mMenuItems.mFlags = MenuList<TLComponentInstance>::FLAG_WRAP;

    const GameInfoManager* info = Info();
    for (int side = 0; side < 2; ++side) {
        char name[32];
        // Component names count from 1: side 0 fills "numeric_column_sm1" and side 1
        // "numeric_column_sm2".
        std::snprintf(name, sizeof name, "numeric_column_sm%d", side + 1);
        TLComponentInstance* column = layout.Find<TLComponentInstance>(slide, {"Layer", name});
        if (column == nullptr)
            continue;
        const eTeamID team = info != nullptr ? info->GetTeam(static_cast<short>(side)) : TEAM_INVALID;
        SetLocText(layout.FindIn<TLTextInstance>(column, {"TEAM"}), GetLOCTeamName(team));
        // NumberText is a temporary that is gone after this statement, so its digits are copied
        // into the scene's own buffer before the text instance is given them.
        CopyText(mScoreBuffer[side], 8, NumberText(GamesWon(side)));
        // The plain setter: the member SetText is the series line's.
        ::SetText(layout.FindIn<TLTextInstance>(column, {"LINE_0"}), mScoreBuffer[side]);
    }
    ShowSeriesMessage(layout.Find<TLTextInstance>(slide, {"Layer", "MESSAGE 1"}));
}

void PausePostGameScene::ShowSeriesMessage(TLTextInstance* message)
{
    if (message == nullptr)
        return;
    const s32 w0 = GamesWon(0);
    const s32 w1 = GamesWon(1);
    const int lead = LeadSize(std::abs(w0 - w1));
    // A level series also gives 1 here, but the branches for lead 0 do not use the leader.
    const int leader = w0 > w1 ? 0 : 1;
    char16_t text[256];
    // The number of the coming game: at 2-1 it is 4.
    const NumberText nextGame(w0 + w1 + 1);
    if (SomePadPlays(0) && SomePadPlays(1)) {
        // Between people the narrow lead names the leader, the others the side that trails.
        static constexpr u32 kMessages[4] = {FEStringIds::kSeriesLevel, FEStringIds::kSeriesNarrowLead,
                                             FEStringIds::kSeriesClearLead, FEStringIds::kSeriesRunaway};
        // With a score of 5-1 the difference is 4, so lead is 2 and the name is that of side 1,
        // which trails. At 1-0 lead is 1 and the name is that of side 0, the leader.
        const char16_t* argument = lead == 0 ? static_cast<const char16_t*>(nextGame)
                                             : CaptainName(lead == 1 ? leader : 1 - leader);
        LocFormat(text, 256, kMessages[lead], {argument});
        SetText(message, text);
        return;
    }
    // Reached when at most one side has a pad. Side 1 is also the answer when neither has one.
    const int human = SomePadPlays(0) ? 0 : 1;
    if (lead == 0) {
        LocFormat(text, 256, FEStringIds::kSeriesLevelComputer, {nextGame});
        SetText(message, text);
    } else if (leader == human && lead == 2) {
        // Among the human's leads only the clear one takes a name, that of the computer's captain;
        // the narrow and runaway lines are fixed strings.
        LocFormat(text, 256, FEStringIds::kSeriesHumanClearLead, {CaptainName(1 - human)});
        SetText(message, text);
    } else if (leader == human) {
        SetLocText(message, lead == 1 ? FEStringIds::kSeriesHumanNarrowLead : FEStringIds::kSeriesHumanRunaway);
    } else {
        static constexpr u32 kComputer[3] = {FEStringIds::kSeriesComputerNarrowLead,
                                             FEStringIds::kSeriesComputerClearLead,
                                             FEStringIds::kSeriesComputerRunaway};
        // Level was handled above, so lead is 1 to 3 and the index 0 to 2. With the human on side
        // 0 and a score of 1-4, lead is 2 and entry 1, the clear lead, is shown.
        SetLocText(message, kComputer[lead - 1]);
    }
}

void PausePostGameScene::SetText(TLTextInstance* instance, const char16_t* text)
{
    // Callers pass a local array that ends with their function, so the text is copied into the
    // scene and the instance gets the member buffer.
    CopyText(mRematchTextBuffer, 128, text);
    ::SetText(instance, mRematchTextBuffer);
}

void PausePostGameScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    if (g_pFEInput == nullptr)
        return;
    // B is not taken: the menu is left only through one of its entries.
    if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false)) {
        mMenuItems.ApplyCurrent();
        FEAudio::PlayAnimAudioEvent("sfx_accept", false);
    } else if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_UP, true)) {
        mMenuItems.MovePrevious();
    } else if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_DOWN, true)) {
        mMenuItems.MoveNext();
    }
}

void PausePostGameScene::OnSelectRematch(TLComponentInstance*)
{
    StatsTracker* stats = StatsTracker::Instance();
    // The file is written before the reset below, which would otherwise clear the figures it
    // records. Without a running game the time is given as 0.
    if (stats != nullptr && Config::Global().Get<bool>("save_stats", false))
        stats->WriteStats(g_pGame != nullptr ? g_pGame->GetGameTime() : 0.0f, -1.0f, nullptr);
    // The reset does not depend on "save_stats": a rematch starts with fresh match statistics
    // either way.
    if (stats != nullptr)
        stats->ResetCurrentStats();
    if (OverlayManager* overlays = OverlayManager::s_pInstance)
        overlays->Pop();
    // The menu reads the D-pad directions, the match needs the stick itself, so the mapping is
    // switched off for all pads before play begins.
    if (g_pFEInput != nullptr)
        g_pFEInput->EnableAnalogToDPadMapping(FE_ALL_PADS, false);
    FrontEnd::ExitWinnerScreen();
    if (g_pGame != nullptr)
        g_pGame->BeginGame(true, false);
}

void PausePostGameScene::OnSelectChangeTeams(TLComponentInstance* item)
{
    // Set before quitting, because with a single player OnSelectQuit goes straight back to the
    // front end.
    if (GameInfoManager* info = Info())
        info->mGoToChooseCaptains = true;
    OnSelectQuit(item);
}

void PausePostGameScene::OnSelectQuit(TLComponentInstance*)
{
    const GameInfoManager* info = Info();
    OverlayManager* overlays = OverlayManager::s_pInstance;
    // Without an overlay manager the awards cannot be pushed, so even several players return
    // directly.
    if (info != nullptr && info->GetNumPlayers() > 1 && overlays != nullptr)
        overlays->Push(OVERLAY_BRAG, SCREEN_NOTHING, true);
    else
        FrontEnd::ReturnToFE();
}
