// The OpenGL 3.3 core executor: the context (EGL headless, SDL2 windowed), the EFB framebuffer, the shader that
// keeps GX's transform and depth conventions, state application and batched drawing from a streaming buffer.
#include "platform/gx/gx_executor.h"

#include "platform/os/OS.h"

#include <EGL/eglext.h>
#include <SDL2/SDL.h>

#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Set only once Create has succeeded and cleared by the destructor. It does not own the executor:
// whoever called gxCreateExecutor deletes it.
gxExecutor* s_pExecutor = nullptr;

// The table is indexed by the GX comparison number, so its order must stay that of the GX values.
// A number of 8 or more passes every pixel.
GLenum CompareToGL(u32 func)
{
    static const GLenum table[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL,
                                   GL_ALWAYS};
    return func < 8 ? table[func] : GL_ALWAYS;
}

// A colour factor names the destination as a source factor and the source as a destination factor.
GLenum FactorToGL(u32 factor, bool source)
{
    switch (factor) {
    case GX_BL_ZERO: return GL_ZERO;
    case GX_BL_ONE: return GL_ONE;
    // With the same factor number, the source side gives GL_DST_COLOR and the destination side
    // GL_SRC_COLOR. The alpha factors below name their operand outright, so they ignore the side.
    case GX_BL_SRCCLR: return source ? GL_DST_COLOR : GL_SRC_COLOR;
    case GX_BL_INVSRCCLR: return source ? GL_ONE_MINUS_DST_COLOR : GL_ONE_MINUS_SRC_COLOR;
    case GX_BL_SRCALPHA: return GL_SRC_ALPHA;
    case GX_BL_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case GX_BL_DSTALPHA: return GL_DST_ALPHA;
    case GX_BL_INVDSTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    default: return GL_ONE;
    }
}

// Mesa's software renderer splits a frame's pixels between threads, one for each processor unless the user says
// otherwise, and ends every scene with a barrier of all of them. Measured on a 15-processor machine, drawn match
// frames came twice as fast with 8 threads as with 15; on 2 processors more threads than processors were no
// clear gain. So: one a processor the game may run on, at most eight (see the drawn-frame benchmark).
void ChooseSoftwareThreads()
{
    // A value the user has set wins, even one outside the range chosen below.
    if (std::getenv("LP_NUM_THREADS") != nullptr)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts the processors this process may use, which can be fewer than the
    // machine has. If it cannot be read, one is assumed.
    const int processors = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
    // 2 processors give 2 threads, 15 give 8.
    const std::string threads = std::to_string(std::clamp(processors, 1, 8));
    setenv("LP_NUM_THREADS", threads.c_str(), 0);
}

void PresentHook(void* pXfb, bool black)
{
    // Create installs this hook before gxCreateExecutor sets the pointer, so a retrace in between
    // finds null here and shows nothing.
    if (s_pExecutor != nullptr)
        s_pExecutor->Present(pXfb, black);
}

} // namespace

