// Bitmap fonts of the front end: a font description (metrics, glyphs, kerning) parsed from its bundle entry, glyph
// pages as textures, character measuring and string drawing as textured quads. Text is drawn from converted strings
// (FontCharString): codes 32-126 as themselves, 128 + n for extended glyph n, escapes left in place.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/gl/zkColour.h"

#include <vector>

class zkFont {
public:
    enum TextureType { InvalidTextureType = 0, Colour = 1, Greyscale = 2, SplitFX = 3 };
    enum Distribution { InvalidDistribution = 0, English = 1, InOrder = 2 };
    enum TextPass { PASS_Text = 1, PASS_Effect = 2, PASS_TextAndEffect = 3 };

    static constexpr u32 kMaxPages = 16;
    static constexpr u32 kMaxPageSize = 1024;

    struct ScissorBox {
        u16 X = 0, Y = 0, Width = 0, Height = 0; // screen pixels
    };
    struct TextMetrics {
        u32 FontName = 0; // the font's name hash
        u16 Height = 0, RenderHeight = 0, Ascent = 0, RenderAscent = 0, InternalLeading = 0;
        f32 Spacing = 1.0f; // advance scale
        f32 LineHeight = 1.0f;
    };
    struct GlyphInfo {
        f32 uv[2] = {0.0f, 0.0f}; // top-left corner on its page
        u8 Advance = 0;
        u8 RenderWidth = 0;
        s8 Offset = 0;
        u8 PageAndFlags = 0;       // page in the high four bits, HasKernPairs 0x08
        u16 UnicodeChar = 0xFFFF;  // 0xFFFF: no glyph
        bool bMissing = true;      // no G line gave this glyph

        u16 Key() const { return UnicodeChar; }
        u32 Page() const { return PageAndFlags >> 4; }
        bool HasKernPairs() const { return (PageAndFlags & 0x08) != 0; }
    };
    struct KernPair {
        u16 A = 0, B = 0; // left and right character
        s32 Kern = 0;     // added to the left character's advance
        u32 Key() const { return u32{A} << 16 | B; }
    };

    // Parses a description of `size` bytes (it need not be terminated). `descName` names the pages; `nameHash`
    // becomes the metrics' FontName. False, with "Error: " lines, when the description is unusable: the font must
    // not be used then. Lines that are merely faulty are skipped with a report.
    bool Load(const char* descName, const char* text, u32 size, u32 nameHash);

    // Width of a converted character after `previous` (0 for none): (advance + offset + kerning) x spacing,
    // truncated, never below 0. Characters without a glyph measure 0; a missing printable glyph is reported once.
    u32 GetCharWidth(u32 c, u32 previous) const;
    // The glyph of a converted character, or null for none (codes below 32, missing glyphs, bad indices).
    const GlyphInfo* GetGlyph(u32 c) const;
    // The extended glyph index of a character code, or -1.
    s32 FindExtendedGlyph(u32 code) const;
    // Kerning between two converted characters (0 when none).
    s32 GetKern(u32 previous, u32 c) const;

    void SetScissorBox(const ScissorBox& box)
    {
        m_scissorBox = box;
        m_bScissorBox = true;
    }
    void DisableScissorBox() { m_bScissorBox = false; }

    // Draws `count` units of converted text (-1: all) from `position` (the left end of the baseline; with `flipY`
    // y grows the other way). Escapes switch the colour: the current colour starts as *pOutColour when that is
    // given with alpha not 0, else `colour`; {clr:RRGGBB} sets it (and *pOutColour, alpha 255), {clr:p} restores
    // `colour` (and clears *pOutColour's alpha). One batch of quads per page that the text uses, with the scissor
    // box when clipping. PASS_TextAndEffect on a split font then draws the effect layer in `effectColour`.
    // `pMatrix` is the matrix handle of the quads (identity when null).
    void DrawString(eGLView view, const char16_t* pText, f32 x, f32 y, zkColour colour, zkColour effectColour,
                    s32 count, TextPass pass, bool flipY, const u32* pMatrix, zkColour* pOutColour) const;

    u32 m_PageCount = 0;
    u32 m_TextureHandles[kMaxPages] = {};
    u32 m_EffectTextureHandles[kMaxPages] = {};
    TextureType m_TextureType = InvalidTextureType;
    bool m_bScissorBox = false;
    ScissorBox m_scissorBox;
    Distribution m_Distribution = InvalidDistribution;
    u32 m_CharacterSet = 0;
    u32 m_PageSize = 0;
    char m_FontName[32] = {};
    TextMetrics m_Metrics;
    f32 m_InvTexSize = 0.0f;
    GlyphInfo m_GlyphLookup[95];
    std::vector<GlyphInfo> m_ExtendedGlyphs; // sorted by UnicodeChar
    std::vector<KernPair> m_KernTable;       // sorted by (A, B)

private:
    void DrawPass(eGLView view, const char16_t* pText, u32 count, f32 x, f32 y, zkColour colour, TextPass pass,
                  bool flipY, const u32* pMatrix, zkColour* pOutColour) const;
    mutable u32 m_ReportedMissing[4] = {}; // printable codes already reported missing
};
