// The character body: construction, bone volumes, placement and the base contact surface.
#include "engine/global/src/physics/PhysicsCharacterBase.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/physics/CharacterPhysicsData.h"
#include "engine/global/src/physics/PhysicsWorld.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SHierarchy.h"

namespace {

// Casts on the type number alone, so the caller must pass the bone object itself: a
// PhysicsTransform holding a bone answers with the same type yet is no bone. Attach stores the
// held object as the transform geometry's data, which gives the right pointer.
PhysicsBoneVolume* BoneVolumeOf(const PhysicsObject* object)
{
    if (object == nullptr)
        return nullptr;
    switch (object->GetObjectType()) {
    case PHYSICS_SPHERE_BONE:
        return static_cast<const PhysicsCharacterBase::PhysicsSphereBone*>(object)->m_pBoneVolume;
    case PHYSICS_CAPSULE_BONE:
        return static_cast<const PhysicsCharacterBase::PhysicsCapsuleBone*>(object)->m_pBoneVolume;
    default:
        return nullptr;
    }
}

// The object itself, or for a component the top of its parent chain.
const PhysicsObject* RootOf(const PhysicsObject* object)
{
    // An object carried by a character has that character as its root, so contacts with it are
    // treated as contacts with the carrier.
    while (object != nullptr && object->m_Parent != nullptr)
        object = object->m_Parent;
    return object;
}

} // namespace

PhysicsCharacterBase::PhysicsCharacterBase(CollisionSpace*, PhysicsWorld* world, float centreOfMassHeight)
    : PhysicsCompositeObject(world), m_CentreOfMassHeight(centreOfMassHeight)
{
    // PreUpdate turns m_Gravity into a force, so zero leaves the character without weight.
    m_Gravity = 0.0f;
    // A null world gives no body; the joint then stays null and the destructor skips it.
    if (m_Body != nullptr) {
        dBodySetUpdateMode(m_Body, 1, 0);
        m_CharMoveJoint = dJointCreateCharacter(world->m_World, nullptr);
        dJointAttachCharacter(m_CharMoveJoint, m_Body);
        const dVector3 up = {0, 0, 1, 0};
        dJointSetCharacterNoMotionDirection(m_CharMoveJoint, up);
        // Auto-disable would let a character that stands still drop out of the simulation.
        dBodySetAutoDisableFlag(m_Body, 0);
    }
}

PhysicsCharacterBase::~PhysicsCharacterBase()
{
    if (m_CharMoveJoint != nullptr)
        dJointDestroyCharacter(m_CharMoveJoint);
    // Frees the records only. The bone objects belong to the components and go with
    // ~PhysicsCompositeObject.
    while (m_BoneVolumes != nullptr) {
        PhysicsBoneVolume* next = m_BoneVolumes->m_pNext;
        delete m_BoneVolumes;
        m_BoneVolumes = next;
    }
    // The carried object must leave first, because ~PhysicsTransform would delete it. Release also
    // clears the shared body pointer, so the body is destroyed once, by the composite.
    ReleaseObject();
}

int PhysicsCharacterBase::ResolvePhysicsBoneIDFromName(const char*)
{
    return 0;
}

void PhysicsCharacterBase::AddBoneVolumes(PhysicsWorld*, CollisionSpace* space, cPoseAccumulator* acc,
                                          const CharacterPhysicsData* data, u32 categoryBits, u32 collideBits)
{
    if (data == nullptr || acc == nullptr)
        return;
    const cSHierarchy* skeleton = acc->GetSkeleton();
    for (u32 i = 0; i < data->physicsElementCount; ++i) {
        const CharacterPhysicsElement& e = data->pPhysicsElements[i];
        const int node = skeleton->GetNodeIndexByID(e.uParentHashID);
        if (node < 0) {
            zkPrintf("Error: physics bone %.32s follows node %.32s, which the skeleton lacks; skipped\n", e.szName,
                     e.szParentName);
            continue;
        }
        PhysicsObject* object;
        // Allocated before the type is known, so the branch for other types has to delete it.
        PhysicsBoneVolume* volume = new PhysicsBoneVolume;
        if (e.uPrimitiveType == PHYSICS_PRIMITIVE_SPHERE) {
            auto* sphere = new PhysicsSphereBone(space, e.fRadius);
            sphere->m_pBoneVolume = volume;
            object = sphere;
        } else if (e.uPrimitiveType == PHYSICS_PRIMITIVE_CAPSULE) {
            auto* capsule = new PhysicsCapsuleBone(space, e.fRadius, e.fHeight);
            capsule->m_pBoneVolume = volume;
            object = capsule;
        } else {
            zkPrintf("Error: physics bone %.32s has primitive type %u, neither sphere (1) nor capsule (2); "
                     "skipped\n",
                     e.szName, e.uPrimitiveType);
            delete volume;
            continue;
        }
        // Both masks must be set before AddObject: Attach copies them to the transform geometry,
        // which is the one in the space, and later changes on the part do not reach it.
        object->SetCategory(categoryBits);
        object->SetCollide(collideBits);
        volume->m_pObject = object;
        volume->m_BoneIndex = node;
        volume->m_Transform = e.matLocalToParent;
        // The handle counts accepted elements, not file elements: if element 1 is skipped, element
        // 2 gets handle 1 in a body that had no parts before.
        volume->m_TransformHandle = AddObject(object);
        volume->m_ID = ResolvePhysicsBoneIDFromName(e.szName);
        volume->m_pNext = m_BoneVolumes;
        m_BoneVolumes = volume;
    }
}