// Returns a shader the caller must delete, or 0 after reporting the compiler's message. The failed
// shader object is deleted here, so a caller has nothing to free on 0.
GLuint gxCompileShader(GLenum kind, const char* pSource)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &pSource, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(shader, sizeof(text) - 1, nullptr, text);
        OSReport("Error: GX shader does not compile: %s\n", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The caller owns the result. On failure the half-built executor is deleted, and since s_pExecutor
// does not point to it yet, its destructor leaves the pointer and the present hook alone.
gxBackend* gxCreateExecutor(const gxHostDesc& desc)
{
    gxExecutor* pExecutor = new gxExecutor;
    if (!pExecutor->Create(desc)) {
        delete pExecutor;
        return nullptr;
    }
    s_pExecutor = pExecutor;
    return pExecutor;
}

std::vector<u32> gxHostReadEfb()
{
    // Without an executor the result is empty, so a caller must check the size before it indexes a
    // pixel.
    return s_pExecutor != nullptr ? s_pExecutor->ReadEfb() : std::vector<u32>{};
}

std::vector<u32> gxHostReadXfb(const void* xfb, u32* pWidth, u32* pHeight)
{
    if (s_pExecutor != nullptr)
        return s_pExecutor->ReadXfb(xfb, pWidth, pHeight);
    // Without an executor the sizes are still written, so a caller never reads them uninitialised.
    // Either pointer may be null.
    if (pWidth != nullptr)
        *pWidth = 0;
    if (pHeight != nullptr)
        *pHeight = 0;
    return {};
}

void gxHostTexelsChanged(const void* p, size_t size)
{
    // Goes to whichever back end is current, not to s_pExecutor, and there is no null test:
    // g_pGxBackend must be set before this or the two functions below are called.
    g_pGxBackend->TexelsChanged(p, size);
}

void gxHostTexelsNeeded(const void* p, size_t size)
{
    g_pGxBackend->TexelsNeeded(p, size);
}

void gxHostScratchTexels(const void* p, size_t size)
{
    g_pGxBackend->ScratchTexels(p, size);
}

gxHostStats gxHostGetStats()
{
    return s_pExecutor != nullptr ? s_pExecutor->GetStats() : gxHostStats{};
}

void gxHostCountShadedPixels(bool on)
{
    // Without an executor the request is dropped, not remembered for one created later.
    if (s_pExecutor != nullptr)
        s_pExecutor->SetCountShadedPixels(on);
}

// The steps depend on each other: the objects need a current context, and the program cache is
// opened only when both exist. After a false return the executor can only be deleted; the
// destructor copes with whichever step failed.
bool gxExecutor::Create(const gxHostDesc& desc)
{
    m_width = desc.m_efbWidth;
    m_height = desc.m_efbHeight;
    // Both sides must be 1 to 4096. This runs before any context exists, so a bad size costs no
    // cleanup.
    if (m_width == 0 || m_height == 0 || m_width > 4096 || m_height > 4096) {
        OSReport("Error: EFB size %ux%u is not usable\n", m_width, m_height);
        return false;
    }
    if (!CreateContext(desc))
        return false;
    if (!CreateObjects())
        return false;
    OpenProgramCache(desc.m_programCache);
    // Only a window has somewhere to present to; a headless executor leaves the hook as it was.
    if (mpWindow != nullptr)
        VISetPresentHook(PresentHook);
    return true;
}

gxExecutor::~gxExecutor()
{
    // Unhooked before anything is freed, so a retrace cannot reach an executor that is half gone.
    if (s_pExecutor == this) {
        s_pExecutor = nullptr;
        if (mpWindow != nullptr)
            VISetPresentHook(nullptr);
    }
    // GL calls need a context. When CreateContext failed both pointers are null and there is
    // nothing to delete; when a later step failed, names still 0 are ignored by the glDelete
    // calls.
    if (mpContext != EGL_NO_CONTEXT || mpSdlContext != nullptr) {
        for (auto& entry : m_xfbs) {
            glDeleteFramebuffers(1, &entry.second.m_fbo);
            glDeleteTextures(1, &entry.second.m_tex);
            ReleaseColour(entry.second.m_source);
        }
        glDeleteQueries(2, m_pixelQueries);
        glDeleteQueries(2, m_writtenQueries);
        glDeleteFramebuffers(1, &m_efbFbo);
        glDeleteTextures(1, &m_efbColour);
        glDeleteTextures(1, &m_efbDepth);
        for (auto& bucket : m_programs)
            for (auto& p : bucket.second)
                glDeleteProgram(p->m_program);
        DestroyTextureObjects();
        DestroyCopyObjects();
        glDeleteTextures(static_cast<GLsizei>(m_spareColours.size()), m_spareColours.data());
        if (m_frameFence != nullptr)
            glDeleteSync(m_frameFence);
        // The loop ends only because DropList takes the entry out of m_lists, so it must go on
        // doing that.
        while (!m_lists.empty())
            DropList(m_lists.begin());
        for (auto& entry : m_streamVaos)
            glDeleteVertexArrays(1, &entry.second);
        glDeleteBuffers(1, &m_vbo);
        glDeleteBuffers(1, &m_ibo);
    }
    // Last, because every deletion above needs the context still current.
    DestroyContext();
}

bool gxExecutor::CreateContext(const gxHostDesc& desc)
{
    // Before any display or window is opened, since the driver reads the variable when it starts
    // up.
    ChooseSoftwareThreads();
    if (!desc.mbHeadless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            OSReport("Error: no video: %s\n", SDL_GetError());
            return false;
        }
        // SDL uses these attributes when it creates the window and its context, so they must be
        // set before both calls.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        const u32 flags = static_cast<u32>(SDL_WINDOW_OPENGL) | (desc.mbFullscreen ? static_cast<u32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
        mpWindow = SDL_CreateWindow(desc.mpTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    static_cast<int>(desc.m_windowWidth), static_cast<int>(desc.m_windowHeight),
                                    flags);
        if (mpWindow != nullptr)
            mpSdlContext = SDL_GL_CreateContext(mpWindow);
        // One test covers both failures: without a window no context was asked for, and the
        // pointer is still null.
        if (mpSdlContext == nullptr) {
            OSReport("Error: cannot open an OpenGL 3.3 window: %s\n", SDL_GetError());
            DestroyContext();
            return false;
        }
        SDL_GL_SetSwapInterval(0);  // the virtual retrace paces frames
        m_windowWidth = desc.m_windowWidth;
        m_windowHeight = desc.m_windowHeight;
        return true;
    }

    // Headless: no window system at all, so Mesa's software renderer works anywhere.
    mpDisplay = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (mpDisplay == EGL_NO_DISPLAY || !eglInitialize(mpDisplay, nullptr, nullptr))
        mpDisplay = eglGetDisplay(EGL_DEFAULT_DISPLAY);  // an EGL without the surfaceless platform
    // When the first attempt worked this initialises the same display a second time, which EGL
    // allows and which changes nothing.
    if (mpDisplay == EGL_NO_DISPLAY || !eglInitialize(mpDisplay, nullptr, nullptr)) {
        OSReport("Error: no EGL display for headless rendering (0x%X)\n", eglGetError());
        // Forgets the display that did not start, so DestroyContext makes no EGL calls on it.
        mpDisplay = EGL_NO_DISPLAY;
        return false;
    }
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No config and no surface: the context has no usable default framebuffer, so headless drawing
    // has to go to framebuffer objects such as the EFB's.
    mpContext = eglCreateContext(mpDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
    if (mpContext == EGL_NO_CONTEXT || !eglMakeCurrent(mpDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mpContext)) {
        OSReport("Error: no OpenGL 3.3 core context for headless rendering (0x%X)\n", eglGetError());
        DestroyContext();
        return false;
    }
    return true;
}

// Can be called twice: each handle is reset once released. That happens when CreateContext fails
// after cleaning up here and the destructor then calls this again.
void gxExecutor::DestroyContext()
{
    if (mpDisplay != EGL_NO_DISPLAY) {
        eglMakeCurrent(mpDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (mpContext != EGL_NO_CONTEXT)
            eglDestroyContext(mpDisplay, mpContext);
        // The display stays initialised: EGL displays are process-wide, and terminating one unloads the driver,
        // after which its internal allocations show up as leaks from an unmapped module.
        eglReleaseThread();
    }
    mpDisplay = EGL_NO_DISPLAY;
    mpContext = EGL_NO_CONTEXT;
    if (mpSdlContext != nullptr)
        SDL_GL_DeleteContext(mpSdlContext);
    mpSdlContext = nullptr;
    if (mpWindow != nullptr) {
        SDL_DestroyWindow(mpWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    mpWindow = nullptr;
}

bool gxExecutor::CreateObjects()
{
    glGenTextures(1, &m_efbColour);
    glBindTexture(GL_TEXTURE_2D, m_efbColour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps. With the single level made here the texture
    // would count as incomplete when sampled, so the filter must be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenTextures(1, &m_efbDepth);
    glBindTexture(GL_TEXTURE_2D, m_efbDepth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(m_width),
                 static_cast<GLsizei>(m_height), 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &m_efbFbo);
    BindFramebuffer(GL_FRAMEBUFFER, m_efbFbo);
    AttachTexture(GL_COLOR_ATTACHMENT0, m_efbColour);
    AttachTexture(GL_DEPTH_ATTACHMENT, m_efbDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        OSReport("Error: the EFB framebuffer is incomplete\n");
        return false;
    }

    if (!CreateTextureObjects() || !CreateCopyObjects())
        return false;

    // Starting sizes in bytes: 4 MiB of vertices and 1 MiB of indices, room for 524288 indices of
    // 16 bits. DrawBatch enlarges either one when a single batch does not fit.
    m_vboSize = 4u << 20;
    m_iboSize = 1u << 20;
    glGenBuffers(1, &m_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vboSize), nullptr, GL_STREAM_DRAW);
    glGenBuffers(1, &m_ibo);
    // The index buffer is filled through the copy target because the element array binding belongs
    // to the bound vertex array object: binding it there would alter that object, and in a core
    // context it needs one bound.
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_ibo);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(m_iboSize), nullptr, GL_STREAM_DRAW);
    // What a vertex without an attribute reads: normal +z, white colours, texture coordinates 0.
    glVertexAttrib3f(GX_PACK_NRM, 0.0f, 0.0f, 1.0f);
    glVertexAttrib4f(GX_PACK_CLR0, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib4f(GX_PACK_CLR0 + 1, 1.0f, 1.0f, 1.0f, 1.0f);
    glFrontFace(GL_CW);  // GX's front faces wind clockwise on screen
    // Left on for good; ApplyState moves only the rectangle. A clear or blit is cut by it too.
    glEnable(GL_SCISSOR_TEST);
    Reset();
    // Any GL error raised since the context was made and not yet collected fails Create, not just
    // one from the last call.
    return glGetError() == GL_NO_ERROR;
}

// Work already held and pokes go to the EFB first; an open batch, however, is thrown away undrawn.
// Clearing mbValid makes the next ApplyState send everything again.
void gxExecutor::Reset()
{
    DrawHeldBehind();
    UploadPokes();
    m_batch.clear();
    m_batchIndices.clear();
    m_gl.mbValid = false;
    mbShadowValid = false;
    BindFramebuffer(GL_FRAMEBUFFER, m_efbFbo);
    ResetTextureMaps();
    m_keySerial = ~0u;
}

// m_gl mirrors what GL was last told, and each group is sent only when it differs from g_gx. Code
// that changes one of these GL states directly must therefore put it back or clear m_gl.mbValid,
// or the next draw runs under the wrong state.
void gxExecutor::ApplyState()
{
    const gxState& s = g_gx;
    const bool all = !m_gl.mbValid;
    if (all || s.m_blendType != m_gl.m_blendType || s.m_blendSrc != m_gl.m_blendSrc ||
        s.m_blendDst != m_gl.m_blendDst) {
        if (s.m_blendType == GX_BM_BLEND) {
            glEnable(GL_BLEND);
            glBlendEquation(GL_FUNC_ADD);
            glBlendFunc(FactorToGL(s.m_blendSrc, true), FactorToGL(s.m_blendDst, false));
        } else if (s.m_blendType == GX_BM_SUBTRACT) {
            glEnable(GL_BLEND);
            // The blend factors in g_gx play no part in this mode, but they are still recorded
            // below, so a change of factor alone sends the same state again.
            glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);  // destination − source
            glBlendFunc(GL_ONE, GL_ONE);
        } else {
            glDisable(GL_BLEND);
        }
        m_gl.m_blendType = s.m_blendType;
        m_gl.m_blendSrc = s.m_blendSrc;
        m_gl.m_blendDst = s.m_blendDst;
    }
    if (all || s.mbZCompare != m_gl.mbZCompare || s.mbZUpdate != m_gl.mbZUpdate || s.m_zFunc != m_gl.m_zFunc) {
        if (s.mbZCompare) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(CompareToGL(s.m_zFunc));
        } else {
            glDisable(GL_DEPTH_TEST);  // GX neither tests nor writes depth then, like GL
        }
        glDepthMask(s.mbZUpdate ? GL_TRUE : GL_FALSE);
        m_gl.mbZCompare = s.mbZCompare;
        m_gl.mbZUpdate = s.mbZUpdate;
        m_gl.m_zFunc = s.m_zFunc;
    }
    if (all || s.mbColourUpdate != m_gl.mbColour || s.mbAlphaUpdate != m_gl.mbAlpha) {
        const GLboolean c = s.mbColourUpdate ? GL_TRUE : GL_FALSE;
        glColorMask(c, c, c, s.mbAlphaUpdate ? GL_TRUE : GL_FALSE);
        m_gl.mbColour = s.mbColourUpdate;
        m_gl.mbAlpha = s.mbAlphaUpdate;
    }
    if (all || s.m_cullMode != m_gl.m_cull) {
        // An unknown mode culls nothing, so its geometry stays visible.
        if (s.m_cullMode == GX_CULL_NONE || s.m_cullMode > GX_CULL_ALL) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            // Culling both faces drops triangles only; GL still draws lines and points.
            glCullFace(s.m_cullMode == GX_CULL_FRONT ? GL_FRONT
                       : s.m_cullMode == GX_CULL_BACK ? GL_BACK
                                                      : GL_FRONT_AND_BACK);
        }
        m_gl.m_cull = s.m_cullMode;
    }
    if (all || s.mbCoPlanar != m_gl.mbCoPlanar) {
        // Approximation: GX reuses the previous primitive's depth slope; a small pull towards the eye makes
        // co-planar decals win the depth test much the same way.
        if (s.mbCoPlanar) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -1.0f);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        m_gl.mbCoPlanar = s.mbCoPlanar;
    }
    // Compared by bytes, so 0.0 and -0.0 count as different; that only costs a repeated call.
    if (all || memcmp(s.m_viewport, m_gl.m_viewport, sizeof(s.m_viewport)) != 0) {
        const f32* vp = s.m_viewport;
        // GX's y runs down from the top of the EFB; GL's up from the bottom.
        const f32 bottom = static_cast<f32>(m_height) - vp[1] - vp[3];
        glViewport(static_cast<GLint>(vp[0]), static_cast<GLint>(bottom), static_cast<GLsizei>(vp[2]),
                   static_cast<GLsizei>(vp[3]));
        glDepthRange(vp[4], vp[5]);
        memcpy(m_gl.m_viewport, s.m_viewport, sizeof(s.m_viewport));
    }
    if (all || memcmp(s.m_scissor, m_gl.m_scissor, sizeof(s.m_scissor)) != 0) {
        const u32* sc = s.m_scissor;
        // Signed 64-bit, because the rectangle may reach below the EFB: height 528, top 100 and
        // 480 rows give -52, which GL accepts as an origin. In u32 it would wrap to a huge number.
        const s64 bottom = static_cast<s64>(m_height) - sc[1] - sc[3];
        glScissor(static_cast<GLint>(sc[0]), static_cast<GLint>(bottom), static_cast<GLsizei>(sc[2]),
                  static_cast<GLsizei>(sc[3]));
        memcpy(m_gl.m_scissor, s.m_scissor, sizeof(s.m_scissor));
    }
    m_gl.mbValid = true;
}

