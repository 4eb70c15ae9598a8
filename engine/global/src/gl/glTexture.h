// Textures by name, the texture state of primitives attached next. (Stand-in: no texture bundles load yet, so a
// texture is resident only when a test says so.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

// The texture handle for a name (its name hash).
u32 glGetTexture(const char* name);
// True when the texture is resident (loading it if needed); its size becomes the one glTextureGetWidth and
// glTextureGetHeight report.
bool glTextureLoad(u32 handle);
// Size of the texture last loaded.
u32 glTextureGetWidth();
u32 glTextureGetHeight();

enum eGLTextureType { GLTT_Diffuse = 0, GLTT_Num = 8 };
// The texture that primitives attached next use in a slot.
void glSetCurrentTexture(u32 handle, eGLTextureType type);
u32 glGetCurrentTexture(eGLTextureType type);

enum eGLTextureState { GLTS_DiffuseWrap = 0, GLTS_Num = 1 };
// One field of the working texture state; the working state as a handle; the handle primitives use next.
void glSetTextureState(eGLTextureState field, u32 value);
u64 glHandleizeTextureState();
void glSetCurrentTextureState(u64 handle);
u64 glGetCurrentTextureState();

// Tests: makes a texture resident with a size (a zero size removes it).
void glTextureSetResident(u32 handle, u32 width, u32 height);
