// Draws that change no pixel: the alpha test discards every fragment when the alpha the stages can give never
// passes it (a quad faded out to alpha 0 under a "greater than 0" test). The bounds of that alpha follow the
// generated fragment shader step by step (gxExecutorShader.cpp), from the registers, the konstants, the colour
// channels and the range of the vertices' colour bytes; such a draw is not sent to GL at all.
#include "platform/gx/gx_executor.h"

#include <algorithm>

namespace {

// Past this many vertices in one batch, its colours are not looked at.
constexpr u32 kMaxScannedVertices = 4096;

gxRange Exact(int v)
{
    return {v, v};
}

gxRange Clamp(gxRange r, int lo, int hi)
{
    return {std::clamp(r.lo, lo, hi), std::clamp(r.hi, lo, hi)};
}

// The shader's `x & 255` of an 8-bit input: the value itself within 0-255, anything once it may wrap.
gxRange Byte(gxRange r)
{
    return r.lo >= 0 && r.hi <= 255 ? r : gxRange{0, 255};
}

int Lerp(int a, int b, int c)
{
    c += c >> 7;
    return (a * (256 - c) + b * c + 128) >> 8;
}

// Rising with a and b, and linear in c between its ends.
gxRange Lerp(gxRange a, gxRange b, gxRange c)
{
    return {std::min(Lerp(a.lo, b.lo, c.lo), Lerp(a.lo, b.lo, c.hi)),
            std::max(Lerp(a.hi, b.hi, c.lo), Lerp(a.hi, b.hi, c.hi))};
}

int Scale(int v, u32 scale)
{
    return scale == GX_CS_SCALE_2 ? v * 2 : scale == GX_CS_SCALE_4 ? v * 4 : scale == GX_CS_DIVIDE_2 ? v >> 1 : v;
}

// Byte `comp` (red, green, blue, alpha) of colour channel `ch` as the vertex shader makes it.
gxRange ChannelByte(const gxState& s, u32 ch, u32 comp, const gxVertexColours& vtx)
{
    if (ch >= s.m_numChans)
        return Exact(0);
    const gxChanCtrl& ctrl = s.m_chan[comp == 3 ? ch + 2 : ch];
    const GXColor& m = s.m_matColour[ch];
    const u8 bytes[4] = {m.r, m.g, m.b, m.a};
    gxRange r = ctrl.m_matSrc == GX_SRC_VTX ? vtx.m_byte[ch][comp] : Exact(bytes[comp]);
    if (ctrl.mbEnable)
        r.lo = 0;  // the material times a light sum clamped to one
    // Interpolated between the vertices, rounded to a byte: within the vertices' range.
    return r;
}

gxRange KonstAlpha(const gxState& s, u32 sel)
{
    if (sel < 8)
        return Exact(sel == 0 ? 255 : 32 * static_cast<int>(8 - sel));
    if (sel < GX_TEV_KASEL_K0_R || sel > GX_TEV_KASEL_K3_A)
        return {0, 255};
    const GXColor& k = s.m_konst[(sel - GX_TEV_KASEL_K0_R) % 4];
    const u8 bytes[4] = {k.r, k.g, k.b, k.a};
    return Exact(bytes[(sel - GX_TEV_KASEL_K0_R) / 4]);
}

bool Compare(u32 func, int a, int ref)
{
    switch (func) {
    case GX_NEVER: return false;
    case GX_LESS: return a < ref;
    case GX_EQUAL: return a == ref;
    case GX_LEQUAL: return a <= ref;
    case GX_GREATER: return a > ref;
    case GX_NEQUAL: return a != ref;
    case GX_GEQUAL: return a >= ref;
    default: return true;
    }
}

} // namespace

