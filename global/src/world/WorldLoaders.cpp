// Loader stand-ins: each completes at once; the world loader makes a world current that holds the gameplay
// drawables (ball, power-up masters, goal nets) and sizes the goals.
#include "global/src/world/WorldLoaders.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkString.h"
#include "global/src/ai/cField.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/DrawableObject.h"
#include "global/src/world/WorldManager.h"

#include <cstdio>

GraphicsLoader TheGraphicsLoader;
WorldLoader TheWorldLoader;
NPCLoader TheNPCLoader;

namespace {
World s_world;
}

bool GraphicsLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheGraphicsLoader");
    return true;
}

bool WorldLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheWorldLoader");
    WorldManager::s_World = &s_world;
    s_world.DestroyDrawables();
    // The ball and the master models the power-ups clone.
    static const char* const kModels[] = {"gameplay/ball",     "gameplay/greenpuck", "gameplay/redpuck",
                                          "gameplay/spikepuck", "gameplay/bluepuck",  "gameplay/slick",
                                          "gameplay/fusebug"};
    for (const char* name : kModels)
        s_world.AddDrawableObject(zkStringLowerHash(name), new DrawableModel());
    // The static goal nets, named after the stadium.
    const BasicStadium* stadium = BasicStadium::GetCurrentStadium();
    for (const char* net : {"/NetMesh", "/NetMesh01"}) {
        char name[128];
        std::snprintf(name, sizeof(name), "%s%s", stadium->m_szBaseName != nullptr ? stadium->m_szBaseName : "", net);
        s_world.AddDrawableObject(zkStringLowerHash(name), new DrawableModel());
    }
    // The stadium's goals: 3 m wide, 1.8 m high, posts 6 cm thick standing on the goal line.
    cNet::SetNetDimensions(3.0f, 1.8f, 0.06f, 0.0f);
    cField::SetFieldDimensions(0.0f, 0.0f, 0.0f);
    return true;
}

bool NPCLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheNPCLoader");
    return true;
}
