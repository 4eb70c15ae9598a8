// The engine's vector maths in one include: the geometric types and their matrix and quaternion operations,
// plus rigid-transform inversion, quaternion blending and normalisation, axis-angle quaternions and polar
// coordinates in the ground plane (z is never read or written by the polar operations).
#pragma once

#include "engine/qorra/src/platmath/platqmath.h"
#include "engine/qorra/src/platmath/platvmath.h"

// Inverse of a rotation plus translation (m must be one: the rotation is transposed, not inverted).
void zkInvertRotTransMatrix(zkMatrix4& out, const zkMatrix4& m);

// q scaled to unit length. A zero (or non-finite) quaternion is copied unchanged.
void zkQuatNormalize(zkQuaternion& out, const zkQuaternion& q);
// The inverse of q normalised: the conjugate over the length. A zero quaternion is copied unchanged.
void zkQuatInverse(zkQuaternion& out, const zkQuaternion& q);
// Rotation by `angle` radians about `axis`, which the caller passes as a unit vector.
void zkMakeQuat(zkQuaternion& out, const zkVector3& axis, f32 angle);
// Spherical blend from p (t = 0) to q (t = 1) along the shorter arc; not renormalised. out may be p or q.
void zkQuatSlerp(zkQuaternion& out, const zkQuaternion& p, const zkQuaternion& q, f32 t);
// Linear blend along the shorter arc, normalised. out may be p or q.
void zkQuatNLerp(zkQuaternion& out, const zkQuaternion& p, const zkQuaternion& q, f32 t);

// r = distance from the origin, a = 16-bit angle of the arc tangent (the origin gives a = 49152).
void zkCartesianToPolar(zkPolar& out, const zkVector3& v);
void zkCartesianToPolar(zkPolar& out, f32 x, f32 y);
void zkPolarToCartesian(zkVector3& out, const zkPolar& p);
void zkPolarToCartesian(f32& x, f32& y, u16 a, f32 r);
// out.x and out.y += the polar offset.
void zkAddPolarToCartesian(zkVector3& out, const zkPolar& p);
