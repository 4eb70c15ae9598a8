// Game graphics hooks.
#include "global/src/glapp/glApp.h"

#include "engine/global/src/gl/glView.h"

#include <iterator>

namespace {

const char* const kViewNames[] = {
    "ShadowTexture", "GrabTexture", "Skybox", "Shadowed", "Shadow0", "ShadowBlend0", "WorldShadowed",
    "Unshadowed", "BigBlackPolygon", "Warble", "WarbleBlend", "Characters", "CoPlanar0", "CoPlanar", "Shadow1",
    "ShadowBlend1", "UnsortedPerspective", "DepthOfField", "LingeringParticles", "Particles", "InvisiblePlane",
    "ElectricFence", "CameraSpace", "ScreenBlur", "ScreenBlur2", "ScreenGrab", "FrontEnd", "UnsortedOrtho",
    "Transitions3D", "Transitions", "Stage3DBG", "Stage", "Stage3DFG", "Debug"};
static_assert(std::size(kViewNames) == GLV_Num);

} // namespace

void glAppStartup()
{
}

const char* gld_ViewName(int view)
{
    return view >= 0 && view < GLV_Num ? kViewNames[view] : "[bad view]";
}
