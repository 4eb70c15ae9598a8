// The debug font: glyph quads from a table of 128 records, attached in batches.
#include "engine/global/src/gl/glFont.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/qorra/src/glPlat/glplatFont.h"

#include <cstdarg>

namespace {

// Turns text into textured quads, one per printable character, and attaches them to a view.
// gl_FontStartup must run first to obtain the texture; glFontBegin then sets the render state and
// the shadow choice for the prints that follow. The printf forms format into a short buffer and go
// through glFontPrint, which fills g_poly and flushes it when full and at the end of the text. The
// font state and the quad table are shared by all callers, so two prints must not overlap.
constexpr int kMaxGlyphs = 128; // records of one batch
constexpr u32 kPrintfBytes = 128;
constexpr int kFontWidth = 64;
constexpr int kFontHeight = 128;
constexpr f32 kGlyphSize = 10.0f;
constexpr f32 kLineHeight = 11.0f;
constexpr f32 kShadowOffset = 3.0f;
constexpr f32 kShadowDepth = 0.001f;

struct FontState {
    u32 handle = 0xFFFFFFFFu;
    bool bEnabled = true;
    bool bDrop = false;
    bool bVirtualCoords = true;
    bool bInsideBegin = false;
    f32 font_z = 0.0f;
};
FontState s_font;
glPoly2 g_poly[kMaxGlyphs];

// Attaches the filled records: first their drop shadow (black, moved down and right, slightly behind) when on,
// then the glyphs themselves.
bool Flush(eGLView view, int count, const zkColour& colour)
{
    if (count == 0)
        return true;
    bool ok = true;
    if (s_font.bDrop) {
        const zkColour black = {{0, 0, 0, 255}};
        // The same records serve for both passes: they are shifted and blackened for the shadow,
        // then put back for the glyphs.
        for (int g = 0; g < count; ++g) {
            g_poly[g].SetColour(black);
            for (zkVector2& p : g_poly[g].pos) {
                p.x += kShadowOffset;
                p.y += kShadowOffset;
            }
            g_poly[g].z -= kShadowDepth;
        }
        ok = glAttachPoly2(view, count, g_poly, nullptr, nullptr);
        for (int g = 0; g < count; ++g) {
            g_poly[g].SetColour(colour);
            for (zkVector2& p : g_poly[g].pos) {
                p.x -= kShadowOffset;
                p.y -= kShadowOffset;
            }
            // Set afresh from font_z, the depth FillGlyph used, so no rounding is left from the
            // subtraction.
            g_poly[g].z = s_font.font_z;
        }
    }
    // The attach call stands before `ok`, so the glyphs are attached even when their shadow
    // failed.
    return glAttachPoly2(view, count, g_poly, nullptr, nullptr) && ok;
}

// The texture holds 8 cells of 8 texels per row, starting with the space. 'A' (65) is cell 33,
// column 1 of row 4, so u runs from 0.125 to 0.25 and v from 0.25 to 0.3125. The code must be 32
// or more.
void FillGlyph(glPoly2& quad, int code, f32 x, f32 y, const zkColour& colour)
{
    const int cell = code - 32;
    const f32 u0 = static_cast<f32>((cell % 8) * 8) / kFontWidth;
    const f32 u1 = static_cast<f32>((cell % 8) * 8 + 8) / kFontWidth;
    const f32 v0 = static_cast<f32>((cell / 8) * 8) / kFontHeight;
    const f32 v1 = static_cast<f32>((cell / 8) * 8 + 8) / kFontHeight;
    quad.SetupRectangle(x, y, kGlyphSize, kGlyphSize, s_font.font_z);
    quad.SetTextureCorners(u0, v0, u1, v1);
    quad.SetColour(colour);
}

int VPrint(eGLView view, f32 x, f32 y, const zkColour& colour, const char* format, va_list args)
{
    if (!s_font.bEnabled)
        return 0;
    char buffer[kPrintfBytes];
    zkVSNPrintf(buffer, kPrintfBytes, format, args);
    return glFontPrint(view, x, y, colour, buffer);
}

} // namespace

void gl_FontStartup()
{
    // The reset has to come before the handle is stored, as it would wipe it.
    s_font = FontState{};
    s_font.handle = glGetTexture("font/fixed8x8");
    glplatCreateFont(kFontWidth, kFontHeight, _fontData, s_font.handle);
}

void glFontBegin(bool dropShadow)
{
    if (!s_font.bEnabled)
        return;
    // The defaults are set first, so that the texture, alpha test and point filter below are
    // applied on top of them.
    glSetDefaultState(false);
    glSetCurrentTexture(s_font.handle, GLTT_Diffuse);
    glSetRasterState(GLS_AlphaTest, 1);
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetTextureState(GLTS_DiffuseFilter, GLTF_Point);
    glSetCurrentTextureState(glHandleizeTextureState());
    s_font.bDrop = dropShadow;
    s_font.bInsideBegin = true;
}

void glFontEnd()
{
    if (s_font.bEnabled)
        s_font.bInsideBegin = false;
}

int glFontPrint(eGLView view, f32 x, f32 y, const zkColour& colour, const char* text)
{
    if (text == nullptr || text[0] == 0 || !s_font.bEnabled)
        return 0;
    // Here x and y come in as a column and a row; from this point on they are screen coordinates.
    if (s_font.bVirtualCoords)
        glFontVirtualPosToScreenCoordPos(x, y, x, y);
    int drawn = 0;
    int filled = 0;
    for (const char* p = text; *p != 0; ++p) {
        const int code = static_cast<signed char>(*p);
        if (code >= 32 && code <= 126) {
            // The table is emptied before record 128 would be written: 300 glyphs go out as 128,
            // 128 and 44.
            if (filled == kMaxGlyphs) {
                Flush(view, filled, colour);
                filled = 0;
            }
            FillGlyph(g_poly[filled++], code, x, y, colour);
            ++drawn;
        } else if (code == '\n') {
            // The advance below adds 10, so the new line starts at 40, the screen position of
            // column 0, wherever the text began.
            x = 30.0f;
            y += kLineHeight;
        }
        // Characters that draw nothing still take up one cell.
        x += kGlyphSize;
    }
    Flush(view, filled, colour);
    return drawn;
}

int glFontPrintf(eGLView view, f32 x, f32 y, const zkColour& colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int drawn = VPrint(view, x, y, colour, format, args);
    va_end(args);
    return drawn;
}

int glFontPrintf(eGLView view, f32 x, f32 y, const char* format, ...)
{
    const zkColour white = {{255, 255, 255, 255}};
    va_list args;
    va_start(args, format);
    const int drawn = VPrint(view, x, y, white, format, args);
    va_end(args);
    return drawn;
}

// Column 2, row 3 becomes (60, 65). The inputs are taken by value, so the outputs may be the same
// variables, as in glFontPrint.
void glFontVirtualPosToScreenCoordPos(f32 column, f32 row, f32& outX, f32& outY)
{
    outX = 10.0f * column + 40.0f;
    outY = 11.0f * row + 32.0f;
}

// While off, glFontBegin changes no state and the printing calls return 0.
void glFontSetEnabled(bool enabled)
{
    s_font.bEnabled = enabled;
}

bool glFontIsInsideBegin()
{
    return s_font.bInsideBegin;
}
