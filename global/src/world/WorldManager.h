// The current stadium world: its update, rendering and teardown. (Stand-in: records its calls on the call trace
// until the world lands.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

class World {
public:
    u32 m_PlayerLightRamp = 0;          // texture handle of the characters' light ramp
    void* m_pIntensityData = nullptr;   // per-packet light intensities handed to the packet hook
};

class WorldManager {
public:
    static void UpdateWorld(float dt);
    static void RenderWorld();
    static void DestroyWorld();
    // The current world, or null.
    static World* s_World;
};
