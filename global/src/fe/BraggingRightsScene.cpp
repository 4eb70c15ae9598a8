// The cup's bragging rights, and what both bragging screens share.
#include "global/src/fe/BraggingRights.h"

#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/FESlideTime.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/SaveLoadScene.h"
#include "global/src/fe/overlay/OverlayText.h"

namespace {

// Fills the cup's closing screen once, in SceneCreated, and afterwards only waits for A or B. Five
// rows are driven by one row number that selects the entry of CUP_BRAG_TEXT, this cup's statistic,
// the lifetime counter and the trophy, so these four orders must stay in step. The functions
// outside the anonymous namespace also serve the player awards: they pick the standings to go back
// to, leave for the main menu and hold back input during the opening slide.
constexpr const char* kPackage = "bragging_rights";
constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;
constexpr u32 kRatioKey = FEStringIds::Id("BRAG_RATIO");

// This cup's statistic of each row, from the user's team's record in the standings.
u32 ThisCup(const PlayerStats& stats, int row)
{
    // Rows follow CUP_BRAG_TEXT, whose element names do not describe the contents: row 0 counts
    // games played but is shown in the element "Goals_Detail".
    switch (row) {
    case 0: return stats.mNumGamesPlayed;
    case 1: return stats.mNumGoalsFor;
    case 2: return stats.mNumSTSAttempts;
    case 3: return stats.mNumPerfectPasses;
    default: return stats.mNumHitsMade;
    }
}

// The lifetime counter of each row.
u32 Lifetime(const UserInfo& user, int row)
{
    // Must count the same thing per row as ThisCup, since the two numbers stand side by side; only
    // the field names differ, such as mNumGoalsScored for mNumGoalsFor.
    switch (row) {
    case 0: return user.mNumGamesPlayed;
    case 1: return user.mNumGoalsScored;
    case 2: return user.mNumSTSAttempts;
    case 3: return user.mNumPerfectPasses;
    default: return user.mNumHits;
    }
}

// The user's team's entry in the cup's standings; a fresh one (every number 0) when it has none.
TeamStats UserTeamStats(GameInfoManager& info)
{
    // The slots are searched for the team because its position in the standings is not known
    // beforehand. The result is a copy, so the caller needs no null test when the team is missing.
    const eTeamID user = info.GetUserSelectedCupTeam();
    for (int i = 0; i < info.GetNumPlayingTeams(); ++i) {
        const TeamStats* stats = info.pGetTeamStatsByIndex(static_cast<unsigned short>(i));
        if (stats != nullptr && stats->mTeamIndex == user)
            return *stats;
    }
    return TeamStats();
}

bool Pressed(s32 button)
{
    return g_pFEInput != nullptr && g_pFEInput->JustPressed(FE_ALL_PADS, button, false);
}

} // namespace

// The position in this table is also added to TROPHY_VETERAN_CUP to find the trophy, so reordering
// rows here alone would pair labels with the wrong numbers and trophies.
const CupBragRow CUP_BRAG_TEXT[5] = {
    {"Goals", "CUP_MILESTONEUPDATE_VETERAN", "Goals_Detail", "Goals_Detail2", "CUP_MILESTONEUPDATE_VETERAN_DETAIL"},
    {"Hits", "CUP_MILESTONEUPDATE_SNIPER", "Hits_Detail", "Hits_Detail2", "CUP_MILESTONEUPDATE_SNIPER_DETAIL"},
    {"Steals", "CUP_MILESTONEUPDATE_SUPERSTRIKER", "Steals_Detail", "Steals_Detail2",
     "CUP_MILESTONEUPDATE_SUPERSTRIKER_DETAIL"},
    {"Weapons", "CUP_MILESTONEUPDATE_TACTICIAN", "Weapons_Detail", "Weapons_Detail2",
     "CUP_MILESTONEUPDATE_TACTICIAN_DETAIL"},
    {"Buttons", "CUP_MILESTONEUPDATE_PARAMEDIC", "Buttons_Detail", "Buttons_Detail2",
     "CUP_MILESTONEUPDATE_PARAMEDIC_DETAIL"},
};

SceneList FinalStandingsScene(const GameInfoManager* info)
{
    if (info == nullptr)
        return SCENE_INVALID;
    // The modes with a final animation are matched exactly first; the default branch then sorts
    // the remaining ones by the regular-cup and super-cup tests. SCENE_INVALID tells callers there
    // is nothing to go back to.
    switch (info->mCurrentMode) {
    case GM_VORGATH_CUP: return SCENE_CUP_STANDINGS_FINAL_ANIM;
    case GM_SUPER_VORGATH_CUP: return SCENE_SUPER_CUP_STANDINGS_FINAL_ANIM;
    case GM_TOURNAMENT:
        return info->mCustomTournamentInfo.m_tournMode == TM_KNOCKOUT ? SCENE_TOURNAMENT_STANDINGS_FINAL_ANIM
                                                                      : SCENE_TOURNAMENT_STANDINGS;
    default:
        if (info->IsInRegularCupMode())
            return SCENE_CUP_STANDINGS;
        return info->IsInSuperCupMode() ? SCENE_SUPER_CUP_STANDINGS : SCENE_INVALID;
    }
}

