// The fielder's deke: a feint to one side, away from the nearest threat or where a person points the second
// stick. Dodging an opponent's hit or slide earns the power-up meter a bonus and, on a turbo press, a short
// burst of speed.
#include "global/src/ai/Fielder.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"

#include <cstdlib>

namespace {
constexpr float kDekeThreatDistanceSquared = 6.25f; // 2.5 m
constexpr int kDekeThreatMinAngle = 0x2000;         // the attacker faces more than 45 degrees away
// Stick magnitudes below this count as let go.
constexpr float kStickReleased = 0.0001f;
constexpr float kBurstSeconds = 0.5f;
constexpr float kNoThreat = 99999.9f;

// Wraps the difference to 16 bits first, so the result is the shorter way round, from 0 to 0x8000:
// a difference of 0xF000 gives 0x1000. Widening to int before abs keeps the half turn, -32768,
// from overflowing.
int AbsAngle(s32 delta)
{
    return std::abs(static_cast<int>(static_cast<s16>(static_cast<u16>(delta))));
}

// Some opponent hitting or sliding close by, coming from another way than this fielder faces.
bool AttackerClose(const cFielder& f)
{
    const cTeam* other = f.m_pTeam != nullptr ? f.m_pTeam->GetOtherTeam() : nullptr;
    for (int i = 0; other != nullptr && i < 4; ++i) {
        const cFielder* o = other->GetFielder(i);
        if (o == nullptr || !(o->IsSlideTackling() || o->IsHitting()))
            continue;
        const float dx = o->m_v3Position.x - f.m_v3Position.x;
        const float dy = o->m_v3Position.y - f.m_v3Position.y;
        const float dz = o->m_v3Position.z - f.m_v3Position.z;
        // Compares the two facings, not the bearing to the attacker: one charging head-on differs
        // by 180 degrees and counts, one chasing in the same direction does not. Offsets of 1.5
        // and 1.5 give 4.5, under 6.25, and are close enough.
        if (dx * dx + dy * dy + dz * dz < kDekeThreatDistanceSquared &&
            AbsAngle(o->m_aActualFacingDirection - f.m_aActualFacingDirection) > kDekeThreatMinAngle)
            return true;
    }
    return false;
}

} // namespace

// The side comes from the first source that has one: an explicit left or right button, the second
// stick, then the threat. Any wind-up in progress is aborted first.
void cFielder::InitActionDeke(ePadActions button)
{
    m_pShotMeter->Abort(this);
    StartFinishActionDesire();
    SetAction(ACTION_DEKE);
    auto& vars = mActionDekeVars;
    vars.bStickWasReset = false;
    vars.bPossibleSuccessfulDeke = false;
    vars.bPossibleTurboMove = false;

    s32 clip = ANIM_DEKE_300;
    if (button == PAD_DEKE_LEFT) {
        clip = ANIM_DEKE_900;
    } else if (button == PAD_DEKE_RIGHT) {
        clip = ANIM_DEKE_300;
    } else if (m_pController != nullptr && m_pController->GetCStickMovementStickMagnitude() > 0.0f) {
        const s16 toStick =
            static_cast<s16>(static_cast<u16>(m_pController->GetCStickMovementStickDirection() - m_aActualFacingDirection));
        clip = toStick < 0 ? ANIM_DEKE_300 : ANIM_DEKE_900;
    } else {
        // Away from the nearest threat ahead.
        const GameTweaks& g = GameTweaksOrDefaults();
        const cTeam* other = m_pTeam != nullptr ? m_pTeam->GetOtherTeam() : nullptr;
        const cPlayer* threat = nullptr;
        float best = kNoThreat;
        // Looks through all five player slots, not just the four fielders AttackerClose checks.
        // The lowest score wins, and with no threat the clip stays ANIM_DEKE_300, to the right.
        for (int i = 0; other != nullptr && i < 5; ++i) {
            const cPlayer* p = other->m_pPlayers[i];
            if (p == nullptr)
                continue;
            const float score =
                DoFlashLight(p->m_v3Position, m_aActualFacingDirection, 0.0f, 9999.0f, g.fDekeAngleWeighting);
            if (score < best) {
                best = score;
                threat = p;
            }
        }
        // A negative delta puts the threat on the right, so the fielder goes left, and the other
        // way round.
        if (threat != nullptr)
            clip = GetFacingDeltaToPosition(threat->m_v3Position) < 0 ? ANIM_DEKE_900 : ANIM_DEKE_300;
    }
    PlayAnim(clip, true, 0.0f, false, false);
    Settle();
    Play3DSFX(clip == ANIM_DEKE_900 ? CHARSFX_DEKE_LEFT : CHARSFX_DEKE_RIGHT, VECTORS, 100.0f);
    vars.bPossibleSuccessfulDeke = AttackerClose(*this);
}

