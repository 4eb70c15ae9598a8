// The texture table as the front end sees it: whether a texture is resident and its size. (Stand-in: no
// texture bundles load yet, so a texture is resident only when a test says so.) Texture handles and the
// current textures are render state (glRasterState.h).
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/glRasterState.h"

// True when the texture is resident (loading it if needed); its size becomes the one glTextureGetWidth and
// glTextureGetHeight report.
bool glTextureLoad(u32 handle);
// Size of the texture last loaded.
u32 glTextureGetWidth();
u32 glTextureGetHeight();

// Tests: makes a texture resident with a size (a zero size removes it).
void glTextureSetResident(u32 handle, u32 width, u32 height);
