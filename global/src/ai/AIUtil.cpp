// AI helper functions.
#include "global/src/ai/AIUtil.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/math/utility.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/cField.h"

#include <algorithm>
#include <cmath>

// Collects the AI's arithmetic: range mapping, graded comparisons, interception and collision
// tests, rotations, field geometry, easing and random draws. The fuzzy comparisons rest on
// NormalizeVal, and RandomChance feeds a random draw into one of them. Angles are 16-bit with
// 65536 to a full turn, so differences wrap and are read as signed values. Apart from the random
// draws at the end, the functions here keep no state of their own.
float NormalizeVal(float fromVal, float fromMin, float fromMax)
{
    if (fromMin == fromMax)
        return 1.0f;
    // A reversed range works too: 7 in the range 10 to 0 gives -3 / -10 = 0.3.
    const float t = (fromVal - fromMin) / (fromMax - fromMin);
    // Clamping would let a NaN through, so it is turned into 0 first.
    if (std::isnan(t))
        return 0.0f;
    return std::clamp(t, 0.0f, 1.0f);
}

float NormalizeVal(float x, const zkVector2& range)
{
    return NormalizeVal(x, range.x, range.y);
}

float InterpolateRangeClamped(float fMin, float fMax, float fRangeMin, float fRangeMax, float fRangeVal)
{
    if (fRangeMin == fRangeMax)
        return fMin;
    // std::clamp needs its bounds in order, while the formula below keeps the caller's order so
    // that a falling range still maps its first end to fMin.
    const float lo = std::min(fRangeMin, fRangeMax);
    const float hi = std::max(fRangeMin, fRangeMax);
    const float v = std::clamp(fRangeVal, lo, hi);
    return fMin + (v - fRangeMin) / (fRangeMax - fRangeMin) * (fMax - fMin);
}

// The target range comes first and the source range second; each x maps to the other's x.
float InterpolateRangeClamped(const zkVector2& v2ToRange, const zkVector2& v2FromRange, float fVal)
{
    return InterpolateRangeClamped(v2ToRange.x, v2ToRange.y, v2FromRange.x, v2FromRange.y, fVal);
}

float Interpolate(float a, float b, float t)
{
    return a + t * (b - a);
}

namespace {
// Width of the difference that counts as fully greater or less. It shrinks as both values near 0
// or both near 1, so small gaps weigh more there. The lower clamp keeps it above 0; otherwise two
// equal zeros would hit NormalizeVal's equal-bounds case and compare as 1.
float FuzzyBand(float f1, float f2)
{
    const float high = std::max(f1, f2);
    const float band = high < 0.5f ? high : 1.0f - std::min(f1, f2);
    return std::clamp(band, 1e-5f, 0.5f);
}
} // namespace

// Graded from 0 to 1: 0.8 against 0.6 has a band of 0.4 and gives 0.2 / 0.4 = 0.5. Equal values
// give 0, here and in FLESS.
float FGREATER(float f1, float f2)
{
    return NormalizeVal(f1 - f2, 0.0f, FuzzyBand(f1, f2));
}

float FLESS(float f1, float f2)
{
    return NormalizeVal(f2 - f1, 0.0f, FuzzyBand(f1, f2));
}

// Approximates e to the power k. The polynomial stands for e^(-k/4), and raising it to the fourth
// power and inverting gives the result: for k = -1 it is about 1.284, whose fourth power is 2.718,
// giving 0.368. For k at or below 0 no term is negative, so the result cannot exceed 1.
float Exp(float k)
{
    const float y = -k;
    const float a1 = 0.24999868869781494f;
    const float a2 = 0.03125758469104767f;
    const float a3 = 0.002591371303424239f;
    const float a4 = 0.00017156200192403048f;
    const float a5 = 5.430199962574989e-06f;
    const float a6 = 6.906000180606497e-07f;
    const float p = 1.0f + y * (a1 + y * (a2 + y * (a3 + y * (a4 + y * (a5 + y * a6)))));
    const float p2 = p * p;
    return 1.0f / (p2 * p2);
}

