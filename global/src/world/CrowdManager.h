// The stadium crowd.
#pragma once

class Event;

class CrowdManager {
public:
    static CrowdManager* Instance();
    // Game-event handler (every mask bit, the crowd singleton as parameter).
    static void EventHandler(Event* event, void* param);
};
