// The current stadium world: its update, rendering, drawables and teardown. (Stand-in: records its calls on the
// call trace until the world lands.)
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/world/DrawableObject.h"

#include <utility>
#include <vector>

struct GLUserBlock;

class World {
public:
    // Finds the light that casts the characters' shadows near `point` within `range` metres and keeps it.
    void GetShadowLight(const zkVector3& point, float range);

    // The drawable registered under the name hash (a lower-case name hash), or null; a hash registered again
    // names the newer drawable.
    DrawableObject* FindDrawableObject(u32 hash) const;
    // Registers a drawable under a name hash (which becomes its m_uHashID). Registration does not hand over
    // ownership: the drawable must outlive its registration (DestroyWorld ends every registration). A null
    // drawable or one already registered is ignored.
    void AddDrawableObject(u32 hash, DrawableObject* object);
    void RemoveDrawableObject(u32 hash);
    size_t GetNumDrawableObjects() const { return mDrawables.size(); }

    bool mbHasShadowLight = false;
    u32 m_PlayerLightRamp = 0;          // texture handle of the characters' light ramp
    GLUserBlock* m_pIntensityData = nullptr; // user data of per-packet light intensities for the packet hook
    std::vector<std::pair<u32, DrawableObject*>> mDrawables; // oldest first

    // The hyper shoot-to-score rendering; the goal check clears it.
    static bool sbIsHyperShootToScoreRenderingEnabled;
};

class WorldManager {
public:
    static void UpdateWorld(float dt);
    static void RenderWorld();
    // Ends the current world's drawable registrations; no world is current afterwards.
    static void DestroyWorld();
    // The current world, or null.
    static World* s_World;
};
