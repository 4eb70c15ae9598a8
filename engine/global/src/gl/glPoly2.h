// A 2-D polygon of four corners on the 640 x 480 screen. (Stand-in: Attach records what would be drawn, for tests,
// until the graphics library's immediate primitives land.)
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/zkColour.h"

struct glPoly2Point {
    f32 x = 0.0f;
    f32 y = 0.0f;
};

class glPoly2 {
public:
    // Attaches the polygon to `view` for this frame with the current raster state.
    void Attach(int view, int order, u32* pKey, u32 flags) const;
    // Corners of the rectangle at (x, y) of width w and height h, at depth `depth`; texture corners 0 to 1.
    void SetupRectangle(float x, float y, float w, float h, float depth);
    // Every corner's colour.
    void SetColour(const zkColour& colour);
    // Covers the whole 640 x 480 screen at depth `depth` in one colour.
    void FullCoverage(const zkColour& colour, float depth);

    glPoly2Point pos[4]; // corners
    glPoly2Point uv[4];  // texture coordinates
    zkColour c[4] = {};  // one colour per corner
    f32 z = 0.0f;        // depth of every corner
};

// What the stand-in recorded of one Attach.
struct glPoly2Attachment {
    glPoly2 poly;
    int view = 0;
    int order = 0;
    u32 flags = 0;
    u32 rasterState = 0; // the current raster state at the time
};

// The attachments recorded since the last clear (the first 64; later ones are counted but not kept).
u32 glPoly2AttachedCount();
const glPoly2Attachment* glPoly2GetAttached(u32 index);
void glPoly2ClearAttached();
