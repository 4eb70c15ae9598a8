// Match summary.
#include "global/src/fe/overlay/SummaryOverlay.h"

#include "engine/global/src/fe/FEFinder.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/FESlideMenu.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/PauseMenuScene.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/fe/overlay/OverlayText.h"

// Shows both teams' match figures side by side on a paged menu, at the end of a match or from the
// pause menu. The constructor copies the figures from the stats tracker, SceneCreated builds the
// page menu, and the first Update fills the first page. After that the triggers turn pages, which
// fills the columns again, and the buttons leave the screen. summaryOrder and mCurrentSummaryIndex
// have to stay in step with the pages of mSlideMenu.
const char* const SUMMARY_ROW_NAMES[6] = {"LINE_0", "LINE_1", "LINE_2", "LINE_3", "LINE_4", "LINE_5"};
const char* const SUMMARY_COL_NAMES[4] = {"numeric_column_sm", "numeric_column_sm2", "numeric_column_sm3",
                                          "numeric_column_sm4"};
const char* const SUMMARY_SLIDE_NAME = "SUMMARY";
const char* const TOTAL_SUMMARY_SLIDE_NAME = "TOTAL SUMMARY";
const char* const USER_SLIDE_NAME = "USER";
const char* const TOTAL_USER_SLIDE_NAME = "TOTAL USER";

namespace {

constexpr const char* kPackage = "art/fe/summary.fen";
constexpr u32 kMatchSummaryKey = 0xC6C81979u; // "match_summary"
constexpr u32 kStatisticsKey = 0x776AF58Au;   // "statistics"
static_assert(zkStringLowerHashConst("match_summary") == kMatchSummaryKey);
static_assert(zkStringLowerHashConst("statistics") == kStatisticsKey);
constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;
constexpr s32 kTriggerL = 0x40;
constexpr s32 kTriggerR = 0x20;

bool JustPressed(s32 pad, s32 button)
{
    return g_pFEInput != nullptr && g_pFEInput->JustPressed(pad, button, false);
}

} // namespace

// The figures are copied by value, so the pages keep the numbers of the moment this overlay was
// made, even if the tracker changes later.
SummaryOverlay::SummaryOverlay(eSummaryContext context) : BaseOverlayHandler(POSITION_ALL, 0xFFFFFFFFu), mContext(context)
{
    if (!StatsTracker::Exists())
        return;
    const StatsTracker* stats = StatsTracker::Instance();
    for (int side = 0; side < 2; ++side) {
        mCurrentPlayerStats[side] = stats->mCurrentTeamStats[side].mPlayerTotalStats;
        mCumulativePlayerStats[side] = stats->mCumulativeTeamStats[side].mPlayerTotalStats;
    }
}

SummaryOverlay::~SummaryOverlay()
{
    delete mSlideMenu;
}

void SummaryOverlay::SceneCreated()
{
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    if (m_pFEPresentation == nullptr)
        return;
    mSlideMenu = new FESlideMenu(layout.Find<TLComponentInstance>("Slide1", {"layer", "summary"}));
    mSlideMenu->AddMenuItem(SUMMARY_SLIDE_NAME);
    if (mShowCumulativeStats) {
        mSlideMenu->AddMenuItem(TOTAL_SUMMARY_SLIDE_NAME);
        // mCurrentSummaryIndex cycles through four entries even when the menu has two pages, so
        // the second page fills both odd entries: from index 0 a step back goes to 3 and a step
        // forward to 1, and both find the same type.
        summaryOrder[1] = summaryOrder[3] = SUMMARY_CUMULATIVE_MATCH;
    }
    if (mShowUserStats) {
        mSlideMenu->AddMenuItem(USER_SLIDE_NAME);
        if (mShowCumulativeStats) {
            mSlideMenu->AddMenuItem(TOTAL_USER_SLIDE_NAME);
            // With four pages the entries follow the order in which the items were added, so index
            // 3, set above to the cumulative match type, is overwritten for TOTAL USER.
            summaryOrder[2] = SUMMARY_USER;
            summaryOrder[3] = SUMMARY_CUMULATIVE_USER;
        } else {
            summaryOrder[1] = summaryOrder[3] = SUMMARY_USER;
        }
    }
    mSlideMenu->m_doWrapAround = true;
    TLSlide* active = m_pFEPresentation->m_pActiveSlide;
    // The drawn buttons take mButtonState once, here, while HandleButtons reads it on each update,
    // so it has to be set before the scene is created for the two to agree.
    ButtonComponent::SetState(layout.Find<TLComponentInstance>(active != nullptr ? active->m_szName : "Slide1",
                                                               {"Layer", "buttons"}),
                              mButtonState);
}

