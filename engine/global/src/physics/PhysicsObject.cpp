// PhysicsObject: body and geometry ownership, poses through the parent chain, velocities, default contacts.
#include "engine/global/src/physics/PhysicsObject.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/physics/PhysicsWorld.h"
#include "engine/ode/build/odeExt.h"

// Copied into m_Gravity at construction, so a change reaches objects created afterwards and leaves
// existing ones as they are.
float PhysicsObject::DefaultGravity = -9.8f;

namespace {

// Planes (and spaces) have no pose of their own; the library stops on pose calls for them.
bool IsPlaceable(dGeomID g)
{
    return g != nullptr && !dGeomIsSpace(g) && dGeomGetClass(g) != dPlaneClass;
}

zkVector3 ToVector(const dReal* v)
{
    return {{{static_cast<f32>(v[0]), static_cast<f32>(v[1]), static_cast<f32>(v[2])}}};
}

const PhysicsObject& Topmost(const PhysicsObject& o)
{
    // A part moves with the body at the top of its chain, so velocities are read there.
    const PhysicsObject* top = &o;
    while (top->m_Parent != nullptr)
        top = top->m_Parent;
    return *top;
}

} // namespace

void ConvertDMat3ToZKMat4(zkMatrix4& out, const dReal* R)
{
    out.SetIdentity();
    // The library stores three rows of four values and multiplies column vectors, while zkMatrix4
    // works with row vectors, so the copy transposes: e2[0][1] comes from R[4].
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out.e2[i][j] = static_cast<f32>(R[4 * j + i]);
}

namespace {

template <typename Matrix>
void TransposeUpper3x3(dMatrix3 out, const Matrix& m)
{
    // The reverse transpose, e2[0][1] going to out[4]. The fourth value of each library row is
    // padding and is set to 0.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            out[4 * i + j] = m.e2[j][i];
        out[4 * i + 3] = 0;
    }
}

} // namespace

void ConvertZKMat4ToDMat3(dMatrix3 out, const zkMatrix4& m)
{
    TransposeUpper3x3(out, m);
}

void ConvertZKMat3ToDMat3(dMatrix3 out, const zkMatrix3& m)
{
    TransposeUpper3x3(out, m);
}

PhysicsObject::PhysicsObject(PhysicsWorld* world) : m_Gravity(DefaultGravity)
{
    // Without a world the object is static: it has no body, and the methods below test for that.
    if (world == nullptr)
        return;
    m_Body = odeBodyCreate(world->m_World);
    dBodySetData(m_Body, this);
    // The library's gravity is switched off because PreUpdate applies m_Gravity per object; with
    // both on, weight would count twice.
    dBodySetGravityMode(m_Body, 0);
}

PhysicsObject::DestroyListener PhysicsObject::sDestroyListener = nullptr;

PhysicsObject::~PhysicsObject()
{
    // Told first, while the body and geometry still exist. The derived parts are already gone, so
    // virtual calls from the listener resolve to PhysicsObject.
    if (sDestroyListener != nullptr)
        sDestroyListener(this);
    // Whatever m_Body holds is destroyed here, so an object that borrows a body must null the
    // pointer beforehand, as PhysicsTransform::Release does.
    if (m_Body != nullptr)
        odeBodyDestroy(m_Body);
    if (m_Geom != nullptr)
        odeGeomDestroy(m_Geom);
}

void PhysicsObject::AdoptGeom(dGeomID geom)
{
    // The object owns the geometry from here on and destroys it in its destructor. The data
    // pointer leads from a library geometry back to its object.
    m_Geom = geom;
    dGeomSetData(geom, this);
    if (m_Body != nullptr && IsPlaceable(geom))
        dGeomSetBody(geom, m_Body);
}

bool PhysicsObject::SetContactInfo(dContact* contact, PhysicsObject* other, bool first)
{
    // A part takes its surface from the object that carries it, so a bone volume gets the
    // character's contact settings.
    if (m_Parent != nullptr)
        return m_Parent->SetContactInfo(contact, other, first);
    // Only the call marked first writes the defaults, so the other call can adjust the values
    // instead of wiping them.
    if (first)
        SetDefaultContactInfo(contact);
    return true;
}

