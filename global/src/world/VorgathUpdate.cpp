// The villain's fixed step: the checks that send him away, the step of his current state, his pose and his head
// turning after the ball; and how his effects follow him as drawn.
#include "global/src/world/StadiumCharacters.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/PowerupThrow.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cHeadTrack.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/physics/PhysicsPowerup.h"
#include "global/src/render/RenderSnapshot.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/world/HazardContacts.h"
#include "global/src/world/VorgathMatch.h"

#include <algorithm>
#include <cmath>

namespace {

// Drives the villain as a state machine. Update first makes the checks that can end the step, then
// runs the step of mState, and last advances his animation and head. The state steps move him
// through Move, WalkToward or, when leaving, their own flight sums; they fire one-off events as a
// clip passes the marks below and change state through the Action calls. mtActiveTimer is shared
// by them: while it runs a finished roll, roar or throw leads to more action, and once it is empty
// it leads to ActionLeave.
constexpr float kLandMarkFirst = 0.14f;
constexpr float kLandMarkSecond = 0.3f;
constexpr float kFireMark = 0.4f;
constexpr float kJumpFlightMark = 0.645833f;
constexpr s32 kJumpOffFrame = 16;
constexpr float kThrowReleaseMark = 0.5f;
constexpr float kLeaveFlightMark = 2.0f / 3.0f;

bool Finished(const cPN_SAnimController* c)
{
    // A null controller counts as finished, so a state that waits on one moves on.
    return c == nullptr || c->GetTime() >= 1.0f;
}

bool Runs(const Timer& t)
{
    return t.m_uPackedTime != 0;
}

} // namespace

void Vorgath::Update(float dt)
{
    // Kept for UpdateHeadTracking, which gets no time step of its own.
    mfFrameStep = dt;
    const cFielder* owner = g_pBall != nullptr ? g_pBall->GetOwnerFielder() : nullptr;
    if (owner != nullptr && owner->m_eActionState == ACTION_SHOOT_TO_SCORE) {
        // Leaving makes way at once; next step the hide follows.
        if (mState == VORGATH_STATE_IDLE || mState == VORGATH_STATE_THROW || mState == VORGATH_STATE_ROAR)
            ActionLeave();
        else if (mbIsVisible)
            ActionHide();
    }
    if (mbResetPending) {
        // The flag is cleared before mbAlive is looked at, so a request that comes while he is not
        // alive is dropped, not saved up.
        mbResetPending = false;
        if (mbAlive) {
            mAttackType = VORGATH_ATTACK_ROLL;
            ActionHide();
            return;
        }
    }
    if (!VorgathMatch::AttackOptionOn()) {
        if (mbIsVisible)
            ActionHide();
        return;
    }
    // Returning before the countdown means that neither the active timer, the state step nor the
    // animation advances in a pure match.
    if (VorgathMatch::PureGame())
        return;
    // Counted before the switch, so a state that ends in this step already sees the timer as run
    // out.
    mtActiveTimer.Countdown(dt, 0.0f);

    switch (mState) {
    case VORGATH_STATE_HIDDEN:
        // The tilt from a stomp is kept while he is hidden; with another attack type the field is
        // set level on each hidden step.
        if (mAttackType != VORGATH_ATTACK_STOMP)
            SetTiltParameters(0.0f);
        break;
    case VORGATH_STATE_FALL:
        // Out of view he waits in the sky: his landing starts once the camera looks his way.
        if (!UpdateFall(dt))
            return;
        break;
    case VORGATH_STATE_JUMP: UpdateJump(dt); break;
    case VORGATH_STATE_IDLE: UpdateIdle(dt); break;
    case VORGATH_STATE_THROW: UpdateThrow(dt); break;
    case VORGATH_STATE_ROAR: UpdateRoar(); break;
    case VORGATH_STATE_ROLL: UpdateRoll(dt); break;
    case VORGATH_STATE_LEAVE: UpdateLeave(dt); break;
    }

    SkinAnimatedNPC::Update(dt);
    UpdateHeadTracking();
}

