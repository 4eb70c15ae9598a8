// The GX state cache.
#include "engine/qorra/src/glPlat/gxState.h"

namespace {

// Each caching setter compares a request with this file's copy of the state, calls GX on a
// difference and then stores the new value. The copies match the hardware only after gxInit has
// programmed both, so it must run first; a GX call that bypassed the setters would leave a copy
// stale and a later request wrongly skipped. The Z mode has a second copy for one save and
// restore. TEV alpha inputs are recorded because GX takes all four together, while the TEV-op and
// texture-coordinate setters pass straight through.
constexpr u32 kStages = 16;

bool gx_dither = true;
bool gx_colourupdate = true;
bool gx_alphaupdate = true;
bool gx_zcomploc = true;
bool gx_ztest = true;
u32 gx_zfunc = GX_LEQUAL;
bool gx_zwrite = true;
// These start equal to the start-up Z mode, so a restore before any save gives test on, GX_LEQUAL
// and write on.
bool save_ztest = true;
u32 save_zfunc = GX_LEQUAL;
bool save_zwrite = true;
u32 gx_alphafunc = GX_ALWAYS;
u8 gx_alpharef = 0;
bool gx_blend = false;
bool gx_blendSubtract = false;
u32 gx_srcfactor = GX_BL_ONE;
u32 gx_dstfactor = GX_BL_ZERO;
u32 gx_cullmode = GX_CULL_BACK;
u32 gx_numChans = 1;
u32 gx_numTEV = 1;
u32 gx_numGens = 0;
GXColor gx_matColour[2] = {{255, 255, 255, 255}, {255, 255, 255, 255}};
GXColor gx_ambColour[2] = {{0, 0, 0, 255}, {0, 0, 0, 255}};
bool gx_coplanar = false;
u32 gx_alphaArg[kStages][4];

// C++ gives a plain struct no != operator, so colours need this comparison and cannot go through
// SetCached.
bool Same(GXColor a, GXColor b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Returns the value held before the call even when GX was skipped. With gx_numTEV at 1, a request
// for 3 calls set(3), stores 3 and returns 1; a repeat returns 3 without a call.
template <typename T>
T SetCached(T& cache, T value, void (*set)(T))
{
    const T old = cache;
    if (cache != value) {
        set(value);
        cache = value;
    }
    return old;
}

} // namespace

void gxInit()
{
    for (auto& stage : gx_alphaArg)
        for (u32& arg : stage)
            arg = GX_CA_A0;
    // Programmed directly, not through the cached setters: those would find the static initial
    // values equal to the requests and never reach GX.
    GXSetDither(gx_dither = true);
    GXSetColorUpdate(gx_colourupdate = true);
    GXSetAlphaUpdate(gx_alphaupdate = true);
    GXSetZCompLoc(gx_zcomploc = true);
    gx_ztest = true;
    gx_zfunc = GX_LEQUAL;
    gx_zwrite = true;
    GXSetZMode(gx_ztest, gx_zfunc, gx_zwrite);
    gx_alphafunc = GX_ALWAYS;
    gx_alpharef = 0;
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    gx_blend = false;
    gx_blendSubtract = false;
    gx_srcfactor = GX_BL_ONE;
    gx_dstfactor = GX_BL_ZERO;
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
    GXSetCullMode(gx_cullmode = GX_CULL_BACK);
    GXSetCurrentMtx(GX_PNMTX0);
    GXSetNumChans(gx_numChans = 1);
    GXSetNumTevStages(gx_numTEV = 1);
    GXSetNumTexGens(gx_numGens = 0);
    for (u32 chan = 0; chan < 2; ++chan)
        GXSetChanMatColor(chan, gx_matColour[chan] = GXColor{255, 255, 255, 255});
    for (u32 chan = 0; chan < 2; ++chan)
        GXSetChanAmbColor(chan, gx_ambColour[chan] = GXColor{0, 0, 0, 255});
    GXSetCoPlanar(gx_coplanar = false);
}

bool gxSetCoPlanar(bool enable)
{
    return SetCached(gx_coplanar, enable, GXSetCoPlanar);
}

static GXColor SetColour(GXColor* cache, u32 channel, GXColor colour, void (*set)(u32, GXColor))
{
    // The mask keeps the index inside the two-entry cache, and GX gets the same masked number, so
    // cache and hardware agree on the channel.
    GXColor& slot = cache[channel & 1u];
    const GXColor old = slot;
    if (!Same(slot, colour)) {
        set(channel & 1u, colour);
        slot = colour;
    }
    return old;
}

GXColor gxSetChanAmbColour(u32 channel, GXColor colour)
{
    return SetColour(gx_ambColour, channel, colour, GXSetChanAmbColor);
}

GXColor gxSetChanMatColour(u32 channel, GXColor colour)
{
    return SetColour(gx_matColour, channel, colour, GXSetChanMatColor);
}

u32 gxSetNumTexGens(u32 count)
{
    return SetCached(gx_numGens, count, GXSetNumTexGens);
}

u32 gxSetNumTevStages(u32 count)
{
    return SetCached(gx_numTEV, count, GXSetNumTevStages);
}

u32 gxSetNumChans(u32 count)
{
    return SetCached(gx_numChans, count, GXSetNumChans);
}

u32 gxSetCullMode(u32 mode)
{
    return SetCached(gx_cullmode, mode, GXSetCullMode);
}

void gxSetBlendMode(bool enable, u32 srcFactor, u32 dstFactor, bool subtract)
{
    // GX takes these values in one call, so a change in any one resends them all. The factors are
    // compared even while blending is off.
    if (enable == gx_blend && srcFactor == gx_srcfactor && dstFactor == gx_dstfactor && subtract == gx_blendSubtract)
        return;
    // Subtraction counts only with blending enabled: (false, true) still gives GX_BM_NONE.
    const u32 type = enable && subtract ? GX_BM_SUBTRACT : enable ? GX_BM_BLEND : GX_BM_NONE;
    GXSetBlendMode(type, srcFactor, dstFactor, GX_LO_CLEAR);
    gx_blend = enable;
    gx_srcfactor = srcFactor;
    gx_dstfactor = dstFactor;
    gx_blendSubtract = subtract;
}

void gxSetAlphaCompare(u32 func, u8 ref)
{
    if (func == gx_alphafunc && ref == gx_alpharef)
        return;
    GXSetAlphaCompare(func, ref, GX_AOP_AND, func, ref);
    gx_alphafunc = func;
    gx_alpharef = ref;
}

void gxSetZMode(bool test, u32 func, bool write)
{
    if (test == gx_ztest && func == gx_zfunc && write == gx_zwrite)
        return;
    GXSetZMode(test, func, write);
    gx_ztest = test;
    gx_zfunc = func;
    gx_zwrite = write;
}

void gxSaveZMode()
{
    save_ztest = gx_ztest;
    save_zfunc = gx_zfunc;
    save_zwrite = gx_zwrite;
}

void gxRestoreZMode()
{
    // Bypasses the comparison in gxSetZMode, so GX is programmed even when the saved mode equals
    // the cached one. The saved copy stays and can be restored again.
    gx_ztest = save_ztest;
    gx_zfunc = save_zfunc;
    gx_zwrite = save_zwrite;
    GXSetZMode(gx_ztest, gx_zfunc, gx_zwrite);
}

bool gxSetZCompLoc(bool beforeTex)
{
    return SetCached(gx_zcomploc, beforeTex, GXSetZCompLoc);
}

bool gxSetAlphaUpdate(bool update)
{
    return SetCached(gx_alphaupdate, update, GXSetAlphaUpdate);
}

bool gxSetColourUpdate(bool update)
{
    return SetCached(gx_colourupdate, update, GXSetColorUpdate);
}

bool gxSetDither(bool dither)
{
    return SetCached(gx_dither, dither, GXSetDither);
}

void gxSetTexCoordGen(u32 coord, u32 func, u32 source, u32 matrix)
{
    // The last two arguments leave the generated coordinate unnormalised and select the identity
    // post-transform matrix.
    GXSetTexCoordGen2(coord, func, source, matrix, false, GX_PTIDENTITY);
}

void gxSetTevAlphaOp(u32 stage, u32 op, u32 bias, u32 scale, bool clamp, u32 outReg)
{
    GXSetTevAlphaOp(stage, op, bias, scale, clamp, outReg);
}

void gxSetTevColourOp(u32 stage, u32 op, u32 bias, u32 scale, bool clamp, u32 outReg)
{
    GXSetTevColorOp(stage, op, bias, scale, clamp, outReg);
}

void gxSetTevAlphaIn(u32 stage, u32 a, u32 b, u32 c, u32 d)
{
    // The modulo bounds only the record; GX receives the stage number as given.
    u32* args = gx_alphaArg[stage % kStages];
    args[0] = a;
    args[1] = b;
    args[2] = c;
    args[3] = d;
    GXSetTevAlphaIn(stage, a, b, c, d);
}

u32 gxSetTevAlphaIn(u32 stage, u32 input, u32 argument)
{
    u32* args = gx_alphaArg[stage % kStages];
    // GX has no call for a single alpha input, so the other three come from the record. For a
    // stage not set since gxInit, they are GX_CA_A0.
    u32& slot = args[input & 3u];
    const u32 old = slot;
    slot = argument;
    GXSetTevAlphaIn(stage, args[0], args[1], args[2], args[3]);
    return old;
}
