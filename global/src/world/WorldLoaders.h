// The loaders of the match's graphics, the stadium's world and the stadium's characters.
#pragma once

#include "engine/global/src/loader/zkLoadingManager.h"

// Effect meshes and textures, shadows, emissions and particle definitions.
class GraphicsLoader : public Loader {
public:
    bool StartLoad(LoadingManager* manager) override;
    const char* GetName() override { return "Graphics"; }
};

// The current stadium's world.
class WorldLoader : public Loader {
public:
    bool StartLoad(LoadingManager* manager) override;
    const char* GetName() override { return "World"; }
    bool mTEMP_FOR_FE = false; // load for the front end (cleared before a match)
};

// The stadium's non-player characters.
class NPCLoader : public Loader {
public:
    bool StartLoad(LoadingManager* manager) override;
    const char* GetName() override { return "NPC"; }
};

extern GraphicsLoader TheGraphicsLoader;
extern WorldLoader TheWorldLoader;
extern NPCLoader TheNPCLoader;
