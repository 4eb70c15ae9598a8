// The goalkeeper in open play: where it stands and how it gets there, pass interception, the crouch before a
// shot, coming out at a carrier and the pounce, and the reaction to a goal against.
#include "global/src/ai/Goalie.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/Goalie_local.h"
#include "global/src/ai/LooseBallAnims.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/ScriptQuestions.h"
#include "global/src/physics/PhysicsBall_local.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/physics/PhysicsFakeBall.h"
#include "global/src/triggers/CharacterEffects.h"

#include <algorithm>
#include <cmath>

using BallMath::Add;
using BallMath::Dot;
using BallMath::Scale;
using BallMath::Sub;
using BallMath::Vec;

using GoalieLocal::AsFielder;
using GoalieLocal::Length;
using GoalieLocal::PlaneDistSq;

namespace {
// Entries run forward, sideways, back, in the order MoveWeightCB expects: its weight of 0 means
// forward, 0.5 sideways and 1 straight back. Reordering one table without the callback would play
// the wrong direction.
const int gStepLAnims[3] = {GANIM_STEP_FORWARD_L, GANIM_STEP_LEFT, GANIM_STEP_BACK_L};
const int gStepRAnims[3] = {GANIM_STEP_FORWARD_R, GANIM_STEP_RIGHT, GANIM_STEP_BACK_R};
const int gStrafeLAnims[3] = {GANIM_STRAFE_FORWARD_L, GANIM_STRAFE_LEFT, GANIM_STRAFE_BACK_L};
const int gStrafeRAnims[3] = {GANIM_STRAFE_FORWARD_R, GANIM_STRAFE_RIGHT, GANIM_STRAFE_BACK_R};
// Two places draw an index with genrand(5), in ActionMove and ActionOffplay, so both must change
// if the table's length does.
const int gOffplayDejected[5] = {GANIM_DEJECTED1, GANIM_DEJECTED2, GANIM_DEJECTED3, GANIM_DEJECTED4,
                                 GANIM_DEJECTED5};
// The same distance starts the chase in ActionMove and keeps it going in the pursuit and pounce
// actions, so a chase ends as soon as the carrier is back outside it.
constexpr float gfAttackCarrierDist = 4.0f;

// The opposing fielder holding the ball, not in a shoot-to-score, or null.
cFielder* OpposingCarrier(const Goalie* g)
{
    if (g_pBall == nullptr)
        return nullptr;
    cFielder* f = AsFielder(g_pBall->m_pOwner);
    // A shoot-to-score is left to CheckForSTSAttack. Returning null here keeps that carrier out of
    // the breakaway, range and pounce tests alike.
    if (f == nullptr || f->IsOnSameTeam(g) || f->m_eActionState == ACTION_SHOOT_TO_SCORE)
        return nullptr;
    return f;
}
} // namespace

// Picks a spot on the line from a pivot just behind the goal to the threat, then decides how far
// out along that line to stand. Outputs are the spot, the unnormalised direction the facing comes
// from, the threat point used, and the facing angle. It also raises mUrgency on a breakaway, so
// calling it is not free of side effects.
void Goalie::FindDesiredGoaliePosition(zkVector3& pos, zkVector3& dir, zkVector3& focus, u16& ang,
                                       const zkVector3* pThreatPos)
{
    const float net = NetDirection();
    const float gx = std::fabs(cField::GetGoalLineX(net));
    // Half a unit behind the goal line, so the line to the threat still has a usable direction
    // when the ball is right on the goal line.
    const zkVector3 pivot = Vec((gx + 0.5f) * net, 0.0f, 0.0f);
    zkVector3 threat = {};
    if (pThreatPos != nullptr) {
        threat = *pThreatPos;
    } else if (g_pBall != nullptr) {
        // Leads the ball by 0.18 seconds. A carried ball is led by its owner's velocity; a free
        // one uses its own.
        const zkVector3& v = g_pBall->m_pOwner != nullptr ? g_pBall->m_pOwner->m_v3Velocity : g_pBall->m_v3Velocity;
        threat = Add(g_pBall->m_v3Position, Scale(v, 0.18f));
    }
    threat.z = 0.0f;
    const float sideline = std::fabs(cField::GetSidelineY(1u));
    // Pulls the threat in from the goal line as it goes wide: no pull in the centre, 1.5 units
    // halfway to the sideline, 3 at the sideline. This stops a ball in the corner from dragging
    // the keeper flat along his line.
    const float lim = gx - (sideline > 0.0f ? 3.0f * std::fabs(threat.y) / sideline : 0.0f);
    threat.x = std::clamp(threat.x, -std::fabs(lim), std::fabs(lim));

    zkVector3 d = Sub(threat, pivot);
    // Takes off the pivot's half unit, so for a central threat the distances below count from the
    // goal line. The division further down adds it back.
    const float len = Length(d) - 0.5f;

    float breakaway = 0.0f;
    if (cFielder* owner = OpposingCarrier(this)) {
        breakaway = OnBreakaway(owner);
        if (breakaway > 0.8f && owner->m_pTeam != nullptr)
            for (int i = 0; i < 4; ++i) {
                const cFielder* mate = owner->m_pTeam->GetFielder(i);
                if (mate == nullptr || mate == owner)
                    continue;
                const float x = mate->m_v3Position.x;
                // Team mates of the carrier in this keeper's half make it less of a breakaway, as
                // a pass is on. One 12 units past the centre halves the value, one 22 or more past
                // it removes it, and several multiply together.
                if (x * net > 0.0f && std::fabs(x) > 2.0f)
                    breakaway *= std::max(0.0f, 1.0f - (std::fabs(x) - 2.0f) / 20.0f);
            }
    }
    float g = 0.0f;
    if (breakaway > 0.8f) {
        // Stretches 0.8 to 1 into a 0 to 1 blend weight, so 0.9 lies midway between the two
        // depths.
        g = Interpolate(2.5f, 8.0f, (breakaway - 0.8f) * 5.000000476837158f);
        mUrgency = URGENCY_MED;
    } else if (len > 23.0f) {
        // The bands meet at their edges, so the keeper doesn't jump as the ball crosses one: 2.5
        // out at 19 climbs to 8 at 23, and 2.5 at 12 climbs to 4 at 7, where len - 3 is also 4.
        g = 8.0f;
    } else if (len > 19.0f) {
        g = 2.5f + 1.375f * (len - 19.0f);
    } else if (len > 12.0f) {
        g = 2.5f;
    } else if (len > 7.0f) {
        g = 4.0f - 0.3f * (len - 7.0f);
    } else {
        g = len - 3.0f;
    }
    // Stays 3 units short of the threat, also on a breakaway, but never closer than half a unit to
    // the line. With the threat 5 away, a depth of 8 is cut to 2.
    g = std::max(std::min(g, len - 3.0f), 0.5f);
    // The denominator is the full length of d. With a central threat at len 10, g is 3.1, which
    // puts the spot 3.6 from the pivot and 3.1 in front of the line.
    zkVector3 q = Add(pivot, Scale(d, (g + 0.5f) / (len + 0.5f)));

    // The keeper is behind his goal line, so he must come out through the mouth first: the spot
    // moves just in front of the line, a unit inside each post, and he faces that way rather than
    // at the threat.
    if (std::fabs(m_v3Position.x) > gx) {
        const float w = std::max(0.0f, 0.5f * cNet::GetNetWidth() - 1.0f);
        q.y = std::clamp(q.y, -w, w);
        q.x = (gx - 0.5f) * net;
        d = Sub(q, m_v3Position);
    }
    ang = AIAngleOf(d.x, d.y);
    q.x = std::clamp(q.x, -(gx - 0.5f), gx - 0.5f);
    // A fifth of his present position is mixed in, so callers measure only 80 percent of the real
    // gap: 5 units from the ideal spot reads as 4 against the run, strafe and step limits.
    pos = Add(Scale(m_v3Position, 0.2f), Scale(q, 0.8f));
    dir = d;
    focus = threat;
}

