// The six thrown power-up kinds: their update rules, their end, and their memory in the kinds' slot pools.
#include "global/src/ai/PowerupKinds.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EmissionController.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/physics/PhysicsPowerup.h"

#include <cmath>

// Gives each thrown kind its pool memory, its per-step rules and its ending, on top of
// PowerupBase. NewPowerup builds the object for a kind. Each Update then runs the shared step
// first, applies the kind's own rules, and ends with the flag check that may delete the object.
// Destroy overrides do the kind's own part before the base call, because the base deletes the
// object. The handle below is a single one shared by all Fusebugs, with the error value meaning
// that nothing is playing.
PowerupSoundHandle gFusebugAnticipationVoiceID = kPowerupSoundError;

namespace {

// Added to the velocity as is, not scaled by dt, so the turn depends on the step rate and is
// sharper for a slow puck.
constexpr float kSeekPull = 8.5f;      // the red puck's turn towards its target per step
// The red puck's no-hit timer starts at 1.0 s, so homing begins after about 0.2 s.
constexpr float kRedSeekWindow = 0.8f; // the red puck homes once less no-hit time than this is left

const char* const kGreenBreak[3] = {"green_puck_explode", "green_puck_explode_med", "green_puck_explode_big"};
const char* const kRedBreak[3] = {"red_puck_explode", "red_puck_explode_med", "red_puck_explode_big"};
const char* const kBarboBreak[3] = {"barbo_puck_explode", "barbo_puck_explode_med", "barbo_puck_explode_big"};
const char* const kFreezeBreak[3] = {"freeze_puck_explode", "freeze_puck_explode_med", "freeze_puck_explode_big"};
const char* const kSlickBreak[3] = {"slick_explode", "slick_explode_med", "slick_explode_big"};

} // namespace

// Construction, memory and the break effect of a kind that ends like the pucks and the slick.
#define ZK_POWERUP_KIND_COMMON(Kind, Type, Pool)                                                                 \
    Kind::Kind(cFielder* target, float radius, ePowerupSize size, bool exploder, int index)                      \
        : PowerupBase(target, Type, radius, size, exploder, index)                                               \
    {                                                                                                            \
    }                                                                                                            \
    Kind::~Kind() {}                                                                                             \
    void* Kind::operator new(size_t) { return Pool.Allocate(); }                                                 \
    void Kind::operator delete(void* memory) { Pool.Free(static_cast<Kind*>(memory)); }

// The class-level new and delete tie each kind to its own pool. The virtual destructor makes a
// delete through PowerupBase pick the matching pool. The size argument is ignored, so a class
// derived from a kind would need its own pair.
ZK_POWERUP_KIND_COMMON(GreenPuck, POWERUP_GREEN_PUCK, m_GreenPuckSlotPool)
ZK_POWERUP_KIND_COMMON(RedPuck, POWERUP_RED_PUCK, m_RedPuckSlotPool)
ZK_POWERUP_KIND_COMMON(BarboPuck, POWERUP_BARBO_PUCK, m_BarboPuckSlotPool)
ZK_POWERUP_KIND_COMMON(FreezePuck, POWERUP_FREEZE_PUCK, m_FreezePuckSlotPool)
ZK_POWERUP_KIND_COMMON(Slick, POWERUP_SLICK, m_SlickSlotPool)
ZK_POWERUP_KIND_COMMON(Fusebug, POWERUP_FUSEBUG, m_FusebugSlotPool)

#undef ZK_POWERUP_KIND_COMMON

void GreenPuck::Destroy(bool silent)
{
    EmitBreakEffect(kGreenBreak, silent);
    PowerupBase::Destroy(silent);
}

void RedPuck::Destroy(bool silent)
{
    EmitBreakEffect(kRedBreak, silent);
    PowerupBase::Destroy(silent);
}

void BarboPuck::Destroy(bool silent)
{
    EmitBreakEffect(kBarboBreak, silent);
    PowerupBase::Destroy(silent);
}

void FreezePuck::Destroy(bool silent)
{
    EmitBreakEffect(kFreezeBreak, silent);
    PowerupBase::Destroy(silent);
}

void Slick::Destroy(bool silent)
{
    EmitBreakEffect(kSlickBreak, silent);
    PowerupBase::Destroy(silent);
}

void Fusebug::Destroy(bool silent)
{
    // Tested at full width before the cast to u32. Ending any Fusebug, even silently, stops this
    // shared sound.
    if (gFusebugAnticipationVoiceID != kPowerupSoundError) {
        g_matchSounds.StopSFX(static_cast<u32>(gFusebugAnticipationVoiceID));
        gFusebugAnticipationVoiceID = kPowerupSoundError;
    }
    StopPowerupInEffectSound(pMovementEmitter);
    pMovementEmitter = kPowerupSoundNone;
    PowerupBase::Destroy(silent);
}

