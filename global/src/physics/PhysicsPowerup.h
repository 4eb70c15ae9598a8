// The sphere bodies of objects that are neither players nor the ball: PhysicsPuck carries the four pucks,
// PhysicsSlick the slick and the bomb, PhysicsNPC is the static trigger sphere of a stadium character. Each
// decides per contact whether it is physical and for which body, calls its owner's trigger callback for the
// contacts that matter, and posts the power-ups' wall and ground events. Contact code runs inside the physics
// step: it only sets flags, changes velocities and posts events.
#pragma once

#include "engine/global/src/physics/PhysicsShapes.h"

class MatchBiter;
class MatchVillain;
class PowerupBase;
class SkinAnimatedNPC;
class cBall;
class cCharacter;
class cPlayer;

// The character owning a body part (a bone volume or the column of a character body), or null.
cCharacter* CharacterOfBody(const PhysicsObject* body);

// A power-up body's trigger callback: (own body, other body, contact position, parameter).
using PowerupTriggerCallback = void (*)(PhysicsObject* ownBody, PhysicsObject* other, const zkVector3& position,
                                        void* param);
// A stadium character body's trigger callback: (own body, other body, contact position).
using NPCTriggerCallback = void (*)(PhysicsObject* ownBody, PhysicsObject* other, const zkVector3& position);

// Gravity of the power-up bodies, m/s² along z.
constexpr float kPowerupBodyGravity = -32.0f;

// What the two power-up bodies share: the owner, the callback and the ground rule.
class PhysicsPowerupBody : public PhysicsSphere {
public:
    // In the match's space and world: a sphere of total mass 1, category 0x20, collide 0xEF, gravity -32.
    explicit PhysicsPowerupBody(float radius);
    void PreCollide() override { m_bIsSupportedByGround = false; }

    PowerupTriggerCallback m_pTriggerCallbackFunc = nullptr;
    void* m_pCallbackParam = nullptr;
    PowerupBase* m_pPowerupObject = nullptr;
    bool m_bIsSupportedByGround = false; // touched the ground in this collision pass

protected:
    // Calls the trigger callback when one is set.
    void Trigger(PhysicsObject* other, const zkVector3& position);
    // The ground rule for a ground-plane contact: the first point at or below the centre with an upward normal
    // marks the body as resting and, falling faster than 1.0, posts event 29. The point, or null when none
    // counted.
    const dContactGeom* GroundContact(dContact* contacts, int count);
    // While the no-hit timer runs: whether `other` (a bone, the ball's holder, a power-up body) belongs to this
    // object's thrower, so the contact is ignored.
    bool IsSameThrowerPass(PhysicsObject* other) const;
    // Whether the no-hit timer runs.
    bool NoHitTimeRuns() const;
    // Posts event 28 for a contact with a wall.
    void PostWallEvent(const dContact* contacts, int count);
    // A ball held by a fielder that this body ignores: its thrower's during the no-hit time, or one away from its
    // carrier.
    bool IgnoresHeldBall(const cBall* ball) const;
    // A stadium character: physical, except the villain's own throws during their no-hit time.
    ContactType ContactNPC(PhysicsObject* other);
};

class PhysicsPuck : public PhysicsPowerupBody {
public:
    explicit PhysicsPuck(float radius);
    ~PhysicsPuck() override;
    int GetObjectType() const override { return PHYSICS_PUCK; }
    bool SetContactInfo(dContact* contact, PhysicsObject* other, bool first) override;
    // Damps the vertical speed of a rising puck above height 20.
    void PostUpdate() override;
    using PhysicsObject::Contact;
    ContactType Contact(PhysicsObject* other, dContact* contacts, int count) override;

    bool mbIsInNet = false; // passed into a goal through its mouth; stays set

private:
    ContactType ContactBone(PhysicsObject* other, dContact* contacts, int count);
    ContactType ContactBall(PhysicsObject* other, dContact* contacts, int count);
    ContactType ContactStatic(PhysicsObject* other, dContact* contacts, int count);
    // Drops the target, starts "puck_ricochet" and posts event 28 against a wall; TWO_WAY_CONTACT.
    ContactType Ricochet(PhysicsObject* other, dContact* contacts, int count);
    // |x| of the far edge of the net on the side of `x`: the cloth's, else the goal line plus the goal depth.
    static float NetBackX(float x);
};

class PhysicsSlick : public PhysicsPowerupBody {
public:
    explicit PhysicsSlick(float radius);
    ~PhysicsSlick() override;
    int GetObjectType() const override { return PHYSICS_SLICK; }
    bool SetContactInfo(dContact* contact, PhysicsObject* other, bool first) override;
    // Gravity, then the sliding resistance on the ground (and for a fast slick in the air).
    void PreUpdate() override;
    using PhysicsObject::Contact;
    ContactType Contact(PhysicsObject* other, dContact* contacts, int count) override;
};

class PhysicsNPC : public PhysicsSphere {
public:
    // A static trigger sphere in the match's space (no body), category 0xFF, collide 0.
    explicit PhysicsNPC(float radius);
    ~PhysicsNPC() override;
    int GetObjectType() const override { return PHYSICS_NPC; }
    bool SetContactInfo(dContact* contact, PhysicsObject* other, bool first) override;
    using PhysicsObject::Contact;
    ContactType Contact(PhysicsObject* other, dContact* contacts, int count) override;
    void SetCallbackFunction(NPCTriggerCallback callback) { mpTriggerCallbackFunc = callback; }

    NPCTriggerCallback mpTriggerCallbackFunc = nullptr;
    SkinAnimatedNPC* mpAINPC = nullptr; // the stadium character owning this body (its callback's)
    // The hazard that character is, as the match sees it; both null for any other character.
    const MatchVillain* mpVillain = nullptr;
    const MatchBiter* mpBiter = nullptr;

private:
    // Calls the trigger callback with the first contact's position.
    void Trigger(PhysicsObject* other, const dContact* contacts, int count);
    // Whether a fielder sets the trigger off (the chained biter: only fielders of its target's team).
    bool TriggersOn(const cPlayer* player) const;
};
