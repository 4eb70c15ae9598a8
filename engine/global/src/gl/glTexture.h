// Textures by name.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// The texture handle for a name (its name hash).
u32 glGetTexture(const char* name);
// True when the texture is resident. No texture bundles load yet, so nothing is resident.
bool glTextureLoad(u32 handle);

enum eGLTextureType { GLTT_Diffuse = 0, GLTT_Num = 8 };

// Size of the texture last loaded.
u32 glTextureGetWidth();
u32 glTextureGetHeight();
// The texture that primitives attached next use in a slot.
void glSetCurrentTexture(u32 handle, eGLTextureType type);
