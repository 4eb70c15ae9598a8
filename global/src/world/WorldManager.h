// The stadium world: its placed objects as scene drawables, named helper points, lights and their per-frame light
// blocks, the light ramps and the level's physics data; the world file reader; culling and fading; and the one
// current world of WorldManager.
#pragma once

#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/math/math.h"
#include "global/src/world/DrawableObject.h"
#include "global/src/world/Terrain.h"

#include <map>
#include <memory>
#include <vector>

struct GLUserBlock;
struct glModelPacket;
struct zkChunk;
class CharacterPhysicsData;
class WorldAnimController;
class WorldAnimManager;
struct Event;

// Emit flags of a light.
enum eLightFlags : u32 {
    LF_SHADOW = 0x1,        // may cast the characters' shadow
    LF_SPECULAR = 0x2,      // also lights the specular block
    LF_NOLIGHT = 0x4,       // not a light source: left out of the light blocks
    LF_NOATTENUATION = 0x8  // written with attenuation 0 and 0
};

// A light of the stadium.
struct LightObject {
    u32 m_uHashID = 0;
    zkVector3 m_worldPosition = {};
    f32 m_fIntensity = 0.0f;
    f32 m_fFarAttenuationStart = 0.0f;
    f32 m_fFarAttenuationEnd = 0.0f;
    f32 m_colour[4] = {}; // r, g, b, a, 0 to 1
    u32 m_bit = 0;        // this light's single bit, by ascending hash (0 past the 32nd)
    f32 m_fRadiusSquared = 0.0f;
    u32 m_emitFlags = 0;  // eLightFlags
};

// A named point of the stadium that other parts look up by its name hash.
struct HelperObject {
    u32 m_uHashID = 0;
    zkMatrix4 m_worldMatrix = {};
    char m_szName[64] = {};
};

// A request to create one world object's drawable.
struct WorldObjectData {
    u32 m_uObjectCreationFlags = 0;
    u32 m_uHashID = 0;
    u32 m_uModelID = 0;      // hash of a model in the graphics inventory
    u32 m_uShadowHashID = 0; // hash of its shadow volume
    u32 m_uRenderLayer = 0;
    zkMatrix4 m_worldMatrix = {};
    f32 m_fRadius = 0.0f;
    zkVector3 m_v3Offset = {};
};

// World-object creation flags the world itself reads (the drawables' own bits are eObjectCreationFlags).
enum : u32 {
    eOC_FADE_WHEN_OCCLUDING = 0x1000, // fades out while it hides the field from the camera
    eOC_HIDE_IN_GAMEPLAY = 0x2000,    // fully transparent under the gameplay and shoot-to-score cameras
    eOC_TRANSLUCENT = 0x4000          // translucency managed by the world
};
// Run-time object flags the world reads.
enum : u32 {
    eOF_NEVER_CULLED = 0x10,
    eOF_NOT_DRAWN_BY_WORLD = 0x80
};

class World {
public:
    // A world of the level `levelName` (at most 63 characters are kept); the empty name makes a world without a
    // level that tests fill by hand.
    explicit World(const char* levelName = "");
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The terrain under a position; one terrain for the whole of a world without a level.
    virtual eTerrain GetTerrainType(const zkVector3& position);
    // Creates the drawable of one world-file object; true unless the request cannot be honoured at all (an
    // object whose model is not loaded is skipped, and still true).
    virtual bool HandleObjectCreation(const WorldObjectData* data);
    // Culls, fades and draws the drawables and builds this frame's light blocks.
    virtual void Render();
    // Updates every animation controller of the ring.
    virtual void Update(f32 dt);
    virtual void UpdateInReplay(f32 dt) { (void)dt; }
    virtual void FixedUpdate(f32 dt) { (void)dt; }
    virtual void HandleEvent(const Event* event, void* user)
    {
        (void)event;
        (void)user;
    }
    // A second-form helper record (its chunk, header included).
    virtual void CreateHelperObjFromChunk(const zkChunk& chunk);
    // Loads the level; sets it up after loading. A world without a level has nothing to do.
    virtual bool DoLoad() { return true; }
    virtual bool DoInitialize() { return true; }

