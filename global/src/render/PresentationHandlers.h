// The game-event handlers of the replay, the replay choreography, the cut-scenes and the presentation.
// Each is registered with every mask bit and its singleton as parameter.
#pragma once

class Event;

class ReplayManager {
public:
    static void EventHandler(Event* event, void* param);
    static ReplayManager* Instance();
};

class ReplayChoreo {
public:
    static void EventHandler(Event* event, void* param);
    static ReplayChoreo* Instance();
};

class NisPlayer {
public:
    static void EventHandler(Event* event, void* param);
    static NisPlayer* Instance();
};

class Presentation {
public:
    static void EventHandler(Event* event, void* param);
    static Presentation* Instance();
};