void PhysicsObject::SetDefaultContactInfo(dContact* contact)
{
    // The library reads bounce and soft_cfm only when their mode flags are set. mu2 has no flag
    // here, so mu applies in both friction directions.
    contact->surface.mode = dContactBounce | dContactSoftCFM;
    contact->surface.mu = 0.9;
    contact->surface.mu2 = 0;
    contact->surface.bounce = 0.2;
    contact->surface.bounce_vel = 0.1;
    contact->surface.soft_cfm = 0.0001;
}

void PhysicsObject::PreUpdate()
{
    // The library clears forces after each step, so the weight is added anew every time: mass 0.5
    // at -9.8 gives -4.9 along z. Parts are skipped because their topmost object carries the
    // weight.
    if (m_Body != nullptr && m_Parent == nullptr) {
        dMass mass;
        dBodyGetMass(m_Body, &mass);
        dBodyAddForce(m_Body, 0, 0, m_Gravity * mass.mass);
    }
    CheckForNaN();
}

void PhysicsObject::PostUpdate()
{
    CheckForNaN();
}

ContactType PhysicsObject::Contact(PhysicsObject* other, dContact* contacts, int count)
{
    return Contact(other, contacts, count, nullptr);
}

ContactType PhysicsObject::Contact(PhysicsObject* other, dContact* contacts, int count, PhysicsObject*)
{
    // Climbs to the topmost object, which decides. Each level passes itself down as the last
    // argument, so a parent that overrides this can tell which direct child was touched.
    if (m_Parent != nullptr)
        return m_Parent->Contact(other, contacts, count, this);
    return TWO_WAY_CONTACT;
}

void PhysicsObject::MakeStatic()
{
    // Unbound before the body is destroyed, so the geometry is not left attached to it.
    if (m_Geom != nullptr && IsPlaceable(m_Geom))
        dGeomSetBody(m_Geom, nullptr);
    if (m_Body != nullptr)
        odeBodyDestroy(m_Body);
    m_Body = nullptr;
}

void PhysicsObject::SetMass(float total)
{
    if (m_Body == nullptr)
        return;
    dMass mass;
    dBodyGetMass(m_Body, &mass);
    // Scales the inertia along with the mass, which keeps the mass distribution. The present mass
    // must not be zero, as the scale is the new total divided by it.
    dMassAdjust(&mass, total);
    dBodySetMass(m_Body, &mass);
}

dSpaceID PhysicsObject::Disconnect()
{
    // Returns the space the geometry was in, or null, so the caller can hand it to Reconnect or
    // put another geometry there.
    dSpaceID space = nullptr;
    if (m_Geom != nullptr) {
        space = dGeomGetSpace(m_Geom);
        if (space != nullptr)
            dSpaceRemove(space, m_Geom);
        if (IsPlaceable(m_Geom))
            dGeomSetBody(m_Geom, nullptr);
    }
    // Disabled so that the body does not go on moving without its shape.
    if (m_Body != nullptr)
        dBodyDisable(m_Body);
    return space;
}

void PhysicsObject::Reconnect(dSpaceID space)
{
    if (m_Geom != nullptr) {
        if (space != nullptr)
            dSpaceAdd(space, m_Geom);
        // Binding makes the geometry take over the body's pose; a static object passes null and
        // keeps its own.
        if (IsPlaceable(m_Geom))
            dGeomSetBody(m_Geom, m_Body);
    }
    if (m_Body != nullptr)
        dBodyEnable(m_Body);
}

void PhysicsObject::EnableCollisions()
{
    // Switches the geometry alone; the body goes on being simulated.
    if (m_Geom != nullptr)
        dGeomEnable(m_Geom);
}

void PhysicsObject::DisableCollisions()
{
    if (m_Geom != nullptr)
        dGeomDisable(m_Geom);
}

