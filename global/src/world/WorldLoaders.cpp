// Loader stand-ins (the graphics loader is in GraphicsLoader.cpp): each completes at once; the world loader makes an empty world current and sizes the goals.
#include "global/src/world/WorldLoaders.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/cField.h"
#include "global/src/world/WorldManager.h"

WorldLoader TheWorldLoader;
NPCLoader TheNPCLoader;

namespace {
World s_world;
}

bool WorldLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheWorldLoader");
    WorldManager::s_World = &s_world;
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