// Until the clip can blend into running, this only gathers presses and evidence of a dodged
// attack. After that point it settles the rewards and hands over to the next action.
void cFielder::ActionDeke(float dt)
{
    auto& vars = mActionDekeVars;
    cGlobalPad* pad = GetGlobalPad();
    if (pad != nullptr && m_pController != nullptr) {
        // Stick and button must both be seen released before presses are queued; otherwise the
        // push that began this deke would queue a second one.
        if (!vars.bStickWasReset && m_pController->GetCStickMovementStickMagnitude() < kStickReleased &&
            !pad->IsPressed(PAD_DEKE, true))
            vars.bStickWasReset = true;
        if (vars.bStickWasReset)
            TestButtonsToQueueActions(dt);
        const bool turbo = m_pController->IsTurboPressed();
        // Only a fresh press asks for the burst; a trigger held since the last update does not.
        if (turbo && !vars.bTurboButtonDownLastUpdate)
            vars.bPossibleTurboMove = true;
        vars.bTurboButtonDownLastUpdate = turbo;
    }
    if (!vars.bPossibleSuccessfulDeke)
        vars.bPossibleSuccessfulDeke = AttackerClose(*this);
    if (!ShouldStartCrossBlend(ANIM_RUN_WB))
        return;

    // The bonus also needs the attacked net within 90 degrees of the facing, so dodging while
    // turned away from it earns nothing.
    if (vars.bPossibleSuccessfulDeke && AbsAngle(GetFacingDeltaToPosition(GetAIOffNetLocation(nullptr))) < 0x4000)
        DoAwardPowerupStuff(AWARD_POWERUP_CONTEXT_DEKE, 0.0f);
    // When a queued action has started, EndAction must not run, as it would end the new action.
    // The slot is cleared in both cases so the press is not played twice.
    if (m_pBall == nullptr || TestQueuedActions()) {
        if (m_pBall == nullptr)
            EndAction();
        m_eLastPadAction = PAD_NONE;
        return;
    }
    if (pad == nullptr && vars.bPossibleSuccessfulDeke) {
        // Half the time when the fielder can deke at all.
        const FielderTweaks* t = FTweaks();
        const float a = 0.2f * (t != nullptr ? t->fDekeing : 0.0f);
        vars.bPossibleTurboMove = zkRandomf(a, &zkDefaultSeed) - 0.5f * a > 0.0f;
    }
    // The burst borrows the power-up machinery: a single tonic is put in the fielder's hand and
    // thrown without a target. The effect time is written after the throw, so half a second is the
    // value that stands.
    if (vars.bPossibleTurboMove && vars.bPossibleSuccessfulDeke && !IsInvincible()) {
        m_ePowerup = POWERUP_TONIC;
        mnNumPowerups = 1;
        m_pPowerupTarget = nullptr;
        ThrowPowerup();
        m_tPowerupEffectTime.SetSeconds(kBurstSeconds);
    }
    EndAction();
}
