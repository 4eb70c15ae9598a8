// The replay choreography: naming rule, highlights and the script's natives.
#include "global/src/render/ReplayChoreo.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/replay/Replay.h"
#include "global/src/ai/GameStates.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/audio/Audio.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/render/ReplayManager.h"

#include <cmath>
#include <cstdio>

// Chooses and runs the script that directs a replay, and keeps what is needed to show earlier
// goals and saves again. Goal and save events store the goal data and the camera's side;
// StartAutoReplay turns them into an entry name and calls that entry. Update then runs it each
// frame of the replay state, while its natives steer the camera, the playback and the sound.
// SaveHighlight copies the stored data, so it has to run before the next goal or save event
// replaces them.
const char* const kReplayGoalTypeNames[ReplayChoreo::kNumGoalTypes] = {
    "NORMAL_SHOT", "ONE_TIMER", "SHOOT_TO_SCORE", "DEFLECTION", "LOOSE_BALL", "OWN_GOAL", "CAPTAIN_SHOOT_TO_SCORE",
    "HIGHLIGHT"};
// The order is tied to the zone numbers chosen in CalcAutoReplayScriptName; entry 0 of depth and
// width is also the fallback zone.
const char* const kReplayDepthNames[ReplayChoreo::kNumZones] = {"MID", "CLOSE", "DEEP"};
const char* const kReplayWidthNames[ReplayChoreo::kNumZones] = {"CENTER", "FRONT", "BACK"};

namespace {

constexpr u32 kStackWords = 10;

// Also false while there is no task manager.
bool InReplayState()
{
    return zkTaskManager::m_pInstance != nullptr &&
           zkTaskManager::m_pInstance->m_CurrState == GAMESTATE_REPLAY_PRESENTATION;
}

} // namespace

ReplayChoreo::ReplayChoreo() : InterpreterCore(kStackWords) {}

ReplayChoreo::~ReplayChoreo()
{
    zkFree(mByteCode);
}

ReplayChoreo* ReplayChoreo::Instance()
{
    // The initializer runs once, so the highlights are flushed and the script is loaded before any
    // caller gets the pointer.
    static ReplayChoreo* instance = [] {
        static ReplayChoreo choreo;
        choreo.FlushHighlights();
        choreo.LoadScript();
        return &choreo;
    }();
    return instance;
}

void ReplayChoreo::EventHandler(Event* event, void* param)
{
    static_cast<ReplayChoreo*>(param)->EventHandler(event);
}

void ReplayChoreo::EventHandler(Event* event)
{
    if (event == nullptr || g_pGame == nullptr)
        return;
    if (event->m_uEventID == GE_GOAL_SCORED) {
        if (const GoalScoredData* goal = GetGameEventData<GoalScoredData>(event)) {
            mGoalScoredData = *goal;
            // The side of interest is the one scored against: team 0 scoring gives side 1.
            mCamera.SetSideOfInterest((goal->uTeamIndex + 1) % 2);
        }
    } else if (event->m_uEventID == GE_GOALIE_SAVE) {
        if (const GoalieSaveData* save = GetGameEventData<GoalieSaveData>(event)) {
            // A save without a goalie, or with one that has no team, counts as side 0.
            const cTeam* team = save->pGoalie != nullptr ? save->pGoalie->m_pTeam : nullptr;
            const int side = team != nullptr ? team->m_nSide : 0;
            mCamera.SetSideOfInterest(side);
            // The side facing the goalie is entered as the scoring team, so the script lookup
            // measures towards the goalie's goal: side 1 gives team 0.
            mGoalScoredData.uTeamIndex = static_cast<u8>((side + 1) % 2);
        }
    }
}

void ReplayChoreo::LoadScript(const char* path)
{
    // Detached before the old byte code is freed, so that the interpreter does not keep hold of
    // released memory.
    Detach();
    zkFree(mByteCode);
    mByteCode = LoadByteCodeFile(path, "the replay script");
    char name[128];
    for (int d = 0; d < kNumZones; ++d)
        for (int w = 0; w < kNumZones; ++w)
            for (int g = 0; g < kNumGoalTypes; ++g) {
                int v = 0;
                // Variants are counted from 0 up to the first gap: with _0, _1 and _3 in the
                // script the count is 2, and _3 is not chosen.
                for (; v < kMaxVariants; ++v) {
                    std::snprintf(name, sizeof(name), "%s_%s_%s_%d", kReplayGoalTypeNames[g], kReplayDepthNames[d],
                                  kReplayWidthNames[w], v);
                    if (!FunctionExists(zkStringHash(name)))
                        break;
                }
                mNumScripts[d][w][g] = v;
            }
}

