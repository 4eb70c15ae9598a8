// The loaders of the match's graphics, the stadium's world and the stadium's characters.
#pragma once

#include "engine/global/src/loader/zkLoadingManager.h"
#include "global/src/db/GameIDs.h"
#include "global/src/world/Terrain.h"

// Effect meshes and textures, shadows, emissions and particle definitions, all loaded at once in StartLoad.
class GraphicsLoader : public Loader {
public:
    static constexpr s32 kNumParticles = 1536;

    // Loads "debug/debug.glg", "effects/meshes.glg" and "effects/effects.glt", starts the shadows, the emission
    // manager on GLV_Particles, reads "art/effects/templates.fx" and "art/effects/scripts.fx" and starts the
    // particle pool; always finished after this one call.
    bool StartLoad(LoadingManager* manager) override;
    const char* GetName() override { return "Graphics"; }
};

// The current stadium's world.
class WorldLoader : public Loader {
public:
    bool StartLoad(LoadingManager* manager) override;
    const char* GetName() override { return "World"; }
    bool mTEMP_FOR_FE = false; // load for the front end (cleared before a match)

    // The level name of a stadium ("Zibbo_Stadium", ...), or null for an id outside the table.
    static const char* GetStadiumFilename(eStadiumID stadium);
    // Stores the terrain named exactly `terrain` for the stadium (T_Num, with a warning, for a name not in the
    // terrain table); nothing for an id outside the table.
    static void SetStadiumTerrain(eStadiumID stadium, const char* terrain);
    // The stadium's stored terrain (its start terrain until set); T_Num for an id outside the table.
    static eTerrain GetStadiumTerrain(eStadiumID stadium);
    // Every stadium back to its start terrain.
    static void ResetStadiumTerrains();
};

// The stadium's non-player characters: makes the current stadium's NPC manager (after the world, its helpers, the
// collision space and the match's tuning exist).
class NPCLoader : public Loader {
public:
    bool StartLoad(LoadingManager* manager) override;
    const char* GetName() override { return "NPC"; }
};

// The shadows' start-up, which the graphics loader runs before the effects; nothing until the shadows register it.
void SetShadowStartup(void (*startup)());

extern GraphicsLoader TheGraphicsLoader;
extern WorldLoader TheWorldLoader;
extern NPCLoader TheNPCLoader;
