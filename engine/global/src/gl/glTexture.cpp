// The front end's texture queries, answered by the back end's texture table.
#include "engine/global/src/gl/glTexture.h"

#include "engine/qorra/src/glPlat/glxTexture.h"

// Forwards each call unchanged to the back end's texture table and keeps no state here; a load
// chooses the texture that the width, height and bit queries describe, so it has to come first.
bool glTextureLoad(u32 handle)
{
    return glplatTextureLoad(handle);
}

u32 glTextureGetWidth()
{
    return glplatTextureGetWidth();
}

u32 glTextureGetHeight()
{
    return glplatTextureGetHeight();
}

u32 glTextureGetNumBits(u32 channel)
{
    return glplatTextureGetNumBits(channel);
}

bool glTextureAdd(u32 handle, const void* record, u32 size)
{
    return glplatTextureAdd(handle, record, size);
}

bool glTextureReplace(u32 handle, const void* record, u32 size)
{
    return glplatTextureReplace(handle, record, size);
}
