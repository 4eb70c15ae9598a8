// Collision spaces: a library space registered with its world, and the pre-collide pass over its geometries.
#pragma once

#include "engine/global/src/core/zkMemory.h"

#include <ode/ode.h>

class PhysicsWorld;
class PhysicsObject;

class CollisionSpace {
public:
    // Registers the space at the head of the world's list (a derived class makes the library space).
    explicit CollisionSpace(PhysicsWorld* world);
    // Destroys the library space with every geometry still in it, and leaves the world's list.
    virtual ~CollisionSpace();
    CollisionSpace(const CollisionSpace&) = delete;
    CollisionSpace& operator=(const CollisionSpace&) = delete;
    // Lives in a zkMalloc block.
    static void* operator new(size_t size) { return zkMalloc(size, 8, false); }
    static void operator delete(void* p) { zkFree(p); }

    void PreUpdate() {}
    // Every geometry's object except rays, by index, gets PreCollide.
    void PreCollide();
    static void CallPreCollide(PhysicsObject* object);
    // The library's collision of this space; bodies and geometries destroyed meanwhile are freed afterwards.
    void DoCollide(void* data, dNearCallback* callback);

    dSpaceID m_Space = nullptr;
    CollisionSpace* m_Next = nullptr;
    PhysicsWorld* m_MyWorld = nullptr;
};

// Every pair tested; outside any parent space.
class SimpleCollisionSpace : public CollisionSpace {
public:
    explicit SimpleCollisionSpace(PhysicsWorld* world);
};
