// The fielder's slide tackle: a slide aimed where the target will be, that steals a free ball its foot sweeps
// through, in two timed phases (down, then slowing).
#include "global/src/ai/Fielder.h"

#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"
#include "global/src/triggers/CharacterEffects.h"

#include <cmath>

namespace {
// Besides being the ball's radius in the collision test, this is the height at which a body
// without a ball joint sweeps for the ball.
constexpr float kBallRadius = 0.18f;
constexpr float kBallJointRadius = 0.05f;
// A ball this much beyond the capsule is close enough that the slide keeps its way instead of turning.
constexpr float kNoTurnMargin = 0.1f;
// Weight of the unit direction to the ball that is added to the velocity in each step of the
// homing. A faster slide therefore bends less: at speed 8.5 with the ball square to the side, the
// sum points 45 degrees round, while at 17 it turns only about 27.
constexpr float kAegisHoming = 8.5f;
constexpr float kTrailKey = 2.0f;

float HorizontalLength(const zkVector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

bool Held(cGlobalPad* pad, int button)
{
    return pad != nullptr && pad->IsPressed(button, true);
}

// A ball the slide may take: nobody's, harmless, no shot in flight, and not just let go by a goalkeeper.
bool BallIsStealable(const cBall& ball)
{
    if (ball.m_pOwner != nullptr || ball.mbCanDamage || ball.IsShotTimerRunning())
        return false;
    // The no-pickup timer counts here only when the last owner was a goalkeeper. A ball a fielder
    // has just let go can be taken while that timer still runs.
    const bool keeperRelease = ball.m_pPrevOwner != nullptr && ball.m_pPrevOwner->m_eClassType == GOALIE;
    return !(keeperRelease && ball.m_tNoPickupTimer.m_uPackedTime != 0);
}
} // namespace

// A negative time asks for a target search, which fills in position and velocity. A time of 0 or
// more means the caller has already chosen: its target is used, or the ball when target is null.
void cFielder::InitActionSlideAttack(cFielder* target, float tAlreadyCalculated)
{
    if (IsFrozen())
        return;
    const GameTweaks& g = GameTweaksOrDefaults();
    // Read before the action, animation and movement calls below, so the slide right at the ball
    // keeps the direction the fielder had on entry, whatever those calls do to the velocity.
    const zkVector3 fallback = m_v3Velocity;
    SetAction(ACTION_SLIDE_ATTACK);
    PlayAnim(ANIM_SATTACK, true, 0.0f, false, false);
    InitMovementCoast();
    m_tSlideAttackTimer.SetSeconds(g.fSlideAttackTimeToSlide);
    auto& vars = mActionSlideAttackVars;
    vars.eSlideAttackState = SLIDE_ATTACK_DOWN;
    vars.bAttackSucceeded = false;
    // If the shoot button is already down at the start, its press belongs to something earlier, so
    // follow-up actions wait until ActionSlideAttack has seen it released.
    vars.bIsBButtonReset = !Held(GetGlobalPad(), PAD_SHOOT);
    vars.bWasAegisTonicUsedDuring = false;

    // Starting from the fielder's own place means that with neither target nor ball the aim has
    // length 0: the velocity stays zero and the facing is left alone.
    zkVector3 position = m_v3Position;
    zkVector3 velocity = {};
    float t = tAlreadyCalculated;
    if (t < 0.0f) {
        t = DoFindBestSlideAttackTarget(position, velocity);
    } else if (target != nullptr) {
        position = target->m_v3Position;
        velocity = target->m_v3Velocity;
    } else if (g_pBall != nullptr) {
        position = g_pBall->m_v3Position;
        velocity = g_pBall->m_v3Velocity;
    }
    const float maxT = g.fSlideAttackTimeToSlide + g.fSlideAttackTimeToDecelrate;
    // A time outside the slide's total length, including a negative one from the search, is
    // replaced by that total. With phases of 0.5 and 0.3 seconds, 0.6 is kept but 1.2 and -1 both
    // become 0.8.
    const float lead = t >= 0.0f && t <= maxT ? t : maxT;
    const float aimX = position.x + velocity.x * lead;
    const float aimY = position.y + velocity.y * lead;

    const float speed = GetSlideAttackSpeed();
    const float reach = kNoTurnMargin + CapsuleRadius();
    const bool ballClose =
        g_pBall != nullptr && DistanceSquared3D(g_pBall->m_v3Position, m_v3Position) < reach * reach;
    zkVector3 v = {};
    if (ballClose) {
        // Right at the ball: the slide keeps its way.
        const float length = HorizontalLength(fallback);
        // A fielder at rest has no direction to keep and the division would be by zero, so v stays
        // zero.
        if (length > 0.0f)
            v = {{{fallback.x / length * speed, fallback.y / length * speed, 0.0f}}};
    } else {
        const float dx = aimX - m_v3Position.x;
        const float dy = aimY - m_v3Position.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0f) {
            v = {{{dx / length * speed, dy / length * speed, 0.0f}}};
            const u16 heading = AIAngleOf(dx, dy);
            // Facing and movement must agree from the start, because ActionSlideAttack rebuilds
            // the velocity along the actual facing and a heading held only in the velocity would
            // be lost.
            m_aDesiredFacingDirection = heading;
            SetFacingDirection(heading);
            m_aDesiredMovementDirection = heading;
            m_aActualMovementDirection = heading;
        }
    }
    SetVelocity(v);
    m_fDesiredSpeed = m_fActualSpeed = HorizontalLength(v);
    Play3DSFX(CHARSFX_SLIDE, PHYSOBJ, 100.0f);
    PlayRandomCharDialogue(CHAR_DIALOGUE_ATTACK, VECTORS, 100.0f, 0.0f);
}

