// Our stand-in for the console's video interface: TV format, frame-buffer selection, blanking and the retrace
// that paces every frame. Headless runs use a virtual retrace that advances the OS time base by one field
// instead of waiting; tests step it by calling VIWaitForRetrace.
#pragma once

#include "platform/base/PlatformTypes.h"

// TV formats (VIGetTvFormat).
enum : u32 { VI_NTSC = 0, VI_PAL = 1, VI_MPAL = 2, VI_EURGB60 = 3 };

// A render mode's viTVmode: format × 4 + scan mode. Scan modes with the lowest bit set are non-interlaced.
constexpr u32 VI_TVMODE(u32 format, u32 scan)
{
    return format * 4 + scan;
}
enum : u32 { VI_INTERLACE = 0, VI_NON_INTERLACE = 1, VI_PROGRESSIVE = 2 };
enum : u32 {
    VI_TVMODE_NTSC_INT = VI_TVMODE(VI_NTSC, VI_INTERLACE),
    VI_TVMODE_NTSC_DS = VI_TVMODE(VI_NTSC, VI_NON_INTERLACE),
    VI_TVMODE_NTSC_PROG = VI_TVMODE(VI_NTSC, VI_PROGRESSIVE),
    VI_TVMODE_PAL_INT = VI_TVMODE(VI_PAL, VI_INTERLACE),
    VI_TVMODE_MPAL_INT = VI_TVMODE(VI_MPAL, VI_INTERLACE),
    VI_TVMODE_EURGB60_INT = VI_TVMODE(VI_EURGB60, VI_INTERLACE),
};
// External frame-buffer modes: single field or double field.
enum : u32 { VI_XFBMODE_SF = 0, VI_XFBMODE_DF = 1 };

// The render mode shared by the video interface (scan-out) and GX (frame-buffer sizes and copies).
struct GXRenderModeObj {
    u32 viTVmode;
    u16 fbWidth;    // pixels across the embedded and external frame buffers
    u16 efbHeight;  // lines rendered into the embedded frame buffer
    u16 xfbHeight;  // lines of the external frame buffer
    u16 viXOrigin;
    u16 viYOrigin;
    u16 viWidth;
    u16 viHeight;
    u32 xFBmode;
    u8 field_rendering;
    u8 aa;
    u8 sample_pattern[12][2];
    u8 vfilter[7];
};

// Called at every retrace with the retrace count; run on the thread that waits for the retrace.
using VIRetraceCallback = void (*)(u32 retraceCount);

// Scan-out hook: GX installs it to show the external frame buffer `xfb` (null: nothing chosen yet); `black` is
// true while the output is blanked. Called once per retrace, between the pre- and post-retrace callbacks.
using VIPresentHook = void (*)(void* xfb, bool black);

// Resets the video state: no frame buffer, not blanked, no callbacks, the retrace count kept.
void VIInit();
// Takes the field rate (50 Hz for PAL, 60 otherwise) and the scan-out size from the render mode.
void VIConfigure(const GXRenderModeObj* rm);
const GXRenderModeObj* VIGetConfiguredMode();

// The console's TV format; a PC picks it with VISetTvFormat (NTSC by default).
u32 VIGetTvFormat();
void VISetTvFormat(u32 format);
// Whether the cable supports progressive scan: 1 when VISetDTVStatus(true) was called, 0 otherwise.
u32 VIGetDTVStatus();
void VISetDTVStatus(bool progressive);

// The frame buffer to show and the blanking take effect at VIFlush, shown from the next retrace on.
void VISetNextFrameBuffer(void* xfb);
void VISetBlack(bool black);
void VIFlush();
void* VIGetNextFrameBuffer();
void* VIGetCurrentFrameBuffer();
bool VIGetBlack();

// Each returns the callback it replaces; null removes it.
VIRetraceCallback VISetPreRetraceCallback(VIRetraceCallback cb);
VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback cb);
VIPresentHook VISetPresentHook(VIPresentHook hook);
// Shows the frame buffer being shown now through the present hook at once, without a retrace: for code that
// writes into the displayed buffer while the frame loop waits (the disc-error screens).
void VIPresentNow();

// Fields per second of the current TV format (60 until a mode is configured).
u32 VIGetFieldRate();
void VISetFieldRate(u32 rate);

// Headless: nothing is shown and the retrace is virtual.
void VISetHeadless(bool headless);
bool VIIsHeadless();

// Waits for the next vertical retrace and counts it: pre-retrace callback, count, scan-out of the flushed frame
// buffer, post-retrace callback. Virtual: advances the time base by one field instead of waiting.
// Real time: retraces whose time passed without a wait run at the next VI call (frame-buffer, blanking and
// retrace-count calls), so VIGetRetraceCount counts the fields that have elapsed; one call runs at most four
// with their callbacks and only counts any more. Virtual: retraces happen only in VIWaitForRetrace.
void VIWaitForRetrace();
u32 VIGetRetraceCount();
