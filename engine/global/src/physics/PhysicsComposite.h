// Composite objects: one body carrying several parts, each held in a transform geometry that places the part
// relative to the body.
#pragma once

#include "engine/global/src/physics/PhysicsObject.h"

#include <vector>

// Holds one object's geometry inside a library transform geometry (in no space until Attach; contacts name the
// transform). It answers with the held object's type.
class PhysicsTransform : public PhysicsObject {
public:
    PhysicsTransform();
    // Deletes the held object.
    ~PhysicsTransform() override;
    int GetObjectType() const override { return m_SubObject != nullptr ? m_SubObject->GetObjectType() : 0; }

    // Takes `subObject` (nothing when one is already held): with a parent, rides on the parent's body (shared, not
    // owned); the part's geometry moves inside the transform, which takes its place in its space.
    void Attach(PhysicsObject* subObject, PhysicsObject* parent);
    // Gives the held object back as a free static object at the world position it had, at rest.
    void Release();
    void SetSubObjectTransform(const zkMatrix4& m, CoordinateType type);
    void SetSubObjectPosition(const zkVector3& v, CoordinateType type);

    PhysicsObject* m_SubObject = nullptr;
};

class PhysicsCompositeObject : public PhysicsObject {
public:
    explicit PhysicsCompositeObject(PhysicsWorld* world);
    // Deletes every transform with its part, then the composite's own body (once).
    ~PhysicsCompositeObject() override;
    int GetObjectType() const override { return PHYSICS_COMPOSITE; }

    // Makes the part static and carries it on this body; returns its index (0, 1, ...).
    int AddObject(PhysicsObject* part);
    // Places part `index` relative to the body; an index past the parts is reported and ignored.
    void AdjustTransform(int index, const zkMatrix4& m);

    std::vector<PhysicsTransform*> m_Components; // in order of addition
    int numComponents = 0;
};
