// The GX calls for device, frame buffer, pixel engine and transforms: each one updates the shared GX state,
// logs itself to the recorder and hands work to the back end. Vertex calls are in gxVertex.cpp.
#include "platform/gx/GX.h"

#include "platform/gx/gx_local.h"
#include "platform/os/OS.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Keeps one global record of the graphics state and turns each call into a change to that record,
// a request to the back end, or both. GXInit must run first: it rebuilds the record and then
// resets the back end, which has to exist by then. After that the setters fill in state, and draws
// and copies depend on what was set last. Setters that could affect pending work compare first,
// flush the back end while the old values still stand, and only then write. Serial numbers per
// state group are advanced so that a reader can tell that a group has changed. GXProject and the
// overscan and scale helpers stand apart, working from their arguments alone.
gxState g_gx;

namespace {

// Builds a mode during constant evaluation, which is why the tables are filled by loops and not by
// memcpy. The value-initialised `m` also gives a defined value to any field not assigned below.
constexpr GXRenderModeObj MakeMode(u32 tvMode, u32 xfbMode)
{
    GXRenderModeObj m{};
    m.viTVmode = tvMode;
    m.fbWidth = 640;
    m.efbHeight = 480;
    m.xfbHeight = 480;
    m.viXOrigin = 40;
    m.viYOrigin = 0;
    m.viWidth = 640;
    m.viHeight = 480;
    m.xFBmode = xfbMode;
    m.field_rendering = 0;
    m.aa = 0;
    for (auto& p : m.sample_pattern)
        p[0] = p[1] = 6;
    const u8 filter[7] = {8, 8, 10, 12, 10, 8, 8};
    for (int i = 0; i < 7; ++i)
        m.vfilter[i] = filter[i];
    return m;
}

// "[a b c d; e f g h; ...]" for the log.
void FormatMatrix(char* pOut, size_t size, const f32* pM, int rows, int cols)
{
    // snprintf returns the length it wanted, not the length it wrote, so `used` can pass `size`
    // once the text is cut. Each later write therefore tests `used < size` first; without that,
    // `size - used` would wrap to a huge number. A 3 × 4 identity gives "[1 0 0 0; 0 1 0 0; 0 0 1
    // 0]".
    size_t used = 0;
    used += snprintf(pOut + used, size - used, "[");
    for (int r = 0; r < rows && used < size; ++r) {
        for (int c = 0; c < cols && used < size; ++c)
            used += snprintf(pOut + used, size - used, c == 0 ? "%g" : " %g", static_cast<f64>(pM[r * cols + c]));
        if (used < size)
            used += snprintf(pOut + used, size - used, r + 1 < rows ? "; " : "]");
    }
}

// Matrices are named by their first row, three rows apiece, so valid ids are 0, 3, ... 27 and id /
// 3 is the array slot: 27 gives slot 9, while 4 and 30 are refused. The loaders rely on this test
// to keep their index inside GX_NUM_PNMTX.
bool IsPosMtx(u32 id)
{
    return id <= GX_PNMTX9 && id % 3 == 0;
}

} // namespace

// These are writable globals shared by all callers, differing only in TV mode and frame buffer
// mode. To get a variant, copy one (GXAdjustForOverscan does so into `out`) and leave the shared
// object as it is.
GXRenderModeObj GXNtsc480IntDf = MakeMode(VI_TVMODE_NTSC_INT, VI_XFBMODE_DF);
GXRenderModeObj GXNtsc480ProgSoft = MakeMode(VI_TVMODE_NTSC_PROG, VI_XFBMODE_SF);
GXRenderModeObj GXMpal480IntDf = MakeMode(VI_TVMODE_MPAL_INT, VI_XFBMODE_DF);
GXRenderModeObj GXEurgb60Hz480IntDf = MakeMode(VI_TVMODE_EURGB60_INT, VI_XFBMODE_DF);

