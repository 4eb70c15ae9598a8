// The shape classes' geometries and masses.
#include "engine/global/src/physics/PhysicsShapes.h"

#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/global/src/physics/PhysicsWorld.h"

#include <cmath>

namespace {

// A null CollisionSpace gives a null library space, which creates the geometry in no space at all.
dSpaceID SpaceOf(CollisionSpace* space)
{
    return space != nullptr ? space->m_Space : nullptr;
}

// Shapes built without a world have no body; their mass is computed all the same and dropped here.
void SetBodyMass(dBodyID body, const dMass& mass)
{
    if (body != nullptr)
        dBodySetMass(body, &mass);
}

float Length(const zkVector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A zero vector is left as it is, since dividing by its length would fill it with NaN.
void Normalise(zkVector3& v)
{
    const float len = Length(v);
    if (len > 0.0f)
        v.Set(v.x / len, v.y / len, v.z / len);
}

} // namespace

PhysicsSphere::PhysicsSphere(CollisionSpace* space, PhysicsWorld* world, float radius) : PhysicsObject(world)
{
    // The library must be initialised before a geometry is created. Each construction comes
    // through here, so the call has to bear repeating.
    odeInitialise();
    AdoptGeom(dCreateSphere(SpaceOf(space), radius));
    dMass mass;
    // The radius affects only the inertia here, not the mass: radius 0.5 gives 0.4 x 1 x 0.25 =
    // 0.1 about each axis.
    dMassSetSphereTotal(&mass, 1, radius);
    SetBodyMass(m_Body, mass);
    SetDefaultCollideBits();
}

void PhysicsSphere::SetRadius(float radius)
{
    dGeomSphereSetRadius(m_Geom, radius);
}

float PhysicsSphere::GetRadius() const
{
    return static_cast<float>(dGeomSphereGetRadius(m_Geom));
}

PhysicsBox::PhysicsBox(CollisionSpace* space, PhysicsWorld* world, float x, float y, float z) : PhysicsObject(world)
{
    odeInitialise();
    AdoptGeom(dCreateBox(SpaceOf(space), x, y, z));
    dMass mass;
    // The 1 is a density here, not a total as for the sphere: sides 1, 2 and 3 weigh 6.
    dMassSetBox(&mass, 1, x, y, z);
    SetBodyMass(m_Body, mass);
    SetDefaultCollideBits();
}

void PhysicsBox::SetDensity(float density)
{
    dVector3 sides;
    // The sides are read back from the geometry, so no second copy can drift from it. Density 2 on
    // sides 1, 2 and 3 gives mass 12.
    dGeomBoxGetLengths(m_Geom, sides);
    dMass mass;
    dMassSetBox(&mass, density, sides[0], sides[1], sides[2]);
    SetBodyMass(m_Body, mass);
}

PhysicsCapsule::PhysicsCapsule(CollisionSpace* space, PhysicsWorld* world, float radius, float length)
    : PhysicsObject(world)
{
    odeInitialise();
    AdoptGeom(dCreateCapsule(SpaceOf(space), radius, length));
    dMass mass;
    // Direction 3 is the local z axis, matching the capsule geometry. The length is that of the
    // cylinder part, without the two caps.
    dMassSetCapsuleTotal(&mass, 1, 3, radius, length);
    SetBodyMass(m_Body, mass);
    SetDefaultCollideBits();
}

PhysicsColumn::PhysicsColumn(CollisionSpace* space, PhysicsWorld* world, float radius) : PhysicsObject(world)
{
    AdoptGeom(dCreateColumn(SpaceOf(space), radius));
    if (m_Body != nullptr) {
        dMass mass;
        // The geometry has no end along z, so the mass is taken from a finite capsule of length 1
        // instead.
        dMassSetCapsuleTotal(&mass, 1, 3, radius, 1);
        dBodySetMass(m_Body, &mass);
        // A body exists only when a world was given, so world can be dereferenced here. The joint
        // is in no group, which leaves its destruction to this class.
        m_CharMoveJoint = dJointCreateCharacter(world->m_World, nullptr);
        dJointAttachCharacter(m_CharMoveJoint, m_Body);
        const dVector3 up = {0, 0, 1, 0};
        dJointSetCharacterNoMotionDirection(m_CharMoveJoint, up);
        // An auto-disabled body would stop being stepped once it came to rest.
        dBodySetAutoDisableFlag(m_Body, 0);
    }
    SetDefaultCollideBits();
}

PhysicsColumn::~PhysicsColumn()
{
    // This runs before the base destructor destroys the body, so the joint goes while its body
    // still exists.
    dJointDestroyCharacter(m_CharMoveJoint);
}

void PhysicsColumn::GetRadius(float* radius) const
{
    dReal r;
    dGeomColumnGetParams(m_Geom, &r);
    *radius = static_cast<float>(r);
}

// A library plane cannot be placed: its equation alone fixes where it lies, so position and
// rotation calls do not apply to it.
PhysicsPlane::PhysicsPlane(CollisionSpace* space, float a, float b, float c, float d) : PhysicsObject(nullptr)
{
    odeInitialise();
    AdoptGeom(dCreatePlane(SpaceOf(space), a, b, c, d));
    SetDefaultCollideBits();
}

PhysicsRoundedCorner::PhysicsRoundedCorner(CollisionSpace* space, const zkVector2& centre, float radius,
                                           bool positiveX, bool positiveY)
    : PhysicsObject(nullptr)
{
    AdoptGeom(dCreateRoundedCorner(SpaceOf(space), radius, positiveX, positiveY));
    dGeomSetPosition(m_Geom, centre.x, centre.y, 0);
    SetDefaultCollideBits();
}

PhysicsFinitePlane::PhysicsFinitePlane(CollisionSpace* space, const zkVector3& centre, zkVector3& xAxis,
                                       zkVector3& yAxis, bool oneSided, float errorCorrectionDepth)
    : PhysicsObject(nullptr), mErrorCorrectionDepth(errorCorrectionDepth)
{
    // The lengths have to be taken before the axes are normalised, or each half-extent would come
    // out as 1. An x axis of (3, 0, 0) gives xMin -3 and xMax 3, then becomes (1, 0, 0).
    const float halfX = Length(xAxis);
    const float halfY = Length(yAxis);
    xMin = -halfX;
    xMax = halfX;
    yMin = -halfY;
    yMax = halfY;
    Normalise(xAxis);
    Normalise(yAxis);
    AdoptGeom(dCreateFinitePlane(SpaceOf(space), xMin, xMax, yMin, yMax, oneSided, errorCorrectionDepth));
    // Swapping the axes turns the normal round: x (1, 0, 0) and y (0, 1, 0) give (0, 0, 1). It has
    // unit length only when the axes are perpendicular.
    const zkVector3 n = {{{xAxis.y * yAxis.z - xAxis.z * yAxis.y, xAxis.z * yAxis.x - xAxis.x * yAxis.z,
                           xAxis.x * yAxis.y - xAxis.y * yAxis.x}}};
    // Rows x, y, n as a zkMatrix4 rotation: the local axes in world space.
    zkMatrix4 m;
    // The loop writes only the upper 3x3 part; the rest keeps its identity values.
    m.SetIdentity();
    const zkVector3* rows[3] = {&xAxis, &yAxis, &n};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.e2[i][j] = rows[i]->e[j];
    SetRotation(m);
    SetPosition(centre, WORLD_COORDINATES);
    SetDefaultCollideBits();
}
