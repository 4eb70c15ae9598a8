// Loader stand-ins (the graphics loader is in GraphicsLoader.cpp): each completes at once; the world loader makes
// a world current that holds the gameplay drawables (ball, power-up masters, goal nets) and sizes the goals.
#include "global/src/world/WorldLoaders.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkString.h"
#include "global/src/ai/PowerupAward.h"
#include "global/src/ai/cField.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/DrawableObject.h"
#include "global/src/world/WorldManager.h"

#include <cstdio>
#include <memory>
#include <vector>

WorldLoader TheWorldLoader;
NPCLoader TheNPCLoader;

namespace {
World s_world;
// The drawables the stand-in world loaded; the loader owns them.
std::vector<std::unique_ptr<DrawableModel>> s_loaded;

void AddLoaded(const char* name)
{
    s_loaded.push_back(std::make_unique<DrawableModel>());
    s_world.AddDrawableObject(zkStringLowerHash(name), s_loaded.back().get());
}
} // namespace

bool WorldLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheWorldLoader");
    WorldManager::s_World = &s_world;
    s_world.mDrawables.clear();
    s_loaded.clear();
    // The ball and the master models the power-ups clone.
    static const char* const kModels[] = {"gameplay/ball",     "gameplay/greenpuck", "gameplay/redpuck",
                                          "gameplay/spikepuck", "gameplay/bluepuck",  "gameplay/slick",
                                          "gameplay/fusebug"};
    for (const char* name : kModels)
        AddLoaded(name);
    // The static goal nets, named after the stadium.
    const BasicStadium* stadium = BasicStadium::GetCurrentStadium();
    for (const char* net : {"/NetMesh", "/NetMesh01"}) {
        char name[128];
        std::snprintf(name, sizeof(name), "%s%s", stadium->m_szBaseName != nullptr ? stadium->m_szBaseName : "", net);
        AddLoaded(name);
    }
    // The stadium's goals: 3 m wide, 1.8 m high, posts 6 cm thick standing on the goal line.
    cNet::SetNetDimensions(3.0f, 1.8f, 0.06f, 0.0f);
    cField::SetFieldDimensions(0.0f, 0.0f, 0.0f);
    // The stadium's power-up models, cloned from the masters once the world holds them.
    InitializePowerups();
    return true;
}

bool NPCLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheNPCLoader");
    return true;
}
