// Matrix handles, matrix builders and the matrix stack. A handle names a 64-byte GLMatrix in render memory:
// frame matrices (glAllocMatrix) are valid for the frame they were taken in and the next, the identity handle
// for the whole run. 0xFFFFFFFF is no matrix.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/math/math.h"

constexpr u32 GL_INVALID_MATRIX = 0xFFFFFFFFu;

struct GLMatrix {
    zkMatrix4 m;
    void Set(const zkMatrix4& in) { m = in; }
    void Get(zkMatrix4& out) const { out = m; }
};

// A new frame matrix (contents not set), or GL_INVALID_MATRIX when frame memory was not had.
u32 glAllocMatrix();
// Copies a matrix into or out of a handle. A handle that names no matrix is never read or written: glSetMatrix
// ignores it and glGetMatrix gives the identity and returns false.
void glSetMatrix(u32 handle, const zkMatrix4& m);
bool glGetMatrix(u32 handle, zkMatrix4& out);
u32 glGetIdentityMatrix();
// Makes the identity matrix in resource memory (glStartup).
void gl_MatrixStartup();

// Builders (row vectors, translation in the fourth row; projections in the graphics processor's layout).
void glMatrixLookAt(zkMatrix4& out, const zkVector3& eye, const zkVector3& target, const zkVector3& up);
// `fov`: field of view across the width in radians; aspect = width / height.
void glMatrixPerspective(zkMatrix4& out, f32 fov, f32 aspect, f32 nearZ, f32 farZ);
// Centred on the origin.
void glMatrixOrthographicCentered(zkMatrix4& out, f32 width, f32 height, f32 nearZ, f32 farZ);
// Origin at the top-left corner, y growing downward.
void glMatrixOrthographic(zkMatrix4& out, f32 width, f32 height);

// A stack of matrices with the top kept apart. Pushing beyond the depth asked for, or popping an empty stack,
// is refused with an "Error: " line and changes nothing.
class GLMatrixStack {
public:
    explicit GLMatrixStack(s32 maxDepth);
    ~GLMatrixStack();
    GLMatrixStack(const GLMatrixStack&) = delete;
    GLMatrixStack& operator=(const GLMatrixStack&) = delete;

    void PushMatrix();
    void PopMatrix();
    // top = m x top: m applies first, then the old top.
    void MultMatrix(const zkMatrix4& m);
    void LoadIdentity();
    void GetTop(zkMatrix4& out) const;
    s32 GetDepth() const { return stackDepth; }

private:
    zkMatrix4 top;
    zkMatrix4 inverse; // cached inverse of top, stale while bDirtyInverse
    zkMatrix4* stack;
    bool bDirtyInverse;
    s32 maxStackDepth;
    s32 stackDepth;
};
