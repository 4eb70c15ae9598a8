// Texture-coordinate generation and texture-environment calls, the recorded-only indirect calls, and the
// start-up values of the whole pixel pipeline.
#include "platform/gx/GX.h"

#include "platform/gx/gx_local.h"
#include "platform/os/OS.h"

#include <algorithm>

namespace {

// Checks the arguments of the texture-coordinate and TEV calls and stores them in the shared g_gx,
// from which the pixel pipeline's settings are read. Each setter logs first, when logging is on,
// then refuses a bad stage or register index with a report, or swaps a bad setting for a neutral
// one, and stores the rest through gxSetState with the state group it belongs to. gxResetPipeline
// writes the starting values straight into g_gx instead and advances the serials itself. The
// indirect calls reach the log and change no state.
bool ValidStage(u32 stage, const char* pWho)
{
    if (stage < GX_MAX_TEVSTAGE)
        return true;
    OSReport("Error: %s: bad TEV stage %u\n", pWho, stage);
    return false;
}

// Shared by the register, constant-colour and swap-table setters, which each pass their own array
// size as count. A false result means the caller must not index with reg.
bool ValidReg(u32 reg, u32 count, const char* pWho)
{
    if (reg < count)
        return true;
    OSReport("Error: %s: bad register %u\n", pWho, reg);
    return false;
}

// Builds the operation for either the colour or the alpha half of a stage. A bad bias becomes
// zero, a bad scale becomes 1 and a bad output register becomes GX_TEVPREV, so outReg can index
// the registers; op is stored as given.
gxTevOp MakeOp(u32 op, u32 bias, u32 scale, bool clamp, u32 outReg)
{
    gxTevOp o;
    o.m_op = op;
    o.m_bias = bias <= GX_TB_SUBHALF ? bias : GX_TB_ZERO;
    o.m_scale = scale <= GX_CS_DIVIDE_2 ? scale : GX_CS_SCALE_1;
    o.mbClamp = clamp;
    o.m_reg = outReg < GX_MAX_TEVREG ? outReg : GX_TEVPREV;
    return o;
}

} // namespace

// The start-up values listed at GXInit (GX.h).
void gxResetPipeline()
{
    g_gx.m_numTexGens = 0;
    for (u32 i = 0; i < GX_MAX_TEXCOORD; ++i) {
        g_gx.m_texGen[i] = gxTexGen{};
        // Each coordinate starts from the texture coordinate of its own number: coordinate 3 reads
        // GX_TG_TEX0 + 3.
        g_gx.m_texGen[i].m_src = GX_TG_TEX0 + i;
    }
    g_gx.m_numTevStages = 1;
    for (u32 i = 0; i < GX_MAX_TEVSTAGE; ++i) {
        gxTevStage& st = g_gx.m_tev[i];
        st = gxTevStage{};
        // Early stages are paired with the coordinate and map of the same number. Stages past the
        // last map keep the defaults of gxTevStage.
        if (i < GX_MAX_TEXMAP) {
            st.m_coord = GX_TEXCOORD0 + i;
            st.m_map = GX_TEXMAP0 + i;
        }
        // Index 3 is the d input, the one TEV adds to its blend of a, b and c. The first stage
        // therefore starts out fed by the rasterised colour and alpha.
        if (i == 0) {
            st.m_colourIn[3] = GX_CC_RASC;
            st.m_alphaIn[3] = GX_CA_RASA;
        }
    }
    // Table 0 passes the channels through unchanged. Tables 1 to 3 spread red, green or blue over
    // all three colour channels and keep alpha.
    const u8 swaps[GX_MAX_TEVSWAP][4] = {
        {GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA},
        {GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_ALPHA},
        {GX_CH_GREEN, GX_CH_GREEN, GX_CH_GREEN, GX_CH_ALPHA},
        {GX_CH_BLUE, GX_CH_BLUE, GX_CH_BLUE, GX_CH_ALPHA},
    };
    std::copy(&swaps[0][0], &swaps[0][0] + 16, &g_gx.m_swapTable[0][0]);
    // Sixteen values are four registers of four channels, treated as one flat run; the swap-table
    // copy above relies on the same 4 × 4 shape.
    std::fill(&g_gx.m_tevReg[0][0], &g_gx.m_tevReg[0][0] + 16, static_cast<s16>(0));
    std::fill(g_gx.m_konst, g_gx.m_konst + GX_MAX_KCOLOR, GXColor{0, 0, 0, 0});
    g_gx.m_numChans = 1;
    for (auto& c : g_gx.m_chan)
        c = gxChanCtrl{};
    for (u32 i = 0; i < 2; ++i) {
        g_gx.m_ambColour[i] = GXColor{0, 0, 0, 255};
        g_gx.m_matColour[i] = GXColor{255, 255, 255, 255};
    }
    for (auto& l : g_gx.m_light)
        l = GXLightObj{};
    g_gx.m_fogType = GX_FOG_NONE;
    std::fill(g_gx.m_fog, g_gx.m_fog + 4, 0.0f);
    g_gx.m_fogColour = GXColor{0, 0, 0, 0};
    // The assignments above bypass gxSetState, so every group's serial is moved on here to mark
    // all of the state as changed.
    for (u32& serial : g_gx.m_serial)
        ++serial;
}

