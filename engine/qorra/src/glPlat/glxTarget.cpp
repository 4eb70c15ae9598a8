// Render targets: every grab and clear is a texture copy out of the embedded frame buffer, bracketed by the
// colour and alpha writes and the Z mode it needs.
#include "engine/qorra/src/glPlat/glxTarget.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "engine/qorra/src/glPlat/gxState.h"
#include "platform/gx/gxHost.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Makes the twelve target textures and fills them by copying parts of the embedded frame buffer;
// the clear flag of a copy does the clearing. glxInitTargets must run first, as it allocates the
// scratch block that ClearingCopy writes to and enters the targets that the grabs look up. A
// working grab builds a CopyBracket, finds its texture, calls Copy and syncs the pixel pipe, and
// the bracket puts the write state back on every way out. The clear colour and depth set by
// glx_ShadowTextureGrab stay in GX for later clearing copies until they are set again.
constexpr u16 kWidth = 640;
constexpr u16 kHeight = 448;
constexpr u32 kClearZSize = 320 * 224; // one byte per texel of a halved copy
constexpr u32 kShadows = 10;
// Four cells of 160 fill the 640 columns, and ten shadows take three rows of 148, which is 444 of
// the 448 lines.
constexpr u16 kCellWidth = 160;
constexpr u16 kCellHeight = 148;
constexpr u16 kShadowSize = 80;

// Kept across repeated glxInitTargets calls, so the block is allocated once.
void* s_clearzMem = nullptr;

// The colour and alpha writes and the Z mode of one copy; the destructor puts the previous ones back.
class CopyBracket {
public:
    CopyBracket(bool colour, bool alpha, bool zTest)
    {
        mbColour = gxSetColourUpdate(colour);
        mbAlpha = gxSetAlphaUpdate(alpha);
        gxSaveZMode();
        // Depth writes are on in each bracket, so a copy with clear set resets depth too; the
        // first two flags decide whether colour and alpha are cleared with it.
        gxSetZMode(zTest, GX_LEQUAL, true);
    }
    ~CopyBracket()
    {
        gxSetColourUpdate(mbColour);
        gxSetAlphaUpdate(mbAlpha);
        gxRestoreZMode();
    }
    // A copied bracket would put the saved state back twice.
    CopyBracket(const CopyBracket&) = delete;
    CopyBracket& operator=(const CopyBracket&) = delete;

private:
    bool mbColour;
    bool mbAlpha;
};

void Copy(u16 left, u16 top, u16 width, u16 height, u16 dstWidth, u16 dstHeight, u32 format, bool box, void* dest,
          bool clear)
{
    GXSetTexCopySrc(left, top, width, height);
    GXSetTexCopyDst(dstWidth, dstHeight, format, box);
    GXCopyTex(dest, clear);
}

// The whole frame buffer halved into the scratch block with clear set: clears what the writes allow.
void ClearingCopy()
{
    Copy(0, 0, kWidth, kHeight, kWidth / 2, kHeight / 2, GX_CTF_R8, true, s_clearzMem, true);
}

// The texels come from resource memory and are handed to the texture as they are; Prepare builds
// the GX object before the table gets it. `total` grows on success alone and feeds the size
// report.
bool MakeTarget(const char* name, u16 width, u16 height, eGXTextureFormat format, bool zeroed, u32& total)
{
    PlatTexture* t = glx_CreatePlatTexture();
    const u32 size = QxTextureSize(format, width, height, 1);
    void* texels = glResourceAlloc(size, GLM_TextureData);
    if (t == nullptr || texels == nullptr) {
        zkPrintf("Error: no render memory for the target texture \"%s\"\n", name);
        return false;
    }
    if (zeroed)
        std::memset(texels, 0, size);
    t->CreateWithMemory(width, height, format, 1, texels);
    t->Prepare();
    glx_AddTex(glGetTexture(name), t);
    total += size;
    return true;
}

void ShadowName(char (&out)[32], const char* prefix, u32 i)
{
    std::snprintf(out, sizeof(out), "%s%02u", prefix, i);
}

// The flag is a static of the calling grab, so each kind warns once for the whole run.
void ReportOnce(bool& reported, const char* what)
{
    if (reported)
        return;
    reported = true;
    zkPrintf("Warning: the %s grab is not available on this back end; nothing is copied\n", what);
}

} // namespace

bool glxInitTargets()
{
    if (s_clearzMem == nullptr)
        s_clearzMem = zkMalloc(kClearZSize, 32);
    if (s_clearzMem == nullptr) {
        zkPrintf("Error: no memory for the %u-byte clearing copy\n", kClearZSize);
        return false;
    }
    // Nothing reads the clearing copy's bytes: a back end that can clear without making them does.
    gxHostScratchTexels(s_clearzMem, kClearZSize);
    u32 total = kClearZSize;
    // The && and the loop condition stop at the first target that fails. With every target made
    // the total is 71680 + 2 × 143360 + 10 × 6400 = 422400 bytes, printed as 412KB.
    bool ok = MakeTarget("target/grab_texture", kWidth / 2, kHeight / 2, GXTex_RGB565, false, total) &&
              MakeTarget("target/dof", kWidth / 2, kHeight / 2, GXTex_RGB565, false, total);
    for (u32 i = 0; ok && i < kShadows; ++i) {
        char name[32];
        ShadowName(name, "target/pshadow", i);
        ok = MakeTarget(name, kShadowSize, kShadowSize, GXTex_A8, true, total);
    }
    tDebugPrintManager::Print(DC_GL, "glxTarget used %uKB for targets\n", total >> 10);
    return ok;
}

