// In-game captions.
#include "global/src/fe/overlay/InGameTextOverlay.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/fe/FEInput.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/fe/overlay/OverlayText.h"
#include "global/src/fe/overlay/SummaryOverlay.h"

#include <iterator>

// Shows one caption at a time and moves from one to the next in two steps. SetSlide only records
// the request and readies the slide; Update later makes it current, applies the visibility mask
// from its table row and, for the winner caption, calls DisplayFinalScore. The kind doubles as the
// index into this table, so the rows must stay in enum order. While the winner caption is visible,
// Update also waits for the A button and then hands over to the match summary.
const InGameTextEntry IGTTable[NUM_SLIDE_NAMES] = {
    {SLIDE_NAME_TEXT_GOAL, "GOAL!", 0x0},       {SLIDE_NAME_TEXT_KICKOFF, "KICKOFF!", 0x0},
    {SLIDE_NAME_TEXT_WINNER, "WINNER!", 0x1},   {SLIDE_NAME_TEXT_PAUSE, "Pause", 0x1},
    {SLIDE_NAME_TEXT_TIE, "TIE!", 0x1},         {SLIDE_NAME_TEXT_LOADING, "LOADING...", 0x1},
    {SLIDE_NAME_TEXT_SHOOT, "Shoot!", 0x2},     {SLIDE_NAME_TEXT_REPLAY, "REPLAY", 0x10},
};
const char* const TEAM_SLIDE_NAMES[8] = {"VESSA", "BRUMM", "TANDRO", "ZIBBO", "QUELLA", "SKELVIN", "GORRIK", "JORVEL"};
const char* const OVERLAY_HANDLER_LAYER_NAME = "Layer";

namespace {

constexpr const char* kPackage = "art/fe/ingame_text.fen";
constexpr u32 kFinalScoreKey = 0x8C4180A4u; // "final_score"
constexpr u32 kTheWinnerKey = 0x8610A152u;  // "the_winner"
// The keys are written as numbers but must match the hash of their names; the build stops here if
// either one is changed alone.
static_assert(zkStringLowerHashConst("final_score") == kFinalScoreKey);
static_assert(zkStringLowerHashConst("the_winner") == kTheWinnerKey);
constexpr s32 kButtonA = 0x100;

// With no task manager the state is 0, which shares no bit with any mask, so a caption becoming
// current then is hidden.
u32 CurrentTaskState()
{
    return zkTaskManager::m_pInstance != nullptr ? zkTaskManager::m_pInstance->m_CurrState : 0;
}

int TeamScore(int side)
{
    return g_pTeams[side] != nullptr ? g_pTeams[side]->m_nScore : 0;
}

eTeamID TeamOf(int side)
{
    return GameInfoManager::Exists() ? GameInfoManager::Instance()->GetTeam(static_cast<short>(side)) : TEAM_INVALID;
}

} // namespace

InGameTextOverlay::InGameTextOverlay() : BaseOverlayHandler(POSITION_ALL, 0x2)
{
    SetVisible(false);
}

// Leaves mCurrentSlideName alone, so only Update completes the change. Of several requests between
// two updates the last one wins, and asking for the current caption again withdraws a request
// still waiting.
void InGameTextOverlay::SetSlide(OverlaySlideName slide)
{
    // The kind indexes IGTTable here and in Update, so -1 and 8 upwards must never reach
    // mPendingSlideName.
    if (slide < 0 || slide >= NUM_SLIDE_NAMES) {
        zkPrintf("Error: caption %d does not exist; ignored\n", static_cast<int>(slide));
        return;
    }
    mPendingSlideName = slide;
    if (mPendingSlideName == mCurrentSlideName || m_pFEPresentation == nullptr)
        return;
    // The requested slide takes its first-frame values now; the current caption stays on until the next Update.
    m_pFEPresentation->SetActiveSlide(IGTTable[slide].mSlideName);
    if (TLSlide* primed = m_pFEPresentation->m_pActiveSlide) {
        primed->m_fStartTime = 0.0f;
        primed->m_fCurrentTime = 0.0f;
        primed->Update(0.0f);
    }
    // Before the first caption there is nothing to return to, and -1 must not index the table.
    if (mCurrentSlideName != SLIDE_NAME_INVALID)
        m_pFEPresentation->SetActiveSlide(IGTTable[mCurrentSlideName].mSlideName);
}

