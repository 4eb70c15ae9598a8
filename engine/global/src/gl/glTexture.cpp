// Texture table stand-in: a short list of resident textures.
#include "engine/global/src/gl/glTexture.h"

namespace {

struct Resident {
    u32 handle = 0;
    u32 width = 0;
    u32 height = 0;
};
constexpr u32 kMaxResident = 16;
Resident s_resident[kMaxResident];
u32 s_lastWidth = 0;
u32 s_lastHeight = 0;

} // namespace

bool glTextureLoad(u32 handle)
{
    for (const Resident& r : s_resident) {
        if (r.width != 0 && r.handle == handle) {
            s_lastWidth = r.width;
            s_lastHeight = r.height;
            return true;
        }
    }
    return false;
}

u32 glTextureGetWidth()
{
    return s_lastWidth;
}

u32 glTextureGetHeight()
{
    return s_lastHeight;
}

void glTextureSetResident(u32 handle, u32 width, u32 height)
{
    for (Resident& r : s_resident) {
        if (r.width != 0 && r.handle == handle) {
            r = {handle, width, height};
            return;
        }
    }
    if (width == 0)
        return;
    for (Resident& r : s_resident) {
        if (r.width == 0) {
            r = {handle, width, height};
            return;
        }
    }
}
