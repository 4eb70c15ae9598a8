// A fielder's avoidance.
#include "global/src/ai/AvoidController.h"

#include "global/src/ai/AIUtil.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/MatchHazards.h"
#include "global/src/ai/PowerupBase.h"
#include "global/src/ai/SkillTweaks.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/ScriptQuestions.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kTwoPi = 6.28318530718f;

// Angles are 16-bit, with 65536 units to a full turn, so 0x4000 is a quarter turn and gives (0,
// 1).
zkVector2 UnitOf(u16 angle)
{
    const float r = static_cast<float>(angle) * kTwoPi / 65536.0f;
    return {{{std::cos(r), std::sin(r)}}};
}

float Dot(const zkVector2& a, const zkVector2& b)
{
    return a.x * b.x + a.y * b.y;
}

float Length(const zkVector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Signed turn from b to a the short way round. The 16-bit subtraction wraps, so a = 0x0100 and b =
// 0xFF00 give 0x0200. An exact half turn comes out as -0x8000.
s16 Delta(u16 a, u16 b)
{
    return static_cast<s16>(static_cast<u16>(a - b));
}

// The larger of the two angle distances from `a` to the arc's ends.
int ArcDistance(u16 a, const sCornerSegment& c)
{
    // Widened to int before abs because -0x8000 has no positive s16 counterpart. Callers compare
    // the result with 0x4000: for an arc from 0 to 0x4000, angle 0x2000 gives 0x2000 and passes,
    // while 0x5000 gives 0x5000 and fails.
    return std::max(std::abs(static_cast<int>(Delta(a, c.thetaStart))),
                    std::abs(static_cast<int>(Delta(a, c.thetaEnd))));
}

// Adds the push of one thing at `at` (moving at `velocity`, radius `radius`) to `sum`; false when it adds none.
struct Push {
    float range;     // distance at which the thing starts to count
    float gapFar;    // the gap ramp's no-push end
    float gapNear;   // its full-push end
    float gapWeight; // weight of the gap ramp
    float closeEnd;  // the closing-speed ramp's full end
    float closeWeight;
};

// Sums a gap ramp and a closing-speed ramp, scales the sum by factor, and adds it along the line
// from the thing to the fielder. The range test uses the distance between centres, while the gap
// ramp uses that distance less the radius. Several calls can share one sum.
bool AddPush(zkVector3& sum, const cFielder* f, const zkVector3& at, const zkVector3& velocity, float radius,
             const Push& push, float factor, float cap)
{
    const zkVector3 d = {f->m_v3Position.x - at.x, f->m_v3Position.y - at.y, f->m_v3Position.z - at.z};
    const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
    if (d2 > push.range * push.range)
        return false;
    const float distance = std::sqrt(d2);
    const float gap = distance - radius;
    const float closing = GetClosingSpeed2D(f->m_v3Position, f->m_v3Velocity, at, velocity);
    float s = push.gapWeight * NormalizeVal(gap, push.gapFar, push.gapNear) +
              push.closeWeight * NormalizeVal(closing, 0.0f, push.closeEnd);
    s *= factor;
    // A distance of zero gives no direction to push in and would divide by zero below.
    if (s <= 0.0f || distance <= 0.0f)
        return false;
    // The cap comes after factor and limits this one thing's push, not the running sum. A full
    // fielder push of 6.5 + 3 = 9.5 at factor 1 stays just under its cap of 10.
    s = std::min(s, cap);
    sum.x += s * d.x / distance;
    sum.y += s * d.y / distance;
    sum.z += s * d.z / distance;
    return true;
}
} // namespace

AvoidController::AvoidController(cFielder* fielder) : m_pFielder(fielder)
{
}

const FielderTweaks* AvoidController::Tweaks() const
{
    return static_cast<const FielderTweaks*>(m_pFielder->m_pTweaks);
}

float AvoidController::Radius() const
{
    return Tweaks() != nullptr ? Tweaks()->fPhysCapsuleRadius : 0.0f;
}