void SummaryOverlay::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    if (!mSummaryDisplayed) {
        DisplayMatchSummary(SUMMARY_MATCH);
        mSummaryDisplayed = true;
    }
    // At the end of a match the triggers are ignored while the front end is processing menu input;
    // a pause summary does not depend on that state.
    if (mContext == PAUSE || FrontEnd::m_feStateCurrent != eFE_PROCESS_MENU_INPUT)
        StepPages();
    HandleButtons();
}

void SummaryOverlay::StepPages()
{
    if (mSlideMenu == nullptr)
        return;
    bool stepped = false;
    if (JustPressed(m_controllingInput, kTriggerL)) {
        // The index moves only when the menu did, and wraps between 0 and 3.
        if ((stepped = mSlideMenu->PrevItem()))
            mCurrentSummaryIndex = mCurrentSummaryIndex == 0 ? 3 : mCurrentSummaryIndex - 1;
    } else if (JustPressed(m_controllingInput, kTriggerR)) {
        if ((stepped = mSlideMenu->NextItem()))
            mCurrentSummaryIndex = mCurrentSummaryIndex == 3 ? 0 : mCurrentSummaryIndex + 1;
    }
    if (stepped)
        DisplayMatchSummary(summaryOrder[mCurrentSummaryIndex]);
}

void SummaryOverlay::HandleButtons()
{
    OverlayManager* overlays = OverlayManager::s_pInstance;
    const bool acceptA = mButtonState == ButtonComponent::BS_A_AND_B || mButtonState == ButtonComponent::BS_A_ONLY;
    const bool acceptB = mButtonState == ButtonComponent::BS_A_AND_B || mButtonState == ButtonComponent::BS_B_ONLY;
    if (overlays == nullptr)
        return;
    if (mContext == PAUSE) {
        if (acceptB && JustPressed(m_controllingInput, kButtonB))
            if (auto* pause = dynamic_cast<PauseMenuScene*>(overlays->Push(IGSCENE_PAUSE, SCREEN_BACK, true)))
                pause->mStartAnimAtEnd = true;
        // A pause summary stops here, so the A button below is read only at the end of a match.
        return;
    }
    if (!acceptA || FrontEnd::m_feStateCurrent == eFE_PROCESS_MENU_INPUT || !JustPressed(FE_ALL_PADS, kButtonA))
        return;
    const GameInfoManager* info = GameInfoManager::Instance();
    // A friendly match outside a kiosk build goes on to the post-game menu; other cases, a null
    // GameInfoManager among them, return to the front end.
    if (info != nullptr && info->IsInFriendlyMode() && !g_kiosk_Build)
        overlays->Push(IGSCENE_PAUSE_POST_GAME, SCREEN_FORWARD, true);
    else
        FrontEnd::ReturnToFE();
    FEAudio::PlayAnimAudioEvent("sfx_accept", false);
}

void SummaryOverlay::DisplayMatchSummary(eSummaryType)
{
    if (mSlideMenu == nullptr)
        return;
    // Every page type shows this match's figures: the other pages are switched off.
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    // Elements are looked up in the menu component's active slide, which is why StepPages moves
    // the menu before it calls this.
    TLComponentInstance* selector = mSlideMenu->m_pMenuComp;
    SetLocText(layout.FindIn<TLTextInstance>(selector, {"Title"}), mContext == ENDGAME ? kMatchSummaryKey
                                                                                         : kStatisticsKey);
    for (int side = 0; side < 2; ++side) {
        const PlayerStats& stats = mCurrentPlayerStats[side];
        auto* column = layout.FindIn<TLComponentInstance>(selector, {SUMMARY_COL_NAMES[side]});
        if (column == nullptr)
            continue;
        // A team's record names its team.
        SetLocText(layout.FindIn<TLTextInstance>(column, {"TEAM"}),
                   GetLOCCharacterName(static_cast<eTeamID>(stats.mRecordType), false, false));
        // The order matches LINE_0 to LINE_5: the third value, hits made, goes to LINE_2.
        const int rows[6] = {stats.mNumGoalsFor, stats.mNumShotsOnGoal,  stats.mNumHitsMade,
                             stats.mNumSteals,   stats.mNumSTSAttempts, stats.mNumPerfectPasses};
        for (int row = 0; row < 6; ++row) {
            // The NumberText is gone at the end of this statement, so its text is copied into a
            // member buffer before the layout is given it.
            CopyText(mBuffersColBySide[side][row], 32, NumberText(rows[row]));
            SetText(layout.FindIn<TLTextInstance>(column, {SUMMARY_ROW_NAMES[row]}), mBuffersColBySide[side][row]);
        }
    }
}