void PhysicsCharacterBase::UpdatePose(cPoseAccumulator* acc, float heightOffset)
{
    for (PhysicsBoneVolume* v = m_BoneVolumes; v != nullptr; v = v->m_pNext) {
        // Taken before AdjustTransform moves the volume, otherwise it would equal the new
        // position.
        v->m_pObject->GetPosition(&v->m_PrevPosition);
        zkMatrix4 m;
        zkMultMatrices(m, v->m_Transform, *acc->GetNodeMatrix(v->m_BoneIndex));
        // Model heights start at the feet, the part's at the body centre. A volume 1.5 up, with
        // the centre of mass at 1.0 and no offset, lands 0.5 above the centre.
        m.m43 += heightOffset - m_CentreOfMassHeight;
        AdjustTransform(v->m_TransformHandle, m);
    }
}

void PhysicsCharacterBase::SetFacingDirection(u16 facing)
{
    zkMatrix4 m;
    zkMakeRotationMatrixZ(m, zkAngleToRadians(facing));
    SetRotation(m);
}

void PhysicsCharacterBase::SetCharacterPosition(const zkVector3& feet)
{
    const zkVector3 centre = {feet.x, feet.y, feet.z + m_CentreOfMassHeight};
    SetPosition(centre, WORLD_COORDINATES);
}

void PhysicsCharacterBase::ContainObject(PhysicsObject* object)
{
    // Attach ignores a new object while another is held, so ReleaseObject has to come before a
    // change of load.
    if (object == nullptr || m_SubObject.m_SubObject == object)
        return;
    m_SubObject.Attach(object, this);
}

void PhysicsCharacterBase::ReleaseObject()
{
    m_SubObject.Release();
}

int PhysicsCharacterBase::GetBoneIDForSubObject(const PhysicsObject* object)
{
    // A result of 0 does not rule out a bone, since the base resolver gives that id to its bones
    // too.
    const PhysicsBoneVolume* v = BoneVolumeOf(object);
    return v != nullptr ? v->m_ID : 0;
}

void PhysicsCharacterBase::BasePreCollide()
{
    m_IsSupported = false;
}

void PhysicsCharacterBase::PreCollide()
{
    BasePreCollide();
}

bool PhysicsCharacterBase::BaseSetContactInfo(dContact* contact, PhysicsObject* other, bool first)
{
    if (first)
        SetDefaultContactInfo(contact);
    const PhysicsObject* root = RootOf(other);
    if (root != nullptr && root->GetObjectType() == PHYSICS_CHARACTER) {
        contact->surface.bounce = 0;
        contact->surface.bounce_vel = 0;
    }
    // Added to the mode rather than assigned, so the bounce flag from the defaults stays in force.
    contact->surface.mode |= dContactSoftERP | dContactSoftCFM;
    contact->surface.soft_erp = 0.2;
    contact->surface.soft_cfm = 1e-5;
    contact->surface.mu = 0;
    // Uses the object's own type, not its root's, and comes after the root check: a ball carried
    // by another character first gets bounce 0, then 0.2 here, while bounce_vel stays 0.
    const int type = other != nullptr ? other->GetObjectType() : 0;
    if (type == PHYSICS_AI_BALL || type == PHYSICS_FAKE_BALL)
        contact->surface.bounce = 0.2;
    return true;
}

bool PhysicsCharacterBase::SetContactInfo(dContact* contact, PhysicsObject* other, bool first)
{
    return BaseSetContactInfo(contact, other, first);
}

void PhysicsCharacterBase::PostUpdate()
{
    PhysicsCompositeObject::PostUpdate();
    zkVector3 p;
    GetPosition(&p);
    // Holds the feet at height 0: a body that drifted to 1.03 with a centre of mass height of 1.0
    // returns to 1.0. A height given to SetCharacterPosition therefore lasts until the next
    // PostUpdate.
    p.z = m_CentreOfMassHeight;
    SetPosition(p, WORLD_COORDINATES);
}
