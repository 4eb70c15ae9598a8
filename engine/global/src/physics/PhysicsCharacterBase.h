// PhysicsCharacterBase: a character's upright composite body. It slides over the ground without turning by
// itself (a character joint keeps it level and its orientation is not integrated), can carry one other object
// (the held ball) so that it moves along, and holds one small volume per physics bone that follows the animated
// pose.
#pragma once

#include "engine/global/src/physics/PhysicsComposite.h"
#include "engine/global/src/physics/PhysicsShapes.h"
#include "engine/ode/build/odeExt.h"

class CharacterPhysicsData;
class CollisionSpace;
class cPoseAccumulator;

// One bone volume: its physics object (a component of the body) placed by the element matrix relative to its
// skeleton node.
struct PhysicsBoneVolume {
    PhysicsObject* m_pObject = nullptr;
    int m_BoneIndex = -1;             // the parent skeleton node
    zkMatrix4 m_Transform = {};       // the element's placement relative to the node
    int m_TransformHandle = -1;       // the component index
    zkVector3 m_PrevPosition = {};    // world position before the latest pose update
    int m_ID = 0;                     // the bone id
    PhysicsBoneVolume* m_pNext = nullptr;
};

class PhysicsCharacterBase : public PhysicsCompositeObject {
public:
    class PhysicsSphereBone : public PhysicsSphere {
    public:
        PhysicsSphereBone(CollisionSpace* space, float radius) : PhysicsSphere(space, nullptr, radius) {}
        int GetObjectType() const override { return PHYSICS_SPHERE_BONE; }
        PhysicsBoneVolume* m_pBoneVolume = nullptr;
    };
    class PhysicsCapsuleBone : public PhysicsCapsule {
    public:
        PhysicsCapsuleBone(CollisionSpace* space, float radius, float length)
            : PhysicsCapsule(space, nullptr, radius, length)
        {
        }
        int GetObjectType() const override { return PHYSICS_CAPSULE_BONE; }
        PhysicsBoneVolume* m_pBoneVolume = nullptr;
    };

    // A body in `world` whose centre rides `centreOfMassHeight` above the character's feet; gravity off.
    PhysicsCharacterBase(CollisionSpace* space, PhysicsWorld* world, float centreOfMassHeight);
    ~PhysicsCharacterBase() override;

    int GetObjectType() const override { return PHYSICS_CHARACTER; }
    bool SetContactInfo(dContact* contact, PhysicsObject* other, bool first) override;
    void PostUpdate() override;
    void PreCollide() override;
    // Places every bone volume from the pose of its node in model space, the height lowered by the centre of
    // mass and raised by `heightOffset`.
    virtual void UpdatePose(cPoseAccumulator* acc, float heightOffset);
    // The bone id of a volume name (0 here).
    virtual int ResolvePhysicsBoneIDFromName(const char* name);

    // One volume per element of `data`, in file order: a sphere (type 1) or capsule (type 2) following the
    // skeleton node named by the element. Elements of another type, or whose node the skeleton lacks, are
    // skipped with a report.
    void AddBoneVolumes(PhysicsWorld* world, CollisionSpace* space, cPoseAccumulator* acc,
                        const CharacterPhysicsData* data, u32 categoryBits, u32 collideBits);
    void SetFacingDirection(u16 facing);
    // Places the body with its feet at `feet`.
    void SetCharacterPosition(const zkVector3& feet);
    // Carries `object` (unless this body carries it already); ReleaseObject lets it go.
    void ContainObject(PhysicsObject* object);
    void ReleaseObject();
    // The bone id of a bone volume; 0 for any other object.
    static int GetBoneIDForSubObject(const PhysicsObject* object);
    void BasePreCollide();
    bool BaseSetContactInfo(dContact* contact, PhysicsObject* other, bool first);

    bool m_IsSupported = false;
    float m_CentreOfMassHeight;
    dJointCharacterID m_CharMoveJoint = nullptr;
    PhysicsTransform m_SubObject;                  // the carried object, if any
    PhysicsBoneVolume* m_BoneVolumes = nullptr;    // newest first
};
