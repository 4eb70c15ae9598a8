// Frame swap modes and the screen capture.
//
// Hitz overlaps the processor's next frame with the graphics processor's drawing: the copy is issued after the
// views and shown before the next frame, on the next retrace unless one has already passed since the copy.
// Break mode would hold the graphics processor a frame behind with a FIFO breakpoint; the PC's FIFO has none,
// so it runs as hitz. A screen shot is asked for from a development tool by setting "glx/screenshot", the movie
// output (a shot of every frame) by setting "glx/movieoutput"; the PC's frame pictures come from the key "shots".
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "engine/qorra/src/glPlat/gxState.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glStartup.h"
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr u32 kShotWidth = 640;
constexpr u32 kShotHeight = 448;
constexpr u32 kTgaHeaderSize = 18;

struct SwapState {
    void* m_buffers[2] = {nullptr, nullptr};
    u32 m_current = 0;
    eGLXSwapMode m_mode = GLXSwap_Hitz;
    u32 m_firstFrames = 3;
    u32 m_count0 = 0;
    volatile bool mbInRetrace = false;
    u32 m_shot = 0;
    std::vector<u32> m_pictures; // frames still to be written as PNG pictures, ascending
    std::string m_nextPicture;   // the file of the next frame's picture; empty when none is asked for
};

SwapState s_swap;

void PreRetrace(u32)
{
    s_swap.mbInRetrace = true;
}

void PostRetrace(u32)
{
    s_swap.mbInRetrace = false;
}

void CountDownBlack()
{
    if (s_swap.m_firstFrames > 0 && --s_swap.m_firstFrames == 0)
        VISetBlack(false);
}

void AdvanceFrame()
{
    VISetNextFrameBuffer(s_swap.m_buffers[s_swap.m_current]);
    CountDownBlack();
    VIFlush();
}

void SwapBuffers()
{
    s_swap.m_current ^= 1u;
}

// Through the state cache, so that the packets of the next frame see what is really set.
void WritesOn()
{
    gxSetZMode(true, GX_LEQUAL, true);
    gxSetColourUpdate(true);
    gxSetAlphaUpdate(true);
}

bool ScreenShotRequested()
{
    static ConfigSwitch s_screenshot("glx/screenshot");
    Config& config = Config::Global();
    if (!s_screenshot.On(config))
        return false;
    config.Set("glx/screenshot", false);
    return true;
}

// The development tools' movie output: on while the key says so, read every frame so it can be switched live.
bool MovieOutputOn()
{
    static ConfigSwitch s_movieOutput("glx/movieoutput");
    return s_movieOutput.On(Config::Global());
}

// Writes this frame's PNG picture when one was asked for.
void TakePicture()
{
    std::vector<u32>& pending = s_swap.m_pictures;
    const u32 frame = glGetCurrentFrame() + 1;
    while (!pending.empty() && pending.front() < frame) {
        zkPrintf("Warning: shots: frame %u was not drawn (discarded); no picture\n", pending.front());
        pending.erase(pending.begin());
    }
    const bool chosen = !pending.empty() && pending.front() == frame;
    if (!chosen && s_swap.m_nextPicture.empty())
        return;
    if (chosen)
        pending.erase(pending.begin());
    const std::string named = std::move(s_swap.m_nextPicture);
    s_swap.m_nextPicture.clear();
    const std::vector<u32> pixels = gxHostReadEfb();
    if (pixels.size() != static_cast<size_t>(kShotWidth) * kShotHeight) {
        zkPrintf("Error: shots: frame %u: nothing is drawn (draw=false or no OpenGL); no picture\n", frame);
        return;
    }
    if (chosen) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%05u.png", frame);
        gxHostWritePng(name, pixels, kShotWidth, kShotHeight); // reports a file it cannot write
    }
    if (!named.empty())
        gxHostWritePng(named.c_str(), pixels, kShotWidth, kShotHeight);
}

void PutLE16(u8* p, u32 value)
{
    p[0] = static_cast<u8>(value);
    p[1] = static_cast<u8>(value >> 8);
}

} // namespace

void glxInitSwap(void* buffer0, void* buffer1)
{
    s_swap.m_buffers[0] = buffer0;
    s_swap.m_buffers[1] = buffer1;
    s_swap.m_current = 0;
    s_swap.m_firstFrames = 3;
    s_swap.mbInRetrace = false;
    s_swap.m_count0 = VIGetRetraceCount();
    const char* mode = Config::Global().Get<const char*>("swapmode", "hitz");
    if (std::strcmp(mode, "simple") == 0)
        s_swap.m_mode = GLXSwap_Simple;
    else if (std::strcmp(mode, "break") == 0)
        s_swap.m_mode = GLXSwap_Break;
    else
        s_swap.m_mode = GLXSwap_Hitz;
    if (s_swap.m_mode == GLXSwap_Simple)
        return;
    GXSetDrawDone();
    GXFlush();
    VISetPreRetraceCallback(&PreRetrace);
    VISetPostRetraceCallback(&PostRetrace);
}

