// Screen effects (the photo flash) and the stand-ins of the others.
#include "global/src/world/ScreenEffects.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glView.h"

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

void PhotoFlash::Flash()
{
    sNumFramesSinceFlash = 0;
}

void PhotoFlash::Render(float)
{
    if (sNumFramesSinceFlash >= sNumFlashFadeFrames)
        return; // long past the flash the count stays put
    glSetDefaultState(false);
    glSetRasterState(GLS_AlphaBlend, GLB_Additive);
    glSetCurrentRasterState(glHandleizeRasterState());
    const u8 v = static_cast<u8>(255 - 31 * sNumFramesSinceFlash);
    glPoly2 flash;
    flash.SetupRectangle(0.0f, 0.0f, 640.0f, 480.0f, 0.0f);
    flash.SetColour(zkColour{{v, v, v, 255}});
    flash.Attach(GLV_FrontEnd, 1, nullptr, 0xFFFFFFFFu);
    ++sNumFramesSinceFlash;
}

void UpdateAndRenderIndicators(float dt)
{
    zkCallTrace::Record("UpdateAndRenderIndicators", dt);
}
