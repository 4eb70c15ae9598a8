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

DrawableObject* World::FindDrawableObject(u32 hash) const
{
    for (DrawableObject* object : mDrawables) {
        if (object->m_uHashID == hash)
            return object;
    }
    return nullptr;
}

void World::AddDrawableObject(u32 hash, DrawableObject* object)
{
    object->m_uHashID = hash;
    mDrawables.push_back(object);
}
