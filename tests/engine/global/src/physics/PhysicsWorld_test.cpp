// The world's passes: the contact rules of the near callback, the body order of the passes, ray casts and a
// repeatable scenario.
#include "engine/global/src/physics/PhysicsWorld.h"

#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/global/src/physics/PhysicsShapes.h"
#include "engine/global/src/physics/RayCollider.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string>* s_log = nullptr;

// A sphere whose contact answers the test chooses; it logs its passes.
class ScriptedSphere : public PhysicsSphere {
public:
    ScriptedSphere(CollisionSpace* space, PhysicsWorld* world, const char* name)
        : PhysicsSphere(space, world, 0.5f), mpName(name)
    {
    }
    // The base fills in the surface first, so an accepted pair has real contact settings.
    // Returning false refuses the pair before any points are computed, and Contact isn't called.
    bool SetContactInfo(dContact* contact, PhysicsObject* other, bool first) override
    {
        PhysicsSphere::SetContactInfo(contact, other, first);
        return mbAccept;
    }
    ContactType Contact(PhysicsObject*, dContact*, int count) override
    {
        ++mContactCalls;
        mLastCount = count;
        return mAnswer;
    }
    void PreCollide() override { Log("PreCollide"); }
    // The one logged pass that also runs the base version; the other two only log.
    void PreUpdate() override
    {
        Log("PreUpdate");
        PhysicsSphere::PreUpdate();
    }
    void PostUpdate() override { Log("PostUpdate"); }
    // Does nothing while no test has set a log. An entry reads like "first PreUpdate".
    void Log(const char* pass)
    {
        if (s_log != nullptr)
            s_log->push_back(std::string(mpName) + " " + pass);
    }

    // Only the pointer is kept, so the name must outlive the sphere; the tests pass string
    // literals.
    const char* mpName;
    bool mbAccept = true;
    ContactType mAnswer = TWO_WAY_CONTACT;
    int mContactCalls = 0;
    int mLastCount = 0;
};

int s_lastMaxAsked = 0;
// Negative until the class is registered. ODE has room for only a few user classes and keeps them
// for the life of the process, so the number is shared by all tests.
int s_manyClass = -1;
// Which points the test class reports: good ones, or ones the solver could not use.
enum PointKind { GOOD_POINTS, NAN_POINTS, NO_NORMAL_POINTS } s_pointKind = GOOD_POINTS;

// A test geometry class that reports as many touching points as it is allowed, up to 25.
int ManyPoints(dGeomID o1, dGeomID o2, int flags, dContactGeom* contacts, int skip)
{
    // ODE passes the largest number of contacts the caller has room for in the low 16 bits of
    // flags.
    s_lastMaxAsked = flags & 0xffff;
    const int n = std::min(25, s_lastMaxAsked);
    for (int i = 0; i < n; ++i) {
        // skip is the distance in bytes from one point to the next. The points may be embedded in
        // larger structures, so plain array indexing could write to the wrong place.
        dContactGeom& c = *reinterpret_cast<dContactGeom*>(reinterpret_cast<char*>(contacts) + i * skip);
        c = {};
        // Only point 3 is spoiled, so 19 of 20 stay usable; with NO_NORMAL_POINTS every point is
        // spoiled.
        c.pos[0] = s_pointKind == NAN_POINTS && i == 3 ? std::nan("") : i * 0.01;
        c.normal[2] = s_pointKind == NO_NORMAL_POINTS ? 0 : 1;
        c.depth = 0.01;
        c.g1 = o1;
        c.g2 = o2;
    }
    return n;
}
// ODE asks the class how to collide with class num. Null means no collider, so these objects meet
// spheres only.
dColliderFn* ManyPointsCollider(int num)
{
    return num == dSphereClass ? ManyPoints : nullptr;
}
// Even entries are the minima and odd ones the maxima, so the box is infinite and overlaps
// everything in the space. Whether a pair collides then depends on the later steps alone.
void EverywhereAABB(dGeomID, dReal aabb[6])
{
    for (int i = 0; i < 6; ++i)
        aabb[i] = i % 2 == 0 ? -dInfinity : dInfinity;
}

