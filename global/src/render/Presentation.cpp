// The presentation director: entries, skips, letterbox, overlays, the goal's celebration and the natives.
#include "global/src/render/Presentation.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/GameStates.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/audio/Audio.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/pad/PadActions.h"
#include "global/src/render/NisPlayer.h"
#include "global/src/render/PresentationServices.h"
#include "global/src/render/ReplayChoreo.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/render/Wiper.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/CrowdManager.h"
#include "global/src/world/DrawableObject.h"
#include "global/src/world/Jumbotron.h"
#include "global/src/world/WorldManager.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr u32 kStackWords = 10;

// Compares the characters, not the pointers, since names come from literals, from script strings
// and from the mCurrentFunction buffer. Neither argument may be null, so Call and StartOverlay
// turn a null name away before they get here.
bool Is(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

u32 TaskState()
{
    return zkTaskManager::m_pInstance != nullptr ? zkTaskManager::m_pInstance->m_CurrState : 0;
}

// Paused: the in-game menu is open during the match (not the post-game menu).
bool IsPaused()
{
    // EntryEnded itself asks for GAMESTATE_INGAME_MENU after the closing entries, so the task
    // state alone does not mean a pause. Without the game-over test, Update would stop running the
    // script in that menu.
    return !g_presentationServices.IsGameOver() && TaskState() == GAMESTATE_INGAME_MENU;
}

// Asks for a task state unless it is current or the match is paused.
void RequestState(u32 state)
{
    // The pause test keeps a script native from pulling the match out of the open menu. EntryEnded
    // bypasses this helper and sets its states directly.
    if (TaskState() != state && !IsPaused())
        zkTaskManager::SetNextState(state);
}

f32 SimulationTime()
{
    return MatchClock::mSimulationTime;
}

} // namespace

Presentation::Presentation() : InterpreterCore(kStackWords) {}

Presentation::~Presentation()
{
    zkFree(mByteCode);
}

// The lambda runs once, on the first call. It starts "Idle" by hand instead of through Call, which
// would also reset the cut-scene player. mCurrentFunction is set before the script starts because
// Update and Call decide by that name whether an entry is running.
Presentation* Presentation::Instance()
{
    static Presentation* instance = [] {
        static Presentation presentation;
        presentation.LoadScript();
        std::snprintf(presentation.mCurrentFunction, sizeof(presentation.mCurrentFunction), "Idle");
        const u32 idle = zkStringHash("Idle");
        if (presentation.FunctionExists(idle))
            presentation.CallFunction(idle);
        else
            presentation.Finish();
        for (bool& allowed : presentation.mIsAllowedToSkip)
            allowed = true;
        return &presentation;
    }();
    return instance;
}

// The object owns the byte code and frees it here and in the destructor. Detach has to come before
// the free, so that the interpreter does not keep pointing into released memory while the new file
// is read.
void Presentation::LoadScript(const char* path)
{
    Detach();
    zkFree(mByteCode);
    mByteCode = LoadByteCodeFile(path, "the presentation script");
}

void Presentation::Reset()
{
    for (bool& allowed : mIsAllowedToSkip)
        allowed = true;
    // Nothing of the last game carries over: its waiting entry and its pending save highlight.
    mQueuedFunction = nullptr;
    mDelayAfterGreatSave = 0.0f;
    // "Idle" is exempt from queueing, so this cuts off a running entry at once. EntryEnded is not
    // involved, hence no kick-off, task state change or GE_PRESENTATION_ENDED results from a
    // reset.
    Call("Idle", "");
    NisPlayer::Instance()->Reset();
    ReplayChoreo::Instance()->Reset();
    ReplayManager::Instance()->Flush();
}