// Builds a tree with a left and a right blend of three clips each and a node on top that picks the
// side. Set maLocalAngle and mv3LocalContactPosition before calling, because the starting weights
// are read from them here.
void Goalie::BuildMoveBlend(bool bStrafe)
{
    if (m_pAnimInventory == nullptr || m_pAILayer == nullptr)
        return;
    const int* left = bStrafe ? gStrafeLAnims : gStepLAnims;
    const int* right = bStrafe ? gStrafeRAnims : gStepRAnims;
    cPN_SingleAxisBlender* l = CreateSingleAxisBlender(left, 3, 1, &Goalie::MoveWeightCB, 0.1f, nullptr);
    cPN_SAnimController* chainEnd = nullptr;
    if (bStrafe && l != nullptr) {
        // All six strafe clips keep one pace: the first sets it, the others follow in turn.
        auto* first = static_cast<cPN_SAnimController*>(l->GetChild(0));
        // The first clip in the chain takes its pace from mfSpeedScale through the callback; its
        // followers take theirs from it, so the feet stay in step while clips are mixed.
        first->SetSynchronizedWeightCallback(&Goalie::StrafeSynchronizedSpeedCallback, reinterpret_cast<uintptr_t>(this));
        first->m_fSynchronizedWeight = 0.0f;
        first->SetFollower(static_cast<cPN_SAnimController*>(l->GetChild(1)));
        static_cast<cPN_SAnimController*>(l->GetChild(1))->SetFollower(static_cast<cPN_SAnimController*>(l->GetChild(2)));
        chainEnd = static_cast<cPN_SAnimController*>(l->GetChild(2));
    }
    // Passing the last left clip carries the chain over to the right-hand clips. It stays null for
    // steps, which run without a shared pace.
    cPN_SingleAxisBlender* r = CreateSingleAxisBlender(right, 3, 1, &Goalie::MoveWeightCB, 0.1f, chainEnd);
    auto* direction = new cPN_SingleAxisBlender(2, &Goalie::MoveDirectionCB, reinterpret_cast<uintptr_t>(this), 0.1f);
    direction->SetChild(0, l);
    direction->SetChild(1, r);
    for (cPN_SingleAxisBlender* b : {l, r})
        if (b != nullptr) {
            // Runs each callback once and snaps the smoothed weight to the result, so the new
            // blend starts in the right direction instead of easing in from a default.
            MoveWeightCB(reinterpret_cast<uintptr_t>(this), b);
            b->SetSmoothedWeight(b->m_fDesiredWeight);
        }
    MoveDirectionCB(reinterpret_cast<uintptr_t>(this), direction);
    direction->SetSmoothedWeight(direction->m_fDesiredWeight);
    // The old tree becomes a child of a tenth-of-a-second cross-fade, so the pose doesn't pop.
    // With an empty layer there is nothing to fade from and the new tree goes in directly.
    cPoseNode* old = *m_pAILayer;
    *m_pAILayer = old != nullptr ? static_cast<cPoseNode*>(new cPN_Blender(old, direction, 0.1f)) : direction;
    InitMovementFromAnim(0, {}, 1.0f, true);
}

// Folds left and right together, since the side is chosen elsewhere: a quarter turn of 16384
// either way gives 0.5. Widening to int first lets -32768 become exactly 1 instead of overflowing.
void Goalie::MoveWeightCB(uintptr_t nParam, cPN_SingleAxisBlender* pBlender)
{
    const auto* g = reinterpret_cast<const Goalie*>(nParam);
    pBlender->m_fDesiredWeight = static_cast<float>(std::abs(static_cast<int>(g->maLocalAngle))) / 32768.0f;
}

// Child 0 is left and child 1 right, so a target with negative local y selects the right-hand
// clips.
void Goalie::MoveDirectionCB(uintptr_t nParam, cPN_SingleAxisBlender* pBlender)
{
    const auto* g = reinterpret_cast<const Goalie*>(nParam);
    pBlender->m_fDesiredWeight = g->mv3LocalContactPosition.y < 0.0f ? 1.0f : 0.0f;
}

