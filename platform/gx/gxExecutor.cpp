// The OpenGL 3.3 core executor: the context (EGL headless, SDL2 windowed), the EFB framebuffer, the shader that
// keeps GX's transform and depth conventions, state application and batched drawing from a streaming buffer.
#include "platform/gx/gx_executor.h"

#include "platform/os/OS.h"

#include <EGL/eglext.h>
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstring>

namespace {

gxExecutor* s_pExecutor = nullptr;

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
    case GX_BL_SRCCLR: return source ? GL_DST_COLOR : GL_SRC_COLOR;
    case GX_BL_INVSRCCLR: return source ? GL_ONE_MINUS_DST_COLOR : GL_ONE_MINUS_SRC_COLOR;
    case GX_BL_SRCALPHA: return GL_SRC_ALPHA;
    case GX_BL_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case GX_BL_DSTALPHA: return GL_DST_ALPHA;
    case GX_BL_INVDSTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    default: return GL_ONE;
    }
}

void PresentHook(void* pXfb, bool black)
{
    if (s_pExecutor != nullptr)
        s_pExecutor->Present(pXfb, black);
}

} // namespace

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
    return s_pExecutor != nullptr ? s_pExecutor->ReadEfb() : std::vector<u32>{};
}

std::vector<u32> gxHostReadXfb(const void* xfb, u32* pWidth, u32* pHeight)
{
    if (s_pExecutor != nullptr)
        return s_pExecutor->ReadXfb(xfb, pWidth, pHeight);
    if (pWidth != nullptr)
        *pWidth = 0;
    if (pHeight != nullptr)
        *pHeight = 0;
    return {};
}

void gxHostTexelsChanged(const void* p, size_t size)
{
    g_pGxBackend->TexelsChanged(p, size);
}

void gxHostTexelsNeeded(const void* p, size_t size)
{
    g_pGxBackend->TexelsNeeded(p, size);
}

gxHostStats gxHostGetStats()
{
    return s_pExecutor != nullptr ? s_pExecutor->GetStats() : gxHostStats{};
}

bool gxExecutor::Create(const gxHostDesc& desc)
{
    m_width = desc.m_efbWidth;
    m_height = desc.m_efbHeight;
    if (m_width == 0 || m_height == 0 || m_width > 4096 || m_height > 4096) {
        OSReport("Error: EFB size %ux%u is not usable\n", m_width, m_height);
        return false;
    }
    if (!CreateContext(desc))
        return false;
    if (!CreateObjects())
        return false;
    if (mpWindow != nullptr)
        VISetPresentHook(PresentHook);
    return true;
}

gxExecutor::~gxExecutor()
{
    if (s_pExecutor == this) {
        s_pExecutor = nullptr;
        if (mpWindow != nullptr)
            VISetPresentHook(nullptr);
    }
    if (mpContext != EGL_NO_CONTEXT || mpSdlContext != nullptr) {
        for (auto& entry : m_xfbs) {
            glDeleteFramebuffers(1, &entry.second.m_fbo);
            glDeleteTextures(1, &entry.second.m_tex);
        }
        glDeleteFramebuffers(1, &m_efbFbo);
        glDeleteTextures(1, &m_efbColour);
        glDeleteTextures(1, &m_efbDepth);
        for (auto& bucket : m_programs)
            for (auto& p : bucket.second)
                glDeleteProgram(p->m_program);
        DestroyTextureObjects();
        DestroyCopyObjects();
        if (m_frameFence != nullptr)
            glDeleteSync(m_frameFence);
        glDeleteBuffers(1, &m_vbo);
        glDeleteVertexArrays(1, &m_vao);
    }
    DestroyContext();
}

bool gxExecutor::CreateContext(const gxHostDesc& desc)
{
    if (!desc.mbHeadless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            OSReport("Error: no video: %s\n", SDL_GetError());
            return false;
        }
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
    if (mpDisplay == EGL_NO_DISPLAY || !eglInitialize(mpDisplay, nullptr, nullptr)) {
        OSReport("Error: no EGL display for headless rendering (0x%X)\n", eglGetError());
        mpDisplay = EGL_NO_DISPLAY;
        return false;
    }
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    mpContext = eglCreateContext(mpDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
    if (mpContext == EGL_NO_CONTEXT || !eglMakeCurrent(mpDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mpContext)) {
        OSReport("Error: no OpenGL 3.3 core context for headless rendering (0x%X)\n", eglGetError());
        DestroyContext();
        return false;
    }
    return true;
}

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
    glBindFramebuffer(GL_FRAMEBUFFER, m_efbFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_efbColour, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_efbDepth, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        OSReport("Error: the EFB framebuffer is incomplete\n");
        return false;
    }

    if (!CreateTextureObjects() || !CreateCopyObjects())
        return false;

    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    m_vboSize = 4u << 20;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vboSize), nullptr, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(gxVertex);
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(gxVertex, m_pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(gxVertex, m_nrm)));
    for (GLuint c = 0; c < 2; ++c) {
        glEnableVertexAttribArray(2 + c);
        glVertexAttribPointer(2 + c, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(gxVertex, m_clr) + 4 * c));
    }
    for (GLuint t = 0; t < 8; ++t) {
        glEnableVertexAttribArray(4 + t);
        glVertexAttribPointer(4 + t, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(gxVertex, m_tex) + 8 * t));
    }
    glEnableVertexAttribArray(12);
    glVertexAttribIPointer(12, 1, GL_UNSIGNED_INT, stride, at(offsetof(gxVertex, m_mtx)));
    glFrontFace(GL_CW);  // GX's front faces wind clockwise on screen
    glEnable(GL_SCISSOR_TEST);
    Reset();
    return glGetError() == GL_NO_ERROR;
}

