// The replay recorder and player, the replay choreography, the cut-scene player and the match presentation:
// their game-event handlers (registered with every mask bit and their singleton as parameter) and the calls the
// frame tasks make. (Stand-in: records its calls on the call trace until they land.)
#pragma once

class Event;

class ReplayManager {
public:
    static void EventHandler(Event* event, void* param);
    static ReplayManager* Instance();

    void Initialize();
    void Uninitialize();
    void InitializeSnapshots();
    void ResetSnapshots();
    void PrepareForRecording();
    // Captures the render snapshot of the fixed step just simulated.
    void GrabSnapshot();
    // Draws the moving actors interpolated by the fixed step's accumulator, or from the replay.
    void RenderSnapshotAt(float dt);

    float mTime = 0.0f; // replay time, seconds
};

class ReplayChoreo {
public:
    static void EventHandler(Event* event, void* param);
    static ReplayChoreo* Instance();
    void Reset();
};

class NisPlayer {
public:
    static void EventHandler(Event* event, void* param);
    static NisPlayer* Instance();
    void Update(float dt);
    void Reset();
};

class Presentation {
public:
    static void EventHandler(Event* event, void* param);
    static Presentation* Instance();
    void Update(float dt);

    bool mLetterBoxEnabled = false;
    float mDisplayLetterBox = 0.0f; // how far the letterbox bars are shown, 0 to 1
};
