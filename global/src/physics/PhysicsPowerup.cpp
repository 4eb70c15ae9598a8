// The power-up bodies and the stadium characters' trigger spheres: surfaces, forces and contact rules.
#include "global/src/physics/PhysicsPowerup.h"

#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EmissionController.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/global/src/physics/NetMesh.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/MatchHazards.h"
#include "global/src/ai/PowerupBase.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/Fielder.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/physics/PhysicsAIBall.h"
#include "global/src/physics/PhysicsBall_local.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/physics/PhysicsFakeBall.h"
#include "global/src/physics/PhysicsLoader.h"
#include "global/src/physics/PhysicsNet.h"

#include <cmath>

using namespace BallMath;

namespace {

// Decides, for every pair of touching bodies, whether a puck, slick or stadium character reacts to
// the contact, passes through or bounces. During the collision pass Contact sorts by the other
// body's type, runs the trigger callback where the meeting has a game effect, and returns the kind
// of contact; SetContactInfo supplies bounce and friction. The rules hang on the power-up object
// behind the body: its thrower, no-hit timer, size and type. Contacts also leave state behind,
// such as ground support, which the slick's PreUpdate reads afterwards, and the destroy flag,
// which is set here while the removal happens elsewhere.
constexpr u32 kPowerupCategory = 0x20;
// Holds the low eight bits except 0x10. It includes the power-ups' own 0x20, so they meet each
// other.
constexpr u32 kPowerupCollide = 0xEF;
constexpr u32 kNPCCategory = 0xFF;
constexpr float kPuckFriction = 0.005f;
constexpr float kSlickBounceOther = 0.01f;
constexpr float kSlickFriction = 10.0f;
constexpr float kNPCBounce = 0.01f;
constexpr float kNPCFriction = 5.0f;
// A z of 0.9 is a tilt of about 26 degrees from level ground.
constexpr float kGroundNormalZ = 0.9f;     // a ground contact whose normal is steeper than this supports
constexpr float kLandingEventSpeed = -1.0f; // falling faster than this posts the landing event
constexpr float kUprightNormalZ = 0.08f;   // a normal flatter than this is an upright surface
constexpr float kDampHeight = 20.0f;       // a rising puck above this loses a tenth of its vertical speed
constexpr float kDampFactor = 0.9f;
constexpr float kSlickAirSpeed = 15.0f;    // a slick in the air faster than this is slowed too
// A squared speed: 0.1 is about 0.32 m/s.
constexpr float kStopSpeedSq = 0.1f;
constexpr float kWallEventSpeedSq = 1.0f;

zkVector3 PosOf(const dContactGeom& g)
{
    return Vec(static_cast<float>(g.pos[0]), static_cast<float>(g.pos[1]), static_cast<float>(g.pos[2]));
}

zkVector3 NormalOf(const dContactGeom& g)
{
    return Vec(static_cast<float>(g.normal[0]), static_cast<float>(g.normal[1]), static_cast<float>(g.normal[2]));
}

// The vertical part of a contact's normal, pointing into `self`.
float NormalZInto(const PhysicsObject* self, const dContactGeom& g)
{
    // The library's normal points into the body of g1. When self is the second geometry the sign
    // is flipped, so ground under self gives a positive value either way round.
    const bool first = g.g1 != nullptr && dGeomGetData(g.g1) == self;
    return static_cast<float>(first ? g.normal[2] : -g.normal[2]);
}

bool Runs(const Timer& t)
{
    return t.m_uPackedTime != 0;
}

bool ShootToScoreInFlight(const cBall* ball)
{
    return ball != nullptr && ball->IsShotTimerRunning() && ball->mbIsShootToScoreShot;
}

cBall* BallOf(PhysicsObject* other)
{
    // The cast is unchecked, so callers must have seen PHYSICS_AI_BALL as the type first. The
    // result may be null.
    return static_cast<PhysicsAIBall*>(other)->m_pAIBall;
}

// The first body of a pair writes the default surface; then this body's bounce and friction go on top.
bool SetSurface(dContact* contact, bool first, float bounce, float mu)
{
    // Whichever body answers second has the last word on bounce and friction: a slick after a puck
    // leaves friction at 10, not 0.005.
    if (first)
        PhysicsObject::SetDefaultContactInfo(contact);
    contact->surface.bounce = bounce;
    // A threshold of 0 lets even the slowest impact bounce.
    contact->surface.bounce_vel = 0;
    contact->surface.mu = mu;
    return true;
}

// Every contact with an upright surface.
bool TouchesUpright(const PhysicsObject* self, const dContact* contacts, int count)
{
    // One such contact is enough. Surfaces that face downwards have a negative z and count as
    // well.
    for (int i = 0; i < count; ++i)
        if (NormalZInto(self, contacts[i].geom) < kUprightNormalZ)
            return true;
    return false;
}

} // namespace

