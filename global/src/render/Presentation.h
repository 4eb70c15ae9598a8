// The presentation director: everything shown around the match rather than played (the opening, the goal
// celebrations, the automatic replay, the highlight reel, the end of the game and the cup trophy). It runs the
// byte-code script "art/presentation/presentation.byte_code": the script's entries order cut-scenes, replays,
// overlays, sounds and wipes through the natives, and the director chooses which entry runs, runs it every frame,
// lets players skip, draws the letterbox bars, times the overlays and hands the match back to play or to the
// post-game menu when an entry ends.
#pragma once

#include "engine/global/src/script/InterpreterCore.h"

struct Event;

class Presentation : public InterpreterCore {
public:
    static constexpr u32 kNumNatives = 29;
    static constexpr s32 kNoOverlay = -2;           // SCENE_INVALID
    static constexpr f32 kOverlayUntilStopped = -15.0f;
    static constexpr f32 kLetterBoxStep = 0.05f;    // a frame
    static constexpr f32 kLetterBoxHeight = 38.0f;  // units of the 640 x 480 screen at full extent
    static constexpr f32 kGreatSaveDelay = 1.0f;    // seconds from a save to its highlight
    static constexpr f32 kCharacterDirectionWait = 2.0f; // at most, seconds of simulation time

    // The one director: made at first use with the script loaded, "Idle" running.
    static Presentation* Instance();
    // Registered with every destination bit; forwards to the member.
    static void EventHandler(Event* event, void* param);
    void EventHandler(Event* event);
    ~Presentation() override;

    // Loads the script file (a missing or broken one leaves no entries, reported).
    void LoadScript(const char* path = "art/presentation/presentation.byte_code");
    // A game begins: every controller may skip, the last game's queued entry and pending save are dropped, "Idle"
    // runs, the cut-scenes and the replay choreography are reset and the replay recording is flushed.
    void Reset();
    // Starts the entry `name` with the cut-scene name filter `filter` ("", "high", "low"; null is ""), or, while
    // another entry than "Idle" runs, puts it in the one queue slot (replacing what waited there). With the
    // configuration's "no_presentation" an entry ends as soon as it starts.
    void Call(const char* name, const char* filter);
    // The frame's step (the game-render task).
    void Update(f32 dt);
    // Schedules the goal overlay: "goal", "highlight", "end" or "cup", shown after `delay` seconds for `length`
    // seconds (kOverlayUntilStopped: until stopped). Nothing in the lessons.
    void StartOverlay(const char* name, f32 delay, f32 length);
    // Takes the overlay the presentation shows off the screen and forgets it (the overlay manager calls it too).
    void StopOverlay();

    char mCurrentFunction[64] = {};
    bool mByPassWasSkipped = false;
    bool mSkipPressed = false;
    bool mInsideByPass = false;
    bool mByPassing = false;
    f32 mWaitingForCharacterDirectionSince = 0.0f; // simulation time; 0: not waiting
    f32 mDelayAfterGreatSave = 0.0f;
    f32 mDisplayLetterBox = 0.0f; // extent of the letterbox bars, 0 to 1
    bool mLetterBoxEnabled = false;
    f32 mOverlayDelay = 0.0f;
    f32 mOverlayDisplayLength = 0.0f;
    bool mOverlayDisplayed = false;
    s32 mOverlayToDisplay = kNoOverlay;
    const char* mInterruptWipe = nullptr;
    const char* mUseInterruptWipe = nullptr;
    const char* mQueuedFunction = nullptr;
    bool mIsAllowedToSkip[4] = {};
    void* mByteCode = nullptr;

protected:
    void DoFunctionCall(u32 func) override;

private:
    Presentation();
    // The goal event's celebration, entry call and skip rights.
    void GoalScored(Event* event);
    // The running entry has finished: the match moves on and "Idle" (then the queued entry) starts.
    void EntryEnded();
    // Skippable natives do nothing while a skipped section is passed over.
    bool Skipping() const { return mByPassing; }
    void DrawLetterBox();
    void UpdateOverlay(f32 dt);

    bool mWipeRequested = false; // the running Wipe native has asked for its wipe
    // Seconds of the director's own frames since the characters were sent their direction: the wait for them also
    // ends after kCharacterDirectionWait of these, since the simulation's clock stands still outside play (in the
    // cut-scene state, say), where nobody changes a desire either.
    f32 mCharacterDirectionWaited = 0.0f;
};