gxRange gxTevAlphaRange(const gxState& s, const gxVertexColours& vtx)
{
    gxRange reg[GX_MAX_TEVREG];
    for (u32 i = 0; i < GX_MAX_TEVREG; ++i)
        reg[i] = Exact(s.m_tevReg[i][3]);
    u32 last = GX_TEVPREV;
    for (u32 i = 0; i < std::min<u32>(s.m_numTevStages, GX_MAX_TEVSTAGE); ++i) {
        const gxTevStage& st = s.m_tev[i];
        const gxRange tex = st.m_map < GX_MAX_TEXMAP ? gxRange{0, 255} : Exact(255);
        gxRange ras = Exact(0);
        const u32 rasComp = s.m_swapTable[st.m_rasSwap & 3u][3] & 3u;
        if (st.m_chan == GX_COLOR0A0 || st.m_chan == GX_COLOR0 || st.m_chan == GX_ALPHA0)
            ras = ChannelByte(s, 0, rasComp, vtx);
        else if (st.m_chan == GX_COLOR1A1 || st.m_chan == GX_COLOR1 || st.m_chan == GX_ALPHA1)
            ras = ChannelByte(s, 1, rasComp, vtx);
        const gxRange konst = KonstAlpha(s, st.m_kasel);
        const auto arg = [&](u32 in) {
            switch (in & 7u) {
            case GX_CA_TEXA: return tex;
            case GX_CA_RASA: return ras;
            case GX_CA_KONST: return konst;
            case GX_CA_ZERO: return Exact(0);
            default: return reg[in & 3u];
            }
        };
        const gxRange a = Byte(arg(st.m_alphaIn[0])), b = Byte(arg(st.m_alphaIn[1])), c = Byte(arg(st.m_alphaIn[2]));
        const gxRange d = arg(st.m_alphaIn[3]);
        const gxTevOp& op = st.m_alphaOp;
        gxRange v;
        if (op.m_op == GX_TEV_ADD || op.m_op == GX_TEV_SUB) {
            const gxRange l = Lerp(a, b, c);
            const int bias = op.m_bias == GX_TB_ADDHALF ? 128 : op.m_bias == GX_TB_SUBHALF ? -128 : 0;
            v = op.m_op == GX_TEV_ADD ? gxRange{d.lo + l.lo + bias, d.hi + l.hi + bias}
                                      : gxRange{d.lo - l.hi + bias, d.hi - l.lo + bias};
            v = {Scale(v.lo, op.m_scale), Scale(v.hi, op.m_scale)};
        } else {
            v = {d.lo, d.hi + c.hi};  // d, plus c or nothing as the comparison goes
        }
        v = op.mbClamp ? Clamp(v, 0, 255) : Clamp(v, -1024, 1023);
        // The alpha goes to its register and, when that is another, to the colour's register too.
        reg[op.m_reg & 3u] = v;
        last = st.m_colourOp.m_reg & 3u;
        reg[last] = v;
    }
    return Clamp(reg[last], 0, 255);
}

bool gxAlphaTestDiscardsAll(const gxState& s, gxRange alpha)
{
    for (int a = alpha.lo; a <= alpha.hi; ++a) {
        const bool t0 = Compare(s.m_alphaComp[0], a, s.m_alphaRef[0]);
        const bool t1 = Compare(s.m_alphaComp[1], a, s.m_alphaRef[1]);
        const bool pass = s.m_alphaOp == GX_AOP_AND  ? t0 && t1
                          : s.m_alphaOp == GX_AOP_OR ? t0 || t1
                          : s.m_alphaOp == GX_AOP_XOR ? t0 != t1
                                                      : t0 == t1;
        if (pass)
            return false;
    }
    return true;
}

void gxVertexColours::Add(const gxVtxLayout& layout, const u8* pVerts, u32 count)
{
    for (u32 v = 0; v < count; ++v) {
        for (u32 ch = 0; ch < 2; ++ch) {
            const u32 slot = GX_PACK_CLR0 + ch;
            const bool present = (layout.m_present & (1u << slot)) != 0;
            const u8* p = pVerts + static_cast<size_t>(v) * layout.m_stride + layout.m_offset[slot];
            for (u32 comp = 0; comp < 4; ++comp) {
                const int byte = present ? p[comp] : 255;  // no colour: the attribute's default, white
                gxRange& r = m_byte[ch][comp];
                r = mbEmpty ? Exact(byte) : gxRange{std::min(r.lo, byte), std::max(r.hi, byte)};
            }
        }
        mbEmpty = false;
    }
}

bool gxExecutor::ShowsNothing(const gxVertexColours* pColours)
{
    const gxState& s = g_gx;
    if (s.m_alphaComp[0] == GX_ALWAYS && s.m_alphaComp[1] == GX_ALWAYS)
        return false;  // the common case, at once
    gxVertexColours batch;
    if (pColours == nullptr) {
        if (m_batchSegment.m_vertices > kMaxScannedVertices)
            return false;
        batch.Add(m_batchSegment.m_layout, m_batch.data(), m_batchSegment.m_vertices);
        pColours = &batch;
    }
    return !pColours->mbEmpty && gxAlphaTestDiscardsAll(s, gxTevAlphaRange(s, *pColours));
}