void glxPostInitTargets()
{
    glConstantSet("target/pshadow_num", zkVector4{{{static_cast<f32>(kShadows), 0.0f, 0.0f, 0.0f}}});
}

void glPlatGrabFrameBufferToTexture(u32 texture, u32 width, u32 height, u32 left, u32 top, u32 srcWidth,
                                    u32 srcHeight)
{
    CopyBracket bracket(true, true, false);
    PlatTexture* t = glx_GetTex(texture, false, false); // never a grid substitute: the copy must land in this texture
    if (t == nullptr)
        return;
    // A 640 × 448 source copied to 320 × 224 is filtered; if either side is not exactly halved, no
    // filter is asked for.
    const bool box = width * 2 == srcWidth && height * 2 == srcHeight;
    Copy(static_cast<u16>(left), static_cast<u16>(top), static_cast<u16>(srcWidth), static_cast<u16>(srcHeight),
         static_cast<u16>(width), static_cast<u16>(height), gx_format[t->m_Format], box, t->m_SwizzledData, true);
    // Keeps later drawing, which may sample this texture, behind the copy.
    GXPixModeSync();
}

// Projects a point straight ahead at distance d, eye space looking down -z, with the projection
// and viewport GX has loaded. The scene's camera must therefore be set before the call.
void glx_DOFUpdate(f32 distance)
{
    f32 d = distance;
    // At distance 0 a perspective projection would divide by zero. A tiny negative distance also
    // becomes +0.001.
    if (std::fabs(d) < 0.001f)
        d = 0.001f;
    const f32 identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    f32 projection[7];
    f32 viewport[6];
    GXGetProjectionv(projection);
    GXGetViewportv(viewport);
    f32 x;
    f32 y;
    f32 z;
    GXProject(0.0f, 0.0f, -d, identity, projection, viewport, &x, &y, &z);
    // Scales the 0 to 1 window depth to 24 bits and negates it: a depth of 0.5 gives -8388607.5.
    const f32 v = -16777215.0f * z;
    glConstantSet("dof/depth", zkVector4{{{v, v, v, v}}});
}

void glx_DOFGrab()
{
    CopyBracket bracket(true, true, true);
    PlatTexture* t = glx_GetTex(glGetTexture("target/dof"), true, false);
    if (t == nullptr)
        return;
    // Clear is off, so the picture stays in the frame buffer for the drawing that follows.
    Copy(0, 0, kWidth, kHeight, kWidth / 2, kHeight / 2, GX_TF_RGB565, true, t->m_SwizzledData, false);
    GXPixModeSync();
}

// Cell i lies at column i % 4 and row i / 4, so shadow 6 is read from left 320, top 148. The
// copies do not clear; one clear follows the loop, because clearing the whole buffer earlier would
// wipe cells not yet read. That clear runs even when no shadow was updated.
void glx_ShadowTextureGrab()
{
    CopyBracket bracket(true, true, false);
    for (u32 i = 0; i < kShadows; ++i) {
        char name[32];
        ShadowName(name, "target/pshadow_updated", i);
        if (glConstantGet(name).x == 1.0f) {
            ShadowName(name, "target/pshadow", i);
            // The top 74 rows of the 80 x 80 texture take the halved cell; the rest stay zero.
            if (PlatTexture* t = glx_GetTex(glGetTexture(name), true, false))
                Copy(static_cast<u16>(i % 4 * kCellWidth), static_cast<u16>(i / 4 * kCellHeight), kCellWidth,
                     kCellHeight, kCellWidth / 2, kCellHeight / 2, GX_CTF_A8, true, t->m_SwizzledData, false);
        }
        GXPixModeSync();
    }
    const zkColour& c = glGetClearColour();
    GXSetCopyClear(GXColor{c.c[0], c.c[1], c.c[2], c.c[3]}, 0xFFFFFF);
    ClearingCopy();
}

void glx_ClearZBuffer()
{
    // With colour and alpha writes off, the clearing copy changes nothing but depth, which takes
    // the value last given to GXSetCopyClear.
    CopyBracket bracket(false, false, false);
    ClearingCopy();
}

void glx_UpdateWarble() {}

void glx_ColourGrab()
{
    static bool reported = false;
    ReportOnce(reported, "colour");
}

void glx_OffsetGrab()
{
    static bool reported = false;
    ReportOnce(reported, "offset");
}

void glx_ShadowGrab()
{
    static bool reported = false;
    ReportOnce(reported, "shadow");
}
