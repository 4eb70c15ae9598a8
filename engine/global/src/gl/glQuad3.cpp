// 3-D quad stand-in.
#include "engine/global/src/gl/glQuad3.h"

namespace {
u32 s_attached[GLV_Num] = {};
}

void glQuad3::SetColour(u8 r, u8 g, u8 b, u8 a)
{
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
}

void glQuad3::Attach(eGLView view, int, bool)
{
    if (view >= 0 && view < GLV_Num)
        ++s_attached[view];
}

u32 glQuad3AttachedCount(eGLView view)
{
    return view >= 0 && view < GLV_Num ? s_attached[view] : 0;
}

void glQuad3ClearAttached()
{
    for (u32& n : s_attached)
        n = 0;
}
