// The AI's free helper functions: ramps, the fuzzy comparisons and dice, intercept times, the marking assignment, a
// fast exponential, the AI's angles and the geometry of the field, frames and planes.
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/ai/AIEnums.h"

// out = in turned about the vertical by the 16-bit angle a (counter-clockwise positive); z is kept. out may be in.
void RotateVectorZAxis(zkVector3& out, const zkVector3& in, u16 a);
// out = origin + local turned about the vertical by a, in x and y; out.z = local.z (the origin's height is not
// added). out may be either input.
void GetWorldPoint(zkVector3& out, const zkVector3& local, const zkVector3& origin, u16 a);
// The inverse on the ground: world - origin turned by -a (x ahead, y to the left of a body at origin facing a);
// out.z = world.z. out may be either input.
void GetLocalPoint(zkVector3& out, const zkVector3& world, const zkVector3& origin, u16 a);
// out = in turned by the unit quaternion q. out may be in.
void RotateVector(zkVector3& out, const zkVector3& in, const zkQuaternion& q);
// The shortest rotation turning the direction of `from` onto that of `to`; half a turn about an axis
// perpendicular to `from` when they are opposite. A zero vector has no direction and gives no rotation.
void GetRotationBetweenVectors(zkQuaternion& q, const zkVector3& from, const zkVector3& to);
// The plane (n, n . point + offset) through `point` (moved by `offset` along n), n the normalised normal: it holds
// the points p with n . p = plane.w. A zero normal gives n = 0.
void MakePerpendicularPlane(const zkVector3& point, const zkVector3& normal, zkVector4& plane, float offset);
// The same with the ground normal (cos a, sin a, 0).
void MakePerpendicularPlane(const zkVector3& point, u16 normalAngle, zkVector4& plane, float offset);

// The direction of (dx, dy) as a 16-bit angle from the engine's table arc tangent: 0 along +x, 16384 along +y,
// truncated. (0, 0) has no direction and gives 0xC000: callers that can meet it guard it.
u16 AIAngleOf(float dx, float dy);
// Squared distances: in 3-D, and in the x-y plane.
inline float DistanceSquared3D(const zkVector3& a, const zkVector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}
inline float PlaneDistanceSquared(const zkVector3& a, const zkVector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
// The turn from `from` to `to` as a signed 16-bit value (-32768..32767), widened to 32 bits so that negating or
// taking the size of half a turn stays exact.
s32 AIAngleDelta(u16 to, u16 from);

// 1 for a value of 0 or more, else -1.
float AIsgn(float fValue);
// The nearest point on the field's boundary (goal lines at +-half length, sidelines at +-half width), z 0; when
// a goal line and a sideline are equally near, the goal line.
zkVector3 GetClosestPointOnSidelines(const zkVector3& v3Position);
// The point of the segment AB nearest to C (in 3D); exactly A or B when C projects beyond that end, so callers can
// compare with the ends. A equal to B gives A.
zkVector3 GetClosestPointOnLineABFromPointC(const zkVector3& v3A, const zkVector3& v3B, const zkVector3& v3C);
// On the ground: whether the ray from v3Pivot through v3Point passes between v3Plane1 and v3Plane2 (strictly) with
// v3Point nearer to v3Plane1 than the pivot is.
bool IsPointInCone(const zkVector3& v3Point, const zkVector3& v3Pivot, const zkVector3& v3Plane1,
                   const zkVector3& v3Plane2);

// A field position in the side's AI space: x from 0 at its own goal line to 4 at the opponents', y from -1 to 1
// across the field (mirrored for the away side), z 0; positions off the field are clamped onto it.
void FieldLocToAILoc(zkVector3& out, const zkVector3& field, eTeamSide side);
// The inverse: an AI-space location (clamped into 0..4 and -1..1) as a field position, z 0.
void AILocToFieldLoc(zkVector3& out, const zkVector3& ai, eTeamSide side);

// The speed `current` moved toward `desired` by accel * dt when below it (decel * dt when above), never past it.
float SeekSpeed(float current, float desired, float accel, float decel, float dt);
// The angle `current` turned toward `desired` the short way round: seekSpeed * dt angle units a step, slowing
// inside `falloff` units of the target; whole units only (a step truncated to 0 leaves the angle).
u16 SeekDirection(u16 current, u16 desired, float seekSpeed, float falloff, float dt);

// (fromVal - fromMin) / (fromMax - fromMin) clamped to 0..1 (a falling ramp when fromMin > fromMax); 1 when the
// two bounds are equal, 0 for a value that is not a number.
float NormalizeVal(float fromVal, float fromMin, float fromMax);
float NormalizeVal(float x, const zkVector2& range);

// fRangeVal clamped into the input range (either order), mapped linearly onto fMin..fMax. An empty input range
// gives fMin.
float InterpolateRangeClamped(float fMin, float fMax, float fRangeMin, float fRangeMax, float fRangeVal);
float InterpolateRangeClamped(const zkVector2& v2ToRange, const zkVector2& v2FromRange, float fVal);
// a + t (b - a).
float Interpolate(float a, float b, float t);

// Fuzzy greater-than and less-than: the difference measured against a band that narrows near 0 and 1.
float FGREATER(float f1, float f2);
float FLESS(float f1, float f2);

// The fuzzy dice: FGREATER(fChance, r) with r the next value of the shared filtered real generator
// (AIRandomState), so 0 when the chance does not beat the draw, rising to 1. Every call draws: the order of calls
// is behaviour.
float RandomChance(float fChance);
// The next value of that shared generator, 0 to 1.
float GenerateFilteredRandom();

// A draw from the shared seed in 0 to just below 1 (the engine's draw can give exactly 1, which chance tests
// "below c" must never see as a miss of c = 1).
float RandomUnitBelowOne();

// e^k for k <= 0 by a polynomial (1 / p(-k)^4); less accurate for positive k.
float Exp(float k);

// The assignment of the four rows of `matrix` to its four columns with the smallest (bMinimizeSum) or largest
// total; dest_sorted[r] is the column of row r. Of equal totals the lexicographically first wins.
void SortToMinOrMaxTotalSum(u32* dest_sorted, const float matrix[4][4], bool bMinimizeSum);

// The times (up to two, into pSolutions) at which a player running straight at fPlayerMaxSpeed from its position
// can reach the ball, moving at constant ground velocity, within fPlayerLimbLength; ground plane only. The ball
// already within reach gives one time, 0. Only positive times are given, in the quadratic solver's order.
void CalcInterceptXY(const zkVector3& v3PlayerPosition, float fPlayerMaxSpeed, float fPlayerLimbLength,
                     const zkVector3& v3BallPosition, const zkVector3& v3BallVelocity, int& nFoundSolutions,
                     float* pSolutions);

// Two spheres moving over one interval touch at its start, at its end or in between.
bool TestCollision(float rp, const zkVector3& p1, const zkVector3& p2, float rq, const zkVector3& q1,
                   const zkVector3& q2);

// The speed at which two movers approach each other along the line between them (negative when they
// separate); the 2D form on the ground plane. Coincident positions have no line and give 0.
float GetClosingSpeed(const zkVector3& p1, const zkVector3& v1, const zkVector3& p2, const zkVector3& v2);
float GetClosingSpeed2D(const zkVector3& p1, const zkVector3& v1, const zkVector3& p2, const zkVector3& v2);

// Clamps x inside the goal lines and y inside the sidelines, each less `radius`, in place; true when clamped.
bool ClipPositionToSidelines(zkVector3& v3Pos, float radius);