// ActionMove updates mfSpeedScale while strafing, so the pace can change without rebuilding the
// tree.
void Goalie::StrafeSynchronizedSpeedCallback(uintptr_t nParam, cPN_SAnimController* pAnimCtrl)
{
    pAnimCtrl->m_fPlaybackSpeedScale = reinterpret_cast<const Goalie*>(nParam)->mfSpeedScale;
}

// Picks between idling on arrival, running forward and the two turning clips. The current clip is
// part of the decision, so the answer depends on what is already playing.
int Goalie::ChooseRunAnim(s16 nAngleDiff, const zkVector3& v3Position, float fIdleDistance) const
{
    if (PlaneDistSq(v3Position, m_v3Position) < fIdleDistance * fIdleDistance)
        return GANIM_IDLE;
    const cPN_SAnimController* c = m_pCurrentAnimController;
    // A started turn is kept until 92 percent of the clip has played, even if the angle changes
    // meanwhile; otherwise he could flicker between left and right.
    if ((m_eAnimID == GANIM_RUN_POSITION_FACING_R || m_eAnimID == GANIM_RUN_POSITION_FACING_L) && c != nullptr &&
        c->GetTime() < 0.92f)
        return m_eAnimID;
    // 11000 is about 60 degrees. Once he is running forward a larger angle no longer starts a
    // turning clip; the facing is steered instead.
    if (std::abs(static_cast<int>(nAngleDiff)) <= 11000 || m_eAnimID == GANIM_RUN_FORWARD)
        return GANIM_RUN_FORWARD;
    return nAngleDiff > 0 ? GANIM_RUN_POSITION_FACING_L : GANIM_RUN_POSITION_FACING_R;
}

// The goalkeeper's own position tells which end is meant, so the result depends on him standing in
// his own half. A positive buffer grows the box and a negative one shrinks it. There is no limit
// at the goal line: points behind it count as inside.
bool Goalie::IsInsideGoalieBox(const zkVector3& p, float fBufferDist) const
{
    const float bx = std::fabs(cField::GetPenaltyBoxX(1u));
    return std::fabs(p.x) > bx - fBufferDist && p.x * m_v3Position.x > 0.0f &&
           std::fabs(p.y) < cField::GetPenaltyBoxY() + fBufferDist;
}

// Measures how far a point lies from the vertical plane through the ball and the reference point,
// in other words whether he already blocks that line. Height is ignored, and with no ball the
// answer is true.
bool Goalie::IsCloseToPlane(const zkVector3& ref, const zkVector3& check, float fCheckDist)
{
    if (g_pBall == nullptr)
        return true;
    // The ball-to-reference line turned by a quarter turn, giving the plane's normal. With the
    // ball at (0, 0) and the reference at (10, 0) it is (0, 10), so a point at (8, 1) comes out 1
    // away.
    const float nx = g_pBall->m_v3Position.y - ref.y;
    const float ny = ref.x - g_pBall->m_v3Position.x;
    const float n = std::sqrt(nx * nx + ny * ny);
    if (!(n > 1e-6f))
        return true; // the ball above the reference point: every plane through it holds the point
    return std::fabs(((check.x - ref.x) * nx + (check.y - ref.y) * ny) / n) <= fCheckDist;
}

// Besides answering, it stores the receiver and the ball's deflection count. CanInterceptPass
// relies on both, so this has to run first; on a false result the older values stay.
bool Goalie::IsPassThreat()
{
    if (g_pBall == nullptr)
        return false;
    cPlayer* target = g_pBall->m_pPassTarget;
    if (target == nullptr || target->IsOnSameTeam(this) || !IsInsideGoalieBox(g_pBall->m_v3PassIntercept, 1.0f))
        return false;
    mpPassTarget = target;
    muBallDeflectCount = static_cast<u32>(g_pBall->m_bBallDeflectCount);
    return true;
}

bool Goalie::IsOpponentBallCarrierInRange(float fDistance) const
{
    const cFielder* owner = OpposingCarrier(this);
    return owner != nullptr && IsInsideGoalieBox(owner->m_v3Position, 0.0f) &&
           PlaneDistSq(owner->m_v3Position, m_v3Position) < fDistance * fDistance;
}

// Either the carrier or the ball being near is enough, as the ball can be well ahead of the
// player's feet. The reach is the trap pickup distance plus a tuned extra.
bool Goalie::IsWithinPounceRange() const
{
    const cFielder* owner = OpposingCarrier(this);
    if (owner == nullptr || Tweaks() == nullptr)
        return false;
    const float r = LooseBallAnims::mTrapBallInfo.mfPickupDistance + Tweaks()->fPounceRange;
    return PlaneDistSq(owner->m_v3Position, m_v3Position) < r * r ||
           PlaneDistSq(g_pBall->m_v3Position, m_v3Position) < r * r;
}


