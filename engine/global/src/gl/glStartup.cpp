// Graphics start-up (the console back end and its frame buffer copy) and the frame hand-over to the video
// retrace.
#include "engine/global/src/gl/glStartup.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/gl/glMatrix.h"
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"

namespace {

constexpr u16 kEfbWidth = 640;
constexpr u16 kEfbHeight = 448;

u64 s_resourceMark = 0;
u8 s_xfb[32]; // the display copy's destination names the shown frame; the executor keeps the pixels

bool StartBackEnd()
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
        return true;
    if (!desc.mbHeadless) {
        zkPrintf("Error: no window could be opened; running headless\n");
        VISetHeadless(true);
        desc.mbHeadless = true;
        if (gxHostStartup(desc))
            return true;
    }
    // The null back end stays in place: every graphics call is accepted, nothing is drawn or kept.
    zkPrintf("Error: no OpenGL context; graphics are off and frames are not drawn\n");
    return true;
}

} // namespace

bool glStartup()
{
    if (!StartBackEnd())
        return false;
    VIInit();
    GXInit(nullptr, 0);
    GXSetCopyClear(GXColor{0, 0, 0, 255}, 0xFFFFFF);
    GXSetDispCopySrc(0, 0, kEfbWidth, kEfbHeight);
    GXSetDispCopyDst(kEfbWidth, kEfbHeight);
    return true;
}

u64 glResourceMark()
{
    return s_resourceMark;
}

void glResourceRelease(u64 mark)
{
    s_resourceMark = mark;
}

void glBeginFrame()
{
    zkCallTrace::Record("glBeginFrame");
    glMatrixBeginFrame();
}

void glEndFrame()
{
    zkCallTrace::Record("glEndFrame");
}

void glSendFrame()
{
    zkCallTrace::Record("glSendFrame");
    GXCopyDisp(s_xfb, true);
    GXDrawDone();
    VISetNextFrameBuffer(s_xfb);
    VIFlush();
    VIWaitForRetrace();
}

void glDiscardFrame(int discard)
{
    zkCallTrace::Record("glDiscardFrame", static_cast<f32>(discard));
}

void glViewCompact()
{
    zkCallTrace::Record("glViewCompact");
}
