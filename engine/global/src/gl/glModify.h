// Modifications applied to packets while they are attached (debug texture views).
#pragma once

#include "engine/global/src/core/zkTypes.h"

enum eGLModifier { GLMod_DiffuseTex = 0, GLMod_TextureMask = 1, GLMod_Num = 2 };

// Texture map bits of GLMod_TextureMask.
enum : u32 {
    GLTM_Diffuse = 0x1,
    GLTM_Detail = 0x2,
    GLTM_Shadow = 0x4,
    GLTM_SelfIllum = 0x8,
    GLTM_Gloss = 0x10,
    GLTM_All = 0xFFFFFFFFu
};

// From now on packets are modified while attached: GLMod_DiffuseTex replaces the diffuse texture by the handle
// given, GLMod_TextureMask keeps only the texture maps whose bits are given.
void gl_ModifyAddMapping(eGLModifier modifier, u32 value);
// Ends all modifications.
void gl_ModifyClearMappings();
// The mapping in force for a modifier, or false (tests).
bool gl_ModifyGetMapping(eGLModifier modifier, u32& value);
