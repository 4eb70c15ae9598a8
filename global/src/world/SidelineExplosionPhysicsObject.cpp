// The flying sideline piece's body: its surface, its contact rules and its limits.
#include "global/src/world/SidelineExplosionPhysicsObject.h"

#include "engine/global/src/physics/CollisionSpace.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/physics/PhysicsLoader.h"
#include "global/src/physics/PhysicsPowerup.h"
#include "global/src/world/SidelineExplodable.h"

#include <algorithm>
#include <cmath>

// Gives a thrown piece a box body in the shared collision space and physics world, and decides
// what it hits and how far it may go. Contact filters each touching pair and reports hard hits on
// characters, while SetContactInfo sets the surface for accepted contacts. PostUpdate then reins
// in spin and position after a step. The body reads its piece's remaining lifespan through a plain
// pointer, so the piece must outlive it.
SidelineExplosionPhysicsObject::SidelineExplosionPhysicsObject(const zkVector3& sides, ExplosionFragment* fragment)
    : PhysicsBox(g_CollisionSpace, g_PhysicsWorld, sides.x, sides.y, sides.z), mpExplosionFragment(fragment)
{
    SetCategory(kCategoryBits);
    SetCollide(kCollideBits);
    SetDensity(kDensity);
}

bool SidelineExplosionPhysicsObject::SetContactInfo(dContact* contact, PhysicsObject*, bool first)
{
    if (first)
        SetDefaultContactInfo(contact);
    // Assigning the mode replaces any flags the defaults set. ODE reads soft_cfm only when its
    // flag is present; the bounce values are left as they were.
    contact->surface.mode = dContactBounce | dContactSoftCFM;
    contact->surface.mu = kFriction;
    contact->surface.soft_cfm = kSoftCFM;
    return true;
}

// The remaining lifespan must be set before the body can collide, since its initial 0 counts as
// fading. With a life of 2 seconds, contacts work for the first 1.5.
ContactType SidelineExplosionPhysicsObject::Contact(PhysicsObject* other, dContact* contacts, int count, PhysicsObject*)
{
    // A fading piece touches nothing, the ground included, and sinks away.
    if (mpExplosionFragment != nullptr &&
        mpExplosionFragment->mfRemainingLifespan < 0.5f * ExplosionFragment::sfFadeOutTime)
        return NO_CONTACT;
    const int type = other != nullptr ? other->GetObjectType() : 0;
    if (type == PHYSICS_SIDELINE_FRAGMENT || type == PHYSICS_WALL)
        return NO_CONTACT;
    // The count check guards the read of contacts[0] below.
    if ((type == PHYSICS_SPHERE_BONE || type == PHYSICS_CAPSULE_BONE) && count > 0) {
        if (cCharacter* character = CharacterOfBody(other)) {
            const zkVector3& v = GetLinearVelocity();
            const zkVector3& w = character->m_v3Velocity;
            const float dx = v.x - w.x, dy = v.y - w.y, dz = v.z - w.z;
            // Squares are compared to avoid a root: a piece at 5 meeting a character at -2 along
            // one axis gives 49 > 36 and reports, while exactly 6 does not. The contact itself is
            // accepted either way.
            if (dx * dx + dy * dy + dz * dz > kHitSpeed * kHitSpeed) {
                if (auto* d = PostGameEvent<CollisionExplosionFragmentPlayerData>(GE_COLLISION_EXPLOSION_FRAGMENT_PLAYER)) {
                    d->pPlayer = static_cast<cPlayer*>(character);
                    const dReal* p = contacts[0].geom.pos;
                    d->v3CollisionLocation = {{{static_cast<float>(p[0]), static_cast<float>(p[1]),
                                                static_cast<float>(p[2])}}};
                    d->v3CollisionVelocity = v;
                }
            }
        }
    }
    return TWO_WAY_CONTACT;
}

void SidelineExplosionPhysicsObject::PostUpdate()
{
    PhysicsBox::PostUpdate();
    if (m_Body == nullptr)
        return;
    zkVector3 spin;
    GetAngularVelocity(&spin);
    const float length = std::sqrt(spin.x * spin.x + spin.y * spin.y + spin.z * spin.z);
    // The division is reached only above 10, so never with zero. A spin of (12, 0, 16) has length
    // 20 and becomes (6, 0, 8), keeping its axis.
    if (length > kMaxAngularSpeed) {
        const float scale = kMaxAngularSpeed / length;
        SetAngularVelocity({{{spin.x * scale, spin.y * scale, spin.z * scale}}});
    }
    zkVector3 p;
    GetPosition(&p);
    // Height has no lower limit, which leaves a fading piece free to sink below the ground.
    const zkVector3 limited = {{{std::clamp(p.x, -kPositionLimit, kPositionLimit),
                                 std::clamp(p.y, -kPositionLimit, kPositionLimit), std::min(p.z, kPositionLimit)}}};
    // The position is written back only when a limit changed it, so a piece within bounds is left
    // untouched.
    if (limited.x != p.x || limited.y != p.y || limited.z != p.z)
        SetPosition(limited, WORLD_COORDINATES);
}
