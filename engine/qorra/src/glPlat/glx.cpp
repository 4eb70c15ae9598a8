// Fog stand-in.
#include "engine/qorra/src/glPlat/glx.h"

#include "engine/global/src/core/zkCallTrace.h"

namespace {
int s_fog = -1;
}

void glx_SetFog(int table)
{
    zkCallTrace::Record("glx_SetFog", static_cast<float>(table));
    s_fog = table;
}

int glx_GetFog()
{
    return s_fog;
}