// Starts the script function called `name`, or holds it back while another entry runs. `filter` is
// the text that the names of the scenes loaded by this entry must contain; null counts as empty.
void Presentation::Call(const char* name, const char* filter)
{
    zkCallTrace::Record("Presentation::Call");
    if (name == nullptr)
        return;
    // One entry can wait, and a later request replaces it. With "GameBegin" running,
    // Call("EndOfGame", "") just stores the pointer, so the text must stay valid until EntryEnded
    // starts it. The filter is not stored: a queued entry starts with an empty one.
    if (!Is(mCurrentFunction, "Idle") && !Is(name, "Idle")) {
        mQueuedFunction = name;
        return;
    }
    std::snprintf(mCurrentFunction, sizeof(mCurrentFunction), "%s", name);
    // A skip or a half-done wipe of the previous entry must not leak into this one; a stale
    // mWipeRequested, for instance, would make the first Wipe native wait without asking for its
    // wipe. mByPassWasSkipped is left as it is, and BeginSkippable clears it.
    mSkipPressed = false;
    mInsideByPass = false;
    mByPassing = false;
    mInterruptWipe = nullptr;
    mUseInterruptWipe = nullptr;
    mWipeRequested = false;
    NisPlayer::Instance()->Reset();
    NisPlayer::Instance()->SetExtraNameFilter(filter != nullptr ? filter : "");
    const bool idle = Is(name, "Idle");
    if (!idle)
        zkPrintf("Presentation entry %s (%s)\n", mCurrentFunction, filter != nullptr ? filter : "");
    if (!idle && Config::Global().Get<bool>("no_presentation", false)) {
        // Nothing is presented: the entry ends as it starts.
        Finish();
        // The follow-up work still has to happen. "GameBegin" with nothing queued, for example,
        // moves the game to GS_KICKOFF, asks for GAMESTATE_PLAY and returns to "Idle", all inside
        // this call.
        EntryEnded();
        return;
    }
    const u32 hash = zkStringHash(mCurrentFunction);
    if (FunctionExists(hash)) {
        CallFunction(hash);
        return;
    }
    if (!idle)
        zkPrintf("Error: the presentation has no entry \"%s\"\n", mCurrentFunction);
    // A missing entry is treated like one that has run to its end: the next unpaused Update finds
    // the script finished and calls EntryEnded, so the match still moves on. For "Idle" that step
    // is left out.
    Finish();
}

// Decides what follows the entry that has just finished. All decisions read mCurrentFunction, so
// they must be made before Call("Idle", "") overwrites it.
void Presentation::EntryEnded()
{
    const bool highlight = Is(mCurrentFunction, "PlayHighlight");
    if (highlight && !mByPassWasSkipped) {
        Call("PlayHighlight", ""); // the reel goes on: queued, started below
    } else {
        // The prefix covers the three entries GoalScored can choose. This stands outside the queue
        // test below, so the kick-off state is set even when another entry is waiting. A match
        // that is already over keeps its state.
        if (std::strncmp(mCurrentFunction, "Goal", 4) == 0 && g_pGame != nullptr &&
            g_pGame->m_eGameState != cGame::GS_END_GAME)
            g_pGame->ChangeGameState(cGame::GS_KICKOFF);
        // With an entry waiting, the task state is left alone, and the match or the menu does not
        // come up between two entries. Otherwise the closing entries lead to the menu and the rest
        // lead back to play.
        if (mQueuedFunction == nullptr) {
            if (Is(mCurrentFunction, "EndOfGame") || highlight || Is(mCurrentFunction, "PlayCupThrophy")) {
                PostGameEvent(GE_PRESENTATION_ENDED);
                zkTaskManager::SetNextState(GAMESTATE_INGAME_MENU);
            } else {
                if (Is(mCurrentFunction, "GameBegin") && g_pGame != nullptr)
                    g_pGame->ChangeGameState(cGame::GS_KICKOFF);
                zkTaskManager::SetNextState(GAMESTATE_PLAY);
            }
        }
    }
    // Passing through "Idle" makes the next Call start its entry instead of queueing it again. The
    // waiting name is cleared first, because with "no_presentation" that Call re-enters
    // EntryEnded, which would find the same name and start it once more.
    Call("Idle", "");
    if (const char* queued = mQueuedFunction) {
        mQueuedFunction = nullptr;
        Call(queued, "");
    }
}

