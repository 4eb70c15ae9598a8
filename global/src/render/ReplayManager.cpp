// The replay manager.
#include "global/src/render/ReplayManager.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkMemoryQx.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/ai/GameStates.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/pad/PadActions.h"

#include <utility>

namespace {

// Gives 0 while no task manager exists, so callers can compare the result with a state without a
// null check of their own.
u32 GameState()
{
    const zkTaskManager* tasks = zkTaskManager::m_pInstance;
    return tasks != nullptr ? tasks->m_CurrState : 0;
}

// A menu opened over a cut-scene still counts as the cut-scene, so RenderSnapshotAt keeps drawing
// the latest snapshot unblended behind the menu.
bool CutsceneShowing()
{
    const zkTaskManager* tasks = zkTaskManager::m_pInstance;
    return tasks != nullptr && (tasks->m_CurrState == GAMESTATE_CUTSCENE ||
                                (tasks->m_CurrState == GAMESTATE_INGAME_MENU &&
                                 tasks->m_PrevState == GAMESTATE_CUTSCENE));
}

// Effects name the skeletons they ride on by character index: 0-9 the match's characters, 10 and 11 the two
// hazards. Recording finds the index from the live characters or any snapshot's drawables; loading attaches
// the effect to the pose of the snapshot the effects are read into (the earlier one of the pair).
constexpr s32 kSnapjawIndex = RenderSnapshot::kNumCharacters;
// Index 11, the last valid one. IndexOfPose loops up to and including it, so another drawable
// needs a change here and in DrawableOfIndex.
constexpr s32 kVorgathIndex = RenderSnapshot::kNumCharacters + 1;

// Indices outside 0-11 give null, and that includes the -1 that IndexOfPose returns for an unknown
// pose.
DrawableCharacter* DrawableOfIndex(RenderSnapshot& s, s32 index)
{
    if (index >= 0 && index < RenderSnapshot::kNumCharacters)
        return &s.mCharacters[index];
    if (index == kSnapjawIndex)
        return &s.mSnapjaw;
    if (index == kVorgathIndex)
        return &s.mVorgath;
    return nullptr;
}

// Live characters are tried first, then all three snapshots. The hazards at 10 and 11 have no
// place in the character loop, so they are found through the snapshots' drawables alone.
s32 IndexOfPose(const cPoseAccumulator* pose)
{
    for (s32 i = 0; i < RenderSnapshot::kNumCharacters; ++i)
        if (g_pCharacters[i] != nullptr && g_pCharacters[i]->m_pPoseAccumulator == pose)
            return i;
    for (RenderSnapshot& s : ReplayManager::Instance()->mSnapshots)
        for (s32 i = 0; i <= kVorgathIndex; ++i)
            if (DrawableOfIndex(s, i)->mPoseAccumulator == pose)
                return i;
    return -1;
}

// mPrevious is looked up on each call, because GrabSnapshot swaps the two pointers and a
// remembered snapshot would go stale.
cPoseAccumulator* PoseOfIndex(s32 index)
{
    const DrawableCharacter* c = DrawableOfIndex(*ReplayManager::Instance()->mPrevious, index);
    return c != nullptr ? c->mPoseAccumulator : nullptr;
}

// Controllers are matched against the ten live characters alone, not the snapshots. One that
// belongs to none of them is recorded as -1, which ControllerOfIndex turns back into null.
s32 IndexOfController(const cPN_SAnimController* controller)
{
    for (s32 i = 0; i < RenderSnapshot::kNumCharacters; ++i)
        if (g_pCharacters[i] != nullptr && g_pCharacters[i]->m_pCurrentAnimController == controller)
            return i;
    return -1;
}

const cPN_SAnimController* ControllerOfIndex(s32 index)
{
    return index >= 0 && index < RenderSnapshot::kNumCharacters && g_pCharacters[index] != nullptr
               ? g_pCharacters[index]->m_pCurrentAnimController
               : nullptr;
}

} // namespace

ReplayManager::ReplayManager()
{
    fxReplayPoses poses;
    poses.IndexOfPose = IndexOfPose;
    poses.PoseOfIndex = PoseOfIndex;
    poses.IndexOfController = IndexOfController;
    poses.ControllerOfIndex = ControllerOfIndex;
    // IndexOfPose and PoseOfIndex call Instance() themselves, so they must not run until this
    // constructor has returned: the static object is still being made here.
    EmissionManager::SetReplayPoses(poses);
}

void ReplayManager::EventHandler(Event* event, void* param)
{
    if (event != nullptr && param != nullptr)
        static_cast<ReplayManager*>(param)->EventHandler(event);
}