void glxShutdownSwap()
{
    if (s_swap.m_mode == GLXSwap_Simple)
        return;
    VISetPreRetraceCallback(nullptr);
    VISetPostRetraceCallback(nullptr);
}

eGLXSwapMode glxSwapGetMode()
{
    return s_swap.m_mode;
}

void glxSwapPre()
{
    if (s_swap.m_mode == GLXSwap_Simple)
        return;
    GXWaitDrawDone();
    const bool vwait = glConstantGet("glxswap/vwait").x == 1.0f;
    if (vwait || VIGetRetraceCount() == s_swap.m_count0) {
        AdvanceFrame();
        VIWaitForRetrace();
    } else {
        // A retrace has passed since the copy: show the frame at the next one without losing a period. The
        // callbacks run on the thread that waits for the retrace, so this never spins here.
        while (s_swap.mbInRetrace) {
        }
        AdvanceFrame();
    }
    SwapBuffers();
}

void glxSwapPost()
{
    void* target = s_swap.m_buffers[s_swap.m_current];
    TakePicture();
    if (s_swap.m_mode == GLXSwap_Simple) {
        WritesOn();
        GXCopyDisp(target, true);
        GXDrawDone();
        AdvanceFrame();
        VIWaitForRetrace();
        SwapBuffers();
        return;
    }
    if (ScreenShotRequested())
        glx_ScreenCapture(false);
    if (s_swap.m_mode == GLXSwap_Hitz && MovieOutputOn())
        glx_ScreenCapture(true);
    GXSetCopyClear(GXColor{0, 0, 0, 0}, 0xFFFFFF);
    WritesOn();
    GXCopyDisp(target, true);
    GXSetDrawDone();
    GXFlush();
    s_swap.m_count0 = VIGetRetraceCount();
}

void glxSwapWaitDrawDone()
{
    GXSetDrawDone();
    GXFlush();
    GXWaitDrawDone();
}

bool glxSwapAllowDrawSync()
{
    return true;
}

void* glxGetDisplayedBuffer()
{
    return s_swap.m_buffers[s_swap.m_current ^ 1u];
}

void glxSwapSetBlack()
{
    VISetBlack(true);
    s_swap.m_firstFrames = 3;
}

void glx_ResetCaptureFrame()
{
    s_swap.m_shot = 0;
}

void glx_ScreenCapture(bool movieFrame)
{
    char name[32];
    std::snprintf(name, sizeof name, movieFrame ? "../shot%03u.tga" : "shot%03u.tga", s_swap.m_shot);
    ++s_swap.m_shot;
    FILE* file = std::fopen(name, "wb");
    if (file == nullptr)
        return;
    u8 header[kTgaHeaderSize] = {};
    header[2] = 2; // uncompressed true colour
    PutLE16(&header[12], kShotWidth);
    PutLE16(&header[14], kShotHeight);
    header[16] = 24;
    header[17] = 0x20; // top-left origin
    const size_t size = static_cast<size_t>(kShotWidth) * kShotHeight * 3;
    u8* pixels = static_cast<u8*>(zkMalloc(size, 32));
    if (pixels != nullptr) {
        GXDrawDone();
        u8* out = pixels;
        for (u32 y = 0; y < kShotHeight; ++y) {
            for (u32 x = 0; x < kShotWidth; ++x) {
                u32 argb = 0;
                GXPeekARGB(static_cast<u16>(x), static_cast<u16>(y), &argb);
                *out++ = static_cast<u8>(argb);
                *out++ = static_cast<u8>(argb >> 8);
                *out++ = static_cast<u8>(argb >> 16);
            }
        }
    }
    std::fwrite(header, 1, sizeof header, file);
    if (pixels != nullptr) {
        std::fwrite(pixels, 1, size, file);
        zkFree(pixels);
    }
    std::fclose(file);
}

u32 glx_ScreenShotTool(u32, char*, char*)
{
    Config::Global().Set("glx/screenshot", true);
    return 0;
}

void glx_SetShotFrames(std::vector<u32> frames)
{
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    s_swap.m_pictures = std::move(frames);
}

void glx_ShootNextFrame(std::string file)
{
    s_swap.m_nextPicture = std::move(file);
}
