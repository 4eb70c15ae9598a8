// The overlay stack.
#include "global/src/fe/overlay/OverlayManager.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "global/src/ai/GameStates.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/overlay/FEInGameMessengerManager.h"
#include "global/src/fe/overlay/HUDOverlay.h"
#include "global/src/fe/overlay/SummaryOverlay.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/render/PresentationHandlers.h"

// Turns match events and game-state changes into what the overlays show. FEEventHandler slides the
// HUD, passes scores on to it and pushes the closing screens, while HandleStateTransition hides
// and restores stacked overlays by their masks. A HUD slide happens at once through SlideHUDIn and
// SlideHUDOut, or later when Update has run down mHUDDelay. mIsHUDSlideIn remembers which way the
// HUD last went, and two file-level flags carry a goal or slow motion from one event to a later
// one.
void (*OverlayManager::s_pRequestConsoleReset)() = nullptr;

namespace {

// Set by a goal and cleared when the kick-off reset is done; in between, the end of a
// shoot-to-score does not bring the HUD back.
bool isGoalScored = false;
// Set when slow motion starts and cleared at the end of a perfect pass, which brings the HUD back
// only if this was set.
bool isSlowMotionOn = false;

u32 CurrentTaskState()
{
    return zkTaskManager::m_pInstance != nullptr ? zkTaskManager::m_pInstance->m_CurrState : 0;
}

// Looked up afresh on each use and null when the HUD is not loaded, so callers test the result.
HUDOverlay* LiveHud()
{
    return dynamic_cast<HUDOverlay*>(OverlayManager::FindLoadedHandler(OVERLAY_HUD));
}

bool InDemoMode()
{
    return GameInfoManager::s_pInstance != nullptr && GameInfoManager::s_pInstance->IsInDemoMode();
}

// The match is the final of a cup or tournament, or the super team's match that follows a final.
bool IsCupFinal()
{
    const GameInfoManager* info = GameInfoManager::s_pInstance;
    if (info == nullptr || !info->IsInCupOrTournamentMode())
        return false;
    const s16 round = info->GetCurrentRoundNumber();
    return round == BaseCup::kRoundFinal || round == BaseCup::kRoundSuperTeamMatch;
}

} // namespace

OverlayManager::~OverlayManager()
{
    DestroyMessengerManager();
}

// Keeps the text overlay's pointer so that caption requests need no lookup. The static_cast relies
// on OVERLAY_TEXT being created as an InGameTextOverlay; a failed push leaves the earlier pointer
// in place.
BaseSceneHandler* OverlayManager::Push(SceneList scene, ScreenMovement movement, bool replaceTop)
{
    BaseSceneHandler* handler = BaseGameSceneManager::Push(scene, movement, replaceTop);
    if (scene == OVERLAY_TEXT && handler != nullptr)
        mInGameTextOverlay = static_cast<InGameTextOverlay*>(handler);
    return handler;
}

void OverlayManager::SetCurrentTextOverlaySlide(OverlaySlideName slide)
{
    if (mInGameTextOverlay != nullptr)
        mInGameTextOverlay->SetSlide(slide);
}

// Scenes are found by the lower-case hash of their file name, so the name from GetFileName must be
// the one the scene was loaded under.
BaseSceneHandler* OverlayManager::FindLoadedHandler(SceneList scene)
{
    if (FESceneManager::s_pInstance == nullptr)
        return nullptr;
    const u32 hash = zkStringLowerHash(GetFileName(scene).c_str());
    return FESceneManager::s_pInstance->GetSceneHandler(hash);
}

// In demo mode requests for anything but the HUD are dropped, even with force, which only skips
// the mask test. A request the mask refuses is not remembered: mWasLastVisible stays as it was.
void OverlayManager::SetVisible(SceneList scene, bool visible, bool force)
{
    if (InDemoMode() && scene != OVERLAY_HUD)
        return;
    BaseSceneHandler* handler = FindLoadedHandler(scene);
    if (handler == nullptr)
        return;
    // A screen that is no overlay may be visible in every state.
    const auto* overlay = dynamic_cast<const BaseOverlayHandler*>(handler);
    const u32 mask = overlay != nullptr ? overlay->mVisibilityMask : 0xFFFFFFFFu;
    if (force || (mask & CurrentTaskState()) != 0)
        handler->SetVisible(visible);
}

void OverlayManager::HandleStateTransition(u32, u32 to)
{
    for (s32 i = 0; i < mCurrentStackDepth; ++i) {
        if (!IsOverlayScene(m_sceneStack[i]) || mBaseSceneHandlerStack[i] == nullptr)
            continue;
        auto* overlay = dynamic_cast<BaseOverlayHandler*>(mBaseSceneHandlerStack[i]);
        if (overlay == nullptr)
            continue;
        if ((overlay->mVisibilityMask & to) != 0) {
            if (overlay->mWasLastVisible)
                overlay->SetVisible(true);
        } else {
            // Saved before hiding, since m_bVisible no longer tells afterwards whether the overlay
            // had been on show.
            overlay->mWasLastVisible = overlay->m_bVisible;
            overlay->SetVisible(false);
        }
    }
}