// Bits are OR-ed together until GrabSnapshot records a step, so several events between two steps
// end up in one word and a repeated event leaves no extra trace.
void ReplayManager::EventHandler(Event* event)
{
    switch (event->m_uEventID) {
    case GE_GOAL_SCORED:
        mEvents |= REPLAY_EVENT_BALL_IN_NET;
        break;
    case GE_BALL_RECEIVED:
        mEvents |= REPLAY_EVENT_RECEIVE_BALL;
        break;
    case GE_PASS:
        mEvents |= REPLAY_EVENT_PASS_BALL;
        break;
    case GE_GOALIE_SAVE:
        mEvents |= REPLAY_EVENT_GOALIE_SAVE | REPLAY_EVENT_BALL_IN_NET;
        break;
    case GE_SHOT:
        mEvents |= REPLAY_EVENT_SHOT_AT_GOAL;
        break;
    default:
        break;
    }
}

ReplayManager* ReplayManager::Instance()
{
    static ReplayManager instance;
    return &instance;
}

void ReplayManager::Initialize()
{
    zkCallTrace::Record("ReplayManager::Initialize");
    if (mMemory == nullptr)
        mMemory = zkVirtualAlloc(kMemorySize, false);
    // The block is allocated once and reused by a second call. The old recording goes before a new
    // one is laid over the same memory.
    delete mReplay;
    mReplay = new Replay(mMemory, static_cast<s32>(kMemorySize), kMaxFrameSize);
    mTime = 0.0f;
}

void ReplayManager::InitializeSnapshots()
{
    zkCallTrace::Record("ReplayManager::InitializeSnapshots");
    for (RenderSnapshot& s : mSnapshots)
        s.Initialize();
}

void ReplayManager::Uninitialize()
{
    zkCallTrace::Record("ReplayManager::Uninitialize");
    // The recording was built on the block, so it is deleted before the block is freed.
    delete mReplay;
    mReplay = nullptr;
    zkVirtualFree(mMemory);
    mMemory = nullptr;
    // The drawables name characters and nets that go with the match.
    for (RenderSnapshot& s : mSnapshots) {
        s.Free();
        s.Invalidate();
    }
    mRender = nullptr;
}

void ReplayManager::GrabSnapshot()
{
    zkCallTrace::Record("ReplayManager::GrabSnapshot");
    // Only the pointers change places: the last grab becomes the earlier snapshot and the older
    // one is overwritten by the new grab.
    std::swap(mCurrent, mPrevious);
    mCurrent->Grab();
    // Outside play nothing is recorded and mEvents is kept, so events that arrive then go with the
    // first step recorded afterwards.
    if (GameState() == GAMESTATE_PLAY && mReplay != nullptr) {
        // The time stamp follows the recording's own end, not a clock, so a break in play leaves
        // no gap. With an end of 12.00 and a tick of 0.02 the step is stored at 12.02.
        mReplay->Record(mReplay->EndTime() + g_fSimulationTick, *mCurrent, mEvents);
        mEvents = 0;
    }
}

void ReplayManager::ResetSnapshots()
{
    zkCallTrace::Record("ReplayManager::ResetSnapshots");
    for (RenderSnapshot& s : mSnapshots)
        s.Invalidate();
    // One grab fills mCurrent alone. mPrevious stays invalid until the next step, so a frame drawn
    // before then is not blended with a picture from before the reset.
    GrabSnapshot();
}

void ReplayManager::Flush()
{
    zkCallTrace::Record("ReplayManager::Flush");
    if (mReplay != nullptr) {
        delete mReplay;
        // The new recording takes over the same block. In play the grab below becomes its first
        // step and carries any event bits still pending, as mEvents is not cleared here.
        mReplay = new Replay(mMemory, static_cast<s32>(kMemorySize), kMaxFrameSize);
    }
    for (RenderSnapshot& s : mSnapshots)
        s.Invalidate();
    GrabSnapshot();
}

void ReplayManager::PrepareForRecording()
{
    zkCallTrace::Record("ReplayManager::PrepareForRecording");
    cCameraManager::Remove(&mDebugCamera);
    if (mReplay != nullptr) {
        // Recording goes on at the end of the live recording, whichever reel was played.
        mReplay->mReelIdx = 0;
        // The end is read after the switch to reel 0. Read before it, the time would come from the
        // highlight that was just played.
        mTime = mReplay->EndTime();
    }
    mPrevious->Invalidate();
    mCurrent->Invalidate();
    mRender = nullptr;
}