class ManyPointsObject : public PhysicsObject {
public:
    // The null world leaves the object without a body, so its contacts attach to the sphere's body
    // alone. The class must be registered before its first geometry is created.
    explicit ManyPointsObject(CollisionSpace* space) : PhysicsObject(nullptr)
    {
        if (s_manyClass < 0) {
            dGeomClass c = {};
            c.bytes = 1;
            c.collider = ManyPointsCollider;
            c.aabb = EverywhereAABB;
            s_manyClass = dCreateGeomClass(&c);
        }
        AdoptGeom(dCreateGeom(s_manyClass));
        dSpaceAdd(space->m_Space, m_Geom);
        SetDefaultCollideBits();
    }
    int GetObjectType() const override { return 99; }
};

class PhysicsWorldTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The log is a local of the test body and is gone by now; a pointer left here would dangle
        // when the next ScriptedSphere logs.
        s_log = nullptr;
        delete mpSpace;
        delete mpWorld;
    }
    // Joints on a body after one collision pass.
    int JointsOn(const PhysicsObject& o) { return o.m_Body != nullptr ? dBodyGetNumJoints(o.m_Body) : 0; }

    PhysicsWorld* mpWorld = new PhysicsWorld;
    SimpleCollisionSpace* mpSpace = new SimpleCollisionSpace(mpWorld);
};

} // namespace

TEST_F(PhysicsWorldTest, BothAnswersDecideWhichBodiesTheContactsPush)
{
    // The answers act as bits: 1 pushes this object, 2 the other, 3 both. B's answer is swapped to
    // A's view and the two are ANDed. In the fourth case A says 2 and B's 1 becomes 2, so 2 AND 2
    // = 2 pushes B only.
    const struct {
        ContactType mA, mB;
        int mJointsA, mJointsB;
    } cases[] = {
        {TWO_WAY_CONTACT, TWO_WAY_CONTACT, 1, 1},
        {ONE_WAY_CONTACT_THIS, ONE_WAY_CONTACT_THIS, 0, 0}, // 1 AND (1 seen from B = 2) = 0
        {TWO_WAY_CONTACT, ONE_WAY_CONTACT_OTHER, 1, 0},      // 3 AND 1: A's body only
        {ONE_WAY_CONTACT_OTHER, ONE_WAY_CONTACT_THIS, 0, 1},
        {NO_CONTACT, TWO_WAY_CONTACT, 0, 0},
    };
    for (const auto& c : cases) {
        ScriptedSphere a(mpSpace, mpWorld, "a");
        ScriptedSphere b(mpSpace, mpWorld, "b");
        // Two spheres of radius 0.5 at a distance of 0.8 overlap by 0.2 and touch in one point, so
        // a pair gets one joint at most.
        b.SetPosition(V(0.8f, 0, 0), WORLD_COORDINATES);
        // The library hands the pair over in its own order; give each side its answer by identity.
        a.mAnswer = c.mA;
        b.mAnswer = c.mB;
        mpWorld->Collide();
        const int joints = JointsOn(a) + JointsOn(b);
        // A single-body joint counts once; a two-body joint twice.
        EXPECT_EQ(c.mJointsA + c.mJointsB, joints) << c.mA << " " << c.mB;
        EXPECT_EQ(c.mJointsA, JointsOn(a)) << c.mA << " " << c.mB;
        EXPECT_EQ(c.mJointsB, JointsOn(b)) << c.mA << " " << c.mB;
        // Update removes the contact joints, so each case starts from none.
        mpWorld->Update(0.02f, true);
        EXPECT_EQ(0, JointsOn(a)); // the step's contacts are gone
    }
}

