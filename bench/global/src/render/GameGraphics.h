// The graphics library as the game starts it, for the benchmarks of the game's drawers: render memory, state,
// matrices, views, constants, the inventory and the game's packet hooks. False without render memory.
#pragma once

#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "global/src/glapp/glApp.h"

inline bool StartGameGraphics()
{
    if (!glxInitMemory())
        return false;
    gl_StateStartup();
    gl_MatrixStartup();
    glSetDefaultState(true);
    gl_ViewStartup();
    gl_ConstantStartup();
    GLInventory::Create();
    glAppStartup();
    return true;
}
