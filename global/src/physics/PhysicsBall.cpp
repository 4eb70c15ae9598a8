// The ball's body: its surfaces, forces, speed caps and floor rebound.
#include "global/src/physics/PhysicsBall.h"

#include "global/src/ai/MatchClock.h"
#include "global/src/ai/cBall.h"
#include "global/src/physics/PhysicsBall_local.h"
#include "global/src/physics/PhysicsFakeBall.h"

#include <cmath>

using namespace BallMath;

// Drives the ball as a unit-mass body. PreUpdate turns velocity, spin and flags into forces,
// Contact and SetContactInfo decide how it meets surfaces, and PostUpdate corrects speed and
// height after the step. Ground support, found by Contact or by the floor correction, switches on
// rolling resistance. The live-spin flag picks between that resistance and the spin coupling, and
// the Magnus flag is dropped once the free ball's path is disturbed.
const float g_BallFriction = 3.0f;
const float g_BallFrictionWall = 4.0f;
const float g_BallBounce = 0.25f;
const float g_BallBounceGround = 0.375f;
const float g_BallBounceWall = 0.45f;
const float g_BallRollingResistance = 5.0f;
const float g_BallAirResistance = 0.1f;

namespace {

constexpr float kBallGravity = -14.0f;
constexpr float kSpinDelay = 0.08f;           // seconds from a kick with spin to live spin
constexpr float kNearGround = 0.02f;          // above the radius: the height band of the spin coupling
constexpr float kSpinTorqueGain = 0.25f;
constexpr float kSpinForceGain = 5.0f;
constexpr float kMagnusHorizontal = 0.075f;
constexpr float kMagnusVertical = 0.04f;
constexpr float kSlowRiseHeight = 20.0f;
constexpr u32 kBallCategory = 0x20;
constexpr u32 kBallCollide = 0xAF;

} // namespace

PhysicsBall::PhysicsBall(CollisionSpace* space, PhysicsWorld* world, float radius) : PhysicsSphere(space, world, radius)
{
    SetCategory(kBallCategory);
    SetCollide(kBallCollide);
    m_Gravity = kBallGravity;
}

float PhysicsBall::NormalZIntoBall(const dContactGeom& g) const
{
    // The library's normal points into the first geometry of the pair; a held ball's geometry sits inside a
    // transform whose data names the ball.
    const bool ballFirst = g.g1 != nullptr && dGeomGetData(g.g1) == this;
    // When the ball is the second geometry the stored normal points away from it, so the sign is
    // turned: a stored z of -1 from the ground below becomes +1.
    return static_cast<float>(ballFirst ? g.normal[2] : -g.normal[2]);
}

bool PhysicsBall::SetContactInfo(dContact* contact, PhysicsObject* other, bool first)
{
    if (m_Parent != nullptr)
        return PhysicsObject::SetContactInfo(contact, other, first);
    // The defaults are written only on the first object's turn; on the second they would wipe out
    // what the other object has set.
    if (first)
        SetDefaultContactInfo(contact);
    const int t = other->GetObjectType();
    if (t == PHYSICS_CHARACTER)
        return true;
    contact->surface.bounce = t == PHYSICS_GROUND_PLANE ? g_BallBounceGround
                              : t == PHYSICS_WALL       ? g_BallBounceWall
                                                        : g_BallBounce;
    // A zero threshold lets even the slowest approach bounce.
    contact->surface.bounce_vel = 0;
    contact->surface.mu = t == PHYSICS_WALL ? g_BallFrictionWall : g_BallFriction;
    return true;
}

