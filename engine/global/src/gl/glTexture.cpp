// Texture stand-in: a short list of resident textures and the current texture state.
#include "engine/global/src/gl/glTexture.h"

#include "engine/global/src/core/zkString.h"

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
u32 s_current[GLTT_Num] = {};
u32 s_workingState = 0;
u64 s_currentState = 0;

} // namespace

u32 glGetTexture(const char* name)
{
    return zkStringHash(name);
}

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

void glSetCurrentTexture(u32 handle, eGLTextureType type)
{
    if (type < GLTT_Num)
        s_current[type] = handle;
}

u32 glGetCurrentTexture(eGLTextureType type)
{
    return type < GLTT_Num ? s_current[type] : 0;
}

void glSetTextureState(eGLTextureState field, u32 value)
{
    if (field == GLTS_DiffuseWrap)
        s_workingState = value;
}

u64 glHandleizeTextureState()
{
    return s_workingState;
}

void glSetCurrentTextureState(u64 handle)
{
    s_currentState = handle;
}

u64 glGetCurrentTextureState()
{
    return s_currentState;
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
