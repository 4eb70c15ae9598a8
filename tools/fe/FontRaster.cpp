// Glyph images of a font source: an outline font rasterised through FreeType (text and its outline and shadow),
// or the 8 x 8 glyph sheet scaled up; both framed by the gutter.
#include "tools/fe/FontWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace {

// Both drawing paths walk this inclusive range in ascending order and push one image per code, so
// a glyph's place in mGlyphs is its code minus kFirst.
constexpr u32 kFirst = kGlyphSheetFirst, kLast = kGlyphSheetLast;
// The description's fields: advance and render width unsigned 8-bit, offset signed 8-bit.
constexpr s32 kMaxField = 255;

// The effect layer of one image: the text's coverage spread by `radius` texels (a soft-edged disc), and that
// outline again offset by the shadow.
std::vector<u8> OutlineAndShadow(const std::vector<u8>& text, u32 w, u32 h, u32 radius, u32 sx, u32 sy)
{
    // The two layers need separate buffers: the shadow reads outline texels up and to the left,
    // which must still be free of any shadow.
    std::vector<u8> outline(text.size(), 0), effect(text.size(), 0);
    const int r = static_cast<int>(radius);
    for (int y = 0; y < static_cast<int>(h); ++y)
        for (int x = 0; x < static_cast<int>(w); ++x) {
            f32 best = 0.0f;
            // One texel beyond the radius is enough, since the weight reaches zero at distance r +
            // 1.
            for (int dy = -r - 1; dy <= r + 1; ++dy)
                for (int dx = -r - 1; dx <= r + 1; ++dx) {
                    const int tx = x + dx, ty = y + dy;
                    if (tx < 0 || ty < 0 || tx >= static_cast<int>(w) || ty >= static_cast<int>(h))
                        continue;
                    // The weight is r + 1 minus the distance, held to 0..1. With r = 1 a straight
                    // neighbour counts fully, and a diagonal one (distance 1.41) gives 0.59, so
                    // full coverage of 255 becomes 149. With r = 0 only the texel itself counts
                    // and the outline equals the text.
                    const f32 weight = std::clamp(static_cast<f32>(r) + 0.5f -
                                                      std::sqrt(static_cast<f32>(dx * dx + dy * dy)) + 0.5f,
                                                  0.0f, 1.0f);
                    // Taking the strongest contribution instead of a sum keeps the result within
                    // 255, so the cast to u8 cannot overflow.
                    best = std::max(best, weight * text[ty * w + tx]);
                }
            outline[y * w + x] = static_cast<u8>(best + 0.5f);
        }
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x) {
            // The comparisons come first because the subtractions are unsigned and would wrap at
            // the left and top edges.
            const u8 shadow = x >= sx && y >= sy ? outline[(y - sy) * w + x - sx] : 0;
            // The shadow has three quarters of the outline's strength (255 gives 191), and the
            // maximum keeps it from dimming the outline where they overlap.
            effect[y * w + x] = std::max(outline[y * w + x], static_cast<u8>(shadow * 3 / 4));
        }
    return effect;
}

