// The game's graphics start-up: its persistent user-data blocks, the packet hooks, the shadows' start-up and the
// views' debug names.
#include "global/src/glapp/glApp.h"

#include "engine/qorra/src/glPlat/glplat.h"
#include "global/src/glapp/glApp_local.h"
#include "global/src/render/CharacterShadows.h"
#include "global/src/world/WorldLoaders.h"

#include <iterator>

namespace {

GLUserBlock* s_coPlanar = nullptr;
GLUserBlock* s_noFog = nullptr;
GLUserBlock* s_noRasterizedAlpha = nullptr;

// Indexed directly by view number, so the order here must follow the eGLView enumerators; from
// "ShadowTexture" at 0 to "Debug" at 33. A view inserted in the middle of the enum needs its name
// at the same place.
const char* const kViewNames[] = {
    "ShadowTexture", "GrabTexture",  "Skybox",          "Shadowed",      "Shadow0",
    "ShadowBlend0",  "WorldShadowed", "Unshadowed",     "BigBlackPolygon", "Warble",
    "WarbleBlend",   "Characters",   "CoPlanar0",       "CoPlanar",      "Shadow1",
    "ShadowBlend1",  "UnsortedPerspective", "DepthOfField", "LingeringParticles", "Particles",
    "InvisiblePlane", "ElectricFence", "CameraSpace",   "ScreenBlur",    "ScreenBlur2",
    "ScreenGrab",    "FrontEnd",     "UnsortedOrtho",   "Transitions3D", "Transitions",
    "Stage3DBG",     "Stage",        "Stage3DFG",       "Debug"};
// Compares the count only: a missing or extra name stops the build, while two swapped names would
// still compile.
static_assert(std::size(kViewNames) == GLV_Num);

} // namespace

void glAppStartup()
{
    // The blocks and the looked-up resources come before the hooks are registered, because the
    // attach hook puts these blocks on packets and both hooks read those handles.
    s_coPlanar = glUserAlloc(GLUD_CoPlanar, 0, true);
    s_noFog = glUserAlloc(GLUD_NoFog, 0, true);
    s_noRasterizedAlpha = glUserAlloc(GLUD_NoRasterizedAlpha, 0, true);
    glApp_LookUpResources();
    glplatSetPacketHooks(glAppAttachPacket, glAppModifyPacket);
    SetShadowStartup(ShadowStartup);
}

GLUserBlock* glAppGetCoPlanarUserData()
{
    return s_coPlanar;
}

GLUserBlock* glAppGetNoFogUserData()
{
    return s_noFog;
}

GLUserBlock* glApp_GetNoRasterizedAlphaUserData()
{
    return s_noRasterizedAlpha;
}

const char* gld_ViewName(int view)
{
    // The range test guards the array index, negative values included.
    return view >= 0 && view < GLV_Num ? kViewNames[view] : "[bad view]";
}