// A direct slide cancels any delayed one, even when the HUD is already in. The early return keeps
// a repeated call from restarting the slide's clock.
void OverlayManager::SlideHUDIn()
{
    mHUDDelay = 0.0f;
    if (mIsHUDSlideIn)
        return;
    if (HUDOverlay* hud = LiveHud())
        hud->SetSlideIn();
    mIsHUDSlideIn = true;
}

void OverlayManager::SlideHUDOut()
{
    mHUDDelay = 0.0f;
    if (!mIsHUDSlideIn)
        return;
    if (HUDOverlay* hud = LiveHud())
        hud->SetSlideOut();
    mIsHUDSlideIn = false;
}

void OverlayManager::Update(f32 dt)
{
    if (mIGMessengerManager != nullptr)
        mIGMessengerManager->Update(dt);
    // The delay runs only during play, so it stands still in other states. With 0.25 s left and
    // steps of 0.1 s it goes 0.15, 0.05, -0.05 and the slide starts on the third update. Zero
    // means nothing is pending.
    if (mHUDDelay > 0.0f && CurrentTaskState() == GAMESTATE_PLAY) {
        mHUDDelay -= dt;
        if (mHUDDelay <= 0.0f) {
            mHUDDelay = 0.0f;
            if (mDoHUDSlideIn)
                SlideHUDIn();
            else
                SlideHUDOut();
        }
    }
}

void OverlayManager::DestroyMessengerManager()
{
    delete mIGMessengerManager;
    // Update tests this pointer, and a second call then deletes null, which does nothing.
    mIGMessengerManager = nullptr;
}

void OverlayManager::FEEventHandler(Event* event, void*)
{
    OverlayManager* self = s_pInstance;
    if (event == nullptr || self == nullptr || CurrentTaskState() == GAMESTATE_FRONT_END)
        return;
    switch (event->m_uEventID) {
    case GE_PRESENTATION_ENDED: {
        // A kiosk demo ends here: it asks for the console reset, if a handler is installed, and
        // skips the music and the closing screens.
        if (g_kiosk_Build && InDemoMode()) {
            if (s_pRequestConsoleReset != nullptr)
                s_pRequestConsoleReset();
            return;
        }
        AudioLoader::StartFEStream("FE_Game_Over", true, "Music");
        // A cup's final first shows its winner, whose screen gives way to the summary.
        if (IsCupFinal())
            self->Push(OVERLAY_WINNER, SCREEN_NOTHING, false);
        else if (auto* summary = dynamic_cast<SummaryOverlay*>(self->Push(OVERLAY_SUMMARY, SCREEN_NOTHING, false)))
            summary->mButtonState = ButtonComponent::BS_A_ONLY;
        self->SlideHUDOut();
        Presentation::Instance()->StopOverlay();
        if (HUDOverlay* hud = LiveHud())
            hud->ResetScores();
        break;
    }
    case GE_GOAL_SCORED: {
        isGoalScored = true;
        // The two shoot-to-score goal types leave the HUD's slide alone, as does an event without
        // goal data. UpdateScore below only sets the new targets; the count-up waits for
        // DisplayNewScore at the kick-off reset.
        if (const GoalScoredData* goal = GetGameEventData<GoalScoredData>(event))
            if (goal->uGoalType != SHOOT_TO_SCORE && goal->uGoalType != CAPTAIN_SHOOT_TO_SCORE)
                self->SlideHUDOut();
        if (HUDOverlay* hud = LiveHud())
            hud->UpdateScore();
        break;
    }
    case GE_KICKOFF_RESET_DONE:
        // Shown directly on the handler, so neither the mask nor the game state can refuse it as
        // they could in SetVisible.
        if (BaseSceneHandler* hud = FindLoadedHandler(OVERLAY_HUD))
            hud->SetVisible(true);
        // Replaces any delay still running; the HUD slides in after a quarter second of play.
        self->mHUDDelay = 0.25f;
        self->mDoHUDSlideIn = true;
        isGoalScored = false;
        if (HUDOverlay* hud = LiveHud())
            hud->DisplayNewScore();
        break;
    case GE_KICKOFF_READY:
        if (!InDemoMode())
            self->SetVisible(OVERLAY_TEXT, false, false);
        break;
    case GE_SHOOT_TO_SCORE_BEGINS:
    case GE_SLOW_MOTION_STARTS:
        // Both events send the HUD out, but only slow motion sets the flag that
        // GE_PERFECT_PASS_OVER checks.
        if (event->m_uEventID == GE_SLOW_MOTION_STARTS)
            isSlowMotionOn = true;
        self->SlideHUDOut();
        break;
    case GE_SHOOT_TO_SCORE_OVER:
        if (!isGoalScored)
            self->SlideHUDIn();
        break;
    case GE_PERFECT_PASS_OVER:
        if (isSlowMotionOn) {
            // The HUD returns one second of play later, unless another slide or a kick-off reset
            // replaces the delay first.
            self->mHUDDelay = 1.0f;
            self->mDoHUDSlideIn = true;
        }
        isSlowMotionOn = false;
        break;
    default:
        break;
    }
}
