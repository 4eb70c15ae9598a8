// Physics set-up and teardown of a match, and the physics tick.
#include "global/src/physics/PhysicsLoader.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/physics/CharacterPhysicsData.h"
#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/global/src/physics/PhysicsShapes.h"
#include "engine/global/src/physics/PhysicsWorld.h"
#include "global/src/ai/MatchScene.h"
#include "global/src/ai/cTeam.h"
#include "global/src/physics/NetMeshHook.h"
#include "global/src/physics/PhysicsNet.h"
#include "global/src/physics/PhysicsWall.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

// Builds the match's shared physics into globals, advances a world by one tick and tears the match
// physics down again. StartLoad makes the world, then the collision space on it, then the ground,
// walls, corners, goals and stadium primitives, which are all handed that space. The goals must
// exist before their net meshes are named. DestroyPhysics goes the other way, so objects are
// deleted before the space and the space before the world. PhysicsUpdate works on the world it is
// given, not on the global one.
PhysicsLoader ThePhysicsLoader;
PhysicsWorld* g_PhysicsWorld = nullptr;
SimpleCollisionSpace* g_CollisionSpace = nullptr;
std::vector<PhysicsObject*> g_StaticPhysicsPrimitives;
// Owned apart from g_StaticPhysicsPrimitives, so DestroyPhysics deletes the corners in a loop of
// their own.
PhysicsRoundedCorner* corners[4] = {};
const float sfStaticFinitePlaneThinDepth = 0.75f;
const float sfStaticFinitePlaneThickDepth = 10.0f;

namespace {

constexpr u32 kStaticCategory = 0x800;
constexpr u32 kStaticCollide = 0x20; // ball-class bodies only

// Takes one axis from the rotation part of the matrix and scales it; the finite planes use this to
// turn a unit axis into a half-extent.
zkVector3 RowOf(const zkMatrix4& m, int row, float scale)
{
    return {{{m.e2[row][0] * scale, m.e2[row][1] * scale, m.e2[row][2] * scale}}};
}

// Returns a new object that the caller owns, or null for a kind that is not handled. The shapes
// get no world, just the collision space, so g_CollisionSpace must already exist.
PhysicsObject* MakeStaticPrimitive(const CharacterPhysicsElement& el)
{
    const zkMatrix4& m = el.matLocalToParent;
    switch (el.uPrimitiveType) {
    case PHYSICS_PRIMITIVE_SPHERE: {
        PhysicsObject* o = new PhysicsSphere(g_CollisionSpace, nullptr, el.fRadius);
        o->SetWorldMatrix(m);
        return o;
    }
    case PHYSICS_PRIMITIVE_CAPSULE: {
        PhysicsObject* o = new PhysicsCapsule(g_CollisionSpace, nullptr, el.fRadius, el.fHeight);
        o->SetWorldMatrix(m);
        return o;
    }
    case PHYSICS_PRIMITIVE_FINITE_PLANE: {
        const zkVector3 centre = m.GetTranslation();
        // The plane takes its centre and half-extents: with a unit row, a width of 4 gives an x
        // axis of length 2, reaching 2 to each side.
        zkVector3 xAxis = RowOf(m, 0, el.fWidth / 2.0f);
        zkVector3 yAxis = RowOf(m, 1, el.fLength / 2.0f);
        // A plane facing away from the field's centre along x gets the thin correction depth.
        const float nx = m.e2[2][0];
        // A plane at x = 30 with normal x = 1 faces out and gets depth 0.75; with normal x = -1 it
        // gets 10. A centre at x = 0, or a normal within 0.01 of zero along x, also gets the thick
        // depth.
        const bool facesOut = (centre.x > 0.0f && nx > 0.01f) || (centre.x < 0.0f && nx < -0.01f);
        return new PhysicsFinitePlane(g_CollisionSpace, centre, xAxis, yAxis, true,
                                      facesOut ? sfStaticFinitePlaneThinDepth : sfStaticFinitePlaneThickDepth);
    }
    default:
        return nullptr;
    }
}

void InitialiseNetMesh(NetMesh* net, const char* baseName, const char* suffix)
{
    if (net == nullptr)
        return;
    char name[256];
    std::snprintf(name, sizeof(name), "%s%s", baseName, suffix);
    net->Initialize(zkStringLowerHash(name));
}

} // namespace