// Runs one frame: script, replay camera, skip buttons, end of entry, then drawing. The save delay,
// the letterbox and the overlay lie outside the pause test and also advance while the menu is
// open.
void Presentation::Update(f32 dt)
{
    zkCallTrace::Record("Presentation::Update", dt);
    if (mDelayAfterGreatSave > 0.0f) {
        mDelayAfterGreatSave -= dt;
        if (mDelayAfterGreatSave <= 0.0f) {
            ReplayChoreo::Instance()->SaveHighlight(HIGHLIGHT_QUALITY_SAVE);
            mDelayAfterGreatSave = 0.0f;
        }
    }
    const bool paused = IsPaused();
    if (!paused) {
        // Read before Run, so the skip test further down uses the state in which the frame began,
        // even when the script has just asked for another.
        const u32 state = TaskState();
        if (Is(mCurrentFunction, "GameBegin") && state != GAMESTATE_CUTSCENE)
            glDiscardFrame(1); // nothing of the bare field before the opening scene
        if (mWaitingForCharacterDirectionSince > 0.0f)
            mCharacterDirectionWaited += dt;
        Run();
        ReplayChoreo* choreo = ReplayChoreo::Instance();
        choreo->Update(dt);
        choreo->mCamera.UpdateTweakMode();

        // A press counts in a replay or cut-scene and is forgotten in other states. Once seen it
        // is kept, so a press made shortly before BeginSkippable takes effect as soon as the
        // script is inside the skippable part.
        if (state != GAMESTATE_REPLAY_PRESENTATION && state != GAMESTATE_CUTSCENE) {
            mSkipPressed = false;
        } else if (!mSkipPressed) {
            const bool anyone = Is(mCurrentFunction, "PlayHighlight");
            for (int c = 0; c < 4 && !mSkipPressed; ++c) {
                cGlobalPad* pad = cPadManager::GetPad(c);
                mSkipPressed = (mIsAllowedToSkip[c] || anyone) && pad != nullptr &&
                               pad->JustPressed(PAD_SKIP_PRESENTATION, true);
            }
        }
        // The script is not moved from here. It runs on from the next Run with the skip flag set,
        // and the natives that test Skipping() drop their work and waits until EndSkippable. The
        // interrupt wipe is handed over so that the next Wipe performed uses it in place of its
        // own name.
        if (mSkipPressed && mInsideByPass) {
            mByPassing = true;
            mSkipPressed = false;
            PostGameEvent(GE_PRESENTATION_SKIPPED);
            mUseInterruptWipe = mInterruptWipe;
            mInterruptWipe = nullptr;
        }
        // An "Idle" without its entry in the script is finished too, but it has nothing to end.
        if (IsFinished() && !Is(mCurrentFunction, "Idle"))
            EntryEnded();
        // Repeated on each unpaused idle frame, so a scene loaded while idle is dropped again. If
        // EntryEnded has just started a queued entry, the name is no longer "Idle" and that
        // entry's scenes survive.
        if (Is(mCurrentFunction, "Idle")) {
            NisPlayer::Instance()->Reset();
            ReplayChoreo::Instance()->Reset();
        }
    }
    Wiper::Instance()->Render(paused ? 0.0f : dt);
    NisPlayer::Instance()->Render();
    DrawLetterBox();
    UpdateOverlay(dt);
}

void Presentation::DrawLetterBox()
{
    // The fraction moves by a fixed step for each call, not by time, and is clamped because a step
    // can overshoot 0 or 1. It also moves on widescreen, where no bars are drawn. At 0.5 each bar
    // has half of kLetterBoxHeight, measured on a 640 by 480 screen.
    mDisplayLetterBox += mLetterBoxEnabled ? kLetterBoxStep : -kLetterBoxStep;
    mDisplayLetterBox = mDisplayLetterBox < 0.0f ? 0.0f : (mDisplayLetterBox > 1.0f ? 1.0f : mDisplayLetterBox);
    const GameInfoManager* info = GameInfoManager::s_pInstance;
    if (mDisplayLetterBox <= 0.0f || (info != nullptr && info->mUserInfo.mVisualOptions.mIsWidescreen))
        return;
    glSetDefaultState(false);
    glSetCurrentRasterState(glHandleizeRasterState());
    const f32 height = kLetterBoxHeight * mDisplayLetterBox;
    // One unit in front of the orthographic eye (its view looks down -z; a depth of +1 would lie behind it).
    constexpr f32 kDepth = -1.0f;
    glPoly2 bars[2];
    bars[0].SetupRectangle(0.0f, 0.0f, 640.0f, height, kDepth);
    bars[1].SetupRectangle(0.0f, 480.0f - height, 640.0f, height, kDepth);
    for (glPoly2& bar : bars) {
        bar.SetColour(zkColour{{0, 0, 0, 255}});
        bar.Attach(GLV_Transitions, 0, nullptr, 0xFFFFFFFFu);
    }
}