// [Texture-coordinate generation]

void GXSetNumTexGens(u32 count)
{
    if (gxLogging())
        gxLog("GXSetNumTexGens(%u)", count);
    // Zero is allowed, and a count above GX_MAX_TEXCOORD is held at that limit.
    gxSetState(g_gx.m_numTexGens, std::min<u32>(count, GX_MAX_TEXCOORD), GX_STATE_KEY);
}

// Only a bad destination is refused outright. A bad matrix falls back to the identity and an
// unsupported func draws a warning, but in both cases the generation is still stored.
void GXSetTexCoordGen2(u32 dst, u32 func, u32 src, u32 mtx, bool normalize, u32 postMtx)
{
    if (gxLogging())
        gxLog("GXSetTexCoordGen2(%u, %u, %u, %u, %d, %u)", dst, func, src, mtx, normalize, postMtx);
    if (dst >= GX_MAX_TEXCOORD) {
        OSReport("Error: GXSetTexCoordGen2: bad texture coordinate %u\n", dst);
        return;
    }
    // Texture matrix ids step by three, one for each matrix row, so an id such as GX_TEXMTX0 + 1
    // falls between two matrices and is not accepted.
    const bool textureMatrix = mtx >= GX_TEXMTX0 && mtx <= GX_TEXMTX9 && mtx % 3 == 0;
    if (!textureMatrix && mtx != GX_IDENTITY) {
        OSReport("Error: GXSetTexCoordGen2: %u is not a texture matrix, the identity is used\n", mtx);
        mtx = GX_IDENTITY;
    }
    // Only a warning: func is stored below with the value the caller gave.
    if (func != GX_TG_MTX3x4 && func != GX_TG_MTX2x4 && func != GX_TG_SRTG)
        OSReport("Warning: GXSetTexCoordGen2: generation %u is drawn as a 2 x 4 matrix\n", func);
    gxSetState(g_gx.m_texGen[dst], gxTexGen{func, src, mtx, normalize, postMtx}, GX_STATE_KEY);
}

// Shorthand for no normalising and an identity post-matrix. It appears in the log as the
// GXSetTexCoordGen2 call it makes.
void GXSetTexCoordGen(u32 dst, u32 func, u32 src, u32 mtx)
{
    GXSetTexCoordGen2(dst, func, src, mtx, false, GX_PTIDENTITY);
}

// [Texture environment]

void GXSetNumTevStages(u32 count)
{
    if (gxLogging())
        gxLog("GXSetNumTevStages(%u)", count);
    // Unlike the texture-coordinate count, this never drops below one: 0 is stored as 1.
    gxSetState(g_gx.m_numTevStages, std::clamp<u32>(count, 1, GX_MAX_TEVSTAGE), GX_STATE_KEY);
}

void GXSetTevOrder(u32 stage, u32 coord, u32 map, u32 colour)
{
    if (gxLogging())
        gxLog("GXSetTevOrder(%u, %u, %u, %u)", stage, coord, map, colour);
    if (!ValidStage(stage, "GXSetTevOrder"))
        return;
    // Out-of-range values become the matching null id, so a stage holds either a usable index or
    // an explicit "none", never a number past the end of an array.
    const u32 order[3] = {coord < GX_MAX_TEXCOORD ? coord : GX_TEXCOORD_NULL,
                          map < GX_MAX_TEXMAP ? map : GX_TEXMAP_NULL,
                          colour <= GX_COLOR_ZERO ? colour : GX_COLOR_NULL};
    gxTevStage& st = g_gx.m_tev[stage];
    gxSetState(st.m_coord, order[0], GX_STATE_KEY);
    gxSetState(st.m_map, order[1], GX_STATE_KEY);
    gxSetState(st.m_chan, order[2], GX_STATE_KEY);
}