// The side is taken from the team being updated, with 0 when there is none, and not from
// m_pFielder.
float AvoidController::OffAvoidance() const
{
    const int side = g_pCurrentlyUpdatingTeam != nullptr ? g_pCurrentlyUpdatingTeam->m_nSide : 0;
    return SkillTweaks::GetSkillTweaks(side).Off_Avoidance;
}

// Boundary distances are measured from the ball when the fielder has one, so a carrier reacts when
// the ball nears the edge, not just his body.
zkVector2 AvoidController::ReferencePoint() const
{
    const zkVector3& p =
        m_pFielder->m_pBall != nullptr ? m_pFielder->m_pBall->m_v3Position : m_pFielder->m_v3Position;
    return {{{p.x, p.y}}};
}

// Holds for one Update, which clears both fields at its end, so call it before each Update that
// needs it. Fielder and goalie pushes drop to 0.3; the given player, if a fielder, gets a further
// 0.3, or 0.09 in all. Powerup, Vorgath and sideline avoidance are unaffected.
void AvoidController::UseMinimumAvoidance(cPlayer* player)
{
    m_UseMinimumAvoidance = true;
    m_pIgnoreThisPlayer = player;
}

// Sidelines go first because they may rewrite the desired heading, which ApplyRepulsionVector then
// bends by the mean of the pushes. The pushes are averaged over the kinds that gave one, not over
// single players or things.
void AvoidController::Update(float)
{
    zkVector3 total = {};
    int count = 0;
    const bool incapacitated = Incapacitated(m_pFielder) != 0.0f;
    if ((m_ThingsToAvoid & AVOID_SIDELINES) != 0 && !incapacitated)
        AvoidSidelines();
    // Read before the calls below change the bits, so it tells whether the previous state included
    // one of these three kinds. Powerups and sidelines do not count towards smoothing.
    const bool wasAvoiding = (m_CurrentlyAvoiding & (AVOID_FIELDERS | AVOID_GOALIES | AVOID_VORGATH)) != 0;
    const auto kind = [&](int bit, bool runs, bool (AvoidController::*calc)(zkVector3&)) {
        // A kind that is not asked for or may not run leaves its bit as it was.
        if ((m_ThingsToAvoid & bit) == 0 || !runs)
            return;
        zkVector3 push = {};
        if ((this->*calc)(push)) {
            ++count;
            total.x += push.x;
            total.y += push.y;
            total.z += push.z;
            m_CurrentlyAvoiding |= bit;
        } else {
            m_CurrentlyAvoiding &= ~bit;
        }
    };
    kind(AVOID_FIELDERS, !incapacitated && !m_pFielder->IsInvincible(), &AvoidController::CalcFielderRepulsionVector);
    kind(AVOID_POWERUPS, !incapacitated, &AvoidController::CalcPowerupRepulsionVector);
    kind(AVOID_GOALIES, !incapacitated, &AvoidController::CalcGoalieRepulsionVector);
    kind(AVOID_VORGATH, !incapacitated, &AvoidController::CalcVorgathRepulsionVector);

    if (m_CurrentlyAvoiding != 0) {
        zkVector3 mean = {};
        // The count can be zero here, for instance when only the sideline bit is set; the mean
        // then stays zero instead of dividing by zero.
        if (count > 0)
            mean = {total.x / static_cast<float>(count), total.y / static_cast<float>(count),
                    total.z / static_cast<float>(count)};
        zkVector3 applied = mean;
        // Evens out jumps while avoidance goes on: a mean of (4, 0, 0) after a last vector of (2,
        // 0, 0) applies (3, 0, 0).
        if (wasAvoiding)
            applied = {0.5f * mean.x + 0.5f * m_LastRepulsionVector.x, 0.5f * mean.y + 0.5f * m_LastRepulsionVector.y,
                       0.5f * mean.z + 0.5f * m_LastRepulsionVector.z};
        ApplyRepulsionVector(applied);
        // Stores the unblended mean, so the next blend reaches back one step only.
        m_LastRepulsionVector = mean;
    } else {
        // With nothing left to avoid, the last push fades by 5% per update and is dropped once its
        // squared length is 0.1 or less. A push of length 1 is applied for 22 more updates and
        // dropped on the 23rd.
        const zkVector3 faded = {0.95f * m_LastRepulsionVector.x, 0.95f * m_LastRepulsionVector.y,
                                 0.95f * m_LastRepulsionVector.z};
        if (m_ThingsToAvoid != 0 && faded.x * faded.x + faded.y * faded.y + faded.z * faded.z > 0.1f) {
            ApplyRepulsionVector(faded);
            m_LastRepulsionVector = faded;
        } else {
            m_LastRepulsionVector = {};
        }
    }
    m_UseMinimumAvoidance = false;
    m_pIgnoreThisPlayer = nullptr;
}

