// Small vector helpers shared by the ball bodies and the ball prediction.
#pragma once

#include "engine/global/src/math/math.h"

namespace BallMath {

inline zkVector3 Vec(float x, float y, float z)
{
    return {{{x, y, z}}};
}
inline zkVector3 Add(const zkVector3& a, const zkVector3& b)
{
    return Vec(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline zkVector3 Sub(const zkVector3& a, const zkVector3& b)
{
    return Vec(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline zkVector3 Scale(const zkVector3& a, float s)
{
    return Vec(a.x * s, a.y * s, a.z * s);
}
inline float Dot(const zkVector3& a, const zkVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline zkVector3 Cross(const zkVector3& a, const zkVector3& b)
{
    return Vec(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// a·(1 − f) + b·f
inline zkVector3 Lerp(const zkVector3& a, const zkVector3& b, float f)
{
    return Add(Scale(a, 1.0f - f), Scale(b, f));
}
// v − 2 (v·n / n·n) n; v itself for a zero n.
inline zkVector3 Reflect(const zkVector3& v, const zkVector3& n)
{
    const float nn = Dot(n, n);
    return nn > 0.0f ? Sub(v, Scale(n, 2.0f * Dot(v, n) / nn)) : v;
}

} // namespace BallMath
