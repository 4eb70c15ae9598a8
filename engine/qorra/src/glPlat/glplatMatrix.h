// The back end's matrices: view and projection builders in the graphics processor's conventions, the copy into
// its 3 x 4 layout, and reading and writing matrix handles.
#pragma once

#include "engine/global/src/math/math.h"

// z = normalise(eye - target), x = normalise(up x z), y = z x x; rows (x.x y.x z.x 0), (x.y y.y z.y 0),
// (x.z y.z z.z 0), (-x.eye, -y.eye, -z.eye, 1).
void glplatMatrixLookAt(zkMatrix4& out, const zkVector3& eye, const zkVector3& target, const zkVector3& up);
// `fov` across the width in radians; the vertical angle handed to C_MTXPerspective is 2 atan(tan(fov / 2) /
// aspect).
void glplatMatrixPerspective(zkMatrix4& out, f32 fov, f32 aspect, f32 nearZ, f32 farZ);
void glplatMatrixOrthographicCentered(zkMatrix4& out, f32 width, f32 height, f32 nearZ, f32 farZ);
// Top 0, bottom `height`, left 0, right `width`, near 0, far 16777215: y grows downward in screen units.
void glplatMatrixOrthographic(zkMatrix4& out, f32 width, f32 height);

// out[r][c] = element (c, r) of m for r 0-2, c 0-3: the transpose without its fourth column.
void glxCopyMatrix(f32 (&out)[3][4], const zkMatrix4& m);
// A plain copy (projection matrices).
void glxCopyMatrix(f32 (&out)[4][4], const zkMatrix4& m);

// Copy into or out of a handle's GLMatrix. False, with nothing written (glplatGetMatrix gives the identity),
// when the handle names no matrix of render memory.
bool glplatSetMatrix(u32 handle, const zkMatrix4& m);
bool glplatGetMatrix(u32 handle, zkMatrix4& out);
