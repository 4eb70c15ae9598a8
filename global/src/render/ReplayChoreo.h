// The replay choreography: the automatic replay after a goal and the highlight reel after the match, directed by
// the byte-code script "art/presentation/replay_choreo.byte_code". Each replay runs one script entry chosen by
// a naming rule from the kind of goal, where the shot was taken and a random variant
// ("NORMAL_SHOT_MID_CENTER_0"); the entry seeks the replay, sets its speed, cuts and aims the replay camera and
// plays sounds. The choreography also keeps the saved highlights: stretches of the replay recording locked with
// a quality, each with the goal data and the end of the field it is watched from.
#pragma once

#include "engine/global/src/script/InterpreterCore.h"
#include "global/src/camera/ReplayCamera.h"
#include "global/src/gevent/GameEventData.h"

struct Event;
class Replay;
class ReplayManager;

enum HighlightQuality : s32 { HIGHLIGHT_QUALITY_EMPTY = 0, HIGHLIGHT_QUALITY_SAVE = 1, HIGHLIGHT_QUALITY_GOAL = 2 };
enum ReplayType : s32 { REPLAY_TYPE_GOAL = 6, REPLAY_TYPE_HIGHLIGHT = 7 };

class ReplayChoreo : public InterpreterCore {
public:
    static constexpr u32 kNumNatives = 16;
    static constexpr int kNumGoalTypes = 8;
    static constexpr int kNumZones = 3;
    static constexpr int kMaxVariants = 8;
    static constexpr int kNumHighlights = 5; // by reel number; slot 0 (the live reel) is never read
    // Seconds locked for a saved goalkeeper save and for anything else.
    static constexpr f32 kSaveSeconds = 3.0f;
    static constexpr f32 kGoalSeconds = 4.0f;
    // SeekToEvent never leaves more than this much of the reel to play (seconds).
    static constexpr f32 kMaxSeekLeft = 9.0f;

    struct Highlight {
        s32 mSideOfInterest = -1; // -1: empty slot
        GoalScoredData mGoalScoredData;
    };

    // Registered with every destination bit; forwards to the member.
    static void EventHandler(Event* event, void* param);
    void EventHandler(Event* event);
    // The one choreography: made at first use with the script loaded.
    static ReplayChoreo* Instance();
    ~ReplayChoreo() override;

    // Loads the script file (a missing or broken one leaves no entries, reported) and counts the variants.
    void LoadScript(const char* path = "art/presentation/replay_choreo.byte_code");
    // Starts the replay of the last goal (any type but REPLAY_TYPE_HIGHLIGHT) or of the next highlight. Without
    // a highlight to show the replay ends at once.
    void StartAutoReplay(s32 type);
    // The entry name for the current goal data into `out` (the type is not used).
    void CalcAutoReplayScriptName(s32 type, char* out, u32 size);
    // Locks the recent recording as a highlight of `quality` with the current goal data.
    void SaveHighlight(s32 quality);
    // Locked reels with frames.
    s32 NumHighlights() const;
    void FlushHighlights();
    // The replay's entry has ended and the replay state is on.
    bool Done() const;
    // The frame's step, in the replay state only: the RunFor wait, the script, the camera.
    void Update(f32 dt);
    // Highlight index 0; the camera leaves the camera stack.
    void Reset();

    s32 mNumScripts[kNumZones][kNumZones][kNumGoalTypes] = {}; // variants present by depth, width, goal type
    ReplayManager* mReplayManager = nullptr;
    Replay* mReplay = nullptr;
    ReplayCamera mCamera;
    f32 mRunForTimeLeft = 0.0f;
    bool mRunningFor = false;
    void* mByteCode = nullptr;
    GoalScoredData mGoalScoredData;
    Highlight mHighlights[kNumHighlights];
    s32 mHighlightIndex = 0;
    char mScriptName[128] = {}; // the running entry

protected:
    void DoFunctionCall(u32 func) override;

private:
    ReplayChoreo();
    // The replay manager and its recording, fetched again; false when there is no recording.
    bool FetchReplay();
};

// The name tables of the naming rule.
extern const char* const kReplayGoalTypeNames[ReplayChoreo::kNumGoalTypes];
extern const char* const kReplayDepthNames[ReplayChoreo::kNumZones];
extern const char* const kReplayWidthNames[ReplayChoreo::kNumZones];
