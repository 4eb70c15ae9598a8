// The texture table as the front end sees it: whether a texture is resident, its size and its bits per
// channel. The table itself is the back end's (glxTexture.h). Texture handles and the current textures are
// render state (glRasterState.h).
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/glRasterState.h"

// True when the texture is in the table; its size and bits become the ones the queries below report (all zero
// after a miss).
bool glTextureLoad(u32 handle);
// Size of the texture last loaded.
u32 glTextureGetWidth();
u32 glTextureGetHeight();
// Bits of channel 0-3 (red or intensity, green, blue, alpha) of the texture last loaded.
u32 glTextureGetNumBits(u32 channel);

// A texture record (header, texels, palette; the layout of a texture bundle's records) of `size` bytes entered
// under the handle at the current resource level; the record is copied. False ("Error: ") for a damaged record.
bool glTextureAdd(u32 handle, const void* record, u32 size);
// Overwrites the texels and palette of the texture under the handle; false ("Error: ") when there is none or the
// record differs in format, size or levels.
bool glTextureReplace(u32 handle, const void* record, u32 size);