TEST_F(PhysicsWorldTest, ARefusedPairIsNeverCollided)
{
    {
        // The block ends this object's life before the loop below. Its infinite box would
        // otherwise meet a and b too and add calls to their Contact counts.
        ManyPointsObject many(mpSpace);
        ScriptedSphere s(mpSpace, mpWorld, "s");
        s.mbAccept = false;
        s_lastMaxAsked = 0;
        mpWorld->Collide();
        // Any run of the collider would have stored the allowed count here in place of the 0.
        EXPECT_EQ(0, s_lastMaxAsked); // the collider never ran
        EXPECT_EQ(0, s.mContactCalls);
        EXPECT_EQ(0, JointsOn(s));
        mpWorld->Update(0.02f, true);
    }
    // Both spheres sit at the origin and overlap. Each refuses in turn, since one refusal must be
    // enough whichever side it comes from.
    for (int refuser = 0; refuser < 2; ++refuser) {
        ScriptedSphere a(mpSpace, mpWorld, "a");
        ScriptedSphere b(mpSpace, mpWorld, "b");
        (refuser == 0 ? a : b).mbAccept = false;
        mpWorld->Collide();
        EXPECT_EQ(0, a.mContactCalls + b.mContactCalls);
        EXPECT_EQ(0, JointsOn(a));
        mpWorld->Update(0.02f, true);
    }
}

TEST_F(PhysicsWorldTest, UnusableContactsNeverReachTheSolver)
{
    const struct {
        PointKind mKind;
        int mJoints; // of the 20 points
    } cases[] = {{NAN_POINTS, 19}, {NO_NORMAL_POINTS, 0}};
    ManyPointsObject many(mpSpace);
    ScriptedSphere s(mpSpace, mpWorld, "s");
    for (const auto& c : cases) {
        s_pointKind = c.mKind;
        // Two steps show that the error is printed again in each step, yet only once for all 20
        // bad points. The capture is made anew inside the loop so that each step is counted alone.
        for (int step = 0; step < 2; ++step) {
            zkCapturePrints prints;
            mpWorld->Collide();
            EXPECT_EQ(c.mJoints, JointsOn(s)) << c.mKind;
            EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: ")) << c.mKind; // once per step
            // Really solves the contacts that were let through; a NaN among them would spread to
            // the body's position, which is checked at the end.
            mpWorld->Update(0.02f, true);
        }
    }
    // The kind is file-level state, and later tests expect good points.
    s_pointKind = GOOD_POINTS;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::isfinite(dBodyGetPosition(s.m_Body)[i]));
}

TEST_F(PhysicsWorldTest, JointedBodiesNeverCollide)
{
    ScriptedSphere a(mpSpace, mpWorld, "a");
    ScriptedSphere b(mpSpace, mpWorld, "b");
    const dJointID ball = dJointCreateBall(mpWorld->m_World, nullptr);
    // The spheres overlap at the origin, so only this joint keeps them from colliding.
    dJointAttach(ball, a.m_Body, b.m_Body);
    mpWorld->Collide();
    EXPECT_EQ(0, a.mContactCalls);
    dJointDestroy(ball);
    mpWorld->Collide();
    EXPECT_EQ(1, a.mContactCalls);
    mpWorld->Update(0.02f, true);
    // Last step's contact joints are gone and do not keep the pair apart.
    mpWorld->Collide();
    // The counter runs on through the test: 0 while jointed, 1 after the joint is gone, 2 now. If
    // last step's contact joints counted as a connection, it would still be 1.
    EXPECT_EQ(2, a.mContactCalls);
    mpWorld->Update(0.02f, true);
}