// The keeper's default update: settle any goal reaction, choose a spot, move there, then see
// whether the situation calls for another action. mnSubstate holds the way of moving: 1 idle, 2
// step, 3 strafe, 4 run.
void Goalie::ActionMove(float fDeltaT)
{
    const GoalieTweaks* tw = Tweaks();
    if (mnOffplayPending == GOALIE_OFFPLAY_GOAL_AGAINST || mnOffplayPending == GOALIE_OFFPLAY_ENDGAME_LOSE) {
        const int anim = gOffplayDejected[GetAIRandomState().mGoalie.mMoveDejected.genrand(5)];
        mbDoHeadTrack = false;
        SetGoalieAction(GOALIEACTION_OFFPLAY, 0);
        PlayAnim(anim, 0.2f);
        InitMovementFromAnim(0, {}, 1.0f, false);
        return;
    }
    // Without the ball he gives up a controller he still holds.
    if (m_pBall == nullptr && GetGlobalPad() != nullptr)
        SwapController();
    if (g_pBall == nullptr || tw == nullptr)
        return;

    zkVector3 dir = {};
    zkVector3 focus = {};
    u16 ang = 0;
    zkVector3 threat = g_pBall->m_v3Position;
    const bool passThreat = IsPassThreat();
    if (passThreat) {
        // A successful test has already filled in the save, the meeting point and the wait time
        // that the intercept action uses, so nothing may overwrite them in between.
        if (CanInterceptPass()) {
            InitActionPassIntercept();
            return;
        }
        threat = g_pBall->m_v3PassIntercept;
        FindDesiredGoaliePosition(mv3TargetPosition, dir, focus, ang, &threat);
        const cFielder* receiver = AsFielder(mpPassTarget);
        if (receiver != nullptr && receiver->m_eFielderDesireState == FIELDERDESIRE_ONETIMER) {
            // A first-time shot is about to follow. If he is already on the line to the goal and
            // the pass arrives within the crouch time, he gets set; otherwise he hurries to the
            // spot.
            if (g_pBall->m_tPassTargetTimer.GetSeconds() < GoalieSave::mfCrouchDuration &&
                IsCloseToPlane(mv3TargetPosition, m_v3Position, 1.5f)) {
                InitActionPreCrouch();
                return;
            }
            mUrgency = URGENCY_HIGH;
        }
        mbDoIntercept = true;
    } else {
        mbDoIntercept = false;
        FindDesiredGoaliePosition(mv3TargetPosition, dir, focus, ang, nullptr);
    }

    const zkVector3 d = Sub(mv3TargetPosition, m_v3Position);
    const float d2 = Dot(d, d);
    const int prevSubstate = mnSubstate;
    // Running is sticky: once started it goes on below the starting distance until ChooseRunAnim
    // reports arrival, which stops him switching back and forth at the limit. High urgency applies
    // a separate distance limit.
    bool running = mnSubstate == 4 || d2 > mfGoalieRunDist * mfGoalieRunDist ||
                   (mUrgency == URGENCY_HIGH && d2 > mfGoalieUrgentDist * mfGoalieUrgentDist);
    if (running) {
        mnSubstate = 4;
        m_aDesiredFacingDirection = AIAngleOf(d.x, d.y);
        maLocalAngle = static_cast<s16>(AIAngleDelta(m_aDesiredFacingDirection, m_aActualFacingDirection));
        int anim = ChooseRunAnim(maLocalAngle, mv3TargetPosition, 0.2f + mfGoalieStepDist);
        const zkVector3 toThreat = Sub(threat, m_v3Position);
        // Running to the spot would turn his back on the threat, so he backs up with the facing
        // turned by half a turn. This is only chosen at the start of a run or kept from the last
        // frame, so a forward run isn't reversed midway.
        if (toThreat.x * d.x + toThreat.y * d.y < 0.0f && anim != GANIM_IDLE &&
            (prevSubstate != 4 || m_eAnimID == GANIM_RUN_BACKWARD)) {
            m_aDesiredFacingDirection = static_cast<u16>(m_aDesiredFacingDirection + 0x8000);
            anim = GANIM_RUN_BACKWARD;
        }
        if (anim == GANIM_IDLE) {
            // Leaving the run falls through to the block below in the same frame. Substate 1
            // differs from both step and strafe, so if he is still short of the spot a fresh blend
            // gets built.
            mnSubstate = 1;
            running = false;
        } else {
            PlayNewAnim(anim);
            InitMovementFromAnimSeek(tw->fRunningDirectionSeekSpeed, tw->fRunningDirectionSeekFalloff);
        }
    }
    if (!running) {
        const u16 facing = SeekDirection(m_aActualFacingDirection, ang, tw->fRunningDirectionSeekSpeed,
                                         tw->fRunningDirectionSeekFalloff, fDeltaT);
        m_aDesiredFacingDirection = facing;
        SetFacingDirection(facing);
        // Uses the facing just set, not last frame's. The local point then supplies the side and
        // the angle for the blend callbacks.
        GetLocalPoint(mv3LocalContactPosition, mv3TargetPosition, m_v3Position, facing);
        if (d2 < mfGoalieStepDist * mfGoalieStepDist) {
            if (mnSubstate != 1 || m_eAnimID != GANIM_IDLE) {
                mnSubstate = 1;
                PlayNewAnim(GANIM_IDLE);
                InitMovementFromAnim(0, {}, 1.0f, true);
            }
        } else {
            maLocalAngle = static_cast<s16>(AIAngleOf(mv3LocalContactPosition.x, mv3LocalContactPosition.y));
            // The small step is only for short, unhurried moves. A breakaway raises the urgency
            // and so forces the faster strafe even at short range.
            const bool step = d2 < mfGoalieStrafeDist * mfGoalieStrafeDist && mUrgency == URGENCY_LOW;
            const int mode = step ? 2 : 3;
            // The tree is rebuilt only when the mode changes. Within a mode its callbacks follow
            // the changing angle and side, and rebuilding each frame would restart the fade every
            // time.
            if (mnSubstate != mode) {
                mnSubstate = mode;
                BuildMoveBlend(!step);
            }
            if (!step) {
                // Far from the spot he strafes at up to double pace and slows to half as he closes
                // in, with the change itself smoothed over time.
                const float target = InterpolateRangeClamped(0.5f, 2.0f, mfGoalieStepDist, 2.0f * mfGoalieStrafeDist,
                                                             std::sqrt(d2));
                mfSpeedScale = SeekSpeed(mfSpeedScale, target, 10.0f, 5.0f, fDeltaT);
            }
        }
    }

    if (CheckForSTSAttack() || CheckForLooseBallShotInProgress())
        return;
    // A pass on its way also counts as a ball without an owner, so he leaves it alone here; the
    // pass branch above has already dealt with it.
    if (IsLooseBallClose(tw->fLooseBallChaseDistance)) {
        if (!passThreat)
            InitActionLooseBallSetup();
        return;
    }
    if (IsOpponentBallCarrierInRange(gfAttackCarrierDist)) {
        // The pursuit set-up runs first because it selects the trap clip's pickup data and makes
        // the miss roll; the pounce then replaces the action at once.
        if (IsWithinPounceRange()) {
            InitActionPursueBallCarrier();
            InitActionPursueBallPounce();
            return;
        }
        const cFielder* carrier = OpposingCarrier(this);
        const eShotMeterState meter =
            carrier->m_pShotMeter != nullptr ? carrier->m_pShotMeter->m_eShotMeterState : SHOT_METER_INACTIVE;
        // The carrier is winding up a shot. Rushing out would open the goal, so he crouches if
        // within 1.2 of the shot line and otherwise only moves faster.
        if (meter == SHOT_METER_ACTIVE || meter == SHOT_METER_STS_ACTIVE || meter == SHOT_METER_STS_TRANSISTION) {
            if (IsCloseToPlane(mv3TargetPosition, m_v3Position, 1.2f))
                InitActionPreCrouch();
            else
                mUrgency = URGENCY_HIGH;
        } else {
            InitActionPursueBallCarrier();
        }
    }
}