// Formats into a fixed buffer: a line over 1023 characters is cut but still terminated. Callers
// test gxLogging() first so that formatting costs nothing when no log is wanted. The back end
// pointer is used without a check, so it must be set before any logged call.
void gxLog(const char* fmt, ...)
{
    char line[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(line, sizeof(line), fmt, args);
    va_end(args);
    g_pGxBackend->Log(line);
}

// [Device and sync]

GXFifoObj* GXInit(void* base, u32 size)
{
    // The EFB size is read out before the wipe below, because it belongs to the host's set-up and
    // must survive GXInit.
    const u32 width = g_gx.m_efbWidth;
    const u32 height = g_gx.m_efbHeight;
    // The serials keep counting: a back end that noted a value before must not mistake the new state for it.
    u32 serial[GX_STATE_GROUPS];
    for (u32 g = 0; g < GX_STATE_GROUPS; ++g)
        serial[g] = g_gx.m_serial[g] + 1;
    // Wipes everything, including the serials, so the saved size and the advanced serials have to
    // be put back after this line, not before it.
    g_gx = gxState{};
    g_gx.m_efbWidth = width;
    g_gx.m_efbHeight = height;
    memcpy(g_gx.m_serial, serial, sizeof(serial));
    g_gx.m_fifo = {static_cast<u8*>(base), size, 0};

    // Identity matrices, a unit orthographic projection and the whole EFB as viewport and scissor.
    for (u32 i = 0; i < GX_NUM_PNMTX; ++i) {
        // The diagonal alone is written; the remaining elements keep what the fresh gxState gave
        // them.
        for (int r = 0; r < 3; ++r) {
            g_gx.m_posMtx[i][r][r] = 1.0f;
            g_gx.m_nrmMtx[i][r][r] = 1.0f;
        }
    }
    for (auto& m : g_gx.m_texMtx)
        for (int r = 0; r < 3; ++r)
            m[r][r] = 1.0f;
    // Same seven-value layout that GXSetProjection builds: the kind, then scale and offset for x,
    // y and z. Here x and y pass through unchanged and z is negated.
    const f32 ortho[7] = {static_cast<f32>(GX_ORTHOGRAPHIC), 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f};
    memcpy(g_gx.m_proj, ortho, sizeof(ortho));
    const f32 vp[6] = {0.0f, 0.0f, static_cast<f32>(width), static_cast<f32>(height), 0.0f, 1.0f};
    memcpy(g_gx.m_viewport, vp, sizeof(vp));
    g_gx.m_scissor[2] = width;
    g_gx.m_scissor[3] = height;
    // Both copies start out covering the whole EFB at its own size, so a copy made before any copy
    // setter still has a full rectangle.
    g_gx.m_dispSrc[2] = g_gx.m_texSrc[2] = static_cast<u16>(width);
    g_gx.m_dispSrc[3] = g_gx.m_texSrc[3] = static_cast<u16>(height);
    g_gx.m_dispDst[0] = g_gx.m_texDst[0] = static_cast<u16>(width);
    g_gx.m_dispDst[1] = g_gx.m_texDst[1] = static_cast<u16>(height);
    gxResetPipeline();
    for (auto& fmt : g_gx.m_fmt) {
        fmt[GX_VA_POS] = {GX_POS_XYZ, GX_F32, 0};
        fmt[GX_VA_NRM] = {GX_NRM_XYZ, GX_F32, 0};
        // Both colour attributes take the same format through the chained assignment.
        fmt[GX_VA_CLR0] = fmt[GX_VA_CLR1] = {GX_CLR_RGBA, GX_RGBA8, 0};
        for (u32 t = GX_VA_TEX0; t <= GX_VA_TEX7; ++t)
            fmt[t] = {GX_TEX_ST, GX_F32, 0};
    }

    if (gxLogging())
        gxLog("GXInit(%u)", size);
    // The back end is reset last, when the new state is complete, so anything it reads from g_gx
    // during Reset is already the default.
    g_pGxBackend->Reset();
    return &g_gx.m_fifo;
}

GXFifoObj* GXGetCPUFifo()
{
    return &g_gx.m_fifo;
}

void GXGetFifoPtrs(const GXFifoObj* fifo, void** readPtr, void** writePtr)
{
    // A missing FIFO object or a FIFO without a base gives null for both pointers, which avoids
    // arithmetic on a null base.
    u8* p = fifo != nullptr && fifo->mpBase != nullptr ? fifo->mpBase + fifo->m_write : nullptr;
    // Commands run as they are issued: the read pointer is always level with the write pointer.
    if (readPtr != nullptr)
        *readPtr = p;
    if (writePtr != nullptr)
        *writePtr = p;
}

void GXEnableBreakPt(void* breakPt)
{
    if (gxLogging())
        gxLog("GXEnableBreakPt(%p)", breakPt);
}

void GXDisableBreakPt()
{
    if (gxLogging())
        gxLog("GXDisableBreakPt()");
}

void GXFlush()
{
    if (gxLogging())
        gxLog("GXFlush()");
    g_pGxBackend->Flush();
}

void GXSetDrawDone()
{
    if (gxLogging())
        gxLog("GXSetDrawDone()");
}

// Finishes the back end whether or not GXSetDrawDone came before, since that call leaves no state
// behind to test.
void GXWaitDrawDone()
{
    if (gxLogging())
        gxLog("GXWaitDrawDone()");
    g_pGxBackend->Finish();
}

void GXDrawDone()
{
    if (gxLogging())
        gxLog("GXDrawDone()");
    g_pGxBackend->Finish();
}

// The token is readable at once, because commands run as they are issued; nothing has to reach the
// end of a queue first.
void GXSetDrawSync(u16 token)
{
    if (gxLogging())
        gxLog("GXSetDrawSync(0x%04X)", token);
    g_gx.m_drawSync = token;
}

u16 GXReadDrawSync()
{
    return g_gx.m_drawSync;
}

void GXPixModeSync()
{
    if (gxLogging())
        gxLog("GXPixModeSync()");
}

void GXInvalidateVtxCache()
{
    if (gxLogging())
        gxLog("GXInvalidateVtxCache()");
}

// Needed after texels are rewritten in place: the executor keeps decoded textures by address and
// would otherwise go on showing the old picture.
void GXInvalidateTexAll()
{
    if (gxLogging())
        gxLog("GXInvalidateTexAll()");
    g_pGxBackend->InvalidateTextures();
}

void GXAdjustForOverscan(const GXRenderModeObj* in, GXRenderModeObj* out, u16 hor, u16 ver)
{
    if (in == nullptr || out == nullptr)
        return;
    // Working from a copy lets `in` and `out` be the same object; otherwise later lines would read
    // fields already changed.
    const GXRenderModeObj src = *in;
    *out = src;
    // Stops at 0 where a plain subtraction would wrap to a large u16. Sizes lose the margin twice,
    // once per side, while the origins move by it once: a 640 × 480 mode at origin (40, 0) with
    // hor 16 and ver 8 becomes 608 × 464 at (56, 8).
    auto shrink = [](u16 v, u32 by) { return static_cast<u16>(v > by ? v - by : 0); };
    out->fbWidth = shrink(src.fbWidth, 2u * hor);
    out->efbHeight = shrink(src.efbHeight, 2u * ver);
    out->xfbHeight = shrink(src.xfbHeight, 2u * ver);
    out->viXOrigin = static_cast<u16>(src.viXOrigin + hor);
    out->viYOrigin = static_cast<u16>(src.viYOrigin + ver);
    out->viWidth = shrink(src.viWidth, 2u * hor);
    out->viHeight = shrink(src.viHeight, 2u * ver);
}

// A height of 0 gives 1.0 and so avoids a division by zero. For example, 448 EFB lines into 480
// gives about 1.0714, the value to pass to GXSetDispCopyYScale.
f32 GXGetYScaleFactor(u16 efbHeight, u16 xfbHeight)
{
    return efbHeight == 0 ? 1.0f : static_cast<f32>(xfbHeight) / static_cast<f32>(efbHeight);
}

// [Embedded frame buffer and copies]

void GXSetPixelFmt(u32 pixelFmt, u32 zFmt)
{
    if (gxLogging())
        gxLog("GXSetPixelFmt(%u, %u)", pixelFmt, zFmt);
    g_gx.m_pixelFmt = pixelFmt;
    g_gx.m_zFmt = zFmt;
}

void GXSetCopyClear(GXColor colour, u32 z)
{
    if (gxLogging())
        gxLog("GXSetCopyClear(%u, %u, %u, %u, 0x%06X)", colour.r, colour.g, colour.b, colour.a, z);
    g_gx.m_clearColour = colour;
    // Depth is 24 bits wide, so higher bits are dropped: 0xFF123456 is kept as 0x123456.
    g_gx.m_clearZ = z & 0xFFFFFFu;
}

void GXSetDispCopySrc(u16 left, u16 top, u16 wd, u16 ht)
{
    if (gxLogging())
        gxLog("GXSetDispCopySrc(%u, %u, %u, %u)", left, top, wd, ht);
    // The order is left, top, width, height; GXSetDispCopyYScale reads the height from index 3.
    const u16 src[4] = {left, top, wd, ht};
    memcpy(g_gx.m_dispSrc, src, sizeof(src));
}

void GXSetDispCopyDst(u16 wd, u16 ht)
{
    if (gxLogging())
        gxLog("GXSetDispCopyDst(%u, %u)", wd, ht);
    g_gx.m_dispDst[0] = wd;
    g_gx.m_dispDst[1] = ht;
}

u32 GXSetDispCopyYScale(f32 yScale)
{
    if (gxLogging())
        gxLog("GXSetDispCopyYScale(%g)", static_cast<f64>(yScale));
    // Zero, negative, infinite and NaN scales all fall back to 1.0, so the line count below stays
    // meaningful.
    g_gx.m_yScale = std::isfinite(yScale) && yScale > 0.0f ? yScale : 1.0f;
    // Uses the source height set so far, so call GXSetDispCopySrc first. Rounding to nearest
    // matters because the scale is inexact: 448 × 1.0714... must give 480, where truncation could
    // give 479.
    return static_cast<u32>(std::lround(g_gx.m_dispSrc[3] * static_cast<f64>(g_gx.m_yScale)));
}

void GXSetDispCopyGamma(u32 gamma)
{
    if (gxLogging())
        gxLog("GXSetDispCopyGamma(%u)", gamma);
    g_gx.m_gamma = gamma;
}

// Passes on just the address and the clear flag. The rectangle, size, scale and gamma live in
// g_gx, so their setters must come before this call.
void GXCopyDisp(void* dest, bool clear)
{
    if (gxLogging())
        gxLog("GXCopyDisp(%p, %d)", dest, clear);
    g_pGxBackend->CopyDisp(dest, clear);
}

void GXSetTexCopySrc(u16 left, u16 top, u16 wd, u16 ht)
{
    if (gxLogging())
        gxLog("GXSetTexCopySrc(%u, %u, %u, %u)", left, top, wd, ht);
    const u16 src[4] = {left, top, wd, ht};
    memcpy(g_gx.m_texSrc, src, sizeof(src));
}

// With `mipmap` the size given is the halved one: a 640 × 480 source goes with 320 × 240 here.
void GXSetTexCopyDst(u16 wd, u16 ht, u32 fmt, bool mipmap)
{
    if (gxLogging())
        gxLog("GXSetTexCopyDst(%u, %u, 0x%X, %d)", wd, ht, fmt, mipmap);
    g_gx.m_texDst[0] = wd;
    g_gx.m_texDst[1] = ht;
    g_gx.m_texFmt = fmt;
    g_gx.mbTexMipmap = mipmap;
}

void GXCopyTex(void* dest, bool clear)
{
    if (gxLogging())
        gxLog("GXCopyTex(%p, %d)", dest, clear);
    g_pGxBackend->CopyTex(dest, clear);
}

// Coordinates outside the EFB read as 0 and never reach the back end; GXPeekZ follows the same
// rule. Peeks are not logged.
void GXPeekARGB(u16 x, u16 y, u32* colour)
{
    if (colour != nullptr)
        *colour = x < g_gx.m_efbWidth && y < g_gx.m_efbHeight ? g_pGxBackend->PeekARGB(x, y) : 0;
}

// Pokes outside the EFB are dropped, though they still appear in the log.
void GXPokeARGB(u16 x, u16 y, u32 colour)
{
    if (gxLogging())
        gxLog("GXPokeARGB(%u, %u, 0x%08X)", x, y, colour);
    if (x < g_gx.m_efbWidth && y < g_gx.m_efbHeight)
        g_pGxBackend->PokeARGB(x, y, colour);
}

void GXPeekZ(u16 x, u16 y, u32* z)
{
    if (z != nullptr)
        *z = x < g_gx.m_efbWidth && y < g_gx.m_efbHeight ? g_pGxBackend->PeekZ(x, y) : 0;
}

void GXPokeZ(u16 x, u16 y, u32 z)
{
    if (gxLogging())
        gxLog("GXPokeZ(%u, %u, 0x%06X)", x, y, z);
    if (x < g_gx.m_efbWidth && y < g_gx.m_efbHeight)
        g_pGxBackend->PokeZ(x, y, z & 0xFFFFFFu);
}

void GXPokeColorUpdate(bool update)
{
    if (gxLogging())
        gxLog("GXPokeColorUpdate(%d)", update);
    g_gx.mbPokeColour = update;
}

void GXPokeAlphaUpdate(bool update)
{
    if (gxLogging())
        gxLog("GXPokeAlphaUpdate(%d)", update);
    g_gx.mbPokeAlpha = update;
}

// [Pixel engine]

void GXSetBlendMode(u32 type, u32 srcFactor, u32 dstFactor, u32 logicOp)
{
    if (gxLogging())
        gxLog("GXSetBlendMode(%u, %u, %u, %u)", type, srcFactor, dstFactor, logicOp);
    gxState& g = g_gx;
    // Setting the same values again returns early, so repeated state calls between draws do not
    // force a flush.
    if (type == g.m_blendType && srcFactor == g.m_blendSrc && dstFactor == g.m_blendDst && logicOp == g.m_logicOp)
        return;
    // The flush has to come before the first assignment: the back end must finish pending work
    // while g_gx still describes the state it was issued under.
    g_pGxBackend->Flush();
    g.m_blendType = type;
    g.m_blendSrc = srcFactor;
    g.m_blendDst = dstFactor;
    g.m_logicOp = logicOp;
}

void GXSetZMode(bool compare, u32 func, bool update)
{
    if (gxLogging())
        gxLog("GXSetZMode(%d, %u, %d)", compare, func, update);
    gxState& g = g_gx;
    // Same order as GXSetBlendMode: compare, flush under the old state, then write.
    if (compare == g.mbZCompare && func == g.m_zFunc && update == g.mbZUpdate)
        return;
    g_pGxBackend->Flush();
    g.mbZCompare = compare;
    g.m_zFunc = func;
    g.mbZUpdate = update;
}

void GXSetZCompLoc(bool beforeTex)
{
    if (gxLogging())
        gxLog("GXSetZCompLoc(%d)", beforeTex);
    // Where the depth test runs makes no difference to the picture: the alpha test discards either way.
    g_gx.mbZCompLoc = beforeTex;
}

// This mask reaches beyond drawing: the clear that follows a copy also obeys it, as it obeys the
// alpha and depth masks. Turn it on before a copy that has to clear colour.
void GXSetColorUpdate(bool update)
{
    if (gxLogging())
        gxLog("GXSetColorUpdate(%d)", update);
    gxSetState(g_gx.mbColourUpdate, update);
}

void GXSetAlphaUpdate(bool update)
{
    if (gxLogging())
        gxLog("GXSetAlphaUpdate(%d)", update);
    gxSetState(g_gx.mbAlphaUpdate, update);
}

void GXSetDither(bool dither)
{
    if (gxLogging())
        gxLog("GXSetDither(%d)", dither);
    g_gx.mbDither = dither;
}

void GXSetCullMode(u32 mode)
{
    if (gxLogging())
        gxLog("GXSetCullMode(%u)", mode);
    gxSetState(g_gx.m_cullMode, mode);
}

void GXSetAlphaCompare(u32 comp0, u8 ref0, u32 op, u32 comp1, u8 ref1)
{
    if (gxLogging())
        gxLog("GXSetAlphaCompare(%u, %u, %u, %u, %u)", comp0, ref0, op, comp1, ref1);
    gxState& g = g_gx;
    if (comp0 == g.m_alphaComp[0] && ref0 == g.m_alphaRef[0] && op == g.m_alphaOp && comp1 == g.m_alphaComp[1] &&
        ref1 == g.m_alphaRef[1])
        return;
    g_pGxBackend->Flush();
    g.m_alphaComp[0] = comp0;
    g.m_alphaRef[0] = ref0;
    g.m_alphaOp = op;
    g.m_alphaComp[1] = comp1;
    g.m_alphaRef[1] = ref1;
    // The serials advance only after a real change, as equal values have returned above. A reader
    // comparing serials would otherwise keep using the old references.
    ++g.m_serial[GX_STATE_TEV];
    ++g.m_serial[GX_STATE_KEY];  // whether the test can fail shapes the code
}

void GXSetCoPlanar(bool enable)
{
    if (gxLogging())
        gxLog("GXSetCoPlanar(%d)", enable);
    gxSetState(g_gx.mbCoPlanar, enable);
}

void GXSetFog(u32 type, f32 startZ, f32 endZ, f32 nearZ, f32 farZ, GXColor colour)
{
    if (gxLogging())
        gxLog("GXSetFog(%u, %g, %g, %g, %g, %u, %u, %u, %u)", type, static_cast<f64>(startZ), static_cast<f64>(endZ),
              static_cast<f64>(nearZ), static_cast<f64>(farZ), colour.r, colour.g, colour.b, colour.a);
    // The low three bits select the curve and bit 3 the projection, so 0x0A is curve 2 (linear)
    // with an orthographic depth.
    const u32 curve = type & 7u;
    // Curves 1 and 3 have no constant, and anything above 0x0F has stray bits; all of these are
    // reported and become no fog. For example, 0x09 is curve 1 and is refused.
    if (type > GX_FOG_ORTHO_REVEXP2 || curve == 1 || curve == 3) {
        OSReport("Error: GXSetFog: bad fog type %u, fog is off\n", type);
        type = GX_FOG_NONE;
    }
    // Type 0x08 passes the test above with curve 0 and is stored as plain GX_FOG_NONE, so that no
    // fog has a single stored form. The type goes under GX_STATE_KEY, while the distances and
    // colour below go under GX_STATE_FOG.
    gxSetState(g_gx.m_fogType, curve == 0 ? u32{GX_FOG_NONE} : type, GX_STATE_KEY);
    const f32 fog[4] = {startZ, endZ, nearZ, farZ};
    gxSetState(g_gx.m_fog, fog, GX_STATE_FOG);
    gxSetState(g_gx.m_fogColour, colour, GX_STATE_FOG);
}

// [Transforms]

void GXSetProjection(const f32 mtx[4][4], u32 type)
{
    if (gxLogging()) {
        char text[512];
        FormatMatrix(text, sizeof(text), &mtx[0][0], 4, 4);
        gxLog("GXSetProjection(%s, %u)", text, type);
    }
    // Any kind other than GX_ORTHOGRAPHIC is treated as a perspective. The kind decides where the
    // x and y offsets are read: column 3 for an orthographic, where they are added as they are,
    // and column 2 for a perspective, where they multiply eye z. GXProject reads the seven values
    // back by the same rule.
    const bool ortho = type == GX_ORTHOGRAPHIC;
    const f32 proj[7] = {static_cast<f32>(ortho ? GX_ORTHOGRAPHIC : GX_PERSPECTIVE), mtx[0][0],
                         ortho ? mtx[0][3] : mtx[0][2], mtx[1][1], ortho ? mtx[1][3] : mtx[1][2], mtx[2][2], mtx[2][3]};
    gxSetState(g_gx.m_proj, proj, GX_STATE_MATRICES);
}

void GXGetProjectionv(f32 p[7])
{
    // The size comes from the member, because `p` is just a pointer here; the caller must supply
    // room for seven floats.
    memcpy(p, g_gx.m_proj, sizeof(g_gx.m_proj));
}

void GXSetViewport(f32 left, f32 top, f32 wd, f32 ht, f32 nearZ, f32 farZ)
{
    if (gxLogging())
        gxLog("GXSetViewport(%g, %g, %g, %g, %g, %g)", static_cast<f64>(left), static_cast<f64>(top),
              static_cast<f64>(wd), static_cast<f64>(ht), static_cast<f64>(nearZ), static_cast<f64>(farZ));
    const f32 vp[6] = {left, top, wd, ht, nearZ, farZ};
    gxSetState(g_gx.m_viewport, vp);
}

void GXGetViewportv(f32 vp[6])
{
    memcpy(vp, g_gx.m_viewport, sizeof(g_gx.m_viewport));
}

void GXSetScissor(u32 left, u32 top, u32 wd, u32 ht)
{
    if (gxLogging())
        gxLog("GXSetScissor(%u, %u, %u, %u)", left, top, wd, ht);
    const u32 sc[4] = {left, top, wd, ht};
    gxSetState(g_gx.m_scissor, sc);
}

void GXLoadPosMtxImm(const f32 mtx[3][4], u32 id)
{
    if (gxLogging()) {
        char text[512];
        FormatMatrix(text, sizeof(text), &mtx[0][0], 3, 4);
        gxLog("GXLoadPosMtxImm(%s, %u)", text, id);
    }
    if (!IsPosMtx(id)) {
        OSReport("Error: GXLoadPosMtxImm: %u is not a position matrix\n", id);
        return;
    }
    // `mtx` is a pointer to rows, so its size is lost; the local array has the full 3 × 4 shape
    // that is handed to gxSetState.
    f32 m[3][4];
    memcpy(m, mtx, sizeof(m));
    gxSetState(g_gx.m_posMtx[id / 3], m, GX_STATE_MATRICES);
}

// Takes the same ids as the position matrices and keeps the left 3 × 3 part; the fourth column is
// ignored, since a translation does not apply to a normal.
void GXLoadNrmMtxImm(const f32 mtx[3][4], u32 id)
{
    if (gxLogging()) {
        char text[512];
        FormatMatrix(text, sizeof(text), &mtx[0][0], 3, 4);
        gxLog("GXLoadNrmMtxImm(%s, %u)", text, id);
    }
    if (!IsPosMtx(id)) {
        OSReport("Error: GXLoadNrmMtxImm: %u is not a normal matrix\n", id);
        return;
    }
    f32 m[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = mtx[r][c];
    gxSetState(g_gx.m_nrmMtx[id / 3], m, GX_STATE_MATRICES);
}

void GXSetCurrentMtx(u32 id)
{
    if (gxLogging())
        gxLog("GXSetCurrentMtx(%u)", id);
    if (!IsPosMtx(id)) {
        OSReport("Error: GXSetCurrentMtx: %u is not a position matrix\n", id);
        return;
    }
    // Stores the row id and not the slot: 6 stands for matrix 2. A refused id leaves the previous
    // matrix current.
    g_gx.m_currentMtx = id;
}

void GXLoadTexMtxImm(const f32 mtx[][4], u32 id, u32 type)
{
    // A 2 × 4 matrix has two rows in the caller's memory, so this count also limits the log and
    // the copy below; reading a third row would run past its end.
    const int rows = type == GX_MTX2x4 ? 2 : 3;
    if (gxLogging()) {
        char text[512];
        FormatMatrix(text, sizeof(text), &mtx[0][0], rows, 4);
        gxLog("GXLoadTexMtxImm(%s, %u, %u)", text, id, type);
    }
    // GX_IDENTITY (60) lies above GX_TEXMTX9 and is refused, as it names no slot that can be
    // loaded.
    if (id < GX_TEXMTX0 || id > GX_TEXMTX9 || id % 3 != 0) {
        OSReport("Error: GXLoadTexMtxImm: %u is not a texture matrix\n", id);
        return;
    }
    f32 m[3][4] = {};
    memcpy(m, mtx, sizeof(f32) * 4 * rows);
    // Completes a two-row matrix with the row (0, 0, 0, 1), so the third result is 1 for a source
    // whose last component is 1, and stored matrices always have three rows.
    if (rows == 2)
        m[2][3] = 1.0f;
    // Ids start at 30, so 36 gives slot (36 − 30) / 3 = 2.
    gxSetState(g_gx.m_texMtx[(id - GX_TEXMTX0) / 3], m, GX_STATE_TEXMTX);
}

// Takes a point through the model matrix, projection, division by w and viewport. `pm` and `vp`
// have the layouts that GXGetProjectionv and GXGetViewportv return, so the current state can be
// passed straight in. Outputs given as null are skipped.
void GXProject(f32 x, f32 y, f32 z, const f32 mtx[3][4], const f32 pm[7], const f32 vp[6], f32* sx, f32* sy,
               f32* sz)
{
    f32 eye[3];
    for (int r = 0; r < 3; ++r)
        eye[r] = mtx[r][0] * x + mtx[r][1] * y + mtx[r][2] * z + mtx[r][3];
    f32 cx, cy, cz, w;
    if (pm[0] == static_cast<f32>(GX_ORTHOGRAPHIC)) {
        cx = pm[1] * eye[0] + pm[2];
        cy = pm[3] * eye[1] + pm[4];
        cz = pm[5] * eye[2] + pm[6];
        w = 1.0f;
    } else {
        cx = pm[1] * eye[0] + pm[2] * eye[2];
        cy = pm[3] * eye[1] + pm[4] * eye[2];
        cz = pm[5] * eye[2] + pm[6];
        // The eye looks down −z, so a point in front has negative z and a positive w. With scales
        // of 1 and no offsets, eye (1, 1, −2) gives w = 2 and nx = ny = 0.5; in a 640 × 480
        // viewport at the origin that is x = 480, y = 120.
        w = -eye[2];
    }
    if (w == 0.0f)
        w = 1.0f;  // a point in the eye's plane: keep the result finite
    const f32 nx = cx / w, ny = cy / w, nz = cz / w;
    if (sx != nullptr)
        *sx = vp[0] + vp[2] * 0.5f * (1.0f + nx);
    // The sign of ny is turned because clip y points up and window y points down.
    if (sy != nullptr)
        *sy = vp[1] + vp[3] * 0.5f * (1.0f - ny);
    // Clip depth runs from −1 at the near plane to 0 at the far plane, unlike OpenGL's −1 to 1: nz
    // = −1 gives vp[4] and nz = 0 gives vp[5].
    if (sz != nullptr)
        *sz = vp[5] + nz * (vp[5] - vp[4]);
}
