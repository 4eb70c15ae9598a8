// What happens when a fielder touches something: another fielder's hit or slide, an invincible opponent, the
// electric wall, the stadium's hazards, thrown power-ups and sideline fragments; and the tests other code asks
// before it gives the fielder the ball.
#include "global/src/ai/Fielder.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/MatchHazards.h"
#include "global/src/ai/PowerupBase.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/GameIDs.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/physics/PhysicsPowerup.h"
#include "global/src/triggers/CharacterEffects.h"

#include <cmath>
#include <cstdlib>

namespace {
// The animation phase a body check lands hardest at: of two fielders checking each other, the one nearer it wins.
constexpr float kHitPeakPhase = 0.35f;
// A ball carrier hit harder than this share of its running speed has its reaction frame-locked.
constexpr float kFrameLockIntensity = 0.4f;
// Angles are 16-bit with 65536 to the full turn, so this is 90 degrees.
constexpr int kQuarterTurn = 16384;
constexpr float kLooseBallMaxRise = 0.05f;
constexpr float kLooseBallMaxHeight = 1.0f;
constexpr float kVorgathKnockUp = 3.0f;
constexpr float kVorgathKnockUpRandom = 4.0f;

bool InFront(s16 delta)
{
    // Widened to int first, so that -32768 has a positive counterpart. A target exactly to the
    // side does not count as in front.
    return std::abs(static_cast<int>(delta)) < kQuarterTurn;
}

void PostAttack(u32 id, cFielder* attacker, cFielder* target, float intensity)
{
    // The record is filled only when the event could be posted. The attacker's pad number is -1 if
    // no pad controls him.
    if (auto* d = PostGameEvent<PlayerAttackData>(id)) {
        d->pAttacker = attacker;
        d->nAttackerPadID = attacker->PadID();
        d->pTarget = target;
        d->fAttackIntensity = intensity;
    }
}

ePenaltyType SlideFoulOn(const cFielder* loser)
{
    // Depends on whether the loser holds the ball right now, so it has to be asked before his
    // reaction starts.
    return loser->m_pBall != nullptr ? PEN_TYPE_SLIDE_WITH_BALL : PEN_TYPE_SLIDE_NO_BALL;
}

void TakeBallIfAllowed(cFielder* f)
{
    if (g_pBall != nullptr && f->CanPickupBall(g_pBall))
        f->PickupBall(g_pBall);
}
} // namespace

int cFielder::PadID() const
{
    const cGlobalPad* pad = GetGlobalPad();
    return pad != nullptr ? pad->m_nPadNum : -1;
}

void cFielder::SetMark(cFielder* mark)
{
    // The old mark's back pointer is cleared only if it still names this fielder. If A marks C and
    // then B marks C, C points to B, and A moving on to D must leave that alone.
    if (m_pMark != nullptr && m_pMark->m_pMarker == this)
        m_pMark->m_pMarker = nullptr;
    m_pMark = mark;
    if (mark != nullptr)
        mark->m_pMarker = this;
}

// Fielder against fielder. Each contact is seen from this fielder's side: it suffers what the other one does to
// it; what it does to the other is resolved when the other is the first player of a collision.

