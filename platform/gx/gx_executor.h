// Private to the OpenGL executor: its class, shared by the drawing (gxExecutor.cpp) and the frame-buffer
// copy and presentation code (gxExecutorCopy.cpp).
#pragma once

#include "platform/gx/gxHost.h"
#include "platform/gx/gx_local.h"

#include <EGL/egl.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <unordered_map>
#include <vector>

struct SDL_Window;

class gxExecutor : public gxBackend {
public:
    ~gxExecutor() override;
    // Makes the context and every GL object; false (after an "Error: " line) when that fails.
    bool Create(const gxHostDesc& desc);

    bool WantsLog() const override { return false; }
    void Log(const char*) override {}
    void Reset() override;
    void Draw(u32 primitive, const gxVertex* pVerts, u32 count) override;
    void CopyDisp(void* pDest, bool clear) override;
    void CopyTex(void* pDest, bool clear) override;
    u32 PeekARGB(u32 x, u32 y) override;
    void PokeARGB(u32 x, u32 y, u32 colour) override;
    u32 PeekZ(u32 x, u32 y) override;
    void PokeZ(u32 x, u32 y, u32 z) override;
    void Flush() override;
    void Finish() override;

    std::vector<u32> ReadEfb();
    std::vector<u32> ReadXfb(const void* pXfb, u32* pWidth, u32* pHeight);
    void Present(void* pXfb, bool black);

private:
    // An external frame buffer: the picture display copies wrote for one destination address.
    struct Xfb {
        GLuint m_tex = 0;
        GLuint m_fbo = 0;
        u32 m_width = 0;
        u32 m_height = 0;
    };
    // The GL state last set, so unchanged pieces are not set again. mbValid false forces all of it.
    struct GLState {
        bool mbValid = false;
        u32 m_blendType, m_blendSrc, m_blendDst;
        bool mbZCompare, mbZUpdate;
        u32 m_zFunc;
        bool mbColour, mbAlpha;
        u32 m_cull;
        bool mbCoPlanar;
        f32 m_viewport[6];
        u32 m_scissor[4];
        u32 m_alphaComp[2];
        u8 m_alphaRef[2];
        u32 m_alphaOp;
        u32 m_matrixSerial;
    };

    bool CreateContext(const gxHostDesc& desc);
    void DestroyContext();
    bool CreateObjects();
    void ApplyState();
    // Clears the EFB rectangle (GX coordinates) to the copy-clear colour and depth under the update masks.
    void ClearRect(u32 left, u32 top, u32 width, u32 height);
    // The EFB rectangle as rows from the top, 0xAARRGGBB.
    std::vector<u32> ReadRect(u32 left, u32 top, u32 width, u32 height);
    void LoadShadow();
    // Sends poked pixels to GL before anything else touches the EFB.
    void UploadPokes();
    Xfb& GetXfb(const void* pXfb, u32 width, u32 height);

    // Context: EGL when headless, SDL2 when windowed.
    EGLDisplay mpDisplay = EGL_NO_DISPLAY;
    EGLContext mpContext = EGL_NO_CONTEXT;
    SDL_Window* mpWindow = nullptr;
    void* mpSdlContext = nullptr;
    u32 m_windowWidth = 0;
    u32 m_windowHeight = 0;

    // The EFB: RGBA8 colour and 24-bit depth textures behind one framebuffer.
    GLuint m_efbFbo = 0;
    GLuint m_efbColour = 0;
    GLuint m_efbDepth = 0;
    u32 m_width = 0;
    u32 m_height = 0;

    GLuint m_program = 0;
    GLint m_uPosMtx = -1;
    GLint m_uProj = -1;
    GLint m_uOrtho = -1;
    GLint m_uAlphaTest = -1;
    GLint m_uAlphaOp = -1;
    GLuint m_vao = 0;
    GLuint m_vbo = 0;
    size_t m_vboSize = 0;
    size_t m_vboUsed = 0;

    // Vertices batched for one GL primitive kind, drawn at the next flush.
    std::vector<gxVertex> m_batch;
    GLenum m_batchMode = GL_TRIANGLES;

    GLState m_gl;

    // CPU copy of the EFB for peeks, loaded on demand and dropped when the EFB changes. Pokes write it and
    // mark it dirty; it goes back to GL in one upload.
    std::vector<u32> m_shadowColour;
    std::vector<u32> m_shadowDepth;
    bool mbShadowValid = false;
    bool mbColourPoked = false;
    bool mbDepthPoked = false;

    std::unordered_map<const void*, Xfb> m_xfbs;
};
