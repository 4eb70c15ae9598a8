// Where a fielder without the ball places itself, and when it commits to a tackle: supporting the ball carrier,
// marking an opponent, intercepting the ball and closing in for a slide tackle.
#include "global/src/ai/Fielder.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AvoidController.h"
#include "global/src/ai/SkillTweaks.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/CommonScript.h"
#include "global/src/ai/scripts/ScriptQuestions.h"

#include <algorithm>
#include <cmath>

namespace {
// Where a supporter wants to be (AI space) for a ball at a point of the table: (ball x, ball y, support x,
// support y). Between the points the two nearest are blended.
struct SupportSpot {
    float ballX, ballY, supportX, supportY;
};
// The two tables differ only in the rows for ball x 2: here the supporter stays 0.6 short of the
// ball, at 1.4, while the offensive table puts it 0.6 beyond, at 2.6.
constexpr SupportSpot g_vSupportBallDefensiveAILocations[6] = {
    {0.0f, 1.0f, 0.6f, 0.45f}, {0.0f, -1.0f, 0.6f, -0.45f}, {4.0f, 1.0f, 3.4f, 0.45f},
    {4.0f, -1.0f, 3.4f, -0.45f}, {2.0f, 1.0f, 1.4f, 0.4f},  {2.0f, -1.0f, 1.4f, -0.4f}};
constexpr SupportSpot g_vSupportBallOffensiveAILocations[6] = {
    {0.0f, 1.0f, 0.6f, 0.45f}, {0.0f, -1.0f, 0.6f, -0.45f}, {4.0f, 1.0f, 3.4f, 0.45f},
    {4.0f, -1.0f, 3.4f, -0.45f}, {2.0f, 1.0f, 2.6f, 0.4f},  {2.0f, -1.0f, 2.6f, -0.4f}};

// Marking tuning by skill: (value at skill 0, value at skill 1).
struct SkillRange {
    float atZero, atOne;
    // A straight line between the two ends, with no clamping: the mark distance at skill 0.5 is 7
    // + (4 - 7) * 0.5 = 5.5.
    float At(float skill) const { return atZero + (atOne - atZero) * skill; }
};
constexpr SkillRange g_vMarkingNetPassBalance = {0.0f, 0.25f};
constexpr SkillRange g_vMarkDistance = {7.0f, 4.0f};
constexpr SkillRange g_vMarkFormationBalance = {0.8f, 1.0f};
constexpr SkillRange g_vMarkBallOwner = {0.0f, 0.5f};

constexpr float g_fLooseBallActionRethinkTime = 0.4f;
// A loose-ball action was chosen: no rethink for the rest of the desire.
constexpr float kNoRethink = 99999.8984375f;
constexpr float kLookAhead = 0.2f;         // seconds of movement taken into account
constexpr float kMarkInactiveSeconds = 2.5f;
constexpr float kSlideHoldDuration = 999999.875f;
// A speed, squared at the point of use to match the squared length it is compared with.
constexpr float kBallMoving = 0.05f;

// Returns a + k * b. It serves both to project a position k seconds along a velocity and to add a
// weighted point to a running sum.
zkVector3 Add(const zkVector3& a, const zkVector3& b, float k)
{
    return {{{a.x + k * b.x, a.y + k * b.y, a.z + k * b.z}}};
}

// Coinciding points give the zero vector instead of a division by zero, so a spot built from the
// result falls back to its base point.
zkVector3 UnitTo(const zkVector3& from, const zkVector3& to)
{
    const zkVector3 d = {{{to.x - from.x, to.y - from.y, to.z - from.z}}};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return length > 0.0f ? zkVector3{{{d.x / length, d.y / length, d.z / length}}} : zkVector3{};
}

// The skill tweaks of the team being updated (the fielder's own outside a team update).
const SkillTweaks& UpdatingSkill(const cFielder& f)
{
    return SkillTweaks::GetSkillTweaks(g_pCurrentlyUpdatingTeam != nullptr ? g_pCurrentlyUpdatingTeam->m_nSide
                                                                           : f.Side());
}
} // namespace

