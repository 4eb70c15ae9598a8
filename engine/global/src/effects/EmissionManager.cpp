// Emission stand-in.
#include "engine/global/src/effects/EmissionManager.h"

#include "engine/global/src/core/zkCallTrace.h"

#include "engine/global/src/core/zkDebug.h"

#include <cstdarg>

namespace {
EmissionController* s_pFirst = nullptr;

constexpr u32 kMaxCreated = 64;
EmissionController s_created[kMaxCreated];
u32 s_createdCount = 0;
} // namespace

EmissionController* EmissionManager::Create(const EffectsGroup* group, u32)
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

bool EmissionManager::IsPlaying(u32 userData, const EffectsGroup* group)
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

void EmissionManager::AddError(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    zkVSNPrintf(text, sizeof(text), format, args);
    va_end(args);
    zkPrintf("Warning: effects: %s", text);
}
