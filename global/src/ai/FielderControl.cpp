// A fielder under a person's control: its buttons, the presses queued during actions that cannot be left, the
// one-touch requests of a receiver, the shoot-to-score presses; and the AI's own small decisions: sprinting
// without the ball, strafing, waving for a perfect pass, and acting at once on a chooser's answer.
#include "global/src/ai/Fielder.h"

#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/FilteredRandom.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/CommonScript.h"
#include "global/src/ai/scripts/ScriptGlobals.h"
#include "global/src/pad/PadActions.h"
#include "global/src/triggers/CharacterEffects.h"

namespace {
// Shortest gap, in simulation time, between two spoken waves. ShouldIWave keeps the last time in
// the AI's random state, which is fetched without naming a fielder, so the gap is not counted per
// fielder.
constexpr float kWaveVoiceInterval = 3.0f;

// A null pad counts as not pressed, so code that also runs for AI fielders can call this without a
// check. The pressure must exceed the tweak, so a trigger resting exactly on the threshold does
// not aim.
bool AimTriggerPressed(cGlobalPad* pad)
{
    return pad != nullptr && pad->GetPressure(PAD_AIM, true) > GameTweaksOrDefaults().fLeftTriggerDownPressure;
}

// The receiving team-mate without a controller whose pass this fielder played, or null.
cFielder* ReceiverOfMyPass(const cFielder* me)
{
    // The previous-owner test ties the pass to this fielder: a pass in flight that someone else
    // played gives null, even when it goes to a team-mate.
    if (g_pBall == nullptr || g_pBall->m_pPassTarget == nullptr || g_pBall->m_pPrevOwner != me)
        return nullptr;
    cPlayer* target = g_pBall->m_pPassTarget;
    // The class test has to come before the static_cast below, since the pass target is only known
    // to be a cPlayer. A receiver with a controller is left out because that person makes the
    // one-touch request.
    if (target->m_eClassType != FIELDER || target->m_pTeam != me->m_pTeam || target->GetGlobalPad() != nullptr)
        return nullptr;
    auto* mate = static_cast<cFielder*>(target);
    // A mate who is the target but has moved on to another desire, such as the one-timer itself,
    // is no longer offered a request.
    const eFielderDesireState d = mate->m_eFielderDesireState;
    return d == FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE || d == FIELDERDESIRE_RECEIVE_PASS_FROM_RUN ? mate : nullptr;
}

// Any magnitude above zero counts as a push; there is no dead zone at this point. A fielder
// without an AI pad gives false.
bool SecondStickPushed(const cAIPad* pad)
{
    return pad != nullptr && pad->GetCStickMovementStickMagnitude() > 0.0f;
}

// Measured from g_pScriptCurrentFielder, not from an argument, so that global must name the
// deciding fielder when this is called. A null target gives 1.0, which keeps callers testing for
// less than 0.5 on the ground pass.
float OpennessTo(cFielder* target)
{
    return target != nullptr ? OpenTo(g_pScriptCurrentFielder, target) : 1.0f;
}

// Gives null for a null player and for one of another class, so a chooser's answer can be passed
// in unchecked. Callers must then cope with a null target.
cFielder* AsFielder(cPlayer* p)
{
    return p != nullptr && p->m_eClassType == FIELDER ? static_cast<cFielder*>(p) : nullptr;
}
} // namespace

// Buttons

void cFielder::PassToBestTarget(cGlobalPad* pad)
{
    // The trigger is read once and used twice, so the search for a target and the kind of pass
    // cannot disagree within one press.
    const bool aim = AimTriggerPressed(pad);
    InitActionPass(DoFindBestPassTarget(aim, false), aim, false);
}