// Builds type_depth_width_variant from the last stored goal, falling back to more general entries
// where the script has none. The type argument is unused.
void ReplayChoreo::CalcAutoReplayScriptName(s32, char* out, u32 size)
{
    const GoalScoredData& goal = mGoalScoredData;
    // Shifts y so that the field runs from 0 to its width. With a half width of 10, a shot at y =
    // 4 becomes 14, above 13.2, so BACK; y = -4 becomes 6, below 6.6, so FRONT; y = 0 stays
    // CENTER.
    const f32 width = 2.0f * cField::mv3FieldPosition.y;
    const f32 y = goal.v3ShotPosition.y + 0.5f * width;
    int w = 0;
    if (y > 0.66f * width)
        w = 2;
    else if (y < 0.33f * width)
        w = 1;
    // The scoring team's goal line, negated, stands for the goal shot at; the distance is taken
    // along x alone. With goalX = 30, a shot from x = 25 is 5 away, below 9.9, so CLOSE; from x =
    // 5 it is 25 away, above 19.8, so DEEP.
    const f32 goalX = -cField::GetGoalLineX(static_cast<int>(goal.uTeamIndex));
    const f32 s = std::fabs(goalX - goal.v3ShotPosition.x);
    int d = 0;
    if (s < 0.33f * std::fabs(goalX))
        d = 1;
    if (s > 0.66f * std::fabs(goalX))
        d = 2;
    // An unknown goal type is treated as NORMAL_SHOT.
    int g = goal.uGoalType < kNumGoalTypes ? goal.uGoalType : 0;
    // Tries the exact zones, then the width at CENTER, then the depth at MID, then both, and only
    // then repeats with NORMAL_SHOT and the original zones. It ends because type 0 leaves the loop
    // even when nothing was found.
    for (;;) {
        if (mNumScripts[d][w][g] > 0)
            break;
        if (mNumScripts[d][0][g] > 0) {
            w = 0;
            break;
        }
        if (mNumScripts[0][w][g] > 0) {
            d = 0;
            break;
        }
        if (mNumScripts[0][0][g] > 0 || g == 0) {
            d = 0;
            w = 0;
            break;
        }
        g = 0;
    }
    // With no entry at all the count is 0, and the name gets variant 0 without asking zkRandom for
    // a number below 0.
    const s32 count = mNumScripts[d][w][g];
    const u32 variant = count > 0 ? zkRandom(static_cast<u32>(count), &zkDefaultSeed) : 0;
    std::snprintf(out, size, "%s_%s_%s_%u", kReplayGoalTypeNames[g], kReplayDepthNames[d], kReplayWidthNames[w],
                  variant);
}

// Refreshes both cached pointers; false means there is no recording, and mReplay must not be used.
bool ReplayChoreo::FetchReplay()
{
    mReplayManager = ReplayManager::Instance();
    mReplay = mReplayManager->mReplay;
    return mReplay != nullptr;
}

void ReplayChoreo::StartAutoReplay(s32 type)
{
    const bool haveReplay = FetchReplay();
    // Pushed only when absent, so a second replay does not put the camera on the stack twice.
    if (!cCameraManager::HasCamera(&mCamera)) {
        mCamera.mNoDampenForOneUpdate = true;
        cCameraManager::PushCamera(&mCamera);
    }
    // Clears a RunFor left over from an interrupted script; otherwise the new script's first
    // RunFor would take over the old remaining time.
    mRunningFor = false;
    mRunForTimeLeft = 0.0f;
    if (type == REPLAY_TYPE_HIGHLIGHT) {
        // Nothing locked: there is nothing to show, and the reel count below would divide by zero.
        const int reel = haveReplay ? mReplay->PlayNextReel() : 0;
        const int locked = haveReplay ? mReplay->NumReels() - 1 : 0;
        if (reel <= 0 || reel >= kNumHighlights || locked <= 0) {
            Finish();
            return;
        }
        mCamera.SetSideOfInterest(mHighlights[reel].mSideOfInterest);
        mGoalScoredData = mHighlights[reel].mGoalScoredData;
        // Wraps the last reel to 0: with 3 locked reels, reels 1, 2 and 3 give 1, 2 and 0.
        mHighlightIndex = reel % locked;
    } else if (haveReplay) {
        mReplay->mReelIdx = 0;
    }
    CalcAutoReplayScriptName(type, mScriptName, sizeof(mScriptName));
    CallFunction(zkStringHash(mScriptName));
}

void ReplayChoreo::SaveHighlight(s32 quality)
{
    if (g_kiosk_Build || !FetchReplay())
        return;
    const int reel = mReplay->LockReel(quality == HIGHLIGHT_QUALITY_SAVE ? kSaveSeconds : kGoalSeconds, quality);
    // A failed lock (reel 0) keeps nothing: slot 0 is the live reel's and is never shown.
    if (reel <= 0 || reel >= kNumHighlights)
        return;
    mHighlights[reel].mGoalScoredData = mGoalScoredData;
    mHighlights[reel].mSideOfInterest = mCamera.mSideOfInterest;
}

// One reel is the live one and does not count; without a recording the answer is 0.
s32 ReplayChoreo::NumHighlights() const
{
    const Replay* replay = ReplayManager::Instance()->mReplay;
    return replay != nullptr ? replay->NumReels() - 1 : 0;
}

// Resets only the stored sides; the goal data and the recording's locked reels are left alone.
void ReplayChoreo::FlushHighlights()
{
    zkCallTrace::Record("ReplayChoreo::FlushHighlights");
    for (Highlight& h : mHighlights)
        h.mSideOfInterest = -1;
}