// Works out the support spot in AI space, turns it back into field space and mixes it with the
// formation position. A fielder who holds the ball has nothing to support, so the desire's
// duration is set to zero.
void cFielder::DesireSupportBall(float dt, bool defensive)
{
    if (m_pBall != nullptr) {
        SetDesireDuration(0.0f, true);
        return;
    }
    if (g_pBall == nullptr)
        return;
    const SupportSpot* table = defensive ? g_vSupportBallDefensiveAILocations : g_vSupportBallOffensiveAILocations;
    // The same side goes into both conversions below; with different sides the spot would not come
    // back to the half it was computed for.
    const eTeamSide side = Side() == 1 ? AWAY : HOME;
    const zkVector3& aiVelocity = g_pBall->GetAIVelocity();
    const zkVector3 ahead = {{{g_pBall->m_v3Position.x + kLookAhead * aiVelocity.x,
                               g_pBall->m_v3Position.y + kLookAhead * aiVelocity.y, 0.0f}}};
    zkVector3 ball = {};
    FieldLocToAILoc(ball, ahead, side);

    int nearest[2] = {-1, -1};
    float dist[2] = {0.0f, 0.0f};
    // One pass keeps the two closest rows: a new best pushes the former best into second place.
    // The tests for -1 fill both slots within the first two rows, so the indexing below is valid,
    // and on a tie the earlier row stays.
    for (int i = 0; i < 6; ++i) {
        const float d = std::hypot(table[i].ballX - ball.x, table[i].ballY - ball.y);
        if (nearest[0] < 0 || d < dist[0]) {
            nearest[1] = nearest[0], dist[1] = dist[0];
            nearest[0] = i, dist[0] = d;
        } else if (nearest[1] < 0 || d < dist[1]) {
            nearest[1] = i, dist[1] = d;
        }
    }
    zkVector3 candidate[2] = {};
    for (int k = 0; k < 2; ++k) {
        const SupportSpot& e = table[nearest[k]];
        // The row gives an offset from the ball, not a fixed spot, and the result is held within x
        // 0 to 4 and y -1 to 1. With the offensive table and the ball at (2, 0.5), the rows at (2,
        // 1) and (2, -1) give (2.6, -0.1) and (2.6, 1.1), the latter cut to (2.6, 1.0).
        candidate[k] = {{{std::clamp(ball.x + e.supportX - e.ballX, 0.0f, 4.0f),
                          std::clamp(ball.y + e.supportY - e.ballY, -1.0f, 1.0f), 0.0f}}};
    }
    // Inverse-distance blend; the ball right on a table point takes that point's spot.
    const float sum = dist[0] + dist[1];
    // Each weight uses the other row's distance, so the nearer row counts more. For distances 0.5
    // and 1.5 the weights are 0.75 and 0.25, which puts the example spot at (2.6, 0.175).
    const float w0 = sum > 0.0f ? dist[1] / sum : 1.0f;
    const float w1 = sum > 0.0f ? dist[0] / sum : 0.0f;
    const zkVector3 spotAI = {{{w0 * candidate[0].x + w1 * candidate[1].x, w0 * candidate[0].y + w1 * candidate[1].y,
                                0.0f}}};
    zkVector3 spot = {};
    AILocToFieldLoc(spot, spotAI, side);

    zkVector3 formation = {};
    // When this returns true the fielder's own position replaces the formation point, so the 30%
    // share below holds it where it stands instead of pulling it elsewhere.
    m_DesireCommonVars.bInPosition = GetFormationPosition(formation, 0.0f);
    if (m_DesireCommonVars.bInPosition)
        formation = m_v3Position;
    const zkVector3 target = {{{0.7f * spot.x + 0.3f * formation.x, 0.7f * spot.y + 0.3f * formation.y,
                                0.7f * spot.z + 0.3f * formation.z}}};
    SetDesiredSpeedAndDirectionToPosition(dt, target, TR_FAR_DISTANCE, 1.0f, 1.0f);
    ShouldIStrafe();
}

