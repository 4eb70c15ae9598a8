// Fonts: glyph lookup, measuring with kerning, and drawing strings as batches of textured quads.
#include "engine/global/src/fe/zkFont.h"

#include "engine/global/src/core/zkAlgorithm.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/zkEscapeSequence.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStartup.h"

#include <cstring>

namespace {

// How far inside its place on the page a glyph's quad starts, in texels.
constexpr f32 kInset = 0.5f;

// The quads of one page pass; kept between calls so that drawing does not allocate every frame.
std::vector<glPoly2> s_quads;

u32 Length(const char16_t* p)
{
    u32 n = 0;
    while (p[n] != 0)
        ++n;
    return n;
}

} // namespace

const zkFont::GlyphInfo* zkFont::GetGlyph(u32 c) const
{
    if (c >= 32 && c <= 126) {
        const GlyphInfo& g = m_GlyphLookup[c - 32];
        if (!g.bMissing)
            return &g;
        // A glyph the font was exported without: it measures 0 and draws nothing, and is reported once.
        const u32 bit = 1u << (c & 31);
        if ((m_ReportedMissing[c >> 5] & bit) == 0) {
            m_ReportedMissing[c >> 5] |= bit;
            zkPrintf("Warning: font %s: tried to use character '%c' that is not in the exported font\n", m_FontName,
                     static_cast<char>(c));
        }
        return nullptr;
    }
    if (c >= 128 && c - 128 < m_ExtendedGlyphs.size())
        return &m_ExtendedGlyphs[c - 128];
    return nullptr; // control codes and bad indices have no glyph
}

s32 zkFont::FindExtendedGlyph(u32 code) const
{
    if (code > 0xFFFF)
        return -1;
    const GlyphInfo* hit = zkBSearch(static_cast<u16>(code), m_ExtendedGlyphs.data(),
                                     static_cast<int>(m_ExtendedGlyphs.size()));
    return hit != nullptr ? static_cast<s32>(hit - m_ExtendedGlyphs.data()) : -1;
}

s32 zkFont::GetKern(u32 previous, u32 c) const
{
    if (previous == 0 || m_KernTable.empty())
        return 0;
    const GlyphInfo* left = GetGlyph(previous);
    const GlyphInfo* right = GetGlyph(c);
    if (left == nullptr || right == nullptr || !left->HasKernPairs())
        return 0;
    // Pairs are kept by character code, so extended glyphs kern by their code, not their index.
    const u32 key = u32{left->UnicodeChar} << 16 | right->UnicodeChar;
    const KernPair* hit = zkBSearch(key, m_KernTable.data(), static_cast<int>(m_KernTable.size()));
    return hit != nullptr ? hit->Kern : 0;
}

u32 zkFont::GetCharWidth(u32 c, u32 previous) const
{
    const GlyphInfo* g = GetGlyph(c);
    if (g == nullptr)
        return 0;
    const f32 w = static_cast<f32>(g->Advance + g->Offset + GetKern(previous, c)) * m_Metrics.Spacing;
    return w > 0.0f ? static_cast<u32>(w) : 0u; // a negative width is no width
}

void zkFont::DrawString(eGLView view, const char16_t* pText, f32 x, f32 y, zkColour colour, zkColour effectColour,
                        s32 count, TextPass pass, bool flipY, const u32* pMatrix, zkColour* pOutColour) const
{
    if (pText == nullptr)
        return;
    const u32 length = Length(pText);
    const u32 n = count < 0 || static_cast<u32>(count) > length ? length : static_cast<u32>(count);
    DrawPass(view, pText, n, x, y, colour, pass, flipY, pMatrix, pOutColour);
    if (pass == PASS_TextAndEffect && m_TextureType == SplitFX)
        DrawPass(view, pText, n, x, y, effectColour, PASS_Effect, flipY, pMatrix, nullptr);
}