// Makes a vertex array for one layout, with its vertices starting at a byte offset in vbo. The
// object is left bound and belongs to the caller. Each attribute remembers the buffer bound when
// its pointer is set, so vbo must be bound before the loop.
GLuint gxExecutor::MakeVao(const gxVtxLayout& layout, GLuint vbo, size_t offset, GLuint ibo)
{
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const GLsizei stride = layout.m_stride;
    for (u32 slot = 0; slot < GX_PACK_SLOTS; ++slot) {
        // A slot left disabled reads GL's current attribute value instead: the defaults set in
        // CreateObjects, or the row from SetMatrixRow.
        if ((layout.m_present & (1u << slot)) == 0)
            continue;
        const void* at = reinterpret_cast<const void*>(offset + layout.m_offset[slot]);
        glEnableVertexAttribArray(slot);
        // The matrix row must arrive as an integer; the plain pointer call would turn it into a
        // float. Colours are normalised instead, so byte 255 becomes 1.0.
        if (slot == GX_PACK_MTX)
            glVertexAttribIPointer(slot, 1, GL_UNSIGNED_BYTE, stride, at);
        else if (slot == GX_PACK_CLR0 || slot == GX_PACK_CLR0 + 1)
            glVertexAttribPointer(slot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at);
        else
            glVertexAttribPointer(slot, layout.m_count[slot], GL_FLOAT, GL_FALSE, stride, at);
    }
    return vao;
}

