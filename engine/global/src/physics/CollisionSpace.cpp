// Collision spaces.
#include "engine/global/src/physics/CollisionSpace.h"

#include "engine/global/src/physics/PhysicsObject.h"
#include "engine/global/src/physics/PhysicsWorld.h"
#include "engine/ode/build/odeExt.h"

CollisionSpace::CollisionSpace(PhysicsWorld* world) : m_MyWorld(world)
{
    // The base constructor runs before a derived one, so the library is initialised by the time
    // the space is created.
    odeInitialise();
    if (world != nullptr)
        world->AddCollisionSpace(this);
}

CollisionSpace::~CollisionSpace()
{
    if (m_MyWorld != nullptr)
        m_MyWorld->RemoveCollisionSpace(this);
    if (m_Space != nullptr)
        dSpaceDestroy(m_Space);
}

void CollisionSpace::PreCollide()
{
    // The count is read again on each pass, so the bound follows any change PreCollide makes to
    // the space.
    for (int i = 0; i < dSpaceGetNumGeoms(m_Space); ++i) {
        const dGeomID g = dSpaceGetGeom(m_Space, i);
        if (dGeomGetClass(g) == dRayClass)
            continue;
        if (PhysicsObject* object = static_cast<PhysicsObject*>(dGeomGetData(g)))
            CallPreCollide(object);
    }
}

void CollisionSpace::CallPreCollide(PhysicsObject* object)
{
    object->PreCollide();
}

void CollisionSpace::DoCollide(void* data, dNearCallback* callback)
{
    odeSpaceCollide(m_Space, data, callback);
}

SimpleCollisionSpace::SimpleCollisionSpace(PhysicsWorld* world) : CollisionSpace(world)
{
    m_Space = dSimpleSpaceCreate(nullptr);
    // Cleanup mode makes dSpaceDestroy in the base destructor destroy the geometries still in the
    // space as well.
    dSpaceSetCleanup(m_Space, 1);
}
