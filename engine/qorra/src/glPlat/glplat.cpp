// The back-end seam: start-up with its fallbacks, the frame hand-over to the video retrace, and the defaults
// of the services other parts of the back end will provide.
#include "engine/qorra/src/glPlat/glplat.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "engine/qorra/src/glPlat/glxTarget.h"
#include "engine/qorra/src/glPlat/gxState.h"
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"
#include "platform/os/OS.h"
#include "platform/pad/PAD.h"
#include "platform/vi/VI.h"

#include <algorithm>

GXRenderModeObj glPal480IntDf = {
    VI_TVMODE_PAL_INT, 640, 480, 542, 40, 16, 640, 542, VI_XFBMODE_DF, 0, 0,
    {{6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}, {6, 6}},
    {8, 8, 10, 12, 10, 8, 8},
};

namespace {

constexpr u16 kEfbWidth = 640;
constexpr u16 kEfbHeight = 448;
constexpr u32 kDefaultFifoSize = 0x60000;
constexpr u32 kMinFrameBufferSize = 0x9F600;
constexpr u32 kBlackPixelPair = 0x10801080; // two black pixels in the video interface's colour format

struct VideoState {
    GXRenderModeObj m_rmode{};
    u32 m_videoMode = 0;
    u32 m_targetFps = 60;
    f32 m_copyScale = 1.0f;
    u32 m_fifoSize = kDefaultFifoSize;
    // The FIFO and the frame buffers live for the run; a later start-up reuses blocks that are large enough.
    void* m_fifo = nullptr;
    u32 m_fifoCapacity = 0;
    u8* m_frameBuffers = nullptr;
    u32 m_frameBufferCapacity = 0;
    u32 m_frameBufferSize = 0;
};

VideoState s_video;
// Page misses of the virtual-memory system and their total latency since the last frame sent or abandoned.
u32 s_virtMisses = 0;
u32 s_virtLatency = 0;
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
    desc.m_programCache = gxHostDefaultProgramCache();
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

// Holding B on any working controller at start-up refuses progressive scan.
bool ProgressiveRefused()
{
    PADStatus pads[PAD_MAX_CONTROLLERS] = {};
    PADRead(pads);
    for (const PADStatus& pad : pads)
        if (pad.err == PAD_ERR_NONE && (pad.button & PAD_BUTTON_B) != 0)
            return true;
    return false;
}

void ChooseRenderMode()
{
    const GXRenderModeObj* mode = &GXNtsc480IntDf;
    switch (VIGetTvFormat()) {
    case VI_NTSC:
        if (!ProgressiveRefused() && VIGetDTVStatus() != 0)
            mode = &GXNtsc480ProgSoft;
        s_video.m_videoMode = 0;
        break;
    case VI_PAL:
        mode = &glPal480IntDf;
        s_video.m_videoMode = 1;
        break;
    case VI_MPAL:
        mode = &GXMpal480IntDf;
        s_video.m_videoMode = 2;
        break;
    case VI_EURGB60:
        mode = &GXEurgb60Hz480IntDf;
        s_video.m_videoMode = 3;
        break;
    default:
        zkPrintf("Error: unknown TV format %u\n", VIGetTvFormat());
        zkBreak();
    }
    GXAdjustForOverscan(mode, &s_video.m_rmode, 0, 16);
    s_video.m_copyScale = 1.0f;
    s_video.m_targetFps = 60;
    if (s_video.m_videoMode == 1) {
        s_video.m_rmode.efbHeight = kEfbHeight;
        s_video.m_copyScale = GXGetYScaleFactor(kEfbHeight, s_video.m_rmode.xfbHeight);
        s_video.m_targetFps = 50;
    }
    VIConfigure(&s_video.m_rmode);
}

// A block of the main heap that outlives the start-up; one already large enough is kept.
template <typename T>
T* Reserve(T*& block, u32& capacity, u32 size)
{
    if (block != nullptr && capacity >= size)
        return block;
    if (block != nullptr)
        zkFree(block);
    block = static_cast<T*>(zkMalloc(size, 32));
    capacity = block != nullptr ? size : 0;
    return block;
}

bool AllocateFifoAndFrameBuffers()
{
    if (Reserve(s_video.m_fifo, s_video.m_fifoCapacity, s_video.m_fifoSize) == nullptr) {
        zkPrintf("Error: no memory for the %u-byte graphics FIFO\n", s_video.m_fifoSize);
        return false;
    }
    const u32 width = (s_video.m_rmode.fbWidth + 15u) & ~15u;
    s_video.m_frameBufferSize = std::max(width * s_video.m_rmode.xfbHeight * 2u, kMinFrameBufferSize);
    if (Reserve(s_video.m_frameBuffers, s_video.m_frameBufferCapacity, 2 * s_video.m_frameBufferSize) == nullptr) {
        zkPrintf("Error: no memory for the two %u-byte frame buffers\n", s_video.m_frameBufferSize);
        return false;
    }
    // Byte order as the video interface reads it: luma 0x10, chroma 0x80 alternating.
    u8* bytes = s_video.m_frameBuffers;
    for (u32 i = 0; i < 2 * s_video.m_frameBufferSize; i += 4)
        WriteBE32(bytes + i, kBlackPixelPair);
    tDebugPrintManager::Print(DC_GL, "%uKB used for FB and FIFO\n",
                              (2 * s_video.m_frameBufferSize + s_video.m_fifoSize) >> 10);
    return true;
}

void SetDefaultState()
{
    const GXRenderModeObj& rm = s_video.m_rmode;
    gxInit();
    GXSetViewport(0.0f, 0.0f, rm.fbWidth, rm.efbHeight, 0.0f, 1.0f);
    GXSetScissor(0, 0, rm.fbWidth, rm.efbHeight);
    GXSetDispCopySrc(0, 0, rm.fbWidth, rm.efbHeight);
    GXSetDispCopyDst(rm.fbWidth, rm.xfbHeight);
    GXSetDispCopyYScale(s_video.m_copyScale);
    GXSetPixelFmt(GX_PF_RGBA6_Z24, GX_ZC_LINEAR);
    GXSetDither(true);
    GXSetColorUpdate(true);
    GXSetAlphaUpdate(true);
    GXSetCopyClear(GXColor{0, 0, 0, 64}, 0xFFFFFF);
    GXSetDispCopyGamma(GX_GM_1_0);
    for (u32 stage = 0; stage < GX_MAX_TEVSTAGE; ++stage) {
        GXSetTevColorOp(stage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
        GXSetTevAlphaOp(stage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    }
}

} // namespace

const GXRenderModeObj* glx_GetRenderModeObject()
{
    return &s_video.m_rmode;
}

u32 glx_GetVideoMode()
{
    return s_video.m_videoMode;
}

u32 glx_GetTargetFPS()
{
    return s_video.m_targetFps;
}

u32 glx_GetFIFOSize()
{
    return s_video.m_fifoSize;
}

u32 glx_GetFrameBufferSize()
{
    return s_video.m_frameBufferSize;
}

void* glx_GetFrameBuffer(u32 index)
{
    return s_video.m_frameBuffers + (index & 1u) * s_video.m_frameBufferSize;
}

bool glplatStartup(gl_ScreenInfo& info)
{
    Config& config = Config::Global();
    config.LoadFromFile("glx.ini");
    if (!glxInitMemory())
        return false;
    s_video.m_fifoSize = kDefaultFifoSize;
    if (config.Exists("gpu fifo"))
        s_video.m_fifoSize = static_cast<u32>(config.Get<float>("gpu fifo", 0.0f) * 1024.0f * 1024.0f);
    info = gl_ScreenInfo{};
    info.ScreenWidth = kEfbWidth;
    info.ScreenHeight = kEfbHeight;
    StartHost();
    VIInit();
    ChooseRenderMode();
    if (!AllocateFifoAndFrameBuffers())
        return false;
    GXInit(s_video.m_fifo, s_video.m_fifoSize);
    SetDefaultState();
    GXFlush();
    VISetNextFrameBuffer(glx_GetFrameBuffer(0));
    glxSwapSetBlack();
    VIFlush();
    VIWaitForRetrace();
    if ((s_video.m_rmode.viTVmode & 1u) != 0)
        VIWaitForRetrace();
    glxInitSwap(glx_GetFrameBuffer(0), glx_GetFrameBuffer(1));
    if (!glxInitTargets())
        return false;
    VMSetLogStatsCallback(virt_cb);
    return true;
}

bool glplatPostStartup()
{
    glxPostInitTargets();
    return true;
}

void glplatBeginFrame() {}

void glplatEndFrame() {}

void glplatSendFrame()
{
    glxSwapPre();
    // Under a back end that throws every draw away (an optimised build's draw=false) the views' packets would
    // only set state nobody reads; a debug build still sends them, so that their draws are checked.
    if (!gxHostDiscardsDraws())
        glx_SendViews();
    glxSwapPost();
    glplatFrameAllocNextFrame();
    s_virtMisses = s_virtLatency = 0;
}

void glplatAbortFrame()
{
    glplatFrameAllocNextFrame();
    s_virtMisses = s_virtLatency = 0;
}

void glplatFinish()
{
    glxSwapWaitDrawDone();
}

void virt_cb(u32, u32 latency)
{
    ++s_virtMisses;
    s_virtLatency += latency;
}

u32 glx_GetNumVirtMisses()
{
    return s_virtMisses;
}

u32 glx_GetVirtLatency()
{
    return s_virtLatency;
}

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