// Returns false while he waits out of view. Update then skips the animation step too, so the
// landing clip does not play on unseen.
bool Vorgath::UpdateFall(float dt)
{
    if (!mbIsVisible) {
        // Only the distance along x counts: a camera target at x = 3 and a landing point at x = 12
        // are 9 apart, so he keeps waiting; at 8 or less he appears.
        if (std::fabs(VorgathMatch::CameraTarget().x - mv3TargetPos.x) > 8.0f) {
            if (mAttackType == VORGATH_ATTACK_STOMP && mfYAxisTilt != 0.0f) {
                // A tilt left over from before eases towards level by 0.5 a second. With dt = 0.02
                // the step is 0.01, so 0.105 becomes 0.095, and a rest no larger than the step
                // becomes exactly 0 instead of swinging past level.
                const float step = 0.5f * dt;
                SetTiltParameters(std::fabs(mfYAxisTilt) <= step ? 0.0f : mfYAxisTilt - std::copysign(step, mfYAxisTilt));
            }
            return false;
        }
        mbIsVisible = true;
    }
    Move(dt);
    cPN_SAnimController* c = mpAnimController;
    // The result is kept because the camera rumble and the net jolt belong to the first mark
    // alone, while the dust, the collisions and the tilt kick come with either mark.
    const bool first = c->TestTrigger(kLandMarkFirst);
    if (first || c->TestTrigger(kLandMarkSecond)) {
        if (EmissionController* e = EmissionManager::Create(fxGetGroup("vorgath_land"), 0)) {
            e->m_uUserData = kEffectTag;
            e->SetPosition(mv3Position);
            e->SetPoseAccumulator(mpPoseAccumulator);
            e->SetUpdateCallback(UpdateFireEmitter);
        }
        if (first) {
            FireCameraRumbleFilter(0.0f, 0.2f);
            JoltNets(0.04f);
        }
        mpPhysObj->EnableCollisions();
        if (mbDoTilt)
            TiltKick();
        // Move seeks this speed gradually, so from here he brakes over the following steps and
        // does not stop dead.
        mfDesiredSpeed = 0.0f;
    }
    if (c->TestTrigger(kFireMark))
        RestartFire();
    if (Finished(c)) {
        // With active time left a roll attack goes straight into its roll and the other types idle
        // first. With none left he still idles while the tilt is below its limit, and leaves once
        // the limit is reached.
        if (Runs(mtActiveTimer)) {
            if (mAttackType == VORGATH_ATTACK_ROLL)
                ActionRoll();
            else
                ActionIdle();
        } else if (std::fabs(mfYAxisTilt) < GameTweaksOrDefaults().fVorgathMaxTilt) {
            ActionIdle();
        } else {
            ActionLeave();
        }
    }
    return true;
}

void Vorgath::UpdateJump(float dt)
{
    // Up to the mark this step leaves his position alone; past it Move carries him, and only then
    // is the frame that switches his collisions off tested.
    if (mpAnimController->GetTime() > kJumpFlightMark) {
        Move(dt);
        if (mpAnimController->TestFrameTrigger(kJumpOffFrame))
            mpPhysObj->DisableCollisions();
    }
    if (Finished(mpAnimController))
        ActionDescend(0.1f);
}

// Sets the wanted facing towards the point and lets AnimMoveSeek do the moving. The idle, throw
// and roll steps share it, with the ball or the target as the point.
void Vorgath::WalkToward(zkVector3 point, float dt)
{
    ClampToField(point);
    const float dx = point.x - mv3Position.x;
    const float dy = point.y - mv3Position.y;
    // Standing exactly on the point gives no direction, so the last wanted facing stays.
    if (dx != 0.0f || dy != 0.0f)
        maDesiredFacingDirection = HazardAngleOf(dx, dy);
    AnimMoveSeek(dt, 40000.0f, 3000.0f, false);
    // A goal inside the field does not keep the animated motion inside it, so the position reached
    // is clamped as well, and written back only when ClampToField reports true.
    zkVector3 p = mv3Position;
    if (ClampToField(p))
        SetPosition(p);
}

void Vorgath::UpdateIdle(float dt)
{
    if (CheckForAbort())
        return;
    WalkToward(g_pBall != nullptr ? g_pBall->m_v3Position : zkVector3{}, dt);
    CheckFootSteps();
    // A stomp does not use the state timer: he idles until the tilt reaches its limit or mbDoTilt
    // is off, then leaves.
    if (mAttackType == VORGATH_ATTACK_STOMP) {
        if (!mbDoTilt || std::fabs(mfYAxisTilt) >= GameTweaksOrDefaults().fVorgathMaxTilt) {
            FireOut();
            ActionLeave();
        }
        return;
    }
    if (!mtStateTimer.Countdown(dt, 0.0f))
        return;
    FireOut();
    // The active timer is asked before the attack type, so once it has run out even a jump attack
    // ends in leaving.
    if (!Runs(mtActiveTimer))
        ActionLeave();
    else if (mAttackType == VORGATH_ATTACK_JUMP)
        ActionJump();
    else
        ActionThrow();
}

