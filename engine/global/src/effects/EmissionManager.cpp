// Emission stand-in.
#include "engine/global/src/effects/EmissionManager.h"

#include "engine/global/src/core/zkCallTrace.h"

namespace {
EmissionController* s_pFirst = nullptr;
}

void EmissionManager::Update(float dt)
{
    zkCallTrace::Record("EmissionManager::Update", dt);
}

void EmissionManager::Render()
{
    zkCallTrace::Record("EmissionManager::Render");
}

EmissionController* EmissionManager::GetContainer()
{
    return s_pFirst;
}

void EmissionManager::Shutdown()
{
    zkCallTrace::Record("EmissionManager::Shutdown");
    s_pFirst = nullptr;
}

void EmissionManager::AddController(EmissionController* controller)
{
    controller->mpNext = s_pFirst;
    s_pFirst = controller;
}

void fxParticleShutdown()
{
    zkCallTrace::Record("fxParticleShutdown");
}

void fxUnloadGroups()
{
    zkCallTrace::Record("fxUnloadGroups");
}

void fxUnloadTemplates()
{
    zkCallTrace::Record("fxUnloadTemplates");
}
