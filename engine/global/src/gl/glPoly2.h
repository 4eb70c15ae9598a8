// Screen-space quads: a 2-D quad in the 640 x 480 orthographic screen space, drawn with the current render state
// as a one-frame model built with the mesh writer.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/gl/zkColour.h"

class glPoly2 {
public:
    // Corners (x, y), (x, y + h), (x + w, y + h), (x + w, y), texture corners (0, 0), (0, 1), (1, 1), (1, 0). A
    // depth of 1e10 keeps the current one. Colours are left alone.
    void SetupRectangle(f32 x, f32 y, f32 w, f32 h, f32 depth);
    // Texture corners (u0, v0), (u0, v1), (u1, v1), (u1, v0), in the order of the rectangle's corners.
    void SetTextureCorners(f32 u0, f32 v0, f32 u1, f32 v1);
    // The same rectangle centred on (cx, cy), turned by `angle` radians about the z axis.
    void SetupRotatedRectangle(f32 cx, f32 cy, f32 w, f32 h, f32 angle, f32 depth);
    // The whole 2-D screen (less the pixel-centre offset) in one colour.
    void FullCoverage(const zkColour& colour, f32 depth);
    void SetColour(const zkColour& colour);
    // Builds and attaches a model of this quad at the order slot, drawn with the matrix `*pMatrix` (the identity
    // when null) and `program` (0xFFFFFFFF: "2d unlit"). The current program and matrix are restored. False when
    // the mesh could not be built.
    bool Attach(eGLView view, u32 slot, const u32* pMatrix, u32 program) const;

    zkVector2 pos[4] = {};
    zkVector2 uv[4] = {};
    zkColour c[4] = {};
    f32 z = 0.0f;
};

// Attaches `count` quads at slot 0 with the matrix (identity when null) and the user-data block (none when null).
// When only the diffuse texture slot is in use they go out as one model; otherwise each quad is its own model.
// False when a mesh could not be built.
bool glAttachPoly2(eGLView view, int count, const glPoly2* quads, const u32* pMatrix, GLUserBlock* userData);

// The handle of "2d unlit".
u32 glPoly2DefaultProgram();
