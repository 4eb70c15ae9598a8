// The front-end benchmarks' start: the default disc as the disc, and the graphics library up over the recorded
// render lists.
#pragma once

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "platform/dvd/DVD.h"

// False when the render memory cannot be had.
inline bool StartGraphicsOnTheDisc()
{
    DVDSetRoot(ZK_DISC_PATH);
    zkInitFileSystem();
    if (!glxInitMemory())
        return false;
    gl_StateStartup();
    gl_MatrixStartup();
    glSetDefaultState(false);
    gl_ViewStartup();
    gl_ConstantStartup();
    GLInventory::Create();
    return true;
}
