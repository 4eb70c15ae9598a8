// Texel encoders for the texture records the data tools write.
#include "tools/gl/GlTexelEncoder.h"

#include <algorithm>
#include <map>

namespace {

// Turns 8-bit RGBA pixels into big-endian texel data in tiles, one mipmap level after another,
// with a palette when the format is indexed. EncodeTexels drives the work: it checks the request,
// gathers the palette from the full-size image, then encodes each level, fits it to its byte count
// and halves the image for the next. The palette has to be complete before the first level is
// encoded, because indexed texels are matched against it. GlTexelBytes sets the length of each
// level and of the whole result, so a change to the size rule must be made there.
const char* const kNames[GXTex_Num] = {"RGB565", "RGB5A3", "CMPR", "RGBA8", "I8", "I4", "A8", "IA8", "CI8"};

// Size of a tile in texels and its stored length in bytes. EncodeLevel steps its output by that
// length.
struct Tile {
    u32 w, h, bytes;
};

// A compressed tile is 8 x 8 because it holds four 4 x 4 blocks of 8 bytes. RGBA8 needs 64 bytes
// for its 16 texels; the default covers the 16-bit formats.
Tile TileOf(u32 format)
{
    switch (format) {
    case GXTex_CMPR:
    case GXTex_I4: return {8, 8, 32};
    case GXTex_I8:
    case GXTex_A8:
    case GXTex_CI8: return {8, 4, 32};
    case GXTex_RGBA8: return {4, 4, 64};
    default: return {4, 4, 32};
    }
}

// Bits a texel.
u32 BitsOf(u32 format)
{
    switch (format) {
    case GXTex_CMPR:
    case GXTex_I4: return 4;
    case GXTex_I8:
    case GXTex_A8:
    case GXTex_CI8: return 8;
    case GXTex_RGBA8: return 32;
    default: return 16;
    }
}

// The weights add up to 256, so the shift by 8 divides them out and white stays 255; the 128
// rounds to nearest.
u8 Luma(const u8* p)
{
    return static_cast<u8>((p[0] * 77u + p[1] * 150u + p[2] * 29u + 128u) >> 8);
}

void Put16(std::vector<u8>& out, size_t at, u16 v)
{
    out[at] = static_cast<u8>(v >> 8);
    out[at + 1] = static_cast<u8>(v);
}

// Squared distance over colour and alpha, used only to rank palette entries. The low bits are left
// at zero, so even an exact match can score above 0: a red of 255 is compared with 248.
u32 ColourDistance(const u8* p, u16 entry)
{
    // Compare in RGB5A3 terms: unpack the entry roughly.
    u8 r, g, b, a;
    if (entry & 0x8000u) {
        r = static_cast<u8>(((entry >> 10) & 31u) << 3);
        g = static_cast<u8>(((entry >> 5) & 31u) << 3);
        b = static_cast<u8>((entry & 31u) << 3);
        a = 255;
    } else {
        r = static_cast<u8>(((entry >> 8) & 15u) << 4);
        g = static_cast<u8>(((entry >> 4) & 15u) << 4);
        b = static_cast<u8>((entry & 15u) << 4);
        a = static_cast<u8>(((entry >> 12) & 7u) << 5);
    }
    const int d[4] = {p[0] - r, p[1] - g, p[2] - b, p[3] - a};
    return static_cast<u32>(d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3]);
}

