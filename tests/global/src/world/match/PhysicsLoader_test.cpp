// The match's physics set-up: the field's statics, the stadium's primitives, the nets, teardown and reloading,
// and the library memory handlers.
#include "global/src/physics/PhysicsLoader.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/physics/CharacterPhysicsData.h"
#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/global/src/physics/PhysicsShapes.h"
#include "engine/global/src/physics/PhysicsWorld.h"
#include "global/src/physics/PhysicsNet.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/WorldLoaders.h"
#include "global/src/world/WorldManager.h"

#include "tests/global/src/world/TestStadium.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Checks what ThePhysicsLoader builds from a stadium and what it leaves after teardown. Element
// and SetElements write primitive descriptions into the stadium's physics data, StartLoad turns
// them into the global world, collision space, statics list, corners and nets, and the tests read
// those globals. The elements and the animated-net flag therefore have to be set before StartLoad.
// The last test needs no fixture and exercises the ODE memory handlers alone.
CharacterPhysicsElement Element(u32 type, const float (&rows)[4][3], float width, float length)
{
    CharacterPhysicsElement e;
    e.matLocalToParent.SetIdentity();
    // Rows 0 to 2 are the axes and row 3 is the position; the fourth column keeps its identity
    // values. With kPlaced the element ends up at (5, 6, 7).
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            e.matLocalToParent.e2[r][c] = rows[r][c];
    e.uPrimitiveType = type;
    e.fWidth = width;
    e.fLength = length;
    e.fHeight = 1.0f;
    e.fRadius = 0.5f;
    return e;
}

class PhysicsLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mpStadium = LoadTestStadium("Arena");
        NetMesh::s_bAnimatedNetMeshEnabled = true; // as every stadium load sets it
        // SetElements dereferences this, so it has to exist before a test calls it.
        mpStadium->m_pPhysicsData = std::make_unique<CharacterPhysicsData>();
    }
    void TearDown() override
    {
        // Physics goes first, while the world its cloths were built from still exists. A test may
        // already have destroyed it, which this call tolerates.
        ThePhysicsLoader.DestroyPhysics();
        NetMesh::s_bAnimatedNetMeshEnabled = false;
        WorldManager::DestroyWorld();
    }
    void SetElements(std::initializer_list<CharacterPhysicsElement> elements)
    {
        CharacterPhysicsData& mData = *mpStadium->m_pPhysicsData;
        zkFree(mData.pPhysicsElements);
        mData.physicsElementCount = static_cast<u32>(elements.size());
        // Taken from zkMalloc to match the zkFree above, which releases this array if a test sets
        // its elements again.
        mData.pPhysicsElements =
            static_cast<CharacterPhysicsElement*>(zkMalloc(sizeof(CharacterPhysicsElement) * elements.size()));
        u32 i = 0;
        for (const CharacterPhysicsElement& e : elements)
            mData.pPhysicsElements[i++] = e;
    }

    BasicStadium* mpStadium = nullptr;
};

// In the plane matrices the third row is the facing direction, the first row crossed with the
// second: (0,1,0) x (0,0,1) = (1,0,0). kFacingMinusX swaps the first two rows so that this still
// holds with the direction reversed.
constexpr float kFacingPlusX[4][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {20, 0, 1}};
constexpr float kFacingMinusX[4][3] = {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {20, 0, 1}};
constexpr float kCentredFacingPlusX[4][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 3, 1}};
constexpr float kPlaced[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 6, 7}};

} // namespace

