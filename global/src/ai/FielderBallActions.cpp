// The fielder's actions that touch the ball: shot, pass, one-timer, late one-timer and one-touch pass out of a
// volley, loose-ball shot and pass, receiving a pass; the post-whistle hold; and the perfect-pass rule.
#include "global/src/ai/Fielder.h"

#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cHeadTrack.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/MatchView.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/physics/PhysicsFakeBall.h"
#include "global/src/triggers/CharacterEffects.h"

#include <cmath>

namespace {
constexpr float shootingSeekSpeed = 300000.0f;
constexpr float shootingSeekFalloff = 4000.0f;
// Both the passer and the receiver must be closer than this to the point GetAIOffNetLocation gives
// them; the test compares squares, so the limit is 156.25.
constexpr float kPerfectPassMaxDistToNet = 12.5f;
// With Open at 1, OpenToTheirNet must exceed (0.68 - 0.33) / 0.67, about 0.52, to get past this
// score.
constexpr float kPerfectPassScore = 0.68f;
constexpr float kPerfectShotSpeed = 0.99f;
constexpr float kOneTimerEffectTime = 0.1f;
// A key index, not a fraction: ClipPassesKey divides it by the key count, so in a 20-key clip the
// kick falls at 0.091 of its length.
constexpr float kShotKickKey = 1.825f;
// A fraction of the clip, unlike the key above: it goes to TestTrigger undivided, so the ball
// leaves 12% of the way through.
constexpr float kPassReleaseTime = 0.12f;
constexpr float kLooseBallNoPickupTime = 3.0f;
constexpr float kBallRadius = 0.18f;
constexpr float kLooseBallContactFactor = 0.6f;

// Indexed by DirectionQuadrant: ahead, a positive quarter turn, behind, a negative quarter turn.
// Both tables must keep this order.
constexpr s32 PassingAnims[4] = {ANIM_PASS_1200, ANIM_PASS_0900, ANIM_PASS_0600, ANIM_PASS_0300};
constexpr s32 LateOneTimerFromVolleyAnims[4] = {
    ANIM_LATE_ONETIMER_FROM_VOLLEY_1200, ANIM_LATE_ONETIMER_FROM_VOLLEY_0900, ANIM_LATE_ONETIMER_FROM_VOLLEY_0600,
    ANIM_LATE_ONETIMER_FROM_VOLLEY_0300};

bool IsAirOneTimerClip(s32 anim)
{
    // A range test on ids: it holds as long as the airborne one-timer clips stay contiguous in the
    // enum, with these two at the ends.
    return anim >= ANIM_ONETIMER_AIR_IDLE_1200 && anim <= ANIM_ONETIMER_AIR_RUN_0600;
}

// The camera shake of a perfect shot.
void PerfectShotShake()
{
    g_matchView.FireCameraRumble(0.0f, 0.2f);
}

// The keys of the clip `anim`, or 0 when the fielder has none.
float ClipKeys(const cFielder* f, s32 anim)
{
    const cSAnim* clip = f->m_pAnimInventory != nullptr ? f->m_pAnimInventory->GetAnim(anim) : nullptr;
    return clip != nullptr ? static_cast<float>(clip->GetNumKeys()) : 0.0f;
}
} // namespace

// Common rules

int cFielder::DirectionQuadrant(const zkVector3& target) const
{
    const s16 delta = GetFacingDeltaToPosition(target);
    // Adding an eighth of a turn centres each quadrant on its direction, and the outer cast wraps
    // the sum, so the result stays 0 to 3 and fits the four-entry tables. A delta of -0x1000
    // becomes 0x1000 and gives 0; 0x3000 becomes 0x5000 and gives 1; -0x4000 becomes 0xE000 and
    // gives 3.
    return static_cast<u16>(static_cast<u16>(delta) + 0x2000) / 16384;
}

// Without a clip (no controller, or one without its clip) every moment is passed at once.
bool cFielder::ClipPassesTime(float x) const
{
    const cPN_SAnimController* c = m_pCurrentAnimController;
    return c == nullptr || c->GetSAnim() == nullptr || c->TestTrigger(x);
}

