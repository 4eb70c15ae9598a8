// The fielder's reactions: a body check landing, a slide tackle landing or failing, the goalkeeper's strike in a
// shoot-to-score, a squash, a slick, a puck, a bomb blast and its edge; and the steps they share.
#include "global/src/ai/Fielder.h"

#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/MatchView.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/triggers/CharacterEffects.h"

#include <cmath>

namespace {
// The hit reaction clips by the quadrant of the blow's origin (ahead, left, behind, right), and the turn from
// the blow's direction to the facing the clip is drawn for.
struct HitReactInfo {
    s32 nAnimID;
    u16 aFacingHitterDelta;
};
constexpr HitReactInfo g_HitReactInfo[4] = {
    {ANIM_HIT_REACT_1200, 0x8000}, {ANIM_HIT_REACT_0900, 0x4000}, {ANIM_HIT_REACT_0600, 0}, {ANIM_HIT_REACT_0300, 0xC000}};

constexpr s32 SlideAttackReactAnims[4] = {ANIM_SATTACK_REACT_1200, ANIM_SATTACK_REACT_900, ANIM_SATTACK_REACT_600,
                                          ANIM_SATTACK_REACT_300};
constexpr s32 PuckAttackReactAnims[4] = {ANIM_SATTACK_REACT_1200, ANIM_SATTACK_REACT_900, ANIM_SATTACK_REACT_600,
                                         ANIM_SATTACK_REACT_300};

// The quadrant of a relative angle, each quadrant centred on its direction (ahead is -45 to +45 degrees).
int RoundedQuadrant(s16 delta)
{
    return static_cast<u16>(static_cast<u16>(delta) + 0x2000) >> 14;
}

// The quadrant of a relative angle by its top two bits: ahead is 0 to 90 degrees left. Only the edge of a blast
// picks its clip this way.
int TruncatedQuadrant(s16 delta)
{
    return static_cast<u16>(delta) >> 14;
}

void ShakeCamera()
{
    g_matchView.FireCameraRumble(0.0f, 0.2f);
}
} // namespace

// Shared steps

void cFielder::KnockBallLoose(const zkVector3& velocity)
{
    if (m_pBall == nullptr)
        return;
    ReleaseBall();
    ShootBallDueToContact(velocity);
}

void cFielder::KnockBallLooseAlong(u16 direction)
{
    if (m_pBall == nullptr)
        return;
    ReleaseBall();
    ShootBallDueToContact(direction);
}

void cFielder::Unfreeze()
{
    if (!IsFrozen())
        return;
    m_tFrozenTimer.SetSeconds(0.0f);
    EmitUnFreeze(this);
}

void cFielder::Settle()
{
    InitMovementFromAnim(0, {}, 1.0f, false);
    m_fDesiredSpeed = 0.0f;
}

void cFielder::ActionReactionEnds()
{
    if (BallActionEnds())
        EndAction();
}

// Body check landing

bool cFielder::InitActionHitReact(cPlayer* hitter, u16 hitDirection, bool frameLock)
{
    CleanUpPowerupEffect();
    if (IsFallenDown(0.0f))
        return false;
    Unfreeze();
    mActionHitReactActionVars.bDoFrameLock = frameLock;
    const bool hadBall = m_pBall != nullptr;
    if (hadBall) {
        KnockBallLoose(hitter != nullptr ? hitter->m_v3Velocity : zkVector3{});
        if (!frameLock)
            ShakeCamera();
    }
    if (hitter != nullptr && hitter->m_eClassType == FIELDER) {
        auto* hitterFielder = static_cast<cFielder*>(hitter);
        if (hitterFielder->IsHitting())
            hitterFielder->DoPenaltyCardBooking(this, hadBall ? PEN_TYPE_HIT_WITH_BALL : PEN_TYPE_HIT_NO_BALL);
    }
    if (!frameLock)
        BeginRumbleAction(eRP_SOLID_CONTACT, GetGlobalPad());
    StartFinishActionDesire();
    SetAction(ACTION_HIT_REACT);
    // The direction to the hitter relative to the facing picks the clip; the fielder then turns so that the
    // clip's own direction matches the blow exactly.
    const s16 rel = static_cast<s16>(static_cast<u16>(hitDirection + 0x8000 - m_aActualFacingDirection));
    const HitReactInfo& row = g_HitReactInfo[RoundedQuadrant(rel)];
    PlayAnim(row.nAnimID, true, 0.0f, false, false);
    const u16 facing = static_cast<u16>(hitDirection + row.aFacingHitterDelta);
    SetFacingDirection(facing);
    m_aDesiredFacingDirection = facing;
    Settle();
    if (hitter != nullptr)
        StatsTracker::Track(STATS_HITS_MADE, hitter->Side(), hitter->m_ID);
    return true;
}

void cFielder::ActionHitReact(float)
{
    if (mActionHitReactActionVars.bDoFrameLock && ClipPassesKey(3.0f)) {
        BeginRumbleAction(eRP_SOLID_CONTACT, GetGlobalPad());
        ShakeCamera();
        mActionHitReactActionVars.bDoFrameLock = false;
    }
    ActionReactionEnds();
}

// Slide tackles landing or failing

