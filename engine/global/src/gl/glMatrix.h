// Matrix builders and the frame's matrix store: views refer to matrices by per-frame handle.
// (Stand-in store of a fixed number of matrices a frame, until the graphics library lands.)
#pragma once

#include "engine/global/src/gl/glView.h"
#include "engine/global/src/math/math.h"

// The handle glAllocMatrix gives when no matrix is left.
constexpr u32 GL_INVALID_MATRIX = 0xFFFFFFFFu;

// Orthographic projection of a width x height screen centred on the origin, depths near to far.
void glMatrixOrthographicCentered(zkMatrix4& out, float width, float height, float nearZ, float farZ);
// Orthographic projection of a width x height screen with the origin at its top-left corner.
void glMatrixOrthographic(zkMatrix4& out, float width, float height);
// Perspective projection: vertical field of view in radians, aspect = width / height.
void glMatrixPerspective(zkMatrix4& out, float fov, float aspect, float nearZ, float farZ);
// View matrix of an eye looking at `target` with `up` up.
void glMatrixLookAt(zkMatrix4& out, const zkVector3& eye, const zkVector3& target, const zkVector3& up);

// A matrix for this frame, or GL_INVALID_MATRIX when the frame's matrices are used up.
u32 glAllocMatrix();
// Writes a matrix; an invalid or stale handle is ignored.
void glSetMatrix(u32 handle, const zkMatrix4& m);
// The matrix of a handle; the identity for an invalid one.
const zkMatrix4& glGetMatrix(u32 handle);
// The permanent identity matrix's handle.
u32 glGetIdentityMatrix();
// Frees the frame's matrices and points every view at the identity again (glBeginFrame calls it).
void glMatrixBeginFrame();
// Matrices a frame (stand-in; tests lower it to run out).
void glMatrixSetFrameCapacity(u32 count);
u32 glMatrixGetFrameCapacity();