cCharacter* CharacterOfBody(const PhysicsObject* body)
{
    // Bones hang under their character through m_Parent. The type check is what makes the cast
    // below valid; a body without a parent gives null.
    const PhysicsObject* owner = body != nullptr ? body->m_Parent : nullptr;
    if (owner == nullptr || owner->GetObjectType() != PHYSICS_CHARACTER)
        return nullptr;
    return static_cast<const PhysicsCharacter*>(owner)->m_pAICharacter;
}

// ----- What both power-up bodies share -----

PhysicsPowerupBody::PhysicsPowerupBody(float radius) : PhysicsSphere(g_CollisionSpace, g_PhysicsWorld, radius)
{
    // The base sphere has just been created in the global space and world, so the match physics
    // must be loaded before a power-up body is made.
    m_Gravity = kPowerupBodyGravity;
    SetCategory(kPowerupCategory);
    SetCollide(kPowerupCollide);
}

void PhysicsPowerupBody::Trigger(PhysicsObject* other, const zkVector3& position)
{
    if (m_pTriggerCallbackFunc != nullptr)
        m_pTriggerCallbackFunc(this, other, position, m_pCallbackParam);
}

// True also guarantees that m_pPowerupObject is set; IsSameThrowerPass, IgnoresHeldBall and
// ContactNPC dereference it on that strength.
bool PhysicsPowerupBody::NoHitTimeRuns() const
{
    return m_pPowerupObject != nullptr && Runs(m_pPowerupObject->mtNoHitTimer);
}

// Looks at this body's timer, not the other's. Two power-ups without a thrower also match here,
// since both pointers are null.
bool PhysicsPowerupBody::IsSameThrowerPass(PhysicsObject* other) const
{
    if (!NoHitTimeRuns())
        return false;
    const int t = other->GetObjectType();
    if (t == PHYSICS_PUCK || t == PHYSICS_SLICK) {
        const PowerupBase* them = static_cast<const PhysicsPowerupBody*>(other)->m_pPowerupObject;
        return them != nullptr && them->m_pThrower == m_pPowerupObject->m_pThrower;
    }
    const cCharacter* c = CharacterOfBody(other);
    return c != nullptr && c == m_pPowerupObject->m_pThrower;
}

// Finds the first contact that carries the body and returns a pointer into the caller's array, or
// null. Marking the support and posting the landing event happen on the way.
const dContactGeom* PhysicsPowerupBody::GroundContact(dContact* contacts, int count)
{
    const zkVector3 P = GetPosition();
    for (int i = 0; i < count; ++i) {
        const dContactGeom& g = contacts[i].geom;
        // Skips contacts above the centre and surfaces too steep to stand on.
        if (g.pos[2] > P.z || NormalZInto(this, g) <= kGroundNormalZ)
            continue;
        m_bIsSupportedByGround = true;
        zkVector3 v;
        GetLinearVelocity(&v);
        // Falling at 1.5 m/s posts the event; settling at 0.5 m/s does not, so a resting body
        // stays quiet.
        if (v.z < kLandingEventSpeed) {
            if (auto* data = PostGameEvent<CollisionPowerupGroundData>(GE_COLLISION_POWERUP_GROUND)) {
                data->position = P;
                data->fVecZComponent = v.z;
                if (m_pPowerupObject != nullptr)
                    m_pPowerupObject->FillEventInfo(data->pPowerup);
            }
        }
        return &g;
    }
    return nullptr;
}

