// Screen effects stand-in.
#include "global/src/world/ScreenEffects.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkstring_tmpl.h"

#include <list>

DepthOfFieldManager* DepthOfFieldManager::Instance()
{
    static DepthOfFieldManager instance;
    return &instance;
}

void DepthOfFieldManager::Initialize()
{
    mbInitialized = true;
}

void DepthOfFieldManager::TurnOn()
{
    mbOn = true;
}

void DepthOfFieldManager::TurnOff()
{
    mbOn = false;
}

void DepthOfFieldManager::Update()
{
    zkCallTrace::Record("DepthOfFieldManager::Update");
}

FlareHandler* FlareHandler::Instance()
{
    static FlareHandler instance;
    return &instance;
}

void FlareHandler::Initialize()
{
    mbInitialized = true;
}

void FlareHandler::Render()
{
    zkCallTrace::Record("FlareHandler::Render");
}

void FlareHandler::Cleanup()
{
    zkCallTrace::Record("FlareHandler::Cleanup");
}

namespace {
std::list<BlurHandler> s_trails;

void FreeTrail(BlurHandler* handler)
{
    s_trails.remove_if([handler](const BlurHandler& h) { return &h == handler; });
}
} // namespace

void BlurManager::Update(float dt)
{
    zkCallTrace::Record("BlurManager::Update", dt);
    for (BlurHandler& h : s_trails) {
        if (h.m_bDying)
            h.m_fTimeToDie -= dt;
    }
    s_trails.remove_if([](const BlurHandler& h) { return h.m_bDying && h.m_fTimeToDie <= 0.0f; });
}

void BlurManager::Shutdown()
{
    zkCallTrace::Record("BlurManager::Shutdown");
    s_trails.clear();
}

BlurHandler* BlurManager::GetNewHandler(const char* texture, float lineWidth, s32 maxPoints, bool additive)
{
    zkCallTrace::Record("BlurManager::GetNewHandler", lineWidth);
    BlurHandler& h = s_trails.emplace_back();
    zkStrNCpy(h.m_szTexture, texture, sizeof(h.m_szTexture));
    h.m_fLineWidth = lineWidth;
    h.m_nMaxPoints = maxPoints;
    h.m_bAdditive = additive;
    return &h;
}

void BlurManager::DestroyHandler(BlurHandler* handler, float timeToDie)
{
    zkCallTrace::Record("BlurManager::DestroyHandler", timeToDie);
    handler->Die(timeToDie);
}

u32 BlurManager::GetNumHandlers()
{
    return static_cast<u32>(s_trails.size());
}

void BlurHandler::Die(float timeToDie)
{
    zkCallTrace::Record("BlurHandler::Die", timeToDie);
    if (timeToDie <= 0.0f) {
        FreeTrail(this);
        return;
    }
    m_bDying = true;
    m_fTimeToDie = timeToDie;
}

void BlurHandler::AddViewOrientedPoint(const zkVector3&, const zkVector3&)
{
    ++m_nPointsAdded;
}

void WorldDarkening::UpdateAndRender(float dt)
{
    zkCallTrace::Record("WorldDarkening::UpdateAndRender", dt);
}

void ShootToScoreMeter::UpdateAndRender(float dt)
{
    zkCallTrace::Record("ShootToScoreMeter::UpdateAndRender", dt);
}

void PhotoFlash::Render(float dt)
{
    zkCallTrace::Record("PhotoFlash::Render", dt);
}

void UpdateAndRenderIndicators(float dt)
{
    zkCallTrace::Record("UpdateAndRenderIndicators", dt);
}
