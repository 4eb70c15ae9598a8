// Packet modifiers.
#include "engine/global/src/gl/glModify.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/gl/glModel.h"

namespace {
// Keeps a small ordered table of packet rewrites and applies it to a frame copy of a packet. The
// count alone decides which entries are live; clearing lowers it and leaves the old entries in
// place. Mappings run in the order they were added, so when two write the same field the later one
// wins.
GLModifier glModifier[GL_MAX_MODIFIERS] = {};
u32 glNumModifiers = 0;
} // namespace

void gl_ModifyAddMapping(eGLModifier type, u32 willBe)
{
    gl_ModifyAddMapping(type, 0xFFFFFFFFu, willBe);
}

void gl_ModifyAddMapping(eGLModifier type, u32 was, u32 willBe)
{
    if (glNumModifiers >= GL_MAX_MODIFIERS) {
        zkPrintf("Error: packet modifier table is full (%u mappings); the mapping is not added\n",
                 GL_MAX_MODIFIERS);
        return;
    }
    glModifier[glNumModifiers++] = GLModifier{type, was, willBe};
}

void gl_ModifyClearLastMapping()
{
    if (glNumModifiers > 0)
        --glNumModifiers;
}

void gl_ModifyClearMappings()
{
    glNumModifiers = 0;
}

u32 gl_ModifyGetNum()
{
    return glNumModifiers;
}

const GLModifier& gl_ModifyGetMapping(u32 index)
{
    // An index out of range gets a mapping of type GLMod_Num, which no case in gl_Modify acts on.
    static const GLModifier none = {GLMod_Num, 0xFFFFFFFFu, 0xFFFFFFFFu};
    return index < glNumModifiers ? glModifier[index] : none;
}

glModelPacket* gl_Modify(const glModelPacket* packet)
{
    glModelPacket* copy = nullptr;
    for (u32 i = 0; i < glNumModifiers; ++i) {
        const GLModifier& m = glModifier[i];
        bool applies = false;
        switch (m.type) {
        case GLMod_Program:
            applies = packet->state.program == m.was;
            break;
        case GLMod_DiffuseTex:
            // The test reads the source packet, so mappings do not chain: with 5 to 7 followed by
            // 7 to 9, a packet with texture 5 ends up with 7.
            applies = m.was == 0xFFFFFFFFu || m.was == packet->state.texture[GLTT_Diffuse];
            break;
        case GLMod_GlossTex:
        case GLMod_TextureMask:
            applies = true;
            break;
        default:
            break;
        }
        if (!applies)
            continue;
        // The copy is made at the first mapping that applies, so untouched packets cost no frame
        // memory. Null also comes back when that memory was not had.
        if (copy == nullptr) {
            copy = static_cast<glModelPacket*>(glFrameAlloc(sizeof(glModelPacket), GLM_Header));
            if (copy == nullptr)
                return nullptr;
            *copy = *packet;
        }
        switch (m.type) {
        case GLMod_Program:
            copy->state.program = m.willBe;
            break;
        case GLMod_DiffuseTex:
            copy->state.texture[GLTT_Diffuse] = m.willBe;
            copy->state.texconfig |= GLTT_Diffuse_bit;
            break;
        case GLMod_GlossTex:
            copy->state.texture[GLTT_Gloss] = m.willBe;
            copy->state.texconfig |= GLTT_Gloss_bit;
            break;
        default:
            // Keeps only the texture slots whose bits are in the mask: 0x07 masked with 0x05
            // leaves 0x05. A texture mapping later in the table can switch its slot on again.
            copy->state.texconfig &= static_cast<u8>(m.willBe & 0xFFu);
            break;
        }
    }
    return copy;
}
