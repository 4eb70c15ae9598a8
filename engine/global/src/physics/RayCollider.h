// A single ray cast into a collision space; keeps the nearest hit of the last cast.
#pragma once

#include "engine/global/src/math/math.h"

#include <ode/ode.h>

class CollisionSpace;
class PhysicsObject;

class RayCollider {
public:
    // A ray of `length` from `origin` along `direction`, in no space; it meets categories 0x02 and 0x04.
    RayCollider(float length, const zkVector3& origin, const zkVector3& direction);
    virtual ~RayCollider();
    RayCollider(const RayCollider&) = delete;
    RayCollider& operator=(const RayCollider&) = delete;

    // Casts the ray (at most four contacts); true when it hit. The nearest contact (the first of equal depths)
    // fills the fields below; a miss leaves them as they were.
    virtual bool DoCollide(CollisionSpace* space);

    dGeomID m_RayGeom = nullptr;
    PhysicsObject* m_ContactObject = nullptr;
    zkVector3 m_ContactPoint = {};
    zkVector3 m_ContactNormal = {};
    float m_ContactDistance = 0.0f; // from the ray's origin
    bool m_Valid = false;
};
