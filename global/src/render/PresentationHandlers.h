// The replay choreography, the cut-scene player and the match presentation: their game-event handlers
// (registered with every mask bit and their singleton as parameter) and the calls the frame tasks make.
// (Stand-in: records its calls on the call trace until they land.)
#pragma once

#include "engine/global/src/math/math.h"

struct Event;

// The stadium's effects that characters set off. (Stand-in: recorded on the call trace until the stadium lands.)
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
