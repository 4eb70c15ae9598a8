// Private to the GX layer: GX's tiled big-endian texel layouts turned into plain RGBA8 rows, and the sizes of
// mip levels in those layouts.
#pragma once

#include "platform/base/PlatformTypes.h"

#include <cstddef>
#include <vector>

struct gxTlut;

// Texel bytes of one level: whole tiles (8 × 8 texels for 4-bit formats, 8 × 4 for 8-bit, 4 × 4 otherwise; 32
// bytes a tile, 64 for RGBA8). 0 for a format this layer cannot sample.
u32 gxTexLevelSize(u32 format, u32 width, u32 height);

// Bytes of `levels` levels as stored by the data tools: per level height × row bytes (4-bit formats half a byte
// a texel, rounded down), the size halving (rounded down) from level to level. The texels a texture object owns.
u32 gxTexByteSize(u32 format, u32 width, u32 height, u32 levels);

// How many levels (at most `wanted`) lie wholly, as whole tiles, within `byteSize` bytes; the smaller levels of
// compressed and 4-bit textures take a whole tile each and may not fit.
u32 gxTexLevelsWithin(u32 format, u32 width, u32 height, u32 wanted, u32 byteSize);

// Decodes one level at `pSrc` into width × height texels, rows from the top, each four bytes R, G, B, A. The
// level's tiles take gxTexLevelSize bytes; only `srcBytes` of them are read, the rest of a tile reads as zero
// (a texture smaller than one tile owns fewer bytes than the tile). Intensity formats give (I, I, I, I);
// colour-index formats read `pTlut` (indices past its entries give transparent black). False (and nothing
// written) for a format that cannot be sampled.
bool gxDecodeTexLevel(u32 format, const u8* pSrc, size_t srcBytes, u32 width, u32 height, const gxTlut* pTlut,
                      u8* pRgba);
