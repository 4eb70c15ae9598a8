// Font bundle writer: source reading, glyph packing, page drawing, the description and the bundle.
#include "tools/fe/FontWriter.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "tools/bundle/BundleWriter.h"
#include "tools/bundle/DataLister.h"
#include "tools/files/ToolFiles.h"
#include "tools/gl/GlTexelEncoder.h"
#include "tools/gl/GltWriter.h"

#include <map>
#include <sstream>

namespace {

// PackFontGlyphs tests this before it records a place, so recorded page numbers run from 0 to 15.
constexpr u32 kMaxPages = 16;

// A single character stands for itself, even a digit: "5" is code 53, not 5. Longer fields are
// decimal codes; at most five digits keeps std::stoul in range before the 0xFFFF test.
bool ParseChar(const std::string& field, u32* pCode)
{
    if (field.size() == 1) {
        *pCode = static_cast<u8>(field[0]);
        return true;
    }
    if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos || field.size() > 5)
        return false;
    *pCode = static_cast<u32>(std::stoul(field));
    return *pCode <= 0xFFFF;
}

// The space is written as 32 because spaces separate the fields of a description line; "A" stays
// "A".
std::string CharField(u32 code)
{
    return code > 32 && code < 127 ? std::string(1, static_cast<char>(code)) : std::to_string(code);
}

// Draws one layer of one page. The places and the images are matched by index, so `places` must
// come from PackFontGlyphs run on these same images.
bool EncodePage(const FontSpec& s, const FontImages& images, const std::vector<FontGlyphPlace>& places, u32 page,
                bool effect, std::vector<u8>* pRecord, std::string* pError)
{
    const u32 n = s.mPageSize;
    // The text is white, its coverage the alpha; the effect layer is black, so an outline and a shadow stay dark
    // whatever colour the text is drawn in.
    std::vector<u8> rgba(4u * n * n, 0);
    const u8 grey = effect ? 0 : 255;
    // The colour fills the whole page, empty texels included, so filtering at a glyph's edge
    // changes only the alpha and mixes in no other colour.
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = rgba[i + 1] = rgba[i + 2] = grey;
    const u32 h = images.mRenderHeight;
    for (size_t i = 0; i < places.size(); ++i) {
        const FontGlyphPlace& p = places[i];
        const FontGlyphImage& g = images.mGlyphs[i];
        if (p.mPage != page)
            continue;
        const std::vector<u8>& cover = effect ? g.mEffect : g.mText;
        // Only the alpha byte is written, without blending, since packed glyphs never overlap. The
        // packing has already made sure that each image lies inside the page.
        for (u32 y = 0; y < h; ++y)
            for (u32 x = 0; x < g.mWidth; ++x)
                rgba[4u * ((p.mY + y) * n + p.mX + x) + 3] = cover[y * g.mWidth + x];
    }
    GltTexture t;
    t.m_format = GXTex_IA8;
    t.m_width = static_cast<u16>(n);
    t.m_height = static_cast<u16>(n);
    if (!EncodeTexels(t.m_format, n, n, 1, rgba, &t.m_texels, &t.m_palette, pError))
        return false;
    *pRecord = BuildTextureRecord(t);
    return true;
}

// An absolute path, or an empty folder, leaves the path as it is. `path` must not be empty; the
// callers pass a word that was just read successfully.
std::string FieldPath(const std::string& folder, const std::string& path)
{
    return path[0] == '/' || folder.empty() ? path : folder + "/" + path;
}

} // namespace

