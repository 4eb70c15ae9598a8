// Geometry helpers of the AI.
#include "global/src/ai/AIUtil.h"

#include "engine/global/src/core/zkMath.h"

void RotateVectorZAxis(zkVector3& out, const zkVector3& in, u16 a)
{
    f32 s;
    f32 c;
    zkSinCos(&s, &c, a);
    const zkVector3 v = in;
    out.Set(c * v.x - s * v.y, s * v.x + c * v.y, v.z);
}
