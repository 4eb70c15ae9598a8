// The stadium crowd and the jumbotron. (Stand-in: records its calls on the call trace until the world lands.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

struct Event;

class CrowdManager {
public:
    static CrowdManager* Instance();
    // Game-event handler (every mask bit, the crowd singleton as parameter).
    static void EventHandler(Event* event, void* param);
    static void Initialize();
    static void Uninitialize();
    static void Update(float dt);
    // The shared crowd texture for a model (the id is not used), 0xFFFFFFFF until it has been looked up.
    u32 GetTextureHandle(u32 modelId) const;

    u32 m_CurrentTexture = 0xFFFFFFFFu;
};

class Jumbotron {
public:
    static void Initialize();
    static void Uninitialize();
    static void Update(float dt);

    static Jumbotron instance;
    u32 m_CurrentTexture = 0xFFFFFFFFu; // the frame on show, 0xFFFFFFFF for none
};