bool PhysicsLoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("ThePhysicsLoader");
    if (g_PhysicsWorld != nullptr)
        DestroyPhysics();
    // The library keeps its own allocator: it allocates before this load and reallocates blocks it reports as
    // size 0, so handing it the engine's heap here would mix heaps and lose data.
    g_PhysicsWorld = new PhysicsWorld;
    g_CollisionSpace = new SimpleCollisionSpace(g_PhysicsWorld);
    // CFM makes the constraints very slightly soft, and ERP is the share of a joint's error
    // corrected per step: at 0.2, an overlap of 0.1 is reduced by about 0.02.
    g_PhysicsWorld->SetCFM(0.00001f);
    g_PhysicsWorld->SetERP(0.2f);

    g_StaticPhysicsPrimitives.push_back(new PhysicsGroundPlane(g_CollisionSpace));
    for (const sSideLinePlane& line : cField::mSidelines)
        g_StaticPhysicsPrimitives.push_back(
            new PhysicsWall(g_CollisionSpace, line.vNormal.x, line.vNormal.y, line.fDistance));
    for (int i = 0; i < 4; ++i) {
        const sCornerSegment& c = cField::mCorners[i];
        // The two flags tell the corner which quadrant it closes: a centre at (-20, 15) passes
        // false, true.
        corners[i] = new PhysicsRoundedCorner(g_CollisionSpace, c.vCenter, c.fRadius, c.vCenter.x > 0.0f,
                                              c.vCenter.y > 0.0f);
    }
    // Must come before the net meshes are initialised below, because the PhysicsNet constructor is
    // what creates them.
    PhysicsNet::StaticInit(g_CollisionSpace);

    const char* base = nullptr;
    const CharacterPhysicsData* physics = nullptr;
    // Both pointers are used only when this returns true; without a stadium the ground, walls,
    // corners and goals are still built.
    const bool stadium = g_matchScene.LoadedStadium(&base, &physics);
    if (NetMesh::s_bAnimatedNetMeshEnabled && stadium) {
        GameNetMeshHook::Install();
        InitialiseNetMesh(NetMesh::spPositiveXNetMesh, base, "/NetMesh");
        InitialiseNetMesh(NetMesh::spNegativeXNetMesh, base, "/NetMesh01");
    }
    if (stadium)
        ConstructStaticPhysicsPrimitives(physics);
    return true;
}

void PhysicsLoader::ConstructStaticPhysicsPrimitives(const CharacterPhysicsData* data)
{
    if (data == nullptr || g_CollisionSpace == nullptr)
        return;
    for (u32 i = 0; i < data->physicsElementCount; ++i) {
        PhysicsObject* o = MakeStaticPrimitive(data->pPhysicsElements[i]);
        if (o == nullptr)
            continue;
        // The category and mask are set before the object joins the list; from then on the list
        // owns it and DestroyPhysics deletes it.
        o->SetCategory(kStaticCategory);
        o->SetCollide(kStaticCollide);
        g_StaticPhysicsPrimitives.push_back(o);
    }
}

// Can be called again after a teardown: the pointers are null, the list is empty, and deleting
// null does nothing.
void PhysicsLoader::DestroyPhysics()
{
    PhysicsNet::StaticDestroy();
    for (PhysicsRoundedCorner*& c : corners) {
        delete c;
        c = nullptr;
    }
    for (PhysicsObject* o : g_StaticPhysicsPrimitives)
        delete o;
    g_StaticPhysicsPrimitives.clear();
    delete g_CollisionSpace;
    g_CollisionSpace = nullptr;
    delete g_PhysicsWorld;
    g_PhysicsWorld = nullptr;
    dClearCachedData();
}

void PhysicsUpdate(PhysicsWorld* world, float dt, PhysicsUpdateCosts* pCosts)
{
    if (world == nullptr)
        return;
    zkCallTrace::Record("PhysicsUpdate", dt);
    using Clock = std::chrono::steady_clock;
    // Without pCosts the clock is not read at all, so an unmeasured tick pays nothing for the
    // timing.
    const auto now = [pCosts] { return pCosts != nullptr ? Clock::now() : Clock::time_point(); };
    const Clock::time_point collideStart = now();
    // Runs before the pre-updates because contact callbacks leave results that these read, such as
    // the ground support that a slick's resistance depends on.
    world->Collide();
    const Clock::time_point preStart = now();
    world->PreUpdate();
    const Clock::time_point solveStart = now();
    world->Update(dt, true);
    const Clock::time_point postStart = now();
    world->PostUpdate();
    if (pCosts != nullptr) {
        const auto seconds = [](Clock::time_point from, Clock::time_point to) {
            return std::chrono::duration<double>(to - from).count();
        };
        pCosts->mfCollide += seconds(collideStart, preStart);
        pCosts->mfSolve += seconds(solveStart, postStart);
        // The objects' share is the sum of two separate spans. With marks at 0, 3, 4 and 9 ms and
        // the end at 10 ms, collide gets 3, solve 5 and objects 1 + 1 = 2.
        pCosts->mfObjects += seconds(preStart, solveStart) + seconds(postStart, Clock::now());
    }
}

void* ODEAlloc(size_t size)
{
    return zkMalloc(size, 8, false);
}

void* ODERealloc(void* ptr, size_t oldSize, size_t newSize)
{
    void* block = zkMalloc(newSize, 8, false);
    // Growing from 32 to 64 bytes copies 32 and leaves the rest unset; shrinking from 64 to 32
    // copies 32. An old size of 0 copies nothing.
    if (block != nullptr && ptr != nullptr && oldSize != 0)
        std::memcpy(block, ptr, std::min(oldSize, newSize));
    zkFree(ptr);
    return block;
}

void ODEFree(void* ptr, size_t)
{
    zkFree(ptr);
}