TEST_F(PhysicsWorldTest, AtMostTwentyContactJointsPerPair)
{
    // The class would report 25 points, so the limit of 20 is what decides. It must show in the
    // number asked for, the number given to Contact and the number of joints.
    ManyPointsObject many(mpSpace);
    ScriptedSphere s(mpSpace, mpWorld, "s");
    mpWorld->Collide();
    EXPECT_EQ(PhysicsWorld::kMaxContacts, s_lastMaxAsked);
    EXPECT_EQ(20, s.mLastCount);
    EXPECT_EQ(20, JointsOn(s));
    mpWorld->Update(0.02f, true);
}

TEST_F(PhysicsWorldTest, PassesVisitBodiesNewestFirstAndSpaceGeometriesByIndex)
{
    // Declared before the spheres, so it outlives them.
    std::vector<std::string> log;
    s_log = &log;
    ScriptedSphere first(mpSpace, mpWorld, "first");
    ScriptedSphere second(mpSpace, mpWorld, "second");
    ScriptedSphere loose(mpSpace, nullptr, "loose"); // a geometry without a body
    // Gaps of 10 between spheres of radius 0.5 rule out contacts.
    first.SetPosition(V(10, 0, 0), WORLD_COORDINATES);
    loose.SetPosition(V(20, 0, 0), WORLD_COORDINATES);
    mpWorld->Collide();
    mpWorld->PreUpdate();
    mpWorld->Update(0.02f, true);
    mpWorld->PostUpdate();
    // Collide calls PreCollide over the bodies and then over the space's geometries, so a sphere
    // with both is called twice in a step. The loose one has no body and appears once, in the
    // second round.
    const std::vector<std::string> want = {
        "second PreCollide", "first PreCollide",                         // bodies, newest first
        "loose PreCollide",  "second PreCollide", "first PreCollide",    // the space's geometries by index
        "second PreUpdate",  "first PreUpdate",                          // bodies only
        "second PostUpdate", "first PostUpdate"};
    EXPECT_EQ(want, log);
}

TEST_F(PhysicsWorldTest, RayReportsTheNearestHitOfTheCategoriesItMeets)
{
    // ODE's plane holds the points where the normal times the position equals the last number: -x
    // = -5 is x = 5.
    PhysicsPlane farWall(mpSpace, -1, 0, 0, -5);  // x = 5
    PhysicsPlane nearWall(mpSpace, -1, 0, 0, -3); // x = 3
    PhysicsColumn column(mpSpace, nullptr, 0.5f);
    column.SetPosition(V(1, 0, 0), WORLD_COORDINATES);
    // The column's near side at x = 0.5 is closer than either wall, so the ray would report it if
    // it met this category.
    column.SetCategory(0x40);
    RayCollider ray(10.0f, V(0, 0, 0), V(1, 0, 0));
    ASSERT_TRUE(ray.DoCollide(mpSpace));
    EXPECT_EQ(&nearWall, ray.m_ContactObject);
    EXPECT_NEAR(3.0f, ray.m_ContactDistance, 1e-5f);
    EXPECT_NEAR(3.0f, ray.m_ContactPoint.x, 1e-5f);

    // Nothing of a category the ray meets in the way: no hit, and the last hit stays.
    nearWall.SetCategory(0x40);
    farWall.SetCategory(0x40);
    // A miss doesn't clear the contact fields, so callers must check the result before they read
    // them.
    EXPECT_FALSE(ray.DoCollide(mpSpace));
    EXPECT_EQ(&nearWall, ray.m_ContactObject);
}

TEST_F(PhysicsWorldTest, ARayTieKeepsTheFirstContact)
{
    // Both planes are at distance 3, so only the order of visiting can decide. A later hit must be
    // strictly nearer to replace the one kept.
    PhysicsPlane one(mpSpace, -1, 0, 0, -3);
    PhysicsPlane two(mpSpace, -1, 0, 0, -3);
    RayCollider ray(10.0f, V(0, 0, 0), V(1, 0, 0));
    ASSERT_TRUE(ray.DoCollide(mpSpace));
    // The library hands the space's geometries over by index.
    EXPECT_EQ(dGeomGetData(dSpaceGetGeom(mpSpace->m_Space, 0)), ray.m_ContactObject);
    EXPECT_NE(&one, &two);
}

