// Conversion of text into a font's glyph indices.
#include "engine/global/src/fe/FontCharString.h"

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/fe/zkEscapeSequence.h"
#include "engine/global/src/fe/zkFont.h"

namespace {

// The stand-in for characters the font lacks: the first code from "0" up with a glyph.
char16_t Fallback(const zkFont* font)
{
    // Code 126 maps to index 94, the last entry of m_GlyphLookup, so the search stays inside the
    // table.
    for (u32 c = u'0'; c <= 126; ++c)
        if (!font->m_GlyphLookup[c - 32].bMissing)
            return static_cast<char16_t>(c);
    return u'0';
}

} // namespace

FontCharString::FontCharString(const char16_t* text, const zkFont* font, char16_t* buffer)
{
    static const char16_t kEmpty[] = u"";
    if (text == nullptr)
        text = kEmpty;
    // The length is counted first because the conversion writes at most one unit for each unit
    // read, so length + 1 units are enough for the result.
    u32 length = 0;
    while (text[length] != 0)
        ++length;
    if (buffer == nullptr) {
        buffer = static_cast<char16_t*>(zkMalloc((length + 1) * sizeof(char16_t), 8));
        m_InternalBuffer = true;
    }
    m_pString = buffer;
    u32 out = 0;
    for (u32 i = 0; i < length;) {
        const char16_t c = text[i];
        // An escape is copied whole, up to m_pEnd, so its code and argument are not turned into
        // glyph indices and DrawPass can parse it again later.
        if (c == ESCAPE_BEGIN) {
            const zkEscapeSequence esc(text + i);
            const u32 end = static_cast<u32>(esc.m_pEnd - text);
            while (i < end)
                buffer[out++] = text[i++];
            continue;
        }
        ++i;
        if (c < 127 || font == nullptr) {
            buffer[out++] = c;
            continue;
        }
        // The extended glyph at index 2 is written as 130, which zkFont::GetGlyph turns back into
        // index 2.
        const s32 index = font->FindExtendedGlyph(c);
        buffer[out++] = index >= 0 ? static_cast<char16_t>(128 + index) : Fallback(font);
    }
    buffer[out] = 0;
}

FontCharString::~FontCharString()
{
    // A buffer passed in by the caller stays the caller's to release.
    if (m_InternalBuffer)
        zkFree(m_pString);
}