void Vorgath::UpdateThrow(float dt)
{
    if (CheckForAbort())
        return;
    // Without a target he aims at mv3TargetPos. The same point also decides, by its distance, what
    // follows the throw.
    const zkVector3 aim = mpTarget != nullptr ? mpTarget->m_v3Position : mv3TargetPos;
    WalkToward(aim, dt);
    // The throw is timed by the feather controller and not by the main clip, so he can walk during
    // it. While that controller is null he only walks and no follow-up is chosen here.
    if (cPN_SAnimController* arm = mpFeatherController) {
        if (arm->TestTrigger(kThrowReleaseMark)) {
            static constexpr ePowerUpType kKinds[] = {POWERUP_GREEN_PUCK, POWERUP_RED_PUCK, POWERUP_BARBO_PUCK};
            // The random bound must match the number of entries in kKinds, since the result is
            // used directly as the index.
            PowerupCreateAndThrow(nullptr, kKinds[zkRandom(3, &zkDefaultSeed)], 1, this);
        }
        if (Finished(arm)) {
            if (!Runs(mtActiveTimer)) {
                // A draw below 70 out of 100 makes the crazy attack jump; other draws fall through
                // to the choice by distance.
                ActionLeave();
            } else if (mAttackType == VORGATH_ATTACK_CRAZY && zkRandom(100, &zkDefaultSeed) < 70) {
                BlendOutOverlay();
                ActionJump();
            } else {
                const float dx = aim.x - mv3Position.x;
                const float dy = aim.y - mv3Position.y;
                // Squared lengths are compared, so 64 stands for 8 units. A target 6 away in x and
                // 5 in y gives 61, and he throws again or idles at even odds; 7 and 4 give 65, and
                // he rolls.
                if (dx * dx + dy * dy < 64.0f) {
                    if (zkRandom(100, &zkDefaultSeed) < 50)
                        ActionThrow();
                    else
                        ActionIdle();
                } else {
                    BlendOutOverlay();
                    ActionRoll();
                }
            }
        }
    }
    CheckFootSteps();
}

void Vorgath::UpdateRoar()
{
    if (CheckForAbort() || !Finished(mpAnimController))
        return;
    if (!Runs(mtActiveTimer))
        ActionLeave();
    else
        ActionThrow();
}

void Vorgath::UpdateRoll(float dt)
{
    // Runs once per roll and makes him visible and solid, so mbRollStarted has to be false again
    // whenever a new roll begins.
    if (!mbRollStarted) {
        mbRollStarted = true;
        mbIsVisible = true;
        mpPhysObj->EnableCollisions();
    }
    WalkToward(mpTarget != nullptr ? mpTarget->m_v3Position : mv3TargetPos, dt);
    if (!Finished(mpAnimController))
        return;
    if (!Runs(mtActiveTimer)) {
        ActionLeave();
    } else if (mbFirstTime) {
        // The flag is spent on the first roll that ends with active time left, which leads to a
        // roar; later rolls go on to a throw until it is set again.
        mbFirstTime = false;
        ActionRoar();
    } else {
        ActionThrow();
    }
}

