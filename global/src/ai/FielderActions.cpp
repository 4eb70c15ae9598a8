// The fielder's locomotion: running without and with the ball, the with-ball turbo and its turn, turning on the
// spot and waiting. Desires set the desired speed and directions; these actions choose clips and movement modes.
#include "global/src/ai/Fielder.h"

#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cHeadTrack.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "global/src/triggers/CharacterEffects.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Angles here are 16-bit with 65536 to the full circle, so 182 is about one degree, 0x639C about
// 140 degrees and 0x3A98 about 82. Wrapping past zero is handled by the casts to u16 and s16.
constexpr u16 kIdleTurnCompletionDelta = 182;
constexpr int kBigTurn = 0x639C;
constexpr int kBackToRunTurn = 0x3A98;
// Above this speed a fielder told to stand still plays a stop clip; at or below it the states go
// straight to idle.
constexpr float kStopSpeed = 3.1f;
// Below this speed the fielder gets a start clip fitted to its turn; at or above it the idle and
// strafe-stop states go directly into the running blend.
constexpr float kStartSpeed = 2.0f;
constexpr float kHardStopSpeed = 2.25f;

// The order right, straight, left matters: RunningSABcallback maps the lean to a weight from 0 to
// 1 across these entries, and SetTreeAnimState takes the middle one as the clip to note when there
// is nothing to animate.
const int kRunningAnims[3] = {ANIM_RUN_RIGHT, ANIM_RUN, ANIM_RUN_LEFT};
const int kRunningWBAnims[3] = {ANIM_RUN_RIGHT_WB, ANIM_RUN_WB, ANIM_RUN_LEFT_WB};
const int kRunningTurboAnims[3] = {ANIM_RUN_RIGHT_TURBO, ANIM_RUN_TURBO, ANIM_RUN_LEFT_TURBO};
// Indexed by Quadrant(): 1 is a quarter left, 2 behind, 3 a quarter right. Entry 0 only fills the
// slot, as the start setters go to the running blend for a target ahead.
const int kRunStartAnims[4] = {ANIM_RUN_START_1200_TURN_0900, ANIM_RUN_START_1200_TURN_0900,
                               ANIM_RUN_START_1200_TURN_0600, ANIM_RUN_START_1200_TURN_0300};
const int kRunWBStartAnims[4] = {ANIM_RUN_START_WB_900, ANIM_RUN_START_WB_900, ANIM_RUN_START_WB_600,
                                 ANIM_RUN_START_WB_300};
const int kTurboTurnAnims[4] = {ANIM_RUN_WB_TURBO_TURN_600, ANIM_RUN_WB_TURBO_TURN_900, ANIM_RUN_WB_TURBO_TURN_600,
                                ANIM_RUN_WB_TURBO_TURN_300};

// The shortest angle between two directions, 0 to 0x8000. The subtraction wraps, so 0x0100 against
// 0xFF00 gives 0x0200 and not 0xFE00.
int AbsDelta(u16 a, u16 b)
{
    return std::abs(static_cast<int>(static_cast<s16>(static_cast<u16>(a - b))));
}

// The quadrant of a turn: 0 ahead (within 45 degrees), 1 a quarter left, 2 behind, 3 a quarter right.
int Quadrant(u16 desired, u16 actual)
{
    // Adding 45 degrees centres the quadrants, and the top two bits then number them. A turn of
    // 0x4000 becomes 0x6000 and gives 1; 0xC000 becomes 0xE000 and gives 3. The edges are half
    // open: exactly 0x2000 is already 1, while 0xE000 is still 0.
    return static_cast<u16>(static_cast<u16>(desired - actual) + 0x2000) >> 14;
}

// Callers get a usable reference even when the fielder has no tweaks, as one shared default object
// stands in. The cast is unchecked, so a non-null pointer has to be a FielderTweaks.
const FielderTweaks& Tuning(const PlayerTweaks* t)
{
    if (t != nullptr)
        return *static_cast<const FielderTweaks*>(t);
    static const FielderTweaks none("");
    return none;
}

// Null when there is no game or the game has no tweaks, so callers need their own fallback values.
const GameTweaks* Game()
{
    return g_pGame != nullptr ? g_pGame->m_pGameTweaks : nullptr;
}

// A clip on the AI layer; a fielder without animations only notes the clip.
void Play(cFielder* f, int id, bool defaultBlend, float blend, bool restartCyclic, bool mirrorSwap)
{
    f->PlayAnim(id, defaultBlend, blend, restartCyclic, mirrorSwap);
}

// Call it after Play, so that the scale goes to the controller that is current for the new clip.
// It does nothing on a fielder without a controller.
void SetPlayback(cFielder* f, float speed)
{
    if (f->m_pCurrentAnimController != nullptr)
        f->m_pCurrentAnimController->m_fPlaybackSpeedScale = speed;
}
} // namespace

// Without an inventory or a layer only the clip id changes. That is enough for the state tables,
// which switch on m_eAnimID, and ClipFinished() reports true without a controller, so such a
// fielder still moves on from state to state.
void cFielder::PlayAnim(int id, bool defaultBlend, float blend, bool restartCyclic, bool mirrorSwap)
{
    if (m_pAnimInventory == nullptr || m_pAILayer == nullptr) {
        m_eAnimID = id;
        return;
    }
    SetAnimState(id, defaultBlend, blend, restartCyclic, mirrorSwap);
}

bool cFielder::ClipFinished() const
{
    // A cyclic clip does not count as finished, so a state that waits on this must be playing a
    // one-shot clip. The test is for exactly 1.0, the end of the clip's normalised time.
    const cPN_SAnimController* c = m_pCurrentAnimController;
    return c == nullptr || (c->m_ePlayMode != PM_CYCLIC && c->GetTime() == 1.0f);
}

// True while a shot is being charged, the transition state included. The with-ball states use it
// to enter the wind-up, and a human's turbo is refused while it holds.
bool cFielder::MeterActive() const
{
    const eShotMeterState s = m_pShotMeter->m_eShotMeterState;
    return s == SHOT_METER_ACTIVE || s == SHOT_METER_STS_ACTIVE || s == SHOT_METER_STS_TRANSISTION;
}

// The anim-state setters

void cFielder::SetIdleAnimState()
{
    const FielderTweaks& t = Tuning(m_pTweaks);
    Play(this, ANIM_IDLE, true, 0.0f, false, false);
    InitMovementRunning(t.fRunningDirectionSeekSpeed, t.fRunningDirectionSeekFalloff, t.fRunningAccel,
                        t.fRunningDecel);
}