// Same test as ClipPassesTime, but for a moment given as a key index. A missing clip or one
// without keys passes at once.
bool cFielder::ClipPassesKey(float key) const
{
    const cPN_SAnimController* c = m_pCurrentAnimController;
    const cSAnim* clip = c != nullptr ? c->GetSAnim() : nullptr;
    const float keys = clip != nullptr ? static_cast<float>(clip->GetNumKeys()) : 0.0f;
    // A positive key count implies a controller, so the short circuit also guards the use of c.
    return keys <= 0.0f || c->TestTrigger(key / keys);
}

// The handlers below ask this last, after the ball has been dealt with, so a contact that falls in
// the closing update is still played.
bool cFielder::BallActionEnds() const
{
    return ShouldStartCrossBlend(ANIM_RUN);
}

// Used by the actions that replace what the fielder was doing. The one-timer, the receive and the
// post-whistle hold do not call it and leave the current desire as it is.
void cFielder::StartFinishActionDesire()
{
    InitDesire(FIELDERDESIRE_FINISH_ACTION, 0.5f, -1.0f, fvNotSet, fvNotSet);
}

// Asked twice in a shot: at the start to choose the clip and at the kick to choose the effect,
// each time from the current meter value.
bool cFielder::ShotIsPerfect() const
{
    return m_pShotMeter->m_fSpeedValue >= kPerfectShotSpeed;
}

// Shot

void cFielder::InitActionShot(bool chipShot)
{
    StartFinishActionDesire();
    SetAction(ACTION_SHOT);
    mActionShotVars.bIsChipShot = chipShot;
    const bool power = ShotIsPerfect();
    const zkVector3 net = GetAIOffNetLocation(nullptr);
    bool left = false;
    // A kick that follows a windup stays on that windup's side, so the clips join up. From another
    // clip the sign of the turn towards the net decides: a negative delta takes the left version.
    if (m_eAnimID == ANIM_WINDUP_WB_LEFT)
        left = true;
    else if (m_eAnimID != ANIM_WINDUP_WB)
        left = GetFacingDeltaToPosition(net) < 0;
    const s32 clip = left ? (power ? ANIM_WINDUP_WB_SUPER_KICK_LEFT : ANIM_WINDUP_WB_KICK_LEFT)
                          : (power ? ANIM_WINDUP_WB_SUPER_KICK : ANIM_WINDUP_WB_KICK);
    PlayAnim(clip, true, 0.0f, false, false);
    // The fielder plants itself for the kick and turns to the net while the clip plays.
    m_fDesiredSpeed = 0.0f;
    InitMovementNone(shootingSeekSpeed, shootingSeekFalloff);
    m_aDesiredFacingDirection = AIAngleOf(net.x - m_v3Position.x, net.y - m_v3Position.y);
}

void cFielder::ActionShot(float)
{
    // If the ball is lost before the kick key, nothing is struck, and the clip still runs out
    // through the end test below.
    if (m_pBall != nullptr && ClipPassesKey(kShotKickKey)) {
        if (ShouldIClearBall()) {
            DoClearBall();
        } else {
            // The order is a priority: perfect beats chip, chip beats one-timer. A chip struck
            // 0.05 s after gaining the ball gets the chip effect, although it is within the
            // one-timer window.
            eBallShotEffectType effect = BALL_EFFECT_REGULAR_SHOT;
            if (ShotIsPerfect())
                effect = BALL_EFFECT_PERFECT_SHOT;
            else if (IsChipShot())
                effect = BALL_EFFECT_CHIP_SHOT;
            else if (m_tBallPossessionTimer.GetSeconds() < kOneTimerEffectTime)
                effect = BALL_EFFECT_ONETIMER_SHOT;
            // The meter has already settled the effect, so it can go out before the kick.
            // ShootFirstTime has to do it the other way round.
            EmitBallShot(this, effect, nullptr, false);
            if (effect == BALL_EFFECT_PERFECT_SHOT)
                PerfectShotShake();
            DoRegularShooting();
        }
        // From the kick on, the clip drives the body in place of the standing movement set by
        // InitActionShot.
        InitMovementFromAnim(0, {}, 1.0f, false);
    }
    if (BallActionEnds()) {
        if (m_pHeadTrack != nullptr)
            m_pHeadTrack->m_bTrackOOI = false;
        EndAction();
    }
}

// Pass