void gxExecutor::Reset()
{
    UploadPokes();
    m_batch.clear();
    m_gl.mbValid = false;
    mbShadowValid = false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_efbFbo);
    ResetTextureMaps();
    m_keySerial = ~0u;
}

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
        if (s.m_cullMode == GX_CULL_NONE || s.m_cullMode > GX_CULL_ALL) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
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
        const s64 bottom = static_cast<s64>(m_height) - sc[1] - sc[3];
        glScissor(static_cast<GLint>(sc[0]), static_cast<GLint>(bottom), static_cast<GLsizei>(sc[2]),
                  static_cast<GLsizei>(sc[3]));
        memcpy(m_gl.m_scissor, s.m_scissor, sizeof(s.m_scissor));
    }
    m_gl.mbValid = true;
}

void gxExecutor::Draw(u32 primitive, const gxVertex* pVerts, u32 count)
{
    GLenum mode = GL_TRIANGLES;
    if (primitive == GX_LINES || primitive == GX_LINESTRIP)
        mode = GL_LINES;
    else if (primitive == GX_POINTS)
        mode = GL_POINTS;
    if (mode != m_batchMode)
        Flush();
    m_batchMode = mode;

    // Every primitive becomes a list, so consecutive draws under the same state go to GL as one batch.
    switch (primitive) {
    case GX_QUADS:
        for (u32 i = 0; i + 3 < count; i += 4) {
            const gxVertex* q = pVerts + i;
            m_batch.insert(m_batch.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        }
        break;
    case GX_TRIANGLES: m_batch.insert(m_batch.end(), pVerts, pVerts + count - count % 3); break;
    case GX_TRIANGLESTRIP:
        for (u32 i = 0; i + 2 < count; ++i) {
            if (i & 1u)
                m_batch.insert(m_batch.end(), {pVerts[i + 1], pVerts[i], pVerts[i + 2]});
            else
                m_batch.insert(m_batch.end(), {pVerts[i], pVerts[i + 1], pVerts[i + 2]});
        }
        break;
    case GX_TRIANGLEFAN:
        for (u32 i = 1; i + 1 < count; ++i)
            m_batch.insert(m_batch.end(), {pVerts[0], pVerts[i], pVerts[i + 1]});
        break;
    case GX_LINES: m_batch.insert(m_batch.end(), pVerts, pVerts + count - count % 2); break;
    case GX_LINESTRIP:
        for (u32 i = 0; i + 1 < count; ++i)
            m_batch.insert(m_batch.end(), {pVerts[i], pVerts[i + 1]});
        break;
    default: m_batch.insert(m_batch.end(), pVerts, pVerts + count); break;
    }
}

void gxExecutor::Flush()
{
    UploadPokes();
    if (m_batch.empty())
        return;
    RefreshTextures();  // first: converting a copied texture draws a pass of its own
    if (!ApplyProgram()) {
        m_batch.clear();
        return;
    }
    ApplyState();
    const size_t bytes = m_batch.size() * sizeof(gxVertex);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    if (bytes > m_vboSize) {
        m_vboSize = bytes;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vboSize), nullptr, GL_STREAM_DRAW);
        m_vboUsed = 0;
    } else if (m_vboUsed + bytes > m_vboSize) {
        // Orphan the buffer: GL hands out fresh storage while earlier draws still read the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vboSize), nullptr, GL_STREAM_DRAW);
        m_vboUsed = 0;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(m_vboUsed), static_cast<GLsizeiptr>(bytes),
                    m_batch.data());
    glDrawArrays(m_batchMode, static_cast<GLint>(m_vboUsed / sizeof(gxVertex)), static_cast<GLsizei>(m_batch.size()));
    m_uploadBytes += bytes;
    // Keep the next batch's start on a whole vertex.
    m_vboUsed += bytes;
    m_batch.clear();
    mbShadowValid = false;
}

void gxExecutor::Finish()
{
    Flush();
    // Reading the GPU's results (peeks, captures, copies' bytes) waits for them where it happens; here the
    // processor only waits for the previous GXDrawDone's work, so it never runs more than a frame ahead.
    if (m_frameFence != nullptr) {
        glClientWaitSync(m_frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(m_frameFence);
    }
    m_frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        OSReport("Error: OpenGL reported 0x%X while drawing\n", e);
}