void GXSetTevColorIn(u32 stage, u32 a, u32 b, u32 c, u32 d)
{
    if (gxLogging())
        gxLog("GXSetTevColorIn(%u, %u, %u, %u, %u)", stage, a, b, c, d);
    if (!ValidStage(stage, "GXSetTevColorIn"))
        return;
    u32 in[4] = {a, b, c, d};
    // GX_CC_ZERO is the highest input accepted, so anything above it reads as zero. The alpha
    // inputs below have their own limit, GX_CA_ZERO.
    for (u32& v : in)
        v = v <= GX_CC_ZERO ? v : GX_CC_ZERO;
    gxSetState(g_gx.m_tev[stage].m_colourIn, in, GX_STATE_KEY);
}

void GXSetTevAlphaIn(u32 stage, u32 a, u32 b, u32 c, u32 d)
{
    if (gxLogging())
        gxLog("GXSetTevAlphaIn(%u, %u, %u, %u, %u)", stage, a, b, c, d);
    if (!ValidStage(stage, "GXSetTevAlphaIn"))
        return;
    u32 in[4] = {a, b, c, d};
    for (u32& v : in)
        v = v <= GX_CA_ZERO ? v : GX_CA_ZERO;
    gxSetState(g_gx.m_tev[stage].m_alphaIn, in, GX_STATE_KEY);
}

// The colour and alpha operations are stored apart, so one stage can write its colour to one
// register and its alpha to another.
void GXSetTevColorOp(u32 stage, u32 op, u32 bias, u32 scale, bool clamp, u32 outReg)
{
    if (gxLogging())
        gxLog("GXSetTevColorOp(%u, %u, %u, %u, %d, %u)", stage, op, bias, scale, clamp, outReg);
    if (ValidStage(stage, "GXSetTevColorOp"))
        gxSetState(g_gx.m_tev[stage].m_colourOp, MakeOp(op, bias, scale, clamp, outReg), GX_STATE_KEY);
}

void GXSetTevAlphaOp(u32 stage, u32 op, u32 bias, u32 scale, bool clamp, u32 outReg)
{
    if (gxLogging())
        gxLog("GXSetTevAlphaOp(%u, %u, %u, %u, %d, %u)", stage, op, bias, scale, clamp, outReg);
    if (ValidStage(stage, "GXSetTevAlphaOp"))
        gxSetState(g_gx.m_tev[stage].m_alphaOp, MakeOp(op, bias, scale, clamp, outReg), GX_STATE_KEY);
}

void GXSetTevColor(u32 reg, GXColor colour)
{
    if (gxLogging())
        gxLog("GXSetTevColor(%u, %u, %u, %u, %u)", reg, colour.r, colour.g, colour.b, colour.a);
    if (!ValidReg(reg, GX_MAX_TEVREG, "GXSetTevColor"))
        return;
    // Widened to the signed 16-bit form that GXSetTevColorS10 also stores. Both calls write the
    // same registers, and the later one wins.
    const s16 v[4] = {colour.r, colour.g, colour.b, colour.a};
    gxSetState(g_gx.m_tevReg[reg], v, GX_STATE_TEV);
}

void GXSetTevColorS10(u32 reg, GXColorS10 colour)
{
    if (gxLogging())
        gxLog("GXSetTevColorS10(%u, %d, %d, %d, %d)", reg, colour.r, colour.g, colour.b, colour.a);
    if (!ValidReg(reg, GX_MAX_TEVREG, "GXSetTevColorS10"))
        return;
    s16 v[4] = {colour.r, colour.g, colour.b, colour.a};
    // Keeps each channel within a signed 10-bit or 11-bit style range of −1024 to 1023: 2000 is
    // stored as 1023 and −3000 as −1024.
    for (s16& c : v)
        c = std::clamp<s16>(c, -1024, 1023);
    gxSetState(g_gx.m_tevReg[reg], v, GX_STATE_TEV);
}

void GXSetTevKColor(u32 id, GXColor colour)
{
    if (gxLogging())
        gxLog("GXSetTevKColor(%u, %u, %u, %u, %u)", id, colour.r, colour.g, colour.b, colour.a);
    if (ValidReg(id, GX_MAX_KCOLOR, "GXSetTevKColor"))
        gxSetState(g_gx.m_konst[id], colour, GX_STATE_TEV);
}

