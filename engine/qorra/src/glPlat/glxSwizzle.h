// The texel swizzler: linear pixels into GX's tiled layouts, for textures made in memory.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Level 0 of `source` (rows from the top, the format's texel bytes) into tiles at `dest`: 4 x 4 tiles of 64
// bytes for 4-byte texels (alpha and red in the first 32 bytes, green and blue in the second), 4 x 4 tiles of
// 32 bytes for 2-byte texels (each 16-bit value then byte-swapped when `swapBytes`), 8 x 4 tiles for 1-byte
// texels. Half-byte formats (CMPR, I4) come tiled already: nothing is written. Width and height must be whole
// tiles.
void QxSwizzle(void* dest, const void* source, u16 width, u16 height, u32 format, bool swapBytes);
