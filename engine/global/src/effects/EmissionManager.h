// Particle emissions: their update and drawing, the live emission controllers and the end-of-match teardown.
// (Stand-in: a list of controllers its owners add, and calls recorded on the call trace, until effects land.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

class EmissionController {
public:
    u32 m_uUserData = 0;      // the owner's tag
    bool m_bDisabled = false; // not updated or drawn while set
    EmissionController* mpNext = nullptr;
};

class EmissionManager {
public:
    static void Update(float dt);
    static void Render();
    // The first live controller (follow mpNext), or null.
    static EmissionController* GetContainer();
    // Removes every emission.
    static void Shutdown();

    // Stand-in: makes a controller live (its owner keeps it).
    static void AddController(EmissionController* controller);
};

void fxParticleShutdown();
void fxUnloadGroups();
void fxUnloadTemplates();
