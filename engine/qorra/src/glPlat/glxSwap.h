// Frame swap: when the finished picture is copied into one of the two external frame buffers, when the video
// interface shows it, how the first frames stay black; and the development screen capture.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <vector>

enum eGLXSwapMode : u32 { GLXSwap_Simple = 0, GLXSwap_Hitz = 1, GLXSwap_Break = 2 };

// Takes the two frame buffers (the first receives the first copy) and the mode from "swapmode": "simple",
// "break" (which has no FIFO breakpoint here and runs as hitz), anything else hitz.
void glxInitSwap(void* buffer0, void* buffer1);
eGLXSwapMode glxSwapGetMode();
// The steps before and after a frame's views are sent.
void glxSwapPre();
void glxSwapPost();
// Waits until the graphics processor has finished every command given so far.
void glxSwapWaitDrawDone();
bool glxSwapAllowDrawSync();
void* glxGetDisplayedBuffer();
// Blanks the video; the picture returns at the third flip from now.
void glxSwapSetBlack();
// Releases the retrace callbacks (before the back end is started again).
void glxShutdownSwap();

// Writes the embedded frame buffer to "shotNNN.tga" ("../shotNNN.tga" for a movie frame) in the working
// directory: an 18-byte header, then 640 × 448 blue, green, red pixels from the top row down. The shot number
// advances even when the file cannot be opened. In hitz mode, while the key "glx/movieoutput" is true, every
// frame is captured as a movie frame (the development tools' movie output).
void glx_ScreenCapture(bool movieFrame);
// The debug link's screen-shot tool: asks for one shot after the next frame's views, as setting the key
// "glx/screenshot" does. Any payload; no reply.
constexpr u16 GLX_SCREENSHOT_TOOL = 3;
u32 glx_ScreenShotTool(u32 payloadSize, char* payload, char* reply);
void glx_ResetCaptureFrame();

// The PC's pictures of chosen frames: frame F (counting from 1, the first frame sent after the graphics
// start-up) is written, in every swap mode, as the PNG file "frameNNNNN.png" (F with at least five digits) in the
// working directory, from the embedded frame buffer after the frame's views. A frame that is not drawn
// (discarded) is reported and skipped; nothing can be captured when nothing is drawn (draw=false).
void glx_SetShotFrames(std::vector<u32> frames);
// Writes the next frame sent as the PNG file `file` (a path from the working directory), as the chosen frames
// are written; a later call before that frame replaces the name.
void glx_ShootNextFrame(std::string file);
