// The replay recorder and player, the replay choreography, the cut-scene player and the match presentation:
// their game-event handlers (registered with every mask bit and their singleton as parameter) and the calls the
// frame tasks make. (Stand-in: records its calls on the call trace until they land.)
#pragma once

#include "engine/global/src/math/math.h"

#include "global/src/render/RenderSnapshot.h"

struct Event;

// The owner of the render snapshots. Every fixed step it grabs the match into the latest snapshot; every frame it
// draws the blend of the two latest steps weighted by how far the frame lies between them. (Stand-in until the
// replays land: nothing is recorded or played back; its calls are recorded on the call trace.)
class ReplayManager {
public:
    static void EventHandler(Event* event, void* param);
    static ReplayManager* Instance();

    void Initialize();
    // At a match's end: frees the snapshots' drawables; nothing is drawn until the next grab.
    void Uninitialize();
    // At a match's start: the snapshots' net drawables and fragment handles.
    void InitializeSnapshots();
    // Invalidates the three snapshots, then grabs.
    void ResetSnapshots();
    // Play resumes: the two latest snapshots are forgotten, so the next frame draws the next grab unblended.
    void PrepareForRecording();
    // The step hand-over: the latest snapshot becomes the earlier one and the match is grabbed into the other.
    void GrabSnapshot();
    // The snapshot drawn (or, before the first draw, the latest grab); null before the first grab.
    RenderSnapshot* GetCurrentRenderSnapshot();
    // Draws the blend of the two latest steps by the fixed step's remainder (the latest alone in a cut-scene or
    // when the earlier one is not valid).
    void RenderSnapshotAt(float dt);

    RenderSnapshot mSnapshots[3]; // the third receives the blends
    RenderSnapshot* mCurrent = &mSnapshots[0];
    RenderSnapshot* mPrevious = &mSnapshots[1];
    RenderSnapshot* mRender = nullptr; // drawn last; null until the first draw after recording starts
    float mDeltaTime = 0.0f;
    float mTime = 0.0f; // replay time, seconds
    float mBlend[3] = {};
};

// The stadium's effects that characters set off. (Stand-in: recorded on the call trace until the stadium lands.)
void EmitElectricFenceCharacterEffect(const zkVector3& position, const zkVector3& direction, unsigned charIndex);
void EmitElectricFenceBallEffect(const zkVector3& position, const zkVector3& direction, unsigned userData);
void StadiumCameraFlashes(const zkVector3& position);

class ReplayChoreo {
public:
    static void EventHandler(Event* event, void* param);
    static ReplayChoreo* Instance();
    void Reset();
    // Forgets the match's highlights kept for the closing replay.
    void FlushHighlights();
};

class NisPlayer {
public:
    static void EventHandler(Event* event, void* param);
    static NisPlayer* Instance();
    void Update(float dt);
    void Reset();

    bool mbAwayTeamWon = false; // set by the match before its closing presentation
};

// The match presentation. (Stand-in: a sequence is a wait of a settable length; when it ends the match moves on
// as it would after the real one: "GameBegin" and a goal sequence (started by the goal event, unless the match
// has ended) enter the kick-off, "EndOfGame" posts the end of a presentation. With the configuration key
// "no_presentation" each sequence ends at once.)
class Presentation {
public:
    static void EventHandler(Event* event, void* param);
    static Presentation* Instance();
    // Runs the sequence `entry`; one that is running is ended first without its end.
    void Call(const char* entry, int filter);
    // Drops the running sequence.
    void Reset();
    // Plays the running sequence on; it ends when its length has passed.
    void Update(float dt);

    bool mLetterBoxEnabled = false;
    float mDisplayLetterBox = 0.0f; // how far the letterbox bars are shown, 0 to 1

    // Sequence lengths in seconds.
    float mfGameBeginSeconds = 3.0f;
    float mfGoalSeconds = 4.0f;
    float mfEndOfGameSeconds = 3.0f;
    char mszCurrent[32] = {}; // the running sequence, empty when none
    float mfRemaining = 0.0f;

private:
    void End();
};