void cFielder::TestPowerupButtons(cGlobalPad& pad, bool useAllowed)
{
    // The use press is tested alone and its conditions inside, so a use press that is not allowed
    // still swallows a toggle press of the same update instead of falling through to it.
    if (pad.JustPressed(PAD_USE, true)) {
        if (useAllowed && !IsPlayingPowerupAnim())
            UseTeamPowerup(nullptr);
    } else if (pad.JustPressed(PAD_TOGGLE_POWERUP, true) && m_pTeam != nullptr) {
        m_pTeam->TogglePowerup(false);
    }
}

// Starts at most one thing per update, with pass before shoot before deke when several are pressed
// together. A shoot press only resets the meter and starts the wind-up effect; the fielder stays
// in his running action while the meter is active.
void cFielder::TestButtonsRunningWB(float)
{
    cGlobalPad* pad = GetGlobalPad();
    if (pad == nullptr)
        return;
    if (pad->JustPressed(PAD_PASS, true)) {
        PassToBestTarget(pad);
    } else if (pad->JustPressed(PAD_SHOOT, true)) {
        DoResetShotMeter(0.0f);
        EmitWindupAtBall(this, "ball_shot_windup");
    } else if (pad->JustPressed(PAD_DEKE, true) || SecondStickPushed(m_pController)) {
        // The generic button is passed even for a stick push, because InitActionDeke then reads
        // the stick itself and picks the side from it.
        InitActionDeke(PAD_DEKE);
    }
}

// Remembers a press made while the current action cannot be left. There is one slot, so a later
// press replaces an earlier one, and TestQueuedActions acts on it once the caller finds the action
// can change. Nothing is stored without the ball, since all of these actions need it.
void cFielder::TestButtonsToQueueActions(float)
{
    cGlobalPad* pad = GetGlobalPad();
    if (pad == nullptr || m_pBall == nullptr)
        return;
    if (pad->JustPressed(PAD_PASS, true)) {
        m_eLastPadAction = PAD_PASS;
    } else if (pad->JustPressed(PAD_SHOOT, true)) {
        // The meter is reset at the press, not when the queue is read, so TestQueuedActions only
        // has to return the fielder to running with the ball.
        DoResetShotMeter(0.0f);
        m_eLastPadAction = PAD_SHOOT;
    } else if (pad->JustPressed(PAD_DEKE, true)) {
        m_eLastPadAction = PAD_DEKE;
    } else if (SecondStickPushed(m_pController)) {
        // Angles are 16-bit with 0x10000 as a full turn, and the cast wraps the difference to the
        // shorter way round. With the stick at 0x1000 and facing 0xF000 the raw difference is
        // -57344, which wraps to 8192, or 45 degrees to the left. The side is stored now because
        // the stick may have moved by the time the queue is read.
        const s16 turn = static_cast<s16>(m_pController->GetCStickMovementStickDirection() - m_aActualFacingDirection);
        m_eLastPadAction = turn < 0 ? PAD_DEKE_RIGHT : PAD_DEKE_LEFT;
    }
}

// Returns true when a stored press started an action, which tells the caller not to start or end
// another one. It does not clear m_eLastPadAction itself; ActionDeke, for one, resets it after the
// call.
bool cFielder::TestQueuedActions()
{
    switch (m_eLastPadAction) {
    case PAD_SHOOT:
        InitActionRunningWB(false);
        return true;
    case PAD_PASS:
        // Target and aim are chosen now, from the present positions and trigger, not from those at
        // the moment of the press.
        PassToBestTarget(GetGlobalPad());
        return true;
    case PAD_DEKE:
    case PAD_DEKE_LEFT:
    case PAD_DEKE_RIGHT:
        InitActionDeke(m_eLastPadAction);
        return true;
    default:
        return false;
    }
}

