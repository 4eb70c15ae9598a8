// Packet modification stand-in.
#include "engine/global/src/gl/glModify.h"

namespace {
bool s_active[GLMod_Num] = {};
u32 s_values[GLMod_Num] = {};
} // namespace

void gl_ModifyAddMapping(eGLModifier modifier, u32 value)
{
    if (modifier < GLMod_Num) {
        s_active[modifier] = true;
        s_values[modifier] = value;
    }
}

void gl_ModifyClearMappings()
{
    for (bool& a : s_active)
        a = false;
}

bool gl_ModifyGetMapping(eGLModifier modifier, u32& value)
{
    if (modifier >= GLMod_Num || !s_active[modifier])
        return false;
    value = s_values[modifier];
    return true;
}
