// Packet modifiers: mappings that rewrite packets while they are attached to texture-sorted views (a debug view
// that whitens every diffuse texture, a character's swapped texture). The table holds six mappings.
#pragma once

#include "engine/global/src/core/zkTypes.h"

struct glModelPacket;

enum eGLModifier { GLMod_Program = 0, GLMod_DiffuseTex = 1, GLMod_GlossTex = 2, GLMod_TextureMask = 3, GLMod_Num = 4 };

// `was` 0xFFFFFFFF means any value.
struct GLModifier {
    eGLModifier type;
    u32 was;
    u32 willBe;
};

constexpr u32 GL_MAX_MODIFIERS = 6;

// Appends a mapping; a seventh is refused with an "Error: " line.
void gl_ModifyAddMapping(eGLModifier type, u32 willBe);
void gl_ModifyAddMapping(eGLModifier type, u32 was, u32 willBe);
// Removes the last mapping (none when the table is empty), or all of them.
void gl_ModifyClearLastMapping();
void gl_ModifyClearMappings();
u32 gl_ModifyGetNum();
const GLModifier& gl_ModifyGetMapping(u32 index);
// A frame copy of the packet with every mapping that applies written into it, or null when none applies.
// Mappings compare against the packet passed in, never against the copy.
glModelPacket* gl_Modify(const glModelPacket* packet);
