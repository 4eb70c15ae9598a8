// Font descriptions: the line parser, glyph placement on the pages, and the page names.
//
// Lines end with CR LF (a lone LF is taken too); the first letter of a line selects its kind, fields are separated
// by single spaces, and a character field is the character itself when one long, else its decimal code:
//   P size _ pages _ type _ distribution      H height _ renderheight _ ascent _ renderascent _ leading
//   C spacing% _ lineheight%                   G char _ advance renderwidth offset
//   K left right kern [right kern ...]         E (end; required)
#include "engine/global/src/fe/zkFont.h"

#include "engine/global/src/core/zkAlgorithm.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkString.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// With the kind letter and the left character taking two fields, a K line can hold 31 kerning
// pairs.
constexpr u32 kMaxFields = 64;
constexpr u32 kMaxExtended = 0xFFFFu - 128u; // extended glyphs are named 128 + n in 16-bit text

// The fields are views into the description text, not copies, so a Line must not outlive that
// text.
struct Line {
    std::string_view field[kMaxFields];
    u32 count = 0;
};

// Each single space ends a field, so two spaces in a row produce an empty field. For the same
// reason the space character itself has to be written as its decimal code, 32.
Line SplitFields(std::string_view text)
{
    Line line;
    size_t at = 0;
    while (line.count < kMaxFields) {
        const size_t space = text.find(' ', at);
        line.field[line.count++] = text.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
        if (space == std::string_view::npos)
            break;
        at = space + 1;
    }
    return line;
}

// Accepts a field only when the whole of it is a decimal number from low to high; "12x" and an
// empty field fail. *pValue is written only on success.
bool ParseInt(std::string_view s, s64 low, s64 high, s64* pValue)
{
    if (s.empty() || s.size() > 11)
        return false;
    char buffer[16];
    // The view is not terminated and strtoll needs a terminator, hence the copy. The limit of 11
    // characters keeps it inside the buffer and still fits "-2147483648".
    std::memcpy(buffer, s.data(), s.size());
    buffer[s.size()] = 0;
    char* end = nullptr;
    const long long v = std::strtoll(buffer, &end, 10);
    if (end != buffer + s.size() || v < low || v > high)
        return false;
    *pValue = v;
    return true;
}