void cFielder::InitActionPass(cPlayer* receiver, bool volley, bool kickOffPass)
{
    StartFinishActionDesire();
    SetAction(ACTION_PASS);
    // Without a receiver no pass clip starts, so the release and end tests in ActionPass run
    // against the clip already playing.
    if (receiver != nullptr)
        PlayAnim(PassingAnims[DirectionQuadrant(receiver->m_v3Position)], true, 0.0f, false, false);
    InitMovementCoast();
    const float minDistance = GameTweaksOrDefaults().fVolleyPassMinDistance;
    // A volley to a near receiver becomes a ground pass. With a minimum distance of 5, a receiver
    // 4 away gives 16 < 25 and drops the volley.
    if (volley && receiver != nullptr && DistanceSquared3D(m_v3Position, receiver->m_v3Position) < minDistance * minDistance)
        volley = false;
    mActionPassingVars.pPassTarget = receiver;
    mActionPassingVars.bVolleyPass = volley;
    // A kick-off pass goes to the receiver itself and may not lead him.
    mActionPassingVars.bAllowLeadPass = !kickOffPass;
}

void cFielder::ActionPass(float)
{
    cPlayer* receiver = mActionPassingVars.pPassTarget;
    if (m_pBall != nullptr && ClipPassesTime(kPassReleaseTime)) {
        // The class test comes before the cast: a receiver that is not a fielder never reaches
        // DoCalcCanDoPerfectPass.
        const bool perfect = receiver != nullptr && receiver->m_eClassType == FIELDER &&
                             DoCalcCanDoPerfectPass(static_cast<cFielder*>(receiver));
        if (perfect) {
            // The mark goes on through m_pBall, which was tested above, before DoRegularPassing
            // sends the ball away.
            m_pBall->SetPerfectPass(true, false);
            DoAwardPowerupStuff(AWARD_POWERUP_PERFECT_PASS, 0.0f);
            EmitBallShot(this, BALL_EFFECT_PERFECT_PASS, receiver, false);
        } else if (mActionPassingVars.bVolleyPass) {
            // An ordinary volley borrows the shot effect; an ordinary ground pass emits none here.
            EmitBallShot(this, BALL_EFFECT_REGULAR_SHOT, nullptr, false);
        }
        DoRegularPassing(receiver, mActionPassingVars.bVolleyPass, mActionPassingVars.bAllowLeadPass);
    }
    if (BallActionEnds())
        EndAction();
}

// A perfect pass needs an open target, enough distance between the two fielders, and both of them
// near the net. The first condition to fail ends the test.
bool cFielder::DoCalcCanDoPerfectPass(cFielder* target)
{
    if (target == nullptr)
        return false;
    // Being open towards the net counts about twice as much as being open in general.
    const float score = 0.67f * OpenToTheirNet(target) + 0.33f * Open(target);
    if (!(score > kPerfectPassScore))
        return false;
    // The volley minimum applies here to ground passes as well, so a short pass is never perfect.
    const float minDistance = GameTweaksOrDefaults().fVolleyPassMinDistance;
    if (!(DistanceSquared3D(m_v3Position, target->m_v3Position) > minDistance * minDistance))
        return false;
    const float limit = kPerfectPassMaxDistToNet * kPerfectPassMaxDistToNet;
    // A target 10 from its point (100) passes, but a passer 13 from his (169) fails the limit of
    // 156.25.
    return DistanceSquared3D(target->m_v3Position, target->GetAIOffNetLocation(nullptr)) < limit &&
           DistanceSquared3D(m_v3Position, GetAIOffNetLocation(nullptr)) < limit;
}

// One-timers

// Clears from the own half; otherwise the ball, touched (its owner set and cleared) unless held, is struck.
void cFielder::ShootFirstTime(bool allowChip)
{
    if (ShouldIClearBall()) {
        DoClearBall();
        return;
    }
    if (g_pBall != nullptr && g_pBall->m_pOwner != this) {
        g_pBall->SetOwner(this);
        g_pBall->ClearOwner();
    }
    DoRegularShooting();
    // Whether the shot was perfect is read back from the ball, so DoRegularShooting must run
    // first. The perfect mark counts only together with a shot timer that has been set.
    if (g_pBall != nullptr && g_pBall->m_tShotTimer.m_uPackedTime != 0 && g_pBall->mbIsPerfectShot) {
        EmitBallShot(this, BALL_EFFECT_PERFECT_SHOT, nullptr, false);
        PerfectShotShake();
    } else {
        // The late one-timer passes allowChip as false: it sets no chip flag of its own, so what
        // IsChipShot reports must not choose its effect.
        EmitBallShot(this, allowChip && IsChipShot() ? BALL_EFFECT_CHIP_SHOT : BALL_EFFECT_ONETIMER_SHOT, nullptr,
                     false);
    }
}

