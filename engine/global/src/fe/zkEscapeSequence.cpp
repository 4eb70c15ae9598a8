// Escape parsing and the escape table.
#include "engine/global/src/fe/zkEscapeSequence.h"

#include "engine/global/src/core/zkAlgorithm.h"

#include <iterator>

namespace {

struct ESCAPE_LOOKUP {
    u32 Hash;
    ESCAPE_TYPE Type;
};

// Packs a code the way PackCode does, so the table can be built at compile time: "clr" gives
// 0x636C7200 and "p" gives 0x70000000. Unused places stay 0.
constexpr u32 Pack(char a, char b = 0, char c = 0)
{
    return u32(u8(a)) << 24 | u32(u8(b)) << 16 | u32(u8(c)) << 8;
}

// Kept in rising hash order for the search.
constexpr ESCAPE_LOOKUP s_EscapeLookup[] = {
    {0, ESC_UNKNOWN},
    {Pack('c', 'l', 'r'), ESC_COLOUR},
    {Pack('n', 'b', 's'), ESC_NON_BREAKING_SPACE},
    {Pack('p'), ESC_PARAGRAPH},
    {Pack('{'), ESC_OPENBRACE},
};
static_assert(std::size(s_EscapeLookup) == ESC_COUNT);

// Equal neighbours fail as well as falling ones, so a repeated code stops the build.
constexpr bool Sorted()
{
    for (size_t i = 1; i < std::size(s_EscapeLookup); ++i)
        if (s_EscapeLookup[i - 1].Hash >= s_EscapeLookup[i].Hash)
            return false;
    return true;
}
static_assert(Sorted());

int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

// Characters after the fourth are ignored, while a fourth one counts: "clrx" gives 0x636C7278 and
// does not match "clr". An empty code gives 0, the key of the ESC_UNKNOWN entry.
u32 zkEscapeSequence::PackCode(const char16_t* pCode, u32 length)
{
    u32 hash = 0;
    for (u32 i = 0; i < 4; ++i)
        hash |= (i < length ? u32(pCode[i] & 0xFFu) : 0u) << (24 - 8 * i);
    return hash;
}

zkEscapeSequence::zkEscapeSequence(const char16_t* pBegin)
{
    const char16_t* p = pBegin + 1;
    const char16_t* code = p;
    // A second "{" does not stop the scan, which is how "{{}" yields the code "{".
    while (*p != 0 && *p != u'}' && *p != u':')
        ++p;
    const u32 hash = PackCode(code, static_cast<u32>(p - code));
    if (*p == u':') {
        ++p;
        u32 n = 0;
        // At most 15 characters are kept, leaving room for the terminator. The scan still runs on
        // to the "}", so a long argument does not leak into the drawn text.
        for (; *p != 0 && *p != u'}'; ++p)
            if (n + 1 < std::size(m_Extended))
                m_Extended[n++] = *p;
        m_Extended[n] = 0;
    }
    // The end lies at least one character past pBegin, so callers that continue from it always
    // move forward, even when the text stops right after "{".
    m_pEnd = *p == u'}' ? p + 1 : p;
    // The search is on unsigned keys: the record's first member.
    const ESCAPE_LOOKUP* hit =
        zkBSearch(hash, s_EscapeLookup, static_cast<int>(std::size(s_EscapeLookup)));
    m_Type = hit != nullptr ? hit->Type : ESC_UNKNOWN;
}

bool zkEscapeSequence::GetExtendedColour(zkColour& colour) const
{
    // Only the first character is tested. Alpha 0 is what tells DrawPass to restore, since a
    // colour given in digits always has alpha 255.
    if (m_Extended[0] == u'p') {
        colour = zkColour{{0, 0, 0, 0}};
        return true;
    }
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        digits[i] = HexDigit(m_Extended[i]); // stops at the terminator: 0 is no hex digit
        if (digits[i] < 0)
            return false;
    }
    // "FF8000" becomes 255, 128, 0. The colour is written only here, after all six digits have
    // passed; characters after the sixth are not looked at.
    colour = zkColour{{static_cast<u8>(digits[0] * 16 + digits[1]), static_cast<u8>(digits[2] * 16 + digits[3]),
                       static_cast<u8>(digits[4] * 16 + digits[5]), 255}};
    return true;
}
