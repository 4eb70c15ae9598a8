// The data tools' own texel encoders: plain RGBA8 pixels into the nine texture formats of a texture record, in
// GX's tiled big-endian layout, every mip level made by a 2 x 2 box filter. Kept apart from the engine's
// swizzler and the platform's decoders so that each checks the other.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/qorra/src/glPlat/glxTexture.h" // eGXTextureFormat, the values a record stores

#include <string>
#include <vector>

// "RGB565", "CMPR", ... (case-sensitive); false for an unknown name.
bool GlTexFormatFromName(const std::string& name, u32* pFormat);
const char* GlTexFormatName(u32 format);

// Texel bytes of all levels: per level height x row bytes (4-bit formats half a byte a texel), width and height
// halved (rounded down) from one level to the next. 0 for an unknown format.
u32 GlTexelBytes(u32 format, u32 width, u32 height, u32 levels);

// Encodes `rgba` (width x height pixels, rows from the top, bytes R, G, B, A) into `levels` levels. Width and
// height must be multiples of the format's tile (8 for one- and half-byte formats, 4 otherwise); levels smaller
// than a tile are cut to their GlTexelBytes share. CI8 also builds the palette (RGB5A3 entries, at most 256
// distinct colours; others take the nearest entry). Returns false, with the reason in *pError, on bad input.
bool EncodeTexels(u32 format, u32 width, u32 height, u32 levels, const std::vector<u8>& rgba, std::vector<u8>* pTexels,
                  std::vector<u16>* pPalette, std::string* pError);

// Pixel packers shared by the encoder and the tests.
u16 PackRGB565(u8 r, u8 g, u8 b);
u16 PackRGB5A3(u8 r, u8 g, u8 b, u8 a);
