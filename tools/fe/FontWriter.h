// The writer of front-end font bundles from a readable font source, and their listing. A font bundle holds the
// font description (a text entry under the font's description name) and one IA8 texture per glyph page (under
// "<name>_<page from 1>"), plus, for split fonts, one effect texture per page ("<name>_<page>e").
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "tools/font/GlyphSheet.h"

#include <string>
#include <vector>

struct FontKern {
    u32 mLeft = 0;
    u32 mRight = 0;
    s32 mKern = 0;
};

// A font made from the 8 x 8 glyph sheet: every cell becomes a square glyph of 8 x scale texels. Split fonts add
// a one-texel outline on an effect layer; their glyph images are two texels wider and higher, drawn one texel to
// the left (offset -1, advance one more) so the text keeps its spacing.
struct FontSpec {
    std::string mName; // the description name, lower-case ASCII ("fe/fonts/arial20")
    GlyphSheet mSheet;
    u32 mScale = 1;
    u32 mPageSize = 256;
    bool mbSplit = false;
    u32 mHeight = 8, mRenderHeight = 8, mAscent = 8, mRenderAscent = 8, mInternalLeading = 0;
    u32 mSpacing = 100;    // percent
    u32 mLineHeight = 100; // percent
    std::vector<FontKern> mKerns;
};

// One glyph as the writer packs it: the same placement the font loader computes.
struct FontGlyphPlace {
    u32 mCode, mPage, mX, mY;
};

// Source lines (blank and "#" lines skipped): "name N", "sheet PATH" (relative to `folder`), "scale S",
// "page SIZE", "type greyscale|split", "metrics HEIGHT RENDERHEIGHT ASCENT RENDERASCENT LEADING",
// "spacing PERCENT", "lineheight PERCENT", and any number of "kern LEFT RIGHT AMOUNT" (characters as themselves,
// or decimal codes). False with the reason in *pError.
bool ReadFontSource(const std::string& text, const std::string& folder, FontSpec* pSpec, std::string* pError);

// Checks the spec (lower-case ASCII name, page size a power of two from 8 to 1024, glyph images that fit a page
// and the render height, at most 16 pages) and packs the glyphs of codes 32 to 126.
bool PackFontGlyphs(const FontSpec& spec, std::vector<FontGlyphPlace>* pPlaces, u32* pPageCount, std::string* pError);
// The description text (CRLF lines P, H, C, one G per code, K, E).
std::string BuildFontDescription(const FontSpec& spec, u32 pageCount);
// The whole bundle.
bool BuildFontBundle(const FontSpec& spec, std::vector<u8>* pBundle, std::string* pError);

// The bundle's directory, then its first entry (the description) as text.
std::string ListFontBundle(const u8* pData, size_t size);
