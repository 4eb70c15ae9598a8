// The debug font's virtual text screen. (Stand-in: the position conversion only, until the font lands.)
#pragma once

// Converts a column and row of the debug font's virtual text screen into screen coordinates.
void glFontVirtualPosToScreenCoordPos(float column, float row, float& outX, float& outY);
