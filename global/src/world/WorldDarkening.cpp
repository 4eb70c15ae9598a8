// World darkening.
#include "global/src/world/WorldDarkening.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStateScope.h"
#include "engine/global/src/gl/glView.h"

// Fades a black rectangle over the screen, with its state in one shared instance. Fade sets a
// signed rate and a target; UpdateAndRender moves the darkness, stops it at the target and draws
// only while it is above 0.
WorldDarkening* WorldDarkening::Instance()
{
    static WorldDarkening darkening;
    return &darkening;
}

void WorldDarkening::Fade(float rate, float to)
{
    // The sign must point from the present darkness to the target; otherwise the next update finds
    // the target already passed and jumps to it.
    mRate = rate;
    mTo = to;
}

void WorldDarkening::UpdateAndRender(float dt)
{
    zkCallTrace::Record("WorldDarkening::UpdateAndRender", dt);
    WorldDarkening& d = *Instance();
    d.mPos += d.mRate * dt;
    // The fade stops at its target from whichever side it comes.
    if ((d.mRate > 0.0f && d.mPos > d.mTo) || (d.mRate < 0.0f && d.mPos < d.mTo))
        d.mPos = d.mTo;
    d.mActive = d.mPos > 0.0f;
    if (!d.mActive)
        return;

    const glStateScope keep;
    glSetDefaultState(true);
    glSetRasterState(GLS_DepthTest, 0);
    glSetRasterState(GLS_AlphaBlend, GLB_Standard);
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetCurrentTexture(glGetTexture("global/white"), GLTT_Diffuse);
    // A target above 1 would overflow the alpha byte, hence the cap; 0.5 gives 127.
    const float pos = d.mPos < 1.0f ? d.mPos : 1.0f;
    glPoly2 black;
    black.SetupRectangle(0.0f, 0.0f, 640.0f, 480.0f, -1.0f);
    black.SetColour(zkColour{{0, 0, 0, static_cast<u8>(255.0f * pos)}});
    black.Attach(GLV_BigBlackPolygon, 0, nullptr, 0xFFFFFFFFu);
}
