// A 3-D quad of four corners with texture coordinates, drawn with the current raster and texture state.
// (Stand-in: Attach counts per view, until the library lands.)
#pragma once

#include "engine/global/src/gl/glView.h"
#include "engine/global/src/math/math.h"

class glQuad3 {
public:
    void SetColour(u8 r, u8 g, u8 b, u8 a);
    // Attaches the quad to `view` for this frame.
    void Attach(eGLView view, int order, bool sorted);

    zkVector3 pos[4] = {};
    zkVector2 uv[4] = {};
    u8 colour[4] = {};
};

// Quads attached to a view since the last clear (tests).
u32 glQuad3AttachedCount(eGLView view);
void glQuad3ClearAttached();
