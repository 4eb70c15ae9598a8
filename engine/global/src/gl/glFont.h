// The debug font: fixed-width text in a built-in 8 x 8 pixel font, each glyph a 10 x 10 quad on the 2-D screen.
// Positions are text cells (10 x 11 screen units from (40, 32)) while virtual coordinates are on, as they are
// from start-up. Print between glFontBegin and glFontEnd.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/gl/zkColour.h"

// The font image: 64 x 128 RGB5A3 texels, big-endian, row by row; eight columns and sixteen rows of 8 x 8 cells,
// the glyph of code k (32 to 126) in cell k - 32. Generated at build time from the readable glyph sheet.
extern const u8 _fontData[64 * 128 * 2];

// The font texture ("font/fixed8x8") made from _fontData; printing enabled, virtual coordinates on.
void gl_FontStartup();
// Makes the font's render state current (default state without depth, the font texture with point sampling,
// alpha test) and sets the drop shadow. Nothing while the font is disabled.
void glFontBegin(bool dropShadow);
void glFontEnd();
// Prints `text` (bytes read as signed characters) and returns the glyphs drawn. Codes 32 to 126 are glyphs, a
// newline starts the next line, any other byte leaves a blank cell. Empty text or a disabled font gives 0.
int glFontPrint(eGLView view, f32 x, f32 y, const zkColour& colour, const char* text);
// Formats into 128 bytes (longer output is cut) and prints; the second form prints in white.
int glFontPrintf(eGLView view, f32 x, f32 y, const zkColour& colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int glFontPrintf(eGLView view, f32 x, f32 y, const char* format, ...) __attribute__((format(printf, 4, 5)));
// A text cell's screen position: x = 10 x column + 40, y = 11 x row + 32.
void glFontVirtualPosToScreenCoordPos(f32 column, f32 row, f32& outX, f32& outY);

// The font's switch (on from start-up) and whether a glFontBegin is open.
void glFontSetEnabled(bool enabled);
bool glFontIsInsideBegin();