// The target is a weighted average of up to three points: a spot guarding the mark, a spot
// guarding the ball carrier, and the formation position. Skill shifts the weights and tightens the
// distance.
void cFielder::DesireMark(float dt)
{
    cFielder* mark = m_pMark;
    if (mark == nullptr || m_pBall != nullptr) {
        SetDesireDuration(0.0f, true);
        return;
    }
    const cPlayer* owner = g_pBall != nullptr ? g_pBall->m_pOwner : nullptr;
    // Entry 0 of the team's ordered list is the fielder chosen first to go for the ball, which
    // takes precedence over marking.
    const bool firstInterceptor = m_pTeam != nullptr && m_pTeam->m_pBallInterceptOrderedFielders[0] == this;
    if ((owner != nullptr && IsOnSameTeam(owner)) || firstInterceptor)
        EndDesire(true);
    const SkillTweaks& skills = UpdatingSkill(*this);
    // A mark that has held still with the ball for more than 2.5 seconds is tackled instead of
    // shadowed, provided the skill tweaks allow slide attacks at all.
    if (owner == mark && skills.Def_SlideAttackChance > 0.0f &&
        mark->m_tInactivityTimer.GetSeconds() > kMarkInactiveSeconds) {
        InitDesire(FIELDERDESIRE_SLIDE_ATTACK, 0.5f, -1.0f, PlayerVariant(mark), fvNotSet);
        return;
    }

    const float skill = skills.Def_Marking;
    const zkVector3 ownNet = m_pTeam != nullptr && m_pTeam->m_pNet != nullptr ? m_pTeam->m_pNet->m_v3NetLocation
                                                                              : zkVector3{};
    const zkVector3 markFuture = Add(mark->m_v3Position, mark->m_v3Velocity, kLookAhead);
    zkVector3 netDir = UnitTo(markFuture, ownNet);
    const float balance = g_vMarkingNetPassBalance.At(skill);
    const float formationWeight = g_vMarkFormationBalance.At(skill);
    const float ownerWeight = g_vMarkBallOwner.At(skill);
    // Scales the distance by 0.6 plus up to 0.4 from FarToTheirNet. At skill 0.5 a value of 0
    // gives 3.3 and a value of 1 gives 5.5.
    const float reach = g_vMarkDistance.At(skill) * (0.6f + 0.4f * FarToTheirNet(mark));

    zkVector3 sum = {};
    float total = 0.0f;
    // Skipped when the mark itself has the ball: there is then no pass to it to cut off and no
    // separate carrier to cover.
    if (owner != mark && m_pTeam != nullptr) {
        cPlayer* carrier = Fuzzy::GetStrategicBallCarrier(m_pTeam->GetOtherTeam()).GetPlayer();
        if (carrier != nullptr && carrier != mark) {
            const zkVector3 carrierFuture = Add(carrier->m_v3Position, carrier->m_v3Velocity, kLookAhead);
            // Points from the mark towards the carrier. At skill 1 the guarding direction becomes
            // 75% net and 25% pass line; the mix is not normalised again, so the spot may lie
            // closer to the mark than reach.
            const zkVector3 passDir = UnitTo(markFuture, carrierFuture);
            // Between the net and the pass line, as long as the pass comes from the net's side.
            if (passDir.x * netDir.x + passDir.y * netDir.y + passDir.z * netDir.z >= 0.0f)
                netDir = {{{(1.0f - balance) * netDir.x + balance * passDir.x,
                            (1.0f - balance) * netDir.y + balance * passDir.y,
                            (1.0f - balance) * netDir.z + balance * passDir.z}}};
            const zkVector3 ownerSpot = Add(carrierFuture, UnitTo(carrierFuture, ownNet), reach);
            const float w = Fuzzy::ShouldIMarkBallOwner(this).GetFloat();
            if (w > 0.0f) {
                // The sum and the total must receive the same weight, or the division at the end
                // no longer yields an average.
                sum = Add(sum, ownerSpot, w * ownerWeight);
                total += w * ownerWeight;
            }
        }
    }
    // Despite its name, the formation balance is the weight of this marking spot; the formation
    // position gets the remainder, 0.2 at skill 0 and nothing at skill 1.
    sum = Add(sum, Add(markFuture, netDir, reach), formationWeight);
    total += formationWeight;
    zkVector3 formation = {};
    m_DesireCommonVars.bInPosition = GetFormationPosition(formation, 0.0f);
    if (m_DesireCommonVars.bInPosition)
        formation = m_v3Position;
    sum = Add(sum, formation, 1.0f - formationWeight);
    total += 1.0f - formationWeight;

    // With skill 1 and a carrier weight of 1, the total is 0.5 + 1.0 + 0 = 1.5, so the marking
    // spot makes up two thirds of the target.
    const zkVector3 target = total > 0.0f ? zkVector3{{{sum.x / total, sum.y / total, sum.z / total}}} : zkVector3{};
    SetDesiredSpeedAndDirectionToPosition(dt, target, TR_FAR_DISTANCE, 0.75f, 0.75f);
    ShouldIStrafe();
}

