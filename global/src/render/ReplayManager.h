// The single owner of the render snapshots and of the replay recording. At the end of every fixed step it grabs
// the match into a snapshot and, in play, records it with the replay events gathered since the step before.
// Once a frame it draws: in play the blend of the two latest steps weighted by how far the frame lies between
// them; in a replay it moves the replay time on by the playback speed, loads the two recorded frames around it
// and draws their blend. The replay choreography sets time, speed and reel; cameras, indicators, effects and
// cut-scenes read the snapshot being drawn.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/replay/Replay.h"
#include "global/src/camera/cFollowCamera.h"
#include "global/src/render/RenderSnapshot.h"

struct Event;

// The replay event bits of a recorded step.
enum ReplayEvent : u32 {
    REPLAY_EVENT_BALL_IN_NET = 0x1,
    REPLAY_EVENT_SHOT_AT_GOAL = 0x2,
    REPLAY_EVENT_RECEIVE_BALL = 0x4,
    REPLAY_EVENT_PASS_BALL = 0x8,
    REPLAY_EVENT_GOALIE_SAVE = 0x16, // shares bits with the receive and shot events
};

class ReplayManager {
public:
    static constexpr u32 kMemorySize = 0x200000;
    static constexpr s32 kMaxFrameSize = 0x8000;
    static constexpr f32 kMinSpeed = 0.1f;

    // Registered with every destination bit; forwards to the member.
    static void EventHandler(Event* event, void* param);
    void EventHandler(Event* event);
    // The one manager, made at first use (no recording until Initialize).
    static ReplayManager* Instance();

    // A match's game state is made: the 2 MiB recording block and an empty recording; replay time 0.
    void Initialize();
    // After the match's loaders are queued: the snapshots' nets, fragment handles and explodable records.
    void InitializeSnapshots();
    // The match is torn down: the block, the snapshots' drawables and the recording go.
    void Uninitialize();
    // The step hand-over: the latest snapshot becomes the earlier one and the match is grabbed into the other;
    // in play the grab is recorded one step after the end of the recording.
    void GrabSnapshot();
    // Invalidates the three snapshots, then grabs.
    void ResetSnapshots();
    // Everything recorded, reels included, is forgotten; the snapshots are invalidated, then grabbed.
    void Flush();
    // Play resumes: the debug camera leaves, the replay time goes to the end of the recording, the two latest
    // snapshots are forgotten (the next frame draws the next grab unblended) and nothing was drawn yet.
    void PrepareForRecording();
    // The replay time, limited to the current reel.
    void SetCurrentTime(float time);
    // The snapshot drawn (or, before the first draw, the latest grab); null before the first grab.
    RenderSnapshot* GetCurrentRenderSnapshot();
    // The frame's draw (see the file comment); dt is the frame's time step.
    void RenderSnapshotAt(float dt);

    RenderSnapshot mSnapshots[3]; // the third receives the blends
    RenderSnapshot* mCurrent = &mSnapshots[0];
    RenderSnapshot* mPrevious = &mSnapshots[1];
    RenderSnapshot* mRender = nullptr; // drawn last; null until the first draw after recording starts
    cFollowCamera mDebugCamera{FOLLOW_SELECTABLE}; // the scrubbing mode's free camera
    u32 mEvents = 0;       // replay event bits since the last recorded step
    float mSpeed = 1.0f;   // replay seconds per real second
    float mSpeedUp = 0.0f; // change of mSpeed per real second
    float mDeltaTime = 0.0f;
    float mTime = 0.0f; // replay time, seconds
    float mBlend[3] = {};
    Replay* mReplay = nullptr; // owned
    void* mMemory = nullptr;   // the recording block, from the virtual-memory heap
    // "debug_replay_in_release", read at the first draw: -1 until then.
    int mDebugReplayEnabled = -1;
    // Frames drawn from the recording by a replay presentation since the program started (a run's report).
    static u32 suReplayFramesPlayed;

private:
    ReplayManager();
    // Scrubbing (a development aid): entering and leaving it, and moving the time with the triggers.
    void UpdateScrubbing(u32 state);
    void Play();
};