// Buttons of a person's fielder who runs without the ball. The same press means different things
// by situation, and the first match wins: a request to the team-mate receiving this fielder's
// pass, then a first-time play on a loose ball, then, for the shot buttons, a slide.
void cFielder::TestButtonsRunning()
{
    cGlobalPad* pad = GetGlobalPad();
    if (!m_bCanTestController || pad == nullptr)
        return;
    const bool aim = AimTriggerPressed(pad);
    if (pad->JustPressed(PAD_PASS, true)) {
        if (cFielder* mate = ReceiverOfMyPass(this))
            mate->SetAttemptOneTouchPass();
        else if (CanLooseBallPass())
            InitActionLooseBallPass(nullptr, aim);
    } else if (pad->JustPressed(PAD_HIT, true)) {
        InitActionHit(DoFindBestHitTarget());
    } else if (pad->JustPressed(PAD_SLIDE_ATTACK, true) || pad->JustPressed(PAD_SHOOT, true)) {
        // The owner matters only for the last choice: with nobody or an opponent on the ball the
        // press becomes a slide, while with a team-mate on it the press does nothing.
        const cPlayer* owner = g_pBall != nullptr ? g_pBall->m_pOwner : nullptr;
        if (cFielder* mate = ReceiverOfMyPass(this))
            mate->SetAttemptOneTouchShot();
        else if (CanLooseBallShoot())
            InitActionLooseBallShot(aim);
        else if (owner == nullptr || owner->m_pTeam != m_pTeam)
            InitActionSlideAttack(nullptr);
    }
}

// One-touch requests

void cFielder::SetAttemptOneTouchShot()
{
    // Stores the request for the moment the ball arrives: 0 is none, 1 plain and 2 with the aim
    // trigger held. Shot and pass requests exclude each other, so setting one clears the other and
    // the latest press wins.
    auto& r = m_DesireReceivePassSharedVars;
    r.iAttemptOneTouchShot = AimTriggerPressed(GetGlobalPad()) ? 2 : 1;
    r.iAttemptOneTouchPass = 0;
    r.pOneTouchPassTarget = nullptr;
}

void cFielder::SetAttemptOneTouchPass()
{
    auto& r = m_DesireReceivePassSharedVars;
    const bool aim = AimTriggerPressed(GetGlobalPad());
    r.iAttemptOneTouchPass = aim ? 2 : 1;
    // The aimed target search is used only when the incoming pass is itself a volley and the
    // trigger is held; otherwise the target is picked as for a ground pass, even though the
    // request may say 2.
    r.pOneTouchPassTarget = DoFindBestPassTarget(ReceivingVolleyPass(this) > 0.0f && aim, false);
    r.iAttemptOneTouchShot = 0;
}

// A request left over from an earlier pass is hidden: unless the fielder is receiving now, the
// answer is 0 whatever the stored value.
s32 cFielder::GetOneTouchShotDesire()
{
    return ReceivingPass(this) != 0.0f ? m_DesireReceivePassSharedVars.iAttemptOneTouchShot : 0;
}

bool cFielder::UsePerfectPass() const
{
    return g_pBall != nullptr && g_pBall->mbIsPerfectPass;
}

void cFielder::ClearPassTargetIfAmThePassTarget()
{
    // The identity test keeps a fielder from cancelling a pass that is on its way to somebody
    // else.
    if (g_pBall != nullptr && g_pBall->m_pPassTarget == this)
        g_pBall->ClearPassTarget();
}

// Answers whether one of the two shoot-to-score presses falls in this update. A person's press
// comes from the pad, where pass counts as well as shoot; the AI's is made by comparing the meter
// with a moment chosen when the shoot desire was set up.
bool cFielder::S2SShootWasPressed()
{
    if (m_eActionState != ACTION_SHOOT_TO_SCORE)
        return false;
    auto& v = mActionShootToScoreVars;
    bool pressed = false;
    if (cGlobalPad* pad = GetGlobalPad()) {
        pressed = pad->JustPressed(PAD_SHOOT, true) || pad->JustPressed(PAD_PASS, true);
    } else {
        // fMisc holds the moment that SetUpDesire picked. With 0.5 the moment is 0.491: the first
        // press comes once the meter reaches 0.491, and the second once it has swung to -0.491 or
        // below.
        const float moment = m_DesireCommonVars.fMisc - 0.009f;
        pressed = v.fFrameButtonDownTime1 < 0.0f ? v.fMeterFractionTime >= moment : v.fMeterFractionTime <= -moment;
        v.bShootWasPressed = pressed;
    }
    // A second press time of zero or more means both presses are in, so further ones are ignored.
    if (v.fFrameButtonDownTime2 >= 0.0f) {
        v.bShootWasPressed = false;
        return false;
    }
    return pressed;
}