// Reads one keyword and its fields per line and stops at the first bad line. Keywords that don't
// appear leave their fields in *pSpec as the caller set them; a repeated one overwrites, except
// "kern", which adds a pair.
bool ReadFontSource(const std::string& text, const std::string& folder, FontSpec* pSpec, std::string* pError)
{
    FontSpec& s = *pSpec;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool haveSource = false;
    while (std::getline(in, line)) {
        ++lineNo;
        // std::getline leaves the carriage return of a CRLF line in place.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string key;
        // A comment must start its line: a # after the fields counts as an extra word and is
        // refused below.
        if (!(words >> key) || key[0] == '#')
            continue;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        bool ok = true;
        if (key == "name") {
            ok = static_cast<bool>(words >> s.mName);
        } else if (key == "sheet") {
            std::string path, sheetText;
            ok = static_cast<bool>(words >> path);
            if (ok) {
                const std::string full = FieldPath(folder, path);
                // Returns directly so that the reason from the sheet's reader is not overwritten
                // by the general "bad line" message.
                if (!ReadInputFile(full, sheetText, *pError) || !ReadGlyphSheet(sheetText, full, &s.mSheet, pError))
                    return false;
                haveSource = true;
            }
        } else if (key == "outline") {
            std::string path;
            ok = static_cast<bool>(words >> path);
            if (ok)
                s.mOutlinePath = FieldPath(folder, path);
            haveSource = ok;
        } else if (key == "size") {
            ok = static_cast<bool>(words >> s.mPixelSize);
        } else if (key == "effect") {
            ok = static_cast<bool>(words >> s.mOutline >> s.mShadowX >> s.mShadowY) && s.mOutline <= 4 &&
                 s.mShadowX <= 4 && s.mShadowY <= 4;
        } else if (key == "scale") {
            ok = static_cast<bool>(words >> s.mScale) && s.mScale >= 1 && s.mScale <= 8;
        } else if (key == "page") {
            ok = static_cast<bool>(words >> s.mPageSize);
        } else if (key == "type") {
            std::string type;
            ok = static_cast<bool>(words >> type) && (type == "greyscale" || type == "split");
            s.mbSplit = type == "split";
        } else if (key == "metrics") {
            ok = static_cast<bool>(words >> s.mHeight >> s.mRenderHeight >> s.mAscent >> s.mRenderAscent >>
                                   s.mInternalLeading);
        } else if (key == "spacing") {
            ok = static_cast<bool>(words >> s.mSpacing);
        } else if (key == "lineheight") {
            ok = static_cast<bool>(words >> s.mLineHeight);
        } else if (key == "kern") {
            std::string left, right;
            FontKern k;
            // "kern A V -1" stores 65, 86 and -1. The left character must lie in 32..126, while
            // the right one may be any code ParseChar accepts.
            ok = static_cast<bool>(words >> left >> right >> k.mKern) && ParseChar(left, &k.mLeft) &&
                 ParseChar(right, &k.mRight) && k.mLeft >= 32 && k.mLeft <= 126;
            s.mKerns.push_back(k);
        } else {
            ok = false;
        }
        // A leftover word makes the line bad: "name my font" fails on "font" and does not quietly
        // shorten the name.
        std::string extra;
        if (!ok || words >> extra) {
            *pError = where + "bad \"" + key + "\" line";
            return false;
        }
    }
    if (s.mName.empty() || !haveSource) {
        *pError = "a font source needs a \"name\" and an \"outline\" or a \"sheet\"";
        return false;
    }
    return true;
}

// Gives each glyph a page and position, in the order of the images. It also checks the name and
// page size, so it must succeed before EncodePage runs.
bool PackFontGlyphs(const FontSpec& s, const FontImages& images, std::vector<FontGlyphPlace>* pPlaces,
                    u32* pPageCount, std::string* pError)
{
    for (char c : s.mName) {
        if (c <= ' ' || c > '~' || (c >= 'A' && c <= 'Z')) {
            *pError = "the font name \"" + s.mName + "\" must be lower-case ASCII without spaces";
            return false;
        }
    }
    const u32 n = s.mPageSize;
    const u32 rowHeight = images.mRenderHeight;
    // A power of two shares no bit with the number below it: 256 & 255 is 0, but 192 & 191 is 128.
    if (n < 8 || n > 1024 || (n & (n - 1)) != 0) {
        *pError = "the page size must be a power of two from 8 to 1024";
        return false;
    }
    // With this check, the first row of a fresh page always fits.
    if (rowHeight > n) {
        *pError = "the render height (" + std::to_string(rowHeight) + " texels) must fit a page";
        return false;
    }
    // The loader's placement: left to right in rows of the render height, a new page when a row would not fit.
    u32 page = 0, x = 0, y = 0;
    pPlaces->clear();
    for (const FontGlyphImage& g : images.mGlyphs) {
        if (g.mWidth > n) {
            *pError = "a glyph is wider than a page";
            return false;
        }
        // On a 256-texel page, twelve glyphs 20 wide end at 240 and the thirteenth starts a new
        // row. With rows 30 high, the eighth begins at 210, and a ninth would end at 270, so it
        // goes to the next page.
        if (x + g.mWidth > n) {
            x = 0;
            y += rowHeight;
            if (y + rowHeight > n) {
                ++page;
                y = 0;
            }
        }
        if (page >= kMaxPages) {
            *pError = "the glyphs need more than 16 pages";
            return false;
        }
        pPlaces->push_back({g.mCode, page, x, y});
        x += g.mWidth;
    }
    *pPageCount = page + 1;
    return true;
}