// The order within a step matters: homing sets the facing, the steal decides the speed, the
// velocity is then rebuilt from both, and only afterwards may the phase change.
void cFielder::ActionSlideAttack(float)
{
    const GameTweaks& g = GameTweaksOrDefaults();
    auto& vars = mActionSlideAttackVars;
    cGlobalPad* pad = GetGlobalPad();

    // An aegis steers the slide onto the ball.
    if (!vars.bAttackSucceeded && vars.eSlideAttackState == SLIDE_ATTACK_DOWN && m_ePowerup == POWERUP_AEGIS &&
        g_pBall != nullptr) {
        const float dx = g_pBall->m_v3Position.x - m_v3Position.x;
        const float dy = g_pBall->m_v3Position.y - m_v3Position.y;
        const float toBall = std::sqrt(dx * dx + dy * dy);
        const float dirX = m_v3Velocity.x + kAegisHoming * (toBall > 0.0f ? dx / toBall : 0.0f);
        const float dirY = m_v3Velocity.y + kAegisHoming * (toBall > 0.0f ? dy / toBall : 0.0f);
        const float length = std::sqrt(dirX * dirX + dirY * dirY);
        // The turn is refused when the steered direction would still lead away from the ball.
        // Sliding straight away from it at 10, the pull leaves 1.5 away and nothing changes; at 8
        // it leaves 0.5 towards it and the slide turns round.
        if (toBall > 0.0f && length > 0.0f && (dirX * dx + dirY * dy) >= 0.0f) {
            // Homing changes only the direction; the current ground speed is carried over.
            const float s = HorizontalLength(m_v3Velocity);
            SetVelocity({{{dirX / length * s, dirY / length * s, 0.0f}}});
            const u16 heading = AIAngleOf(dirX, dirY);
            SetFacingDirection(heading);
            m_aDesiredFacingDirection = heading;
            m_aDesiredMovementDirection = heading;
            m_aActualMovementDirection = heading;
        }
    }

    // The steal: the ball joint sweeps through the ball this step.
    if (g_pBall != nullptr && BallIsStealable(*g_pBall)) {
        // Both joint and ball are tested along their paths since the previous step, so a fast foot
        // cannot skip over the ball between two positions.
        const bool posed = m_nBallJointIndex >= 0 && m_pPoseAccumulator != nullptr;
        // A body without a ball joint reaches with its feet where it stands.
        const zkVector3 from = posed ? GetPrevJointPosition(m_nBallJointIndex)
                                     : zkVector3{{{m_v3PrevPosition.x, m_v3PrevPosition.y, kBallRadius}}};
        const zkVector3 to = posed ? GetJointPosition(m_nBallJointIndex)
                                   : zkVector3{{{m_v3Position.x, m_v3Position.y, kBallRadius}}};
        // Overwritten on each step in which the ball is stealable. Once the ball has an owner this
        // block is skipped and the flag keeps its last value.
        vars.bAttackSucceeded =
            TestCollision(kBallJointRadius, from, to, kBallRadius, g_pBall->m_v3PrevPosition, g_pBall->m_v3Position);
        if (vars.bAttackSucceeded)
            PickupBall(g_pBall);
    }

    float speed = m_fActualSpeed;
    if (vars.bAttackSucceeded) {
        speed = GetSlideAttackSpeed();
        if (pad != nullptr && vars.bIsBButtonReset)
            TestButtonsToQueueActions(0.0f);
    } else if (pad != nullptr && pad->JustReleased(PAD_SHOOT, true)) {
        vars.bIsBButtonReset = true;
    }
    zkVector3 v = {};
    RotateVectorZAxis(v, {{{speed, 0.0f, 0.0f}}}, m_aActualFacingDirection);
    v.z = 0.0f;
    SetVelocity(v);

    if (vars.eSlideAttackState == SLIDE_ATTACK_DOWN) {
        if (ClipPassesKey(kTrailKey))
            EmitSlideTackleTrail(this);
        // Letting go of the slide button cuts the first phase short; a fielder without a pad
        // always slides until the timer runs out.
        if (m_tSlideAttackTimer.m_uPackedTime == 0 || (pad != nullptr && !pad->IsPressed(PAD_SLIDE_ATTACK, true))) {
            vars.eSlideAttackState = SLIDE_ATTACK_DECELERATE;
            InitMovementDecelerateExponential(g.fSlideAttackDeceleration);
            m_tSlideAttackTimer.SetSeconds(g.fSlideAttackTimeToDecelrate);
            m_fDesiredSpeed = 0.0f;
        }
    } else if (m_tSlideAttackTimer.m_uPackedTime == 0) {
        if (!vars.bWasAegisTonicUsedDuring)
            CleanUpPowerupEffect();
        // A fielder holding the ball first gets the chance to start a queued action, and the slide
        // ends the plain way only if none starts.
        if (m_pBall == nullptr || !TestQueuedActions())
            EndAction();
        m_eLastPadAction = PAD_NONE;
    }
}
