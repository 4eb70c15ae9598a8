// Debug font position conversion.
#include "engine/global/src/gl/glFont.h"

void glFontVirtualPosToScreenCoordPos(float column, float row, float& outX, float& outY)
{
    // Characters are 10 x 11 screen units; the text screen starts 40 in and 32 down.
    outX = 10.0f * column + 40.0f;
    outY = 11.0f * row + 32.0f;
}