// Tries all 24 pairings of rows with columns; dest_sorted[row] receives the column. The comparison
// is strict, so among equal sums the first in lexicographic order wins. Sums must lie strictly
// between -1e10 and 1e10 for a result to be written.
void SortToMinOrMaxTotalSum(u32* dest_sorted, const float matrix[4][4], bool bMinimizeSum)
{
    float best = bMinimizeSum ? 1e10f : -1e10f;
    u32 perm[4] = {0, 1, 2, 3};
    // next_permutation visits every order only because perm starts out ascending.
    do {
        const float sum = matrix[0][perm[0]] + matrix[1][perm[1]] + matrix[2][perm[2]] + matrix[3][perm[3]];
        if (bMinimizeSum ? sum < best : sum > best) {
            best = sum;
            std::copy(perm, perm + 4, dest_sorted);
        }
    } while (std::next_permutation(perm, perm + 4));
}

// Finds the times t at which the ball's distance equals the player's reach, |d + v t| = L + s t,
// in the ground plane. Squaring both sides gives the quadratic below. A ball at rest 10 away, with
// speed 5 and limb length 1, gives roots 1.8 and -2.2, and only 1.8 is kept. pSolutions needs room
// for two values, which stay in the solver's order.
void CalcInterceptXY(const zkVector3& v3PlayerPosition, float fPlayerMaxSpeed, float fPlayerLimbLength,
                     const zkVector3& v3BallPosition, const zkVector3& v3BallVelocity, int& nFoundSolutions,
                     float* pSolutions)
{
    const float dx = v3BallPosition.x - v3PlayerPosition.x;
    const float dy = v3BallPosition.y - v3PlayerPosition.y;
    const float L = fPlayerLimbLength;
    const float s = fPlayerMaxSpeed;
    const float dd = dx * dx + dy * dy;
    // Already within reach: the answer is time 0, which the positive-root filter below would drop.
    if (dd <= L * L) {
        nFoundSolutions = 1;
        pSolutions[0] = 0.0f;
        return;
    }
    const float vx = v3BallVelocity.x;
    const float vy = v3BallVelocity.y;
    const float A = vx * vx + vy * vy - s * s;
    const float B = 2.0f * (vx * dx + vy * dy - L * s);
    const float C = dd - L * L;
    s32 roots = 0;
    float r[2] = {0.0f, 0.0f};
    SolveQuadratic(A, B, C, roots, r[0], r[1]);
    nFoundSolutions = 0;
    for (s32 i = 0; i < roots && i < 2; ++i)
        if (r[i] > 0.0f)
            pSolutions[nFoundSolutions++] = r[i];
}

bool TestCollision(float rp, const zkVector3& p1, const zkVector3& p2, float rq, const zkVector3& q1,
                   const zkVector3& q2)
{
    const float R = rp + rq;
    auto dist2 = [](const zkVector3& a, const zkVector3& b) {
        const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
        return x * x + y * y + z * z;
    };
    // Contact at either end of the step is settled here, so the sweep only decides for spheres
    // that are apart at both ends.
    if (dist2(q1, p1) <= R * R || dist2(q2, p2) <= R * R)
        return true;
    const float t = SweepSpheres(rp, p1, p2, rq, q1, q2);
    return t >= 0.0f && t <= 1.0f;
}

namespace {
// Projects the relative velocity on the line from p1 to p2, so approaching is positive: speeds of
// 5 and 3 head-on give 8. Flat drops z from both the direction and the velocities. Coinciding
// points have no direction and give 0.
float ClosingSpeed(const zkVector3& p1, const zkVector3& v1, const zkVector3& p2, const zkVector3& v2, bool flat)
{
    const float ux = p2.x - p1.x, uy = p2.y - p1.y, uz = flat ? 0.0f : p2.z - p1.z;
    const float len = std::sqrt(ux * ux + uy * uy + uz * uz);
    if (!(len > 0.0f))
        return 0.0f;
    const float dvx = v1.x - v2.x, dvy = v1.y - v2.y, dvz = flat ? 0.0f : v1.z - v2.z;
    return (ux * dvx + uy * dvy + uz * dvz) / len;
}
} // namespace