// Brings the EFB, textures, program and state up to date for one draw. On false nothing may be
// drawn, and the caller drops its vertices.
bool gxExecutor::PrepareDraw(bool behind)
{
    UploadPokes();
    DoPendingClear(behind || g_gx.mbZCompare);
    BeforeEfbColourChanges();
    RefreshTextures();  // first: converting a copied texture draws a pass of its own
    if (!ApplyProgram())
        return false;
    // After RefreshTextures, whose own passes may have changed GL state, so that the draw's state
    // is the last one set.
    ApplyState();
    mbShadowValid = false;
    return true;
}

void gxExecutor::SetMatrixRow(u32 row)
{
    if (row != m_matrixRow)
        glVertexAttribI4ui(GX_PACK_MTX, row, 0, 0, 0);
    m_matrixRow = row;
}

// Turns one primitive into separate triangles, lines or points, numbered from base, the vertices
// already in the batch. Incomplete primitives at the end are left out. The loops add to i rather
// than subtract from count, which is unsigned and would wrap below zero.
template <class T>
void gxExecutor::AppendIndices(u32 primitive, u32 count, u32 base, std::vector<T>& out)
{
    auto put = [&](u32 a, u32 b, u32 c) { out.insert(out.end(), {T(base + a), T(base + b), T(base + c)}); };
    switch (primitive) {
    case GX_QUADS:
        // 7 vertices give one quad, two triangles; the last 3 vertices are ignored.
        for (u32 i = 0; i + 3 < count; i += 4) {
            put(i, i + 1, i + 2);
            put(i, i + 2, i + 3);
        }
        break;
    case GX_TRIANGLESTRIP:
        // Every other triangle turned round, so all keep the strip's winding.
        for (u32 i = 0; i + 2 < count; ++i) {
            if (i & 1u)
                put(i + 1, i, i + 2);
            else
                put(i, i + 1, i + 2);
        }
        break;
    case GX_TRIANGLEFAN:
        // Every triangle shares vertex 0: 5 vertices give 0 1 2, 0 2 3 and 0 3 4.
        for (u32 i = 1; i + 1 < count; ++i)
            put(0, i, i + 1);
        break;
    case GX_LINESTRIP:
        for (u32 i = 0; i + 1 < count; ++i)
            out.insert(out.end(), {T(base + i), T(base + i + 1)});
        break;
    default: {
        // Lists: whole primitives only.
        const u32 per = primitive == GX_TRIANGLES ? 3 : primitive == GX_LINES ? 2 : 1;
        // 8 vertices of GX_TRIANGLES give 8 - 2 = 6 indices, two whole triangles.
        for (u32 i = 0; i < count - count % per; ++i)
            out.push_back(T(base + i));
        break;
    }
    }
}

