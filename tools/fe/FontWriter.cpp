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

constexpr u32 kMaxPages = 16;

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

std::string CharField(u32 code)
{
    return code > 32 && code < 127 ? std::string(1, static_cast<char>(code)) : std::to_string(code);
}

u32 Pad(const FontSpec& s)
{
    return s.mbSplit ? 1 : 0;
}

u32 GlyphEdge(const FontSpec& s)
{
    return kGlyphSheetCell * s.mScale + 2 * Pad(s);
}

bool Lit(const FontSpec& s, u32 code, int x, int y)
{
    const int cell = static_cast<int>(kGlyphSheetCell * s.mScale);
    x -= static_cast<int>(Pad(s));
    y -= static_cast<int>(Pad(s));
    if (x < 0 || y < 0 || x >= cell || y >= cell)
        return false;
    return s.mSheet.IsLit(static_cast<int>(code), y / static_cast<int>(s.mScale), x / static_cast<int>(s.mScale));
}

// The texel of a glyph image: the glyph itself, or on the effect layer its one-texel outline.
bool Texel(const FontSpec& s, u32 code, int x, int y, bool effect)
{
    if (!effect)
        return Lit(s, code, x, y);
    if (Lit(s, code, x, y))
        return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Lit(s, code, x + dx, y + dy))
                return true;
    return false;
}

bool EncodePage(const FontSpec& s, const std::vector<FontGlyphPlace>& places, u32 page, bool effect,
                std::vector<u8>* pRecord, std::string* pError)
{
    const u32 n = s.mPageSize;
    std::vector<u8> rgba(4u * n * n, 0);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    const u32 edge = GlyphEdge(s);
    for (const FontGlyphPlace& g : places) {
        if (g.mPage != page)
            continue;
        for (u32 y = 0; y < edge; ++y)
            for (u32 x = 0; x < edge; ++x)
                if (Texel(s, g.mCode, static_cast<int>(x), static_cast<int>(y), effect))
                    rgba[4u * ((g.mY + y) * n + g.mX + x) + 3] = 255;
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

} // namespace

bool ReadFontSource(const std::string& text, const std::string& folder, FontSpec* pSpec, std::string* pError)
{
    FontSpec& s = *pSpec;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool haveSheet = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string key;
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
                const std::string full = path[0] == '/' || folder.empty() ? path : folder + "/" + path;
                if (!ReadInputFile(full, sheetText, *pError) || !ReadGlyphSheet(sheetText, full, &s.mSheet, pError))
                    return false;
                haveSheet = true;
            }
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
            ok = static_cast<bool>(words >> left >> right >> k.mKern) && ParseChar(left, &k.mLeft) &&
                 ParseChar(right, &k.mRight) && k.mLeft >= 32 && k.mLeft <= 126;
            s.mKerns.push_back(k);
        } else {
            ok = false;
        }
        std::string extra;
        if (!ok || words >> extra) {
            *pError = where + "bad \"" + key + "\" line";
            return false;
        }
    }
    if (s.mName.empty() || !haveSheet) {
        *pError = "a font source needs a \"name\" and a \"sheet\"";
        return false;
    }
    return true;
}

bool PackFontGlyphs(const FontSpec& s, std::vector<FontGlyphPlace>* pPlaces, u32* pPageCount, std::string* pError)
{
    for (char c : s.mName) {
        if (c <= ' ' || c > '~' || (c >= 'A' && c <= 'Z')) {
            *pError = "the font name \"" + s.mName + "\" must be lower-case ASCII without spaces";
            return false;
        }
    }
    const u32 n = s.mPageSize;
    const u32 edge = GlyphEdge(s);
    if (n < 8 || n > 1024 || (n & (n - 1)) != 0) {
        *pError = "the page size must be a power of two from 8 to 1024";
        return false;
    }
    if (edge > n || s.mRenderHeight < edge || s.mRenderHeight > n) {
        *pError = "the render height must hold a glyph image (" + std::to_string(edge) + " texels) and fit a page";
        return false;
    }
    // The loader's placement: left to right in rows of the render height, a new page when a row would not fit.
    u32 page = 0, x = 0, y = 0;
    pPlaces->clear();
    for (u32 code = kGlyphSheetFirst; code <= kGlyphSheetLast; ++code) {
        if (x + edge > n) {
            x = 0;
            y += s.mRenderHeight;
            if (y + s.mRenderHeight > n) {
                ++page;
                y = 0;
            }
        }
        if (page >= kMaxPages) {
            *pError = "the glyphs need more than 16 pages";
            return false;
        }
        pPlaces->push_back({code, page, x, y});
        x += edge;
    }
    *pPageCount = page + 1;
    return true;
}

