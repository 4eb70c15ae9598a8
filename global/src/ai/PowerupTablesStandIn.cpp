// The power-up tables, award, sounds and throws. (Stand-in until they land: an empty table and pools, no models,
// no award, sounds recorded on the call trace with the sound event as value and answered with a fresh handle,
// and throws that leave the object where it is.)
#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/PowerupKinds.h"
#include "global/src/ai/cTeam.h"
#include "global/src/audio/Audio.h"

PowerupBase* g_pPowerups[kNumPowerupSlots] = {};

BasicSlotPool<GreenPuck> m_GreenPuckSlotPool(16, 16);
BasicSlotPool<RedPuck> m_RedPuckSlotPool(16, 16);
BasicSlotPool<BarboPuck> m_BarboPuckSlotPool(16, 16);
BasicSlotPool<FreezePuck> m_FreezePuckSlotPool(16, 16);
BasicSlotPool<Slick> m_SlickSlotPool(16, 16);
BasicSlotPool<Fusebug> m_FusebugSlotPool(16, 16);

DrawableObject* TakePowerupModel(ePowerUpType)
{
    return nullptr;
}

void ReturnPowerupModel(ePowerUpType, DrawableObject*) {}

ePowerUpType PowerupBase::AwardPowerup(cTeam* team)
{
    zkCallTrace::Record("PowerupBase::AwardPowerup", team != nullptr ? static_cast<f32>(team->m_nSide) : -1.0f);
    return POWERUP_NONE;
}

PowerupSoundHandle PowerupBase::PlayPowerupSound(ePowerUpType kind, PowerupSound event, PhysicsObject*, float)
{
    zkCallTrace::Record("PowerupBase::PlayPowerupSound", static_cast<f32>(event));
    if (kind < 0 || kind >= POWERUP_NUM_TYPES)
        return kPowerupSoundError;
    return Audio::NewHandle();
}

PowerupSoundHandle PowerupBase::PlayPowerupSound(ePowerUpType kind, PowerupSound event, const zkVector3&, float)
{
    return PlayPowerupSound(kind, event, static_cast<PhysicsObject*>(nullptr), 100.0f);
}

void PowerupBase::StopPowerupInEffectSound(PowerupSoundHandle emitter)
{
    if (emitter != kPowerupSoundNone && emitter != kPowerupSoundError)
        Audio::StopSFX(static_cast<u32>(emitter));
}

void PowerupBase::PreThrow(cFielder*, Vorgath*) {}

void PowerupBase::ThrowAt(cFielder*, Vorgath*) {}

void Fusebug::ThrowAt(cFielder* thrower, Vorgath* villain)
{
    PowerupBase::ThrowAt(thrower, villain);
}
