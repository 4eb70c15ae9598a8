// Texel decoding: every sampled format's tile walk and texel conversion.
#include "platform/gx/gxTexDecode.h"

#include "platform/gx/gx_local.h"

#include <algorithm>

namespace {

// Turns one mipmap level of tiled, big-endian texture data into plain RGBA8 rows, and works out
// how many bytes levels take. GetLayout gives each format's tile size, and the size functions and
// the decoder return zero or false for a format it does not know. gxDecodeTexLevel walks the tiles
// in order, expands compressed tiles whole and sends other texels through DecodeTexel, which goes
// on to the palette where the format has one. Nothing is kept between calls.
struct Layout {
    u32 m_tileW, m_tileH, m_tileBytes;
};

bool GetLayout(u32 format, Layout* pOut)
{
    switch (format) {
    case GX_TF_I4:
    case GX_TF_C4:
    case GX_TF_CMPR: *pOut = {8, 8, 32}; return true;
    case GX_TF_I8:
    case GX_TF_IA4:
    case GX_TF_C8: *pOut = {8, 4, 32}; return true;
    case GX_TF_IA8:
    case GX_TF_RGB565:
    case GX_TF_RGB5A3: *pOut = {4, 4, 32}; return true;
    case GX_TF_RGBA8: *pOut = {4, 4, 64}; return true;
    default: return false;
    }
}

u16 BE16(const u8* p)
{
    return static_cast<u16>(p[0] << 8 | p[1]);
}

// The top bits are repeated in the low ones so the range fills 0 to 255: 31 gives 255 and 16 gives
// 132. A plain shift would stop at 248.
u8 Expand5(u32 v)
{
    return static_cast<u8>(v << 3 | v >> 2);
}

u8 Expand6(u32 v)
{
    return static_cast<u8>(v << 2 | v >> 4);
}

u8 Expand4(u32 v)
{
    // Multiplying by 17 repeats the four bits: 0xA becomes 0xAA.
    return static_cast<u8>(v * 17);
}

u8 Expand3(u32 v)
{
    // Three bits repeated to fill eight: 5 (101) becomes 182 (10110110).
    return static_cast<u8>(v << 5 | v << 2 | v >> 1);
}

void Put(u8* p, u8 r, u8 g, u8 b, u8 a)
{
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

void From565(u16 v, u8* p)
{
    Put(p, Expand5(v >> 11), Expand6((v >> 5) & 63u), Expand5(v & 31u), 255);
}

// The top bit picks the layout: set means opaque with five bits a channel, clear means three bits
// of alpha and four a channel. 0x7FFF is opaque white, while 0x0F00 is red with zero alpha.
void From5A3(u16 v, u8* p)
{
    if (v & 0x8000u)
        Put(p, Expand5((v >> 10) & 31u), Expand5((v >> 5) & 31u), Expand5(v & 31u), 255);
    else
        Put(p, Expand4((v >> 8) & 15u), Expand4((v >> 4) & 15u), Expand4(v & 15u), Expand3((v >> 12) & 7u));
}

void FromIA8(u16 v, u8* p)
{
    const u8 i = static_cast<u8>(v), a = static_cast<u8>(v >> 8);
    Put(p, i, i, i, a);
}

void FromPalette(const gxTlut* pTlut, u32 index, u8* p)
{
    // A missing palette or an index past its end gives transparent black instead of reading
    // outside the table.
    if (pTlut == nullptr || index >= pTlut->m_count) {
        Put(p, 0, 0, 0, 0);
        return;
    }
    const u16 v = BE16(pTlut->m_data + 2 * index);
    switch (pTlut->m_format) {
    case GX_TL_IA8: FromIA8(v, p); break;
    case GX_TL_RGB565: From565(v, p); break;
    default: From5A3(v, p); break;
    }
}

// One 4 × 4 block of the compressed format: two RGB565 end colours and sixteen 2-bit indices, row by row,
// leftmost texel in the high bits.
void DecodeCmprBlock(const u8* pBlock, u8 out[16][4])
{
    const u16 c0 = BE16(pBlock), c1 = BE16(pBlock + 2);
    u8 colours[4][4];
    From565(c0, colours[0]);
    From565(c1, colours[1]);
    for (int ch = 0; ch < 3; ++ch) {
        const u32 a = colours[0][ch], b = colours[1][ch];
        // The order of the raw 16-bit end colours picks the mode. With red ends of 255 and 0, c0 >
        // c1 gives 170 and 85; otherwise the third colour is the mean, 127, and the fourth is
        // transparent black.
        if (c0 > c1) {
            colours[2][ch] = static_cast<u8>((2 * a + b) / 3);
            colours[3][ch] = static_cast<u8>((a + 2 * b) / 3);
        } else {
            colours[2][ch] = static_cast<u8>((a + b) / 2);
            colours[3][ch] = 0;
        }
    }
    colours[2][3] = 255;
    colours[3][3] = c0 > c1 ? 255 : 0;
    for (int row = 0; row < 4; ++row) {
        const u8 bits = pBlock[4 + row];
        for (int col = 0; col < 4; ++col) {
            // The shift runs 6, 4, 2, 0 across the row, so a byte of 0x1B yields indices 0, 1, 2,
            // 3.
            const u32 index = (bits >> (6 - 2 * col)) & 3u;
            std::copy(colours[index], colours[index] + 4, out[row * 4 + col]);
        }
    }
}

// Decodes texel (col, row) of the tile at `pTile` into `p`.
void DecodeTexel(u32 format, const u8* pTile, u32 col, u32 row, const gxTlut* pTlut, u8* p)
{
    switch (format) {
    case GX_TF_I4:
    case GX_TF_C4: {
        // Two texels share a byte, the left one in the high half: row 1, column 3 is in the low
        // half of byte 5.
        const u8 byte = pTile[(row * 8 + col) / 2];
        const u32 v = col & 1u ? byte & 15u : byte >> 4;
        if (format == GX_TF_C4) {
            FromPalette(pTlut, v, p);
        } else {
            const u8 i = Expand4(v);
            Put(p, i, i, i, i);
        }
        break;
    }
    case GX_TF_I8: {
        const u8 i = pTile[row * 8 + col];
        Put(p, i, i, i, i);
        break;
    }
    case GX_TF_IA4: {
        const u8 byte = pTile[row * 8 + col];
        const u8 i = Expand4(byte & 15u);
        Put(p, i, i, i, Expand4(byte >> 4));
        break;
    }
    case GX_TF_C8: FromPalette(pTlut, pTile[row * 8 + col], p); break;
    case GX_TF_IA8: FromIA8(BE16(pTile + 2 * (row * 4 + col)), p); break;
    case GX_TF_RGB565: From565(BE16(pTile + 2 * (row * 4 + col)), p); break;
    case GX_TF_RGB5A3: From5A3(BE16(pTile + 2 * (row * 4 + col)), p); break;
    case GX_TF_RGBA8: {
        // Alpha and red in the tile's first 32 bytes, green and blue in the second.
        const u32 i = 2 * (row * 4 + col);
        // For row 1, column 2, i is 12: alpha is byte 12, red 13, green 44 and blue 45.
        Put(p, pTile[i + 1], pTile[32 + i], pTile[32 + i + 1], pTile[i]);
        break;
    }
    default: break;
    }
}

} // namespace

// Counts whole tiles, rounding both sides up: a 10 × 10 GX_TF_I8 level takes 2 × 3 tiles of 32
// bytes, 192 in all.
u32 gxTexLevelSize(u32 format, u32 width, u32 height)
{
    Layout l;
    if (!GetLayout(format, &l))
        return 0;
    return (width + l.m_tileW - 1) / l.m_tileW * ((height + l.m_tileH - 1) / l.m_tileH) * l.m_tileBytes;
}

// Counts texels without padding to whole tiles, unlike gxTexLevelSize: 10 × 10 GX_TF_I8 with two
// levels is 100 + 25 = 125 bytes. A side that has halved to zero adds nothing more.
u32 gxTexByteSize(u32 format, u32 width, u32 height, u32 levels)
{
    Layout l;
    if (!GetLayout(format, &l))
        return 0;
    // Bits a texel: 32 bytes a tile.
    const u64 bits = l.m_tileBytes * 8u / (l.m_tileW * l.m_tileH);
    u64 total = 0;
    for (u32 i = 0; i < levels; ++i) {
        // Whole bytes a row: a 4-bit row of odd width drops its last half byte.
        total += static_cast<u64>(width) * bits / 8 * height;
        width /= 2;
        height /= 2;
    }
    // The sum is kept in 64 bits and capped, so a huge texture reports the largest u32 instead of
    // wrapping to a small size.
    return static_cast<u32>(std::min<u64>(total, 0xFFFFFFFFu));
}

// Counts the leading levels that fit whole in byteSize, padding included. For 8 × 8 GX_TF_I8 the
// levels take 64 and 32 bytes, so 80 bytes hold one. It also stops once either side halves to
// zero.
u32 gxTexLevelsWithin(u32 format, u32 width, u32 height, u32 wanted, u32 byteSize)
{
    u64 used = 0;
    u32 levels = 0;
    while (levels < wanted && width > 0 && height > 0) {
        used += gxTexLevelSize(format, width, height);
        if (used > byteSize)
            break;
        ++levels;
        width /= 2;
        height /= 2;
    }
    return levels;
}

// pRgba must have room for width × height × 4 bytes. A short source is not a failure: the call
// still returns true.
bool gxDecodeTexLevel(u32 format, const u8* pSrc, size_t srcBytes, u32 width, u32 height, const gxTlut* pTlut,
                      u8* pRgba)
{
    Layout l;
    if (!GetLayout(format, &l) || pSrc == nullptr)
        return false;
    const u32 tilesX = (width + l.m_tileW - 1) / l.m_tileW;
    const u32 tilesY = (height + l.m_tileH - 1) / l.m_tileH;
    // As large as the biggest tile GetLayout gives, the 64 bytes of GX_TF_RGBA8; a format with
    // larger tiles would need more.
    u8 partial[64];
    for (u32 ty = 0; ty < tilesY; ++ty) {
        for (u32 tx = 0; tx < tilesX; ++tx) {
            const size_t at = (static_cast<size_t>(ty) * tilesX + tx) * l.m_tileBytes;
            const u8* pTile = pSrc + at;
            if (at + l.m_tileBytes > srcBytes) {
                // A tile that runs past the texels given: what is missing reads as zero.
                std::fill(partial, partial + l.m_tileBytes, 0);
                if (at < srcBytes)
                    std::copy(pSrc + at, pSrc + srcBytes, partial);
                pTile = partial;
            }
            u8 cmpr[4][16][4];
            if (format == GX_TF_CMPR) {
                // Four blocks: top left, top right, bottom left, bottom right.
                for (int b = 0; b < 4; ++b)
                    DecodeCmprBlock(pTile + 8 * b, cmpr[b]);
            }
            for (u32 row = 0; row < l.m_tileH; ++row) {
                for (u32 col = 0; col < l.m_tileW; ++col) {
                    const u32 x = tx * l.m_tileW + col, y = ty * l.m_tileH + row;
                    // Edge tiles reach past the image when its sides are not multiples of the
                    // tile. Writing those texels would spill into the next row or beyond the
                    // buffer.
                    if (x >= width || y >= height)
                        continue;
                    u8* p = pRgba + (static_cast<size_t>(y) * width + x) * 4;
                    if (format == GX_TF_CMPR) {
                        // Picks the 4 × 4 block, then the texel inside it: row 5, column 6 is
                        // block 3, texel 6.
                        const u8* c = cmpr[(row / 4) * 2 + col / 4][(row % 4) * 4 + col % 4];
                        std::copy(c, c + 4, p);
                    } else {
                        DecodeTexel(format, pTile, col, row, pTlut, p);
                    }
                }
            }
        }
    }
    return true;
}