// Idle for a fielder that was moving sideways or backwards. Its travel direction differs from its
// facing, so the speed is dropped to zero and the movement direction taken from the desired one,
// leaving no old sideways drift.
void cFielder::SetIdleStrafeAnimState()
{
    SetIdleAnimState();
    m_fActualSpeed = 0.0f;
    m_aActualMovementDirection = m_aDesiredMovementDirection;
}

void cFielder::SetIdleWBAnimState()
{
    const FielderTweaks& t = Tuning(m_pTweaks);
    Play(this, ANIM_IDLE_WB, true, 0.0f, false, false);
    InitMovementRunning(t.fRunningWBDirectionSeekSpeed, t.fRunningWBDirectionSeekFalloff, t.fRunningWBAccel,
                        t.fRunningWBDecel);
}

namespace {
// Shared by both sidesteps and running backwards. The movement direction jumps to the desired one
// at once, while the facing is left alone, which lets the fielder travel one way and look another.
void Strafe(cFielder* f, int id)
{
    const FielderTweaks& t = Tuning(f->m_pTweaks);
    Play(f, id, true, 0.0f, true, false);
    f->InitMovementStrafing(t.fRunningStrafeDirectionSeekSpeed, t.fRunningStrafeDirectionSeekFalloff,
                            t.fRunningStrafeAccel, t.fRunningStrafeDecel);
    f->m_aActualMovementDirection = f->m_aDesiredMovementDirection;
}

// For clips that carry the fielder themselves: movement is taken from the animation with no turn
// adjustment. Pass movementToDesired when the old travel direction must not carry on into the
// clip, as in the changes to and from running backwards.
void FromAnim(cFielder* f, int id, bool restartCyclic, float playback, bool movementToDesired,
              bool mirrorSwap = false)
{
    Play(f, id, true, 0.0f, restartCyclic, mirrorSwap);
    f->InitMovementFromAnim(0, zkVector3{}, 1.0f, false);
    SetPlayback(f, playback);
    if (movementToDesired)
        f->m_aActualMovementDirection = f->m_aDesiredMovementDirection;
}
} // namespace

void cFielder::SetStrafeRightAnimState()
{
    Strafe(this, ANIM_RUN_STRAFE_RIGHT);
}

void cFielder::SetStrafeLeftAnimState()
{
    Strafe(this, ANIM_RUN_STRAFE_LEFT);
}

void cFielder::SetRunBackwardsAnimState()
{
    Strafe(this, ANIM_RUN_BACKWARDS);
}

// Clears the desired speed as well, which SetStopWBAnimState does not do: the with-ball stop state
// reads that speed to decide whether to start off again.
void cFielder::SetStopAnimState()
{
    FromAnim(this, ANIM_RUN_STOP, false, 1.0f, false);
    m_fDesiredSpeed = 0.0f;
}

void cFielder::SetStopWBAnimState()
{
    FromAnim(this, ANIM_RUN_WB_STOP, false, 1.0f, false);
}

void cFielder::SetBackRunningStopAnimState()
{
    FromAnim(this, ANIM_RUN_STRAFE_BACK_STOP, true, 1.0f, true);
}

void cFielder::SetBackRunningStopStartAnimState()
{
    FromAnim(this, ANIM_RUN_STRAFE_BACK_2_FRONT_START, true, 1.0f, true);
}

void cFielder::SetBackRunningStopRecoverAnimState()
{
    FromAnim(this, ANIM_RUN_STRAFE_BACK_2_FRONT_RECOVER, true, 1.0f, true);
}

void cFielder::SetBackRunningToRunAnimState()
{
    FromAnim(this, ANIM_RUN_BACK_RUN_2_RUN, true, 1.25f, true);
}

void cFielder::SetRunToBackRunningAnimState()
{
    FromAnim(this, ANIM_RUN_FRONT_2_BACK, true, 1.25f, true);
}

// The ball in hand picks the clip, so both the running and the with-ball tables call this one
// setter and land in their own hard-stop state. The turn and recover setters work the same way.
void cFielder::SetHardStopAnimState()
{
    FromAnim(this, m_pBall != nullptr ? ANIM_HARD_STOP_WB : ANIM_HARD_STOP, false, 1.33f, false);
}

// Exactly half a turn, 0x8000, reads as -32768 in the signed cast and therefore counts as a turn
// to the right.
void cFielder::SetHardStopTurnAnimState()
{
    // The clip turns round to the left; a fielder that wants to go back on its right turns round to the right.
    const bool toTheRight = static_cast<s16>(m_aDesiredFacingDirection - m_aActualFacingDirection) < 0;
    FromAnim(this, m_pBall != nullptr ? ANIM_HARD_STOP_TURN_WB : ANIM_HARD_STOP_TURN, false, 1.33f, false,
             toTheRight);
}

void cFielder::SetHardStopRecoverAnimState()
{
    FromAnim(this, m_pBall != nullptr ? ANIM_HARD_STOP_RECOVER_WB : ANIM_HARD_STOP_RECOVER, false, 1.33f, false);
}

// The movement mode does not turn the fielder, so during the turbo the heading changes only where
// ActionRunningWBTurbo steers it.
void cFielder::SetRunTurboAnimState(int animID, bool forceSwapMirror)
{
    const FielderTweaks& t = Tuning(m_pTweaks);
    Play(this, animID, false, 0.067f, false, forceSwapMirror);
    InitMovementRunningNoTurn(t.fRunningWBTurboAccel, t.fRunningWBTurboDecel);
}

// Builds a two-level blend: the outer blender mixes jog (child 0) with run (child 1) by speed, and
// the run child mixes right, straight and left by lean. The callbacks keep a raw pointer to this
// fielder, so the tree must not outlive it.
void cFielder::SetTreeAnimState(int jogID, const int* runIDs, float blendTime)
{
    if (m_pAnimInventory == nullptr || m_pAILayer == nullptr || m_pPoseAccumulator == nullptr) {
        m_eAnimID = runIDs[1];
        return;
    }
    cPN_SAnimController* jog = NewAnimController(jogID, false, false, nullptr, 0);
    jog->SetSynchronizedWeightCallback(JogRunSynchronizedWeightCallback, reinterpret_cast<uintptr_t>(this));
    cPN_SingleAxisBlender* run =
        CreateSingleAxisBlender(runIDs, 3, 1, RunningSABcallback, 0.1f, jog);
    cPN_SingleAxisBlender* jogRun = new cPN_SingleAxisBlender(2, JogRunSABcallback, reinterpret_cast<uintptr_t>(this),
                                                              0.1f);
    jogRun->SetChild(0, jog);
    jogRun->SetChild(1, run);
    // The old root has one of two fates. With a positive blend time the new cPN_Blender takes it
    // and fades from it; otherwise the tree replaces it and it is deleted here, after the layer
    // has stopped pointing at it. Deleting it in the first case would leave the blender with a
    // dead child.
    cPoseNode* old = *m_pAILayer;
    *m_pAILayer = old != nullptr && blendTime > 0.0f ? static_cast<cPoseNode*>(new cPN_Blender(old, jogRun, blendTime))
                                                     : jogRun;
    if (old != nullptr && blendTime <= 0.0f)
        delete old;
}

