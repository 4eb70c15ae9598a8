// What tests that draw on the GPU executor without a window share.
#pragma once

#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"

namespace gx_test {

// Starts the executor on a headless context; false where no OpenGL 3.3 context can be had.
inline bool StartHeadlessExecutor()
{
    gxHostDesc desc;
    desc.m_kind = gxBackendKind::Executor;
    desc.mbHeadless = true;
    return gxHostStartup(desc);
}

// A projection in frame-buffer pixels: x to the right, y down, from the top-left corner.
inline void SetPixelProjection(u32 width, u32 height)
{
    const f32 m[4][4] = {{2.0f / static_cast<f32>(width), 0, 0, -1},
                         {0, -2.0f / static_cast<f32>(height), 0, 1},
                         {0, 0, -1, -1},
                         {0, 0, 0, 1}};
    GXSetProjection(m, GX_ORTHOGRAPHIC);
}

} // namespace gx_test
