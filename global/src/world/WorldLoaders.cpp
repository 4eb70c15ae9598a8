// Loader stand-ins: each completes at once; the world loader makes an empty world current.
#include "global/src/world/WorldLoaders.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/world/WorldManager.h"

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
    return true;
}

bool NPCLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheNPCLoader");
    return true;
}