// The AI's own decisions

bool cFielder::ShouldITurboWithoutBall()
{
    const PlayerTweaks* t = m_pTweaks;
    // Marking matters only while the team is not on offence; otherwise the distance test at the
    // end decides alone.
    if (m_pMark != nullptr && m_pTeam != nullptr && m_pTeam->mpCurrentSituation != SITUATION_OFFENSE) {
        if (t != nullptr && m_pMark->m_fDesiredSpeed > t->fRunningSpeed)
            return true;
        const zkVector3 theirNet = m_pMark->GetAIOffNetLocation(nullptr);
        const zkVector3 myNet = GetAIDefNetLocation(nullptr);
        // The net the mark attacks is the one this fielder defends, so this asks who is nearer to
        // it. Squares suffice for comparing: a mark 6 m away (36) against a fielder 8 m away (64)
        // means sprinting back.
        if (PlaneDistanceSquared(m_pMark->m_v3Position, theirNet) < PlaneDistanceSquared(m_v3Position, myNet))
            return true;
    }
    return GetDistanceToDesiredPos() > 10.0f;
}

// Sets the desired facing on every call and returns whether it differs from the movement
// direction, so calling it for the side effect alone is enough. A sprinting fielder faces where he
// runs.
bool cFielder::ShouldIStrafe()
{
    u16 facing = m_aDesiredMovementDirection;
    if (!IsTurboing()) {
        float b = Fuzzy::ShouldIStrafeBall(this).GetFloat();
        float m = Fuzzy::ShouldIStrafeMark(this).GetFloat();
        const float s = b + m;
        // For a person's fielder both urges count towards strafing, but the whole weight goes to
        // the ball, so he turns to it and not to a point between ball and mark.
        if (GetGlobalPad() != nullptr)
            b = s, m = 0.0f;
        const eStrafeDirection last = mActionRunningVars.eLastStrafeDirection;
        // A fielder already strafing goes on above 0.5, while starting takes more than 0.75. At
        // 0.6 the present state therefore stays, which stops the facing from flickering.
        const float threshold =
            last == STRAFE_RIGHT || last == STRAFE_LEFT || last == STRAFE_BACK ? 0.5f : 0.75f;
        if (s > threshold && g_pBall != nullptr) {
            // The point to face is the average of ball and mark weighted by their urges. With b
            // 0.6 and m 0.3 it lies a third of the way from ball to mark. The threshold test above
            // also rules out dividing by zero.
            float x = b / s * g_pBall->m_v3Position.x;
            float y = b / s * g_pBall->m_v3Position.y;
            if (m_pMark != nullptr) {
                x += m / s * m_pMark->m_v3Position.x;
                y += m / s * m_pMark->m_v3Position.y;
            }
            facing = AIAngleOf(x - m_v3Position.x, y - m_v3Position.y);
        }
        // A facing that would still count as running forward is snapped to the movement direction,
        // so small differences do not become a strafe.
        if (CalculateStrafeDirection(facing, m_aDesiredMovementDirection) == STRAFE_FORWARD)
            facing = m_aDesiredMovementDirection;
    }
    m_aDesiredFacingDirection = facing;
    return facing != m_aDesiredMovementDirection;
}