namespace {

// Ten columns pushed about a walled pitch with a ball: the outcome as raw bytes.
std::vector<unsigned char> RunScenario(int steps)
{
    // Uses its own world and space instead of the fixture's, so that nothing is carried over from
    // one run to the next. The space is declared second and so destroyed first.
    PhysicsWorld world;
    world.SetCFM(0.00001f);
    SimpleCollisionSpace space(&world);
    std::vector<PhysicsObject*> objects;
    // The floor is z = 0, and the walls face inwards at x = -10 and 10 and at y = -6 and 6.
    objects.push_back(new PhysicsPlane(&space, 0, 0, 1, 0));
    objects.push_back(new PhysicsPlane(&space, 1, 0, 0, -10));
    objects.push_back(new PhysicsPlane(&space, -1, 0, 0, -10));
    objects.push_back(new PhysicsPlane(&space, 0, 1, 0, -6));
    objects.push_back(new PhysicsPlane(&space, 0, -1, 0, -6));
    std::vector<PhysicsColumn*> columns;
    for (int i = 0; i < 10; ++i) {
        PhysicsColumn* c = new PhysicsColumn(&space, &world, 0.5f);
        c->m_Gravity = 0.0f;
        // Centres are 1 m apart in x, with y cycling through -0.7, 0 and 0.7. Neighbours are
        // therefore at least 1.22 m apart and columns of radius 0.5 start without overlap.
        c->SetPosition(V(-4.5f + i, (i % 3) * 0.7f - 0.7f, 1.0f), WORLD_COORDINATES);
        columns.push_back(c);
    }
    PhysicsSphere* ball = new PhysicsSphere(&space, &world, 0.2f);
    ball->SetPosition(V(0, 0, 2), WORLD_COORDINATES);
    ball->SetLinearVelocity(V(7, 3, 0));
    ball->SetAngularVelocity(V(0, 5, 1));
    for (int s = 0; s < steps; ++s) {
        // Even columns are pushed towards +x and odd ones towards -x, so neighbours such as 0 and
        // 1 run into each other. The push in y turns round every 25 steps.
        for (int i = 0; i < 10; ++i)
            columns[static_cast<size_t>(i)]->AddForceAtCentreOfMass(V(i % 2 == 0 ? 6.0f : -6.0f, (s % 50) < 25 ? 3.0f : -3.0f, 0));
        world.Collide();
        world.PreUpdate();
        world.Update(0.02f, true);
        world.PostUpdate();
    }
    // Bytes rather than numbers, so a difference in the last bit counts, and so does 0 against -0.
    std::vector<unsigned char> bytes;
    auto keep = [&bytes](dBodyID b) {
        for (const dReal* v : {dBodyGetPosition(b), dBodyGetLinearVel(b), dBodyGetQuaternion(b)}) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(v);
            bytes.insert(bytes.end(), p, p + 3 * sizeof(dReal));
        }
    };
    // Columns in creation order and then the ball: a fixed order, so equal offsets in two runs
    // belong to the same body.
    for (PhysicsColumn* c : columns)
        keep(c->m_Body);
    keep(ball->m_Body);
    // The objects must go before the space and world, which are destroyed on return.
    delete ball;
    for (PhysicsColumn* c : columns)
        delete c;
    for (PhysicsObject* o : objects)
        delete o;
    return bytes;
}

} // namespace

TEST_F(PhysicsWorldTest, AScenarioRunTwiceIsBitIdentical)
{
    // 300 steps of 0.02 s make 6 s, six full cycles of the sideways push. Both runs share one
    // process, so state that survives the first could show up as a difference.
    const std::vector<unsigned char> first = RunScenario(300);
    EXPECT_EQ(first, RunScenario(300));
}