// Counts down the delay, shows the overlay, then counts down its length. StartOverlay("highlight",
// 0.5f, 30.0f) stays hidden for half a second, shows for thirty and is then stopped. A length of
// kOverlayUntilStopped is not counted.
void Presentation::UpdateOverlay(f32 dt)
{
    if (mOverlayToDisplay == kNoOverlay)
        return;
    if (!mOverlayDisplayed) {
        mOverlayDelay -= dt;
        if (mOverlayDelay <= 0.0f) {
            g_presentationServices.SetOverlayVisible(mOverlayToDisplay, true, false);
            mOverlayDelay = 0.0f;
            mOverlayDisplayed = true;
        }
    } else if (mOverlayDisplayLength != kOverlayUntilStopped) {
        mOverlayDisplayLength -= dt;
        if (mOverlayDisplayLength <= 0.0f)
            StopOverlay();
    }
}

// The four known names all show kOverlayGoal; they differ in what is prepared for it. An unknown
// or null name still stops the current overlay, while in mIsInVantors101Mode the call changes
// nothing at all.
void Presentation::StartOverlay(const char* name, f32 delay, f32 length)
{
    const GameInfoManager* info = GameInfoManager::s_pInstance;
    if (info != nullptr && info->mIsInVantors101Mode)
        return;
    StopOverlay();
    if (name == nullptr)
        return;
    const bool goal = Is(name, "goal"), highlight = Is(name, "highlight"), end = Is(name, "end"), cup = Is(name, "cup");
    if (!goal && !highlight && !end && !cup)
        return;
    mOverlayToDisplay = kOverlayGoal;
    mOverlayDelay = delay;
    mOverlayDisplayLength = length;
    mOverlayDisplayed = false;
    if (highlight) {
        const ReplayChoreo* choreo = ReplayChoreo::Instance();
        // Turns the index round so that the last highlight has number 0: with three highlights,
        // index 2 gives 0 and index 0 gives 2.
        g_presentationServices.SetHighlightNumber(choreo->NumHighlights() - 1 - choreo->mHighlightIndex);
    } else if (end) {
        g_presentationServices.DoMatchEndOverlay();
    } else if (cup) {
        g_presentationServices.DoCupWinOverlay();
    }
}

void Presentation::StopOverlay()
{
    zkCallTrace::Record("Presentation::StopOverlay");
    // An overlay still in its delay has not been made visible, so it is cancelled without telling
    // the service to hide it.
    if (mOverlayDisplayed && mOverlayToDisplay != kNoOverlay)
        g_presentationServices.SetOverlayVisible(mOverlayToDisplay, false, false);
    mOverlayDisplayed = false;
    mOverlayToDisplay = kNoOverlay;
    mOverlayDelay = 0.0f;
    mOverlayDisplayLength = 0.0f;
}

void Presentation::EventHandler(Event* event, void* param)
{
    static_cast<Presentation*>(param)->EventHandler(event);
}

void Presentation::EventHandler(Event* event)
{
    if (event == nullptr || g_pGame == nullptr)
        return;
    switch (event->m_uEventID) {
    case GE_DESIRE_CHANGED:
        mWaitingForCharacterDirectionSince = 0.0f;
        break;
    case GE_GOAL_SCORED:
        if (WorldManager::s_World != nullptr)
            WorldManager::s_World->StartHelperEffects("fx_goal_");
        if (Config::Global().Get<bool>("no_presentation", false)) {
            // A golden goal has ended the match: there is no kick-off after it.
            if (g_pGame->m_eGameState != cGame::GS_END_GAME)
                g_pGame->ChangeGameState(cGame::GS_KICKOFF);
            break;
        }
        GoalScored(event);
        break;
    case GE_GOALIE_SAVE:
        if (const GoalieSaveData* save = GetGameEventData<GoalieSaveData>(event))
            if (!save->IsSTS())
                mDelayAfterGreatSave = kGreatSaveDelay;
        break;
    default:
        break;
    }
}

