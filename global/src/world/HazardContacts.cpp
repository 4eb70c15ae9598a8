// The victim of a hazard's contact and the hazards' angle of a ground vector.
#include "global/src/world/HazardContacts.h"

#include "global/src/ai/Fielder.h"
#include "global/src/ai/PowerupBase.h"
#include "global/src/ai/cBall.h"
#include "global/src/physics/PhysicsAIBall.h"
#include "global/src/physics/PhysicsPowerup.h"

#include <cmath>

// Sorts a contact by the other body's type and returns the fielder it names, or null. The effects
// on a loose ball or a power-up happen whether or not the caller asks for `impact`.
cFielder* HazardVictim(PhysicsObject* other, bool* impact)
{
    // Cleared first, so each early return below leaves a defined answer.
    if (impact != nullptr)
        *impact = false;
    if (other == nullptr)
        return nullptr;
    cPlayer* victim = nullptr;
    switch (other->GetObjectType()) {
    case PHYSICS_COLUMN:
    case PHYSICS_SPHERE_BONE:
    case PHYSICS_CAPSULE_BONE: {
        cCharacter* c = CharacterOfBody(other);
        victim = c != nullptr && c->m_eClassType == FIELDER ? static_cast<cPlayer*>(c) : nullptr;
        break;
    }
    case PHYSICS_AI_BALL: {
        cBall* ball = static_cast<PhysicsAIBall*>(other)->m_pAIBall;
        if (ball == nullptr)
            return nullptr;
        const zkVector3& v = ball->m_v3Velocity;
        // Compares squares to spare the root: a velocity of (6, 8, 0) gives exactly 100 and is not
        // heard.
        if (impact != nullptr && v.x * v.x + v.y * v.y + v.z * v.z > 100.0f)
            *impact = true;
        if (ball->m_pOwner != nullptr) {
            victim = ball->m_pOwner;
        } else {
            ball->ClearPassTarget();
            ball->ClearShotInProgress();
        }
        break;
    }
    case PHYSICS_PUCK:
    case PHYSICS_SLICK: {
        PowerupBase* p = static_cast<PhysicsPowerupBody*>(other)->m_pPowerupObject;
        if (p == nullptr)
            return nullptr;
        // Must be read before the mark is set below; a puck touching again is then silent.
        if (impact != nullptr && other->GetObjectType() == PHYSICS_PUCK && !p->m_bShouldDestroy)
            *impact = true;
        p->m_bShouldDestroy = true;
        return nullptr;
    }
    default:
        return nullptr;
    }
    // The ball's owner may be a goalkeeper, so the class is tested before the downcast.
    return victim != nullptr && victim->m_eClassType == FIELDER ? static_cast<cFielder*>(victim) : nullptr;
}

u16 HazardAngleOf(float dx, float dy)
{
    constexpr float kUnitsPerRadian = 65536.0f / 6.28318530718f;
    // Goes through s32 because a negative float cannot be cast straight to an unsigned type:
    // straight down -y gives about -16384, which wraps to about 0xC000.
    return static_cast<u16>(static_cast<s32>(std::atan2(dy, dx) * kUnitsPerRadian));
}