float GetClosingSpeed(const zkVector3& p1, const zkVector3& v1, const zkVector3& p2, const zkVector3& v2)
{
    return ClosingSpeed(p1, v1, p2, v2, false);
}

float GetClosingSpeed2D(const zkVector3& p1, const zkVector3& v1, const zkVector3& p2, const zkVector3& v2)
{
    return ClosingSpeed(p1, v1, p2, v2, true);
}

// Moves the position in place and reports whether x or y changed; a change in z alone does not
// count.
bool ClipPositionToSidelines(zkVector3& v3Pos, float radius)
{
    const zkVector3 before = v3Pos;
    cField::FixOutOfBoundsPosition(v3Pos, radius);
    return v3Pos.x != before.x || v3Pos.y != before.y;
}

void RotateVectorZAxis(zkVector3& out, const zkVector3& in, u16 a)
{
    f32 s;
    f32 c;
    zkSinCos(&s, &c, a);
    // Copied so that out may be the same vector as in; the same holds in RotateVector.
    const zkVector3 v = in;
    out.Set(c * v.x - s * v.y, s * v.x + c * v.y, v.z);
}

void GetWorldPoint(zkVector3& out, const zkVector3& local, const zkVector3& origin, u16 a)
{
    // Saved before out is written, in case both are the same vector. Only x and y are offset: z
    // stays the local one, and GetLocalPoint likewise passes z through.
    const zkVector3 o = origin;
    RotateVectorZAxis(out, local, a);
    out.x += o.x;
    out.y += o.y;
}

// Applies the quaternion as an expanded rotation matrix. It must have unit length, or the result
// is scaled by its squared length.
void RotateVector(zkVector3& out, const zkVector3& in, const zkQuaternion& q)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const zkVector3 v = in;
    out.Set((w * w + x * x - y * y - z * z) * v.x + (2 * x * y - 2 * z * w) * v.y + (2 * x * z + 2 * y * w) * v.z,
            (2 * x * y + 2 * z * w) * v.x + (w * w - x * x + y * y - z * z) * v.y + (2 * y * z - 2 * x * w) * v.z,
            (2 * x * z - 2 * y * w) * v.x + (2 * y * z + 2 * x * w) * v.y + (w * w - x * x - y * y + z * z) * v.z);
}