void PhysicsObject::SetCategory(u32 bits)
{
    // For a part held in a transform this does not change filtering, because Attach copied the
    // bits earlier.
    if (m_Geom != nullptr)
        dGeomSetCategoryBits(m_Geom, bits);
}

void PhysicsObject::SetCollide(u32 bits)
{
    if (m_Geom != nullptr)
        dGeomSetCollideBits(m_Geom, bits);
}

void PhysicsObject::SetDefaultCollideBits()
{
    // Category and collide mask share a bit, so two objects with these defaults collide: 0x02 &
    // 0x02 is not zero.
    SetCategory(0x02);
    SetCollide(0x02);
}

void PhysicsObject::ZeroForceAccumulators()
{
    // Added forces stay on the body until the next step, so clearing them stops earlier pushes
    // from acting on it.
    if (m_Body != nullptr) {
        dBodySetForce(m_Body, 0, 0, 0);
        dBodySetTorque(m_Body, 0, 0, 0);
    }
}

void PhysicsObject::AddForceAtCentreOfMass(const zkVector3& force)
{
    if (m_Body != nullptr)
        dBodyAddForce(m_Body, force.x, force.y, force.z);
}

void PhysicsObject::GetPosition(zkVector3* out) const
{
    // The geometry comes first because a held part's geometry stores its offset inside the
    // transform. With neither geometry nor body the result starts from the origin.
    zkVector3 local = {};
    if (IsPlaceable(m_Geom))
        local = ToVector(dGeomGetPosition(m_Geom));
    else if (m_Body != nullptr)
        local = ToVector(dBodyGetPosition(m_Body));
    if (m_Parent == nullptr) {
        *out = local;
        return;
    }
    // Recursion handles chains of parents. A parent at (10, 0, 1), turned a quarter
    // counterclockwise about z, puts a part with offset (0.5, 0, 0) at (10, 0.5, 1).
    zkVector3 parentPosition;
    zkMatrix4 parentRotation;
    m_Parent->GetPosition(&parentPosition);
    m_Parent->GetRotation(&parentRotation);
    zkMultDirVectorMatrix(local, local, parentRotation);
    zkVecAdd(*out, parentPosition, local);
}

zkVector3& PhysicsObject::GetPosition()
{
    // The reference leads to a member that the next call overwrites, so copy the value if it must
    // outlast that.
    GetPosition(&m_PositionCache);
    return m_PositionCache;
}

void PhysicsObject::SetPosition(const zkVector3& position, CoordinateType type)
{
    zkVector3 v = position;
    // World coordinates are taken into the parent's frame: with an unturned parent at (10, 0, 1),
    // (10.5, 0, 1) becomes (0.5, 0, 0). Without a parent both coordinate types mean the same.
    if (m_Parent != nullptr && type == WORLD_COORDINATES) {
        zkMatrix4 parent;
        m_Parent->GetRotation(&parent);
        zkVector3 parentPosition;
        m_Parent->GetPosition(&parentPosition);
        parent.SetTranslation(parentPosition);
        zkMatrix4 inverse;
        zkInvertRotTransMatrix(inverse, parent);
        zkMultPosVectorMatrix(v, position, inverse);
    }
    // Moving a geometry that is bound to a body moves the body too, so one call is enough.
    if (IsPlaceable(m_Geom))
        dGeomSetPosition(m_Geom, v.x, v.y, v.z);
    else if (m_Body != nullptr)
        dBodySetPosition(m_Body, v.x, v.y, v.z);
}

void PhysicsObject::GetRotation(zkMatrix4* out) const
{
    if (IsPlaceable(m_Geom))
        ConvertDMat3ToZKMat4(*out, dGeomGetRotation(m_Geom));
    else if (m_Body != nullptr)
        ConvertDMat3ToZKMat4(*out, dBodyGetRotation(m_Body));
    else
        out->SetIdentity();
    if (m_Parent != nullptr) {
        zkMatrix4 parent;
        m_Parent->GetRotation(&parent);
        // Row-vector order: the object's own rotation first, then the parent's.
        zkMultMatrices(*out, *out, parent);
    }
}

