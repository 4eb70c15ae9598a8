// The match's physics: the loader that builds the shared world, space and static bodies when a match loads, its
// teardown, one physics tick, and the rigid-body library's memory handlers.
#pragma once

#include "engine/global/src/loader/zkLoadingManager.h"

#include <cstddef>
#include <vector>

class CharacterPhysicsData;
class PhysicsObject;
class PhysicsRoundedCorner;
class PhysicsWorld;
class SimpleCollisionSpace;

class PhysicsLoader : public Loader {
public:
    // Builds the match physics (a world left from an earlier load is torn down first); complete at once.
    bool StartLoad(LoadingManager* manager) override;
    const char* GetName() override { return "Physics"; }
    // The stadium's static primitives: spheres, capsules and one-sided finite planes; other kinds make nothing.
    void ConstructStaticPhysicsPrimitives(const CharacterPhysicsData* data);
    // Tears everything down; the world and space pointers become null. Bodies of the ball, characters and
    // power-ups must be gone already.
    void DestroyPhysics();
};

extern PhysicsLoader ThePhysicsLoader;

// The match's world and its one space while a match exists; null otherwise.
extern PhysicsWorld* g_PhysicsWorld;
extern SimpleCollisionSpace* g_CollisionSpace;
// The static objects the loader owns, in creation order: ground, four walls, the stadium's primitives.
extern std::vector<PhysicsObject*> g_StaticPhysicsPrimitives;
// The field's four rounded corners.
extern PhysicsRoundedCorner* corners[4];

// Error-correction depths of the stadium's finite planes: thin for planes facing away from the field along x.
extern const float sfStaticFinitePlaneThinDepth;
extern const float sfStaticFinitePlaneThickDepth;

// Host seconds one physics tick spent in its parts (the match benchmark's breakdown): the collision pass with its
// near callbacks, the rigid-body library's step, and the objects' pre- and post-updates around it.
struct PhysicsUpdateCosts {
    double mfCollide = 0.0;
    double mfSolve = 0.0;
    double mfObjects = 0.0;
};

// One physics tick of `world`: collide, pre-update, the step (accumulators cleared), post-update. Nothing
// without a world. With `pCosts`, adds the tick's parts to it.
void PhysicsUpdate(PhysicsWorld* world, float dt, PhysicsUpdateCosts* pCosts = nullptr);

// Memory handlers in the rigid-body library's shape (blocks from the bottom of the main heap, alignment 8).
// ODERealloc copies min(old, new) bytes when old is not 0.
void* ODEAlloc(size_t size);
void* ODERealloc(void* ptr, size_t oldSize, size_t newSize);
void ODEFree(void* ptr, size_t size);
