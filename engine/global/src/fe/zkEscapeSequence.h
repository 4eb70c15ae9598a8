// Inline escapes of front-end texts: "{code}" or "{code:argument}". {clr:FF8000} switches the colour, {clr:p}
// restores the text's own, {nbs} is a space that does not wrap, {p} starts a new row, {{} stands for a brace (and
// draws nothing). Codes are case-sensitive.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/zkColour.h"

enum ESCAPE_TYPE {
    ESC_UNKNOWN = 0,
    ESC_OPENBRACE = 1,
    ESC_NON_BREAKING_SPACE = 2,
    ESC_COLOUR = 3,
    ESC_PARAGRAPH = 4,
    ESC_COUNT = 5
};

constexpr char16_t ESCAPE_BEGIN = u'{';

class zkEscapeSequence {
public:
    // Parses the escape at `pBegin` (its "{"). An escape without "}" ends at the text's terminator.
    explicit zkEscapeSequence(const char16_t* pBegin);

    // The colour of a {clr:...} argument: "p" gives (0, 0, 0, 0), the sign to restore the text's colour; six hex
    // digits give red, green, blue with alpha 255. Anything else leaves `colour` as it is and returns false.
    bool GetExtendedColour(zkColour& colour) const;

    // The packed code: up to four code characters, one byte each (the low byte), the first the most significant.
    static u32 PackCode(const char16_t* pCode, u32 length);

    ESCAPE_TYPE m_Type = ESC_UNKNOWN;
    char16_t m_Extended[16] = {}; // the argument after ":", terminated
    const char16_t* m_pEnd = nullptr; // the character after the closing "}" (or the terminator)
};
