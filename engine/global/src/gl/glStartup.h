// The graphics library's front door: start-up, the frame protocol the frame tasks drive (begin, end, send or
// discard), render targets and screen information. Most calls forward to the console back end.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/gl/zkColour.h"

struct gl_ScreenInfo {
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    int ColourDepth[4] = {};
    int ZDepth = 0;
    int StencilDepth = 0;
    float PixelCentre = 0.0f;
    bool FSAA = false;
};

enum eGLFrameState { GLFrame_MustBegin = 0, GLFrame_InsideBegin = 1, GLFrame_OutsideBegin = 2, GLFrame_Num = 3 };

// Starts the back end, the render state, the identity matrix, targets, views, font and shader constants, in
// that order. False when the back end cannot start or "global.glt" cannot be loaded (the caller stops).
bool glStartup();

// Each frame: glBeginFrame (every view's matrices become the identity), drawing, glEndFrame, then glSendFrame,
// which sends the frame (or abandons it while frames are to be discarded), clears every render list and counts
// the frame.
void glBeginFrame();
void glEndFrame();
void glSendFrame();
// Asks for `count` frames to be abandoned instead of sent; a count not above the pending one changes nothing.
void glDiscardFrame(s32 count);
// Frames sent or abandoned since start-up.
u32 glGetCurrentFrame();
eGLFrameState glGetFrameState();
s32 glGetDiscardCount();
// Waits until the graphics processor has finished drawing.
void glFinish();

const gl_ScreenInfo& glGetScreenInfo();
// Replaces what glGetScreenInfo reports (tests of screen-size arithmetic without a started screen).
void glSetScreenInfo(const gl_ScreenInfo& info);
int glGetScreenWidth();
int glGetScreenHeight();
// The 2-D screen space in which 2-D drawing is laid out, whatever the screen size.
f32 glGetOrthographicWidth();
f32 glGetOrthographicHeight();
const zkColour& glGetClearColour();
bool glHasQuads();
// The engine's string hash of a name (program, texture and model handles).
u32 glHash(const char* name);

// Render targets as the front end records them: clears and colour per target, and a texture handle each.
struct GLTarget {
    bool bClearColour = true;
    bool bClearDepth = true;
    zkColour colour = {};
    bool bStaging = false;
};
const GLTarget& glGetTarget(int target);
u32 glGetTargetTexture(int target);

// Texture bundles and frame-buffer grabs (forwarded to the back end).
bool glLoadTextureBundle(const char* name);
void glGrabFrameBufferToTexture(u32 texture, u32 width, u32 height, u32 left, u32 top, u32 srcWidth,
                                u32 srcHeight);