void PhysicsPowerupBody::PostWallEvent(const dContact* contacts, int count)
{
    auto* data = PostGameEvent<CollisionPowerupWallData>(GE_COLLISION_POWERUP_WALL);
    if (data == nullptr)
        return;
    if (m_pPowerupObject != nullptr)
        m_pPowerupObject->FillEventInfo(data->pPowerup);
    // The first contact stands for the whole hit. Its normal is passed on as the library gives it,
    // without the flip that NormalZInto makes.
    if (count > 0) {
        data->position = PosOf(contacts[0].geom);
        data->normal = NormalOf(contacts[0].geom);
    }
}

// Concerns a ball held by a fielder; a loose ball or one held by a goalie is not ignored. The ball
// is passed over when the carrier threw this power-up and its no-hit time runs, or when the ball
// is away from the carrier.
bool PhysicsPowerupBody::IgnoresHeldBall(const cBall* ball) const
{
    const cPlayer* holder = ball != nullptr ? ball->m_pOwner : nullptr;
    if (holder == nullptr || holder->m_eClassType != FIELDER)
        return false;
    const cFielder* fielder = static_cast<const cFielder*>(holder);
    return (NoHitTimeRuns() && fielder == m_pPowerupObject->m_pThrower) || fielder->IsBallAwayFromCarrier();
}

// The caller must have checked for PHYSICS_NPC, as the cast relies on it. PhysicsNPC::Contact
// makes the same villain test, so both sides of the pair agree.
ContactType PhysicsPowerupBody::ContactNPC(PhysicsObject* other)
{
    // The villain does not stop what it threw itself (no thrower) while the no-hit time runs.
    if (NoHitTimeRuns() && m_pPowerupObject->m_pThrower == nullptr &&
        static_cast<const PhysicsNPC*>(other)->mpVillain != nullptr)
        return NO_CONTACT;
    return TWO_WAY_CONTACT;
}

// ----- Pucks -----

PhysicsPuck::PhysicsPuck(float radius) : PhysicsPowerupBody(radius) {}

PhysicsPuck::~PhysicsPuck() {}

bool PhysicsPuck::SetContactInfo(dContact* contact, PhysicsObject* other, bool first)
{
    const GameTweaks& t = PowerupBase::Tweaks();
    // The ground has its own bounce setting, while the very low friction is the same for every
    // surface.
    const bool ground = other->GetObjectType() == PHYSICS_GROUND_PLANE;
    return SetSurface(contact, first, ground ? t.fPuckBounceGround : t.fPuckBounce, kPuckFriction);
}

void PhysicsPuck::PostUpdate()
{
    PhysicsPowerupBody::PostUpdate();
    zkVector3 v;
    GetLinearVelocity(&v);
    // Applied once per tick while the puck climbs, so a rise of 10 becomes 9, then 8.1. Falling is
    // left alone.
    if (GetPosition().z > kDampHeight && v.z > 0.0f) {
        v.z *= kDampFactor;
        SetLinearVelocity(v);
    }
}

