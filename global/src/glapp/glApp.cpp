// The game's graphics start-up: its persistent user-data blocks.
#include "global/src/glapp/glApp.h"

namespace {

GLUserBlock* s_coPlanar = nullptr;
GLUserBlock* s_noFog = nullptr;
GLUserBlock* s_noRasterizedAlpha = nullptr;

} // namespace

void glAppStartup()
{
    s_coPlanar = glUserAlloc(GLUD_CoPlanar, 0, true);
    s_noFog = glUserAlloc(GLUD_NoFog, 0, true);
    s_noRasterizedAlpha = glUserAlloc(GLUD_NoRasterizedAlpha, 0, true);
}

GLUserBlock* glAppGetCoPlanarUserData()
{
    return s_coPlanar;
}

GLUserBlock* glAppGetNoFogUserData()
{
    return s_noFog;
}