    // DoLoad, then DoInitialize unless loading for the front end; the result is DoLoad's.
    bool Load(bool forFrontEnd);
    // Loads "<name>.glt" and "<name>.glg" (under "art/"); with `createDrawables` makes a drawable of each model
    // (at the model's own matrix when `useModelMatrix`), writing their hashes to `hashes` when given. *pCount
    // gets the number of models. False when no model table was loaded.
    bool LoadGeometry(const char* name, bool createDrawables, bool useModelMatrix, u32* hashes = nullptr,
                      s32* pCount = nullptr);
    // Reads "art/<level>.wld". False, with an "Error: " line, when it cannot be read or is damaged.
    bool LoadObjectData(const char* levelName);
    // The same over a file already in memory (32-byte aligned); `what` names it in reports.
    bool LoadObjectDataFromMemory(u8* block, u32 size, const char* what);

    // The drawable registered under the name hash (a lower-case name hash), or null; a hash registered again
    // names the newer drawable.
    DrawableObject* FindDrawableObject(u32 hash) const;
    // Registers a drawable under a name hash (which becomes its m_uHashID; its world becomes this one).
    // Registration does not hand over ownership: the drawable must outlive its registration (destroying the
    // world ends every registration). False, nothing changed, for null or a drawable already registered.
    bool AddDrawableObject(u32 hash, DrawableObject* object);
    void RemoveDrawableObject(u32 hash);
    // Forgets every drawable, light and helper (deleting those the world owns).
    void Clear();
    size_t GetNumDrawableObjects() const { return m_drawableMap.size(); }
    // A number that changes whenever a drawable is registered or forgotten; no two worlds share one. Lets a
    // reader keep what it found.
    u32 DrawableGeneration() const { return m_drawableGeneration; }
    // Registers a drawable the world owns from now on (the world file's objects, the extra balls).
    void AddOwnedDrawable(u32 hash, std::unique_ptr<DrawableObject> object);
    // Adds a drawable to the set drawn during a captain's hyper shoot-to-score (not owned).
    void AddToHyperSTSDrawables(u32 hash, DrawableObject* object);
    HelperObject* FindHelperObject(u32 hash) const;
    const std::map<u32, std::unique_ptr<HelperObject>>& GetHelpers() const { return m_helperMap; }
    // For every helper whose name holds `marker`, in ascending hash order: starts the effect group named by the text
    // after the marker up to its next "_" at the helper's position, tagged as a persistent stadium effect.
    void StartHelperEffects(const char* marker) const;
    const std::map<u32, std::unique_ptr<LightObject>>& GetLights() const { return m_lightMap; }
    // Adds a light (tests and the world file); lights are numbered again afterwards.
    void AddLight(std::unique_ptr<LightObject> light);
    // Gives the lights their bits by ascending hash: 1, 2, 4, ... (past the 32nd, 0 and a warning).
    void NumberLights();
    // Adds a controller the world owns and updates every frame.
    void AddAnimController(std::unique_ptr<WorldAnimController> controller);
    WorldAnimManager* GetAnimManager() const { return m_pWorldAnimManager.get(); }

    // zkStringLowerHash of "<world name>/<generic name>".
    u32 GetHashIdForGenericName(const char* genericName);
    // Compares the name past the world-name prefix with the generic name over the generic name's length (0 when
    // equal); a name shorter than the prefix is compared whole.
    int CompareNameToGenericName(const char* name, const char* genericName) const;

    // True when a sphere of `radius` around the matrix's position (its fourth row) is not wholly behind any of
    // the view frustum's side planes.
    bool IsSphereInFrustum(const zkMatrix4& m, float radius) const;
    // The shadow-casting light (LF_SHADOW) nearest to `point`, or null. `range` is not used.
    LightObject* GetShadowLight(const zkVector3& point, float range);
    // A specular block with this frame's specular lights, each with an exponent from the packet's gloss level;
    // from resource memory when `permanent`, else from frame memory. Null when the world has no specular block
    // this frame or memory was short.
    GLUserBlock* GetCustomSpecularData(const glModelPacket* packet, bool permanent) const;
    // Every drawable becomes opaque (the camera manager replaced its base camera).
    void HandleCameraSwitch();
    // The frustum planes of the unshadowed world view.
    void ExtractFrustumPlanes();
    // This frame's light blocks.
    void CreateLightUserData();

