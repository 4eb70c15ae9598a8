// Texture handles.
#include "engine/global/src/gl/glTexture.h"

#include "engine/global/src/core/zkString.h"

u32 glGetTexture(const char* name)
{
    return zkStringHash(name);
}

bool glTextureLoad(u32)
{
    return false;
}

u32 glTextureGetWidth()
{
    return 0;
}

u32 glTextureGetHeight()
{
    return 0;
}

void glSetCurrentTexture(u32, eGLTextureType)
{
}