void LeaveForMainMenu()
{
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    if (menus == nullptr)
        return;
    // The stack is emptied before the push, so the main menu or save screen does not land on top
    // of the closing screens.
    menus->PopEntireStack();
    if (!SaveLoadScene::IsIOEnabled()) {
        menus->Push(SCENE_MAIN_MENU, SCREEN_FORWARD, false);
        return;
    }
    // The save screen is told where to go next only if the push returned a SaveLoadScene; the cast
    // gives null for a null result or another type, and mNextScene is then left alone.
    if (auto* save = dynamic_cast<SaveLoadScene*>(menus->Push(SCENE_SAVE, SCREEN_FORWARD, false)))
        save->mNextScene = SCENE_MAIN_MENU;
}

bool PlayingOpeningSlide(FEPresentation* presentation)
{
    // A missing presentation or slide counts as finished, so the callers go on to read their
    // buttons instead of waiting for a slide that cannot end.
    if (presentation == nullptr || presentation->m_pActiveSlide == nullptr || IsActiveSlideOver(presentation))
        return false;
    if (Pressed(kButtonA) || Pressed(kButtonB)) {
        const TLSlide* slide = presentation->m_pActiveSlide;
        // The end is measured from the slide's own start: a slide starting at 2.0 and lasting 1.5
        // jumps to 3.5. True is still returned below, which uses up the press for this frame.
        presentation->m_fCurrentTime = slide->m_fStartTime + slide->m_fDuration;
    }
    return true;
}

void BraggingRightsScene::SceneCreated()
{
    GameInfoManager* info = GameInfoManager::s_pInstance;
    if (info == nullptr || m_pFEPresentation == nullptr || m_pFEPresentation->m_pActiveSlide == nullptr) {
        zkPrintf("Error: %s: no game information or no active slide\n", kPackage);
        return;
    }
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    const char* slide = m_pFEPresentation->m_pActiveSlide->m_szName;
    const TeamStats user = UserTeamStats(*info);
    SetLocText(layout.Find<TLTextInstance>(slide, {"Layer", "Title"}), FEStringIds::kBragTitle);
    for (int row = 0; row < 5; ++row) {
        const CupBragRow& r = CUP_BRAG_TEXT[row];
        SetLocText(layout.Find<TLTextInstance>(slide, {"Layer", r.mpLabel}), FEStringIds::Id(r.mpLabelKey));
        const u32 lifetime = Lifetime(info->mUserInfo, row);
        // Relies on the five cup trophies being consecutive in eTrophyType, in row order.
        const bool gold = info->GetMilestoneLevel(static_cast<eTrophyType>(TROPHY_VETERAN_CUP + row)) ==
                          MILESTONE_GOLD;
        // With gold reached there is no progress left to show, so the bare count replaces the
        // progress text.
        if (gold)
            CopyText(mBuffer[row], kBufferLength, NumberText(static_cast<int>(lifetime)));
        else
            LocFormat(mBuffer[row], kBufferLength, FEStringIds::Id(r.mpLifetimeKey),
                      {NumberText(static_cast<int>(lifetime))});
        SetText(layout.Find<TLTextInstance>(slide, {"Layer", r.mpLifetime}), mBuffer[row]);
        CopyText(mThisCupBuffer[row], kBufferLength,
                 NumberText(static_cast<int>(ThisCup(user.mPlayerTotalStats, row))));
        SetText(layout.Find<TLTextInstance>(slide, {"Layer", r.mpThisCup}), mThisCupBuffer[row]);
    }
    // Overtime losses are counted as losses: 5 wins, 2 losses and 1 overtime loss are shown as 5
    // and 3.
    LocFormat(mRatioBuffer, kBufferLength, kRatioKey,
              {NumberText(user.mNumWins), NumberText(user.mNumLosses + user.mNumOTLosses)});
    SetText(layout.Find<TLTextInstance>("Slide1", {"Layer", "Win_Loss_Record"}), mRatioBuffer);
    mUserPlace = info->DetermineUserPlacement(nullptr);
    // A place outside the rank table (-1: the user's team is missing from the standings) reads as the first,
    // as every caller of the rank names does.
    const u32 place = mUserPlace == -2 ? FEStringIds::kBragKnockedOut
                                       : GetLOCRank(mUserPlace >= 0 && mUserPlace <= 13 ? mUserPlace : 0);
    SetLocText(layout.Find<TLTextInstance>("Slide1", {"Layer", "Placement"}), place);
}

void BraggingRightsScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    if (PlayingOpeningSlide(m_pFEPresentation))
        return;
    if (Pressed(kButtonA)) {
        LeaveForMainMenu();
        FEAudio::PlayAnimAudioEvent("sfx_accept", false);
    } else if (Pressed(kButtonB)) {
        const SceneList standings = FinalStandingsScene(GameInfoManager::s_pInstance);
        // Without standings for the mode the screen stays where it is, though the back sound is
        // still played.
        if (standings != SCENE_INVALID && GameSceneManager::s_pInstance != nullptr)
            GameSceneManager::s_pInstance->Push(standings, SCREEN_BACK, true);
        FEAudio::PlayAnimAudioEvent("sfx_back", false);
    }
}