// Takes the metrics from the source and only widens the render height and ascent by the gutter.
// Every glyph gets the same image size.
bool DrawSheetGlyphs(const FontSpec& s, FontImages* pImages, std::string* pError)
{
    if (s.mSheet.mLit.empty()) {
        *pError = "a font source needs an \"outline\" or a \"sheet\"";
        return false;
    }
    // An 8-texel cell at scale 2 is 16 texels wide; a split font adds one texel per side for its
    // outline, so the edge is 18 before the gutter.
    const u32 cell = kGlyphSheetCell * s.mScale;
    const u32 pad = s.mbSplit ? 1 : 0;
    const u32 edge = cell + 2 * pad;
    if (s.mRenderHeight < edge) {
        *pError = "the render height must hold a glyph image (" + std::to_string(edge) + " texels)";
        return false;
    }
    FontImages& out = *pImages;
    out.mHeight = s.mHeight;
    out.mAscent = s.mAscent;
    out.mInternalLeading = s.mInternalLeading;
    out.mRenderHeight = s.mRenderHeight + 2 * kFontGutter;
    out.mRenderAscent = s.mRenderAscent + kFontGutter;
    out.mKerns = s.mKerns;
    const u32 w = edge + 2 * kFontGutter, h = out.mRenderHeight;
    for (u32 code = kFirst; code <= kLast; ++code) {
        FontGlyphImage g;
        g.mCode = code;
        g.mWidth = w;
        // The image starts left of the pen by its padding and gutter. The advance counts from the
        // image's edge, so offset plus advance is exactly one cell.
        g.mOffset = -static_cast<s32>(pad + kFontGutter);
        g.mAdvance = static_cast<s32>(cell + pad + kFontGutter);
        g.mText.assign(w * h, 0);
        for (u32 y = 0; y < cell; ++y)
            for (u32 x = 0; x < cell; ++x)
                if (s.mSheet.IsLit(static_cast<int>(code), static_cast<int>(y / s.mScale),
                                   static_cast<int>(x / s.mScale)))
                    g.mText[(y + pad + kFontGutter) * w + x + pad + kFontGutter] = 255;
        if (s.mbSplit) {
            // The one-texel outline round the lit texels (their eight neighbours), not on them.
            g.mEffect.assign(w * h, 0);
            // Skipping the border texels keeps the 3 x 3 walk inside the image; k / 3 picks the
            // row and k % 3 the column. A lit texel ends the inner loop at once, leaving its
            // effect at zero.
            for (u32 y = 1; y + 1 < h; ++y)
                for (u32 x = 1; x + 1 < w; ++x)
                    for (u32 k = 0; k < 9 && g.mText[y * w + x] == 0; ++k)
                        if (g.mText[(y + k / 3 - 1) * w + x + k % 3 - 1] != 0)
                            g.mEffect[y * w + x] = 255;
        }
        out.mGlyphs.push_back(std::move(g));
    }
    return true;
}

// Releases the FreeType handles on every return path. The face goes first because closing the
// library also destroys the faces it owns.
struct FreeTypeFace {
    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
    ~FreeTypeFace()
    {
        if (mFace != nullptr)
            FT_Done_Face(mFace);
        if (mLibrary != nullptr)
            FT_Done_FreeType(mLibrary);
    }
};

// Rounds FreeType's 26.6 fixed point to the nearest whole pixel: 100 (1.56) gives 2 and -100 gives
// -2.
s32 Pixels(FT_Pos v)
{
    return static_cast<s32>((v + 32) >> 6);
}