ContactType PhysicsPuck::Contact(PhysicsObject* other, dContact* contacts, int count)
{
    // The helpers below use m_pPowerupObject and contacts[0] without checking them, so both must
    // be ruled out here.
    if (m_pPowerupObject == nullptr || count <= 0)
        return TWO_WAY_CONTACT;
    const int t = other->GetObjectType();
    switch (t) {
    case PHYSICS_SPHERE_BONE:
    case PHYSICS_CAPSULE_BONE:
        return ContactBone(other, contacts, count);
    case PHYSICS_AI_BALL:
        return ContactBall(other, contacts, count);
    case PHYSICS_PUCK:
    case PHYSICS_SLICK: {
        if (IsSameThrowerPass(other))
            return NO_CONTACT;
        const PowerupBase* them = static_cast<PhysicsPowerupBody*>(other)->m_pPowerupObject;
        // Triggers before the sizes are compared, so two power-ups can affect each other even when
        // the answer is to pass through.
        Trigger(other, PosOf(contacts[0].geom));
        if (them == nullptr)
            return TWO_WAY_CONTACT;
        // Pucks of equal size push each other and unequal ones pass through. Against a slick, only
        // a big slick is solid.
        if (t == PHYSICS_PUCK)
            return them->meSize != m_pPowerupObject->meSize ? NO_CONTACT : TWO_WAY_CONTACT;
        return them->meSize == POWERUP_SIZE_BIG ? TWO_WAY_CONTACT : NO_CONTACT;
    }
    case PHYSICS_NPC:
        return ContactNPC(other);
    default:
        return ContactStatic(other, contacts, count);
    }
}

// The order of the tests matters: the goalie and the thrower are settled first, then the trigger
// fires, and only then do size and type decide whether the puck goes on through.
ContactType PhysicsPuck::ContactBone(PhysicsObject* other, dContact* contacts, int count)
{
    cCharacter* owner = CharacterOfBody(other);
    if (owner == nullptr)
        return TWO_WAY_CONTACT;
    if (owner->m_eClassType == GOALIE)
        return Ricochet(other, contacts, count);
    if (owner->m_eClassType != FIELDER)
        return TWO_WAY_CONTACT;
    cFielder* fielder = static_cast<cFielder*>(owner);
    if (NoHitTimeRuns() && fielder == m_pPowerupObject->m_pThrower)
        return NO_CONTACT;
    // A frozen fielder deflects the puck without being triggered again. So does a fallen one,
    // unless he is being electrocuted or the puck is a freeze puck, which still takes effect on
    // him.
    const bool ricochet = fielder->IsFrozen() ||
                          (fielder->IsFallenDown(0.0f) && fielder->m_eActionState != ACTION_ELECTROCUTION &&
                           m_pPowerupObject->m_eType != POWERUP_FREEZE_PUCK);
    if (!ricochet)
        Trigger(other, PosOf(contacts[0].geom));
    // Comes after the trigger, so a big puck affects the fielder and still keeps its path. A
    // frozen fielder is passed too, without a trigger.
    if (m_pPowerupObject->meSize == POWERUP_SIZE_BIG)
        return NO_CONTACT;
    // This type also runs through fielders, but a frozen or invincible one is left to the last
    // line.
    if (m_pPowerupObject->m_eType == POWERUP_BARBO_PUCK && !fielder->IsFrozen() && !fielder->IsInvincible())
        return NO_CONTACT;
    return ricochet ? Ricochet(other, contacts, count) : TWO_WAY_CONTACT;
}

ContactType PhysicsPuck::ContactBall(PhysicsObject* other, dContact* contacts, int count)
{
    cBall* ball = BallOf(other);
    const bool barbo = m_pPowerupObject->m_eType == POWERUP_BARBO_PUCK;
    cPlayer* holder = ball != nullptr ? ball->m_pOwner : nullptr;
    if (IgnoresHeldBall(ball))
        return NO_CONTACT;
    if (holder != nullptr && holder->m_eClassType == FIELDER) {
        Trigger(other, PosOf(contacts[0].geom));
        return barbo ? ONE_WAY_CONTACT_OTHER : TWO_WAY_CONTACT;
    }
    // The holder is not a fielder here: the puck glances off without a trigger, or ploughs on if
    // it is the barbo type.
    if (holder != nullptr)
        return barbo ? ONE_WAY_CONTACT_OTHER : Ricochet(other, contacts, count);
    // A loose ball on a shoot-to-score shot must not be disturbed, so the puck gives way. It is
    // flagged rather than deleted because the collision pass is still using its body.
    if (ShootToScoreInFlight(ball)) {
        m_pPowerupObject->m_bShouldDestroy = true;
        return NO_CONTACT;
    }
    Trigger(other, PosOf(contacts[0].geom));
    return m_pPowerupObject->meSize == POWERUP_SIZE_SMALL ? TWO_WAY_CONTACT : ONE_WAY_CONTACT_OTHER;
}