    bool m_Locked = false;
    LightObject* m_pShadowLight = nullptr; // the light casting the characters' shadows this frame, or null
    f32 m_frustumPlane[5][4] = {};         // a, b, c, d of the view frustum's planes (all zero: everything in view)
    char m_WorldNamePrefix[64] = {};       // "<world name>/"
    s32 m_WorldNameLength = 0;             // its length, the slash included
    u32 m_WorldLightRamp = 0;              // light ramps of the scenery,
    u32 m_ObjectLightRamp = 0;             // of moving objects,
    u32 m_PlayerLightRamp = 0;             // of the characters,
    u32 m_STSLightRamp = 0;                // of the shoot-to-score look
    u32 m_PlayerNISLightRamp = 0;          // and of characters in cut-scenes
    glModel* m_pModels = nullptr;          // the model table of the latest LoadGeometry
    u32 m_uNumModels = 0;
    GLUserBlock* m_pLightData = nullptr;          // this frame's world and effect lights (GLUD_Light), or null
    GLUserBlock* m_pPlayerNISLightData = nullptr; // one light for characters in cut-scenes
    GLUserBlock* m_pIntensityPerm = nullptr;      // the world lights' intensities, made once (resource memory)
    GLUserBlock* m_pIntensityData = nullptr;      // this frame's intensity block, or null
    GLUserBlock* m_pSTSIntensity = nullptr;       // one light for the shoot-to-score look
    GLUserBlock* m_pSpecularData = nullptr;       // this frame's specular lights (GLUD_Specular), or null
    std::unique_ptr<CharacterPhysicsData> m_pPhysicsData; // the level's static physics primitives, or null
    // Drawables drawn this frame and submitted to the cull test (the culling report).
    u32 m_uNumSubmitted = 0;
    u32 m_uNumDrawn = 0;

    // The hyper shoot-to-score rendering; the goal check clears it.
    static bool sbIsHyperShootToScoreRenderingEnabled;
    // Debug switches of the world's drawing.
    static bool sbFreezeFrustum;
    static bool sbFrustumClipping;     // on by default
    static bool sbRenderStadium;       // on by default
    static bool sbRenderSkybox;        // on by default
    static bool sbShowBoundingSpheres;
    static bool sbShowCullingInfo;

protected:
    using DrawableMap = std::multimap<u32, DrawableObject*>; // equal hashes oldest first
    // Culls, fades and draws one drawable of the walk.
    void RenderDrawable(DrawableObject& d, const DrawableObject* ballDrawable);
    void UpdateTranslucency(DrawableObject& d) const;
    // Reads one child of the world file.
    bool ReadObjectRecord(const zkChunk& c, const char* what);
    bool ReadLightRecord(const zkChunk& c, const char* what);
    bool ReadHelperRecord(const zkChunk& c, const char* what);

    std::unique_ptr<WorldAnimManager> m_pWorldAnimManager;
    std::vector<std::unique_ptr<WorldAnimController>> m_animControllerList;
    std::map<u32, std::unique_ptr<LightObject>> m_lightMap;
    DrawableMap m_drawableMap;
    std::vector<std::unique_ptr<DrawableObject>> m_ownedDrawables;
    std::multimap<u32, DrawableObject*> m_hyperSTSDrawableMap;
    std::map<u32, std::unique_ptr<HelperObject>> m_helperMap;
    u32 m_drawableGeneration = 0;
};

class WorldManager {
public:
    // Makes a stadium of the level current (destroying any before it) and loads it; false when it did not load.
    static bool LoadWorld(const char* levelName, bool forFrontEnd);
    // Makes `world` the current world, owned by WorldManager from now on (destroying any before it).
    static void AdoptWorld(World* world);
    // Update and UpdateInReplay of the current world (nothing for a step of 0; no Update in the replay states).
    static void UpdateWorld(float dt);
    static void RenderWorld();
    // Deletes the current world when WorldManager owns it, else empties it (deleting what it owns, ending every
    // registration); no world is current afterwards.
    static void DestroyWorld();
    // The current world, or null.
    static World* s_World;
};
