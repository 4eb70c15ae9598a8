// Front-end resource manager stand-in.
#include "engine/global/src/fe/FEResourceManager.h"

#include "engine/global/src/core/zkCallTrace.h"

void FEResourceManager::Initialize()
{
    zkCallTrace::Record("FEResourceManager::Initialize");
}

void FEResourceManager::Run(float dt)
{
    zkCallTrace::Record("FEResourceManager::Run", dt);
}

void FEResourceManager::LoadPermanentResourceBundle(const char*)
{
    zkCallTrace::Record("FEResourceManager::LoadPermanentResourceBundle");
}

void FEResourceManager::UnloadPermanentResourceBundle()
{
    zkCallTrace::Record("FEResourceManager::UnloadPermanentResourceBundle");
}

void FEResourceManager::OpenOnDemandResourceBundle(const char*)
{
    zkCallTrace::Record("FEResourceManager::OpenOnDemandResourceBundle");
}