// Gives the back of the net as a positive distance from the centre, to be compared with |x|. A
// mesh spanning -58 to -55 gives 58.
float PhysicsPuck::NetBackX(float x)
{
    const PhysicsNet* net = x > 0.0f ? PhysicsNet::spPhysNetPositiveX : PhysicsNet::spPhysNetNegativeX;
    // The mesh extents count only once they span something; until then the goal line plus the net
    // depth is used.
    if (net != nullptr && net->mpNetMesh != nullptr && net->mpNetMesh->mfMaxX > net->mpNetMesh->mfMinX)
        return std::fabs(x > 0.0f ? net->mpNetMesh->mfMaxX : net->mpNetMesh->mfMinX);
    return cField::GetGoalLineX(1) + PhysicsNet::sfPhysicsNetDepth;
}

ContactType PhysicsPuck::ContactStatic(PhysicsObject* other, dContact* contacts, int count)
{
    // Done before the net tests, so the support flag and landing event are recorded even when the
    // answer is to pass through.
    if (other->GetObjectType() == PHYSICS_GROUND_PLANE)
        GroundContact(contacts, count);
    const zkVector3 P = GetPosition();
    const float r = GetRadius();
    const float halfWidth = 0.5f * cNet::m_fNetWidth;
    const float height = cNet::m_fNetHeight;
    if (mbIsInNet) {
        // Once in the net, the puck ends when it nears a side, the back or the top. With a half
        // width of 3 and a radius of 0.5, |y| above 2.5 is enough.
        if (std::fabs(P.y) > halfWidth - r || std::fabs(P.x) > NetBackX(P.x) - 2.0f * r ||
            std::fabs(P.z) > height - r) {
            m_pPowerupObject->m_bShouldDestroy = true;
            return NO_CONTACT;
        }
    }
    // The whole puck fits the goal mouth and has reached the line, so the contact is dropped and
    // it can fly in. Later contacts then take the branch above.
    if (std::fabs(P.y) < halfWidth - r && std::fabs(P.x) > cField::GetGoalLineX(1) - r && std::fabs(P.z) < height - r) {
        mbIsInNet = true;
        return NO_CONTACT;
    }
    if (TouchesUpright(this, contacts, count)) {
        // An upright surface ends a puck whose active time is not running; one that is still
        // active bounces off.
        if (!Runs(m_pPowerupObject->mtActiveTimer)) {
            m_pPowerupObject->m_bShouldDestroy = true;
            return TWO_WAY_CONTACT;
        }
        return Ricochet(other, contacts, count);
    }
    return TWO_WAY_CONTACT;
}

ContactType PhysicsPuck::Ricochet(PhysicsObject* other, dContact* contacts, int count)
{
    // The target is dropped, so the puck does not keep a mark it has been knocked away from.
    m_pPowerupObject->m_pTarget = nullptr;
    if (EmissionController* e = EmissionManager::Create(fxGetGroup("puck_ricochet"), 0)) {
        zkVector3 v;
        // Contacts are handled before the step is solved, so the effect gets the velocity the puck
        // arrived with.
        GetLinearVelocity(&v);
        e->SetPosition(GetPosition());
        e->SetDirection(Vec(0.0f, 0.0f, 1.0f));
        e->SetVelocity(v);
    }
    // Ricochets off goalies, fielders and the ball come here as well, and they post no wall event.
    if (other->GetObjectType() == PHYSICS_WALL)
        PostWallEvent(contacts, count);
    return TWO_WAY_CONTACT;
}

// ----- Slicks and bombs -----

PhysicsSlick::PhysicsSlick(float radius) : PhysicsPowerupBody(radius) {}

PhysicsSlick::~PhysicsSlick() {}

