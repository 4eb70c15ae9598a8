// The current stadium world: its update, rendering and teardown. (Stand-in: records its calls on the call trace
// until the world lands.)
#pragma once

#include "engine/global/src/math/math.h"

class World {
public:
    // Finds the light that casts the characters' shadows near `point` within `range` metres and keeps it.
    void GetShadowLight(const zkVector3& point, float range);

    bool mbHasShadowLight = false;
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
