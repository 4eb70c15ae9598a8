// The photo flash.
#include "global/src/world/ScreenEffects.h"

#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glView.h"

// Flash rewinds a shared frame counter, and each Render call draws an additive full-screen
// rectangle that dims as the counter climbs to its limit.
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
    // Brightness drops by 31 a frame, from 255 to 38 at count 7, so it cannot wrap below zero.
    const u8 v = static_cast<u8>(255 - 31 * sNumFramesSinceFlash);
    glPoly2 flash;
    flash.SetupRectangle(0.0f, 0.0f, 640.0f, 480.0f, 0.0f);
    flash.SetColour(zkColour{{v, v, v, 255}});
    flash.Attach(GLV_FrontEnd, 1, nullptr, 0xFFFFFFFFu);
    ++sNumFramesSinceFlash;
}
