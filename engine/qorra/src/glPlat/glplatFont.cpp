// The font texture: the row-by-row image tiled into the graphics processor's 4 x 4 texel blocks.
#include "engine/qorra/src/glPlat/glplatFont.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "engine/qorra/src/glPlat/glxTexture.h"

#include <cstring>

namespace {

constexpr u32 kTile = 4;      // texels a side of one RGB5A3 block
constexpr u32 kTexelBytes = 2;

GXTexObj s_fontTex = {};
u32 s_fontHash = 0xFFFFFFFFu;

} // namespace

bool glplatCreateFont(u32 width, u32 height, const u8* pixels, u32 textureHash)
{
    if (pixels == nullptr || width == 0 || height == 0 || width % kTile != 0 || height % kTile != 0 ||
        width > 1024 || height > 1024) {
        zkPrintf("Error: font texture of %u x %u texels not made\n", width, height);
        return false;
    }
    auto* texels = static_cast<u8*>(glplatResourceAlloc(width * height * kTexelBytes, GLM_TextureData));
    u8* out = texels;
    for (u32 ty = 0; ty < height; ty += kTile)
        for (u32 tx = 0; tx < width; tx += kTile)
            for (u32 row = 0; row < kTile; ++row) {
                std::memcpy(out, pixels + ((ty + row) * width + tx) * kTexelBytes, kTile * kTexelBytes);
                out += kTile * kTexelBytes;
            }
    GXInitTexObj(&s_fontTex, texels, static_cast<u16>(width), static_cast<u16>(height), GX_TF_RGB5A3, GX_CLAMP,
                 GX_CLAMP, false);
    s_fontHash = textureHash;
    // Text packets find the font in the texture table like any other texture.
    if (PlatTexture* t = glx_CreatePlatTexture()) {
        t->CreateWithMemory(static_cast<u16>(width), static_cast<u16>(height), GXTex_RGB5A3, 1, texels);
        t->Prepare();
        glx_AddTex(textureHash, t);
    }
    return true;
}

const GXTexObj& glx_GetFontTexObj()
{
    return s_fontTex;
}

u32 glx_GetFontTexHash()
{
    return s_fontHash;
}