// The template's body is visible only in this file, so each index type used elsewhere has to be
// instantiated here.
template void gxExecutor::AppendIndices(u32, u32, u32, std::vector<u16>&);
template void gxExecutor::AppendIndices(u32, u32, u32, std::vector<u32>&);

// Must agree with AppendIndices: quads, strips and fans have become triangles by then, and line
// strips separate lines.
GLenum gxExecutor::ListMode(u32 primitive)
{
    if (primitive == GX_LINES || primitive == GX_LINESTRIP)
        return GL_LINES;
    return primitive == GX_POINTS ? GL_POINTS : GL_TRIANGLES;
}

// Appends the draw to the open batch, or flushes first if it cannot join. The other GX state is
// read only when the batch is drawn, so Flush has to run before g_gx changes; the current matrix
// is the exception, being saved in m_batchMatrix.
void gxExecutor::DrawPacked(u32 primitive, const gxVtxLayout& layout, const u8* pVerts, u32 count)
{
    const GLenum mode = ListMode(primitive);
    if (mbCapturing)
        CaptureList(primitive, layout, pVerts, count);
    // Every primitive becomes a list, so consecutive draws under the same state go to GL as one batch.
    Segment& seg = m_batchSegment;
    const bool matrix = (layout.m_present & (1u << GX_PACK_MTX)) != 0;
    // Indices are 16 bits, so a batch holds at most 65536 vertices: 65530 and 6 more still fit, 7
    // more start a new batch. The current matrix splits batches only when the vertices carry no
    // matrix row of their own.
    if (!m_batch.empty() && (mode != seg.m_mode || layout.Key() != seg.m_layoutKey ||
                             (!matrix && g_gx.m_currentMtx != m_batchMatrix) || seg.m_vertices + count > 0x10000))
        Flush();
    if (m_batch.empty()) {
        seg = Segment{};
        seg.m_layoutKey = layout.Key();
        seg.m_layout = layout;
        seg.mbMatrix = matrix;
        seg.m_mode = mode;
        m_batchMatrix = g_gx.m_currentMtx;
    }
    m_batch.insert(m_batch.end(), pVerts, pVerts + static_cast<size_t>(count) * layout.m_stride);
    // Before m_vertices grows, as its old value is the index of this draw's first vertex.
    AppendIndices(primitive, count, seg.m_vertices, m_batchIndices);
    seg.m_vertices += count;
}

