// The OpenGL 3.3 core executor (placeholder until the context code lands).
#include "platform/gx/gxHost.h"
#include "platform/gx/gx_local.h"
#include "platform/os/OS.h"

gxBackend* gxCreateExecutor(const gxHostDesc&)
{
    OSReport("Error: the OpenGL executor is not available\n");
    return nullptr;
}

std::vector<u32> gxHostReadEfb()
{
    return {};
}

std::vector<u32> gxHostReadXfb(const void*, u32* pWidth, u32* pHeight)
{
    if (pWidth != nullptr)
        *pWidth = 0;
    if (pHeight != nullptr)
        *pHeight = 0;
    return {};
}

bool gxHostPollQuit()
{
    return false;
}