void cFielder::SetRunningAnimState(float blendTime)
{
    const FielderTweaks& t = Tuning(m_pTweaks);
    SetTreeAnimState(ANIM_JOG, kRunningAnims, blendTime);
    InitMovementRunning(t.fRunningDirectionSeekSpeed, t.fRunningDirectionSeekFalloff, t.fRunningAccel,
                        t.fRunningDecel);
}

void cFielder::SetRunningWBAnimState(float blendTime)
{
    const FielderTweaks& t = Tuning(m_pTweaks);
    SetTreeAnimState(ANIM_JOG_WB, kRunningWBAnims, blendTime);
    InitMovementRunning(t.fRunningWBDirectionSeekSpeed, t.fRunningWBDirectionSeekFalloff, t.fRunningWBAccel,
                        t.fRunningWBDecel);
}

// Unlike the other two running setters this one has no jog child, only the three leaning turbo
// clips, faded in over a fixed 0.1.
void cFielder::SetRunningTurboAnimState()
{
    const FielderTweaks& t = Tuning(m_pTweaks);
    if (m_pAnimInventory == nullptr || m_pAILayer == nullptr || m_pPoseAccumulator == nullptr) {
        m_eAnimID = ANIM_RUN_TURBO;
    } else {
        cPN_SingleAxisBlender* turbo = CreateSingleAxisBlender(kRunningTurboAnims, 3, 1, RunningSABcallback, 0.1f,
                                                               nullptr);
        cPoseNode* old = *m_pAILayer;
        *m_pAILayer = old != nullptr ? static_cast<cPoseNode*>(new cPN_Blender(old, turbo, 0.1f)) : turbo;
    }
    InitMovementRunning(t.fRunningTurboDirectionSeekSpeed, t.fRunningTurboDirectionSeekFalloff, t.fRunningTurboAccel,
                        t.fRunningTurboDecel);
    // Holds asmRunning in the turbo until the clip has reached its cross-blend point once, so that
    // a brief burst of desired speed does not flick the clip on and off.
    mActionRunningVars.bFirstCycleOfTurbo = true;
}

// Pass -1 to have the quadrant worked out from the desired and actual facing. With the target a
// quarter turn left, 0x4000 away, that gives 1 and the 0900 clip; a target within 45 degrees needs
// no start clip and goes to the running blend.
void cFielder::SetStartAnimState(int quadrant)
{
    if (quadrant < 0)
        quadrant = Quadrant(m_aDesiredFacingDirection, m_aActualFacingDirection);
    if (quadrant == 0) {
        SetRunningAnimState(0.1f);
        return;
    }
    const int id = kRunStartAnims[quadrant & 3];
    Play(this, id, true, 0.0f, false, false);
    // The clips cover only three fixed turns, so the adjustment is computed from the actual
    // facing, the desired facing and the chosen clip.
    InitMovementFromAnim(CalcAnimTurnAdjust(m_aActualFacingDirection, m_aDesiredFacingDirection, id), zkVector3{},
                         1.0f, false);
}

// The with-ball twin of SetStartAnimState, with the same meaning of -1 and of quadrant 0.
void cFielder::SetStartWBAnimState(int quadrant)
{
    if (quadrant < 0)
        quadrant = Quadrant(m_aDesiredFacingDirection, m_aActualFacingDirection);
    if (quadrant == 0) {
        SetRunningWBAnimState(0.1f);
        return;
    }
    const int id = kRunWBStartAnims[quadrant & 3];
    Play(this, id, true, 0.0f, false, false);
    InitMovementFromAnim(CalcAnimTurnAdjust(m_aActualFacingDirection, m_aDesiredFacingDirection, id), zkVector3{},
                         1.0f, false);
}

void cFielder::SetWindupWBAnimState()
{
    const FielderTweaks& t = Tuning(m_pTweaks);
    // The sign of the angle from the facing to the net chooses the side of the wind-up.
    const bool left = GetFacingDeltaToPosition(GetAIOffNetLocation(nullptr)) < 0;
    Play(this, left ? ANIM_WINDUP_WB_LEFT : ANIM_WINDUP_WB, true, 0.0f, false, false);
    InitMovementDecelerateExponential(t.fShotWindupDecel);
    // With no speed wanted, the exponential slow-down set just above brings the skater to rest
    // during the wind-up.
    m_fDesiredSpeed = 0.0f;
    // The post hands back the event's data to be filled in, or null, in which case there is no
    // shooter to record.
    if (ShotAtGoalData* d = PostGameEvent<ShotAtGoalData>(GE_SHOT_WINDUP))
        d->pShooter = this;
    Play3DSFX(CHARSFX_SHOT_WINDUP, VECTORS, 100.0f);
    Play3DSFX(CHARSFX_EFFORTS_SHOT_WINDUP, VECTORS, 100.0f);
}

// Blend callbacks: the fielder is the parameter.

void cFielder::RunningSABcallback(uintptr_t param, cPN_SingleAxisBlender* blender)
{
    const auto* f = reinterpret_cast<const cFielder*>(param);
    // When the fielder has moved on to another clip, this tree may still be fading out. Its weight
    // is then frozen at the current smoothed value, so the old pose does not shift with the new
    // state's lean.
    if (f->m_eAnimID != ANIM_RUN && f->m_eAnimID != ANIM_RUN_WB && f->m_eAnimID != ANIM_RUN_TURBO) {
        blender->m_fDesiredWeight = blender->GetSmoothedWeight();
        return;
    }
    // A lean of -1, 0 or 1 gives a weight of 0, 0.5 or 1, that is right, straight or left. A
    // mirrored clip swaps the sides, so a lean of 0.4 gives 0.7 normally and 0.3 when mirrored.
    float w = 0.5f + 0.5f * f->m_fLeanAmount;
    if (f->m_pCurrentAnimController != nullptr && f->m_pCurrentAnimController->IsMirrored())
        w = 1.0f - w;
    blender->m_fDesiredWeight = w;
}