// Writes each number before its keyword. The metrics come from the images and not the spec,
// because drawing adds the gutter and, for an outline font, measures them from the face.
std::string BuildFontDescription(const FontSpec& s, const FontImages& images, u32 pageCount)
{
    std::ostringstream d;
    d << "P " << s.mPageSize << " size " << pageCount << " pages " << (s.mbSplit ? "splitfx" : "greyscale")
      << " type english distribution\r\n";
    d << "H " << images.mHeight << " height " << images.mRenderHeight << " renderheight " << images.mAscent
      << " ascent " << images.mRenderAscent << " renderascent " << images.mInternalLeading << " leading\r\n";
    d << "C " << s.mSpacing << " spacing " << s.mLineHeight << " lineheight\r\n";
    for (const FontGlyphImage& g : images.mGlyphs)
        d << "G " << CharField(g.mCode) << " " << g.mCode << " " << g.mAdvance << " " << g.mWidth << " " << g.mOffset
          << "\r\n";
    // The map gathers the pairs of one left character from wherever they stand in the list, while
    // keeping their relative order.
    std::map<u32, std::vector<FontKern>> byLeft;
    for (const FontKern& k : images.mKerns)
        byLeft[k.mLeft].push_back(k);
    // The loader reads at most 64 fields a line: a long list of pairs goes on several K lines.
    constexpr size_t kPairsPerLine = 30;
    // A full line has 62 fields: the K, the left character and 30 pairs of two. Seventy pairs give
    // lines of 30, 30 and 10, each repeating the K and the left character.
    for (const auto& [left, kerns] : byLeft) {
        for (size_t i = 0; i < kerns.size(); ++i) {
            if (i % kPairsPerLine == 0)
                d << (i == 0 ? "" : "\r\n") << "K " << CharField(left);
            d << " " << CharField(kerns[i].mRight) << " " << kerns[i].mKern;
        }
        d << "\r\n";
    }
    d << "E\r\n";
    return d.str();
}

// Draws, packs, describes and then encodes the pages; *pBundle is assigned only once all have
// succeeded. The description is added first, and ListFontBundle looks for it in the first
// directory entry.
bool BuildFontBundle(const FontSpec& s, std::vector<u8>* pBundle, std::string* pError)
{
    FontImages images;
    std::vector<FontGlyphPlace> places;
    u32 pages = 0;
    if (!DrawFontGlyphs(s, &images, pError) || !PackFontGlyphs(s, images, &places, &pages, pError))
        return false;
    BundleWriter w;
    const std::string description = BuildFontDescription(s, images, pages);
    w.Add(s.mName, std::vector<u8>(description.begin(), description.end()));
    for (u32 page = 0; page < pages; ++page) {
        // Page names count from 1 though pages count from 0: a split font "abc" gets abc_1 and
        // abc_1e for its first page.
        const std::string pageName = s.mName + "_" + std::to_string(page + 1);
        for (int layer = 0; layer < (s.mbSplit ? 2 : 1); ++layer) {
            std::vector<u8> record;
            if (!EncodePage(s, images, places, page, layer == 1, &record, pError))
                return false;
            w.Add(layer == 1 ? pageName + "e" : pageName, record);
        }
    }
    *pBundle = w.Build();
    return true;
}

// Adds the description text to the general bundle listing. If that listing already reports an
// error, it is returned alone.
std::string ListFontBundle(const u8* pData, size_t size)
{
    std::string out = ListBundle(pData, size);
    if (out.find("Error: ") != std::string::npos || size < 16)
        return out;
    // The header gives the sector size, the entry count and the directory's sector, all
    // big-endian. The products are 64-bit, so large values from a damaged file cannot wrap past
    // the bounds checks.
    const u64 sectorSize = ReadBE32(pData);
    const u64 dir = ReadBE32(pData + 8) * sectorSize;
    if (ReadBE32(pData + 4) == 0 || dir + 12 > size)
        return out + "Error: no description entry\n";
    // The first entry's second word is its start sector and its third the size in bytes.
    const u64 at = ReadBE32(pData + dir + 4) * sectorSize;
    const u64 bytes = ReadBE32(pData + dir + 8);
    if (at + bytes > size)
        return out + "Error: the description lies outside the file\n";
    std::string text(reinterpret_cast<const char*>(pData + at), bytes);
    // Carriage returns are dropped so the listing has plain line ends.
    std::string plain;
    for (char c : text)
        if (c != '\r')
            plain += c;
    return out + "description:\n" + plain;
}
