// Ray casts.
#include "engine/global/src/physics/RayCollider.h"

#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/ode/build/odeExt.h"

namespace {

constexpr int kMaxRayContacts = 4;

struct RayCast {
    dContactGeom contacts[kMaxRayContacts];
    int count = 0;
};

// The library may hand over the pair in either order. The ray is put first so that the normals of
// all contacts have the same sense.
void RayNear(void* data, dGeomID a, dGeomID b)
{
    RayCast& cast = *static_cast<RayCast*>(data);
    const bool rayFirst = dGeomGetClass(a) == dRayClass;
    const dGeomID ray = rayFirst ? a : b;
    const dGeomID other = rayFirst ? b : a;
    // Once the array is full, further geometries are not tested, so the nearest hit is chosen
    // among the first four contacts found. This also keeps a request for zero contacts from
    // reaching dCollide.
    if (cast.count >= kMaxRayContacts)
        return;
    cast.count += dCollide(ray, other, kMaxRayContacts - cast.count, &cast.contacts[cast.count], sizeof(dContactGeom));
}

} // namespace

RayCollider::RayCollider(float length, const zkVector3& origin, const zkVector3& direction)
{
    odeInitialise();
    m_RayGeom = dCreateRay(nullptr, length);
    dGeomRaySet(m_RayGeom, origin.x, origin.y, origin.z, direction.x, direction.y, direction.z);
    dGeomSetData(m_RayGeom, nullptr);
    // With no category of its own, the ray meets a geometry only through that geometry's category
    // bits; shapes with the default 0x02 are hit.
    dGeomSetCollideBits(m_RayGeom, 0x06);
    dGeomSetCategoryBits(m_RayGeom, 0);
}

RayCollider::~RayCollider()
{
    dGeomDestroy(m_RayGeom);
}

bool RayCollider::DoCollide(CollisionSpace* space)
{
    // The library tests the ray against each geometry of the space under the category and collide bits.
    RayCast cast;
    if (space == nullptr || space->m_Space == nullptr)
        return m_Valid = false;
    // A library space is itself a geometry, which makes the cast valid.
    dSpaceCollide2(m_RayGeom, reinterpret_cast<dGeomID>(space->m_Space), &cast, RayNear);
    m_Valid = cast.count > 0;
    if (!m_Valid)
        return false;
    int nearest = 0;
    // For a ray, depth is the distance from its origin. Depths 5, 2, 2 choose index 1.
    for (int i = 1; i < cast.count; ++i)
        if (cast.contacts[i].depth < cast.contacts[nearest].depth)
            nearest = i;
    const dContactGeom& c = cast.contacts[nearest];
    m_ContactPoint.Set(static_cast<f32>(c.pos[0]), static_cast<f32>(c.pos[1]), static_cast<f32>(c.pos[2]));
    m_ContactNormal.Set(static_cast<f32>(c.normal[0]), static_cast<f32>(c.normal[1]), static_cast<f32>(c.normal[2]));
    m_ContactDistance = static_cast<f32>(c.depth);
    const dGeomID hit = c.g1 == m_RayGeom ? c.g2 : c.g1;
    // This is null when the geometry carries no user data, even though the cast counts as a hit.
    m_ContactObject = static_cast<PhysicsObject*>(dGeomGetData(hit));
    return true;
}
