// The current stadium world: its update, rendering, drawables and teardown. (Stand-in: records its calls on the
// call trace until the world lands.)
#pragma once

#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/math/math.h"
#include "global/src/world/DrawableObject.h"

#include <utility>
#include <vector>

struct GLUserBlock;
struct glModelPacket;

// A light of the stadium. (Stand-in: the position the shadows read.)
struct LightObject {
    zkVector3 m_worldPosition = {};
};

class World {
public:
    // The light that casts the characters' shadows near `point`, or null when the world has none. (Stand-in:
    // the shadow light the world was given.)
    LightObject* GetShadowLight(const zkVector3& point, float range);
    // True when a sphere of `radius` around the matrix's position (its fourth row) is not wholly behind any of
    // the view frustum's side planes.
    bool IsSphereInFrustum(const zkMatrix4& m, float radius) const;
    // A specular block with this frame's specular lights, each with an exponent from the packet's gloss level;
    // from resource memory when `permanent`, else from frame memory. Null when the world has no specular block
    // this frame or memory was short.
    GLUserBlock* GetCustomSpecularData(const glModelPacket* packet, bool permanent) const;

    // The drawable registered under the name hash (a lower-case name hash), or null; a hash registered again
    // names the newer drawable.
    DrawableObject* FindDrawableObject(u32 hash) const;
    // Registers a drawable under a name hash (which becomes its m_uHashID; its world becomes this one). Registration does not hand over
    // ownership: the drawable must outlive its registration (DestroyWorld ends every registration). A null
    // drawable or one already registered is ignored.
    void AddDrawableObject(u32 hash, DrawableObject* object);
    void RemoveDrawableObject(u32 hash);
    size_t GetNumDrawableObjects() const { return mDrawables.size(); }

    LightObject* m_pShadowLight = nullptr; // the light casting the characters' shadows this frame, or null
    f32 m_frustumPlane[5][4] = {};         // a, b, c, d of the view frustum's planes (all zero: everything in view)
    u32 m_WorldLightRamp = glGetTexture("global/lightramp");  // light ramps of the scenery,
    u32 m_ObjectLightRamp = glGetTexture("global/lightramp"); // of moving objects
    u32 m_PlayerLightRamp = 0;          // texture handle of the characters' light ramp
    GLUserBlock* m_pIntensityData = nullptr; // user data of per-packet light intensities for the packet hook
    GLUserBlock* m_pSpecularData = nullptr;  // this frame's specular lights (GLUD_Specular), or null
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