// One 4 x 4 block of the compressed format, four-colour mode: the end colours are the block's darkest and
// brightest texels, each texel the nearest of the four.
void EncodeCmprBlock(const u8* rgba, u32 width, u32 x0, u32 y0, u8* out)
{
    const u8* lo = nullptr;
    const u8* hi = nullptr;
    for (u32 y = 0; y < 4; ++y) {
        for (u32 x = 0; x < 4; ++x) {
            const u8* p = rgba + ((y0 + y) * width + x0 + x) * 4;
            if (lo == nullptr || Luma(p) < Luma(lo))
                lo = p;
            if (hi == nullptr || Luma(p) > Luma(hi))
                hi = p;
        }
    }
    u16 c0 = PackRGB565(hi[0], hi[1], hi[2]);
    u16 c1 = PackRGB565(lo[0], lo[1], lo[2]);
    // The format reads a block as four-colour only when the first end colour is the larger number,
    // and brightness does not ensure that. Green (0x07E0) is brighter than red (0xF800) yet packs
    // smaller, so the two change places here. The indices are chosen afterwards and follow the new
    // order.
    if (c0 < c1)
        std::swap(c0, c1);
    out[0] = static_cast<u8>(c0 >> 8);
    out[1] = static_cast<u8>(c0);
    out[2] = static_cast<u8>(c1 >> 8);
    out[3] = static_cast<u8>(c1);
    // The top bits are repeated in the low ones so that full scale stays full: 31 becomes 248 + 7
    // = 255.
    auto expand = [](u16 c, u8* p) {
        p[0] = static_cast<u8>(((c >> 11) & 31u) << 3 | ((c >> 11) & 31u) >> 2);
        p[1] = static_cast<u8>(((c >> 5) & 63u) << 2 | ((c >> 5) & 63u) >> 4);
        p[2] = static_cast<u8>((c & 31u) << 3 | (c & 31u) >> 2);
    };
    u8 pal[4][3];
    expand(c0, pal[0]);
    expand(c1, pal[1]);
    for (int ch = 0; ch < 3; ++ch) {
        // The two middle colours lie a third of the way from either end: ends of 255 and 0 give
        // 170 and 85.
        pal[2][ch] = static_cast<u8>((2 * pal[0][ch] + pal[1][ch]) / 3);
        pal[3][ch] = static_cast<u8>((pal[0][ch] + 2 * pal[1][ch]) / 3);
    }
    for (u32 y = 0; y < 4; ++y) {
        u8 bits = 0;
        for (u32 x = 0; x < 4; ++x) {
            const u8* p = rgba + ((y0 + y) * width + x0 + x) * 4;
            u32 best = 0, bestD = ~0u;
            // With equal end colours only index 0 is meaningful.
            const u32 choices = c0 == c1 ? 1 : 4;
            for (u32 i = 0; i < choices; ++i) {
                u32 d = 0;
                for (int ch = 0; ch < 3; ++ch)
                    d += static_cast<u32>((p[ch] - pal[i][ch]) * (p[ch] - pal[i][ch]));
                if (d < bestD) {
                    bestD = d;
                    best = i;
                }
            }
            // The leftmost texel takes the top two bits of the row's byte, the rightmost the
            // lowest two.
            bits = static_cast<u8>(bits | best << (6 - 2 * x));
        }
        out[4 + y] = bits;
    }
}

