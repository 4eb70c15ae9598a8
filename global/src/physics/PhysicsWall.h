// The field's static planes: the ground and the boundary walls.
#pragma once

#include "engine/global/src/physics/PhysicsShapes.h"

// The plane z = 0, facing up.
class PhysicsGroundPlane : public PhysicsPlane {
public:
    explicit PhysicsGroundPlane(CollisionSpace* space) : PhysicsPlane(space, 0.0f, 0.0f, 1.0f, 0.0f) {}
    int GetObjectType() const override { return PHYSICS_GROUND_PLANE; }
};

// The vertical plane a·x + b·y = -d, facing (a, b).
class PhysicsWall : public PhysicsPlane {
public:
    PhysicsWall(CollisionSpace* space, float a, float b, float d) : PhysicsPlane(space, a, b, 0.0f, -d) {}
    int GetObjectType() const override { return PHYSICS_WALL; }
};
