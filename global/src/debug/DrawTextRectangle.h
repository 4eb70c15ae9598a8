// A filled rectangle behind debug text.
#pragma once

#include "engine/global/src/gl/zkColour.h"

// Fills the rectangle from (x0, y0) to (x1, y1), given on the debug font's virtual text screen, at depth `z` in
// `view`. `grow` widens it by 8 screen units on every side. A colour with alpha below 255 is alpha blended (and
// alpha tested against 0); an opaque one is drawn with the default render state.
void DrawTextRectangle(int view, float x0, float y0, float x1, float y1, float z, const zkColour& colour, bool grow);
