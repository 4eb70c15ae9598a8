// Linear-to-tiled texel conversion.
#include "engine/qorra/src/glPlat/glxSwizzle.h"

#include "engine/qorra/src/glPlat/glxTexture.h"

#include <cstring>

// Rearranges linear texels into tiles, with one loop for each texel size. The source offset is
// worked out from the tile and row, while the output pointer just runs forward. The divisions drop
// a partial tile at the right or bottom edge.
void QxSwizzle(void* dest, const void* source, u16 width, u16 height, u32 format, bool swapBytes)
{
    u8* out = static_cast<u8*>(dest);
    const u8* in = static_cast<const u8*>(source);
    switch (format) {
    case GXTex_RGBA8:
        for (u32 ty = 0; ty < height / 4u; ++ty) {
            for (u32 tx = 0; tx < width / 4u; ++tx, out += 64) {
                for (u32 r = 0; r < 4; ++r) {
                    for (u32 c = 0; c < 4; ++c) {
                        const u8* p = in + ((ty * 4 + r) * width + tx * 4 + c) * 4;
                        // The two halves of a tile are 32 bytes apart. The texel at row 1, column
                        // 2 gives i = 12, so alpha and red go to bytes 12 and 13, green and blue
                        // to 44 and 45.
                        const u32 i = 2 * (r * 4 + c);
                        out[i] = p[3];
                        out[i + 1] = p[0];
                        out[32 + i] = p[1];
                        out[32 + i + 1] = p[2];
                    }
                }
            }
        }
        break;
    case GXTex_RGB565:
    case GXTex_RGB5A3:
    case GXTex_IA8: {
        u8* start = out;
        for (u32 ty = 0; ty < height / 4u; ++ty)
            for (u32 tx = 0; tx < width / 4u; ++tx)
                for (u32 r = 0; r < 4; ++r, out += 8)
                    std::memcpy(out, in + ((ty * 4 + r) * width + tx * 4) * 2, 8);
        if (swapBytes) {
            // The swap covers width × height × 2 bytes of output, which equals what the loops
            // wrote only when both sides are whole tiles.
            for (u8* p = start; p < start + static_cast<size_t>(width) * height * 2; p += 2) {
                const u8 t = p[0];
                p[0] = p[1];
                p[1] = t;
            }
        }
        break;
    }
    case GXTex_I8:
    case GXTex_A8:
    case GXTex_CI8:
        for (u32 ty = 0; ty < height / 4u; ++ty)
            for (u32 tx = 0; tx < width / 8u; ++tx)
                for (u32 r = 0; r < 4; ++r, out += 8)
                    std::memcpy(out, in + (ty * 4 + r) * width + tx * 8, 8);
        break;
    default: break; // CMPR and I4 come tiled
    }
}
