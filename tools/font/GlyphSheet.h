// The readable 8 x 8 glyph sheet of the printable codes 32 to 126 (data/src/font): the debug font's image and the
// front-end font writer are both drawn from it.
#pragma once

#include <string>
#include <vector>

constexpr int kGlyphSheetFirst = 32;
constexpr int kGlyphSheetLast = 126;
constexpr int kGlyphSheetCell = 8;

struct GlyphSheet {
    // Per code from 32, eight rows of eight cells, row 0 at the top; true = lit.
    std::vector<std::vector<bool>> mLit;

    bool IsLit(int code, int row, int col) const { return mLit[code - kGlyphSheetFirst][row * kGlyphSheetCell + col]; }
};

// Reads a sheet: "#" comment lines, blank lines, and per glyph a line "glyph CODE [anything]" followed by eight rows
// of eight "#" (lit) or "." (clear) cells. Every printable code must be drawn exactly once. False with
// "<name>:<line>: <why>" in *pError on anything else.
bool ReadGlyphSheet(const std::string& text, const std::string& name, GlyphSheet* pSheet, std::string* pError);
