// Physics objects: bodies and gravity, poses through parents, composites and transforms, contact defaults.
#include "engine/global/src/physics/PhysicsObject.h"

#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/global/src/physics/PhysicsComposite.h"
#include "engine/global/src/physics/PhysicsShapes.h"
#include "engine/global/src/physics/PhysicsWorld.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

namespace {

// Drives physics objects in a real ODE world and collision space and reads the results back
// through the objects' getters or ODE's own calls. The fixture builds a new world and space for
// each test, the world first because the space is constructed from it. Objects a test creates must
// be gone before TearDown deletes the two, so heap objects are deleted in the test body and stack
// objects leave with it. ExpectNear compares poses and velocities, and CountBodies shows whether
// deleted objects took their bodies along.
class PhysicsObjectTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        delete mpSpace;
        delete mpWorld;
    }
    PhysicsWorld* mpWorld = new PhysicsWorld;
    SimpleCollisionSpace* mpSpace = new SimpleCollisionSpace(mpWorld);
};

void ExpectNear(const zkVector3& want, const zkVector3& got, float tol = 1e-5f)
{
    EXPECT_NEAR(want.x, got.x, tol);
    EXPECT_NEAR(want.y, got.y, tol);
    EXPECT_NEAR(want.z, got.z, tol);
}

// Walks ODE's own list of bodies, so a body left behind by a deleted object still counts even when
// no object points to it any more.
int CountBodies(const PhysicsWorld& w)
{
    int n = 0;
    for (dBodyID b = dWorldGetFirstBody(w.m_World); b != nullptr; b = dBodyGetNextBody(b))
        ++n;
    return n;
}

} // namespace

TEST_F(PhysicsObjectTest, OnlyDynamicObjectsWithoutAParentFallByTheirOwnGravity)
{
    // If this gravity acted, 0.1 s would add -50 x 0.1 = -5 m/s to every body, and both the 0 and
    // the -0.98 expected below would fail.
    dWorldSetGravity(mpWorld->m_World, 0, 0, -50); // the library's gravity never acts
    // A null world gives a geometry without a body, a null space a body whose geometry is in no
    // space; only the bodies can fall.
    PhysicsSphere* still = new PhysicsSphere(mpSpace, nullptr, 0.5f);
    PhysicsSphere* weightless = new PhysicsSphere(nullptr, mpWorld, 0.5f);
    weightless->m_Gravity = 0.0f;
    PhysicsSphere* falling = new PhysicsSphere(nullptr, mpWorld, 0.5f);
    PhysicsSphere* heavy = new PhysicsSphere(nullptr, mpWorld, 0.5f);
    heavy->SetMass(4.0f);
    EXPECT_EQ(nullptr, still->m_Body);
    ASSERT_NE(nullptr, still->m_Geom);
    mpWorld->PreUpdate();
    mpWorld->Update(0.1f, true);
    EXPECT_EQ(0.0f, weightless->GetLinearVelocity().z);
    // The default gravity of -9.8 over one step of 0.1 s gives -0.98.
    EXPECT_NEAR(-0.98f, falling->GetLinearVelocity().z, 1e-5f);
    EXPECT_NEAR(-0.98f, heavy->GetLinearVelocity().z, 1e-5f); // force scales with the mass
    ExpectNear(V(0, 0, 0), still->GetPosition());
    delete still;
    delete weightless;
    delete falling;
    delete heavy;
    // The spheres are on the heap so that they can be deleted before this count; stack objects
    // would still hold their bodies here.
    EXPECT_EQ(0, CountBodies(*mpWorld));
}

TEST_F(PhysicsObjectTest, DefaultContactSurfaceIsWrittenOnlyByTheFirst)
{
    PhysicsSphere s(nullptr, nullptr, 1.0f);
    dContact c = {};
    // A marker value: if it survives the call with first = false, the surface was left alone,
    // though the call still accepts the contact.
    c.surface.mu = 7;
    EXPECT_TRUE(s.SetContactInfo(&c, nullptr, false));
    EXPECT_EQ(7.0, c.surface.mu);
    EXPECT_TRUE(s.SetContactInfo(&c, nullptr, true));
    EXPECT_EQ(dContactBounce | dContactSoftCFM, c.surface.mode);
    // ODE's bounce flag is 4 and its soft CFM flag 16, hence 20.
    EXPECT_EQ(20, c.surface.mode);
    // The tolerance of 1e-9 needs a double: 0.9 held as a float is off by about 2.4e-8 and would
    // fail.
    EXPECT_NEAR(0.9, c.surface.mu, 1e-9);
    EXPECT_EQ(0.0, c.surface.mu2);
    EXPECT_NEAR(0.2, c.surface.bounce, 1e-9);
    EXPECT_NEAR(0.1, c.surface.bounce_vel, 1e-9);
    EXPECT_NEAR(0.0001, c.surface.soft_cfm, 1e-12);
}