void PhysicsObject::SetRotation(const zkMatrix4& m)
{
    // Uses the upper 3x3 and ignores the translation. There is no conversion through a parent, so
    // for a part the rotation is relative.
    dMatrix3 R;
    ConvertZKMat4ToDMat3(R, m);
    SetLibraryRotation(R);
}

void PhysicsObject::SetRotation(const zkMatrix3& m)
{
    dMatrix3 R;
    ConvertZKMat3ToDMat3(R, m);
    SetLibraryRotation(R);
}

void PhysicsObject::SetLibraryRotation(const dMatrix3 R)
{
    if (IsPlaceable(m_Geom))
        dGeomSetRotation(m_Geom, R);
    else if (m_Body != nullptr)
        dBodySetRotation(m_Body, R);
}

void PhysicsObject::SetWorldMatrix(const zkMatrix4& m)
{
    SetRotation(m);
    SetPosition(m.GetTranslation(), WORLD_COORDINATES);
}

void PhysicsObject::GetLinearVelocity(zkVector3* out) const
{
    // Gives the speed of the topmost body itself; what a spinning body adds at a part's offset is
    // not included. Without a body there the result is zero.
    const PhysicsObject& top = Topmost(*this);
    *out = top.m_Body != nullptr ? ToVector(dBodyGetLinearVel(top.m_Body)) : zkVector3{};
}

zkVector3& PhysicsObject::GetLinearVelocity()
{
    GetLinearVelocity(&m_LinearVelocityCache);
    return m_LinearVelocityCache;
}

void PhysicsObject::GetAngularVelocity(zkVector3* out) const
{
    const PhysicsObject& top = Topmost(*this);
    *out = top.m_Body != nullptr ? ToVector(dBodyGetAngularVel(top.m_Body)) : zkVector3{};
}

void PhysicsObject::SetLinearVelocity(const zkVector3& v)
{
    // Writes to the object's own body, whereas the getter reads the topmost one, so on a part
    // without a body this does nothing.
    if (m_Body != nullptr)
        dBodySetLinearVel(m_Body, v.x, v.y, v.z);
}

void PhysicsObject::SetAngularVelocity(const zkVector3& v)
{
    if (m_Body != nullptr)
        dBodySetAngularVel(m_Body, v.x, v.y, v.z);
}

void PhysicsObject::CloneObject(const PhysicsObject& other)
{
    // The source's mass is read from its body below, so a static source is refused before anything
    // changes.
    if (other.m_Body == nullptr) {
        zkPrintf("Error: a physics object can only copy an object that has a body; nothing copied\n");
        return;
    }
    zkVector3 v;
    other.GetPosition(&v);
    SetPosition(v, WORLD_COORDINATES);
    zkMatrix4 rotation;
    other.GetRotation(&rotation);
    SetRotation(rotation);
    other.GetLinearVelocity(&v);
    SetLinearVelocity(v);
    other.GetAngularVelocity(&v);
    SetAngularVelocity(v);
    m_Gravity = other.m_Gravity;
    // Takes over the total mass only; the inertia keeps this object's own distribution, scaled by
    // SetMass. Geometry, parent and collision bits are not copied.
    if (m_Body != nullptr) {
        dMass mass;
        dBodyGetMass(other.m_Body, &mass);
        SetMass(static_cast<float>(mass.mass));
    }
}

void PhysicsObject::CheckForNaN()
{
    if (m_Body != nullptr) {
        // Read for a debugger's benefit; the world step guards non-finite state.
        [[maybe_unused]] const dReal* force = dBodyGetForce(m_Body);
        [[maybe_unused]] const dReal* torque = dBodyGetTorque(m_Body);
    }
    // The results are dropped, but the calls refresh the position and velocity caches, here on
    // each PreUpdate and PostUpdate.
    GetPosition();
    GetLinearVelocity();
}