TEST_F(PhysicsLoaderTest, BuildsTheFieldThenTheStadiumPrimitives)
{
    // Type 3 stands between two types that do make primitives, so loading must carry on past it.
    // Seven elements give five primitives, ten statics with the field's five.
    SetElements({Element(1, kPlaced, 0, 0), Element(3, kPlaced, 0, 0), Element(2, kPlaced, 0, 0),
                 Element(4, kFacingPlusX, 4, 2), Element(4, kFacingMinusX, 4, 2),
                 Element(4, kCentredFacingPlusX, 4, 2), Element(99, kPlaced, 0, 0)});
    ASSERT_TRUE(ThePhysicsLoader.StartLoad(nullptr));
    ASSERT_NE(nullptr, g_PhysicsWorld);
    ASSERT_NE(nullptr, g_CollisionSpace);
    // The tolerances leave room for values held as float: 0.2f is about 3e-9 away from 0.2.
    EXPECT_NEAR(0.00001, dWorldGetCFM(g_PhysicsWorld->m_World), 1e-12);
    EXPECT_NEAR(0.2, dWorldGetERP(g_PhysicsWorld->m_World), 1e-7);

    // Ground, four walls, then the sphere, the capsule and three planes (types 3 and 99 make nothing).
    const int wantTypes[] = {PHYSICS_GROUND_PLANE, PHYSICS_WALL,    PHYSICS_WALL,         PHYSICS_WALL,
                             PHYSICS_WALL,         PHYSICS_SPHERE,  PHYSICS_CAPSULE,      PHYSICS_FINITE_PLANE,
                             PHYSICS_FINITE_PLANE, PHYSICS_FINITE_PLANE};
    // Fatal on a mismatch, because the fixed indices used from here on would run past a shorter
    // list.
    ASSERT_EQ(std::size(wantTypes), g_StaticPhysicsPrimitives.size());
    for (size_t i = 0; i < std::size(wantTypes); ++i) {
        const PhysicsObject* o = g_StaticPhysicsPrimitives[i];
        EXPECT_EQ(wantTypes[i], o->GetObjectType()) << i;
        const bool stadium = i >= 5;
        // ODE pairs two geoms only if a category bit of one is among the collide bits of the
        // other. 0x800 against 0x02 and 0x02 against 0x20 share no bit, so stadium primitives and
        // field statics are not paired.
        EXPECT_EQ(stadium ? 0x800u : 0x02u, dGeomGetCategoryBits(o->m_Geom)) << i;
        EXPECT_EQ(stadium ? 0x20u : 0x02u, dGeomGetCollideBits(o->m_Geom)) << i;
        // A geom without a body is static in ODE: stepping the world does not move it.
        EXPECT_EQ(nullptr, o->m_Body);
    }
    zkVector3 at;
    g_StaticPhysicsPrimitives[5]->GetPosition(&at);
    EXPECT_EQ(5.0f, at.x);
    EXPECT_EQ(7.0f, at.z);

    // A plane facing away from the field along x corrects thinly; facing in, or at the centre, thickly.
    const float wantDepth[] = {0.75f, 10.0f, 10.0f};
    // Position x times facing x separates the cases: 20 * 1 is positive and gives 0.75, while 20 *
    // -1 and 0 * 1 are not and give 10. The planes start at index 7, after five field statics, the
    // sphere and the capsule.
    for (int i = 0; i < 3; ++i) {
        const auto* plane = static_cast<const PhysicsFinitePlane*>(g_StaticPhysicsPrimitives[7 + static_cast<size_t>(i)]);
        EXPECT_EQ(wantDepth[i], plane->mErrorCorrectionDepth) << i;
        // The extents are half of the element's size on either side of its centre: width 4 gives
        // -2, length 2 gives 1.
        EXPECT_EQ(-2.0f, plane->xMin);
        EXPECT_EQ(1.0f, plane->yMax);
    }

    // The walls stand on the field's boundary facing in: x = -half length with normal +x first.
    dVector4 wall;
    dGeomPlaneGetParams(g_StaticPhysicsPrimitives[1]->m_Geom, wall);
    EXPECT_EQ(1.0, wall[0]);
    // ODE's plane is ax + by + cz = d, so normal (1, 0, 0) with d = -20.60211 is the plane x =
    // -20.60211, with the field on its positive side.
    EXPECT_NEAR(-20.60211, wall[3], 1e-4);
    for (PhysicsRoundedCorner* c : corners)
        ASSERT_NE(nullptr, c);
    g_StaticPhysicsPrimitives[0]->GetPosition(&at);
    corners[2]->GetPosition(&at);
    // The corner's centre lies 3 in from the wall, at x = -17.60211.
    EXPECT_NEAR(3.0f - 20.60211f, at.x, 1e-4f);

    ASSERT_NE(nullptr, PhysicsNet::spPhysNetPositiveX);
    ASSERT_NE(nullptr, NetMesh::spPositiveXNetMesh);
    // The differing case is deliberate: the lower-case spelling must hash to the same id as the
    // drawable's name.
    EXPECT_EQ(zkStringLowerHash("arena/netmesh"), NetMesh::spPositiveXNetMesh->mNetMeshDrawableObjectID);
    EXPECT_EQ(zkStringLowerHash("Arena/NetMesh01"), NetMesh::spNegativeXNetMesh->mNetMeshDrawableObjectID);
}

