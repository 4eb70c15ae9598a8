// Sideline explodables stand-in.
#include "global/src/world/SidelineExplodableManager.h"

#include "engine/global/src/core/zkCallTrace.h"

void SidelineExplodableManager::Update(float dt)
{
    zkCallTrace::Record("SidelineExplodableManager::Update", dt);
}

void SidelineExplodableManager::TriggerExplosions(const zkVector3&, float radius)
{
    zkCallTrace::Record("SidelineExplodableManager::TriggerExplosions", radius);
}

void SidelineExplodableManager::DestroyAllActiveFragments(bool)
{
    zkCallTrace::Record("SidelineExplodableManager::DestroyAllActiveFragments");
}

void SidelineExplodableManager::CleanUp()
{
    zkCallTrace::Record("SidelineExplodableManager::CleanUp");
}
