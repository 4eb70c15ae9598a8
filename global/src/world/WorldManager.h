// The current stadium world: its update, rendering and teardown. (Stand-in: records its calls on the call trace
// until the world lands.)
#pragma once

#include "engine/global/src/math/math.h"

#include <utility>
#include <vector>

struct GLUserBlock;
class glModel;

// A drawn object of the world, registered under its name hash.
class DrawableObject {
public:
    virtual ~DrawableObject() = default;
    const zkMatrix4& GetWorldMatrix() const { return m_matWorld; }

    u32 m_uHashID = 0;
    u32 m_uObjectFlags = 0x1; // bit 0x1: drawn
    zkMatrix4 m_matWorld = [] {
        zkMatrix4 m;
        m.SetIdentity();
        return m;
    }();
};

// A drawable that shows one model.
class DrawableModel : public DrawableObject {
public:
    glModel* m_pModel = nullptr;
};

class World {
public:
    // Finds the light that casts the characters' shadows near `point` within `range` metres and keeps it.
    void GetShadowLight(const zkVector3& point, float range);
    // The drawable registered under the name hash, or null. Registration does not hand over ownership; a hash
    // registered again names the newer drawable.
    DrawableObject* FindDrawableObject(u32 hash) const;
    void AddDrawableObject(u32 hash, DrawableObject* object);
    void RemoveDrawableObject(u32 hash);

    bool mbHasShadowLight = false;
    u32 m_PlayerLightRamp = 0;          // texture handle of the characters' light ramp
    GLUserBlock* m_pIntensityData = nullptr; // user data of per-packet light intensities for the packet hook
    std::vector<std::pair<u32, DrawableObject*>> mDrawables;
};

class WorldManager {
public:
    static void UpdateWorld(float dt);
    static void RenderWorld();
    static void DestroyWorld();
    // The current world, or null.
    static World* s_World;
};
