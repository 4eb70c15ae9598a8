// The debug text rectangle.
#include "global/src/debug/DrawTextRectangle.h"

#include "engine/global/src/gl/glFont.h"
#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glRasterState.h"

namespace {

constexpr float GROW_BORDER = 8.0f; // screen units
constexpr u32 ATTACH_ALL = 0xFFFFFFFFu;

} // namespace

void DrawTextRectangle(int view, float x0, float y0, float x1, float y1, float z, const zkColour& colour, bool grow)
{
    glFontVirtualPosToScreenCoordPos(x0, y0, x0, y0);
    glFontVirtualPosToScreenCoordPos(x1, y1, x1, y1);
    if (grow) {
        x0 -= GROW_BORDER;
        y0 -= GROW_BORDER;
        x1 += GROW_BORDER;
        y1 += GROW_BORDER;
    }
    const float w = x1 - x0;
    const float h = y1 - y0;

    glSetDefaultState(false);
    if (colour.c[3] != 255) {
        glSetRasterState(GLS_AlphaBlend, 1);
        glSetRasterState(GLS_AlphaTest, 1);
        glSetRasterState(GLS_AlphaTestRef, 0);
        glSetCurrentRasterState(glHandleizeRasterState());
    }

    glPoly2 poly;
    poly.pos[0] = {x0, y0};
    poly.pos[1] = {x0, y0 + h};
    poly.pos[2] = {x0 + w, y0 + h};
    poly.pos[3] = {x0 + w, y0};
    for (zkColour& c : poly.c)
        c = colour;
    poly.z = z;
    poly.Attach(view, 0, nullptr, ATTACH_ALL);
}