// Pushes

bool AvoidController::CalcFielderRepulsionVector(zkVector3& out)
{
    out = {};
    bool pushed = false;
    const Push push = {2.5f, 2.5f, 0.5f, 6.5f, 3.0f, 3.0f};
    for (cTeam* team : g_pTeams) {
        if (team == nullptr)
            continue;
        for (int i = 0; i < 4; ++i) {
            cFielder* other = team->GetFielder(i);
            if (other == nullptr || other == m_pFielder)
                continue;
            float factor = 1.0f;
            if (m_UseMinimumAvoidance)
                factor *= 0.3f;
            // Weakens the push from m_pMark, which would otherwise drive the fielder off the
            // player he is to stay near. A null mark matches nobody, since other is not null here.
            if (other == m_pFielder->m_pMark)
                factor *= 0.4f;
            if (other == m_pIgnoreThisPlayer)
                factor *= 0.3f;
            // For a carrier, an Off_Avoidance of 0.5 leaves the push unchanged, and 0 removes it,
            // because AddPush rejects a strength of zero.
            if (m_pFielder->m_pBall != nullptr)
                factor *= 2.0f * OffAvoidance();
            const float otherRadius = other->m_pTweaks != nullptr ? other->m_pTweaks->fPhysCapsuleRadius : 0.0f;
            pushed |= AddPush(out, m_pFielder, other->m_v3Position, other->m_v3Velocity, Radius() + otherRadius, push,
                              factor, 10.0f);
        }
    }
    return pushed;
}

// The fielder's own goalie pushes as well, though an opposing one counts 1.5 times. Both ramps at
// full give 10 + 3 = 13, so the cap of 10 already applies at factor 1.
bool AvoidController::CalcGoalieRepulsionVector(zkVector3& out)
{
    out = {};
    bool pushed = false;
    const Push push = {4.0f, 4.0f, 0.5f, 10.0f, 3.0f, 3.0f};
    for (cTeam* team : g_pTeams) {
        Goalie* keeper = team != nullptr ? team->GetGoalie() : nullptr;
        if (keeper == nullptr)
            continue;
        float factor = 1.0f;
        if (!m_pFielder->IsOnSameTeam(keeper))
            factor *= 1.5f;
        if (m_pFielder->m_pBall != nullptr)
            factor *= 1.5f * OffAvoidance();
        if (m_UseMinimumAvoidance)
            factor *= 0.3f;
        const float keeperRadius = keeper->m_pTweaks != nullptr ? keeper->m_pTweaks->fPhysCapsuleRadius : 0.0f;
        pushed |= AddPush(out, m_pFielder, keeper->m_v3Position, keeper->m_v3Velocity, Radius() + keeperRadius, push,
                          factor, 10.0f);
    }
    return pushed;
}

bool AvoidController::CalcPowerupRepulsionVector(zkVector3& out)
{
    out = {};
    // Update does not test invincibility for powerups as it does for fielders, so the test is
    // here. Returning false also clears the powerup bit.
    if (m_pFielder->IsInvincible())
        return false;
    bool pushed = false;
    for (PowerupBase* p : g_pPowerups) {
        if (p == nullptr)
            continue;
        const zkVector3& v = p->m_v3Velocity;
        // Compares squared speed, so a powerup counts as resting up to a speed of about 1.41.
        const bool resting = v.x * v.x + v.y * v.y + v.z * v.z <= 2.0f;
        // A resting powerup pushes by gap alone, starting at a gap of 3. A moving one starts at 5
        // and is ruled by closing speed, with weight 15 against 4, which is why the cap below is
        // 30.
        const Push push = resting ? Push{5.0f, 3.0f, 1.0f, 4.0f, 4.0f, 0.0f} : Push{5.0f, 5.0f, 2.0f, 4.0f, 4.0f, 15.0f};
        const float factor = !resting && m_pFielder->m_pBall != nullptr ? 2.0f * OffAvoidance() : 1.0f;
        pushed |= AddPush(out, m_pFielder, p->m_v3Position, v, 1.0f + Radius(), push, factor, 30.0f);
    }
    return pushed;
}