void GXSetTevKColorSel(u32 stage, u32 sel)
{
    if (gxLogging())
        gxLog("GXSetTevKColorSel(%u, 0x%02X)", stage, sel);
    // Valid selectors come in two runs: 0 to 7, and GX_TEV_KCSEL_K0 to GX_TEV_KCSEL_K3_A. A value
    // between the runs or past the end is stored as 0.
    if (ValidStage(stage, "GXSetTevKColorSel"))
        gxSetState(g_gx.m_tev[stage].m_kcsel,
                   sel <= GX_TEV_KCSEL_K3_A && (sel < 8 || sel >= GX_TEV_KCSEL_K0) ? sel : 0u, GX_STATE_KEY);
}

void GXSetTevKAlphaSel(u32 stage, u32 sel)
{
    if (gxLogging())
        gxLog("GXSetTevKAlphaSel(%u, 0x%02X)", stage, sel);
    // The same two-run test as for colour, but the second run starts at GX_TEV_KASEL_K0_R, so a
    // selector valid for colour may be turned into 0 here.
    if (ValidStage(stage, "GXSetTevKAlphaSel"))
        gxSetState(g_gx.m_tev[stage].m_kasel,
                   sel <= GX_TEV_KASEL_K3_A && (sel < 8 || sel >= GX_TEV_KASEL_K0_R) ? sel : 0u, GX_STATE_KEY);
}

void GXSetTevSwapModeTable(u32 table, u32 red, u32 green, u32 blue, u32 alpha)
{
    if (gxLogging())
        gxLog("GXSetTevSwapModeTable(%u, %u, %u, %u, %u)", table, red, green, blue, alpha);
    if (!ValidReg(table, GX_MAX_TEVSWAP, "GXSetTevSwapModeTable"))
        return;
    // Only the low two bits count, so each entry names one of four channels: 5 is kept as 1.
    const u8 ch[4] = {static_cast<u8>(red & 3u), static_cast<u8>(green & 3u), static_cast<u8>(blue & 3u),
                      static_cast<u8>(alpha & 3u)};
    gxSetState(g_gx.m_swapTable[table], ch, GX_STATE_KEY);
}

void GXSetTevSwapMode(u32 stage, u32 rasSwap, u32 texSwap)
{
    if (gxLogging())
        gxLog("GXSetTevSwapMode(%u, %u, %u)", stage, rasSwap, texSwap);
    if (!ValidStage(stage, "GXSetTevSwapMode"))
        return;
    // Masked to two bits so that both values can index the four swap tables; the table's own
    // contents are set by GXSetTevSwapModeTable.
    gxSetState(g_gx.m_tev[stage].m_rasSwap, rasSwap & 3u, GX_STATE_KEY);
    gxSetState(g_gx.m_tev[stage].m_texSwap, texSwap & 3u, GX_STATE_KEY);
}

// [Indirect texturing: recorded only]

void GXSetNumIndStages(u32 count)
{
    if (gxLogging())
        gxLog("GXSetNumIndStages(%u)", count);
}

void GXSetIndTexOrder(u32 indStage, u32 coord, u32 map)
{
    if (gxLogging())
        gxLog("GXSetIndTexOrder(%u, %u, %u)", indStage, coord, map);
}

void GXSetIndTexCoordScale(u32 indStage, u32 scaleS, u32 scaleT)
{
    if (gxLogging())
        gxLog("GXSetIndTexCoordScale(%u, %u, %u)", indStage, scaleS, scaleT);
}

// The matrix is read only while logging; otherwise the pointer is not followed.
void GXSetIndTexMtx(u32 mtxId, const f32 offset[2][3], s8 scaleExp)
{
    if (gxLogging())
        gxLog("GXSetIndTexMtx(%u, [%g %g %g; %g %g %g], %d)", mtxId, static_cast<f64>(offset[0][0]),
              static_cast<f64>(offset[0][1]), static_cast<f64>(offset[0][2]), static_cast<f64>(offset[1][0]),
              static_cast<f64>(offset[1][1]), static_cast<f64>(offset[1][2]), scaleExp);
}

void GXSetTevIndWarp(u32 stage, u32 indStage, bool signedOffsets, bool replaceMode, u32 mtxId)
{
    if (gxLogging())
        gxLog("GXSetTevIndWarp(%u, %u, %d, %d, %u)", stage, indStage, signedOffsets, replaceMode, mtxId);
}

void GXSetTevDirect(u32 stage)
{
    if (gxLogging())
        gxLog("GXSetTevDirect(%u)", stage);
}
