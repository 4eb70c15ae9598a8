// The current stadium world: its update, rendering and teardown. (Stand-in: records its calls on the call trace
// until the world lands.)
#pragma once

#include "engine/global/src/math/math.h"

#include <vector>

struct GLUserBlock;

// A drawn object of the world. (Stand-in: its name hash, flags and world matrix.)
class DrawableObject {
public:
    // The fourth row is the drawn position.
    const zkMatrix4& GetWorldMatrix() const { return m_WorldMatrix; }

    u32 m_uHashID = 0;
    u32 m_uObjectFlags = 0; // bit 0x1: visible
    zkMatrix4 m_WorldMatrix = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
};

class World {
public:
    // Finds the light that casts the characters' shadows near `point` within `range` metres and keeps it.
    void GetShadowLight(const zkVector3& point, float range);

    bool mbHasShadowLight = false;
    u32 m_PlayerLightRamp = 0;          // texture handle of the characters' light ramp
    GLUserBlock* m_pIntensityData = nullptr; // user data of per-packet light intensities for the packet hook

    // The drawable registered under a name hash, or null. (Stand-in: a short list.)
    DrawableObject* FindDrawableObject(u32 hash) const;
    void AddDrawableObject(u32 hash, DrawableObject* object);
    std::vector<DrawableObject*> mDrawables;
};

class WorldManager {
public:
    static void UpdateWorld(float dt);
    static void RenderWorld();
    static void DestroyWorld();
    // The current world, or null.
    static World* s_World;
};