TEST_F(PhysicsLoaderTest, TeardownClearsEverythingAndALoadAgainStartsFresh)
{
    SetElements({Element(1, kPlaced, 0, 0)});
    ThePhysicsLoader.StartLoad(nullptr);
    const size_t count = g_StaticPhysicsPrimitives.size();
    // A second load without teardown replaces the first world instead of adding to it.
    ThePhysicsLoader.StartLoad(nullptr);
    EXPECT_EQ(count, g_StaticPhysicsPrimitives.size());
    // The space also holds ten geoms that are not in the statics list: 6 + 10 = 16 here, the same
    // after a repeated load as after one.
    EXPECT_EQ(count + 4 + 6, static_cast<size_t>(dSpaceGetNumGeoms(g_CollisionSpace->m_Space)));

    ThePhysicsLoader.DestroyPhysics();
    EXPECT_EQ(nullptr, g_PhysicsWorld);
    EXPECT_EQ(nullptr, g_CollisionSpace);
    EXPECT_TRUE(g_StaticPhysicsPrimitives.empty());
    EXPECT_EQ(nullptr, corners[0]);
    EXPECT_EQ(nullptr, PhysicsNet::spPhysNetPositiveX);
    EXPECT_EQ(nullptr, NetMesh::spNegativeXNetMesh);
    ThePhysicsLoader.DestroyPhysics(); // twice is harmless

    // Without a stadium (or animated nets) the field alone is built.
    WorldManager::DestroyWorld();
    // StartLoad reads the flag, so it is cleared before the call.
    NetMesh::s_bAnimatedNetMeshEnabled = false;
    ThePhysicsLoader.StartLoad(nullptr);
    NetMesh::s_bAnimatedNetMeshEnabled = true;
    EXPECT_EQ(5u, g_StaticPhysicsPrimitives.size());
    EXPECT_EQ(nullptr, NetMesh::spPositiveXNetMesh);
    ASSERT_NE(nullptr, PhysicsNet::spPhysNetNegativeX);
    // The goal's collision net exists without a cloth, so code that uses mpNetMesh has to expect
    // null.
    EXPECT_EQ(nullptr, PhysicsNet::spPhysNetNegativeX->mpNetMesh);
    // The earlier stadium went with its world, so the fixture's pointer is renewed and TearDown
    // again has a world to destroy.
    mpStadium = LoadTestStadium("Arena");
}

TEST_F(PhysicsLoaderTest, PhysicsUpdateStepsTheWorldAndKeepsAColumnOnThePitch)
{
    ThePhysicsLoader.StartLoad(nullptr);
    PhysicsColumn* column = new PhysicsColumn(g_CollisionSpace, g_PhysicsWorld, 0.5f);
    // Without gravity only the push below and the contacts act on the column, so its height should
    // stay at 1.
    column->m_Gravity = 0.0f;
    column->SetPosition({{{19.0f, 10.0f, 1.0f}}}, WORLD_COORDINATES);
    for (int i = 0; i < 200; ++i) {
        // ODE clears a body's accumulated force after a step, so the push is repeated before each
        // one.
        column->AddForceAtCentreOfMass({{{20.0f, 20.0f, 0.0f}}});
        PhysicsUpdate(g_PhysicsWorld, 0.02f);
    }
    zkVector3 at = column->GetPosition();
    // Pressed into the corner: held inside its arc, on its plane.
    const float dx = at.x - (20.60211f - 3.0f);
    const float dy = at.y - (12.0825f - 3.0f);
    // The arc has radius 3 and the column 0.5, so the column's centre can get 3 - 0.5 = 2.5 from
    // the arc's centre; 0.05 allows for contact penetration.
    EXPECT_LT(std::sqrt(dx * dx + dy * dy), 2.5f + 0.05f);
    EXPECT_NEAR(1.0f, at.z, 1e-3f);
    // Deleted before TearDown, while the world and space it was created in still exist.
    delete column;
    PhysicsUpdate(nullptr, 0.02f); // no world: nothing
}

TEST(ODEMemoryHandlers, ReallocKeepsTheSmallerOfTheTwoSizes)
{
    const struct {
        size_t mOld, mNew, mKept;
    } cases[] = {{64, 128, 64}, {128, 64, 64}, {0, 32, 0}};
    for (const auto& c : cases) {
        // The case with old size 0 still passes a real one-byte block, so the handler sees a valid
        // pointer with nothing to keep.
        unsigned char* block = static_cast<unsigned char*>(ODEAlloc(c.mOld == 0 ? 1 : c.mOld));
        // Counting from 1 gives each byte its own non-zero value, up to 128, so neither a zeroed
        // nor a shifted copy would pass.
        for (size_t i = 0; i < c.mOld; ++i)
            block[i] = static_cast<unsigned char>(i + 1);
        // The old block belongs to the handler from here on; only the returned one is freed, with
        // its new size.
        unsigned char* grown = static_cast<unsigned char*>(ODERealloc(block, c.mOld, c.mNew));
        ASSERT_NE(nullptr, grown);
        for (size_t i = 0; i < c.mKept; ++i)
            ASSERT_EQ(static_cast<unsigned char>(i + 1), grown[i]) << i;
        ODEFree(grown, c.mNew);
    }
}
