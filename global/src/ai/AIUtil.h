// Geometry helpers shared by the AI and the ball's body.
#pragma once

#include "engine/global/src/math/math.h"

// out = in turned about the vertical by the 16-bit angle a (counter-clockwise positive); z is kept. out may be in.
void RotateVectorZAxis(zkVector3& out, const zkVector3& in, u16 a);