// A missing or hidden villain gives no push. For a carrier, the push is unchanged at an
// Off_Avoidance of one third.
bool AvoidController::CalcVorgathRepulsionVector(zkVector3& out)
{
    out = {};
    const MatchVillain* villain = MatchHazards::Villain();
    if (villain == nullptr || villain->GetState() == VORGATH_STATE_HIDDEN)
        return false;
    const Push push = {7.0f, 7.0f, 2.0f, 10.0f, 3.0f, 3.0f};
    const float factor = m_pFielder->m_pBall != nullptr ? 3.0f * OffAvoidance() : 1.0f;
    return AddPush(out, m_pFielder, villain->GetPosition(), villain->GetVelocity(), Radius() + villain->GetRadius(),
                   push, factor, 10.0f);
}

// Treats the push as a velocity added to the desired one and takes the new heading from the sum.
// The desired speed is never lowered here, only raised to a floor.
void AvoidController::ApplyRepulsionVector(zkVector3 r)
{
    const float m = Length(r);
    // Close to the target the push is ignored, so it cannot steer the fielder off his last half
    // unit. The zero test protects the divisions by m.
    if (m_pFielder->GetDistanceToDesiredPos() <= 0.5f || m == 0.0f)
        return;
    const zkVector2 d = UnitOf(m_pFielder->m_aDesiredMovementDirection);
    zkVector3 u = {r.x / m, r.y / m, r.z / m};
    // A push within about 41 degrees of straight against the heading would mostly cancel it. It is
    // turned to a right angle instead, on the side it leans to, at the same strength: heading 0
    // with a push at 0x7000 becomes a push at 0x4000.
    if (d.x * u.x + d.y * u.y <= -0.75f) {
        const s16 delta = Delta(AIAngleOf(u.x, u.y), m_pFielder->m_aDesiredMovementDirection);
        const u16 side = static_cast<u16>(m_pFielder->m_aDesiredMovementDirection + (delta > 0 ? 0x4000 : -0x4000));
        const zkVector2 s = UnitOf(side);
        u.x = s.x;
        u.y = s.y;
        r = {m * u.x, m * u.y, m * u.z};
    }
    const zkVector2& n = m_SidelineNormal;
    // Next to a boundary, a push that points outwards is mirrored about m_SidelineDirection. With
    // direction (1, 0) and normal (0, 1), a push along (0.6, -0.8) becomes (0.6, 0.8). Dividing by
    // ss means the direction need not have unit length.
    if (m_VeryCloseToSideline && u.x * n.x + u.y * n.y < -0.1f) {
        const zkVector2& s = m_SidelineDirection;
        const float ss = Dot(s, s);
        if (ss != 0.0f) {
            const float k = (u.x * s.x + u.y * s.y) / ss;
            u = {2.0f * k * s.x - u.x, 2.0f * k * s.y - u.y, 0.0f};
            r = {m * u.x, m * u.y, m * u.z};
        } else {
            r.x = m * n.x;
            r.y = m * n.y;
        }
    }
    const float speed = m_pFielder->m_fDesiredSpeed;
    const zkVector2 v = {{{speed * d.x + r.x, speed * d.y + r.y}}};
    const u16 heading = AIAngleOf(v.x, v.y);
    m_pFielder->m_aDesiredMovementDirection = heading;
    // A strafing fielder keeps his facing and changes only the way he moves.
    if (m_pFielder->m_eMovementState != MOVEMENT_STRAFING)
        m_pFielder->m_aDesiredFacingDirection = heading;
    const FielderTweaks* t = Tweaks();
    if (t == nullptr)
        return;
    float floor = t->fRunningWBSpeed;
    if (m_pFielder->m_pBall == nullptr) {
        const float length = std::sqrt(v.x * v.x + v.y * v.y);
        // Without the ball, the floor is whichever of jogging and running speed lies nearer the
        // combined velocity's length. With 4 and 8 as those speeds, a length of 7 picks 8.
        floor = std::fabs(length - t->fJoggingSpeed) < std::fabs(length - t->fRunningSpeed) ? t->fJoggingSpeed
                                                                                             : t->fRunningSpeed;
    }
    m_pFielder->m_fDesiredSpeed = std::max(m_pFielder->m_fDesiredSpeed, floor);
}