void Presentation::GoalScored(Event* event)
{
    const GoalScoredData* goal = GetGameEventData<GoalScoredData>(event);
    if (goal == nullptr)
        return;
    const int side = goal->uTeamIndex != 0 ? 1 : 0;
    const int own = g_pTeams[side] != nullptr ? g_pTeams[side]->m_nScore : 0;
    const int other = g_pTeams[1 - side] != nullptr ? g_pTeams[1 - side]->m_nScore : 0;
    const bool overtime =
        g_pGame->m_eGameState == cGame::GS_OVERTIME || g_pGame->GetGameTime() >= g_pGame->m_fGameDuration;
    // Picks the mood of the celebration. For a goal worth 1, scores of 2 to 1 (lead taken) or 2 to
    // 2 (level) give "high", as does overtime. At 3 to 1 it is "low" in about four of five draws.
    const bool high = overtime || own - other == static_cast<int>(goal->uNumGoalsScored) || own == other;
    const char* filter = high ? "high" : (zkRandom(100, &zkDefaultSeed) < 80 ? "low" : "high");
    // Goal type 5 credits the scoring side's last toucher instead of pScorer. Either may be null,
    // in which case the captain's celebration stays chosen.
    const cPlayer* player = goal->uGoalType == 5 ? goal->pLastTouch[side] : goal->pScorer;
    const char* entry = "GoalCaptainCelebration";
    if (player != nullptr && !player->IsCaptain() && zkRandom(100, &zkDefaultSeed) < 80)
        entry = "GoalSidekickCelebration";
    // Only a "low" goal can go to the jumbotron. Outside the "high" cases that is 80% times 20%,
    // about 16% of goals, and half of those switch to the "high" filter after all.
    if (Is(filter, "low") && zkRandom(100, &zkDefaultSeed) < 20) {
        entry = "GoalJumbotron";
        if (zkRandom(100, &zkDefaultSeed) < 50)
            filter = "high";
    }
    Call(entry, filter);

    bool scoringSideControlled = false;
    for (int c = 0; c < 4; ++c)
        for (cCharacter* character : g_pCharacters) {
            // The cast gives null for an empty slot as well as for a character that is not a
            // cPlayer. A pad that controls nobody keeps its earlier permission; one on the
            // conceding side loses it.
            const cPlayer* p = dynamic_cast<const cPlayer*>(character);
            if (p == nullptr || p->m_pController != &AIPadManager::mAIPads[c])
                continue;
            const bool scoring = p->m_pTeam != nullptr && p->m_pTeam->m_nSide == side;
            mIsAllowedToSkip[c] = scoring;
            scoringSideControlled = scoringSideControlled || scoring;
        }
    // With no pad on the scoring side nobody could skip the celebration, so all four are allowed.
    if (!scoringSideControlled)
        for (bool& allowed : mIsAllowedToSkip)
            allowed = true;
}

