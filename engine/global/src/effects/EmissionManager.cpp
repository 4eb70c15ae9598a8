// Emission stand-in.
#include "engine/global/src/effects/EmissionManager.h"

#include "engine/global/src/core/zkCallTrace.h"

#include <cstdio>
#include <cstring>

namespace {
EmissionController* s_pFirst = nullptr;

constexpr u32 kMaxGroups = 64;
fxGroup s_groups[kMaxGroups];
u32 s_groupCount = 0;

constexpr u32 kMaxCreated = 64;
EmissionController s_created[kMaxCreated];
u32 s_createdCount = 0;
} // namespace

fxGroup* fxGetGroup(const char* name)
{
    for (u32 i = 0; i < s_groupCount; ++i) {
        if (std::strcmp(s_groups[i].mName, name) == 0)
            return &s_groups[i];
    }
    return nullptr;
}

void fxDefineGroup(const char* name)
{
    if (fxGetGroup(name) != nullptr || s_groupCount == kMaxGroups)
        return;
    std::snprintf(s_groups[s_groupCount++].mName, sizeof(fxGroup::mName), "%s", name);
}

void fxClearGroups()
{
    s_groupCount = 0;
}

EmissionController* EmissionManager::Create(const fxGroup* group, u32)
{
    zkCallTrace::Record("EmissionManager::Create");
    if (s_createdCount == kMaxCreated)
        return nullptr;
    EmissionController* c = &s_created[s_createdCount++];
    *c = EmissionController();
    c->mpGroup = group;
    AddController(c);
    return c;
}

bool EmissionManager::IsPlaying(u32 userData, const fxGroup* group)
{
    for (EmissionController* c = s_pFirst; c != nullptr; c = c->mpNext) {
        if (c->mpGroup == group && c->m_uUserData == userData && !c->m_bDisabled)
            return true;
    }
    return false;
}

u32 EmissionManager::GetCreatedCount()
{
    return s_createdCount;
}

EmissionController* EmissionManager::GetCreated(u32 index)
{
    return index < s_createdCount ? &s_created[index] : nullptr;
}

void EmissionManager::Update(float dt)
{
    zkCallTrace::Record("EmissionManager::Update", dt);
    for (EmissionController* c = s_pFirst; c != nullptr; c = c->mpNext) {
        if (!c->m_bDisabled && c->m_UpdateCallback != nullptr)
            c->m_UpdateCallback(c);
    }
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
    s_createdCount = 0;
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
