// The debug text rectangle.
#include "global/src/debug/DrawTextRectangle.h"

#include "engine/global/src/gl/glFont.h"
#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glRasterState.h"

namespace {

constexpr float GROW_BORDER = 8.0f; // screen units
constexpr u32 DEFAULT_PROGRAM = 0xFFFFFFFFu;

} // namespace

void DrawTextRectangle(int view, float x0, float y0, float x1, float y1, float z, const zkColour& colour, bool grow)
{
    glFontVirtualPosToScreenCoordPos(x0, y0, x0, y0);
    glFontVirtualPosToScreenCoordPos(x1, y1, x1, y1);
    // The border is added after the conversion, so it is measured in screen units: 100 by 20 grows
    // to 116 by 36.
    if (grow) {
        x0 -= GROW_BORDER;
        y0 -= GROW_BORDER;
        x1 += GROW_BORDER;
        y1 += GROW_BORDER;
    }
    // Taken after the growing, since SetupRectangle wants a width and height, not a second corner.
    const float w = x1 - x0;
    const float h = y1 - y0;

    glSetDefaultState(false);
    // Alpha 254 already takes this branch; at 255 the default state set just before stays in
    // force.
    if (colour.c[3] != 255) {
        glSetRasterState(GLS_AlphaBlend, 1);
        glSetRasterState(GLS_AlphaTest, 1);
        glSetRasterState(GLS_AlphaTestRef, 0);
        glSetCurrentRasterState(glHandleizeRasterState());
    }

    glPoly2 poly;
    poly.SetupRectangle(x0, y0, w, h, z);
    poly.SetColour(colour);
    poly.Attach(static_cast<eGLView>(view), 0, nullptr, DEFAULT_PROGRAM);
}
