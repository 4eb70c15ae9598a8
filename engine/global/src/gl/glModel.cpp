// Model packet stand-in.
#include "engine/global/src/gl/glModel.h"

namespace {
u32 s_attached = 0;
}

void glUserAttach(const void* userData, glModelPacket* packet, bool)
{
    if (packet != nullptr)
        packet->mpUserData = userData;
    ++s_attached;
}

u32 glUserAttachCount()
{
    return s_attached;
}

void glUserAttachClear()
{
    s_attached = 0;
}