bool PhysicsSlick::SetContactInfo(dContact* contact, PhysicsObject* other, bool first)
{
    const bool ground = other->GetObjectType() == PHYSICS_GROUND_PLANE;
    // Shares the puck's ground bounce setting; off anything else a slick barely bounces.
    return SetSurface(contact, first, ground ? PowerupBase::Tweaks().fPuckBounceGround : kSlickBounceOther,
                      kSlickFriction);
}

void PhysicsSlick::PreUpdate()
{
    PhysicsPowerupBody::PreUpdate();
    if (m_Body == nullptr)
        return;
    zkVector3 v;
    GetLinearVelocity(&v);
    const float speedSq = Dot(v, v);
    const bool slick = m_pPowerupObject != nullptr && m_pPowerupObject->m_eType == POWERUP_SLICK;
    // On the ground everything of this class is slowed. In the air it applies just to the slick
    // type above 15 m/s, so thrown bombs keep their arc.
    if (!m_bIsSupportedByGround && !(slick && speedSq > kSlickAirSpeed * kSlickAirSpeed))
        return;
    // Stops the body outright at low speed. The force below does not shrink with speed, so it
    // could push a slow body backwards, and at zero speed the division would fail.
    if (speedSq <= kStopSpeedSq) {
        SetLinearVelocity(Vec(0.0f, 0.0f, 0.0f));
        return;
    }
    // The force has a fixed size and points against the motion: with v = (3, 4, 0) and a
    // resistance of 10 it is (-6, -8, 0).
    AddForceAtCentreOfMass(Scale(v, -PowerupBase::Tweaks().fSlickResistance / std::sqrt(speedSq)));
}

ContactType PhysicsSlick::Contact(PhysicsObject* other, dContact* contacts, int count)
{
    if (m_pPowerupObject == nullptr || count <= 0)
        return TWO_WAY_CONTACT;
    const int t = other->GetObjectType();
    switch (t) {
    case PHYSICS_SPHERE_BONE:
    case PHYSICS_CAPSULE_BONE: {
        cCharacter* owner = CharacterOfBody(other);
        // Goalies and other characters are solid to a slick and do not set it off.
        if (owner == nullptr || owner->m_eClassType != FIELDER)
            return TWO_WAY_CONTACT;
        if (NoHitTimeRuns() && owner == m_pPowerupObject->m_pThrower)
            return NO_CONTACT;
        Trigger(other, PosOf(contacts[0].geom));
        return NO_CONTACT; // the fielder runs through
    }
    case PHYSICS_AI_BALL: {
        cBall* ball = BallOf(other);
        if (IgnoresHeldBall(ball))
            return NO_CONTACT;
        // The same rule as for pucks: the shot goes on and the slick is flagged for removal.
        if (ShootToScoreInFlight(ball)) {
            m_pPowerupObject->m_bShouldDestroy = true;
            return NO_CONTACT;
        }
        Trigger(other, PosOf(contacts[0].geom));
        return TWO_WAY_CONTACT;
    }
    case PHYSICS_PUCK:
    case PHYSICS_SLICK:
        if (IsSameThrowerPass(other))
            return NO_CONTACT;
        // Both power-ups get their effect, yet neither is pushed by this side's answer.
        Trigger(other, PosOf(contacts[0].geom));
        return NO_CONTACT;
    case PHYSICS_NPC:
        return ContactNPC(other);
    default:
        break;
    }
    if (t == PHYSICS_GROUND_PLANE) {
        // Triggers just for a contact that supports the body, at that contact's point and not the
        // first in the list.
        if (const dContactGeom* g = GroundContact(contacts, count))
            Trigger(other, PosOf(*g));
    }
    if (t == PHYSICS_WALL && TouchesUpright(this, contacts, count)) {
        zkVector3 v;
        GetLinearVelocity(&v);
        // Above 1 m/s only, so a slick lying against a wall does not post an event on every tick.
        if (Dot(v, v) > kWallEventSpeedSq)
            PostWallEvent(contacts, count);
    }
    return TWO_WAY_CONTACT;
}