// One level, tiled, whole tiles.
std::vector<u8> EncodeLevel(u32 format, u32 width, u32 height, const std::vector<u8>& rgba,
                            const std::vector<u16>& palette)
{
    const Tile t = TileOf(format);
    const u32 tilesX = (width + t.w - 1) / t.w, tilesY = (height + t.h - 1) / t.h;
    // Zero filled, since texels outside the image are skipped and the 4-bit case ORs into its
    // bytes.
    std::vector<u8> out(static_cast<size_t>(tilesX) * tilesY * t.bytes, 0);
    size_t at = 0;
    for (u32 ty = 0; ty < tilesY; ++ty) {
        for (u32 tx = 0; tx < tilesX; ++tx, at += t.bytes) {
            if (format == GXTex_CMPR) {
                if (width < 8 || height < 8)
                    continue; // below a whole block: nothing meaningful to store
                // The four blocks go left to right, then down: block 3 starts 4 texels right and 4
                // down, at byte 24 of the tile.
                for (u32 b = 0; b < 4; ++b)
                    EncodeCmprBlock(rgba.data(), width, tx * 8 + (b % 2) * 4, ty * 8 + (b / 2) * 4, &out[at + 8 * b]);
                continue;
            }
            for (u32 row = 0; row < t.h; ++row) {
                for (u32 col = 0; col < t.w; ++col) {
                    const u32 x = tx * t.w + col, y = ty * t.h + row;
                    if (x >= width || y >= height)
                        continue;
                    const u8* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                    const u32 i = row * t.w + col;
                    switch (format) {
                    case GXTex_RGB565: Put16(out, at + 2 * i, PackRGB565(p[0], p[1], p[2])); break;
                    case GXTex_RGB5A3: Put16(out, at + 2 * i, PackRGB5A3(p[0], p[1], p[2], p[3])); break;
                    case GXTex_IA8: Put16(out, at + 2 * i, static_cast<u16>(p[3] << 8 | Luma(p))); break;
                    // The tile is split in two halves of 32 bytes, alpha and red first, green and
                    // blue second. Texel 5 fills bytes 10 and 11, then 42 and 43.
                    case GXTex_RGBA8:
                        out[at + 2 * i] = p[3];
                        out[at + 2 * i + 1] = p[0];
                        out[at + 32 + 2 * i] = p[1];
                        out[at + 32 + 2 * i + 1] = p[2];
                        break;
                    case GXTex_I8: out[at + i] = Luma(p); break;
                    case GXTex_A8: out[at + i] = p[3]; break;
                    case GXTex_I4: {
                        const u8 v = static_cast<u8>(Luma(p) >> 4);
                        // Two texels share a byte, the even one in the high half.
                        out[at + i / 2] = static_cast<u8>(out[at + i / 2] | (i % 2 == 0 ? v << 4 : v));
                        break;
                    }
                    case GXTex_CI8: {
                        u32 best = 0, bestD = ~0u;
                        // The nearest entry wins, the earlier one on a tie. The search also serves
                        // colours the palette has no entry for, such as the averages in smaller
                        // levels.
                        for (u32 e = 0; e < palette.size(); ++e) {
                            const u32 d = ColourDistance(p, palette[e]);
                            if (d < bestD) {
                                bestD = d;
                                best = e;
                            }
                        }
                        out[at + i] = static_cast<u8>(best);
                        break;
                    }
                    default: break;
                    }
                }
            }
        }
    }
    return out;
}

// Averages each 2 x 2 group, channel by channel, with rounding: 10, 10, 11, 11 gives 44 / 4 = 11.
// Where a side is already 1 texel, the clamped coordinates read the same row or column twice.
std::vector<u8> HalveImage(const std::vector<u8>& rgba, u32 width, u32 height)
{
    const u32 w = std::max(width / 2, 1u), h = std::max(height / 2, 1u);
    std::vector<u8> out(static_cast<size_t>(w) * h * 4);
    for (u32 y = 0; y < h; ++y) {
        for (u32 x = 0; x < w; ++x) {
            for (u32 ch = 0; ch < 4; ++ch) {
                u32 sum = 0;
                for (u32 dy = 0; dy < 2; ++dy)
                    for (u32 dx = 0; dx < 2; ++dx)
                        sum += rgba[((std::min(2 * y + dy, height - 1)) * width + std::min(2 * x + dx, width - 1)) * 4 + ch];
                out[(y * w + x) * 4 + ch] = static_cast<u8>((sum + 2) / 4);
            }
        }
    }
    return out;
}

} // namespace

bool GlTexFormatFromName(const std::string& name, u32* pFormat)
{
    // The position in kNames is the format value itself, so the table must keep the order of the
    // GXTex constants. An unknown name leaves *pFormat as it was.
    for (u32 i = 0; i < GXTex_Num; ++i) {
        if (name == kNames[i]) {
            *pFormat = i;
            return true;
        }
    }
    return false;
}