void GreenPuck::Update(float dt)
{
    UpdateAsPuck(dt);
}

void BarboPuck::Update(float dt)
{
    UpdateAsPuck(dt);
}

void FreezePuck::Update(float dt)
{
    UpdateAsPuck(dt);
}

void RedPuck::Update(float dt)
{
    UpdateBody(dt);
    UpdatePuckSpeed();
    // Running out of time only ends the homing for good; unlike the slick and the Fusebug, the
    // puck flies on.
    if (mtActiveTimer.m_uPackedTime == 0)
        m_pTarget = nullptr;
    else if (mtNoHitTimer.GetSeconds() < kRedSeekWindow)
        SeekTarget();
    EndStepIfFlagged();
}

// Turns the velocity towards the target in the ground plane and keeps its speed. With velocity
// (10, 0) and the target along +y, the sum (10, 8.5) is rescaled to length 10, giving about (7.6,
// 6.5).
void RedPuck::SeekTarget()
{
    if (m_pTarget == nullptr)
        return;
    float ux = m_pTarget->m_v3Position.x - m_v3Position.x;
    float uy = m_pTarget->m_v3Position.y - m_v3Position.y;
    const float d = std::sqrt(ux * ux + uy * uy);
    if (d <= 0.0f)
        return; // on the target: no direction to turn to
    ux /= d;
    uy /= d;
    const float s = std::sqrt(m_v3Velocity.x * m_v3Velocity.x + m_v3Velocity.y * m_v3Velocity.y);
    float nx = m_v3Velocity.x + kSeekPull * ux;
    float ny = m_v3Velocity.y + kSeekPull * uy;
    const float n = std::sqrt(nx * nx + ny * ny);
    if (n <= 0.0f)
        return;
    nx /= n;
    ny /= n;
    // True only when the puck moves away from the target faster than the pull. Straight away at 10
    // leaves -1.5 and drops the target; at 8 it leaves +0.5, so the puck reverses in one step.
    if (nx * ux + ny * uy < 0.0f) {
        m_pTarget = nullptr; // the target is behind: fly straight from now on
        return;
    }
    // The member and the body get the same velocity, with any vertical part removed.
    m_v3Velocity = {{{s * nx, s * ny, 0.0f}}};
    m_pPhysicsObject->SetLinearVelocity(m_v3Velocity);
}

void Slick::Update(float dt)
{
    UpdateBody(dt);
    // Flagged before the check below, so the slick ends in the same step its time runs out.
    if (mtActiveTimer.m_uPackedTime == 0)
        m_bShouldDestroy = true;
    EndStepIfFlagged();
}

void Fusebug::Update(float dt)
{
    UpdateBody(dt);
    // Retried each step while the handle is none; the error handle is nonzero and stops the
    // retries.
    if (m_uVoiceID == kPowerupSoundNone)
        m_uVoiceID = PlayPowerupSound(POWERUP_FUSEBUG, PWRUP_SOUND_IN_EFFECT, m_pPhysicsObject, 100.0f);
    // The effect sits at the top of the body, one radius above its centre.
    zkVector3 at = m_pPhysicsObject->GetPosition();
    at.z += m_pPhysicsObject->GetRadius();
    if (EmissionController* e = EmissionManager::Create(fxGetGroup("fusebug_tick"), 0))
        e->SetPosition(at);
    if (mtActiveTimer.m_uPackedTime == 0)
        m_bShouldDestroy = true;
    EndStepIfFlagged();
}

// Returns null for a kind that is not thrown, so check the result. The object later deletes itself
// through Destroy.
PowerupBase* NewPowerup(ePowerUpType kind, cFielder* target, float radius, ePowerupSize size, bool exploder,
                        int index)
{
    switch (kind) {
    case POWERUP_GREEN_PUCK: return new GreenPuck(target, radius, size, exploder, index);
    case POWERUP_RED_PUCK: return new RedPuck(target, radius, size, exploder, index);
    case POWERUP_BARBO_PUCK: return new BarboPuck(target, radius, size, exploder, index);
    case POWERUP_FREEZE_PUCK: return new FreezePuck(target, radius, size, exploder, index);
    case POWERUP_SLICK: return new Slick(target, radius, size, exploder, index);
    // Always an exploder, whatever the caller passes.
    case POWERUP_FUSEBUG: return new Fusebug(target, radius, size, true, index);
    default: return nullptr;
    }
}
