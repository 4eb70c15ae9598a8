// The wrapper of every rigid body and collision geometry: one optional body, one optional geometry, an optional
// parent (when a component of a composite), the object's own gravity and position and velocity caches. Game
// bodies derive from the shape classes and override the contact and update operations.
#pragma once

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/math/math.h"

#include <ode/ode.h>

class PhysicsWorld;

enum CoordinateType { WORLD_COORDINATES = 0, RELATIVE_TO_PARENT = 1 };

// A contact routine's answer: which of the pair the contact joints push (a two-bit mask).
enum ContactType { NO_CONTACT = 0, ONE_WAY_CONTACT_THIS = 1, ONE_WAY_CONTACT_OTHER = 2, TWO_WAY_CONTACT = 3 };

// GetObjectType numbers.
enum PhysicsObjectType {
    PHYSICS_BOX = 1,
    PHYSICS_CAPSULE = 2,
    PHYSICS_COLUMN = 4,
    PHYSICS_ROUNDED_CORNER = 5,
    PHYSICS_PLANE = 6,
    PHYSICS_FINITE_PLANE = 7,
    PHYSICS_CHARACTER = 8,
    PHYSICS_COMPOSITE = 9,
    PHYSICS_SPHERE = 10,
    PHYSICS_SPHERE_BONE = 13,
    PHYSICS_CAPSULE_BONE = 14,
    PHYSICS_AI_BALL = 15,
    PHYSICS_FAKE_BALL = 16,
    PHYSICS_GROUND_PLANE = 17,
    PHYSICS_PUCK = 19,
    PHYSICS_SLICK = 20,
    PHYSICS_WALL = 25,
    PHYSICS_NPC = 26,
    PHYSICS_NET = 27,
    PHYSICS_SIDELINE_FRAGMENT = 28,
};

class PhysicsObject {
public:
    // With a world: a body in it, its user data this object, the library's world gravity off for it.
    explicit PhysicsObject(PhysicsWorld* world);
    // Destroys the body, then the geometry, where present.
    virtual ~PhysicsObject();
    PhysicsObject(const PhysicsObject&) = delete;
    // Objects live in zkMalloc blocks and are deleted through the virtual destructor.
    static void* operator new(size_t size) { return zkMalloc(size, 8, false); }
    static void operator delete(void* p) { zkFree(p); }
    PhysicsObject& operator=(const PhysicsObject&) = delete;

    virtual int GetObjectType() const = 0;
    // Fills (first) or amends the surface of a colliding pair's first contact; false vetoes the pair. The base
    // defers to its parent, else writes the default surface when first.
    virtual bool SetContactInfo(dContact* contact, PhysicsObject* other, bool first);
    // Base: its own gravity as a force (with a body and no parent), then CheckForNaN.
    virtual void PreUpdate();
    // Base: CheckForNaN.
    virtual void PostUpdate();
    virtual void PreCollide() {}
    // Which of the pair the contacts push. The three-argument form asks the four-argument one with no sub-object;
    // the base's four-argument form defers to its parent (naming this object as the component hit), else
    // TWO_WAY_CONTACT.
    virtual ContactType Contact(PhysicsObject* other, dContact* contacts, int count);
    virtual ContactType Contact(PhysicsObject* other, dContact* contacts, int count, PhysicsObject* subObject);

    // Destroys the body for good and detaches the geometry from it.
    void MakeStatic();
    // Rescales the body's mass to `total`, keeping its distribution (nothing without a body).
    void SetMass(float total);
    // Takes the geometry out of its space and off the body and disables the body; returns the space it was in.
    dSpaceID Disconnect();
    // Puts the geometry into `space`, onto the body, and enables the body.
    void Reconnect(dSpaceID space);
    void EnableCollisions();
    void DisableCollisions();
    void SetCategory(u32 bits);
    void SetCollide(u32 bits);
    // Category and collide bits both 0x02.
    void SetDefaultCollideBits();
    // Bounce and soft CFM: mu 0.9, bounce 0.2 above 0.1 m/s, soft CFM 0.0001.
    static void SetDefaultContactInfo(dContact* contact);

    void ZeroForceAccumulators();
    void AddForceAtCentreOfMass(const zkVector3& force);

    // World position: the geometry's (else the body's) position, carried through the parents' transforms.
    void GetPosition(zkVector3* out) const;
    zkVector3& GetPosition();
    void SetPosition(const zkVector3& position, CoordinateType type);
    // World rotation, zero translation.
    void GetRotation(zkMatrix4* out) const;
    // On the geometry, else the body.
    void SetRotation(const zkMatrix4& m);
    void SetRotation(const zkMatrix3& m);
    void SetWorldMatrix(const zkMatrix4& m);
    // Velocities of the topmost ancestor's body; zero when that has no body.
    void GetLinearVelocity(zkVector3* out) const;
    zkVector3& GetLinearVelocity();
    void GetAngularVelocity(zkVector3* out) const;
    // Set on this object's own body (nothing without one).
    void SetLinearVelocity(const zkVector3& v);
    void SetAngularVelocity(const zkVector3& v);
    // Becomes a copy of `other`'s position, rotation, velocities, gravity and (with a body) total mass. An
    // `other` without a body is reported and nothing changes.
    void CloneObject(const PhysicsObject& other);
    // Reads the accumulators and refreshes the position and velocity caches.
    void CheckForNaN();

    static float DefaultGravity; // m/s², along world z
    // Told of every object as its destruction begins, while it is still whole: whoever keeps pointers to objects
    // beyond their owners' reach (the sounds that follow a body) lets go of it there. One listener; null for none.
    using DestroyListener = void (*)(const PhysicsObject* object);
    static DestroyListener sDestroyListener;

    dBodyID m_Body = nullptr;
    dGeomID m_Geom = nullptr;
    PhysicsObject* m_Parent = nullptr;
    float m_Gravity;
    zkVector3 m_PositionCache = {};
    zkVector3 m_LinearVelocityCache = {};

protected:
    // Hands the geometry to this object: user data, and the body when there is one.
    void AdoptGeom(dGeomID geom);

private:
    void SetLibraryRotation(const dMatrix3 R);
};

// Rotation conversions: a zkMatrix4 (row vectors) is the transpose of the library's 3x3 rotation.
void ConvertDMat3ToZKMat4(zkMatrix4& out, const dReal* R);
void ConvertZKMat4ToDMat3(dMatrix3 out, const zkMatrix4& m);
void ConvertZKMat3ToDMat3(dMatrix3 out, const zkMatrix3& m);
