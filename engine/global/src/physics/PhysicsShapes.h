// The shape classes: each wraps one geometry (in a collision space, or none when the space is null) and, for the
// dynamic ones given a world, a body with a mass of the shape. Every shape starts with the default collide bits.
#pragma once

#include "engine/global/src/physics/PhysicsObject.h"
#include "engine/ode/build/odeExt.h"

class CollisionSpace;

class PhysicsSphere : public PhysicsObject {
public:
    // With a world: a body of total mass 1.
    PhysicsSphere(CollisionSpace* space, PhysicsWorld* world, float radius);
    int GetObjectType() const override { return PHYSICS_SPHERE; }
    // The geometry's radius; the mass is left as it is.
    void SetRadius(float radius);
    float GetRadius() const;
};

class PhysicsBox : public PhysicsObject {
public:
    // With a world: a body of density 1 (total mass = the volume).
    PhysicsBox(CollisionSpace* space, PhysicsWorld* world, float x, float y, float z);
    int GetObjectType() const override { return PHYSICS_BOX; }
    // Replaces the mass with a box of this density and the geometry's sides.
    void SetDensity(float density);
};

// A capsule along its local z.
class PhysicsCapsule : public PhysicsObject {
public:
    PhysicsCapsule(CollisionSpace* space, PhysicsWorld* world, float radius, float length);
    int GetObjectType() const override { return PHYSICS_CAPSULE; }
};

// A character's upright column: infinite along z; with a world, a body (never auto-disabled) that its character
// joint keeps upright and off vertical motion.
class PhysicsColumn : public PhysicsObject {
public:
    PhysicsColumn(CollisionSpace* space, PhysicsWorld* world, float radius);
    ~PhysicsColumn() override;
    int GetObjectType() const override { return PHYSICS_COLUMN; }
    void GetRadius(float* radius) const;

    dJointCharacterID m_CharMoveJoint = nullptr;
};

// The static plane a·x + b·y + c·z = d.
class PhysicsPlane : public PhysicsObject {
public:
    PhysicsPlane(CollisionSpace* space, float a, float b, float c, float d);
    int GetObjectType() const override { return PHYSICS_PLANE; }
};

// A static concave quarter-circle wall about (centre, 0) facing the quadrant given by the two flags.
class PhysicsRoundedCorner : public PhysicsObject {
public:
    PhysicsRoundedCorner(CollisionSpace* space, const zkVector2& centre, float radius, bool positiveX, bool positiveY);
    int GetObjectType() const override { return PHYSICS_ROUNDED_CORNER; }
};

// A static plane piece: half-extents are the axes' lengths, the normal x axis × y axis. The caller's axes are
// normalised in place.
class PhysicsFinitePlane : public PhysicsObject {
public:
    PhysicsFinitePlane(CollisionSpace* space, const zkVector3& centre, zkVector3& xAxis, zkVector3& yAxis,
                       bool oneSided, float errorCorrectionDepth);
    int GetObjectType() const override { return PHYSICS_FINITE_PLANE; }

    float xMin, xMax, yMin, yMax;
    float mErrorCorrectionDepth;
};
