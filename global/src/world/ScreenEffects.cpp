// Screen effects stand-in.
#include "global/src/world/ScreenEffects.h"

#include "engine/global/src/core/zkCallTrace.h"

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

WorldDarkening* WorldDarkening::Instance()
{
    static WorldDarkening instance;
    return &instance;
}

void WorldDarkening::UpdateAndRender(float dt)
{
    zkCallTrace::Record("WorldDarkening::UpdateAndRender", dt);
}

void WorldDarkening::Fade(float speed, float target)
{
    zkCallTrace::Record("WorldDarkening::Fade", target);
    mSpeed = speed;
    mTarget = target;
}

ShootToScoreMeter ShootToScoreMeter::instance;

void ShootToScoreMeter::TurnOnMeter(eShootToScoreMeterType type, float yellowWidth)
{
    zkCallTrace::Record("ShootToScoreMeter::TurnOnMeter", yellowWidth);
    m_MeterType = type;
    mfYellowWidth = yellowWidth;
    m_bMeterVisible = true;
    mbShowSavedWhiteBar = false;
}

void ShootToScoreMeter::UpdateAndRender(float dt)
{
    zkCallTrace::Record("ShootToScoreMeter::UpdateAndRender", dt);
}

void PhotoFlash::Render(float dt)
{
    zkCallTrace::Record("PhotoFlash::Render", dt);
}

void PhotoFlash::Flash()
{
    zkCallTrace::Record("PhotoFlash::Flash");
}

void UpdateAndRenderIndicators(float dt)
{
    zkCallTrace::Record("UpdateAndRenderIndicators", dt);
}
