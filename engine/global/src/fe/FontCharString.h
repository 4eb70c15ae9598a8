// Text converted for one font: codes below 127 stay as they are, a code of 127 or above becomes 128 + the index
// of its extended glyph, or, when the font has none, the first printable code from "0" up that it has. Escape
// sequences are copied unchanged.
#pragma once

#include "engine/global/src/core/zkTypes.h"

class zkFont;

class FontCharString {
public:
    // Converts `text` (null: an empty text) into `buffer`, which must hold the text's length + 1 units, or into a
    // buffer of its own when `buffer` is null.
    FontCharString(const char16_t* text, const zkFont* font, char16_t* buffer);
    ~FontCharString();
    FontCharString(const FontCharString&) = delete;
    FontCharString& operator=(const FontCharString&) = delete;

    const char16_t* c_str() const { return m_pString; }

    char16_t* m_pString = nullptr;
    bool m_InternalBuffer = false;
};
