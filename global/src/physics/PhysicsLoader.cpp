// Physics loader stand-in: an empty world.
#include "global/src/physics/PhysicsLoader.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/physics/PhysicsWorld.h"

PhysicsLoader ThePhysicsLoader;

namespace {
PhysicsWorld s_world;
}

bool PhysicsLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("ThePhysicsLoader");
    g_PhysicsWorld = &s_world;
    return true;
}

void PhysicsLoader::DestroyPhysics()
{
    zkCallTrace::Record("PhysicsLoader::DestroyPhysics");
    g_PhysicsWorld = nullptr;
}
