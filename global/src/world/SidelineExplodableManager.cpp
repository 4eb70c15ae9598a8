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

std::vector<char> SidelineExplodableManager::sMainModelVisible;
ExplosionFragment* SidelineExplodableManager::spFragments[kNumFragments] = {};

int SidelineExplodableManager::GetNumExplodables()
{
    return static_cast<int>(sMainModelVisible.size());
}

void SidelineExplodableManager::GetVisibilityOfExplodableModels(bool* out)
{
    for (size_t i = 0; i < sMainModelVisible.size(); ++i)
        out[i] = sMainModelVisible[i] != 0;
}

void SidelineExplodableManager::SetVisibilityOfUnexplodedModels(const bool* shown)
{
    zkCallTrace::Record("SidelineExplodableManager::SetVisibilityOfUnexplodedModels");
    (void)shown; // the stand-in has no models to show or hide
}

ExplosionFragment* SidelineExplodableManager::GetFragmentFromHandle(unsigned short handle)
{
    return handle < kNumFragments ? spFragments[handle] : nullptr;
}

void CreateAnimatedModelExplodable(AnimatedModelExplodableCategory category, SkinAnimatedNPC*)
{
    zkCallTrace::Record("CreateAnimatedModelExplodable", static_cast<float>(category));
}