namespace {
// Places the actual speed between jogging speed and the top speed of the current run. Only
// ANIM_RUN_WB uses the with-ball top; other clips are measured against the plain running speed.
float JogToRun(const cFielder* f)
{
    const FielderTweaks& t = Tuning(f->m_pTweaks);
    const float top = f->m_eAnimID == ANIM_RUN_WB ? t.fRunningWBSpeed : t.fRunningSpeed;
    return NormalizeVal(f->m_fActualSpeed, t.fJoggingSpeed, top);
}
} // namespace

void cFielder::JogRunSABcallback(uintptr_t param, cPN_SingleAxisBlender* blender)
{
    const auto* f = reinterpret_cast<const cFielder*>(param);
    // Outside the three running clips the weight stays as last set, so a tree that is fading out
    // keeps its mix of jog and run.
    if (f->m_eAnimID == ANIM_RUN || f->m_eAnimID == ANIM_RUN_WB || f->m_eAnimID == ANIM_RUN_TURBO)
        blender->m_fDesiredWeight = JogToRun(f);
}

void cFielder::JogRunSynchronizedWeightCallback(uintptr_t param, cPN_SAnimController* controller)
{
    const auto* f = reinterpret_cast<const cFielder*>(param);
    // Only with this powerup does the jog's synchronising weight follow the speed; otherwise it is
    // held at 1.
    controller->m_fSynchronizedWeight = f->m_ePowerup == POWERUP_GREEN_PUCK ? JogToRun(f) : 1.0f;
}

// Strafing

eStrafeDirection cFielder::CalculateStrafeDirection(u16 desiredFacing, u16 desiredMovement) const
{
    const GameTweaks* g = Game();
    const bool strafing = mActionRunningVars.eLastStrafeDirection == STRAFE_RIGHT ||
                          mActionRunningVars.eLastStrafeDirection == STRAFE_LEFT;
    int forward = strafing ? (g != nullptr ? g->nStrafeToRunOutDirectionDelta : 9000)
                           : (g != nullptr ? g->nStrafeToRunInDirectionDelta : 11500);
    // The rear limit works likewise: at 24000 a strafing fielder, with a limit of 25000, goes on
    // strafing, but one that was running backwards, with a limit of 23000, stays backwards.
    int back = strafing ? (g != nullptr ? g->nBackwardsToStrafeRunOutDirectionDelta : 25000)
                        : (g != nullptr ? g->nBackwardsToStrafeRunInDirectionDelta : 23000);
    // Tested before the angle, because directions mean nothing for a fielder that is not meant to
    // move.
    if (m_fDesiredSpeed <= 0.1f)
        return STRAFE_IDLE;
    // Faster than a normal run, the fielder goes forward whatever the angle, since there are no
    // turbo clips for sidesteps. A running swap-facing timer suspends this rule.
    if (m_fDesiredSpeed > Tuning(m_pTweaks).fRunningSpeed + 0.1f && m_tSwapFacingTimer.m_uPackedTime == 0)
        return STRAFE_FORWARD;
    // Positive means the travel is to the left of the facing, negative to the right. Travel
    // straight behind gives -32768, which falls through both sideways ranges to STRAFE_BACK.
    const int d = static_cast<s16>(static_cast<u16>(desiredMovement - desiredFacing));
    if (std::abs(d) < forward)
        return STRAFE_FORWARD;
    if (-back < d && d <= -forward)
        return STRAFE_RIGHT;
    if (forward <= d && d < back)
        return STRAFE_LEFT;
    return STRAFE_BACK;
}

// Running without the ball

void cFielder::InitActionRunning()
{
    if (m_pHeadTrack != nullptr)
        m_pHeadTrack->m_bTrackOOI = true;
    // Only a real change of action resets the state: directions are lined up with the facing and
    // the desired speed starts at the actual one, so the fielder carries on smoothly. Calling this
    // while already running leaves the current strafe and turbo state alone, which is why the test
    // has to come before SetAction.
    if (m_eActionState != ACTION_RUNNING) {
        mActionRunningVars.eLastStrafeDirection = STRAFE_IDLE;
        m_aActualMovementDirection = m_aActualFacingDirection;
        m_aDesiredFacingDirection = m_aActualFacingDirection;
        m_aDesiredMovementDirection = m_aActualMovementDirection;
        m_fDesiredSpeed = m_fActualSpeed;
        mActionRunningVars.bFirstCycleOfTurbo = false;
    }
    SetAction(ACTION_RUNNING);
}

void cFielder::ActionRunning(float)
{
    asmRunning();
    // The pickup is tried after the table has run. The with-ball table takes over with a clip it
    // does not know, settles to its idle and in the same call picks a start or the running blend
    // by speed, so a moving fielder keeps going.
    if (m_pBall == nullptr && g_pBall != nullptr && CanPickupBall(g_pBall)) {
        PickupBall(g_pBall);
        InitActionRunningWB(false);
    }
}

