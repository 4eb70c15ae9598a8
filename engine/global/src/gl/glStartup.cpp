// Graphics start-up, the frame protocol, render memory entry points, targets and screen information.
#include "engine/global/src/gl/glStartup.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glFont.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "engine/qorra/src/glPlat/glxTarget.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "engine/qorra/src/glPlat/glxTexture.h"

namespace {

constexpr int kTargets = 4;

u32 gl_frameCounter = 0;
s32 gl_nDiscard = 0;
// A frame goes from GLFrame_MustBegin to GLFrame_InsideBegin in glBeginFrame, to
// GLFrame_OutsideBegin in glEndFrame and back in glSendFrame. These functions set the state and do
// not test it, so the caller keeps that order.
eGLFrameState gl_state = GLFrame_MustBegin;
const zkColour gl_clearColour = {{0, 0, 0, 64}};
gl_ScreenInfo _ScreenInfo;
GLTarget targets[kTargets];
u32 targetTextures[kTargets] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

void gl_TargetStartup()
{
    for (int i = 0; i < kTargets; ++i) {
        targets[i] = GLTarget{};
        targetTextures[i] = 0xFFFFFFFFu;
    }
}

} // namespace

// Any of the three platform steps can fail and return false; a failure before the last one leaves
// the systems after it unstarted.
bool glStartup()
{
    gl_frameCounter = 0;
    gl_nDiscard = 0;
    gl_state = GLFrame_MustBegin;
    if (!glplatStartup(_ScreenInfo))
        return false;
    gl_StatStartup();
    // The default words and field tables have to exist before the defaults are set and copied into
    // the bundle below.
    gl_StateStartup();
    for (int slot = 0; slot < GLTT_Num; ++slot)
        glSetCurrentTexture(0xFFFFFFFFu, static_cast<eGLTextureType>(slot));
    if (!glplatLoadTextureBundle("global.glt"))
        return false;
    glSetCurrentProgram(0xFFFFFFFFu);
    glSetRasterStateDefaults();
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetTextureStateDefaults();
    glSetCurrentTextureState(glHandleizeTextureState());
    gl_MatrixStartup();
    glSetCurrentMatrix(glGetIdentityMatrix());
    gl_TargetStartup();
    gl_ViewStartup();
    gl_FontStartup();
    gl_ConstantStartup();
    return glplatPostStartup();
}

void glBeginFrame()
{
    zkCallTrace::Record("glBeginFrame");
    glplatBeginFrame();
    gl_state = GLFrame_InsideBegin;
    const u32 identity = glGetIdentityMatrix();
    // Each frame starts with identity matrices in all views, so a camera set before glBeginFrame
    // is lost and has to be set again after it.
    for (int view = 0; view < GLV_Num; ++view) {
        glViewSetProjectionMatrix(static_cast<eGLView>(view), identity);
        glViewSetViewMatrix(static_cast<eGLView>(view), identity);
    }
}

void glEndFrame()
{
    zkCallTrace::Record("glEndFrame");
    glplatEndFrame();
    gl_state = GLFrame_OutsideBegin;
}

void glSendFrame()
{
    zkCallTrace::Record("glSendFrame");
    if (gl_nDiscard > 0) {
        glplatAbortFrame();
        --gl_nDiscard;
    } else {
        glplatSendFrame();
    }
    // The views are reset only after the platform has sent or aborted the frame, and a discarded
    // frame still counts in gl_frameCounter.
    gl_ViewReset();
    gl_state = GLFrame_MustBegin;
    ++gl_frameCounter;
}

void glDiscardFrame(s32 count)
{
    zkCallTrace::Record("glDiscardFrame", static_cast<f32>(count));
    // Requests do not add up; the larger one wins. With 3 frames pending, a request for 2 leaves 3
    // and one for 5 gives 5, while zero or a negative count changes nothing.
    if (count > gl_nDiscard)
        gl_nDiscard = count;
}

u32 glGetCurrentFrame()
{
    return gl_frameCounter;
}

eGLFrameState glGetFrameState()
{
    return gl_state;
}

s32 glGetDiscardCount()
{
    return gl_nDiscard;
}

void glFinish()
{
    glplatFinish();
}

void* glFrameAlloc(u32 size, eGLMemory kind)
{
    return glplatFrameAlloc(size, kind);
}

void* glResourceAlloc(u32 size, eGLMemory kind)
{
    return glplatResourceAlloc(size, kind);
}

u64 glResourceMark()
{
    return glplatResourceMark();
}

void glResourceRelease(u64 mark)
{
    glplatResourceRelease(mark);
}

bool glResourceMarkIsOpen(u64 mark)
{
    return glplatResourceMarkIsOpen(mark);
}

const gl_ScreenInfo& glGetScreenInfo()
{
    // This refers to the live record, so a later glSetScreenInfo shows through a reference the
    // caller kept.
    return _ScreenInfo;
}

void glSetScreenInfo(const gl_ScreenInfo& info)
{
    _ScreenInfo = info;
}

int glGetScreenWidth()
{
    return _ScreenInfo.ScreenWidth;
}

int glGetScreenHeight()
{
    return _ScreenInfo.ScreenHeight;
}

f32 glGetOrthographicWidth()
{
    // The orthographic space is a fixed 640 by 480, whatever the real screen size is.
    return 640.0f;
}

f32 glGetOrthographicHeight()
{
    return 480.0f;
}

const zkColour& glGetClearColour()
{
    return gl_clearColour;
}

bool glHasQuads()
{
    return true;
}

u32 glHash(const char* name)
{
    return zkStringHash(name);
}

const GLTarget& glGetTarget(int target)
{
    // An index out of range gets this default target, which is static so that the returned
    // reference stays valid.
    static const GLTarget none;
    return target >= 0 && target < kTargets ? targets[target] : none;
}

u32 glGetTargetTexture(int target)
{
    return target >= 0 && target < kTargets ? targetTextures[target] : 0xFFFFFFFFu;
}

bool glLoadTextureBundle(const char* name)
{
    return glplatLoadTextureBundle(name);
}

void glGrabFrameBufferToTexture(u32 texture, u32 width, u32 height, u32 left, u32 top, u32 srcWidth,
                                u32 srcHeight)
{
    glPlatGrabFrameBufferToTexture(texture, width, height, left, top, srcWidth, srcHeight);
}