namespace {
float Length(const zkVector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
zkVector3 Cross(const zkVector3& a, const zkVector3& b)
{
    return {{{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}}};
}
} // namespace

void GetRotationBetweenVectors(zkQuaternion& q, const zkVector3& from, const zkVector3& to)
{
    const float lengths = Length(from) * Length(to);
    // A zero-length vector counts as aligned, which yields the identity rotation.
    const float c = lengths > 0.0f ? (from.x * to.x + from.y * to.y + from.z * to.z) / lengths : 1.0f;
    if (c > 0.99999f) {
        q = {{{0.0f, 0.0f, 0.0f, 1.0f}}};
        return;
    }
    // Near-opposite vectors would bring s below close to 0, and with it the divisor.
    if (c < -0.99999f) {
        const zkVector3 e = from.x > from.z || from.y > from.z ? zkVector3{{{0.0f, 0.0f, 1.0f}}}
                                                                : zkVector3{{{1.0f, 0.0f, 0.0f}}};
        zkVector3 axis = Cross(e, from);
        const float len = Length(axis);
        q = {{{axis.x / len, axis.y / len, axis.z / len, 0.0f}}};
        return;
    }
    // s is twice the cosine of half the angle. The cross product's length is lengths times the
    // sine, so dividing by lengths * s leaves the sine of the half angle. At 90 degrees, s is
    // 1.414 and w is 0.707.
    const float s = std::sqrt(2.0f * (1.0f + c));
    const zkVector3 axis = Cross(from, to);
    const float k = lengths * s;
    q = {{{axis.x / k, axis.y / k, axis.z / k, s / 2.0f}}};
}

void MakePerpendicularPlane(const zkVector3& point, const zkVector3& normal, zkVector4& plane, float offset)
{
    const float len = Length(normal);
    const float k = len > 0.0f ? 1.0f / len : 0.0f;
    const float nx = normal.x * k, ny = normal.y * k, nz = normal.z * k;
    // The fourth component is the plane's distance along the normal: normal (0, 2, 0), point (1,
    // 3, 0) and offset 0.5 give (0, 1, 0, 3.5).
    plane = {{{nx, ny, nz, nx * point.x + ny * point.y + nz * point.z + offset}}};
}

void MakePerpendicularPlane(const zkVector3& point, u16 normalAngle, zkVector4& plane, float offset)
{
    f32 s;
    f32 c;
    zkSinCos(&s, &c, normalAngle);
    plane = {{{c, s, 0.0f, c * point.x + s * point.y + offset}}};
}

void GetLocalPoint(zkVector3& out, const zkVector3& world, const zkVector3& origin, u16 a)
{
    f32 s;
    f32 c;
    zkSinCos(&s, &c, a);
    const float dx = world.x - origin.x;
    const float dy = world.y - origin.y;
    out.Set(c * dx + s * dy, c * dy - s * dx, world.z);
}

u16 AIAngleOf(float dx, float dy)
{
    return zkRadiansToAngle(zkATan2f(dy, dx));
}

s32 AIAngleDelta(u16 to, u16 from)
{
    // Reading the wrapped difference as signed picks the shorter way round: from 0xFFF0 to 0x0010
    // is +32. An exact half turn comes out as -32768.
    return static_cast<s16>(static_cast<u16>(to - from));
}

float AIsgn(float fValue)
{
    return fValue >= 0.0f ? 1.0f : -1.0f;
}

zkVector3 GetClosestPointOnSidelines(const zkVector3& v3Position)
{
    const float X = cField::GetGoalLineX(1u);
    const float Y = cField::GetSidelineY(1u);
    const float x = v3Position.x;
    const float y = v3Position.y;
    // Only the coordinate nearer its line is moved, and a tie goes to the goal line. With lines at
    // 20 and 12, (18, 5) has gaps of 2 and 7 and becomes (20, 5).
    if (std::fabs(X - std::fabs(x)) <= std::fabs(Y - std::fabs(y)))
        return {{{AIsgn(x) * X, y, 0.0f}}};
    return {{{x, AIsgn(y) * Y, 0.0f}}};
}

zkVector3 GetClosestPointOnLineABFromPointC(const zkVector3& v3A, const zkVector3& v3B, const zkVector3& v3C)
{
    const zkVector3 ab = {{{v3B.x - v3A.x, v3B.y - v3A.y, v3B.z - v3A.z}}};
    const float len2 = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
    if (!(len2 > 0.0f))
        return v3A;
    const float u = ((v3C.x - v3A.x) * ab.x + (v3C.y - v3A.y) * ab.y + (v3C.z - v3A.z) * ab.z) / len2;
    const zkVector3 p = {{{v3A.x + u * ab.x, v3A.y + u * ab.y, v3A.z + u * ab.z}}};
    auto dist2 = [](const zkVector3& a, const zkVector3& b) {
        const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
        return x * x + y * y + z * z;
    };
    const float toA = dist2(p, v3A);
    const float toB = dist2(p, v3B);
    // The projection lies on the segment exactly when it is no farther from either end than the
    // ends are from each other.
    if (toA <= len2 && toB <= len2)
        return p;
    return toA < toB ? v3A : v3B;
}

bool IsPointInCone(const zkVector3& v3Point, const zkVector3& v3Pivot, const zkVector3& v3Plane1,
                   const zkVector3& v3Plane2)
{
    auto dist2 = [](const zkVector3& a, const zkVector3& b) {
        const float x = a.x - b.x, y = a.y - b.y;
        return x * x + y * y;
    };
    // The point must be nearer to the first plane point than the pivot is, which also rejects the
    // pivot itself.
    if (!(dist2(v3Point, v3Plane1) < dist2(v3Pivot, v3Plane1)))
        return false;
    // Which side of the line pivot -> point each plane point lies on (the sign of the 2D cross product).
    const float lx = v3Point.x - v3Pivot.x;
    const float ly = v3Point.y - v3Pivot.y;
    auto side = [&](const zkVector3& q) { return lx * (q.y - v3Pivot.y) - ly * (q.x - v3Pivot.x); };
    // Opposite signs mean that the ray passes between the plane points; a point exactly on an edge
    // gives 0 and is outside.
    return side(v3Plane1) * side(v3Plane2) < 0.0f;
}

namespace {
// The formation files' field: goal lines at x = +-20.60211, sidelines at y = +-12.0825.
constexpr float kAIHalfLength = 20.60211f, kAILength = 41.20422f;
constexpr float kAIHalfWidth = 12.0825f, kAIWidth = 24.165f;
} // namespace

// Maps the field to x 0 to 4 and y -1 to 1, clamping positions beyond the lines. AWAY sees it
// turned by half a turn, so its x = 0 lies at +20.60211. The centre is (2, 0) for both sides.
void FieldLocToAILoc(zkVector3& out, const zkVector3& field, eTeamSide side)
{
    float x, y;
    if (side == AWAY) {
        x = std::clamp((field.x - kAIHalfLength) / -kAILength, 0.0f, 1.0f);
        y = std::clamp((field.y - kAIHalfWidth) / -kAIWidth, 0.0f, 1.0f);
    } else {
        x = std::clamp((field.x + kAIHalfLength) / kAILength, 0.0f, 1.0f);
        y = std::clamp((field.y + kAIHalfWidth) / kAIWidth, 0.0f, 1.0f);
    }
    out.Set(x * 4.0f, y * 2.0f - 1.0f, 0.0f);
}

// Undoes FieldLocToAILoc for points within the field: x = 1 becomes about -10.3, or +10.3 for
// AWAY.
void AILocToFieldLoc(zkVector3& out, const zkVector3& ai, eTeamSide side)
{
    float x, y;
    if (side == AWAY) {
        x = std::clamp((ai.x - 4.0f) / -4.0f, 0.0f, 1.0f);
        y = std::clamp((ai.y - 1.0f) / -2.0f, 0.0f, 1.0f);
    } else {
        x = std::clamp(ai.x / 4.0f, 0.0f, 1.0f);
        y = std::clamp((ai.y + 1.0f) / 2.0f, 0.0f, 1.0f);
    }
    out.Set(x * kAILength - kAIHalfLength, y * kAIWidth - kAIHalfWidth, 0.0f);
}

float SeekSpeed(float current, float desired, float accel, float decel, float dt)
{
    if (desired >= current)
        return std::min(current + accel * dt, desired);
    return std::max(current - decel * dt, desired);
}

u16 SeekDirection(u16 current, u16 desired, float seekSpeed, float falloff, float dt)
{
    const s32 d = static_cast<s16>(static_cast<u16>(desired - current));
    if (d == 0)
        return desired;
    const float g = static_cast<float>(std::abs(d));
    float step;
    if (g < falloff) {
        // Inside the falloff the rate drops with the square of the remaining angle, solved exactly
        // over dt so a long step cannot overshoot. With falloff 1000, speed 10000, g 500 and dt
        // 0.1, k is 100 and the step is 500 - 100 / 0.3, about 167.
        const float k = falloff * falloff / seekSpeed;
        step = g - k / (dt + k / g);
    } else {
        step = dt * seekSpeed;
    }
    const s32 istep = zkFloatToInt<s32>(step);
    // A step longer than the gap lands on the target instead of passing it.
    if (std::abs(d) < istep)
        return desired;
    return static_cast<u16>(d > 0 ? current + istep : current - istep);
}

float GenerateFilteredRandom()
{
    return GetAIRandomState().mShared.genrand();
}

// Returns a graded confidence, not a yes or no: chance 0.8 against a draw of 0.6 gives 0.5. Each
// call takes a draw from the shared generator.
float RandomChance(float fChance)
{
    return FGREATER(fChance, GenerateFilteredRandom());
}

float RandomUnitBelowOne()
{
    // Caps a draw of exactly 1 at the largest float below it. This uses the default seed, not the
    // AI's filtered generator.
    return std::min(zkRandomf(1.0f, &zkDefaultSeed), std::nextafter(1.0f, 0.0f));
}