// Pokes are uploaded even when no batch is waiting. A batch that would show nothing is dropped,
// and one that HoldBehind accepts is not drawn here.
void gxExecutor::Flush()
{
    UploadPokes();
    if (m_batch.empty())
        return;
    if (ShowsNothing(nullptr)) {
        m_batch.clear();
        m_batchIndices.clear();
        return;
    }
    if (!HoldBehind(nullptr, 0))
        DrawBatch(false);
}

void gxExecutor::DrawBatch(bool behind)
{
    Segment& seg = m_batchSegment;
    // A batch can hold vertices but no indices, such as two vertices of a triangle; it is dropped
    // before PrepareDraw does any work.
    if (m_batchIndices.empty() || !PrepareDraw(behind)) {
        m_batch.clear();
        m_batchIndices.clear();
        return;
    }
    if (behind)
        DepthBehind();
    // Into the streaming buffers; one that is full is orphaned: GL hands out fresh storage while earlier draws
    // still read the old. A batch's vertices start on a whole vertex of its layout.
    const size_t stride = seg.m_layout.m_stride;
    const size_t bytes = m_batch.size(), indexBytes = m_batchIndices.size() * sizeof(u16);
    // Rounded up to a multiple of the stride, so that the offset can be given as a base vertex:
    // 100 bytes used and a stride of 24 give 120, which is vertex 5.
    size_t at = (m_vboUsed + stride - 1) / stride * stride;
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    if (at + bytes > m_vboSize) {
        m_vboSize = std::max(m_vboSize, bytes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vboSize), nullptr, GL_STREAM_DRAW);
        at = 0;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), m_batch.data());
    m_vboUsed = at + bytes;
    glBindBuffer(GL_COPY_WRITE_BUFFER, m_ibo);
    if (m_iboUsed + indexBytes > m_iboSize) {
        m_iboSize = std::max(m_iboSize, indexBytes);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(m_iboSize), nullptr, GL_STREAM_DRAW);
        m_iboUsed = 0;
    }
    glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(m_iboUsed), static_cast<GLsizeiptr>(indexBytes),
                    m_batchIndices.data());
    // One vertex array per layout serves every batch, with its pointers at offset 0. Orphaning
    // keeps the buffer's name, so these objects stay valid when the storage is replaced.
    GLuint& vao = m_streamVaos[seg.m_layoutKey];
    if (vao == 0)
        vao = MakeVao(seg.m_layout, m_vbo, 0, m_ibo);
    glBindVertexArray(vao);
    if (!seg.mbMatrix)
        SetMatrixRow(m_batchMatrix);
    glDrawElementsBaseVertex(seg.m_mode, static_cast<GLsizei>(m_batchIndices.size()), GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(m_iboUsed), static_cast<GLint>(at / stride));
    ++m_drawCalls;
    // Rounded up to 4 bytes: 3 indices take 6 bytes and move the position by 8.
    m_iboUsed += (indexBytes + 3) & ~size_t{3};
    m_uploadBytes += bytes + indexBytes;
    m_batch.clear();
    m_batchIndices.clear();
}

void gxExecutor::Finish()
{
    Settle();
    // Reading the GPU's results (peeks, captures, copies' bytes) waits for them where it happens; here the
    // processor only waits for the previous GXDrawDone's work, so it never runs more than a frame ahead.
    if (m_frameFence != nullptr) {
        // The flush bit makes sure the fence has reached the GPU; without it, a wait with no time
        // limit might not end.
        glClientWaitSync(m_frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(m_frameFence);
    }
    CountShadedPixels();
    // After all of this frame's commands, so that the next call waits for the whole frame.
    m_frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    ++m_frame;
    // GL may hold several error flags and returns one a call, so they are read until none is left.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        OSReport("Error: OpenGL reported 0x%X while drawing\n", e);
}
