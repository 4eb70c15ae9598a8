// A physics world: one library world, the joint group of one step's contacts, the world's collision spaces and
// the passes of a step (pre-collide, collision with the contact rules, pre-update, the world step, post-update).
#pragma once

#include "engine/global/src/core/zkMemory.h"

#include <ode/ode.h>

class CollisionSpace;

class PhysicsWorld {
public:
    PhysicsWorld();
    // Destroys the contact group, then the library world with any bodies and joints left in it. Spaces are the
    // caller's; objects in them go before the spaces, spaces before the world.
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    // Lives in a zkMalloc block.
    static void* operator new(size_t size) { return zkMalloc(size, 8, false); }
    static void operator delete(void* p) { zkFree(p); }

    // Puts the space at the head of the list (newest first).
    void AddCollisionSpace(CollisionSpace* space);
    void RemoveCollisionSpace(CollisionSpace* space);
    void SetERP(float erp);
    void SetCFM(float cfm);

    // The bodies' objects get PreCollide (newest body first), then every space's geometries' objects; then
    // every space collides through SpaceCollideCallback.
    void Collide();
    // Every body's object gets PreUpdate, newest body first.
    void PreUpdate();
    // One quick step of `dt`; the accumulators are cleared afterwards only with clearAccumulators. The step's
    // contact joints are destroyed.
    void Update(float dt, bool clearAccumulators);
    void PostUpdate();

    // The near callback: contact surfaces from both objects, at most kMaxContacts contacts, joints by the
    // objects' answers. `data` is the world.
    static void SpaceCollideCallback(void* data, dGeomID g1, dGeomID g2);

    static constexpr int kMaxContacts = 20;

    dWorldID m_World = nullptr;
    dJointGroupID m_ContactGroup = nullptr;
    CollisionSpace* m_SpaceList = nullptr;
    // Contacts dropped this step for non-finite data or a zero normal (reported once per step).
    int mDroppedContacts = 0;
};
