// Quaternion products and the conversions between quaternions and rotation matrices.
#pragma once

#include "engine/qorra/src/platmath/platvmath.h"

f32 zkQuatDot(const zkQuaternion& p, const zkQuaternion& q);
// Every component times `scale`. The output may be the input.
void zkQuatScale(zkQuaternion& out, const zkQuaternion& q, f32 scale);
// The Hamilton product p * q. The output may be either input.
void zkMultQuat(zkQuaternion& out, const zkQuaternion& p, const zkQuaternion& q);
// The rotation matrix of a unit quaternion, with the identity's fourth row and column.
void zkQuatToMatrix(zkMatrix4& out, const zkQuaternion& q);
// The quaternion of the rotation in the upper 3x3 block of m (q or -q).
void zkMatrixToQuat(zkQuaternion& out, const zkMatrix4& m);