std::string BuildFontDescription(const FontSpec& s, u32 pageCount)
{
    std::ostringstream d;
    d << "P " << s.mPageSize << " size " << pageCount << " pages " << (s.mbSplit ? "splitfx" : "greyscale")
      << " type english distribution\r\n";
    d << "H " << s.mHeight << " height " << s.mRenderHeight << " renderheight " << s.mAscent << " ascent "
      << s.mRenderAscent << " renderascent " << s.mInternalLeading << " leading\r\n";
    d << "C " << s.mSpacing << " spacing " << s.mLineHeight << " lineheight\r\n";
    const u32 cell = kGlyphSheetCell * s.mScale;
    for (u32 code = kGlyphSheetFirst; code <= kGlyphSheetLast; ++code)
        d << "G " << CharField(code) << " " << code << " " << cell + Pad(s) << " " << GlyphEdge(s) << " "
          << -static_cast<int>(Pad(s)) << "\r\n";
    std::map<u32, std::vector<FontKern>> byLeft;
    for (const FontKern& k : s.mKerns)
        byLeft[k.mLeft].push_back(k);
    for (const auto& [left, kerns] : byLeft) {
        d << "K " << CharField(left);
        for (const FontKern& k : kerns)
            d << " " << CharField(k.mRight) << " " << k.mKern;
        d << "\r\n";
    }
    d << "E\r\n";
    return d.str();
}

bool BuildFontBundle(const FontSpec& s, std::vector<u8>* pBundle, std::string* pError)
{
    std::vector<FontGlyphPlace> places;
    u32 pages = 0;
    if (!PackFontGlyphs(s, &places, &pages, pError))
        return false;
    BundleWriter w;
    const std::string description = BuildFontDescription(s, pages);
    w.Add(s.mName, std::vector<u8>(description.begin(), description.end()));
    for (u32 page = 0; page < pages; ++page) {
        const std::string pageName = s.mName + "_" + std::to_string(page + 1);
        for (int layer = 0; layer < (s.mbSplit ? 2 : 1); ++layer) {
            std::vector<u8> record;
            if (!EncodePage(s, places, page, layer == 1, &record, pError))
                return false;
            w.Add(layer == 1 ? pageName + "e" : pageName, record);
        }
    }
    *pBundle = w.Build();
    return true;
}

std::string ListFontBundle(const u8* pData, size_t size)
{
    std::string out = ListBundle(pData, size);
    if (out.find("Error: ") != std::string::npos || size < 16)
        return out;
    const u64 sectorSize = ReadBE32(pData);
    const u64 dir = ReadBE32(pData + 8) * sectorSize;
    if (ReadBE32(pData + 4) == 0 || dir + 12 > size)
        return out + "Error: no description entry\n";
    const u64 at = ReadBE32(pData + dir + 4) * sectorSize;
    const u64 bytes = ReadBE32(pData + dir + 8);
    if (at + bytes > size)
        return out + "Error: the description lies outside the file\n";
    std::string text(reinterpret_cast<const char*>(pData + at), bytes);
    std::string plain;
    for (char c : text)
        if (c != '\r')
            plain += c;
    return out + "description:\n" + plain;
}