// Chases the ball until a slide starts. From then on the sub-state is nonzero and
// DesireSlideAttack runs the rest, entered at its case 1 and so past its target checks.
void cFielder::DesireInterceptBall(float dt)
{
    if (m_eDesireSubState != 0) {
        DesireSlideAttack(dt);
        return;
    }
    if (g_pBall == nullptr)
        return;
    const cBall& ball = *g_pBall;
    auto& common = m_DesireCommonVars;
    bool go = true;
    // A zero timer means a new choice is due. If a loose-ball action is picked, the timer is set
    // so long that the choice is not repeated, and this call leaves the movement alone; otherwise
    // the next try comes after 0.4 seconds.
    if (common.tMiscTimer.m_uPackedTime == 0) {
        if (DoAILooseBallActionSelection()) {
            common.tMiscTimer.SetSeconds(kNoRethink);
            go = false;
        } else {
            common.tMiscTimer.SetSeconds(g_fLooseBallActionRethinkTime);
        }
    }
    zkVector3 aim = ball.m_v3Position;
    if (go) {
        if (cPlayer* receiver = ball.m_pPassTarget) {
            // For a volley the aim is where the receiver will be in one second. For other passes
            // it is the point nearest this fielder on the line from ball to receiver, which cuts
            // the pass off.
            aim = ReceivingVolleyPass(receiver) != 0.0f
                      ? Add(receiver->m_v3Position, receiver->m_v3Velocity, 1.0f)
                      : GetClosestPointOnLineABFromPointC(ball.m_v3Position, receiver->m_v3Position, m_v3Position);
            float t = 0.0f;
            // Fills t, which is handed to the slide action. No target is given because the slide
            // is aimed at the ball; sub-state 1 makes the next call follow the slide.
            if (CanISlideAttack(ball.m_v3Position, ball.m_v3Velocity, &t)) {
                InitActionSlideAttack(nullptr, t);
                m_eDesireSubState = 1;
                go = false;
            }
        } else {
            // The ID is checked before it indexes the intercept times. A fielder without a team or
            // with an ID outside 0 to 3 gets 0 and heads for the ball's present position.
            const float interceptTime =
                m_pTeam != nullptr && m_ID >= 0 && m_ID < 4 ? m_pTeam->mfBallInterceptTimes[m_ID] : 0.0f;
            // The lead is capped at one second, so a long intercept time does not send the fielder
            // far beyond the ball.
            aim = Add(ball.m_v3Position, ball.m_v3Velocity, std::min(1.0f, interceptTime));
        }
    }
    if (go) {
        const eTurboRequest turbo = PlaneDistanceSquared(m_v3Position, aim) >= 1.0f ? TR_MOVING_TARGET : TR_FAR_DISTANCE;
        SetDesiredSpeedAndDirectionToPosition(dt, aim, turbo, 0.3f, 0.6f);
        m_pAvoidance->UseMinimumAvoidance(nullptr);
    }
    // A ball held by another fielder is still to be won; one a goalkeeper holds is not.
    if (m_pBall != nullptr || ball.GetOwnerGoalie() != nullptr)
        SetDesireDuration(0.0f, true);
}

