// The back end's font texture, made in code from an image in memory.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "platform/gx/GX.h"

// Makes a `width` x `height` RGB5A3 texture (texels 16-bit big-endian, row by row; both sizes multiples of 4)
// under the texture hash, its texels tiled into resource memory. False for a size that is not.
bool glplatCreateFont(u32 width, u32 height, const u8* pixels, u32 textureHash);
// The font texture's object and hash (the hash is 0xFFFFFFFF before a font was made).
const GXTexObj& glx_GetFontTexObj();
u32 glx_GetFontTexHash();