// Works in two passes: the first renders every character and finds the largest extents, the second
// frames each in an image of the common height. The height isn't known until the last character is
// rendered.
bool DrawOutlineGlyphs(const FontSpec& s, FontImages* pImages, std::string* pError)
{
    if (s.mPixelSize < 4 || s.mPixelSize > 128) {
        *pError = "an outline font needs a \"size\" of 4 to 128 pixels";
        return false;
    }
    if (!s.mbSplit && (s.mOutline != 0 || s.mShadowX != 0 || s.mShadowY != 0)) {
        *pError = "an outline and a shadow need \"type split\"";
        return false;
    }
    FreeTypeFace ft;
    if (FT_Init_FreeType(&ft.mLibrary) != 0 || FT_New_Face(ft.mLibrary, s.mOutlinePath.c_str(), 0, &ft.mFace) != 0) {
        *pError = "cannot read the outline font " + s.mOutlinePath;
        return false;
    }
    FT_Face face = ft.mFace;
    if (FT_Set_Pixel_Sizes(face, 0, s.mPixelSize) != 0) {
        *pError = "the outline font " + s.mOutlinePath + " cannot be drawn at " + std::to_string(s.mPixelSize) +
                  " pixels";
        return false;
    }
    // FreeType reuses the glyph slot on each load, so the coverage is copied out here. mLeft is
    // measured from the pen, mTop upwards from the baseline.
    struct Ink {
        std::vector<u8> mCoverage;
        s32 mLeft = 0, mTop = 0, mWidth = 0, mRows = 0, mAdvance = 0;
    };
    std::vector<Ink> inks;
    // FreeType gives the descender as a negative value below the baseline, hence the sign change.
    s32 ascent = Pixels(face->size->metrics.ascender), descent = -Pixels(face->size->metrics.descender);
    for (u32 code = kFirst; code <= kLast; ++code) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0 ||
            face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
            *pError = "the outline font " + s.mOutlinePath + " has no character " + std::to_string(code);
            return false;
        }
        const FT_GlyphSlot slot = face->glyph;
        Ink ink;
        ink.mLeft = slot->bitmap_left;
        ink.mTop = slot->bitmap_top;
        ink.mWidth = static_cast<s32>(slot->bitmap.width);
        ink.mRows = static_cast<s32>(slot->bitmap.rows);
        ink.mAdvance = Pixels(slot->advance.x);
        // Rows in the bitmap lie `pitch` bytes apart, which may exceed the width; the copy is
        // packed tight.
        for (s32 y = 0; y < ink.mRows; ++y)
            for (s32 x = 0; x < ink.mWidth; ++x)
                ink.mCoverage.push_back(slot->bitmap.buffer[y * slot->bitmap.pitch + x]);
        ascent = std::max(ascent, ink.mTop);
        // A bitmap of 13 rows whose top is 10 above the baseline reaches 3 below it.
        descent = std::max(descent, ink.mRows - ink.mTop);
        inks.push_back(std::move(ink));
    }
    const u32 g = kFontGutter, r = s.mOutline;
    // The shadow falls only right and down, so only those sides grow by it.
    const u32 padLeft = r, padTop = r, padRight = r + s.mShadowX, padBottom = r + s.mShadowY;
    FontImages& out = *pImages;
    out.mHeight = static_cast<u32>(Pixels(face->size->metrics.height));
    out.mAscent = static_cast<u32>(Pixels(face->size->metrics.ascender));
    out.mInternalLeading = out.mHeight > s.mPixelSize ? out.mHeight - s.mPixelSize : 0;
    out.mRenderAscent = g + padTop + static_cast<u32>(ascent);
    out.mRenderHeight = out.mRenderAscent + static_cast<u32>(descent) + padBottom + g;
    const u32 h = out.mRenderHeight;
    for (u32 code = kFirst; code <= kLast; ++code) {
        const Ink& ink = inks[code - kFirst];
        FontGlyphImage img;
        img.mCode = code;
        img.mWidth = static_cast<u32>(ink.mWidth) + padLeft + padRight + 2 * g;
        img.mOffset = ink.mLeft - static_cast<s32>(padLeft + g);
        // Measured from the image's left edge, so adding the offset gives back the font's own
        // advance.
        img.mAdvance = ink.mAdvance - img.mOffset;
        if (img.mWidth > static_cast<u32>(kMaxField) || img.mOffset < -128 || img.mOffset > 127 ||
            img.mAdvance < 0 || img.mAdvance > kMaxField) {
            *pError = "character " + std::to_string(code) + " is too big for a font description at " +
                      std::to_string(s.mPixelSize) + " pixels";
            return false;
        }
        img.mText.assign(img.mWidth * h, 0);
        // The ascent is at least every glyph's mTop, so the gutter and outline rows above the ink
        // stay free and all baselines line up.
        const u32 top = out.mRenderAscent - static_cast<u32>(ink.mTop);
        for (s32 y = 0; y < ink.mRows; ++y)
            for (s32 x = 0; x < ink.mWidth; ++x)
                img.mText[(top + y) * img.mWidth + g + padLeft + x] = ink.mCoverage[y * ink.mWidth + x];
        if (s.mbSplit)
            img.mEffect = OutlineAndShadow(img.mText, img.mWidth, h, r, s.mShadowX, s.mShadowY);
        out.mGlyphs.push_back(std::move(img));
    }
    // The face's own kerning between the printable characters, then the source's pairs over it.
    if (FT_HAS_KERNING(face)) {
        for (u32 a = kFirst; a <= kLast; ++a)
            for (u32 b = kFirst; b <= kLast; ++b) {
                FT_Vector k;
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b), FT_KERNING_DEFAULT,
                                   &k) == 0 &&
                    Pixels(k.x) != 0)
                    out.mKerns.push_back({a, b, Pixels(k.x)});
            }
    }
    // A source pair replaces the face's value for the same two characters, and a later source pair
    // replaces an earlier one.
    for (const FontKern& k : s.mKerns) {
        auto same = [&](const FontKern& e) { return e.mLeft == k.mLeft && e.mRight == k.mRight; };
        out.mKerns.erase(std::remove_if(out.mKerns.begin(), out.mKerns.end(), same), out.mKerns.end());
        out.mKerns.push_back(k);
    }
    return true;
}

} // namespace

// Starts from empty images because both paths append. An outline font wins when the source names a
// sheet too.
bool DrawFontGlyphs(const FontSpec& spec, FontImages* pImages, std::string* pError)
{
    *pImages = FontImages{};
    return spec.mOutlinePath.empty() ? DrawSheetGlyphs(spec, pImages, pError)
                                     : DrawOutlineGlyphs(spec, pImages, pError);
}
