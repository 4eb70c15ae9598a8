// Textures by name.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// The texture handle for a name (its name hash).
u32 glGetTexture(const char* name);
// True when the texture is resident. No texture bundles load yet, so nothing is resident.
bool glTextureLoad(u32 handle);
