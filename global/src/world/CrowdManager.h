// The stadium crowd and the jumbotron. (Stand-in: records its calls on the call trace until the world lands.)
#pragma once

struct Event;

class CrowdManager {
public:
    static CrowdManager* Instance();
    // Game-event handler (every mask bit, the crowd singleton as parameter).
    static void EventHandler(Event* event, void* param);
    static void Initialize();
    static void Uninitialize();
    static void Update(float dt);
};

class Jumbotron {
public:
    static void Initialize();
    static void Uninitialize();
    static void Update(float dt);
};
