// The ball's rigid body: a sphere of mass 1 with the ball's own gravity, air drag, rolling resistance, a
// spin-to-roll coupling near the ground, a Magnus force and an optional tilt force. The match ball's body and the
// prediction ball both are one.
#pragma once

#include "engine/global/src/physics/PhysicsShapes.h"

// Surface and force tuning of the ball (mass 1, so forces are accelerations in m/s²).
extern const float g_BallFriction;          // contact mu, except against walls
extern const float g_BallFrictionWall;      // contact mu against walls
extern const float g_BallBounce;            // restitution against everything but ground and walls
extern const float g_BallBounceGround;      // restitution against the ground; also the floor rebound factor
extern const float g_BallBounceWall;        // restitution against walls
extern const float g_BallRollingResistance; // rolling resistance force
extern const float g_BallAirResistance;     // linear air-drag coefficient

class PhysicsBall : public PhysicsSphere {
public:
    // A sphere of mass 1 in `space` and `world`, gravity -14, category 0x20, collide 0xAF; all flags clear.
    PhysicsBall(CollisionSpace* space, PhysicsWorld* world, float radius);

    // Held: the holder answers. Otherwise the ball's bounce and friction for the surface met (none for a
    // character, whose own surface stands).
    bool SetContactInfo(dContact* contact, PhysicsObject* other, bool first) override;
    // Caps the speed at GetBallMaxVelocity, adds gravity, then the resistance, tilt, spin and Magnus forces.
    void PreUpdate() override;
    // Caps the speed again, slows a ball rising above 20 m and lifts a ball that sank into the ground.
    void PostUpdate() override;
    void PreCollide() override { m_bIsSupportedByGround = false; }
    using PhysicsObject::Contact;
    // Notes ground support; a held ball is lifted out of the ground rather than pushed. A free ball meeting
    // anything but the ground or a character changes its path: Magnus off, prediction invalidated.
    ContactType Contact(PhysicsObject* other, dContact* contacts, int count) override;

    // The spin becomes live 0.08 s (four steps) after a true; false turns it off at once.
    void SetUseAngularVelocity(bool on);
    // Multiplies the spin while it is live.
    void ScaleAngularVelocity(float factor);
    // The spin that rolls the ball at its current linear velocity.
    void CalcAngularFromLinearVelocity(zkVector3& w) const;
    // Becomes a copy of `other`'s body (position, rotation, velocities, gravity, mass) and ball state.
    void CloneBall(const PhysicsBall& other);
    static float GetBallMaxVelocity() { return 50.0f; }

    zkVector3 m_v3TiltForce = {}; // applied while m_bUseTiltForce is set
    bool m_bUseTiltForce = false;
    bool m_bIsSupportedByGround = false; // touched the ground in this step
    bool m_bUseAngularVel = false;       // the spin is live
    bool m_bUseMagnusEffect = false;
    float m_fSpinTimer = 0.0f; // seconds until the spin becomes live

protected:
    // The z of a contact's normal, pointing into this ball.
    float NormalZIntoBall(const dContactGeom& g) const;

private:
    void CapLinearVelocity();
    // Stops the ball where it is: no velocity, no rolling spin (its spin about the vertical axis stays). Returns
    // the new velocity.
    zkVector3 StopRolling();
};
