// The console back end's entry points that the graphics library calls: start-up (host window, headless or the
// null back end; video mode, FIFO, frame buffers, default state, swap), the frame hand-over through the swap,
// the render-memory flip, the debug font and skinned meshes.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/glView.h"

struct gl_ScreenInfo;
class glModel;
struct glModelPacket;

// Starts the graphics processor and fills the screen information; false when it cannot start (no render memory,
// FIFO or frame buffers). Without a window it runs headless, without OpenGL on the null back end.
bool glplatStartup(gl_ScreenInfo& info);
// The render mode in use, the video mode (0 NTSC, 1 PAL, 2 MPAL, 3 EURGB60), the frames per second aimed at,
// the command FIFO's size ("gpu fifo" in megabytes, 384 KB without it) and the external frame buffers.
struct GXRenderModeObj;
extern GXRenderModeObj glPal480IntDf;
const GXRenderModeObj* glx_GetRenderModeObject();
u32 glx_GetVideoMode();
u32 glx_GetTargetFPS();
u32 glx_GetFIFOSize();
u32 glx_GetFrameBufferSize();
void* glx_GetFrameBuffer(u32 index);
// The last step of glStartup; its result is glStartup's.
bool glplatPostStartup();
void glplatBeginFrame();
void glplatEndFrame();
// Sends the frame: the swap step before, every view's packets, the swap step after (display copy, next frame
// buffer); then flips frame memory and clears the virtual-memory counters.
void glplatSendFrame();
// Abandons the frame: nothing is shown; frame memory still flips.
void glplatAbortFrame();
// Waits until the graphics processor has finished drawing.
void glplatFinish();
// The virtual-memory statistics callback: one page miss and its latency; the counts since the last frame sent
// or abandoned.
void virt_cb(u32 pageAddress, u32 latency);
u32 glx_GetNumVirtMisses();
u32 glx_GetVirtLatency();

// Invalidates the graphics processor's vertex and texture caches (each frame flip).
void glx_InvalidateCaches();

// The game's packet hooks. The attach hook receives every packet attached to a texture-sorted view (after the
// library's modifiers) and attaches it, and any copies it makes, with gl_ViewAttachPacket; the default attaches
// the packet at min(slot, 6). The modify hook receives every packet attached to an unsorted view and returns the
// packet to store (null stores nothing); the default returns the packet.
using glplatAttachHook = void (*)(eGLView view, u32 slot, const glModelPacket* packet);
using glplatModifyHook = const glModelPacket* (*)(eGLView view, const glModelPacket* packet);
// Registers the game's hooks; null restores a default. Returns nothing: the game registers once at start-up.
void glplatSetPacketHooks(glplatAttachHook attach, glplatModifyHook modify);
void glplatAttachPacket(eGLView view, u32 slot, const glModelPacket* packet);
const glModelPacket* glplatModifyPacket(eGLView view, const glModelPacket* packet);
