// World stand-in.
#include "global/src/world/WorldManager.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/world/DrawableObject.h"

#include <algorithm>

World* WorldManager::s_World = nullptr;
bool World::sbIsHyperShootToScoreRenderingEnabled = false;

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
    if (s_World != nullptr)
        s_World->DestroyDrawables();
    s_World = nullptr;
}

World::~World()
{
    DestroyDrawables();
}

void World::GetShadowLight(const zkVector3&, float)
{
    zkCallTrace::Record("World::GetShadowLight");
    mbHasShadowLight = true;
}

DrawableObject* World::FindDrawableObject(u32 hashID) const
{
    for (DrawableObject* d : mDrawables)
        if (d->m_uHashID == hashID)
            return d;
    return nullptr;
}

void World::AddDrawableObject(u32 hashID, DrawableObject* drawable)
{
    if (drawable == nullptr || std::find(mDrawables.begin(), mDrawables.end(), drawable) != mDrawables.end())
        return;
    drawable->m_uHashID = hashID;
    mDrawables.push_back(drawable);
}

void World::DestroyDrawables()
{
    for (DrawableObject* d : mDrawables)
        delete d;
    mDrawables.clear();
}