// One step of the clip table for a fielder without the ball. The current clip is the state: each
// case looks at the wanted direction, speed and turn and either leaves the clip running or calls a
// setter, which changes clip and movement mode together.
void cFielder::asmRunning()
{
    const FielderTweaks& t = Tuning(m_pTweaks);
    const int nAbs = AbsDelta(m_aDesiredFacingDirection, m_aActualFacingDirection);
    const eStrafeDirection dir = CalculateStrafeDirection(m_aDesiredFacingDirection, m_aDesiredMovementDirection);
    // Stored before the table runs, so that the next update uses the limits that belong to this
    // answer.
    mActionRunningVars.eLastStrafeDirection = dir;
    const bool noSwap = m_tSwapFacingTimer.m_uPackedTime == 0;
    // Reversing at speed needs a hard stop first; at or below kHardStopSpeed a start clip can take
    // the turn directly. While the swap-facing timer runs, a fast fielder does neither and keeps
    // its clip.
    const auto bigTurn = [&] {
        if (m_fActualSpeed > kHardStopSpeed) {
            if (noSwap)
                SetHardStopAnimState();
        } else {
            SetStartAnimState(-1);
        }
    };
    // Each named case returns, so the second pass is reached only from the default, which has just
    // set idle. The bound of two also guarantees an end if the clip does not become ANIM_IDLE.
    for (int pass = 0; pass < 2; ++pass) {
        switch (m_eAnimID) {
        case ANIM_IDLE:
            if (dir == STRAFE_IDLE)
                m_fDesiredSpeed = 0.0f;
            else if (dir == STRAFE_RIGHT)
                SetStrafeRightAnimState();
            else if (dir == STRAFE_LEFT)
                SetStrafeLeftAnimState();
            else if (dir == STRAFE_FORWARD)
                m_fActualSpeed < kStartSpeed ? SetStartAnimState(-1) : SetRunningAnimState(0.1f);
            else
                SetRunBackwardsAnimState();
            return;
        case ANIM_RUN_START_1200_TURN_0300:
        case ANIM_RUN_START_1200_TURN_0900:
        case ANIM_RUN_START_1200_TURN_0600:
            // A start clip is not broken off: the wanted speed is looked at only when its
            // cross-blend point comes.
            if (ShouldStartCrossBlend(ANIM_IDLE)) {
                if (m_fDesiredSpeed <= t.fJoggingSpeed) {
                    SetIdleAnimState();
                } else {
                    // The clip moved the fielder itself, so the speed is set to running speed
                    // before the running mode takes over. The other clips that turn into a run do
                    // this too when they come out of a hard stop.
                    m_fActualSpeed = t.fRunningSpeed;
                    SetRunningAnimState(0.1f);
                }
            }
            return;
        case ANIM_RUN:
            if (dir == STRAFE_IDLE)
                m_fActualSpeed > kStopSpeed ? SetStopAnimState() : SetIdleAnimState();
            else if (dir == STRAFE_RIGHT)
                SetStrafeRightAnimState();
            else if (dir == STRAFE_LEFT)
                SetStrafeLeftAnimState();
            else if (dir == STRAFE_FORWARD) {
                // The big turn is tested before the turbo, so a fielder that wants to reverse at
                // full speed stops first instead of bursting away in the old direction.
                if (nAbs >= kBigTurn)
                    bigTurn();
                else if (m_fDesiredSpeed > t.fRunningTurboSpeed - 0.1f)
                    SetRunningTurboAnimState();
            } else {
                // Turning to run backwards has its own clip, but only for a fielder that wants
                // more than jogging speed; a slower one stops first and goes backwards from there.
                m_fDesiredSpeed > t.fJoggingSpeed ? SetRunToBackRunningAnimState() : SetStopAnimState();
            }
            return;
        case ANIM_RUN_STOP:
            // Most ways out wait for the cross-blend point of the next clip. A big turn forward is
            // the exception and cuts the stop short at once.
            if (dir == STRAFE_IDLE && ShouldStartCrossBlend(ANIM_IDLE))
                SetIdleAnimState();
            else if (dir == STRAFE_RIGHT && ShouldStartCrossBlend(ANIM_RUN_STRAFE_RIGHT))
                SetStrafeRightAnimState();
            else if (dir == STRAFE_LEFT && ShouldStartCrossBlend(ANIM_RUN_STRAFE_LEFT))
                SetStrafeLeftAnimState();
            else if (dir == STRAFE_FORWARD) {
                if (nAbs >= kBigTurn)
                    bigTurn();
                else if (ShouldStartCrossBlend(ANIM_IDLE))
                    SetStartAnimState(-1);
            } else if (dir == STRAFE_BACK && ShouldStartCrossBlend(ANIM_RUN_BACKWARDS)) {
                SetRunBackwardsAnimState();
                m_fActualSpeed = 0.0f;
            }
            return;
        case ANIM_RUN_TURBO: {
            // Asked before a setter can change the clip, since the answer concerns the turbo clip
            // playing now.
            const bool crossToRun = ShouldStartCrossBlend(ANIM_RUN);
            if (dir != STRAFE_FORWARD || nAbs >= kBigTurn)
                SetStopAnimState();
            else if (m_fDesiredSpeed <= t.fRunningSpeed && !mActionRunningVars.bFirstCycleOfTurbo)
                SetRunningAnimState(0.1f);
            // Cleared after the test above, so a fielder that no longer wants the turbo leaves it
            // at the earliest on the update after the first cross-blend point. A change of
            // direction or a big turn does not wait for this.
            if (crossToRun)
                mActionRunningVars.bFirstCycleOfTurbo = false;
            return;
        }
        case ANIM_HARD_STOP:
            // The hard stop always plays out. Only then does the wanted speed decide between
            // settling and turning round to go back.
            if (ClipFinished())
                m_fDesiredSpeed <= t.fJoggingSpeed ? SetHardStopRecoverAnimState() : SetHardStopTurnAnimState();
            return;
        case ANIM_HARD_STOP_TURN:
            if (ShouldStartCrossBlend(ANIM_IDLE)) {
                if (m_fDesiredSpeed >= t.fJoggingSpeed) {
                    m_fActualSpeed = t.fRunningSpeed;
                    SetRunningAnimState(0.1f);
                } else {
                    SetStopAnimState();
                }
            }
            return;
        case ANIM_HARD_STOP_RECOVER:
            if (ClipFinished())
                SetIdleAnimState();
            return;
        case ANIM_RUN_BACKWARDS:
            // Forward and idle share the last two outcomes. Above kStopSpeed a facing change of
            // about 82 degrees or more turns the fielder into a run, and a smaller one brings it
            // to a halt; at or below that speed it simply goes idle.
            if (dir == STRAFE_RIGHT)
                SetStrafeRightAnimState();
            else if (dir == STRAFE_LEFT)
                SetStrafeLeftAnimState();
            else if (dir == STRAFE_BACK)
                m_fDesiredSpeed = t.fRunningBackwardsSpeed;
            else if (m_fActualSpeed > kStopSpeed)
                nAbs >= kBackToRunTurn ? SetBackRunningToRunAnimState() : SetBackRunningStopAnimState();
            else
                SetIdleStrafeAnimState();
            return;
        case ANIM_RUN_STRAFE_LEFT:
        case ANIM_RUN_STRAFE_RIGHT: {
            const bool right = m_eAnimID == ANIM_RUN_STRAFE_RIGHT;
            const eStrafeDirection same = right ? STRAFE_RIGHT : STRAFE_LEFT;
            if (dir == same) {
                m_fDesiredSpeed = t.fRunningStrafeSpeed;
            } else if (dir == STRAFE_FORWARD) {
                SetRunningAnimState(0.1f);
                // The body was facing across the line of travel, so it is turned to the travel
                // direction at once; the forward clip would otherwise carry it sideways.
                SetFacingDirection(m_aDesiredMovementDirection);
            } else if (dir == STRAFE_BACK) {
                SetRunBackwardsAnimState();
            } else {
                // Reached for no movement and for the opposite sidestep. The fielder comes to a
                // stop before it can go the other way.
                if (m_fActualSpeed > kStopSpeed) {
                    Play(this, right ? ANIM_RUN_STRAFE_STOP_RIGHT : ANIM_RUN_STRAFE_STOP_LEFT, true, 0.0f, false,
                         false);
                    InitMovementFromAnim(0, zkVector3{}, 1.0f, false);
                    SetPlayback(this, 1.5f);
                } else {
                    SetIdleStrafeAnimState();
                }
                EmitDust(this, "stop");
            }
            return;
        }
        case ANIM_RUN_STRAFE_BACK_STOP:
            if (!ClipFinished())
                return;
            // After the backward stop a target off to one side or behind gets a start clip with a
            // turn, passed as the quadrant already computed; one straight ahead gets the special
            // back-to-front start.
            if (dir == STRAFE_FORWARD) {
                const int q = Quadrant(m_aDesiredFacingDirection, m_aActualFacingDirection);
                q != 0 ? SetStartAnimState(q) : SetBackRunningStopStartAnimState();
            } else {
                SetBackRunningStopRecoverAnimState();
            }
            return;
        case ANIM_RUN_STRAFE_BACK_2_FRONT_START:
            // Only a fielder that now wants to stand waits for the cross-blend point; one going
            // forward joins the running blend immediately.
            if (dir == STRAFE_IDLE) {
                if (ShouldStartCrossBlend(ANIM_RUN))
                    SetIdleStrafeAnimState();
            } else if (dir == STRAFE_FORWARD) {
                SetRunningAnimState(0.1f);
            } else {
                SetStopAnimState();
            }
            return;
        case ANIM_RUN_STRAFE_BACK_2_FRONT_RECOVER:
            // The recovery may be broken off by a wish to move in any direction. Only when nothing
            // is wanted does it play to its end.
            if (dir == STRAFE_IDLE) {
                if (ClipFinished())
                    SetIdleAnimState();
            } else if (dir == STRAFE_RIGHT) {
                SetStrafeRightAnimState();
            } else if (dir == STRAFE_LEFT) {
                SetStrafeLeftAnimState();
            } else if (dir == STRAFE_FORWARD) {
                SetStartAnimState(-1);
            } else {
                SetRunBackwardsAnimState();
            }
            return;
        case ANIM_RUN_FRONT_2_BACK:
            if (ShouldStartCrossBlend(ANIM_RUN_BACKWARDS))
                SetRunBackwardsAnimState();
            return;
        case ANIM_RUN_BACK_RUN_2_RUN:
            if (ShouldStartCrossBlend(ANIM_RUN))
                SetRunningAnimState(0.1f);
            return;
        case ANIM_RUN_STRAFE_STOP_RIGHT:
        case ANIM_RUN_STRAFE_STOP_LEFT: {
            const bool right = m_eAnimID == ANIM_RUN_STRAFE_STOP_RIGHT;
            if (dir == STRAFE_IDLE) {
                // A fielder with nowhere to go leaves the strafe stop halfway through the clip.
                if (AnimPhase() >= 0.5f)
                    SetIdleStrafeAnimState();
            } else if (dir == (right ? STRAFE_RIGHT : STRAFE_LEFT)) {
                // Wanting the same side again leads through idle; the idle case starts the
                // sidestep on the next update.
                if (ShouldStartCrossBlend(ANIM_IDLE))
                    SetIdleStrafeAnimState();
            } else if (dir == STRAFE_RIGHT || dir == STRAFE_LEFT) {
                // The opposite side is entered directly, but only once the blend into that
                // sidestep is due.
                if (ShouldStartCrossBlend(right ? ANIM_RUN_STRAFE_LEFT : ANIM_RUN_STRAFE_RIGHT))
                    right ? SetStrafeLeftAnimState() : SetStrafeRightAnimState();
            } else if (dir == STRAFE_FORWARD) {
                if (ShouldStartCrossBlend(ANIM_RUN))
                    m_fActualSpeed < kStartSpeed ? SetStartAnimState(-1) : SetRunningAnimState(0.1f);
            } else if (ShouldStartCrossBlend(ANIM_RUN_BACKWARDS)) {
                SetRunBackwardsAnimState();
            }
            return;
        }
        case ANIM_RUN_STRAFE_STOP_IDLE_LEFT:
        case ANIM_RUN_STRAFE_STOP_IDLE_RIGHT:
            if (ShouldStartCrossBlend(ANIM_IDLE))
                SetIdleAnimState();
            return;
        default:
            // Any other clip settles to idle and the table applies again at once.
            SetIdleAnimState();
            break;
        }
    }
}