// Looks for a save clip that meets the pass and, when one fits, leaves the whole plan in members:
// meeting point, blended save, facing, start time and wait. A failed try can still have moved
// mv3TargetPosition and mfTimeTilSave, so don't rely on them after false.
bool Goalie::CanInterceptPass()
{
    if (g_pBall == nullptr || mpPassTarget == nullptr || mpPassTarget->IsOnSameTeam(this) ||
        static_cast<u32>(g_pBall->m_bBallDeflectCount) != muBallDeflectCount)
        return false;
    mpSaveData = nullptr;
    const GoalieTweaks* tw = Tweaks();
    const float tolerance = tw != nullptr ? tw->fInterceptSaveTolerance : 0.5f;
    const zkVector3& ball = g_pBall->m_v3Position;
    const zkVector3& vel = g_pBall->m_v3Velocity;

    // Tries a save meeting the pass at mv3TargetPosition in mfTimeTilSave, facing `facing`.
    auto attempt = [&](u16 facing) {
        // Outside the box shrunk by 2 units the two lowest save types are masked out, so those
        // saves are only picked well inside his area.
        const u32 types = IsInsideGoalieBox(mv3TargetPosition, -2.0f) ? 0xFFFFu : 0xFFFCu;
        GetLocalPoint(mv3LocalContactPosition, mv3TargetPosition, m_v3Position, facing);
        mpSaveData = GoalieSave::FindBestSave(mBlendInfo, mv3LocalContactPosition, mfTimeTilSave, false, types, false);
        // The best save may still reach the wrong place; one whose contact point misses the ball
        // by more than the tolerance is dropped.
        if (mpSaveData != nullptr &&
            Length(Sub(mBlendInfo.mv3BlendedSavePos, mv3LocalContactPosition)) > tolerance)
            mpSaveData = nullptr;
        if (mpSaveData != nullptr)
            m_aDesiredFacingDirection = facing;
        return mpSaveData != nullptr;
    };

    bool found = false;
    // First choice, only when he is nearer the ball than the receiver: meet it where it crosses
    // the plane through him at right angles to its flight, facing straight back along its path. A
    // ball with no ground speed has no such plane.
    if (PlaneDistSq(m_v3Position, ball) < PlaneDistSq(mpPassTarget->m_v3Position, ball) &&
        (vel.x != 0.0f || vel.y != 0.0f)) {
        const zkVector3 back = Vec(-vel.x, -vel.y, 0.0f);
        zkVector4 plane = {};
        MakePerpendicularPlane(m_v3Position, back, plane, 0.2f);
        zkVector3 point = {};
        zkVector3 pointVel = {};
        mfTimeTilSave = FakeBallWorld::GetPredictedPlaneIntersectTime(plane, point, pointVel);
        if (mfTimeTilSave > 0.0f) {
            mv3TargetPosition = point;
            found = attempt(AIAngleOf(back.x, back.y));
        }
    }
    if (!found) {
        // Second choice: reach the ball two physics ticks before it gets to the receiver. With
        // 0.05 seconds or less left there is no time for that.
        mfTimeTilSave = g_pBall->m_tPassTargetTimer.GetSeconds() - 2.0f * MatchClock::GetPhysicsUpdateTick();
        if (mfTimeTilSave > 0.05f) {
            zkVector3 pointVel = {};
            FakeBallWorld::GetPredictedBallPosition(mfTimeTilSave, mv3TargetPosition, pointVel);
            const zkVector3 to = Sub(mv3TargetPosition, m_v3Position);
            // Square to the line to the meeting point, on the side that faces the ball's way in.
            u16 facing = static_cast<u16>(AIAngleOf(to.x, to.y) + 0x4000);
            f32 fy = 0.0f;
            f32 fx = 0.0f;
            zkSinCos(&fy, &fx, facing);
            // He must look against the ball's flight. With the meeting point along +x the first
            // facing is +y; a ball moving in +y gives a positive product, so he is turned to -y.
            if (fx * vel.x + fy * vel.y > 0.0f)
                facing = static_cast<u16>(facing + 0x8000);
            found = attempt(facing);
        }
    }
    if (!found)
        return false;
    const float contact = mBlendInfo.mfMilestoneTime[SAVE_MILESTONE_CONTACT];
    // Lines up the clip's contact moment with the ball. If contact comes at 0.4 seconds and the
    // ball in 0.6, the clip starts from the beginning after a wait of 0.2.
    if (contact <= mfTimeTilSave) {
        mBlendInfo.mfStartTime = 0.0f;
        mfWaitTime = mfTimeTilSave - contact;
    } else {
        // The ball comes sooner than the clip can, so its start is skipped: contact at 0.4 with
        // the ball in 0.3 begins 0.1 in. The skip stops at take-off, so the jump itself is still
        // shown, even if contact is then late.
        mBlendInfo.mfStartTime =
            std::min(contact - mfTimeTilSave, mBlendInfo.mfMilestoneTime[SAVE_MILESTONE_TAKEOFF]);
        mfWaitTime = 0.0f;
    }
    return true;
}

