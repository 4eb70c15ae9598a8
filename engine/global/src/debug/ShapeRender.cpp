// Debug shape renderer.
#include "engine/global/src/debug/ShapeRender.h"

ShapeRender g_ShapeRenderer;

void ShapeRender::Initialize()
{
    mbInitialized = true;
}