// Running with the ball

void cFielder::InitActionRunningWB(bool waitForAnimation)
{
    SetAction(ACTION_RUNNING_WB);
    mActionRunningWBVars.bWaitForAnimToFinish = waitForAnimation;
    mActionRunningVars.eLastStrafeDirection = STRAFE_IDLE;
    m_aActualMovementDirection = m_aActualFacingDirection;
    // The meter may already be charging when the action begins, so the wind-up effect is started
    // here.
    if (MeterActive())
        EmitWindupAtBall(this, "ball_shot_windup");
}

void cFielder::ReturnToRunningWB()
{
    InitActionRunningWB(false);
}

void cFielder::ActionRunningWB(float dt)
{
    // The ball can be lost between updates. The table below assumes it is held, so the action is
    // given up before the table runs.
    if (m_pBall == nullptr) {
        SetAction(ACTION_NEED_ACTION);
        return;
    }
    asmRunningWB(dt);
}

void cFielder::StartTurbo()
{
    // Under either of these powerups there is no turbo, and the fielder falls back to ordinary
    // running with the ball.
    if (m_ePowerup == POWERUP_TONIC || m_ePowerup == POWERUP_AEGIS) {
        ReturnToRunningWB();
        return;
    }
    const FielderTweaks& t = Tuning(m_pTweaks);
    SetAction(ACTION_RUNNING_WB_TURBO);
    InitMovementRunningNoTurn(t.fRunningWBTurboAccel, t.fRunningWBTurboDecel);
    bool swap = false;
    if (m_eAnimID == ANIM_RUN_WB && m_pCurrentAnimController != nullptr) {
        // Chooses the mirror side that fits the stride of the running clip. Unmirrored, the middle
        // half swaps: phase 0.5 does, 0.1 does not. Mirrored it is the reverse: 0.9 swaps, 0.5
        // does not. Exactly 0.25 or 0.75 swaps in neither case. This must be read before the turbo
        // clip replaces the run.
        const float time = AnimPhase();
        const bool middle = time > 0.25f && time < 0.75f;
        swap = m_pCurrentAnimController->IsMirrored() ? !middle && time != 0.25f && time != 0.75f : middle;
    }
    // Kept for the later turbo levels, which must be mirrored the same way as the first.
    mActionRunningWBTurboVars.bForcedMirrorSwap = swap;
    SetRunTurboAnimState(ANIM_RUN_WB_TURBO, swap);
}