void cFielder::ShouldIWave()
{
    const cPlayer* owner = g_pBall != nullptr ? g_pBall->m_pOwner : nullptr;
    if (owner == nullptr || owner == this || owner->m_eClassType != FIELDER || owner->m_pTeam != m_pTeam)
        return;
    auto* carrier = static_cast<cFielder*>(const_cast<cPlayer*>(owner));
    // The wave and the power-up animations share one layer. A busy layer while m_nPowerupAnimID is
    // negative is taken for the wave, and only that may be cleared below.
    const bool layerBusy = IsPowerupLayerPlaying();
    if (m_nPowerupAnimID < 0 && !layerBusy) {
        if (!carrier->DoCalcCanDoPerfectPass(this))
            return;
        SetPowerupAnimState(ANIM_WAVE);
        AIRandomState& state = GetAIRandomState();
        const float now = MatchClock::mSimulationTime;
        // A negative time means no voice yet, and a clock behind the stored time means it has
        // restarted; without that test the voices would stay silent until the clock caught up.
        // Otherwise a wave at 12 after one at 10 is silent, and one at 13 speaks.
        if (state.mfLastWaveVoiceTime < 0.0f || now < state.mfLastWaveVoiceTime ||
            now - state.mfLastWaveVoiceTime >= kWaveVoiceInterval) {
            state.mfLastWaveVoiceTime = now;
            PlayRandomCharDialogue(CHAR_DIALOGUE_WAVE, VECTORS, 100.0f, -1.0f);
        }
    } else if (layerBusy && m_nPowerupAnimID < 0 && !carrier->DoCalcCanDoPerfectPass(this)) {
        ClearPowerupAnimState();
    }
}

// Acting on a chooser's answer

namespace {
eFielderDesireState ChosenDesire(const FuzzyVariant& v)
{
    return static_cast<eFielderDesireState>(v.GetInt());
}

// The chooser names a kind of power-up, while UseTeamPowerup spends the team's current one.
// Comparing the two first avoids spending another kind than the one that was judged.
bool KindIsTeamsCurrent(const cFielder* f, const FuzzyVariant& choice)
{
    if (f->m_pTeam == nullptr || f->m_nPowerupAnimID >= 0)
        return false;
    const PowerUpTeamType* current = f->m_pTeam->GetCurrentPowerUp();
    return current != nullptr && choice.ExtraData.GetInt() == static_cast<s32>(current->eType);
}
} // namespace

// The chooser's answer must pass a roll against its selection chance and then a confidence floor
// that depends on the action. True means something was done, which makes DesireWindupShot stop
// asking for the rest of the wind-up.
bool cFielder::DoAIWindupActionSelection()
{
    const FuzzyVariant choice = Fuzzy::GetBestWindupShotAction(this);
    if (!GetAIRandomState().mWindupChoice.genrand(choice.SelectionChance))
        return false;
    const float c = choice.Confidence;
    switch (ChosenDesire(choice)) {
    case FIELDERDESIRE_PASS: {
        if (c < 0.6f)
            return false;
        cFielder* target = AsFielder(choice.ExtraData.GetPlayer());
        EndDesire(false);
        // The flag asks for a volley when the way to the target is less than half open: openness
        // 0.4 lifts the ball, 0.5 keeps it down.
        InitDesire(FIELDERDESIRE_PASS, c, -1.0f, PlayerVariant(target), FlagVariant(OpennessTo(target) < 0.5f));
        return true;
    }
    case FIELDERDESIRE_DEKE:
        if (c < 0.5f)
            return false;
        EndDesire(false);
        InitDesire(FIELDERDESIRE_DEKE, 0.5f, -1.0f, fvNotSet, fvNotSet);
        return true;
    case FIELDERDESIRE_USE_POWERUP:
        if (c < 0.5f || !KindIsTeamsCurrent(this, choice))
            return false;
        UseTeamPowerup(GetClosestOpponentFielder(nullptr));
        return true;
    case FIELDERDESIRE_SHOOT:
        if (c < 0.65f)
            return false;
        // Only the meter is released here. DesireWindupShot reads the meter's state right after
        // this call and starts the shoot desire from there.
        m_pShotMeter->ShotReleased(this);
        return true;
    default:
        return false;
    }
}