void cFielder::CollideWithCharacterCallback(CollisionPlayerPlayerData* pData)
{
    // Anyone but a fielder is ignored here, which also makes the cast below valid.
    if (pData == nullptr || pData->pPlayer2 == nullptr || pData->pPlayer2->m_eClassType != FIELDER)
        return;
    auto* other = static_cast<cFielder*>(pData->pPlayer2);
    // Runs first because it may knock this fielder down; the fallen test that follows then stops a
    // second reaction to the same contact.
    TestCollisionForInvicibility(other);
    if (IsOnSameTeam(other) || IsFallenDown(0.0f))
        return;

    // If both are hitting, the one nearer the peak phase of 0.35 is spared. At phase 0.30 against
    // 0.50 the distances are 0.05 and 0.15, so this fielder does not suffer; seen from the other
    // side, the other one does. A tie spares both.
    if (other->IsHitting() &&
        !(IsHitting() && std::fabs(AnimPhase() - kHitPeakPhase) <= std::fabs(other->AnimPhase() - kHitPeakPhase))) {
        // The contact point lies ahead of the attacker at the sum of the two capsule radii, at the
        // attacker's height.
        zkVector3 contact = {};
        RotateVectorZAxis(contact, {{{CapsuleRadius() + other->CapsuleRadius(), 0.0f, 0.0f}}},
                          other->m_aActualFacingDirection);
        contact = {{{other->m_v3Position.x + contact.x, other->m_v3Position.y + contact.y, other->m_v3Position.z}}};
        const float closing = GetClosingSpeed(contact, pData->player1Vel, other->m_v3Position, {});
        const FielderTweaks* t = FTweaks();
        // Closing speed as a share of running speed: 3 against a running speed of 6 gives 0.5,
        // which is above 0.4 and frame-locks a ball carrier. Without the ball the reaction is
        // never locked.
        const float intensity = NormalizeVal(closing, 0.0f, t != nullptr ? t->fRunningSpeed : 0.0f);
        InitActionHitReact(other, other->m_aActualFacingDirection,
                           m_pBall != nullptr && intensity > kFrameLockIntensity);
        BeginRumbleAction(eRP_SOLID_CONTACT, other->GetGlobalPad());
        PostAttack(GE_ATTACK_LANDS, other, this, intensity);
        return;
    }

    // A fielder in the middle of his own hit is not brought down by a slide.
    if (other->IsSlideTackling() && m_eActionState != ACTION_HIT) {
        // The two tests are independent: the first asks whether the slide is aimed at this
        // fielder, the second whether he faces the slider.
        const bool meInFrontOfOther = InFront(other->GetFacingDeltaToPosition(m_v3Position));
        const bool otherInFrontOfMe = InFront(GetFacingDeltaToPosition(other->m_v3Position));
        if (meInFrontOfOther) {
            if (IsSlideTackling() && otherInFrontOfMe) {
                // Head on: the slower slider loses; at equal speed this fielder wins.
                const bool iLose = m_fActualSpeed < other->m_fActualSpeed;
                cFielder* winner = iLose ? other : this;
                cFielder* loser = iLose ? this : other;
                // The booking comes before the reaction because the kind of foul depends on the
                // loser still having the ball. The winner goes for the ball last, once the loser
                // is reacting.
                winner->DoPenaltyCardBooking(loser, SlideFoulOn(loser));
                loser->InitActionSlideAttackReact(winner, false);
                winner->mActionSlideAttackVars.bAttackSucceeded = true;
                BeginRumbleAction(eRP_MEDIUM_CONTACT, winner->GetGlobalPad());
                TakeBallIfAllowed(winner);
            } else {
                // Covers a fielder who is not sliding, or who is sliding but facing away from the
                // tackler. Facing the tackler lets the tackler go for the ball; facing away costs
                // a tackler without the ball his slide.
                SufferSlideTackle(other);
                if (!otherInFrontOfMe && other->m_pBall == nullptr)
                    other->InitActionSlideAttackFailReact(); // from behind or the side: up without the ball
                else if (otherInFrontOfMe)
                    TakeBallIfAllowed(other);
            }
        }
        // The intensity of a slide is not measured: the cleared record leaves it 0.
        PostAttack(GE_BALL_STOLEN, other, this, 0.0f);
    }
}

void cFielder::SufferSlideTackle(cFielder* tackler)
{
    // Booked first, while m_pBall still shows whether this fielder was carrying the ball.
    tackler->DoPenaltyCardBooking(this, SlideFoulOn(this));
    InitActionSlideAttackReact(tackler, false);
    tackler->mActionSlideAttackVars.bAttackSucceeded = true;
    BeginRumbleAction(eRP_MEDIUM_CONTACT, tackler->GetGlobalPad());
}

void cFielder::TestCollisionForInvicibility(cFielder* other)
{
    // Goes on only when exactly one of two opponents is invincible; two invincible fielders do
    // nothing to each other here.
    if (other == nullptr || IsOnSameTeam(other) || IsInvincible() == other->IsInvincible())
        return;
    // Roles come from the invincibility and not from who was called, so either fielder's callback
    // reaches the same result.
    cFielder* victim = IsInvincible() ? other : this;
    cFielder* invincible = IsInvincible() ? this : other;
    // A fielder already down is not knocked over again, and no hit is counted.
    if (victim->IsFallenDown(0.0f))
        return;
    victim->InitActionSlideAttackReact(invincible, false);
    PowerupBase::PlayPowerupSound(POWERUP_AEGIS, PWRUP_SOUND_HIT, m_pPhysicsCharacter, 100.0f);
    StatsTracker::Track(STATS_POWERUPS_HIT, victim->Side(), victim->m_ID);
}

// The electric wall: a fielder flung against it while reacting is shocked, except into the goal mouth.
void cFielder::CollideWithWallCallback(const CollisionPlayerWallData* data)
{
    cPlayer::CollideWithWallCallback(data);
    if (data == nullptr)
        return;
    // Only a fielder thrown by a hit or a blast is shocked; running into the wall is left to the
    // base callback.
    const bool flung = m_eActionState == ACTION_HIT_REACT || m_eActionState == ACTION_BOMB_REACT ||
                       m_eActionState == ACTION_STS_HIT_REACT;
    // The goal mouth is centred on y 0. With a net width of 6, contact at y 5 is let off and
    // contact at y -8 shocks.
    if (flung && std::fabs(data->position.y) > cNet::GetNetWidth() + 1.0f)
        InitActionElectrocution(data->position, data->normal);
}