void ReplayManager::SetCurrentTime(float time)
{
    if (mReplay == nullptr)
        return;
    const float begin = mReplay->BeginTime();
    const float end = mReplay->EndTime();
    // For a reel from 4.0 to 8.0, a request for 9.5 gives 8.0 and one for 3.0 gives 4.0.
    mTime = time < begin ? begin : (time > end ? end : time);
}

RenderSnapshot* ReplayManager::GetCurrentRenderSnapshot()
{
    if (mRender != nullptr)
        return mRender;
    return mCurrent->mValid ? mCurrent : nullptr;
}

u32 ReplayManager::suReplayFramesPlayed = 0;

// Loads the recorded frames around mTime into the same two snapshots that live play uses and
// passes mBlend for their weights, so the weights RenderSnapshotAt set from the clock do not apply
// to a replay.
void ReplayManager::Play()
{
    if (mReplay != nullptr)
        mReplay->Play(mTime, *mPrevious, *mCurrent, mBlend);
}

void ReplayManager::UpdateScrubbing(u32 state)
{
    // The setting is looked up once and kept as 0 or 1, so a later change to the configuration has
    // no effect.
    if (mDebugReplayEnabled < 0)
        mDebugReplayEnabled = Config::Global().Get<bool>("debug_replay_in_release", false) ? 1 : 0;
    cGlobalPad* pad = cPadManager::GetPad(0);
    if (mDebugReplayEnabled == 1 && !g_bTweaking && pad != nullptr && pad->JustPressed(PAD_ENTER_REPLAY, true)) {
        if (state == GAMESTATE_DEBUG_REPLAY) {
            zkTaskManager::SetNextState(GAMESTATE_PLAY);
        } else if (state == GAMESTATE_PLAY && mReplay != nullptr) {
            // Scrubbing starts at the newest recorded moment, from where the reverse trigger leads
            // back.
            mTime = mReplay->EndTime();
            zkTaskManager::SetNextState(GAMESTATE_DEBUG_REPLAY);
        }
    }
    // `state` is the value from the start of the frame. Entering therefore takes effect in a later
    // frame, while the frame that asks to leave still scrubs once.
    if (state != GAMESTATE_DEBUG_REPLAY)
        return;
    if (!cCameraManager::HasCamera(&mDebugCamera))
        cCameraManager::PushCamera(&mDebugCamera);
    const float push =
        pad != nullptr ? pad->GetPressure(PAD_REPLAY_FORWARD, true) - pad->GetPressure(PAD_REPLAY_REVERSE, true) : 0.0f;
    // The step is per frame, not per second: a trigger difference of 0.5 moves the time by 0.01 s,
    // and equal pressure on both cancels out.
    mDeltaTime = 0.02f * push;
    const float before = mTime;
    SetCurrentTime(mTime + mDeltaTime);
    // Takes the distance really moved after the limits. From 7.99 in a reel ending at 8.00, a step
    // of 0.02 becomes 0.01.
    mDeltaTime = mTime - before;
    Play();
}

void ReplayManager::RenderSnapshotAt(float dt)
{
    zkCallTrace::Record("ReplayManager::RenderSnapshotAt", dt);
    // The time left over since the last fixed step gives the weight. With 0.005 s left of a 0.02 s
    // tick each weight is 0.25.
    const float remainder = MatchClock::mAccumulatedDeltaT;
    for (float& b : mBlend)
        b = remainder / g_fFixedUpdateTick;
    mDeltaTime = remainder;
    const u32 state = GameState();
    if (!g_bEnableQorraPadMonkey)
        UpdateScrubbing(state);
    if (state == GAMESTATE_REPLAY_PRESENTATION) {
        // The speed changes before the time moves, and the floor keeps a slow-down from stopping
        // or reversing the replay. At 0.5 with a change of -3 per second, a 0.1 s frame gives 0.2
        // and the next would give -0.1, raised to 0.1.
        mSpeed += mSpeedUp * dt;
        if (mSpeed < kMinSpeed)
            mSpeed = kMinSpeed;
        mDeltaTime = mSpeed * dt;
        mTime += mDeltaTime;
        Play();
        if (mReplay != nullptr)
            ++suReplayFramesPlayed;
    }
    mRender = mCurrent;
    if (!CutsceneShowing() && mPrevious->mValid) {
        // The third snapshot is free for the blend because mCurrent and mPrevious swap only the
        // first two between them.
        mSnapshots[2].Blend(mBlend, *mPrevious, *mCurrent);
        mRender = &mSnapshots[2];
    }
    mRender->Render(dt);
}