// Shot and pass answers are only noted in the receive variables, because the ball has not arrived
// yet. Power-up and hit act at once, and the hit replaces the receiving desire.
bool cFielder::DoAIReceivePassActionSelection()
{
    const FuzzyVariant choice = Fuzzy::GetBestPassReceiveAction(this);
    if (!GetAIRandomState().mReceivePassChoice.genrand(choice.SelectionChance) || choice.Confidence <= 0.0f)
        return false;
    const float c = choice.Confidence;
    auto& r = m_DesireReceivePassSharedVars;
    switch (ChosenDesire(choice)) {
    case FIELDERDESIRE_ONETIMER:
        if (c < 0.5f)
            return false;
        r.iAttemptOneTouchShot = choice.ExtraData.GetBool() ? 2 : 1;
        return true;
    case FIELDERDESIRE_PASS: {
        if (c < 0.6f)
            return false;
        cFielder* target = AsFielder(choice.ExtraData.GetPlayer());
        r.iAttemptOneTouchPass = OpennessTo(target) < 0.5f ? 2 : 1;
        r.pOneTouchPassTarget = target;
        return true;
    }
    case FIELDERDESIRE_USE_POWERUP:
        if (c < 0.5f)
            return false;
        // The answer counts as handled even when the team's current kind no longer matches;
        // nothing is spent then, but the caller still gets true.
        if (KindIsTeamsCurrent(this, choice))
            UseTeamPowerup(nullptr);
        return true;
    case FIELDERDESIRE_HIT:
        if (c < 0.6f)
            return false;
        EndDesire(false);
        InitDesire(FIELDERDESIRE_HIT, 0.5f, -1.0f, PlayerVariant(choice.ExtraData.GetPlayer()), fvNotSet);
        return true;
    default:
        return false;
    }
}

// Unlike the receiving version, this starts the slide, shot and pass actions directly, since the
// ball is there to be played. Only the hit goes through a desire.
bool cFielder::DoAILooseBallActionSelection()
{
    const FuzzyVariant choice = Fuzzy::GetBestLooseBallAction(this);
    if (!GetAIRandomState().mLooseBallChoice.genrand(choice.SelectionChance) || choice.Confidence <= 0.0f)
        return false;
    const float c = choice.Confidence;
    switch (ChosenDesire(choice)) {
    case FIELDERDESIRE_SLIDE_ATTACK: {
        float t = 0.0f;
        // The test also fills in the meeting time, so it must run before the slide starts. The
        // null check on the ball has to stand before it because its arguments read the ball.
        if (c < 0.5f || g_pBall == nullptr || !CanISlideAttack(g_pBall->m_v3Position, g_pBall->m_v3Velocity, &t))
            return false;
        // The meeting time just found aims the slide at the ball itself, not at a pass's intercept.
        InitActionSlideAttack(nullptr, t);
        m_eDesireSubState = 1;
        return true;
    }
    case FIELDERDESIRE_SHOOT:
        if (c < 0.5f)
            return false;
        InitActionLooseBallShot(choice.ExtraData.GetBool());
        return true;
    case FIELDERDESIRE_PASS: {
        if (c < 0.5f)
            return false;
        cFielder* target = AsFielder(choice.ExtraData.GetPlayer());
        InitActionLooseBallPass(target, OpennessTo(target) < 0.5f);
        return true;
    }
    case FIELDERDESIRE_HIT:
        if (c <= 0.6f)
            return false;
        InitDesire(FIELDERDESIRE_HIT, c, -1.0f, PlayerVariant(choice.ExtraData.GetPlayer()), fvNotSet);
        return true;
    default:
        return false;
    }
}