void Vorgath::UpdateLeave(float dt)
{
    // Up to the mark only the state timer runs here; past it he flies off under gravity, with his
    // collisions switched off.
    if (mpAnimController->GetTime() > kLeaveFlightMark) {
        const GameTweaks& t = GameTweaksOrDefaults();
        maFacingDirection = SeekDirection(maFacingDirection, maDesiredFacingDirection, 60000.0f, 4000.0f, dt);
        mpPhysObj->DisableCollisions();
        zkVector3 p = mv3Position;
        // Low and slow enough, he is put to rest on the ground, which ends the ever smaller
        // bounces.
        if (std::fabs(mv3Velocity.z) < 1.0f && p.z < 0.05f) {
            p.z = 0.0f;
            mv3Velocity.z = 0.0f;
        } else {
            // The height uses the speed from before this step, so it must come before the speed
            // changes. With dt = 0.1, speed 10 and gravity -20 he rises by 0.1 * (10 - 1) = 0.9,
            // and the speed then drops to 8.
            p.z += dt * (mv3Velocity.z + 0.5f * t.fVorgathGravity * dt);
            mv3Velocity.z += t.fVorgathGravity * dt;
            if (p.z < 0.0f) {
                p.z = 0.0f;
                mv3Velocity.z *= t.fVorgathRebound;
            }
        }
        p.x += mv3Velocity.x * dt;
        p.y += mv3Velocity.y * dt;
        SetPosition(p);
        if (!InStompBeforeLast()) {
            // The tilt loses a twentieth per step, not per second, so its pace depends on the step
            // length. At 0.0105 the product is 0.009975, under 0.01, and the field snaps level.
            const float tilt = mfYAxisTilt * 0.95f;
            SetTiltParameters(std::fabs(tilt) < 0.01f ? 0.0f : tilt);
        }
    }
    // This timer hides him, not the end of the clip, and it counts before the flight mark as well.
    if (mtStateTimer.Countdown(dt, 0.0f))
        ActionHide();
}

void Vorgath::Move(float dt)
{
    const zkVector3& v = mv3Velocity;
    // The current speed is read back from the velocity, z included, then laid wholly along the
    // facing in x and y; the z velocity itself is not changed.
    float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    speed = SeekSpeed(speed, mfDesiredSpeed, 25.0f, 75.0f, dt);
    maFacingDirection = SeekDirection(maFacingDirection, maDesiredFacingDirection, 60000.0f, 4000.0f, dt);
    const float a = zkAngleToRadians(maFacingDirection);
    mv3Velocity.x = speed * std::cos(a);
    mv3Velocity.y = speed * std::sin(a);
    zkVector3 p = mv3Position;
    p.x += mv3Velocity.x * dt;
    p.y += mv3Velocity.y * dt;
    // Only the position is held inside the field; the velocity keeps its value at the edge.
    ClampToField(p);
    SetPosition(p);
}

void Vorgath::UpdateHeadTracking()
{
    mpHeadTrack->m_bTrackOOI = mState == VORGATH_STATE_FALL || mState == VORGATH_STATE_JUMP ||
                               mState == VORGATH_STATE_IDLE || mState == VORGATH_STATE_THROW;
    const RenderSnapshot* drawn = ReplayManager::Instance()->GetCurrentRenderSnapshot();
    // The tracking flag above is already set by now; without a snapshot only the head's own update
    // is left out.
    if (drawn == nullptr)
        return;
    mpHeadTrack->m_v3OOI = drawn->mBall.mPosition;
    mpHeadTrack->Update(mLastHeadMatrix, mfFrameStep, 0x8000, 13653, 2730, 0.4f);
}

float Vorgath::GetHeadSpin() const
{
    // The cast to 16 bits wraps the angle into 0 to 65535, so -100 comes out as 65436.
    return static_cast<float>(static_cast<u16>(zkFloatToInt<s32>(mpHeadTrack->m_fHeadSpin)));
}

float Vorgath::GetHeadTilt() const
{
    return static_cast<float>(static_cast<u16>(zkFloatToInt<s32>(mpHeadTrack->m_fHeadTilt)));
}

void Vorgath::DrawShadow(const cPoseAccumulator&)
{
    // Uses the last model and world matrix, not the pose passed in; before there is a model no
    // shadow is drawn.
    if (mpLastModel != nullptr)
        SkinAnimatedNPC::DrawShadow(mpLastModel, mWorldMatrix);
}

// Set on the landing effect by UpdateFall. It copies place, speed, pose and facing from the drawn
// snapshot and not from the live villain, so the effect stays with what is on screen.
void Vorgath::UpdateFireEmitter(EmissionController* effect)
{
    ReplayManager* replays = ReplayManager::Instance();
    const RenderSnapshot* drawn = replays != nullptr ? replays->GetCurrentRenderSnapshot() : nullptr;
    if (drawn == nullptr || effect == nullptr)
        return;
    const DrawableCharacter& d = drawn->mVorgath;
    effect->SetPosition(d.mPosition);
    effect->SetVelocity(d.mVelocity);
    effect->SetPoseAccumulator(d.mPoseAccumulator);
    const float a = zkAngleToRadians(d.mFacingDirection);
    effect->SetDirection(zkVector3{{{std::cos(a), std::sin(a), 0.0f}}});
}