const char* GlTexFormatName(u32 format)
{
    return format < GXTex_Num ? kNames[format] : "?";
}

// Counts texels, not whole tiles, and lets a side fall to 0, after which further levels add
// nothing. An 8 x 4 I8 texture with 4 levels takes 32 + 8 + 2 + 0 = 42 bytes. An unknown format
// gives 0.
u32 GlTexelBytes(u32 format, u32 width, u32 height, u32 levels)
{
    if (format >= GXTex_Num)
        return 0;
    u64 total = 0;
    for (u32 i = 0; i < levels; ++i) {
        total += static_cast<u64>(width) * height * BitsOf(format) / 8;
        width /= 2;
        height /= 2;
    }
    return static_cast<u32>(std::min<u64>(total, 0xFFFFFFFFu));
}

// Keeps the top 5, 6 and 5 bits: (255, 128, 0) becomes 0xFC00.
u16 PackRGB565(u8 r, u8 g, u8 b)
{
    return static_cast<u16>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// Alpha from 0xE0 up is stored as opaque, with the top bit set and 5 bits a colour. Below that the
// entry has 3 bits of alpha and 4 a colour: red 255 at alpha 128 becomes 0x4F00.
u16 PackRGB5A3(u8 r, u8 g, u8 b, u8 a)
{
    if (a >= 0xE0)
        return static_cast<u16>(0x8000u | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    return static_cast<u16>((a >> 5) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
}

// All checks come before the first write to the outputs, so a refused request changes only
// *pError.
bool EncodeTexels(u32 format, u32 width, u32 height, u32 levels, const std::vector<u8>& rgba, std::vector<u8>* pTexels,
                  std::vector<u16>* pPalette, std::string* pError)
{
    if (format >= GXTex_Num) {
        *pError = "unknown texture format";
        return false;
    }
    const Tile t = TileOf(format);
    if (width == 0 || height == 0 || width % t.w != 0 || height % t.h != 0 || width > 1024 || height > 1024) {
        *pError = "size " + std::to_string(width) + "x" + std::to_string(height) + " is not whole tiles of " +
                  GlTexFormatName(format);
        return false;
    }
    // Eleven levels take the largest side, 1024, down to 1.
    if (levels == 0 || levels > 11) {
        *pError = "level count must be 1 to 11";
        return false;
    }
    if (rgba.size() != static_cast<size_t>(width) * height * 4) {
        *pError = "pixel data does not match the size";
        return false;
    }
    pPalette->clear();
    if (format == GXTex_CI8) {
        // Keeps the first 256 different packed colours in pixel order; pixels that pack to the
        // same entry share it. Later colours get no entry and fall to the nearest one in
        // EncodeLevel.
        std::map<u16, u32> seen;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            const u16 e = PackRGB5A3(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
            if (seen.count(e) == 0 && pPalette->size() < 256) {
                seen[e] = static_cast<u32>(pPalette->size());
                pPalette->push_back(e);
            }
        }
    }
    pTexels->clear();
    std::vector<u8> image = rgba;
    u32 w = width, h = height;
    for (u32 level = 0; level < levels; ++level) {
        std::vector<u8> tiled = EncodeLevel(format, w, h, image, *pPalette);
        // EncodeLevel returns whole tiles, while the stored length follows the texel count: a 4 x
        // 2 I8 level comes back as 32 bytes and is cut to 8.
        tiled.resize(GlTexelBytes(format, w, h, 1), 0);
        pTexels->insert(pTexels->end(), tiled.begin(), tiled.end());
        if (w <= 1 && h <= 1)
            break;
        image = HalveImage(image, w, h);
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
    // The loop holds sides at 1 where GlTexelBytes lets them reach 0, so the total can differ. For
    // 8 x 4 I8 with 4 levels the loop gathers 43 bytes and this leaves 42.
    pTexels->resize(GlTexelBytes(format, width, height, levels), 0);
    return true;
}
