// Projection matrices in the layout GX keeps (see GXSetProjection): eye space looks down −z, column vectors,
// and eye depth maps to clip z in [−w, 0] so the near plane lands on the viewport's near depth and the far plane
// on its far depth.
#pragma once

#include "platform/base/PlatformTypes.h"

using Mtx44 = f32[4][4];

// Perspective: vertical field of view in degrees, aspect = width / height, near and far distances (> 0).
void C_MTXPerspective(Mtx44 m, f32 fovY, f32 aspect, f32 n, f32 f);
// Orthographic: top, bottom, left, right edges and the near and far distances. With top < bottom (screen
// coordinates, y down) the projection flips y so that top lands at the top of the viewport.
void C_MTXOrtho(Mtx44 m, f32 t, f32 b, f32 l, f32 r, f32 n, f32 f);
