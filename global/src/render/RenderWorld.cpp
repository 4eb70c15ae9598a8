// The world's rendering switch, in a file of its own so that the screens that set it link without the render task.
#include "global/src/render/RenderWorld.h"

bool g_bRenderWorld = true;
