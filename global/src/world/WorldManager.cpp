// World stand-in.
#include "global/src/world/WorldManager.h"

#include "engine/global/src/core/zkCallTrace.h"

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
        s_World->mDrawables.clear();
    s_World = nullptr;
}

void World::GetShadowLight(const zkVector3&, float)
{
    zkCallTrace::Record("World::GetShadowLight");
    mbHasShadowLight = true;
}

DrawableObject* World::FindDrawableObject(u32 hash) const
{
    for (auto it = mDrawables.rbegin(); it != mDrawables.rend(); ++it)
        if (it->first == hash)
            return it->second;
    return nullptr;
}

void World::AddDrawableObject(u32 hash, DrawableObject* object)
{
    if (object == nullptr ||
        std::any_of(mDrawables.begin(), mDrawables.end(), [object](const auto& e) { return e.second == object; }))
        return;
    object->m_uHashID = hash;
    mDrawables.emplace_back(hash, object);
}

void World::RemoveDrawableObject(u32 hash)
{
    std::erase_if(mDrawables, [hash](const auto& entry) { return entry.first == hash; });
}
