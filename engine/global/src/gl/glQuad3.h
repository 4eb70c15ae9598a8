// World-space quads, drawn with the current render state as one-frame models built with the mesh writer.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/gl/zkColour.h"

class glQuad3 {
public:
    // Corners (-w/2, -h/2, 0), (w/2, -h/2, 0), (w/2, h/2, 0), (-w/2, h/2, 0) transformed by `m`; texture corners
    // (0, 0), (1, 0), (1, 1), (0, 1), u mirrored (1 - u) with `flipU` and v with `flipV`; all corners white.
    void SetupRotatedRectangle(f32 w, f32 h, const zkMatrix4& m, bool flipU, bool flipV);
    void SetColour(const zkColour& colour);
    void SetColour(u8 r, u8 g, u8 b, u8 a);
    // A frame model of the quad (drawn with "3d unlit" when `useDefaultProgram`, else the current program), or
    // null when the mesh could not be built.
    glModel* GetModel(bool useDefaultProgram) const;
    // Attaches GetModel's model at the order slot; false when there is none.
    bool Attach(eGLView view, u32 slot, bool useDefaultProgram) const;

    zkVector3 pos[4] = {};
    zkVector2 uv[4] = {};
    zkColour c[4] = {};
};

// Attaches each quad's own model at slot 0; false at the first quad whose model could not be built.
bool glAttachQuad3(eGLView view, int count, const glQuad3* quads, bool useDefaultProgram);
