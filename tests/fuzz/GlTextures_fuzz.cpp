// Fuzz target for texture bundles: the input is installed from memory as a bundle, then every texture of it is
// looked up. Nothing may crash, read outside the input or leak.
#include "GlFiles_fuzz.h"
#include "engine/qorra/src/glPlat/glxTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GlFuzzLoad(data, size, [](void* block, u32 n) {
        if (!glxParseTextureBundle(block, n) || n < 32)
            return;
        const u8* p = static_cast<const u8*>(block);
        const u32 count = (u32(p[4]) << 24) | (u32(p[5]) << 16) | (u32(p[6]) << 8) | p[7];
        for (u32 i = 0; i < count && 32 + 16ull * (i + 1) <= n; ++i) {
            const u8* e = p + 32 + 16 * i;
            glplatTextureLoad((u32(e[0]) << 24) | (u32(e[1]) << 16) | (u32(e[2]) << 8) | e[3]);
        }
    });
    return 0;
}
