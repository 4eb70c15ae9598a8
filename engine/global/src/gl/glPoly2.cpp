// 2-D polygon stand-in: records attachments.
#include "engine/global/src/gl/glPoly2.h"

#include "engine/global/src/gl/glRasterState.h"

namespace {

constexpr u32 MAX_RECORDED = 64;
glPoly2Attachment s_attached[MAX_RECORDED];
u32 s_count = 0;

} // namespace

void glPoly2::Attach(int view, int order, u32*, u32 flags) const
{
    if (s_count < MAX_RECORDED) {
        glPoly2Attachment& a = s_attached[s_count];
        a.poly = *this;
        a.view = view;
        a.order = order;
        a.flags = flags;
        a.rasterState = glGetCurrentRasterState();
    }
    ++s_count;
}

u32 glPoly2AttachedCount()
{
    return s_count;
}

const glPoly2Attachment* glPoly2GetAttached(u32 index)
{
    return index < s_count && index < MAX_RECORDED ? &s_attached[index] : nullptr;
}

void glPoly2ClearAttached()
{
    s_count = 0;
}