void cFielder::InitActionSlideAttackReact(cPlayer* opponent, bool)
{
    CleanUpPowerupEffect();
    if (IsFallenDown(0.0f))
        return;
    Unfreeze();
    KnockBallLoose(opponent != nullptr ? opponent->m_v3Velocity : zkVector3{});
    StartFinishActionDesire();
    SetAction(ACTION_SLIDE_ATTACK_REACT);
    const zkVector3 from = opponent != nullptr ? opponent->m_v3Position : m_v3Position;
    PlayAnim(SlideAttackReactAnims[DirectionQuadrant(from)], true, 0.0f, false, false);
    Settle();
}

void cFielder::InitActionSlideAttackFailReact()
{
    StartFinishActionDesire();
    SetAction(ACTION_SLIDE_FAIL_REACT);
    PlayAnim(ANIM_SATTACK_UP_FAIL, true, 0.0f, false, false);
    Settle();
}

// The goalkeeper's strike in a shoot-to-score

void cFielder::InitActionSTSHitReact(cPlayer*)
{
    CleanUpPowerupEffect();
    StartFinishActionDesire();
    SetAction(ACTION_STS_HIT_REACT);
    PlayAnim(ANIM_STS_HIT_REACT, false, 0.0333f, false, false);
    Settle();
}

void cFielder::ActionSTSHitReact(float)
{
    if (ClipPassesKey(4.0f)) {
        ShakeCamera();
        BeginRumbleAction(eRP_SOLID_CONTACT, GetGlobalPad());
    }
    ActionReactionEnds();
}

// Hazards and power-ups

void cFielder::InitActionSquishReact(const zkVector3& collisionVelocity)
{
    CleanUpPowerupEffect();
    if (IsFallenDown(0.0f))
        return;
    Unfreeze();
    KnockBallLoose(collisionVelocity);
    PlayAttackReactionSounds(0.75f);
    StartFinishActionDesire();
    SetAction(ACTION_SQUISH_REACT);
    PlayAnim(ANIM_SQUASH, true, 0.0f, false, false);
    Settle();
    if (collisionVelocity.x != 0.0f || collisionVelocity.y != 0.0f) {
        const u16 along = AIAngleOf(collisionVelocity.x, collisionVelocity.y);
        SetFacingDirection(along);
        m_aDesiredFacingDirection = along;
        m_aActualMovementDirection = along;
        m_aDesiredMovementDirection = along;
    }
    EmitTackleImpact(this);
}

void cFielder::InitActionSlickReact(const zkVector3&)
{
    CleanUpPowerupEffect();
    const int apart = std::abs(static_cast<int>(static_cast<s16>(
        static_cast<u16>(m_aActualFacingDirection - m_aActualMovementDirection))));
    const s32 clip = apart < 0x4000 ? ANIM_SLICK_REACT_1200 : ANIM_SLICK_REACT_600;
    KnockBallLooseAlong(m_aActualFacingDirection);
    BeginRumbleAction(eRP_MEDIUM_CONTACT, GetGlobalPad());
    StartFinishActionDesire();
    SetAction(ACTION_SLICK_REACT);
    PlayAnim(clip, true, 0.0f, false, false);
    Settle();
    PlayRandomCharDialogue(CHAR_DIALOGUE_GET_HIT, VECTORS, 100.0f, 0.0f);
}

void cFielder::InitActionPuckReact(const zkVector3& point, const zkVector3& collisionVelocity)
{
    CleanUpPowerupEffect();
    KnockBallLoose(collisionVelocity);
    BeginRumbleAction(eRP_MEDIUM_CONTACT, GetGlobalPad());
    StartFinishActionDesire();
    SetAction(ACTION_PUCK_REACT);
    PlayAnim(PuckAttackReactAnims[DirectionQuadrant(point)], true, 0.0f, false, false);
    Settle();
    PlayAttackReactionSounds(0.6f);
}

void cFielder::InitActionBombReact(const zkVector3& blast, float radius)
{
    CleanUpPowerupEffect();
    KnockBallLooseAlong(m_aActualFacingDirection);
    BeginRumbleAction(eRP_MEDIUM_CONTACT, GetGlobalPad());
    const float dist = std::sqrt(DistanceSquared3D(m_v3Position, blast)) - radius;
    if (dist > 1.0f && !IsFallenDown(0.0f)) {
        InitActionBombHitReact(blast);
        return;
    }
    Unfreeze();
    StartFinishActionDesire();
    SetAction(ACTION_BOMB_REACT);
    const int delta = std::abs(static_cast<int>(GetFacingDeltaToPosition(blast)));
    PlayAnim(delta < 0x4000 ? ANIM_BOMB_REACT_1200 : ANIM_BOMB_REACT_600, true, 0.0f, false, false);
    Settle();
    PlayAttackReactionSounds(0.8f);
}

void cFielder::InitActionBombHitReact(const zkVector3& blast)
{
    CleanUpPowerupEffect();
    Unfreeze();
    mActionHitReactActionVars.bDoFrameLock = false;
    StartFinishActionDesire();
    SetAction(ACTION_HIT_REACT);
    const HitReactInfo& row = g_HitReactInfo[TruncatedQuadrant(GetFacingDeltaToPosition(blast))];
    PlayAnim(row.nAnimID, true, 0.0f, false, false);
    const u16 away = AIAngleOf(m_v3Position.x - blast.x, m_v3Position.y - blast.y);
    const u16 facing = static_cast<u16>(away + row.aFacingHitterDelta);
    SetFacingDirection(facing);
    m_aDesiredFacingDirection = facing;
    Settle();
    PlayAttackReactionSounds(1.0f);
}