void InGameTextOverlay::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    if (mPendingSlideName != mCurrentSlideName) {
        mCurrentSlideName = mPendingSlideName;
        const InGameTextEntry& entry = IGTTable[mCurrentSlideName];
        if (m_pFEPresentation != nullptr)
            m_pFEPresentation->SetActiveSlide(entry.mSlideName);
        mVisibilityMask = entry.mTaskVisibility;
        // A row with mask 0x1 taken up in state 0x2 gives 0, so the caption is hidden. Its
        // visibility is saved first in mWasLastVisible, the flag
        // OverlayManager::HandleStateTransition reads when a later state allows the caption.
        if ((mVisibilityMask & CurrentTaskState()) != 0) {
            if (mWasLastVisible)
                SetVisible(true);
        } else {
            mWasLastVisible = m_bVisible;
            SetVisible(false);
        }
        if (mCurrentSlideName == SLIDE_NAME_TEXT_WINNER)
            DisplayFinalScore();
    }
    if (mCurrentSlideName != SLIDE_NAME_TEXT_WINNER || !m_bVisible || g_pFEInput == nullptr ||
        !g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false))
        return;
    OverlayManager* overlays = OverlayManager::s_pInstance;
    if (overlays == nullptr)
        return;
    // Hiding the caption makes the m_bVisible test above fail, so a later press does not push a
    // second summary.
    overlays->SetVisible(OVERLAY_TEXT, false, false);
    if (auto* summary = dynamic_cast<SummaryOverlay*>(overlays->Push(OVERLAY_SUMMARY, SCREEN_NOTHING, false)))
        summary->mButtonState = ButtonComponent::BS_A_ONLY;
}

// Each call that finds a winner adds a win to the statistics, so it must run once per match;
// Update ensures this by calling it only on the change to the winner caption.
void InGameTextOverlay::DisplayFinalScore()
{
    const int home = TeamScore(0);
    const int away = TeamScore(1);
    char16_t scores[32];
    LocFormat(scores, 32, kFinalScoreKey, {NumberText(home), NumberText(away)});
    if (mCurrentSlideName == SLIDE_NAME_TEXT_WINNER) {
        const OverlayLayout layout(kPackage, m_pFEPresentation);
        const char* slide = IGTTable[SLIDE_NAME_TEXT_WINNER].mSlideName;
        const int winner = home > away ? 0 : 1;
        const eTeamID team = TeamOf(winner);
        char16_t name[32];
        CopyText(name, 31, LocString(GetLOCTeamName(team)));
        // This team's name gets a trailing space before it goes into the sentence. The copy above
        // stops one short of the array size to leave room for it.
        if (team == TEAM_ZIBBO) {
            const std::u16string spaced = std::u16string(name) + u" ";
            CopyText(name, 32, spaced.c_str());
        }
        LocFormat(mWinnerBuffer, 32, kTheWinnerKey, {name});
        SetText(layout.Find<TLTextInstance>(slide, {OVERLAY_HANDLER_LAYER_NAME, "name"}), mWinnerBuffer);
        const char* const faces[2] = {"left_face", "right_face"};
        for (int side = 0; side < 2; ++side) {
            auto* face = layout.Find<TLComponentInstance>(slide, {OVERLAY_HANDLER_LAYER_NAME, faces[side]});
            const eTeamID faceTeam = TeamOf(side);
            // An id outside 0 to 7, such as TEAM_INVALID, leaves the face as it is rather than
            // reading past the names.
            if (faceTeam >= 0 && faceTeam < static_cast<eTeamID>(std::size(TEAM_SLIDE_NAMES)))
                SetComponentSlide(face, TEAM_SLIDE_NAMES[faceTeam]);
        }
        // A tie has no winner: counting it would credit side 1 with a win in the series and the cup.
        const GameInfoManager* info = GameInfoManager::Instance();
        if (home != away && StatsTracker::Exists()) {
            if (info != nullptr && !info->IsInFriendlyMode()) {
                // Outside friendly mode the win goes through Track with both scores, as an
                // overtime win if the game is still in that state; in friendly mode, or with no
                // game info, only the winner's games-won count rises.
                const bool overtime = g_pGame != nullptr && g_pGame->m_eGameState == cGame::GS_OVERTIME;
                StatsTracker::Track(overtime ? STATS_OT_WIN : STATS_WIN, winner, 0, home, away, 0);
            } else {
                ++StatsTracker::Instance()->mNumGamesWon[winner];
            }
        }
        CopyText(mScoresBuffer, 32, scores);
        SetText(layout.Find<TLTextInstance>(slide, {OVERLAY_HANDLER_LAYER_NAME, "Score"}), mScoresBuffer);
    }
}