// Needs a successful CanInterceptPass just before it. With practically no wait he goes straight
// into the save; otherwise he spends the time running towards the meeting point.
void Goalie::InitActionPassIntercept()
{
    SetGoalieAction(GOALIEACTION_PASS_INTERCEPT, 0);
    if (g_pBall != nullptr)
        muBallDeflectCount = static_cast<u32>(g_pBall->m_bBallDeflectCount);
    if (mfWaitTime <= 0.02f)
        InitActionPassInterceptSave();
    else
        mnSubstate = 4;
}

// Plays the blend from the planned start time as an ordinary save action. Ball contact has to be
// switched on for the body to touch the ball, and the impact flag cleared so an earlier save
// doesn't count for this one.
void Goalie::InitActionPassInterceptSave()
{
    SetGoalieAction(GOALIEACTION_SAVE, 0);
    PlayBlendedAnims(mBlendInfo.mfStartTime, -1);
    if (m_pPhysicsCharacter != nullptr)
        m_pPhysicsCharacter->m_CanCollideWithBall = 1;
    mnOffplayPending = GOALIE_OFFPLAY_NONE;
    mbBallImpacted = false;
}

// Counts down to the save in two stages: substate 4 runs towards the meeting point, substate 1
// stands and waits for the start time.
void Goalie::ActionPassIntercept(float fDeltaT)
{
    const GoalieTweaks* tw = Tweaks();
    // A deflected ball no longer follows the path the plan was built on, so the intercept is given
    // up.
    if (g_pBall == nullptr || tw == nullptr ||
        static_cast<u32>(g_pBall->m_bBallDeflectCount) != muBallDeflectCount) {
        InitActionMove();
        return;
    }
    mfWaitTime -= fDeltaT;
    if (mnSubstate == 1) {
        if (mfWaitTime <= 0.02f)
            InitActionPassInterceptSave();
        return;
    }
    if (mnSubstate != 4)
        return;
    const zkVector3 to = Sub(mv3TargetPosition, m_v3Position);
    const u16 a = AIAngleOf(to.x, to.y);
    const int anim = ChooseRunAnim(static_cast<s16>(AIAngleDelta(a, m_aActualFacingDirection)), mv3TargetPosition,
                                   1.0f);
    u16 goal = a;
    const zkVector3 toBall = Sub(g_pBall->m_v3Position, m_v3Position);
    if (std::abs(AIAngleDelta(AIAngleOf(toBall.x, toBall.y), a)) > 0x4000 && anim != GANIM_IDLE &&
        (m_eAnimID == GANIM_IDLE || m_eAnimID == GANIM_RUN_BACKWARD))
        goal = static_cast<u16>(goal + 0x8000);
    // While more than a quarter of a second remains and the point is over a unit away, keep
    // running. After that the plan is made again, because he has moved since the first one.
    if (mfWaitTime > 0.25f && anim != GANIM_IDLE) {
        PlayNewAnim(anim);
        InitMovementFromAnim(0, {}, 0.0f, false);
        const u16 facing = SeekDirection(m_aActualFacingDirection, goal, tw->fRunningDirectionSeekSpeed,
                                         tw->fRunningDirectionSeekFalloff, fDeltaT);
        m_aDesiredFacingDirection = facing;
        SetFacingDirection(facing);
        return;
    }
    if (CanInterceptPass()) {
        if (mfWaitTime <= 0.02f) {
            InitActionPassInterceptSave();
        } else {
            mnSubstate = 1;
            PlayNewAnim(GANIM_IDLE);
            InitMovementFromAnimSeek(tw->fRunningDirectionSeekSpeed, tw->fRunningDirectionSeekFalloff);
        }
    } else if (g_pBall->m_tPassTargetTimer.GetSeconds() < GoalieSave::mfCrouchDuration &&
               IsCloseToPlane(mv3TargetPosition, m_v3Position, 1.2f)) {
        InitActionPreCrouch();
    } else {
        InitActionMove();
        mUrgency = URGENCY_HIGH;
    }
}

// Callers needn't check for a shoot-to-score in progress: the request is ignored then, so that
// sequence isn't broken off.
void Goalie::InitActionPreCrouch()
{
    if (mGoalieActionState == GOALIEACTION_STS || mGoalieActionState == GOALIEACTION_STS_RECOVER)
        return;
    SetGoalieAction(GOALIEACTION_PRE_CROUCH, 0);
    PlayNewAnim(GANIM_CROUCH);
    InitMovementFromAnim(0, {}, 0.0f, false);
}

// Holds the crouch as long as a shot may still come and works out from the ball's owner when to
// stand up. An opponent in the middle of a shot keeps him down.
void Goalie::ActionPreCrouch(float fDeltaT)
{
    if (CheckForSTSAttack() || g_pBall == nullptr)
        return;
    if (cFielder* owner = g_pBall->GetOwnerFielder()) {
        if (owner->IsOnSameTeam(this)) {
            InitActionMove();
        } else if (IsWithinPounceRange()) {
            InitActionPursueBallCarrier();
            InitActionPursueBallPounce();
        } else if (owner->m_eActionState != ACTION_SHOT && owner->m_eActionState != ACTION_SHOOT_TO_SCORE) {
            // The threat has passed, so the normal move update also runs this frame rather than
            // losing one. It may send him straight back into the crouch if the shot meter is still
            // active.
            InitActionMove();
            ActionMove(fDeltaT);
        }
        return;
    }
    // With no owner he stays down for a pass still on its way or a shooter hitting a loose ball
    // first time; in other cases he gets up.
    if (g_pBall->m_pPassTarget != nullptr)
        return;
    if (mpShooter != nullptr && mpShooter->m_eActionState == ACTION_LOOSE_BALL_SHOT)
        return;
    InitActionMove();
}

void Goalie::InitActionPursueBallCarrier()
{
    SetGoalieAction(GOALIEACTION_PURSUE_BALL_CARRIER, 0);
    mpLooseBallInfo = &LooseBallAnims::mTrapBallInfo;
    const float chance = Tweaks() != nullptr ? Tweaks()->fPounceDekeChance : 0.5f;
    // Rolled once per pursuit rather than each frame, so the outcome doesn't change while he
    // closes in. Without tweaks the chance is even.
    mbPlayMiss = RandomUnitBelowOne() < chance;
}

