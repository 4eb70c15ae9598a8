// PC side of the GX layer: choosing and starting the back end, the window, and read-backs for tests and tools.
#pragma once

#include "platform/base/PlatformTypes.h"

#include <string>
#include <vector>

enum class gxBackendKind {
    Recorder,  // every call is appended to a log; nothing is drawn
    Executor,  // OpenGL 3.3 core into an off-screen EFB
    Null,      // every call is accepted; nothing is drawn or kept
};

struct gxHostDesc {
    gxBackendKind m_kind = gxBackendKind::Recorder;
    bool mbHeadless = true;  // executor: EGL without a window (Mesa's software renderer works)
    u32 m_efbWidth = 640;
    u32 m_efbHeight = 448;
    u32 m_windowWidth = 640;   // windowed executor only
    u32 m_windowHeight = 448;
    bool mbFullscreen = false;
    const char* mpTitle = "soccer";
    std::string m_programCache;  // executor: the folder where linked programs are kept between runs; none if empty
};
// The user's folder for the executor's program cache (see gxProgramCache.h); empty when there is none.
std::string gxHostDefaultProgramCache();

// Starts the back end (replacing one already started). Returns false, after an "Error: " line, when the
// executor's OpenGL context cannot be made; the null back end is then left in place so calls stay harmless
// and nothing piles up.
bool gxHostStartup(const gxHostDesc& desc);
// Releases the window, context and every GL object. GX calls after it go to a recorder.
void gxHostShutdown();
gxBackendKind gxHostGetBackend();
// True when the back end in place throws away every draw unseen (the null back end of an optimised build; a
// debug build checks the draws it discards), so a caller may leave out work that only feeds draws.
bool gxHostDiscardsDraws();

// Executor: while drawing is off, the GX calls go to the null back end (nothing drawn or decoded, and
// gxHostDiscardsDraws says so), the executor and its context set aside; a tool plays the frames whose pictures it
// does not need at the null back end's cost. Every texture is checked again when drawing comes back on; a frame
// is drawn whole only when drawing is on from its start. Under other back ends it does nothing.
void gxHostSetDrawing(bool on);

// Recorder: the calls made since start-up or the last clear, one line each, e.g. "GXSetZMode(1, 3, 1)".
// Queries (getters, peeks, GXReadDrawSync, GXProject) are not logged.
const std::vector<std::string>& gxHostGetLog();
void gxHostClearLog();

// Executor: the whole EFB, rows from the top, 0xAARRGGBB. Empty under the recorder.
std::vector<u32> gxHostReadEfb();
// Executor: the external frame buffer written by display copies to `xfb`, rows from the top, 0xAARRGGBB;
// empty when none was made. `pWidth`/`pHeight` receive its size.
std::vector<u32> gxHostReadXfb(const void* xfb, u32* pWidth, u32* pHeight);
// Writes rows of 0xAARRGGBB pixels as a PNG file of opaque pixels (alpha written as 255, so a picture of the
// frame buffer looks as it does on screen). Returns false, after an "Error: " line, when the file cannot be
// written.
bool gxHostWritePng(const char* pPath, const std::vector<u32>& pixels, u32 width, u32 height);

// The frame's one pump of the SDL event queue (when SDL's events are running): the keyboard state and
// controller hot-plugs are brought up to date and every queued event is taken, so the queue never fills and
// loses the quit. Returns true when the user closed the window or asked to quit since the last call.
bool gxHostPollQuit();

// Texels in [p, p + size) were rewritten by the processor (a movie frame, a replaced texture): textures made
// from them are decoded again before they are next drawn. Nothing to do under the recorder.
void gxHostTexelsChanged(const void* p, size_t size);
// Executor: texture copies keep their result on the GPU, and write their GX bytes into memory only when
// something needs them. A plain copy into memory that is not a texture's texels writes them at once; a copy
// into a texture the executor holds, or one that also clears the EFB, does not. Before the processor reads such
// a destination it calls this, which writes the bytes of every such copy that overlaps [p, p + size) (unless the
// processor has written there since the copy). Nothing to do under the recorder.
void gxHostTexelsNeeded(const void* p, size_t size);
// Executor: memory that copies are made into only for their clears, and that nothing reads (neither the
// processor nor a texture): a copy into [p, p + size) then clears the EFB as asked and draws nothing, and its
// bytes are never written. Nothing to do under the recorder.
void gxHostScratchTexels(const void* p, size_t size);
// Executor: texture-environment programs looked up and found already built, textures decoded, the bytes of
// vertex and index data handed to OpenGL, OpenGL draw calls, display lists decoded (a list drawn again unchanged
// is drawn from the buffers its first decoding made), and programs read from the program cache. What a frame
// costs a software renderer shows in the rest: every change of the framebuffer drawn into ends the renderer's
// scene (a barrier of all its threads), every texture upload may wait for the scene that reads the texture.
struct gxHostStats {
    u64 m_shaderLookups = 0;
    u64 m_shaderHits = 0;
    u64 m_textureDecodes = 0;
    u64 m_uploadBytes = 0;
    u64 m_drawCalls = 0;
    u64 m_listDecodes = 0;
    u64 m_cachedPrograms = 0;  // programs read from the program cache instead of being compiled
    u64 m_textureBytes = 0;    // decoded texels handed to OpenGL (RGBA8)
    u64 m_textureChecks = 0;   // textures whose texels were hashed after an invalidation and found unchanged
    u64 m_targetBinds = 0;     // changes of the framebuffer drawn into
    u64 m_attachments = 0;     // changes of a framebuffer's attachments (a pass's targets, the EFB's colour)
    u64 m_passes = 0;          // full-target passes of copies and conversions, and framebuffer blits
    u64 m_frames = 0;          // GXDrawDone calls
    // Counted only while gxHostCountShadedPixels is on: fragment-shader invocations (a software renderer may count
    // whole blocks of pixels, those the depth test rejects too), and pixels that passed the depth test.
    u64 m_shadedPixels = 0;
    u64 m_writtenPixels = 0;
};
gxHostStats gxHostGetStats();
// Executor: counts the fragments shaded (OpenGL pipeline statistics, where the driver has them) and written from the next
// GXDrawDone on while `on`; each frame's count is added one frame late, when its result is ready. Off at
// start-up: the benchmarks turn it on.
void gxHostCountShadedPixels(bool on);