TEST_F(PhysicsObjectTest, FinitePlaneTakesItsBoundsFromItsAxesAndNormalisesThem)
{
    // Each axis gives its direction and half its extent: a length of 4 becomes the range -4 to 4.
    // The constructor normalises the caller's own vectors, so they can't serve as lengths
    // afterwards.
    zkVector3 x = V(4, 0, 0);
    zkVector3 y = V(0, 2, 0);
    PhysicsFinitePlane plane(mpSpace, V(1, 2, 3), x, y, true, 0.75f);
    EXPECT_EQ(-4.0f, plane.xMin);
    EXPECT_EQ(4.0f, plane.xMax);
    EXPECT_EQ(-2.0f, plane.yMin);
    EXPECT_EQ(2.0f, plane.yMax);
    ExpectNear(V(1, 0, 0), x);
    ExpectNear(V(0, 1, 0), y);
    zkMatrix4 r;
    plane.GetRotation(&r);
    ExpectNear(V(0, 0, 1), V(r.m31, r.m32, r.m33)); // the normal, row 2
    ExpectNear(V(1, 2, 3), plane.GetPosition());
    EXPECT_EQ(PHYSICS_FINITE_PLANE, plane.GetObjectType());
}

TEST_F(PhysicsObjectTest, CompositePartsRideOnTheBodyAndComeBackAtRest)
{
    PhysicsCompositeObject* composite = new PhysicsCompositeObject(mpWorld);
    PhysicsSphere* parts[3];
    for (int i = 0; i < 3; ++i) {
        parts[i] = new PhysicsSphere(mpSpace, mpWorld, 0.25f);
        EXPECT_EQ(i, composite->AddObject(parts[i]));
        EXPECT_EQ(nullptr, parts[i]->m_Body); // made static
        EXPECT_EQ(composite, parts[i]->m_Parent);
    }
    // Each part came with a body of its own and lost it in AddObject, so only the composite's is
    // left.
    EXPECT_EQ(1, CountBodies(*mpWorld));
    EXPECT_EQ(3, dSpaceGetNumGeoms(mpSpace->m_Space)); // the three transforms
    EXPECT_EQ(PHYSICS_SPHERE, composite->m_Components[1]->GetObjectType());

    // Body at (1, 2, 3) turned a quarter about z; part 1 one metre along the body's x.
    zkMatrix4 turn;
    zkMakeRotationMatrixZ(turn, 1.5707963f);
    composite->SetRotation(turn);
    composite->SetPosition(V(1, 2, 3), WORLD_COORDINATES);
    zkMatrix4 place;
    place.SetIdentity();
    place.SetTranslation(V(1, 0, 0));
    // The offset is in the body's frame: (1, 0, 0) turned a quarter about z is (0, 1, 0), and
    // added to the body's (1, 2, 3) gives (1, 3, 3).
    composite->AdjustTransform(1, place);
    constexpr float kTableSine = 1e-3f; // the engine's rotation matrices use its table sine
    ExpectNear(V(1, 3, 3), parts[1]->GetPosition(), kTableSine);
    composite->SetLinearVelocity(V(0, 0, 4));
    // The body doesn't spin, so a part away from its centre moves at exactly the body's velocity.
    ExpectNear(V(0, 0, 4), parts[1]->GetLinearVelocity());

    // Setting a part's world position goes through the inverse of the body's transform.
    parts[2]->SetPosition(V(1, 2, 5), WORLD_COORDINATES);
    ExpectNear(V(1, 2, 5), parts[2]->GetPosition(), kTableSine);

    PhysicsTransform* t = composite->m_Components[1];
    // Release leaves the part where it was in the world and puts its geometry back in the space.
    // It has no body now, so its velocity reads zero, not the 4 m/s it rode at.
    t->Release();
    EXPECT_EQ(nullptr, parts[1]->m_Parent);
    EXPECT_EQ(nullptr, t->m_SubObject);
    ExpectNear(V(1, 3, 3), parts[1]->GetPosition(), kTableSine);
    ExpectNear(V(0, 0, 0), parts[1]->GetLinearVelocity());
    EXPECT_EQ(mpSpace->m_Space, dGeomGetSpace(parts[1]->m_Geom));
    delete parts[1]; // free again; its transform is empty

    {
        zkCapturePrints prints;
        // Valid indices are 0 to 2. The calls just past either end must print an error each and
        // change nothing.
        composite->AdjustTransform(3, place);
        composite->AdjustTransform(-1, place);
        EXPECT_EQ(2, zkCapturePrints::Count(prints.Take(), "Error: "));
    }
    // Part 1 was released and deleted above, so only parts 0 and 2 may go with the composite.
    delete composite; // the body once, every part with its transform
    EXPECT_EQ(0, CountBodies(*mpWorld));
    EXPECT_EQ(0, dSpaceGetNumGeoms(mpSpace->m_Space));
}