// A single digit is taken as a character: "7" gives code 55, not 7. Longer fields are decimal
// codes up to 0xFFFE, because 0xFFFF marks a GlyphInfo without a glyph.
bool ParseChar(std::string_view s, u32* pCode)
{
    if (s.size() == 1) {
        *pCode = static_cast<u8>(s[0]);
        return true;
    }
    s64 v = 0;
    if (!ParseInt(s, 0, 0xFFFE, &v))
        return false;
    *pCode = static_cast<u32>(v);
    return true;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// Reads the description in one pass, placing each glyph as its G line comes, then sorts the tables
// for the binary searches and hashes the page names. Members are filled as lines are read, and
// kerning pairs are added to what the table holds, so it expects a newly constructed font.
bool zkFont::Load(const char* descName, const char* text, u32 size, u32 nameHash)
{
    zkSNPrintf(m_FontName, sizeof(m_FontName), "%s", descName);
    m_Metrics.FontName = nameHash;
    const std::string_view all(text != nullptr ? text : "", text != nullptr ? size : 0);
    bool havePages = false, haveMetrics = false, ended = false;
    u32 page = 0, x = 0, y = 0; // placement; the page counts on past the last (checked, never wrapped)
    // Extended glyphs are gathered here in file order and sorted only at the end, as their final
    // index depends on all of them.
    std::vector<GlyphInfo> extended;
    u32 lineNo = 0;
    // Returns false so that a case can leave Load with "return reject(...)". After skip, by
    // contrast, the case has to break by itself.
    auto reject = [&](const char* why) {
        zkPrintf("Error: font %s: line %u: %s; the font is not used\n", descName, lineNo, why);
        return false;
    };
    auto skip = [&](const char* why) { zkPrintf("Error: font %s: line %u: %s; line skipped\n", descName, lineNo, why); };

    for (size_t at = 0; at < all.size() && !ended;) {
        size_t end = all.find('\n', at);
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view text_line = all.substr(at, end - at);
        // For a last line without LF this puts `at` past the end of the text, which ends the loop.
        at = end + 1;
        ++lineNo;
        if (!text_line.empty() && text_line.back() == '\r')
            text_line.remove_suffix(1);
        // Blank lines still count in lineNo, and dropping them here makes the read of text_line[0]
        // below valid.
        if (text_line.empty())
            continue;
        const Line f = SplitFields(text_line);
        s64 v[5] = {};
        switch (Lower(text_line[0])) {
        case 'p': {
            if (f.count < 8 || !ParseInt(f.field[1], 0, kMaxPageSize, &v[0]) || !ParseInt(f.field[3], 0, 1000, &v[1]))
                return reject("a P line needs a page size, a page count, a texture type and a distribution");
            // A power of two shares no bit with the number below it: 256 & 255 is 0, while 300 &
            // 299 is 296 and is refused. Zero would pass that test, so it is checked separately.
            if (v[0] == 0 || (v[0] & (v[0] - 1)) != 0)
                return reject("the page size must be a power of two up to 1024");
            // The limit matches the handle arrays and the four bits that PageAndFlags has for the
            // page.
            if (v[1] > static_cast<s64>(kMaxPages))
                return reject("a font has at most 16 pages");
            m_PageSize = static_cast<u32>(v[0]);
            m_InvTexSize = 1.0f / static_cast<f32>(m_PageSize);
            m_PageCount = static_cast<u32>(v[1]);
            const char type = f.field[5].empty() ? 0 : Lower(f.field[5][0]);
            // Only the first letter decides, in either case. An unknown letter keeps the value the
            // member already had.
            m_TextureType = type == 'c' ? Colour : type == 'g' ? Greyscale : type == 's' ? SplitFX : m_TextureType;
            const char dist = f.field[7].empty() ? 0 : Lower(f.field[7][0]);
            m_Distribution = dist == 'e' ? English : dist == 'i' ? InOrder : m_Distribution;
            havePages = true;
            break;
        }
        case 'h': {
            bool ok = f.count >= 10;
            // The metrics stand in fields 1, 3, 5, 7 and 9; the fields between them are not read.
            for (u32 i = 0; ok && i < 5; ++i)
                ok = ParseInt(f.field[1 + 2 * i], 0, 0xFFFF, &v[i]);
            if (!ok)
                return reject("an H line needs five metrics");
            m_Metrics.Height = static_cast<u16>(v[0]);
            m_Metrics.RenderHeight = static_cast<u16>(v[1]);
            m_Metrics.Ascent = static_cast<u16>(v[2]);
            m_Metrics.RenderAscent = static_cast<u16>(v[3]);
            m_Metrics.InternalLeading = static_cast<u16>(v[4]);
            haveMetrics = true;
            break;
        }
        case 'c':
            if (f.count < 4 || !ParseInt(f.field[1], 0, 100000, &v[0]) || !ParseInt(f.field[3], 0, 100000, &v[1])) {
                skip("a C line needs the spacing and the line height");
                break;
            }
            // The file gives percentages, so 95 becomes 0.95. Without a valid C line both scales
            // keep their default of 1.
            m_Metrics.Spacing = static_cast<f32>(v[0]) / 100.0f;
            m_Metrics.LineHeight = static_cast<f32>(v[1]) / 100.0f;
            break;
        case 'g': {
            // Placement needs the page size and the render height first.
            if (!havePages || !haveMetrics)
                return reject("a G line before the P and H lines");
            // This guarantees that a row fits on an empty page, which the placement below relies
            // on when it moves to a new one.
            if (m_Metrics.RenderHeight == 0 || m_Metrics.RenderHeight > m_PageSize)
                return reject("the render height must be from 1 to the page size");
            u32 code = 0;
            // The ranges are those of the u8 and s8 members the values are stored in, so the casts
            // below lose nothing.
            if (f.count < 6 || !ParseChar(f.field[1], &code) || !ParseInt(f.field[3], 0, 255, &v[0]) ||
                !ParseInt(f.field[4], 0, 255, &v[1]) || !ParseInt(f.field[5], -128, 127, &v[2])) {
                skip("a G line needs a character, an advance, a render width and an offset");
                break;
            }
            const u32 width = static_cast<u32>(v[1]);
            // Moving to a new row cannot help such a glyph. A width can reach 255, so this matters
            // for pages smaller than that.
            if (width > m_PageSize) {
                skip("the glyph is wider than a page");
                break;
            }
            // The place is worked out in copies, so a skipped glyph does not move the cursor. With
            // 256-texel pages and a render height of 32, a glyph 20 wide at x = 240 would end at
            // 260 and goes to the start of the next row; from the row at y = 224 that would end at
            // 288, so it goes to the top of the next page.
            u32 gx = x, gy = y, gpage = page;
            if (gx + width > m_PageSize) {
                gx = 0;
                gy += m_Metrics.RenderHeight;
                if (gy + m_Metrics.RenderHeight > m_PageSize) {
                    ++gpage;
                    gy = 0;
                }
            }
            // This also keeps gpage at 15 or below, so the shift into the high four bits of
            // PageAndFlags fits.
            if (gpage >= m_PageCount) {
                skip("the glyph lies past the font's pages");
                break;
            }
            // Everything outside 32 to 126, including control codes and 127, goes to the extended
            // glyphs.
            const bool printable = code >= 32 && code <= 126;
            if (!printable && extended.size() >= kMaxExtended) {
                skip("too many extended glyphs");
                break;
            }
            // From here on the glyph is accepted and the cursor moves. Glyphs are packed edge to
            // edge in file order, so changing the order of G lines changes every later texture
            // position.
            page = gpage;
            y = gy;
            x = gx + width;
            GlyphInfo g;
            g.uv[0] = static_cast<f32>(gx) * m_InvTexSize;
            g.uv[1] = static_cast<f32>(gy) * m_InvTexSize;
            g.Advance = static_cast<u8>(v[0]);
            g.RenderWidth = static_cast<u8>(width);
            g.Offset = static_cast<s8>(v[2]);
            // Page 3 gives 0x30. The kerning flag starts clear and is set by a later K line.
            g.PageAndFlags = static_cast<u8>(gpage << 4);
            g.UnicodeChar = static_cast<u16>(code);
            g.bMissing = false;
            if (printable)
                m_GlyphLookup[code - 32] = g;
            else
                extended.push_back(g);
            break;
        }
        case 'k': {
            u32 left = 0;
            // The kind letter, the left character and whole pairs always make an even count: "K A
            // V -2 T -1" has six fields and two pairs.
            if (f.count < 4 || f.count % 2 != 0 || !ParseChar(f.field[1], &left)) {
                skip("a K line needs a left character and pairs of right character and kerning");
                break;
            }
            GlyphInfo* owner = left >= 32 && left <= 126 && !m_GlyphLookup[left - 32].bMissing
                                   ? &m_GlyphLookup[left - 32]
                                   : nullptr;
            // Extended glyphs are not sorted yet, so this is a plain scan. It cannot override a
            // printable owner, since those codes never enter this list.
            for (GlyphInfo& g : extended)
                owner = g.UnicodeChar == left ? &g : owner;
            if (owner == nullptr) {
                skip("a K line before the G line of its left character");
                break;
            }
            // Pairs are collected apart first, so one bad pair drops the whole line without
            // leaving part of it in m_KernTable.
            std::vector<KernPair> pairs;
            bool ok = true;
            for (u32 i = 2; ok && i + 1 < f.count; i += 2) {
                u32 right = 0;
                ok = ParseChar(f.field[i], &right) && ParseInt(f.field[i + 1], -1000, 1000, &v[0]);
                pairs.push_back({static_cast<u16>(left), static_cast<u16>(right), static_cast<s32>(v[0])});
            }
            if (!ok) {
                skip("a bad kerning pair");
                break;
            }
            // GetKern searches the table only for left glyphs with this flag; without it the pairs
            // would never be found.
            owner->PageAndFlags |= 0x08;
            m_KernTable.insert(m_KernTable.end(), pairs.begin(), pairs.end());
            break;
        }
        case 'e':
            ended = true;
            break;
        // Lines of an unknown kind are passed over without a report.
        default:
            break;
        }
    }
    // A description cut short is caught here, as is a null or empty text, which never enters the
    // loop.
    if (!ended) {
        zkPrintf("Error: font %s: no \"E\" line ends the description; the font is not used\n", descName);
        return false;
    }
    // FindExtendedGlyph needs this order for its binary search, and converted strings store
    // positions in it, so the vector must not be reordered once strings have been converted.
    std::stable_sort(extended.begin(), extended.end(),
                     [](const GlyphInfo& a, const GlyphInfo& b) { return a.UnicodeChar < b.UnicodeChar; });
    m_ExtendedGlyphs = std::move(extended);
    // The key holds the left character in the high half, so "A" before "V" sorts as 0x00410056,
    // the same key GetKern builds.
    std::stable_sort(m_KernTable.begin(), m_KernTable.end(),
                     [](const KernPair& a, const KernPair& b) { return a.Key() < b.Key(); });
    char pageName[300];
    // Page names count from 1: for a description named "body" the first page is "body_1" and its
    // effect layer "body_1e". Effect handles are filled for every texture type, though DrawPass
    // uses them only for SplitFX.
    for (u32 i = 0; i < m_PageCount; ++i) {
        zkSNPrintf(pageName, sizeof(pageName), "%s_%u", descName, i + 1);
        m_TextureHandles[i] = zkStringHash(pageName);
        zkSNPrintf(pageName, sizeof(pageName), "%s_%ue", descName, i + 1);
        m_EffectTextureHandles[i] = zkStringHash(pageName);
    }
    return true;
}