// ----- Stadium characters -----

PhysicsNPC::PhysicsNPC(float radius) : PhysicsSphere(g_CollisionSpace, nullptr, radius)
{
    // The category fills the low eight bits, so masks such as the power-ups' 0xEF match it, while
    // the mask of 0 asks for no meetings of its own.
    SetCategory(kNPCCategory);
    SetCollide(0);
}

PhysicsNPC::~PhysicsNPC() {}

bool PhysicsNPC::SetContactInfo(dContact* contact, PhysicsObject*, bool first)
{
    return SetSurface(contact, first, kNPCBounce, kNPCFriction);
}

// Without a biter every fielder qualifies. With one, the fielder must be on the target's team, and
// nobody qualifies while there is no target.
bool PhysicsNPC::TriggersOn(const cPlayer* player) const
{
    if (player == nullptr || player->m_eClassType != FIELDER)
        return false;
    if (mpBiter == nullptr)
        return true;
    // The chained biter only bites the team it is chasing.
    const cFielder* target = mpBiter->GetTarget();
    return target != nullptr && target->m_pTeam == player->m_pTeam;
}

ContactType PhysicsNPC::Contact(PhysicsObject* other, dContact* contacts, int count)
{
    if (count <= 0)
        return NO_CONTACT;
    switch (other->GetObjectType()) {
    case PHYSICS_COLUMN:
    case PHYSICS_SPHERE_BONE:
    case PHYSICS_CAPSULE_BONE: {
        cCharacter* c = CharacterOfBody(other);
        const bool biter = mpBiter != nullptr;
        if (c != nullptr && c->m_eClassType == FIELDER && (!biter || TriggersOn(static_cast<cPlayer*>(c))))
            Trigger(other, contacts, count);
        // Characters are never blocked by the sphere; the trigger is the whole effect.
        return NO_CONTACT;
    }
    case PHYSICS_AI_BALL: {
        cBall* ball = BallOf(other);
        if (ball == nullptr)
            return NO_CONTACT;
        // Cleared before the ownership and shot tests, so a touch ends the ball's damage even when
        // nothing else happens to it.
        ball->mbCanDamage = false;
        ball->mpDamageTarget = nullptr;
        if (ball->m_pOwner != nullptr) {
            const bool biter = mpBiter != nullptr;
            // A carried ball counts as touching its holder, and just for the biter; other stadium
            // characters leave it alone.
            if (biter && TriggersOn(ball->m_pOwner))
                Trigger(other, contacts, count);
            return NO_CONTACT;
        }
        if (ShootToScoreInFlight(ball))
            return NO_CONTACT;
        Trigger(other, contacts, count);
        // The hit ends the spin curve of the shot, so the ball leaves without further sideways
        // pull.
        if (ball->m_pPhysicsBall != nullptr)
            ball->m_pPhysicsBall->m_bUseMagnusEffect = false;
        // The cached predictions follow the path from before the hit and would mislead their
        // readers if they were kept.
        FakeBallWorld::InvalidateBallCache();
        return ONE_WAY_CONTACT_OTHER;
    }
    case PHYSICS_PUCK:
    case PHYSICS_SLICK: {
        const PowerupBase* p = static_cast<const PhysicsPowerupBody*>(other)->m_pPowerupObject;
        // The counterpart of PhysicsPowerupBody::ContactNPC: a villain's own fresh throw neither
        // triggers nor touches it.
        if (p != nullptr && Runs(p->mtNoHitTimer) && p->m_pThrower == nullptr && mpVillain != nullptr)
            return NO_CONTACT;
        Trigger(other, contacts, count);
        return NO_CONTACT;
    }
    default:
        return NO_CONTACT;
    }
}

void PhysicsNPC::Trigger(PhysicsObject* other, const dContact* contacts, int count)
{
    // The count is checked because the position is taken from the first contact.
    if (mpTriggerCallbackFunc != nullptr && count > 0)
        mpTriggerCallbackFunc(this, other, PosOf(contacts[0].geom));
}