// Hazards

void cFielder::CollideWithVorgathCallback(MatchVillain* villain)
{
    // The unbreakable part of a shoot-to-score ignores the villain completely, ball included.
    if (villain == nullptr || mActionShootToScoreVars.isInUnbreakablePart)
        return;
    ClearPassTargetIfAmThePassTarget();
    if (m_pBall != nullptr && g_pBall != nullptr) {
        // The ball is let go before it is launched. This comes ahead of the fallen test, so a
        // fielder already down loses it too.
        ReleaseBall();
        const zkVector3& ball = g_pBall->m_v3Position;
        const zkVector3& from = villain->GetPosition();
        const float up = kVorgathKnockUp + zkRandomf(kVorgathKnockUpRandom, &zkDefaultSeed);
        // Sends the ball away from the villain at twice their horizontal offset: a ball at (3, 1)
        // and a villain at (1, 0) give (4, 2), plus the upward knock.
        g_pBall->ShootRelease({{{2.0f * (ball.x - from.x), 2.0f * (ball.y - from.y), up}}}, SPINTYPE_NONE);
    }
    // The impact event and the reaction are for a fielder still on his feet.
    if (IsFallenDown(0.0f))
        return;
    PostGameEvent(GE_VORGATH_IMPACT);
    InitActionBombHitReact(villain->GetPosition());
}

void cFielder::CollideWithChainCallback(MatchBiter* biter)
{
    if (biter == nullptr || mActionShootToScoreVars.isInUnbreakablePart)
        return;
    ClearPassTargetIfAmThePassTarget();
    // The bite sound is skipped for a fielder already down, but the reaction below still starts.
    if (!IsFallenDown(0.0f))
        PowerupBase::PlayPowerupSound(POWERUP_SNAPJAW, PWRUP_SOUND_HIT, biter->GetBody(), 100.0f);
    // An airborne fielder cannot be squashed against the ground, so he gets the bomb reaction
    // centred on his own position instead.
    if (IsCharacterInAir()) {
        InitActionBombReact(m_v3Position, 0.0f);
        EmitTackleImpact(this);
    } else {
        InitActionSquishReact(biter->GetVelocity());
        EmitChainBite(this);
    }
    cFielder* thrower = biter->GetThrower();
    // A hit is credited to the thrower only against the other team. The pad number comes from the
    // biter, which carries its own.
    if (thrower != nullptr && !IsOnSameTeam(thrower))
        StatsTracker::Track(STATS_POWERUPS_HIT, thrower->Side(), thrower->m_ID, biter->GetThrowerPadID());
}

// Power-ups and fragments

bool cFielder::CollideWithSlickCallback(const zkVector3& location)
{
    // False tells the caller that the slick had no effect on this fielder.
    if (IsFallenDown(0.0f) || m_eActionState == ACTION_POST_WHISTLE || IsInvincible() || IsFrozen())
        return false;
    ClearPassTargetIfAmThePassTarget();
    InitActionSlickReact(location);
    return true;
}

bool cFielder::CollideWithFreezeCallback()
{
    // Unlike the slick and the puck, the freeze also takes a fielder who is down, except during
    // the two electrocution clips.
    if (IsInvincible() || IsFrozen() || m_eAnimID == ANIM_ELECTROCUTION_1200 ||
        m_eAnimID == ANIM_ELECTROCUTION_FALL_1200)
        return false;
    if (m_pBall != nullptr) {
        // Must come before the velocity is zeroed below, as the ball is knocked loose with the
        // fielder's own motion.
        KnockBallLoose(m_v3Velocity);
        // These actions assume possession, so once the ball is gone they give way to plain
        // running, and any shot being charged is aborted.
        if (m_eActionState == ACTION_RUNNING_WB || m_eActionState == ACTION_RUNNING_WB_TURBO ||
            m_eActionState == ACTION_RUNNING_WB_TURBO_TURN || m_eActionState == ACTION_SHOOT_TO_SCORE)
            InitActionRunning();
        m_pShotMeter->Abort(this);
    }
    const float frozen = GameTweaksOrDefaults().fFreezePuckFrozenTime;
    m_tFrozenTimer.SetSeconds(frozen);
    // A freeze time of zero in the tweaks leaves the fielder's thoughts and desire alone, though
    // he is still stopped.
    if (frozen > 0.0f) {
        AbortPendingThoughts();
        EndDesire(false);
    }
    SetVelocity({});
    m_fDesiredSpeed = 0.0f;
    m_fActualSpeed = 0.0f;
    KillDaze(this);
    EmitFreeze(this);
    ClearPassTargetIfAmThePassTarget();
    return true;
}

