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

void glPoly2::SetupRectangle(float x, float y, float w, float h, float depth)
{
    const float xs[4] = {x, x + w, x + w, x};
    const float ys[4] = {y, y, y + h, y + h};
    const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        pos[i] = {xs[i], ys[i]};
        uv[i] = {us[i], vs[i]};
    }
    z = depth;
}

void glPoly2::SetColour(const zkColour& colour)
{
    for (zkColour& corner : c)
        corner = colour;
}

void glPoly2::FullCoverage(const zkColour& colour, float depth)
{
    SetupRectangle(0.0f, 0.0f, 640.0f, 480.0f, depth);
    SetColour(colour);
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
