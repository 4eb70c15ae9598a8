// Transforms and composite objects.
#include "engine/global/src/physics/PhysicsComposite.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/ode/build/odeExt.h"

// The library marks its transform class deprecated; it is still the way to offset a geometry on a body.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

PhysicsTransform::PhysicsTransform() : PhysicsObject(nullptr)
{
    odeInitialise();
    AdoptGeom(dCreateGeomTransform(nullptr));
    // With info mode 1, contacts report the transform geometry rather than the one inside. Cleanup
    // 0 keeps the library from destroying the inner geometry, which the held object owns.
    dGeomTransformSetInfo(m_Geom, 1);
    dGeomTransformSetCleanup(m_Geom, 0);
}

PhysicsTransform::~PhysicsTransform()
{
    // Detached first, so the transform geometry keeps no pointer to a geometry that the delete
    // destroys.
    dGeomTransformSetGeom(m_Geom, nullptr);
    delete m_SubObject;
}

void PhysicsTransform::Attach(PhysicsObject* subObject, PhysicsObject* parent)
{
    if (m_SubObject != nullptr || subObject == nullptr || subObject->m_Geom == nullptr)
        return;
    if (parent != nullptr)
        m_Body = parent->m_Body;
    // Code that reads the geometry's data thus reaches the held object instead of this wrapper.
    dGeomSetData(m_Geom, subObject);
    dGeomSetCategoryBits(m_Geom, dGeomGetCategoryBits(subObject->m_Geom));
    dGeomSetCollideBits(m_Geom, dGeomGetCollideBits(subObject->m_Geom));
    // The library wants an encapsulated geometry in no space and on no body, so Disconnect must
    // precede dGeomTransformSetGeom.
    const dSpaceID space = subObject->Disconnect();
    dGeomTransformSetGeom(m_Geom, subObject->m_Geom);
    dGeomEnable(m_Geom);
    if (space != nullptr)
        dSpaceAdd(space, m_Geom);
    // Without a parent m_Body is null here, and the transform stays fixed in the world.
    dGeomSetBody(m_Geom, m_Body);
    subObject->m_Parent = parent;
    m_SubObject = subObject;
}

void PhysicsTransform::Release()
{
    if (m_SubObject == nullptr)
        return;
    PhysicsObject* sub = m_SubObject;
    // Cleared first, so that SetPosition below writes world coordinates without converting them to
    // the old parent's frame.
    sub->m_Parent = nullptr;
    zkVector3 at;
    GetPosition(&at);
    zkMatrix4 rotation;
    GetRotation(&rotation);
    // Points at the geometry's live pose, so the offset is copied out before Reconnect can bind
    // the geometry to its own body and replace that pose.
    const dReal* local = dGeomGetPosition(sub->m_Geom);
    zkVector3 offset = {{{static_cast<f32>(local[0]), static_cast<f32>(local[1]), static_cast<f32>(local[2])}}};
    const dSpaceID space = dGeomGetSpace(m_Geom);
    if (space != nullptr)
        dSpaceRemove(space, m_Geom);
    dGeomSetBody(m_Geom, nullptr);
    // The body belongs to the parent; a pointer left here would make ~PhysicsObject destroy it.
    m_Body = nullptr;
    dGeomTransformSetGeom(m_Geom, nullptr);
    sub->Reconnect(space);
    zkMultDirVectorMatrix(offset, offset, rotation);
    zkVecAdd(at, at, offset);
    sub->SetPosition(at, WORLD_COORDINATES);
    const zkVector3 zero = {};
    sub->SetLinearVelocity(zero);
    sub->SetAngularVelocity(zero);
    sub->ZeroForceAccumulators();
    m_SubObject = nullptr;
    // An empty transform stays out of collision until Attach enables it again.
    dGeomDisable(m_Geom);
}

void PhysicsTransform::SetSubObjectTransform(const zkMatrix4& m, CoordinateType type)
{
    if (m_SubObject == nullptr)
        return;
    // The type affects the position alone; the rotation is written as given, relative to the
    // transform.
    m_SubObject->SetRotation(m);
    m_SubObject->SetPosition(m.GetTranslation(), type);
}

void PhysicsTransform::SetSubObjectPosition(const zkVector3& v, CoordinateType type)
{
    if (m_SubObject != nullptr)
        m_SubObject->SetPosition(v, type);
}

PhysicsCompositeObject::PhysicsCompositeObject(PhysicsWorld* world) : PhysicsObject(world) {}

PhysicsCompositeObject::~PhysicsCompositeObject()
{
    for (PhysicsTransform* t : m_Components) {
        t->m_Body = nullptr; // the body is the composite's
        delete t;
    }
    m_Components.clear();
}

int PhysicsCompositeObject::AddObject(PhysicsObject* part)
{
    // Drops the part's own body, since the composite's body moves it from now on.
    part->MakeStatic();
    PhysicsTransform* t = new PhysicsTransform;
    t->Attach(part, this);
    m_Components.push_back(t);
    // Has to stay equal to the size of m_Components, because AdjustTransform checks its index
    // against this count.
    return numComponents++;
}

void PhysicsCompositeObject::AdjustTransform(int index, const zkMatrix4& m)
{
    if (index < 0 || index >= numComponents) {
        zkPrintf("Error: composite physics object has %d parts, no part %d to place\n", numComponents, index);
        return;
    }
    m_Components[static_cast<size_t>(index)]->SetSubObjectTransform(m, RELATIVE_TO_PARENT);
}
