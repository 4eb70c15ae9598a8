// World stand-in.
#include "global/src/world/WorldManager.h"

#include "engine/global/src/core/zkCallTrace.h"

World* WorldManager::s_World = nullptr;

void WorldManager::UpdateWorld(float dt)
{
    zkCallTrace::Record("WorldManager::UpdateWorld", dt);
}

void WorldManager::RenderWorld()
{
    zkCallTrace::Record("WorldManager::RenderWorld");
}

void WorldManager::DestroyWorld()
{
    zkCallTrace::Record("WorldManager::DestroyWorld");
    s_World = nullptr;
}

void World::GetShadowLight(const zkVector3&, float)
{
    zkCallTrace::Record("World::GetShadowLight");
    mbHasShadowLight = true;
}
