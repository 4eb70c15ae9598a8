// The back-end seam: start-up with its fallbacks, the frame hand-over to the video retrace, and the defaults
// of the services other parts of the back end will provide.
#include "engine/qorra/src/glPlat/glplat.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "engine/qorra/src/glPlat/gxState.h"
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"

#include <algorithm>

namespace {

constexpr u16 kEfbWidth = 640;
constexpr u16 kEfbHeight = 448;

u8 s_xfb[32]; // the display copy's destination names the shown frame; the executor keeps the pixels
glplatAttachHook s_attachHook = nullptr;
glplatModifyHook s_modifyHook = nullptr;

void StartHost()
{
    Config& config = Config::Global();
    gxHostDesc desc;
    desc.mbHeadless = VIIsHeadless();
    // A headless run that needs no pictures (draw=false) runs every task but draws nothing.
    desc.m_kind = desc.mbHeadless && !config.Get<bool>("draw", true) ? gxBackendKind::Null : gxBackendKind::Executor;
    desc.m_windowWidth = static_cast<u32>(config.Get<int>("window/width", kEfbWidth));
    desc.m_windowHeight = static_cast<u32>(config.Get<int>("window/height", kEfbHeight));
    desc.mbFullscreen = config.Get<bool>("fullscreen", false);
    if (gxHostStartup(desc))
        return;
    if (!desc.mbHeadless) {
        zkPrintf("Error: no window could be opened; running headless\n");
        VISetHeadless(true);
        desc.mbHeadless = true;
        if (gxHostStartup(desc))
            return;
    }
    // The null back end stays in place: every graphics call is accepted, nothing is drawn or kept.
    zkPrintf("Error: no OpenGL context; graphics are off and frames are not drawn\n");
}

} // namespace

bool glplatStartup(gl_ScreenInfo& info)
{
    if (!glxInitMemory())
        return false;
    StartHost();
    VIInit();
    GXInit(nullptr, 0);
    gxInit();
    GXSetCopyClear(GXColor{0, 0, 0, 255}, 0xFFFFFF);
    GXSetDispCopySrc(0, 0, kEfbWidth, kEfbHeight);
    GXSetDispCopyDst(kEfbWidth, kEfbHeight);
    info = gl_ScreenInfo{};
    info.ScreenWidth = kEfbWidth;
    info.ScreenHeight = kEfbHeight;
    return true;
}

bool glplatPostStartup()
{
    return true;
}

void glplatBeginFrame() {}

void glplatEndFrame() {}

void glplatSendFrame()
{
    GXCopyDisp(s_xfb, true);
    GXDrawDone();
    VISetNextFrameBuffer(s_xfb);
    VIFlush();
    VIWaitForRetrace();
    glplatFrameAllocNextFrame();
}

void glplatAbortFrame()
{
    glplatFrameAllocNextFrame();
}

void glplatFinish()
{
    GXDrawDone();
}

void glplatGrabFrameBufferToTexture(u32, u32, u32, u32, u32, u32, u32) {}

void glx_InvalidateCaches()
{
    GXInvalidateVtxCache();
    GXInvalidateTexAll();
}

void glplatSetPacketHooks(glplatAttachHook attach, glplatModifyHook modify)
{
    s_attachHook = attach;
    s_modifyHook = modify;
}

void glplatAttachPacket(eGLView view, u32 slot, const glModelPacket* packet)
{
    if (s_attachHook != nullptr)
        s_attachHook(view, slot, packet);
    else
        gl_ViewAttachPacket(view, std::min<u32>(slot, 6u), packet);
}

const glModelPacket* glplatModifyPacket(eGLView view, const glModelPacket* packet)
{
    return s_modifyHook != nullptr ? s_modifyHook(view, packet) : packet;
}
