// A power-up thrown by hand in a running match: made for the first free slot, launched by `thrower` from
// `from` with velocity `v` towards `target`, and entered into its table slot. Null when every slot is taken.
#pragma once

#include "engine/global/src/physics/PhysicsShapes.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/PowerupKinds.h"

inline PowerupBase* ThrowPowerup(int kind, cFielder* thrower, cFielder* target, const zkVector3& from,
                                 const zkVector3& v)
{
    int slot = 0;
    while (slot < kNumPowerupSlots && g_pPowerups[slot] != nullptr)
        ++slot;
    if (slot == kNumPowerupSlots)
        return nullptr;
    const ePowerUpType k = static_cast<ePowerUpType>(kind);
    const float r = PowerupBase::GetRadiusFor(k, POWERUP_SIZE_SMALL);
    PowerupBase* p = NewPowerup(k, target, r, POWERUP_SIZE_SMALL, false, slot);
    p->Init(thrower, nullptr);
    p->m_pPhysicsObject->SetPosition(from, WORLD_COORDINATES);
    p->m_pPhysicsObject->SetLinearVelocity(v);
    p->m_v3Position = p->m_v3PrevPosition = from;
    p->m_v3Velocity = v;
    g_pPowerups[slot] = p;
    return p;
}
