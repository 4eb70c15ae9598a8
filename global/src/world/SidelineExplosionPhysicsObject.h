// The body of a flying sideline piece: a small box in the match's physics world that bounces off the ground and
// the characters, passes through the walls and the other pieces, reports hard hits on characters (event 42) and
// stops colliding in the last half second of its fade-out, so it sinks out of sight.
#pragma once

#include "engine/global/src/physics/PhysicsShapes.h"

class ExplosionFragment;

class SidelineExplosionPhysicsObject : public PhysicsBox {
public:
    static constexpr u32 kCategoryBits = 0x400;
    static constexpr u32 kCollideBits = 0xFF;
    static constexpr float kDensity = 5.0f;
    static constexpr float kFriction = 75.0f;
    static constexpr float kSoftCFM = 0.0001f;
    // A character hit faster than this relative speed posts event 42.
    static constexpr float kHitSpeed = 6.0f;
    // Spin and position limits applied after every physics step.
    static constexpr float kMaxAngularSpeed = 10.0f;
    static constexpr float kPositionLimit = 100.0f;

    // A box of the given sides in the match's space and world, of density 5, for `fragment`.
    SidelineExplosionPhysicsObject(const zkVector3& sides, ExplosionFragment* fragment);

    int GetObjectType() const override { return PHYSICS_SIDELINE_FRAGMENT; }
    // Bounce with soft constraint-force mixing, friction 75; every pair is accepted.
    bool SetContactInfo(dContact* contact, PhysicsObject* other, bool first) override;
    // Spin at most 10; x and y within 100 of the centre, z at most 100.
    void PostUpdate() override;
    using PhysicsBox::Contact;
    ContactType Contact(PhysicsObject* other, dContact* contacts, int count, PhysicsObject* subObject) override;

    ExplosionFragment* mpExplosionFragment = nullptr;
};