bool cFielder::CollideWithPuckCallback(ePowerupSize size, const zkVector3& location, const zkVector3& velocity)
{
    // A frozen fielder is not exempt here, so a puck can still knock him about.
    if (IsFallenDown(0.0f) || m_eActionState == ACTION_POST_WHISTLE || IsInvincible())
        return false;
    // The big puck flattens; the other sizes knock the fielder away from the point of contact.
    if (size == POWERUP_SIZE_BIG)
        InitActionSquishReact(velocity);
    else
        InitActionPuckReact(location, velocity);
    ClearPassTargetIfAmThePassTarget();
    return true;
}

void cFielder::CollideWithSidelineFragmentCallback(const zkVector3& location, const zkVector3& velocity)
{
    // The same exemptions as for a puck, but a fragment has no big form and reports nothing back.
    if (IsFallenDown(0.0f) || m_eActionState == ACTION_POST_WHISTLE || IsInvincible())
        return;
    ClearPassTargetIfAmThePassTarget();
    InitActionPuckReact(location, velocity);
}

// Tests

bool cFielder::CanPickupBall(cBall* pBall)
{
    // Adds one condition to the general player rule. TakeBallIfAllowed goes through here, so a
    // frozen tackler does not win the ball.
    return !IsFrozen() && cPlayer::CanPickupBall(pBall);
}

bool cFielder::CanLooseBallPass() const
{
    const cBall* ball = g_pBall;
    // The ball must be truly loose: no owner, no pass under way, no shot timer running and not
    // able to do damage.
    if (ball == nullptr || ball->m_pOwner != nullptr || ball->m_pPassTarget != nullptr || ball->IsShotTimerRunning() ||
        ball->mbCanDamage)
        return false;
    // Where the ball is when the running ground one-timer would touch it (clips play at 30 keys a second).
    const float t = GetOneTimerLeadGroundContactAnims()[0].fAnimContactFrame / 30.0f;
    const zkVector3& p = ball->m_v3Position;
    const zkVector3& v = ball->m_v3Velocity;
    // Straight-line prediction without gravity: with contact at frame 15, t is 0.5, and a ball at
    // x 2 moving at 4 is expected at x 4.
    const zkVector3 at = {{{p.x + v.x * t, p.y + v.y * t, p.z + v.z * t}}};
    // The lead contact reaches farther ahead than behind.
    const float delta = static_cast<float>(std::abs(static_cast<int>(GetFacingDeltaToPosition(at))));
    // Up to a quarter turn off the facing the reach is 2.5, straight behind it is 1.75, and in
    // between it is blended: a delta of 24576 gives 2.125.
    const float reach = InterpolateRangeClamped(1.75f, 2.5f, 32768.0f, 16384.0f, delta);
    // The ball must not be rising now, must be low at the predicted moment and must lie within
    // reach, measured on the ground plane.
    if (!(v.z < kLooseBallMaxRise && at.z < kLooseBallMaxHeight && PlaneDistanceSquared(m_v3Position, at) < reach * reach))
        return false;
    const cTeam* other = m_pTeam != nullptr ? m_pTeam->GetOtherTeam() : nullptr;
    cFielder* striker = other != nullptr ? other->GetStriker() : nullptr;
    auto* self = const_cast<cFielder*>(this);
    // This fielder has to beat the opposing striker to the ball outright; a tie refuses. Without a
    // striker the bar is 0.
    return AbleToInterceptBall(self) > (striker != nullptr ? AbleToInterceptBall(striker) : 0.0f);
}

bool cFielder::CanDoCaptainShootToScore() const
{
    const GameplaySettings defaults;
    // Without a game info manager the default settings decide whether the move is enabled.
    const GameplaySettings* options =
        GameInfoManager::Exists() ? GameInfoManager::Instance()->GetGameplayOptions() : &defaults;
    if (!options->Shoot2Score)
        return false;
    if (IsCaptain())
        return true;
    // A fielder who is not captain qualifies through the ball's current owner, whoever that is, if
    // the owner's side plays as TEAM_MYSTERY. A loose ball gives false.
    const cPlayer* owner = g_pBall != nullptr ? g_pBall->m_pOwner : nullptr;
    return owner != nullptr && GameInfoManager::Exists() &&
           GameInfoManager::Instance()->GetTeam(static_cast<short>(owner->Side())) == TEAM_MYSTERY;
}