// Chases the carrier along a path that keeps him between ball and goal, and pounces once in reach.
// Losing any condition, such as the carrier leaving the box or the range, returns him to normal
// positioning.
void Goalie::ActionPursueBallCarrier(float)
{
    const GoalieTweaks* tw = Tweaks();
    if (CheckForSTSAttack())
        return;
    if (tw == nullptr || g_pBall == nullptr || mnOffplayPending != GOALIE_OFFPLAY_NONE ||
        g_pBall->m_pOwner == nullptr || g_pBall->m_pOwner->IsOnSameTeam(this) ||
        !IsOpponentBallCarrierInRange(gfAttackCarrierDist)) {
        InitActionMove();
        return;
    }
    const cPlayer* owner = g_pBall->m_pOwner;
    GetLocalPoint(mv3LocalContactPosition, g_pBall->m_v3Position, m_v3Position, m_aActualFacingDirection);
    zkVector3 m = Sub(g_pBall->m_v3Position, m_v3Position);
    zkVector3 pos = {};
    zkVector3 cover = {};
    zkVector3 focus = {};
    u16 ang = 0;
    FindDesiredGoaliePosition(pos, cover, focus, ang, nullptr);
    const float r = LooseBallAnims::mTrapBallInfo.mfPickupDistance;
    // How far short of the threat to aim: the distance to the ball, held between half and the full
    // pickup distance. With a pickup distance of 1 and the ball 5 away, he aims 1 unit in front of
    // it.
    const float k = std::clamp(Length(m), 0.5f * r, r);
    const float c = Length(cover);
    if (c > 0.0f) {
        // Steps back from the led threat point towards the goal, giving a spot that blocks the
        // shot line.
        const zkVector3 coverPoint = Sub(focus, Scale(cover, k / c));
        const zkVector3 toCover = Sub(coverPoint, m_v3Position);
        // The covering spot is used only if going there also brings him nearer the ball's side;
        // otherwise he heads straight for the ball.
        if (Dot(toCover, m) > 0.0f) {
            m.x = toCover.x;
            m.y = toCover.y;
        }
    }
    m_aDesiredFacingDirection = AIAngleOf(m.x, m.y);
    // Within the trap clip's reach of the ball or the carrier: pounce.
    if (mv3LocalContactPosition.x >= -0.35f &&
        (PlaneDistSq(g_pBall->m_v3Position, m_v3Position) <= r * r ||
         PlaneDistSq(owner->m_v3Position, m_v3Position) <= r * r)) {
        InitActionPursueBallPounce();
        return;
    }
    PlayNewAnim(ChooseRunAnim(static_cast<s16>(AIAngleDelta(m_aDesiredFacingDirection, m_aActualFacingDirection)),
                              g_pBall->m_v3Position, 1.0f));
    // Set after choosing the clip, so it applies to the controller now playing. The chase runs at
    // one and a half times normal pace.
    if (m_pCurrentAnimController != nullptr)
        m_pCurrentAnimController->m_fPlaybackSpeedScale = 1.5f;
    InitMovementFromAnimSeek(tw->fRunningDirectionSeekSpeed, tw->fRunningDirectionSeekFalloff);
}

void Goalie::InitActionPursueBallPounce()
{
    SetGoalieAction(GOALIEACTION_PURSUE_BALL_POUNCE, 0);
    PlayAnim(GANIM_TRAP_ATTACK, 0.2f);
    if (const GoalieTweaks* tw = Tweaks())
        InitMovementFromAnimSeek(tw->fRunningDirectionSeekSpeed, tw->fRunningDirectionSeekFalloff);
}

// Watches the hands during the lunge. The outcome depends on who has the ball: a free ball becomes
// a pickup, a carrier is hit on contact, and once he holds it himself only the end of the clip
// matters.
void Goalie::ActionPursueBallPounce(float)
{
    if (g_pBall == nullptr)
        return;
    // With no controller the clip counts as finished, so the action can't get stuck.
    const float t = m_pCurrentAnimController != nullptr ? m_pCurrentAnimController->GetTime() : 1.0f;
    if (m_pBall == nullptr) {
        cPlayer* owner = g_pBall->m_pOwner;
        if (owner == nullptr) {
            // The loose-ball pickup carries on with the same clip.
            SetGoalieAction(GOALIEACTION_LOOSEBALL_PICKUP, 0);
            mfTargetTime = 0.0f;
            mfWaitTime = -1.0f;
            return;
        }
        if (owner->IsOnSameTeam(this) || !IsOpponentBallCarrierInRange(gfAttackCarrierDist)) {
            InitActionMove();
            return;
        }
        auto near = [&](int joint) {
            // 0.16 is 0.4 squared, measured on the ground only; a joint index below zero means
            // there is no such joint.
            return joint >= 0 && PlaneDistSq(GetJointPosition(joint), g_pBall->m_v3Position) < 0.16f;
        };
        if (near(m_nBallJointIndex) || near(m_nLeftHandJointIndex) || near(m_nRightHandJointIndex)) {
            ExecutePounce(owner, true);
            return;
        }
    }
    if (t > 0.95f) {
        // A missed lunge leaves him on the ground and needs the recovery clip. After a catch
        // ExecutePounce has changed the clip, so he blends directly into moving, with or without
        // the ball.
        if (m_eAnimID == GANIM_TRAP_ATTACK)
            InitActionPursueRecover();
        else if (m_pBall == nullptr && ShouldStartCrossBlend(GANIM_IDLE))
            InitActionMove();
        else if (m_pBall != nullptr && ShouldStartCrossBlend(GANIM_IDLE_WB))
            InitActionMoveWB();
    }
}

