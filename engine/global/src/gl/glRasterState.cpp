// Raster state word stand-in.
#include "engine/global/src/gl/glRasterState.h"

namespace {

struct Field {
    u32 start;
    u32 width;
};

constexpr Field fields[GLS_Num] = {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 8}, {13, 3}, {16, 2}, {18, 2}, {20, 1}, {21, 1}};

u32 s_working = GL_DEFAULT_RASTER_STATE;
u32 s_current = GL_DEFAULT_RASTER_STATE;

u32 Mask(eGLState field)
{
    return ((1u << fields[field].width) - 1u) << fields[field].start;
}

} // namespace

u32 glGetRasterState(u32 word, eGLState field)
{
    if (static_cast<u32>(field) >= static_cast<u32>(GLS_Num))
        return 0;
    return (word & Mask(field)) >> fields[field].start;
}

u32 glGetRasterState(eGLState field)
{
    return glGetRasterState(s_working, field);
}

u32 glSetRasterState(eGLState field, u32 value)
{
    if (static_cast<u32>(field) >= static_cast<u32>(GLS_Num))
        return 0;
    const u32 previous = glGetRasterState(field);
    s_working = (s_working & ~Mask(field)) | ((value << fields[field].start) & Mask(field));
    return previous;
}

u32 glHandleizeRasterState()
{
    return s_working;
}

u32 glSetCurrentRasterState(u32 handle)
{
    const u32 previous = s_current;
    s_current = handle;
    return previous;
}

u32 glGetCurrentRasterState()
{
    return s_current;
}

void glSetDefaultState(bool depth)
{
    s_working = GL_DEFAULT_RASTER_STATE;
    if (depth) {
        glSetRasterState(GLS_DepthTest, 1);
        glSetRasterState(GLS_DepthWrite, 1);
    }
    s_current = s_working;
}