void zkFont::DrawPass(eGLView view, const char16_t* pText, u32 n, f32 x, f32 y, zkColour colour, TextPass pass,
                      bool flipY, const u32* pMatrix, zkColour* pOutColour) const
{
    const f32 s = flipY ? -1.0f : 1.0f;
    const f32 centre = glGetScreenInfo().PixelCentre;
    const f32 y0 = y - s * m_Metrics.RenderAscent + centre;
    const f32 x0 = x + centre;
    const bool effect = pass == PASS_Effect;
    // The effect layer keeps its own colour: colour escapes are for the text.
    const zkColour start = pOutColour != nullptr && pOutColour->c[3] != 0 && !effect ? *pOutColour : colour;
    const GlyphInfo* space = GetGlyph(' ');

    // Walks the text once; with page -1 it only finds the pages in use and follows the colour escapes into the
    // out colour, otherwise it builds the quads of that page.
    auto walk = [&](s32 page, u32* pPages) {
        f32 px = x0;
        zkColour current = start;
        for (u32 i = 0; i < n;) {
            const char16_t c = pText[i];
            if (c == ESCAPE_BEGIN) {
                const zkEscapeSequence esc(pText + i);
                if (esc.m_Type == ESC_NON_BREAKING_SPACE && space != nullptr) {
                    px += static_cast<f32>(space->Advance + space->Offset);
                } else if (esc.m_Type == ESC_COLOUR && !effect) {
                    zkColour next = current;
                    if (esc.GetExtendedColour(next)) {
                        const bool restore = next.c[3] == 0;
                        current = restore ? colour : next;
                        if (page < 0 && pOutColour != nullptr) {
                            *pOutColour = next;
                            pOutColour->c[3] = restore ? 0 : 255;
                        }
                    }
                }
                i = static_cast<u32>(esc.m_pEnd - pText);
                continue;
            }
            const GlyphInfo* g = GetGlyph(c);
            ++i;
            if (g == nullptr)
                continue;
            px += static_cast<f32>(g->Offset);
            if (page < 0) {
                *pPages |= 1u << g->Page();
            } else if (static_cast<s32>(g->Page()) == page) {
                // The quad and its texture coordinates both stop half a texel inside the glyph's place: drawn at a
                // fractional position or scale, filtering then reaches no texel of the neighbouring glyph (the
                // writer leaves a gutter of empty texels round every glyph, so nothing of the glyph is lost).
                const f32 w = g->RenderWidth - 2.0f * kInset;
                const f32 h = m_Metrics.RenderHeight - 2.0f * kInset;
                const f32 u0 = g->uv[0] + kInset * m_InvTexSize, v0 = g->uv[1] + kInset * m_InvTexSize;
                const f32 u1 = u0 + w * m_InvTexSize, v1 = v0 + h * m_InvTexSize;
                glPoly2& q = s_quads.emplace_back();
                q.SetupRectangle(px + kInset, y0 + s * kInset, w, s * h, 0.0f);
                q.SetTextureCorners(u0, v0, u1, v1);
                q.SetColour(current);
            }
            const u32 next = i < n && pText[i] != ESCAPE_BEGIN ? pText[i] : 0;
            px += static_cast<f32>(g->Advance + GetKern(c, next)) * m_Metrics.Spacing;
        }
    };

    u32 pages = 0;
    walk(-1, &pages);
    if (pages == 0)
        return;
    glSetDefaultState(false);
    glSetRasterState(GLS_AlphaBlend, GLB_Standard);
    glSetRasterState(GLS_AlphaTest, GLA_Greater);
    glSetRasterState(GLS_AlphaTestRef, 0);
    glSetRasterState(GLS_Culling, GLC_None);
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetCurrentProgram(glPoly2DefaultProgram());
    GLUserBlock* scissor = nullptr;
    if (m_bScissorBox) {
        scissor = glUserAlloc(GLUD_Scissor, 8, false);
        if (scissor != nullptr) {
            const u16 box[4] = {m_scissorBox.X, m_scissorBox.Y, m_scissorBox.Width, m_scissorBox.Height};
            std::memcpy(glUserGetData(scissor), box, sizeof(box));
        }
    }
    for (u32 page = 0; page < m_PageCount && page < kMaxPages; ++page) {
        if ((pages & (1u << page)) == 0)
            continue;
        const bool effectTexture = effect && m_TextureType == SplitFX;
        glSetCurrentTexture(effectTexture ? m_EffectTextureHandles[page] : m_TextureHandles[page], GLTT_Diffuse);
        s_quads.clear();
        walk(static_cast<s32>(page), nullptr);
        glAttachPoly2(view, static_cast<int>(s_quads.size()), s_quads.data(), pMatrix, scissor);
    }
}