ContactType PhysicsBall::Contact(PhysicsObject* other, dContact* contacts, int count)
{
    const int t = other->GetObjectType();
    const zkVector3 P = GetPosition();
    if (t == PHYSICS_GROUND_PLANE) {
        for (int i = 0; i < count; ++i) {
            // Support needs a contact at or below the centre with a normal within about 26 degrees
            // of upright, so brushing a steep face does not count.
            if (contacts[i].geom.pos[2] <= P.z && NormalZIntoBall(contacts[i].geom) > 0.9f) {
                m_bIsSupportedByGround = true;
                break;
            }
        }
    }
    if (m_Parent != nullptr) {
        if (t == PHYSICS_GROUND_PLANE && count > 0) {
            dContactGeom& g = contacts[0].geom;
            const float nz = NormalZIntoBall(g);
            if (nz > 0.0f && P.z < g.pos[2] + GetRadius()) {
                // A held ball that sank into the ground is lifted out rather than pushed.
                const float lift = nz * static_cast<float>(g.depth);
                SetPosition(Vec(P.x, P.y, P.z + lift), WORLD_COORDINATES);
                // On nearly level ground the lift has resolved the overlap and no contact is
                // needed. Otherwise only its horizontal part is passed on: with normal (0.8, 0,
                // 0.6) and depth 0.1, the lift is 0.06, the normal becomes (1, 0, 0) and the depth
                // 0.04. The limit of 0.95 also keeps h well above zero for the divisions.
                if (nz > 0.95f)
                    return NO_CONTACT;
                const double h = std::sqrt(g.normal[0] * g.normal[0] + g.normal[1] * g.normal[1]);
                g.normal[0] /= h;
                g.normal[1] /= h;
                g.normal[2] = 0;
                g.depth -= lift;
            }
        }
        // The holder decides the contact, using the normal and depth as rewritten above.
        return m_Parent->Contact(other, contacts, count);
    }
    if (t == PHYSICS_GROUND_PLANE || t == PHYSICS_SPHERE_BONE || t == PHYSICS_CAPSULE_BONE ||
        t == PHYSICS_CHARACTER)
        return TWO_WAY_CONTACT;
    // Walls, goal parts, other balls and scenery change the ball's path.
    m_bUseMagnusEffect = false;
    FakeBallWorld::InvalidateBallCache();
    if (g_pBall != nullptr) {
        ++g_pBall->m_bBallPathChangeCount;
        ++g_pBall->m_bBallDeflectCount;
        g_pBall->mbCanDamage = false;
        g_pBall->mpDamageTarget = nullptr;
    }
    return TWO_WAY_CONTACT;
}

void PhysicsBall::CapLinearVelocity()
{
    zkVector3 v;
    GetLinearVelocity(&v);
    const float max = GetBallMaxVelocity();
    const float speed2 = Dot(v, v);
    if (speed2 > max * max)
        SetLinearVelocity(Scale(v, max / std::sqrt(speed2)));
}

void PhysicsBall::PreUpdate()
{
    // The cap comes before the read, so every force below is computed from the capped velocity.
    CapLinearVelocity();
    zkVector3 v;
    GetLinearVelocity(&v);
    PhysicsObject::PreUpdate();
    const bool free = m_Parent == nullptr;
    const float r = GetRadius();

    // Live spin has its own ground coupling further down, so rolling resistance waits until that
    // has finished.
    if (free && m_bIsSupportedByGround && !m_bUseAngularVel) {
        // Resistance has a constant size of 5 whatever the speed. With a tick of 0.02 s it removes
        // 0.1 m/s per step, so a ball at 0.08 m/s is stopped outright. Taking the zero result into
        // v also keeps the later forces from acting on the old velocity.
        const float speed = std::sqrt(Dot(v, v));
        // A resistance never reverses the ball within a step: where it would take more speed than the ball has
        // (mass 1: the force is the deceleration), it stops the ball, rolling spin and all, instead.
        if (speed > 0.01f && speed <= g_BallRollingResistance * MatchClock::GetPhysicsUpdateTick())
            v = StopRolling();
        else if (speed > 0.01f)
            AddForceAtCentreOfMass(Scale(v, -g_BallRollingResistance / speed));
    }
    // Drag grows with speed: at 20 m/s it slows the ball by 2 m/s².
    if (free)
        AddForceAtCentreOfMass(Scale(v, -g_BallAirResistance));
    if (m_bUseTiltForce && (g_pBall == nullptr || g_pBall->m_pPassTarget == nullptr))
        AddForceAtCentreOfMass(m_v3TiltForce);

    // This runs before the exit for held balls, so the delay goes on counting while the ball is
    // held.
    if (m_fSpinTimer > 0.0f) {
        m_fSpinTimer -= MatchClock::GetPhysicsUpdateTick();
        if (m_fSpinTimer <= 0.0f)
            m_bUseAngularVel = true;
    }
    if (!free || m_Body == nullptr)
        return;
    const float height = GetPosition().z;
    zkVector3 w;
    GetAngularVelocity(&w);
    if (m_bUseAngularVel && height < r + kNearGround) {
        // Spin and velocity are drawn toward each other: the torque pulls the spin to the rolling
        // rate, the force pulls the velocity to what the spin would roll at. With radius 0.18, w.y
        // = 20 rolls at 3.6 m/s; at v.x = 2 the force is 5 * 1.6 = 8 forward. Its z part damps
        // vertical motion near the ground.
        const zkVector3 rolling = Vec(-v.y / r, v.x / r, 0.0f);
        const zkVector3 torque = Scale(Sub(rolling, w), kSpinTorqueGain);
        dBodyAddTorque(m_Body, torque.x, torque.y, torque.z);
        const zkVector3 spinVelocity = Vec(w.y * r, -w.x * r, 0.0f);
        const zkVector3 force = Scale(Sub(spinVelocity, v), kSpinForceGain);
        AddForceAtCentreOfMass(force);
        // Spin and rolling agree: the spin has done its work.
        if (Dot(torque, torque) < 0.0001f && force.x * force.x + force.y * force.y < 0.00003f)
            m_bUseAngularVel = false;
    }
    // The height test is the opposite of the coupling's, so both never act in one step. Slow or
    // barely spinning balls are left alone.
    if (m_bUseMagnusEffect && height > r + kNearGround && Dot(v, v) > 1.0f && Dot(w, w) > 1.0f) {
        // The force is at right angles to spin and path: spin 10 about z at 20 m/s along x gives
        // c.y = 200 and a sideways force of 15.
        const zkVector3 c = Cross(w, v);
        AddForceAtCentreOfMass(Vec(kMagnusHorizontal * c.x, kMagnusHorizontal * c.y, kMagnusVertical * c.z));
    }
}

