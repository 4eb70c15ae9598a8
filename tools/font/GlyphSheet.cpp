// Glyph sheet reader.
#include "tools/font/GlyphSheet.h"

#include <sstream>

namespace {

bool Fail(const std::string& name, int line, const std::string& why, std::string* pError)
{
    *pError = name + ":" + std::to_string(line) + ": " + why;
    return false;
}

} // namespace

// Each glyph is read whole, heading and eight rows, in the loop pass that meets its heading.
// *pSheet is cleared at the start and filled as the rows come, so after a false return it may hold
// a partly read sheet.
bool ReadGlyphSheet(const std::string& source, const std::string& name, GlyphSheet* pSheet, std::string* pError)
{
    constexpr int kCount = kGlyphSheetLast - kGlyphSheetFirst + 1;
    pSheet->mLit.assign(kCount, std::vector<bool>(kGlyphSheetCell * kGlyphSheetCell, false));
    std::vector<bool> drawn(kCount, false);
    std::istringstream in(source);
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        if (text.empty() || text[0] == '#')
            continue;
        std::istringstream words(text);
        std::string keyword;
        int code = -1;
        // Reading stops after the code, so the rest of the line is ignored: "glyph 65 A" gives 65.
        if (!(words >> keyword >> code) || keyword != "glyph")
            return Fail(name, lineNo, "expected \"glyph CODE\"", pError);
        // The range tests come first because they keep the index into drawn within 0 to 94.
        if (code < kGlyphSheetFirst || code > kGlyphSheetLast || drawn[code - kGlyphSheetFirst])
            return Fail(name, lineNo, "code out of range or drawn twice", pError);
        drawn[code - kGlyphSheetFirst] = true;
        // Rows are taken raw, so one that starts with '#' is lit cells and not a comment, and no
        // blank or comment line may stand among them.
        for (int row = 0; row < kGlyphSheetCell; ++row) {
            ++lineNo;
            if (!std::getline(in, text) || text.size() != kGlyphSheetCell)
                return Fail(name, lineNo, "a glyph row is eight cells of '#' or '.'", pError);
            for (int col = 0; col < kGlyphSheetCell; ++col) {
                if (text[col] != '#' && text[col] != '.')
                    return Fail(name, lineNo, "a glyph row is eight cells of '#' or '.'", pError);
                pSheet->mLit[code - kGlyphSheetFirst][row * kGlyphSheetCell + col] = text[col] == '#';
            }
        }
    }
    // A missing glyph has no line of its own, so the error carries the last line read.
    for (int code = kGlyphSheetFirst; code <= kGlyphSheetLast; ++code)
        if (!drawn[code - kGlyphSheetFirst])
            return Fail(name, lineNo, "glyph " + std::to_string(code) + " is missing", pError);
    return true;
}
