// Winner screen.
#include "global/src/fe/overlay/WinnerOverlay.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEInput.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/fe/overlay/OverlayText.h"
#include "global/src/fe/overlay/SummaryOverlay.h"

// Shows the winner of a match. SceneCreated writes the score and name into both slides, starts the
// entry slide and queues the winner's pictures. Update keeps the image loaders running and waits
// for A; the press starts the exit slide, which needs its pictures queued again, and the end of
// that slide pushes the summary. mDoingOutTransition and mbSummaryPushed carry this one-way
// sequence from update to update.
const char* const WINNER_TEXTURES[9][3] = {
    {"fe/winners/vessa_action", "fe/winners/vessa_action_OUTLINE", "fe/winners/vessa_action_WHITE"},
    {"fe/winners/brumm_action", "fe/winners/brumm_action_OUTLINE", "fe/winners/brumm_action_WHITE"},
    {"fe/winners/tandro_action", "fe/winners/tandro_action_OUTLINE", "fe/winners/tandro_action_WHITE"},
    {"fe/winners/zibbo_action", "fe/winners/zibbo_action_OUTLINE", "fe/winners/zibbo_action_WHITE"},
    {"fe/winners/quella_action", "fe/winners/quella_action_OUTLINE", "fe/winners/quella_action_WHITE"},
    {"fe/winners/skelvin_action", "fe/winners/skelvin_action_OUTLINE", "fe/winners/skelvin_action_WHITE"},
    {"fe/winners/gorrik_action", "fe/winners/gorrik_action_OUTLINE", "fe/winners/gorrik_action_WHITE"},
    {"fe/winners/jorvel_action", "fe/winners/jorvel_action_OUTLINE", "fe/winners/jorvel_action_WHITE"},
    {"fe/winners/zibbo_action", "fe/winners/zibbo_action_OUTLINE", "fe/winners/zibbo_action_WHITE"},
};
const char* const WINNER_HANDLER_LAYER_NAME = "Layer";

namespace {

constexpr const char* kPackage = "art/fe/winner.fen";
constexpr const char* kPictures = "art/fe/WinnersUI.res";
constexpr const char* kEntrySlide = "MENU IN";
constexpr const char* kExitSlide = "MENU IN2";
constexpr u32 kFinalScoreKey = 0x8C4180A4u; // "final_score"
constexpr u32 kTheWinnerKey = 0x8610A152u;  // "the_winner"
constexpr s32 kButtonA = 0x100;

int TeamScore(int side)
{
    return g_pTeams[side] != nullptr ? g_pTeams[side]->m_nScore : 0;
}

} // namespace

WinnerOverlay::~WinnerOverlay()
{
    delete mWinnerAction;
    delete mWinnerActionOutline;
    delete mWinnerActionWhite;
}

void WinnerOverlay::SceneCreated()
{
    if (m_pFEPresentation == nullptr)
        return;
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    const int home = TeamScore(0);
    const int away = TeamScore(1);
    const bool homeWon = home > away;
    // The winner's score comes first: 2 at home against 5 away gives 5 for "{0}" and 2 for "{1}".
    // The NumberText temporaries live until the end of this statement, long enough for LocFormat
    // to read them.
    LocFormat(mScoresBuffer, 32, kFinalScoreKey, {NumberText(homeWon ? home : away), NumberText(homeWon ? away : home)});
    const GameInfoManager* info = GameInfoManager::Instance();
    mWinningTeam = info != nullptr ? info->GetTeam(homeWon ? 0 : 1) : TEAM_INVALID;
    LocFormat(mWinnerBuffer, 32, kTheWinnerKey, {LocString(GetLOCTeamName(mWinningTeam))});
    // The entry and exit slides are looked up separately for their text elements, so both are
    // filled now and the later change of slide needs no new text.
    for (const char* slide : {kExitSlide, kEntrySlide}) {
        SetText(layout.Find<TLTextInstance>(slide, {WINNER_HANDLER_LAYER_NAME, "Score"}), mScoresBuffer);
        SetText(layout.Find<TLTextInstance>(slide, {WINNER_HANDLER_LAYER_NAME, "name"}), mWinnerBuffer);
    }
    m_pFEPresentation->SetActiveSlide(kEntrySlide);
    mWinnerAction = new AsyncImage(kPictures, nullptr);
    mWinnerActionOutline = new AsyncImage(kPictures, nullptr);
    mWinnerActionWhite = new AsyncImage(kPictures, nullptr);
    // QueuePictures uses the loaders without a null test and looks in the active slide, so it has
    // to come after the slide is set and the loaders are made.
    QueuePictures();
    if (info != nullptr && info->IsInDemoMode())
        SetShown(layout.Find<TLComponentInstance>(kEntrySlide, {WINNER_HANDLER_LAYER_NAME, "buttons"}), false);
}

void WinnerOverlay::QueuePictures()
{
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    const TLSlide* active = m_pFEPresentation->m_pActiveSlide;
    const char* slide = active != nullptr ? active->m_szName : kEntrySlide;
    // A team outside the table (no winner known) shows the layout's own pictures.
    const bool known = mWinningTeam >= 0 && mWinningTeam < 9;
    // The loaders, the image names and the columns of WINNER_TEXTURES share one order: picture,
    // outline, white.
    AsyncImage* const loaders[3] = {mWinnerAction, mWinnerActionOutline, mWinnerActionWhite};
    const char* const images[3] = {"action", "action_OUTLINE", "action_WHITE"};
    for (int i = 0; i < 3; ++i) {
        loaders[i]->mImageInstance = layout.Find<TLImageInstance>(slide, {WINNER_HANDLER_LAYER_NAME, images[i]});
        if (known && loaders[i]->mImageInstance != nullptr)
            loaders[i]->QueueLoad(WINNER_TEXTURES[mWinningTeam][i], false);
    }
}

void WinnerOverlay::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    for (AsyncImage* loader : {mWinnerAction, mWinnerActionOutline, mWinnerActionWhite})
        if (loader != nullptr)
            loader->Update(true);
    mInputDelay -= dt;
    const TLSlide* active = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    OverlayManager* overlays = OverlayManager::s_pInstance;
    // While the exit plays, A is not read again. mbSummaryPushed allows a single push, since this
    // overlay can be updated again before it is replaced.
    if (mDoingOutTransition) {
        if (!mbSummaryPushed && SlideAtEnd(active) && overlays != nullptr) {
            mbSummaryPushed = true;
            // The cast gives null when Push returns null or another kind of handler, and the
            // button state is then left alone.
            if (auto* summary = dynamic_cast<SummaryOverlay*>(overlays->Push(OVERLAY_SUMMARY, SCREEN_NOTHING, true)))
                summary->mButtonState = ButtonComponent::BS_A_ONLY;
        }
        return;
    }
    // SlideAtEnd is false for a null slide, so passing this test also means there is a
    // presentation to switch. The mWinnerAction test stands for all three loaders, which
    // SceneCreated makes together.
    if (g_pFEInput == nullptr || !g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false) || !SlideAtEnd(active) ||
        mInputDelay > 0.0f || mWinnerAction == nullptr)
        return;
    mDoingOutTransition = true;
    m_pFEPresentation->SetActiveSlide(kExitSlide);
    // Called after the slide change, so that the loaders move to the exit slide's images.
    QueuePictures();
}