TEST_F(PhysicsObjectTest, CloneCopiesStateAndRefusesASourceWithoutABody)
{
    PhysicsSphere source(nullptr, mpWorld, 0.5f);
    source.SetPosition(V(3, 4, 5), WORLD_COORDINATES);
    source.SetLinearVelocity(V(1, 2, 3));
    source.SetAngularVelocity(V(0, 0, 2));
    source.m_Gravity = -14.0f;
    source.SetMass(0.4f);
    PhysicsSphere copy(nullptr, mpWorld, 0.5f);
    copy.CloneObject(source);
    ExpectNear(V(3, 4, 5), copy.GetPosition());
    ExpectNear(V(1, 2, 3), copy.GetLinearVelocity());
    zkVector3 w;
    copy.GetAngularVelocity(&w);
    ExpectNear(V(0, 0, 2), w);
    EXPECT_EQ(-14.0f, copy.m_Gravity);
    dMass m;
    dBodyGetMass(copy.m_Body, &m);
    EXPECT_NEAR(0.4, m.mass, 1e-6);

    // With neither body nor space it still holds a position, so a clone that went ahead would move
    // the copy to (9, 9, 9).
    PhysicsSphere bodiless(nullptr, nullptr, 0.5f);
    bodiless.SetPosition(V(9, 9, 9), WORLD_COORDINATES);
    zkCapturePrints prints;
    copy.CloneObject(bodiless);
    EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: "));
    ExpectNear(V(3, 4, 5), copy.GetPosition());
}

TEST_F(PhysicsObjectTest, DisconnectAndReconnectMoveTheGeometryAndTheBody)
{
    PhysicsSphere s(mpSpace, mpWorld, 0.5f);
    // Returns the space the geometry was in, which the caller needs for Reconnect. A second call
    // finds no space and returns null.
    EXPECT_EQ(mpSpace->m_Space, s.Disconnect());
    EXPECT_EQ(nullptr, dGeomGetSpace(s.m_Geom));
    EXPECT_EQ(nullptr, dGeomGetBody(s.m_Geom));
    EXPECT_FALSE(dBodyIsEnabled(s.m_Body));
    EXPECT_EQ(nullptr, s.Disconnect());
    s.Reconnect(mpSpace->m_Space);
    EXPECT_EQ(mpSpace->m_Space, dGeomGetSpace(s.m_Geom));
    EXPECT_EQ(s.m_Body, dGeomGetBody(s.m_Geom));
    EXPECT_TRUE(dBodyIsEnabled(s.m_Body));
    // Planes have no pose: static operations leave them alone.
    PhysicsPlane wall(mpSpace, 1, 0, 0, 2);
    // ODE planes can't be placed, so moving the wall must have no effect and its position reads as
    // zero.
    wall.MakeStatic();
    wall.SetPosition(V(1, 1, 1), WORLD_COORDINATES);
    ExpectNear(V(0, 0, 0), wall.GetPosition());
}
