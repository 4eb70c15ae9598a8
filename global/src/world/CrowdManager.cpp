// Crowd and jumbotron stand-in.
#include "global/src/world/CrowdManager.h"

#include "engine/global/src/core/zkCallTrace.h"

CrowdManager* CrowdManager::Instance()
{
    static CrowdManager instance;
    return &instance;
}

void CrowdManager::EventHandler(Event*, void*)
{
}

void CrowdManager::Initialize()
{
    zkCallTrace::Record("CrowdManager::Initialize");
}

void CrowdManager::Uninitialize()
{
    zkCallTrace::Record("CrowdManager::Uninitialize");
}

void CrowdManager::Update(float dt)
{
    zkCallTrace::Record("CrowdManager::Update", dt);
}

u32 CrowdManager::GetTextureHandle(u32) const
{
    return m_CurrentTexture;
}

Jumbotron Jumbotron::instance;

void Jumbotron::Initialize()
{
    zkCallTrace::Record("Jumbotron::Initialize");
}

void Jumbotron::Uninitialize()
{
    zkCallTrace::Record("Jumbotron::Uninitialize");
}

void Jumbotron::Update(float dt)
{
    zkCallTrace::Record("Jumbotron::Update", dt);
}