// Uses the dive recovery action, with the clip matching whether he came away with the ball.
void Goalie::InitActionPursueRecover()
{
    SetGoalieAction(GOALIEACTION_DIVE_RECOVER, 0);
    PlayAnim(m_pBall != nullptr ? GANIM_RECOVER_TRAP_WB : GANIM_RECOVER_TRAP, 0.2f);
    InitMovementFromAnim(0, {}, 1.0f, false);
}

void Goalie::TrackTarget(const zkVector3& v3Target, float fRatio)
{
    // Steers the ball joint onto the target at the clip's pickup moment (the end of a clip without one).
    zkVector3 joint = {};
    zkVector3 root = {};
    u16 facing = 0;
    const float at = mpLooseBallInfo != nullptr && mpLooseBallInfo->mfPickupTime > 0.0f ? mpLooseBallInfo->mfPickupTime
                                                                                         : 1.0f;
    GetCurrentAnimFuture(m_nBallJointIndex, at, &joint, &root, &facing);
    const zkVector3 toTarget = Sub(v3Target, m_v3Position);
    const zkVector3 toJoint = Sub(joint, m_v3Position);
    const s32 turn = AIAngleDelta(AIAngleOf(toTarget.x, toTarget.y), AIAngleOf(toJoint.x, toJoint.y));
    // The fraction of the turn is done in whole 1024ths: a ratio of 0.25 turns 4096 angle units
    // into 1024. The 16-bit cast lets the facing wrap past a full turn.
    const u16 f = static_cast<u16>(m_aActualFacingDirection + turn * static_cast<s32>(1024.0f * fRatio) / 1024);
    m_aDesiredFacingDirection = f;
    SetFacingDirection(f);
    zkVector3 p = m_v3Position;
    // At most 0.12 units per axis and call, so a badly placed clip slides gently onto the ball
    // instead of jumping there.
    p.x += std::clamp(fRatio * (v3Target.x - joint.x), -0.12f, 0.12f);
    p.y += std::clamp(fRatio * (v3Target.y - joint.y), -0.12f, 0.12f);
    SetPosition(p);
}

// Knocks an opponent over, while a team mate merely has his action ended. Players already down are
// left alone, and the ball is released first so nobody falls while still owning it.
void Goalie::TacklePlayer(cPlayer* pPlayer)
{
    cFielder* f = AsFielder(pPlayer);
    if (f == nullptr || f->IsFallenDown(0.0f))
        return;
    PlayAttackReactionSounds(100.0f);
    if (f->m_pBall != nullptr)
        f->ReleaseBall();
    if (f->IsOnSameTeam(this)) {
        f->EndDesire(false);
        f->EndAction();
    } else {
        f->InitActionSlideAttackReact(this, false);
    }
}

// Settles a lunge that reached the ball: tackles the player if close enough and takes the ball if
// he had it. The caller can skip the body distance check.
void Goalie::ExecutePounce(cPlayer* pPlayer, bool bCheckHitDistance)
{
    if (pPlayer == nullptr || g_pBall == nullptr)
        return;
    cFielder* f = AsFielder(pPlayer);
    bool hit = f != nullptr && !f->IsFallenDown(0.0f) && !f->IsInvincible();
    // If either side has no physics body the distance can't be checked and the hit stands.
    if (hit && bCheckHitDistance && m_pPhysicsCharacter != nullptr && f->m_pPhysicsCharacter != nullptr) {
        float mine = 0.0f;
        float theirs = 0.0f;
        m_pPhysicsCharacter->GetRadius(&mine);
        f->m_pPhysicsCharacter->GetRadius(&theirs);
        // Both body radii plus half a unit: two radii of 0.4 give a reach of 1.3 between centres.
        const float reach = 0.5f + mine + theirs;
        hit = PlaneDistSq(f->m_v3Position, m_v3Position) < reach * reach;
    }
    // Must be read before the tackle, because releasing the ball clears the player's claim to it.
    const bool take = pPlayer->m_pBall != nullptr;
    if (take)
        GoalieLocal::PlayReceiveSound(this, 0.4f);
    if (hit) {
        // When the body is out of reach or can't be knocked down, the fielder just loses the ball
        // and his current action, without a fall.
        TacklePlayer(f);
    } else if (f != nullptr && f->m_pBall != nullptr) {
        f->ReleaseBall();
        f->EndDesire(false);
        f->EndAction();
    }
    if (!take)
        return;
    PickupBall(g_pBall);
    g_pBall->ClearShotInProgress();
    EmitGoalieCatch(this, "goalie_catch");
    // Reached from another action, the catch still has to finish in the pounce update, which is
    // where the end of its clip is handled.
    if (mGoalieActionState != GOALIEACTION_PURSUE_BALL_POUNCE)
        SetGoalieAction(GOALIEACTION_PURSUE_BALL_POUNCE, 0);
    PlayNewAnim(GANIM_CATCH_LO);
    if (const GoalieTweaks* tw = Tweaks())
        InitMovementFromAnimSeek(tw->fRunningDirectionSeekSpeed, tw->fRunningDirectionSeekFalloff);
}

// Keeps the dejection going: each time the current clip is ready to blend out, another begins.
// Clips that started on one side go on in that side's loop, as switching would flip the pose; the
// rest draw again from the five.
void Goalie::ActionOffplay(float)
{
    if (!ShouldStartCrossBlend(GANIM_DEJECTED1))
        return;
    int anim = 0;
    if (m_eAnimID == GANIM_RECOVER_DEJECTED_L || m_eAnimID == GANIM_RECOVER_DEJECTED_LOOP_L)
        anim = GANIM_RECOVER_DEJECTED_LOOP_L;
    else if (m_eAnimID == GANIM_RECOVER_DEJECTED_R || m_eAnimID == GANIM_RECOVER_DEJECTED_LOOP_R)
        anim = GANIM_RECOVER_DEJECTED_LOOP_R;
    else
        anim = gOffplayDejected[GetAIRandomState().mGoalie.mOffplayDejected.genrand(5)];
    PlayAnim(anim, 0.2f);
    InitMovementFromAnim(0, {}, 1.0f, false);
}