zkVector3 PhysicsBall::StopRolling()
{
    // The spin about the vertical axis is the ball's own: it moves nothing on the ground and stays.
    zkVector3 w;
    GetAngularVelocity(&w);
    const zkVector3 still = Vec(0.0f, 0.0f, 0.0f);
    SetLinearVelocity(still);
    SetAngularVelocity(Vec(0.0f, 0.0f, w.z));
    return still;
}

void PhysicsBall::PostUpdate()
{
    PhysicsObject::PostUpdate();
    CapLinearVelocity();
    zkVector3 P;
    GetPosition(&P);
    zkVector3 v;
    GetLinearVelocity(&v);
    // Each step above this height takes a tenth off the climb; a falling ball is untouched.
    if (P.z > kSlowRiseHeight && v.z > 0.0f) {
        v.z *= 0.9f;
        SetLinearVelocity(v);
    }
    const float r = GetRadius();
    // A centre below one radius means the ball has sunk in. It is set back on the surface and its
    // fall reversed: -4 m/s becomes 1.5 m/s up.
    if (P.z < r) {
        m_bIsSupportedByGround = true;
        SetPosition(Vec(P.x, P.y, r), WORLD_COORDINATES);
        v.z *= -g_BallBounceGround;
        SetLinearVelocity(v);
    }
}

void PhysicsBall::SetUseAngularVelocity(bool on)
{
    // Both cases switch the spin off first, so asking again while it is live restarts the delay.
    m_bUseAngularVel = false;
    m_fSpinTimer = on ? kSpinDelay : 0.0f;
}

void PhysicsBall::ScaleAngularVelocity(float factor)
{
    if (!m_bUseAngularVel)
        return;
    zkVector3 w;
    GetAngularVelocity(&w);
    SetAngularVelocity(Scale(w, factor));
}

void PhysicsBall::CalcAngularFromLinearVelocity(zkVector3& w) const
{
    zkVector3 v;
    GetLinearVelocity(&v);
    const float r = GetRadius();
    // Rolling without slipping along x turns the ball about y, and along y about negative x;
    // PreUpdate aims for the same spin.
    w = Vec(-v.y / r, v.x / r, 0.0f);
}

void PhysicsBall::CloneBall(const PhysicsBall& other)
{
    // The base copies the body only, so every ball field is copied by hand below; a new one has to
    // be added here or copies will behave differently.
    CloneObject(other);
    m_v3TiltForce = other.m_v3TiltForce;
    m_bUseTiltForce = other.m_bUseTiltForce;
    m_bIsSupportedByGround = other.m_bIsSupportedByGround;
    m_bUseAngularVel = other.m_bUseAngularVel;
    m_bUseMagnusEffect = other.m_bUseMagnusEffect;
    m_fSpinTimer = other.m_fSpinTimer;
}