// Sub-state 0 closes in on the target, 1 follows the slide, and 2 waits for the action to finish.
// DesireInterceptBall shares this sub-state, so the numbers have to mean the same in both.
void cFielder::DesireSlideAttack(float dt)
{
    switch (m_eDesireSubState) {
    case 0: {
        cFielder* target = m_DesireSlideAttackVars.m_pSlideAttackTarget;
        // The approach is dropped as soon as the target no longer owns the ball, since the tackle
        // would win nothing.
        if (m_pMark == nullptr || target == nullptr || g_pBall == nullptr || g_pBall->m_pOwner != target) {
            SetDesireDuration(0.0f, true);
            return;
        }
        float t = 0.0f;
        if (CanISlideAttack(target->m_v3Position, target->m_v3Velocity, &t)) {
            InitActionSlideAttack(target, t);
            m_eDesireSubState = 1;
            return;
        }
        // Runs at the point the target reaches in a quarter of a second, so the fielder does not
        // trail behind a moving carrier.
        const zkVector3 ahead = {{{target->m_v3Position.x + 0.25f * target->m_v3Velocity.x,
                                   target->m_v3Position.y + 0.25f * target->m_v3Velocity.y, 0.0f}}};
        SetDesiredSpeedAndDirectionToPosition(dt, ahead, ShouldITurboWithoutBall() ? TR_MOVING_TARGET : TR_FAR_DISTANCE,
                                              1.0f, 1.0f);
        m_pAvoidance->UseMinimumAvoidance(target);
        ShouldIStrafe();
        return;
    }
    case 1: {
        // Renewed on each call so that the desire does not run out in the middle of a slide;
        // leaving it is decided by sub-state 2.
        SetDesireDuration(kSlideHoldDuration, true);
        if (m_tSlideAttackTimer.m_uPackedTime == 0) {
            m_eDesireSubState = 2;
            return;
        }
        if (mActionSlideAttackVars.bAttackSucceeded || g_pBall == nullptr)
            return;
        const zkVector3& v = g_pBall->m_v3Velocity;
        // Comparing squares avoids the root. With the ball practically at rest, giving up the
        // slide is not considered.
        if (v.x * v.x + v.y * v.y + v.z * v.z <= kBallMoving * kBallMoving)
            return;
        // Measures from the sliding foot when a pose is available, otherwise from the body's
        // position.
        const bool posed = m_nLeftFootJointIndex >= 0 && m_pPoseAccumulator != nullptr;
        // The random number is drawn only when the closing speed is negative, and anew on each
        // such call, so the odds add up: after three calls one slide in eight is still going.
        const zkVector3 foot = posed ? GetJointPosition(m_nLeftFootJointIndex) : m_v3Position;
        // The ball is getting away: half the time the slide is given up.
        if (GetClosingSpeed2D(foot, m_v3Velocity, g_pBall->m_v3Position, v) < 0.0f &&
            zkRandomf(1.0f, &zkDefaultSeed) > 0.5f) {
            m_tSlideAttackTimer.SetSeconds(0.0f);
            m_eDesireSubState = 2;
        }
        return;
    }
    case 2:
        // The duration is cut to zero only once the action state asks for a new action, so the
        // desire outlasts the slide's animation and recovery.
        if (m_eActionState == ACTION_NEED_ACTION)
            SetDesireDuration(0.0f, true);
        return;
    default:
        return;
    }
}