// Runs one script native. Arguments come off the stack last first and are popped before any
// Skipping() test, so the stack stays level when the work is dropped. StopWithUndo is how a native
// waits: the script stops and the same call is made again on a later Run.
void Presentation::DoFunctionCall(u32 func)
{
    switch (func) {
    case 0: // BeginSkippable
        mByPassWasSkipped = false;
        mInsideByPass = true;
        break;
    case 1: // EndSkippable
        // Remembers the skip beyond the end of the skippable part, because EntryEnded reads it to
        // decide whether the highlight reel goes on.
        if (mByPassing)
            mByPassWasSkipped = true;
        mInsideByPass = false;
        mByPassing = false;
        break;
    case 2: // WaitForever
        // Tests no skip, so pressing the button does not get past it; the script function has to
        // be replaced by another one.
        StopWithUndo();
        break;
    case 3: // SetInterruptWipe name
        mInterruptWipe = PopString();
        break;
    case 4: { // LoadJumbotron kind
        const u32 kind = PopWord();
        Jumbotron::instance.m_AnimationClass = static_cast<eJumboType>(kind);
        Jumbotron::instance.BeginLoad();
        break;
    }
    case 5: { // LoadNis name target offset
        const u32 offset = PopWord();
        const u32 target = PopWord();
        const char* name = PopString();
        if (!Skipping())
            NisPlayer::Instance()->Load(name, static_cast<NisTarget>(target), static_cast<NisUseStadiumOffset>(offset));
        break;
    }
    case 6: { // StartAutoReplay type
        const s32 type = static_cast<s32>(PopWord());
        if (Skipping())
            break;
        RequestState(GAMESTATE_REPLAY_PRESENTATION);
        g_presentationServices.SetCurrentTextOverlaySlide(kSlideNameTextReplay);
        if (type == REPLAY_TYPE_HIGHLIGHT) {
            g_presentationServices.SetOverlayVisible(kOverlayText, false, false);
            // StartOverlay returns before its own stop in mIsInVantors101Mode, so this call is
            // what removes an old overlay there.
            StopOverlay();
            StartOverlay("highlight", 0.5f, 30.0f);
        } else {
            g_presentationServices.SetOverlayVisible(kOverlayText, true, false);
        }
        ReplayChoreo::Instance()->StartAutoReplay(type);
        break;
    }
    case 7: // PlayCharacterDirection
        if (Skipping())
            break;
        // Both clocks are set before the event is posted, so an answer arriving during the post
        // would not be overwritten.
        mWaitingForCharacterDirectionSince = SimulationTime();
        mCharacterDirectionWaited = 0.0f;
        NisPlayer::Instance()->PlayCharacterDirection();
        break;
    case 8: // PlayHighlights
        // Called from a running entry, this queues "PlayHighlight", which starts when that entry
        // ends.
        if (ReplayChoreo::Instance()->NumHighlights() > 0)
            Call("PlayHighlight", "");
        break;
    case 9: // PlayJumbotron
        Jumbotron::instance.BeginPlaying();
        break;
    case 10: // PlayNis
        if (Skipping())
            break;
        // Tried again on later runs until the scenes are read and the previous camera move is
        // over. The cut-scene state is requested after that, once there is something to show.
        if (!NisPlayer::Instance()->Play()) {
            StopWithUndo();
            break;
        }
        RequestState(GAMESTATE_CUTSCENE);
        break;
    case 11: { // PlayCupTrophyOrHighlights
        const StatsTracker* stats = StatsTracker::Exists() ? StatsTracker::Instance() : nullptr;
        if ((stats != nullptr && stats->mIsUserCupWinner) || Config::Global().Exists("gimme_cup_trophy")) {
            Call("PlayCupThrophy", "");
            StartOverlay("cup", 0.5f, kOverlayUntilStopped);
        } else if (ReplayChoreo::Instance()->NumHighlights() > 0) {
            Call("PlayHighlight", "");
        }
        break;
    }
    case 12: { // PlaySound name
        const char* name = PopString();
        if (!Skipping())
            Audio::PlayWorldSFXbyStr(name, 100.0f, 0.0f, false, false, nullptr, nullptr);
        break;
    }
    case 13: { // PlaySoundAtVolume name volume
        const f32 volume = PopFloat();
        const char* name = PopString();
        if (!Skipping())
            Audio::PlayWorldSFXbyStr(name, volume, 0.0f, false, false, nullptr, nullptr);
        break;
    }
    case 14: // four values, no effect
        // The words are taken off although unused; left behind, they would be popped as arguments
        // of a later native.
        for (int i = 0; i < 4; ++i)
            PopWord();
        break;
    case 15: { // RaiseNisEvent type param
        // Event 71 names its texts by their place in the cut-scene trigger script's strings, as a trigger does.
        const char* param = PopString();
        const char* type = PopString();
        if (NISData* data = PostGameEvent<NISData>(GE_NIS)) {
            const NisPlayer* nis = NisPlayer::Instance();
            data->Type = nis->FindTriggerText(type);
            data->Param = nis->FindTriggerText(param);
        }
        break;
    }
    case 16: // SaveGoalHighlight
        if (!Skipping())
            ReplayChoreo::Instance()->SaveHighlight(HIGHLIGHT_QUALITY_GOAL);
        break;
    case 17: { // SetCrowdState state
        const u32 state = PopWord();
        // The value comes from the script, so its range is tested before it becomes an
        // eCrowdState.
        if (state >= Crowd_NumStates) {
            Fault("crowd state %u is not one of the %d", state, Crowd_NumStates);
            break;
        }
        CrowdManager::Instance()->SetState(static_cast<eCrowdState>(state));
        break;
    }
    case 18: { // ShowCupTrophy visible
        const u32 visible = PopWord();
        const u32 hash = BasicStadium::GetCupTrophyHash();
        DrawableObject* trophy =
            hash != 0 && WorldManager::s_World != nullptr ? WorldManager::s_World->FindDrawableObject(hash) : nullptr;
        if (trophy != nullptr) {
            if (visible != 0)
                trophy->m_uObjectFlags |= eOF_VISIBLE;
            else
                trophy->m_uObjectFlags &= ~eOF_VISIBLE;
        }
        break;
    }
    case 19: { // StartOverlay name delay length
        // Popped in separate statements because C++ does not fix the order in which function
        // arguments are evaluated. Only the last remaining value, the name, is popped inside the
        // call.
        const f32 length = PopFloat();
        const f32 delay = PopFloat();
        StartOverlay(PopString(), delay, length);
        break;
    }
    case 20: // StopStreams
        Audio::StopStreaming();
        break;
    case 21: // StopJumbotron
        if (Jumbotron::instance.m_State == JState_Playing)
            Jumbotron::instance.StopPlaying();
        break;
    case 22: // StopOverlay
        StopOverlay();
        break;
    case 23: // one value, no effect
        PopWord();
        break;
    case 24: // ResetJumbotron
        if (Jumbotron::instance.m_State == JState_Playing)
            Jumbotron::instance.StopPlaying();
        Jumbotron::instance.Reset();
        break;
    case 25: // WaitForReplay
        if (!Skipping() && !ReplayChoreo::Instance()->Done())
            StopWithUndo();
        break;
    case 26: // WaitForCharacterDirection
        // Ends on whichever comes first: GE_DESIRE_CHANGED clearing the start time, or one of the
        // two clocks reaching the limit. The second counts frame time, so the script does not hang
        // when simulation time stands still.
        if (!Skipping() && mWaitingForCharacterDirectionSince > 0.0f &&
            SimulationTime() - mWaitingForCharacterDirectionSince < kCharacterDirectionWait &&
            mCharacterDirectionWaited < kCharacterDirectionWait)
            StopWithUndo();
        break;
    case 27: { // WaitForNisTimeLeft seconds
        const f32 seconds = PopFloat();
        // With an argument of 0.5 and two seconds left the script waits for another second and a
        // half. Without a camera move the time left is 0, so it goes straight on.
        if (!Skipping() && NisPlayer::Instance()->TimeLeft() > seconds)
            StopWithUndo();
        break;
    }
    case 28: { // Wipe name
        const char* name = PopString();
        if (Skipping())
            break;
        Wiper* wiper = Wiper::Instance();
        // The wipe is asked for once; the native then waits for its cut (a finished wipe is not started again).
        if (!mWipeRequested) {
            wiper->DoWipe(mUseInterruptWipe != nullptr ? mUseInterruptWipe : name);
            mWipeRequested = true;
        }
        // Goes on at the cut, not at the end of the wipe, so the script can change the picture
        // while it is covered. A wipe that is not in progress also lets it pass, which avoids
        // waiting for a cut that will not come.
        if (!wiper->CutHasOccured() && wiper->WipeInProgress()) {
            StopWithUndo();
            break;
        }
        // Cleared on the way out, so the next Wipe native asks for a wipe of its own, under its
        // own name.
        mWipeRequested = false;
        mUseInterruptWipe = nullptr;
        break;
    }
    default:
        UnknownNative(func);
        break;
    }
}