void cFielder::InitActionOneTimer(s32 trapAnim, const zkVector3& trapPosition, float trapTime, bool chipShot)
{
    if (g_pGame != nullptr)
        g_pGame->DoPerfectPassSlowDown();
    SetAction(ACTION_ONETIMER);
    // Airborne clips cannot chip, whatever the caller asked for.
    mActionShotVars.bIsChipShot = chipShot && !IsAirOneTimerClip(trapAnim);
    // trapTime serves twice: as the clip fraction at which ActionOneTimer strikes, and as the
    // moment the movement below reaches the trap position.
    mActionOneTimerVars.fOneTimerAnimTime = trapTime;
    PlayAnim(trapAnim, true, 0.0f, false, false);
    const zkVector3 move = {{{trapPosition.x - m_v3Position.x, trapPosition.y - m_v3Position.y,
                              trapPosition.z - m_v3Position.z}}};
    InitMovementFromAnim(0, move, trapTime, false);
    // Holding the present facing keeps the clip's strike direction the one it was chosen for.
    m_aDesiredFacingDirection = m_aActualFacingDirection;
}

void cFielder::ActionOneTimer(float)
{
    // Both conditions must hold: the clip has reached its contact moment and the ball can be
    // taken. If the ball is out of reach, the clip simply plays to its end.
    if (g_pBall != nullptr && ClipPassesTime(mActionOneTimerVars.fOneTimerAnimTime) && CanPickupBallFromPass(g_pBall)) {
        // The meter is reset and given its one-timer value before ShootFirstTime, so the shot does
        // not run on an old charge.
        DoResetShotMeter(0.0f);
        m_pShotMeter->CalcOneTimerValue(this, UsePerfectPass());
        g_pBall->ClearPassTarget();
        ShootFirstTime(true);
        // Fades the sound filter when the match is still running in slow motion at the strike.
        if (MatchClock::mTimeScale < 1.0f)
            g_matchSounds.FadeFilterFromCurrentToZero();
    }
    if (BallActionEnds())
        EndAction();
}

void cFielder::InitActionLateOneTimerFromVolley()
{
    DoResetShotMeter(0.0f);
    m_pShotMeter->CalcOneTimerValue(this, UsePerfectPass());
    StartFinishActionDesire();
    SetAction(ACTION_LATE_ONETIMER_FROM_VOLLEY);
    // The clip is picked by where the net lies relative to the body, as the fielder does not turn
    // first.
    PlayAnim(LateOneTimerFromVolleyAnims[DirectionQuadrant(GetAIOffNetLocation(nullptr))], true, 0.0f, false, false);
    InitMovementFromAnim(0, {}, 0.0f, false);
    // The ball is struck at the start of the action, so afterwards there is only the clip to wait
    // for.
    ShootFirstTime(false);
}

void cFielder::InitActionOneTouchPassFromVolley(cPlayer* target)
{
    StartFinishActionDesire();
    SetAction(ACTION_ONETOUCH_PASS_FROM_VOLLEY);
    if (target != nullptr)
        PlayAnim(LateOneTimerFromVolleyAnims[DirectionQuadrant(target->m_v3Position)], true, 0.0f, false, false);
    InitMovementFromAnim(0, {}, 0.0f, false);
    // Always a ground pass, and it may lead the target; it leaves in the same call that starts the
    // clip.
    DoRegularPassing(target, false, true);
}

// Fits actions whose init has already played the ball.
void cFielder::ActionEndOnly(float)
{
    if (BallActionEnds())
        EndAction();
}

// Loose balls