// The with-ball counterpart of asmRunning, built on the same two passes but without sidesteps or
// running backwards. In idle, running and stopping the shot meter is tested first, so a charged
// shot wins over any change of movement.
void cFielder::asmRunningWB(float dt)
{
    const FielderTweaks& t = Tuning(m_pTweaks);
    const int nAbs = AbsDelta(m_aDesiredFacingDirection, m_aActualFacingDirection);
    for (int pass = 0; pass < 2; ++pass) {
        switch (m_eAnimID) {
        case ANIM_IDLE_WB:
            if (MeterActive())
                SetWindupWBAnimState();
            else if (m_fDesiredSpeed > 1.0f)
                m_fActualSpeed < kStartSpeed ? SetStartWBAnimState(-1) : SetRunningWBAnimState(0.1f);
            else if (m_fActualSpeed > kStopSpeed)
                SetStopWBAnimState();
            else
                m_fDesiredSpeed = 0.0f;
            return;
        case ANIM_RUN_START_WB_300:
        case ANIM_RUN_START_WB_900:
        case ANIM_RUN_START_WB_600:
            if (ShouldStartCrossBlend(ANIM_RUN_WB_STOP)) {
                if (m_fDesiredSpeed <= t.fJoggingSpeed) {
                    SetIdleWBAnimState();
                } else {
                    m_fActualSpeed = t.fRunningSpeed;
                    SetRunningWBAnimState(0.1f);
                }
            }
            return;
        case ANIM_RUN_WB:
            // The order sets the priority: wind-up, turbo, big turn, then stopping. The turbo also
            // needs the ball to have been held for more than 0.4 seconds. The 0.15 margins around
            // running and jogging speed keep a wanted speed that sits on the limit from switching
            // clips back and forth.
            if (MeterActive())
                SetWindupWBAnimState();
            else if (m_fDesiredSpeed > t.fRunningWBSpeed + 0.15f && m_tBallPossessionTimer.GetSeconds() > 0.4f)
                StartTurbo();
            else if (nAbs >= kBigTurn)
                m_fActualSpeed > kStopSpeed ? SetHardStopAnimState() : SetStartWBAnimState(-1);
            else if (m_fDesiredSpeed < t.fJoggingSpeed - 0.15f)
                m_fActualSpeed > kStopSpeed ? SetStopWBAnimState() : SetIdleWBAnimState();
            return;
        case ANIM_RUN_WB_STOP:
            if (MeterActive()) {
                SetWindupWBAnimState();
            } else if (ShouldStartCrossBlend(ANIM_IDLE_WB)) {
                // The stop has run its course, so the leftover speed is cleared after the idle
                // setter, which would keep it, and the travel direction is lined up with the
                // facing.
                SetIdleWBAnimState();
                m_fActualSpeed = 0.0f;
                m_aActualMovementDirection = m_aActualFacingDirection;
            } else if (nAbs >= kBigTurn) {
                // Between 2.0 and 2.25 neither branch applies and the stop clip goes on until the
                // fielder is slow enough for a start clip.
                if (m_fActualSpeed > kHardStopSpeed)
                    SetHardStopAnimState();
                else if (m_fActualSpeed < kStartSpeed)
                    SetStartWBAnimState(-1);
            } else if (m_fDesiredSpeed > t.fJoggingSpeed && m_fActualSpeed < kStartSpeed) {
                SetStartWBAnimState(-1);
            }
            return;
        case ANIM_HARD_STOP_WB:
            if (ClipFinished())
                m_fDesiredSpeed < t.fJoggingSpeed ? SetHardStopRecoverAnimState() : SetHardStopTurnAnimState();
            return;
        case ANIM_HARD_STOP_TURN_WB:
            if (ShouldStartCrossBlend(ANIM_IDLE_WB)) {
                if (m_fDesiredSpeed >= t.fJoggingSpeed) {
                    m_fActualSpeed = t.fRunningSpeed;
                    SetRunningWBAnimState(0.1f);
                } else {
                    SetStopWBAnimState();
                }
            }
            return;
        case ANIM_HARD_STOP_RECOVER_WB:
            if (ClipFinished()) {
                SetIdleWBAnimState();
                // The recovery ends at rest; without this, idle would see speed above kStopSpeed
                // and could play another stop.
                m_fActualSpeed = 0.0f;
            }
            return;
        case ANIM_WINDUP_WB:
        case ANIM_WINDUP_WB_LEFT: {
            // The fielder goes on turning towards the net on each update while its wanted speed is
            // held at zero. This case has no exit of its own: the wind-up lasts until a new action
            // or clip is set elsewhere.
            const zkVector3 net = GetAIOffNetLocation(nullptr);
            m_aDesiredFacingDirection = AIAngleOf(net.x - m_v3Position.x, net.y - m_v3Position.y);
            SetFacingDirection(SeekDirection(m_aActualFacingDirection, m_aDesiredFacingDirection,
                                             t.fShotWindupDirectionSeekSpeed, t.fShotWindupDirectionSeekFalloff, dt));
            m_fDesiredSpeed = 0.0f;
            return;
        }
        default:
            // A foreign clip is left alone while the flag is set. The end of the clip or a wish to
            // go faster than a jog only clears the flag; the switch to idle or a wind-up follows
            // on the next update.
            if (mActionRunningWBVars.bWaitForAnimToFinish) {
                if (ClipFinished() || m_fDesiredSpeed >= t.fJoggingSpeed + 0.1f)
                    mActionRunningWBVars.bWaitForAnimToFinish = false;
                return;
            }
            if (MeterActive()) {
                SetWindupWBAnimState();
                return;
            }
            SetIdleWBAnimState();
            break;
        }
    }
}

namespace {
// The turbo speed belonging to the current clip; any clip other than the second and third counts
// as level one.
float TurboLevel(const cFielder* f)
{
    const FielderTweaks& t = Tuning(f->m_pTweaks);
    if (f->m_eAnimID == ANIM_RUN_WB_TURBO_2)
        return t.fRunningWBTurboSpeedLevel2;
    if (f->m_eAnimID == ANIM_RUN_WB_TURBO_3)
        return t.fRunningWBTurboSpeedLevel3;
    return t.fRunningWBTurboSpeedLevel1;
}
} // namespace

// A human dribbler's speed in the turbo: the first level while the turbo trigger is held, the stick pushed and no
// shot wound up; the dribbling speed otherwise.
void cFielder::SetHumanTurboSpeed()
{
    // Without a pad or controller the desired speed is left as it was, so a computer player's
    // choice stands.
    if (GetGlobalPad() == nullptr || m_pController == nullptr)
        return;
    const FielderTweaks& t = Tuning(m_pTweaks);
    const bool burst =
        m_pController->IsTurboPressed() && m_pController->GetMovementStickMagnitude() > 0.001f && !MeterActive();
    m_fDesiredSpeed = burst ? t.fRunningWBTurboSpeedLevel1 : t.fRunningWBSpeed;
}

