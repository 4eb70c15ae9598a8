// The localised text of a string id as the screens show it: the current table's string, or the localisation's
// own answers when the table or the id is missing; the same as a string to format, and the copy of a built text
// into a screen's fixed buffer.
#pragma once

#include "engine/global/src/core/zkLexicalCast.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/zkLocalization.h"

#include <cstddef>

inline const char16_t* FELocString(u32 id)
{
    return g_pLocalization != nullptr ? g_pLocalization->GetString(id) : u"Localization Table Not Found";
}

inline Detail::LexicalWideString FELocWide(u32 id)
{
    return Detail::LexicalWideString(reinterpret_cast<const u16*>(FELocString(id)));
}

// Copies `text` into a fixed buffer, cut to its length minus one and terminated.
template <size_t N>
void FECopyText(char16_t (&dst)[N], const Detail::LexicalWideString& text)
{
    const u16* src = text.c_str();
    size_t n = 0;
    for (; n < N - 1 && src[n] != 0; ++n)
        dst[n] = static_cast<char16_t>(src[n]);
    dst[n] = 0;
}