// Boundaries

bool AvoidController::AvoidSidelines()
{
    if (m_pFielder->GetDistanceToDesiredPos() <= 0.25f) {
        m_CurrentlyAvoiding &= ~AVOID_SIDELINES;
        return false;
    }
    const zkVector2 actual = UnitOf(m_pFielder->m_aActualMovementDirection);
    const zkVector2 desired = UnitOf(m_pFielder->m_aDesiredMovementDirection);
    zkVector2 v = desired;
    bool avoided = false;
    for (const sCornerSegment& corner : cField::mCorners) {
        if (CalcDesiredVelocityToAvoidCorner(v, corner, desired, actual)) {
            avoided = true;
            break;
        }
    }
    if (!avoided) {
        const zkVector3& p = m_pFielder->m_v3Position;
        for (const sSideLinePlane& line : cField::mSidelines) {
            // Negated so that n points into the field, as the helper expects.
            const zkVector2 n = {{{-line.vNormal.x, -line.vNormal.y}}};
            zkVector2 q = {{{p.x, p.y}}};
            // Drops the fielder's position onto the line by replacing one coordinate, which relies
            // on sidelines running along an axis. With vNormal (1, 0), fDistance 20 and position
            // (15, 3), q is (20, 3).
            if (n.x == 0.0f)
                q.y = line.fDistance * line.vNormal.y;
            else
                q.x = line.fDistance * line.vNormal.x;
            if (CalcDesiredVelocityToAvoidSideline(v, desired, actual, q, n)) {
                avoided = true;
                break;
            }
        }
    }
    if (avoided) {
        bool sharp = true;
        // A zero v means the fielder is heading straight at the boundary: the heading is kept, and
        // sharp stays true so that a running carrier still slows down.
        if (v.x != 0.0f || v.y != 0.0f) {
            // Below 0.99 the new heading differs from the actual movement by more than about 8
            // degrees.
            sharp = Dot(v, actual) < 0.99f;
            const u16 heading = AIAngleOf(v.x, v.y);
            m_pFielder->m_aDesiredMovementDirection = heading;
            m_pFielder->m_aDesiredFacingDirection = heading;
        }
        const FielderTweaks* t = Tweaks();
        if (sharp && t != nullptr && m_pFielder->IsRunning() && m_pFielder->m_pBall != nullptr) {
            // Speed and heading are taken before the two Init calls and written back after them,
            // so these values hold whatever those calls set.
            const float speed = std::min(m_pFielder->m_fDesiredSpeed, t->fRunningWBSpeed);
            const u16 heading = m_pFielder->m_aDesiredMovementDirection;
            if (m_pFielder->IsTurboing()) {
                m_pFielder->InitActionRunningWB(false);
                m_pFielder->InitMovementRunning(t->fRunningWBDirectionSeekSpeed, t->fRunningWBDirectionSeekFalloff,
                                                t->fRunningWBAccel, t->fRunningWBDecel);
            }
            m_pFielder->m_fDesiredSpeed = speed;
            m_pFielder->m_aDesiredMovementDirection = heading;
            m_pFielder->m_aDesiredFacingDirection = heading;
        }
        m_CurrentlyAvoiding |= AVOID_SIDELINES;
    } else {
        m_CurrentlyAvoiding &= ~AVOID_SIDELINES;
    }
    return avoided;
}