// A finished script counts as done only while the replay state is still current.
bool ReplayChoreo::Done() const
{
    return IsFinished() && InReplayState();
}

void ReplayChoreo::Update(f32 dt)
{
    if (!InReplayState())
        return;
    // Counted down before the script runs, so a waiting RunFor sees this frame's time. The camera
    // is updated last, to take in what the natives just set.
    if (mRunningFor)
        mRunForTimeLeft -= dt;
    Run();
    mCamera.ManualUpdate(dt);
}

// Takes the camera off the stack but keeps the stored highlights.
void ReplayChoreo::Reset()
{
    zkCallTrace::Record("ReplayChoreo::Reset");
    mHighlightIndex = 0;
    cCameraManager::Remove(&mCamera);
}

// Parameters lie on a stack, so a native with two of them pops the last one first; swapping the
// pops would swap the values.
void ReplayChoreo::DoFunctionCall(u32 func)
{
    switch (func) {
    case 0: // AddCameraFocus bits
        mCamera.mFocus |= PopWord();
        break;
    case 1: // FilterDown seconds
    case 2: { // FilterUp seconds
        const f32 seconds = PopFloat();
        const GameTweaks& t = GameTweaksOrDefaults();
        if (func == 1)
            Audio::FadeFilter(t.fFadeFilterFreqMax, t.fFadeFilterFreqMin, seconds, 0.0f);
        else
            Audio::FadeFilter(t.fFadeFilterFreqMin, t.fFadeFilterFreqMax, seconds, 0.0f);
        break;
    }
    case 3: // FreezeCamera
        mCamera.mFrozen = true;
        break;
    case 4: // PlaySound name
        Audio::PlayWorldSFXbyStr(PopString(), 100.0f, 0.0f, false, false, nullptr, nullptr);
        break;
    case 5: { // PlaySoundAtVolume name volume
        const f32 volume = PopFloat();
        Audio::PlayWorldSFXbyStr(PopString(), volume, 0.0f, false, false, nullptr, nullptr);
        break;
    }
    case 6: { // SeekToEvent bits offset
        const f32 offset = PopFloat();
        const u32 bits = PopWord();
        if (!FetchReplay())
            break;
        f32 time = mReplay->TimeOfLastOccurence(bits) + offset;
        const f32 end = mReplay->EndTime();
        // Limits how much is left to play. If kMaxSeekLeft were 6, with the end at 20, a wanted
        // time of 10 would become 14.
        if (end - time > kMaxSeekLeft)
            time = end - kMaxSeekLeft;
        mReplayManager->SetCurrentTime(time);
        break;
    }
    case 7: { // RunFor seconds
        const f32 seconds = PopFloat();
        // The native is run again every frame until its time is up, and only the first run may set
        // the timer. For 0.1 seconds at 0.04 a frame it sees 0.1, 0.06, 0.02 and -0.02, and the
        // script goes on at the fourth run.
        if (!mRunningFor) {
            mRunForTimeLeft = seconds;
            mRunningFor = true;
        }
        if (mRunForTimeLeft > 0.0f) {
            StopWithUndo();
            break;
        }
        mRunningFor = false;
        mRunForTimeLeft = 0.0f;
        break;
    }
    case 8: { // WaitForEvent bits offset
        const f32 offset = PopFloat();
        const u32 bits = PopWord();
        // Repeats in the same way until playback reaches the event's time plus the offset; without
        // a recording it does not wait.
        if (FetchReplay() && mReplayManager->mTime < mReplay->TimeOfLastOccurence(bits) + offset)
            StopWithUndo();
        break;
    }
    case 9: { // CutTo position
        const u32 position = PopWord();
        // Checked before the cast, so a bad number from the script faults and leaves the camera as
        // it was.
        if (position >= REPLAY_CAMERA_POSITION_NUM_POSITIONS) {
            Fault("replay camera position %u is not one of the %d", position, REPLAY_CAMERA_POSITION_NUM_POSITIONS);
            break;
        }
        mCamera.CutTo(static_cast<ReplayCameraPosition>(position));
        break;
    }
    case 10: // SetCameraFocus bits
        mCamera.mFocus = PopWord();
        break;
    case 11: // SetFov degrees
        mCamera.mFov = PopFloat();
        // A fixed value ends a running change; SetFovChange must therefore come after SetFov in a
        // script. SetSpeed and SetSpeedChange work alike.
        mCamera.mDeltaFov = 0.0f;
        break;
    case 12: // SetSpeed speed
        ReplayManager::Instance()->mSpeed = PopFloat();
        ReplayManager::Instance()->mSpeedUp = 0.0f;
        break;
    case 13: // SetFovChange degrees a second
        mCamera.mDeltaFov = PopFloat();
        break;
    case 14: // SetSpeedChange per second
        ReplayManager::Instance()->mSpeedUp = PopFloat();
        break;
    case 15: // StopSound name
        Audio::StopWorldSFXbyStr(PopString());
        break;
    default:
        UnknownNative(func);
        break;
    }
}