void cFielder::ActionRunningWBTurbo(float dt)
{
    const FielderTweaks& t = Tuning(m_pTweaks);
    // If the ball is lost in mid-burst, the turbo clip is allowed to reach its end or its blend
    // into the run before a new action is asked for.
    if (m_pBall == nullptr) {
        if (ClipFinished() || ShouldStartCrossBlend(ANIM_RUN))
            SetAction(ACTION_NEED_ACTION);
        return;
    }
    SetHumanTurboSpeed();
    // A wish for turbo becomes the exact speed of the current level. A lower wish is kept as it
    // is, so that the test for leaving the turbo below can see it.
    if (m_fDesiredSpeed > t.fRunningWBSpeed + 0.15f)
        m_fDesiredSpeed = TurboLevel(this);
    const float time = AnimPhase();
    // Steering, leaving and changing level happen only around the join between two strides, in the
    // last 2.5 or first 10 percent of the clip. In between the heading is fixed.
    if (time > 0.975f || time < 0.1f) {
        const u16 facing = SeekDirection(m_aActualFacingDirection, m_aDesiredFacingDirection,
                                         t.fRunningWBTurboDirectionSeekSpeed, t.fRunningWBTurboDirectionSeekFalloff, dt);
        SetFacingDirection(facing);
        m_aActualMovementDirection = facing;
        // Measured after this update's steering, so it is the turn that steering has not yet
        // covered.
        const int remaining = AbsDelta(m_aDesiredFacingDirection, facing);
        if (m_fDesiredSpeed < t.fRunningWBTurboSpeedLevel1 - 0.1f || m_ePowerup == POWERUP_TONIC ||
            m_ePowerup == POWERUP_AEGIS) {
            ReturnToRunningWB();
            return;
        }
        if (time > 0.975f || ClipFinished()) {
            // More than 45 degrees left at the end of the stride is too much to steer, and a turn
            // clip takes over. Otherwise the burst climbs from level one to two to three and then
            // repeats three, keeping the mirror side chosen in StartTurbo.
            if (remaining > 0x2000) {
                SetAction(ACTION_RUNNING_WB_TURBO_TURN);
                const int id = kTurboTurnAnims[Quadrant(m_aDesiredFacingDirection, m_aActualFacingDirection)];
                Play(this, id, true, 0.0f, false, false);
                InitMovementFromAnim(CalcAnimTurnAdjust(m_aActualFacingDirection, m_aDesiredFacingDirection, id),
                                     zkVector3{}, 1.0f, false);
                EmitDust(this, "stop");
            } else {
                const bool swap = mActionRunningWBTurboVars.bForcedMirrorSwap;
                if (m_eAnimID == ANIM_RUN_WB_TURBO)
                    SetRunTurboAnimState(ANIM_RUN_WB_TURBO_2, swap);
                else if (m_eAnimID == ANIM_RUN_WB_TURBO_2 || m_eAnimID == ANIM_RUN_WB_TURBO_3)
                    SetRunTurboAnimState(ANIM_RUN_WB_TURBO_3, swap);
                else
                    SetRunTurboAnimState(ANIM_RUN_WB_TURBO, false);
            }
        }
    }
    // Restores the level's speed even if the turbo is no longer wanted, so letting go in
    // mid-stride does not slow the fielder before the next join. After a change of clip it is
    // already the new level's speed.
    m_fDesiredSpeed = TurboLevel(this);
}

void cFielder::ActionRunningWBTurboTurn(float)
{
    const FielderTweaks& t = Tuning(m_pTweaks);
    // Taken once at the top, because both the lost-ball exit and the normal one depend on the turn
    // having played out.
    const bool atEnd = ClipFinished();
    if (m_pBall == nullptr) {
        if (atEnd)
            SetAction(ACTION_NEED_ACTION);
        return;
    }
    // (A human's queued buttons come with the controls.)
    SetHumanTurboSpeed();
    if (!atEnd)
        return;
    // The clip has turned the body, so the travel directions are brought round to the new facing;
    // the old ones would pull the fielder back to its course before the turn.
    m_aDesiredMovementDirection = m_aActualFacingDirection;
    m_aActualMovementDirection = m_aActualFacingDirection;
    // Still wanting turbo begins again at level one through StartTurbo, which sees a turn clip and
    // not the running clip and so asks for no mirror swap.
    if (m_fDesiredSpeed > t.fRunningWBSpeed + 0.1f) {
        StartTurbo();
    } else {
        ReturnToRunningWB();
        // The turn clip was driving the movement, so the running mode is put back in charge after
        // the change of action.
        InitMovementRunning(t.fRunningDirectionSeekSpeed, t.fRunningDirectionSeekFalloff, t.fRunningAccel,
                            t.fRunningDecel);
    }
}

// Turning on the spot and waiting

void cFielder::InitActionIdleTurn(u16 desiredFacing)
{
    m_aDesiredFacingDirection = desiredFacing;
    const u16 r = static_cast<u16>(desiredFacing - m_aActualFacingDirection + 0x2000);
    if (r < 0x4000) {
        Play(this, ANIM_IDLE, true, 0.0f, false, false);
        InitMovementNone(65000.0f, 0.0f);
    } else {
        const int id = r < 0x8000 ? ANIM_IDLE_TURN_900 : r < 0xC000 ? ANIM_IDLE_TURN_600 : ANIM_IDLE_TURN_300;
        Play(this, id, true, 0.0f, false, false);
        InitMovementFromAnim(CalcAnimTurnAdjust(m_aActualFacingDirection, desiredFacing, id), zkVector3{}, 1.0f,
                             false);
    }
    SetAction(ACTION_IDLE_TURN);
}

void cFielder::ActionIdleTurn(float)
{
    // The two kinds of turn end differently: under the idle clip the action ends once the facing
    // is within about one degree of the target, while a turn clip ends it by finishing.
    if (m_eAnimID == ANIM_IDLE) {
        if (AbsDelta(m_aDesiredFacingDirection, m_aActualFacingDirection) < kIdleTurnCompletionDelta)
            EndAction();
    } else if (ClipFinished()) {
        EndAction();
    }
}

// Brings the fielder to a dead stop. Both speeds and the velocity are cleared, and the desired
// facing is set to the present one so that no earlier wish to turn remains.
void cFielder::InitActionWait()
{
    SetAction(ACTION_WAIT);
    Play(this, ANIM_IDLE, false, 0.2f, false, false);
    m_fDesiredSpeed = 0.0f;
    m_fActualSpeed = 0.0f;
    m_v3Velocity = {};
    m_aDesiredFacingDirection = m_aActualFacingDirection;
}