void cFielder::InitActionLooseBallShot(bool chipShot)
{
    StartFinishActionDesire();
    SetAction(ACTION_LOOSE_BALL_SHOT);
    mActionLooseBallShotVars.bIsChipShot = chipShot;
    DoCommonInitActionLooseBall(GetAIOffNetLocation(nullptr));
    SetNoPickUpTime(kLooseBallNoPickupTime);
    DoResetShotMeter(0.0f);
    // A first value for the meter. ActionLooseBallShot runs ActionOneTimer, which works it out
    // again at contact.
    m_pShotMeter->CalcOneTimerValue(this, UsePerfectPass());
}

void cFielder::InitActionLooseBallPass(cPlayer* target, bool volley)
{
    StartFinishActionDesire();
    SetAction(ACTION_LOOSE_BALL_PASS);
    // Without a given target the best one is looked up. That can also be null, in which case the
    // fielder lines up on the net.
    cPlayer* receiver = target != nullptr ? target : DoFindBestPassTarget(false, false);
    mActionLooseBallPassVars.passTarget = receiver;
    mActionLooseBallPassVars.bVolleyPass = volley;
    DoCommonInitActionLooseBall(receiver != nullptr ? receiver->m_v3Position : GetAIOffNetLocation(nullptr));
    m_bCanTestController = false;
    SetNoPickUpTime(kLooseBallNoPickupTime);
}

void cFielder::DoCommonInitActionLooseBall(const zkVector3& looseBallTarget)
{
    const float tick = MatchClock::GetPhysicsUpdateTick();
    // The real clip is not chosen yet, so the first lead contact clip stands in to estimate how
    // far ahead to follow the ball. Contact at frame 10 of 30 keys gives 0.6 * 0.333 = 0.2.
    const LooseBallContactAnimInfo& guess = GetOneTimerLeadGroundContactAnims()[0];
    const float guessKeys = ClipKeys(this, guess.nAnimID);
    const float contactTime = guessKeys > 0.0f ? kLooseBallContactFactor * (guess.fAnimContactFrame / guessKeys) : 0.0f;
    zkVector3 contact = g_pBall != nullptr ? g_pBall->m_v3Position : m_v3Position;
    float time = 0.0f;
    // The iterator is shared and moves on with each read, so the prediction has to be rewound
    // first.
    FakeBallWorld::ResetBallIterator();
    // Steps the predicted ball a tick at a time up to the estimate. With a tick of 0.05 and an
    // estimate of 0.12 it takes three steps and leaves time at 0.15.
    while (time < contactTime) {
        FakeBallWorld::GetNextBallPosition(contact);
        time += tick;
        const zkVector3 before = contact;
        ClipPositionToSidelines(contact, kBallRadius);
        // The predicted ball has crossed a sideline: the meeting point stays at the clipped
        // position, and the full estimate is kept as the time to get there.
        if (contact.x != before.x || contact.y != before.y) {
            time = contactTime;
            break;
        }
    }
    const LooseBallContactAnimInfo* info =
        GetOneTimerBallContactAnimInfo(m_aActualFacingDirection, m_v3Position, looseBallTarget, true, false);
    // The body is turned so that the clip's strike, not the chest, points at the target. For a
    // target at 0x5000 the 0900 clip faces 0x1000, leaving the target a quarter turn to its
    // positive side. The u16 casts wrap the sums.
    u16 facing = AIAngleOf(looseBallTarget.x - m_v3Position.x, looseBallTarget.y - m_v3Position.y);
    if (info->nAnimID == ANIM_ONETIMER_GROUND_RUN_0900)
        facing = static_cast<u16>(facing - 0x4000);
    else if (info->nAnimID == ANIM_ONETIMER_GROUND_RUN_0300)
        facing = static_cast<u16>(facing + 0x4000);
    else if (info->nAnimID == ANIM_ONETIMER_GROUND_RUN_0600)
        facing = static_cast<u16>(facing + 0x8000);
    // Comes after the clip choice, which used the old facing, and before the joint offset is
    // rotated by the new one.
    SetFacingDirection(facing);
    const float keys = ClipKeys(this, info->nAnimID);
    const float contactFraction = keys > 0.0f ? info->fAnimContactFrame / keys : 0.0f;
    zkVector3 joint = {};
    // Finds where the ball joint will be at the contact frame, so that the joint and not the
    // fielder's root is brought to the ball.
    GetJointPositionFuture(&joint, info->nAnimID, m_nBallJointIndex, contactFraction, true, true, false);
    zkVector3 offset = {};
    RotateVectorZAxis(offset, joint, m_aActualFacingDirection);
    mActionOneTimerVars.fOneTimerAnimTime = contactFraction;
    PlayAnim(info->nAnimID, true, 0.0f, false, false);
    // Stretches or squeezes the clip so its contact frame arrives with the ball. Frame 15 is 0.5 s
    // at 30 keys a second; with the ball due in 0.25 s the clip plays at 2.0. Set after PlayAnim
    // so that it applies to the clip just started.
    if (m_pCurrentAnimController != nullptr && time + tick > 0.0f)
        m_pCurrentAnimController->m_fPlaybackSpeedScale = (info->fAnimContactFrame / 30.0f) / (time + tick);
    // With the contact at x 10, a joint offset of 1 and the fielder at 6, the root moves 3.
    const zkVector3 move = {{{contact.x - offset.x - m_v3Position.x, contact.y - offset.y - m_v3Position.y,
                              contact.z - offset.z - m_v3Position.z}}};
    InitMovementFromAnim(0, move, contactFraction, false);
    // Wall contact is off for the run to the ball, and nothing in this function turns it back on.
    if (m_pPhysicsCharacter != nullptr)
        m_pPhysicsCharacter->m_CanCollideWithWall = 0;
}

