// The current stadium world: its update, rendering and teardown. (Stand-in: records its calls on the call trace
// until the world lands.)
#pragma once

#include "engine/global/src/math/math.h"

struct GLUserBlock;

class World {
public:
    // Finds the light that casts the characters' shadows near `point` within `range` metres and keeps it.
    void GetShadowLight(const zkVector3& point, float range);

    bool mbHasShadowLight = false;
    u32 m_PlayerLightRamp = 0;          // texture handle of the characters' light ramp
    GLUserBlock* m_pIntensityData = nullptr; // user data of per-packet light intensities for the packet hook
};

class WorldManager {
public:
    static void UpdateWorld(float dt);
    static void RenderWorld();
    static void DestroyWorld();
    // The current world, or null.
    static World* s_World;
};
