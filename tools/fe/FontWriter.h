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

// A font drawn from one of two sources:
// - an outline font file rasterised through FreeType at `mPixelSize` pixels per em; the metrics come from the
//   face. Split fonts put an outline of `mOutline` texels and a shadow offset by (`mShadowX`, `mShadowY`) on
//   their effect layer, in black, so the text reads on any background whatever its colour.
// - the 8 x 8 glyph sheet: every cell becomes a square glyph of 8 x scale texels, with the metrics of the
//   source (the render height and ascent are the glyph images'). Split fonts add a one-texel outline on an
//   effect layer; their glyph images are two texels wider and higher, drawn one texel to the left.
// Either way every glyph image is framed by a gutter of kFontGutter empty texels, inside its own place on the
// page, so a glyph drawn at a fractional position or scale never samples its neighbour.
struct FontSpec {
    std::string mName; // the description name, lower-case ASCII ("fe/fonts/arial20")
    std::string mOutlinePath; // the outline font file; empty for the glyph sheet
    u32 mPixelSize = 0;
    u32 mOutline = 0;
    u32 mShadowX = 0, mShadowY = 0;
    GlyphSheet mSheet;
    u32 mScale = 1;
    u32 mPageSize = 256;
    bool mbSplit = false;
    u32 mHeight = 8, mRenderHeight = 8, mAscent = 8, mRenderAscent = 8, mInternalLeading = 0;
    u32 mSpacing = 100;    // percent
    u32 mLineHeight = 100; // percent
    std::vector<FontKern> mKerns; // added to (or replacing) the outline font's own pairs
};

constexpr u32 kFontGutter = 1;

// One glyph image: `mWidth` x the font's render height texels of coverage (0-255, row 0 at the top), gutter
// included, for the text and (split fonts) the effect layer. The image's left edge lies `mOffset` texels from the
// pen; the pen then moves on by `mAdvance` (so a character measures mOffset + mAdvance).
struct FontGlyphImage {
    u32 mCode = 0;
    u32 mWidth = 0;
    s32 mOffset = 0;
    s32 mAdvance = 0;
    std::vector<u8> mText, mEffect;
};

// Every glyph of codes 32 to 126 in code order, the metrics the bundle gets and the kerning pairs.
struct FontImages {
    std::vector<FontGlyphImage> mGlyphs;
    u32 mHeight = 0, mRenderHeight = 0, mAscent = 0, mRenderAscent = 0, mInternalLeading = 0;
    std::vector<FontKern> mKerns;
};

// One glyph as the writer packs it: the same placement the font loader computes.
struct FontGlyphPlace {
    u32 mCode, mPage, mX, mY;
};

// Source lines (blank and "#" lines skipped): "name N", "outline PATH" and "size PIXELS", or "sheet PATH" and
// "scale S" (paths relative to `folder` unless absolute), "effect OUTLINE SHADOWX SHADOWY" (outline fonts),
// "page SIZE", "type greyscale|split", "metrics HEIGHT RENDERHEIGHT ASCENT RENDERASCENT LEADING" (glyph sheet),
// "spacing PERCENT", "lineheight PERCENT", and any number of "kern LEFT RIGHT AMOUNT" (characters as themselves,
// or decimal codes). False with the reason in *pError.
bool ReadFontSource(const std::string& text, const std::string& folder, FontSpec* pSpec, std::string* pError);

// Draws the glyph images a font source describes (FontRaster.cpp). False with the reason (an unreadable font file, a
// character it lacks, a glyph too big for the description's fields).
bool DrawFontGlyphs(const FontSpec& spec, FontImages* pImages, std::string* pError);

// Checks the font source (lower-case ASCII name, page size a power of two from 8 to 1024, glyph images that fit a page,
// at most 16 pages) and packs the glyphs.
bool PackFontGlyphs(const FontSpec& spec, const FontImages& images, std::vector<FontGlyphPlace>* pPlaces,
                    u32* pPageCount, std::string* pError);
// The description text (CRLF lines P, H, C, one G per code, K, E).
std::string BuildFontDescription(const FontSpec& spec, const FontImages& images, u32 pageCount);
// The whole bundle.
bool BuildFontBundle(const FontSpec& spec, std::vector<u8>* pBundle, std::string* pError);

// The bundle's directory, then its first entry (the description) as text.
std::string ListFontBundle(const u8* pData, size_t size);