// Returns true with out set to the direction along the boundary, or to zero when the approach is
// almost square on. When it returns false, out is untouched, so callers can go on to the next
// boundary with the same vector.
bool AvoidController::CalcDesiredVelocityToAvoidSideline(zkVector2& out, const zkVector2& desired, const zkVector2&,
                                                         const zkVector2& point, const zkVector2& normal)
{
    const float dot = Dot(normal, desired);
    const zkVector2 ref = ReferencePoint();
    const float d = std::hypot(ref.x - point.x, ref.y - point.y) - Radius();
    // Avoidance starts within 0.5 and, once on, lasts until the distance passes 1.0, which stops
    // it flickering at the edge.
    const float threshold = (m_CurrentlyAvoiding & AVOID_SIDELINES) != 0 ? 1.0f : 0.5f;
    m_VeryCloseToSideline = false;
    if (d <= 1.0f) {
        m_VeryCloseToSideline = true;
        m_SidelineNormal = normal;
        // Must come before out is overwritten below: it still holds the incoming heading, which
        // ApplyRepulsionVector uses as its mirror line.
        m_SidelineDirection = out;
    }
    // A positive dot means the fielder is already heading back into the field.
    if (d > threshold || dot > 0.0f)
        return false;
    if (dot > -0.99f) {
        // Of the two directions along the boundary, picks the one nearer the desired heading. With
        // normal (-1, 0) and desired (0.6, -0.8), the result is (0, -1).
        zkVector2 tangent = {{{-normal.y, normal.x}}};
        if (Dot(tangent, desired) < 0.0f)
            tangent = {{{-tangent.x, -tangent.y}}};
        out = tangent;
    } else {
        out = {};
    }
    return true;
}

bool AvoidController::CalcDesiredVelocityToAvoidCorner(zkVector2& out, const sCornerSegment& corner,
                                                       const zkVector2& desired, const zkVector2& actual)
{
    const zkVector2 ref = ReferencePoint();
    const zkVector2 p = {{{m_pFielder->m_v3Position.x, m_pFielder->m_v3Position.y}}};
    const zkVector2& c = corner.vCenter;
    // This corner matters only while the reference point is within its radius and, by the next
    // test, within a quarter turn of both arc ends.
    if (std::hypot(ref.x - c.x, ref.y - c.y) > corner.fRadius)
        return false;
    if (ArcDistance(AIAngleOf(ref.x - c.x, ref.y - c.y), corner) > 0x4000)
        return false;
    // Projects a point outwards from the corner's centre onto the arc, with n pointing back to the
    // centre. For centre (0, 0), radius 5 and point (3, 0), q is (5, 0) and n is (-1, 0). A point
    // on the centre itself leaves n zero.
    const auto onArc = [&](const zkVector2& from, zkVector2& q, zkVector2& n) {
        const float length = std::hypot(from.x - c.x, from.y - c.y);
        zkVector2 u = {};
        if (length > 0.0f)
            u = {{{(from.x - c.x) / length, (from.y - c.y) / length}}};
        q = {{{c.x + corner.fRadius * u.x, c.y + corner.fRadius * u.y}}};
        n = {{{-u.x, -u.y}}};
    };
    zkVector2 q = {};
    zkVector2 n = {};
    // With the body inside the arc's sector too, the corner is handled as a sideline at the arc
    // point nearest the body.
    if (ArcDistance(AIAngleOf(p.x - c.x, p.y - c.y), corner) <= 0x4000) {
        onArc(p, q, n);
        return CalcDesiredVelocityToAvoidSideline(out, desired, actual, q, n);
    }
    // Here the reference point is in the sector but the body is not. Only a turboing fielder
    // reacts, and the zero result keeps his heading while AvoidSidelines treats it as a sharp
    // turn.
    if (!m_pFielder->IsTurboing())
        return false;
    onArc(ref, q, n);
    const float d = std::hypot(ref.x - q.x, ref.y - q.y) - Radius();
    const float threshold = (m_CurrentlyAvoiding & AVOID_SIDELINES) != 0 ? 1.0f : 0.5f;
    if (d <= threshold && Dot(n, desired) <= 0.0f) {
        out = {};
        return true;
    }
    return false;
}