void cFielder::ActionLooseBallShot(float dt)
{
    // Works because DoCommonInitActionLooseBall stores the contact fraction where ActionOneTimer
    // looks for it.
    ActionOneTimer(dt);
}

void cFielder::ActionLooseBallPass(float)
{
    if (g_pBall != nullptr && ClipPassesTime(mActionOneTimerVars.fOneTimerAnimTime) && CanPickupBallFromPass(g_pBall)) {
        const cPlayer* passTarget = g_pBall->m_pPassTarget;
        // A pass meant for the other team is cancelled before the ball is played on; one meant for
        // a teammate is left standing.
        if (passTarget == nullptr || passTarget->m_pTeam != m_pTeam)
            g_pBall->ClearPassTarget();
        DoRegularPassing(mActionLooseBallPassVars.passTarget, mActionLooseBallPassVars.bVolleyPass, true);
    }
    if (BallActionEnds())
        EndAction();
}

// Receiving

void cFielder::InitActionReceivePass(s32 trapAnim, const zkVector3& trapPosition, float trapTime)
{
    SetAction(ACTION_RECEIVE_PASS);
    PlayAnim(trapAnim, true, 0.0f, false, false);
    const zkVector3 move = {{{trapPosition.x - m_v3Position.x, trapPosition.y - m_v3Position.y,
                              trapPosition.z - m_v3Position.z}}};
    InitMovementFromAnim(0, move, trapTime, false);
    m_aDesiredFacingDirection = m_aActualFacingDirection;
}

void cFielder::ActionReceivePass(float)
{
    // No clip moment is tested: the ball is taken as soon as it can be, and the m_pBall test keeps
    // that from happening twice.
    if (g_pBall != nullptr && m_pBall == nullptr && CanPickupBallFromPass(g_pBall)) {
        // Read before PickupBall, which may change the ball's state, and put back afterwards so a
        // one-touch shot still counts as following a perfect pass. The clip that receives from
        // behind on the run does not keep it.
        const bool keep = g_pBall->mbIsPerfectPass && m_DesireReceivePassSharedVars.iAttemptOneTouchShot != 0 &&
                          m_eAnimID != ANIM_PASS_RECEIVE_GROUND_RUN_0600;
        PickupBall(g_pBall);
        if (keep)
            g_pBall->SetPerfectPass(true, true);
    }
    if (BallActionEnds())
        EndAction();
}

// After the whistle

void cFielder::InitActionPostWhistle()
{
    SetAction(ACTION_POST_WHISTLE);
    PlayAnim(ANIM_IDLE, false, 0.0f, false, false);
    InitMovementNone(0.0f, 0.0f);
    m_aDesiredFacingDirection = m_aActualFacingDirection;
    // Speed and velocity are zeroed directly so the fielder stops at once instead of slowing down,
    // and a shot being charged is dropped.
    m_fActualSpeed = 0.0f;
    m_v3Velocity = {};
    m_pShotMeter->Abort(this);
}
