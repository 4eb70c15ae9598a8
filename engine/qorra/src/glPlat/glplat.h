// The console back end's entry points that the graphics library calls. The back end here is a small seam:
// start-up (window, headless or recorder), the display copy and one retrace per frame sent, the render-memory
// flip.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/glView.h"

struct gl_ScreenInfo;
class glModel;
struct glModelPacket;

// Starts the graphics processor and fills the screen information; false when it cannot start (the seam always
// starts: without a window it runs headless, without OpenGL on the recorder). Sets up render memory first.
bool glplatStartup(gl_ScreenInfo& info);
// The last step of glStartup; its result is glStartup's.
bool glplatPostStartup();
void glplatBeginFrame();
void glplatEndFrame();
// Sends the frame (display copy, next frame buffer, one retrace) and flips frame memory.
void glplatSendFrame();
// Abandons the frame: nothing is shown; frame memory still flips.
void glplatAbortFrame();
// Waits until the graphics processor has finished drawing.
void glplatFinish();

// Copies a rectangle of the frame buffer into a texture (the seam does nothing).
void glplatGrabFrameBufferToTexture(u32 texture, u32 width, u32 height, u32 left, u32 top, u32 srcWidth,
                                    u32 srcHeight);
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
