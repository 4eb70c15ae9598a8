// The world record's additions around the library's step: update modes, kept accumulators, the non-finite guard,
// the body list, deferred destruction during collision, the character joint and the private random seed.
#include "engine/ode/build/odeExt.h"

#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Expected values below follow from this step: 50 N on a 1 kg body gives 50 * 0.02 = 1 m/s per
// step.
constexpr dReal kStep = 0.02;

// Each test gets a world of its own. The fixture sets no gravity, so the expected velocities count
// just the forces a test adds itself; a body that a test leaves behind goes with the world in
// TearDown.
class odeWorldTest : public ::testing::Test {
protected:
    void SetUp() override { mWorld = odeWorldCreate(); }
    void TearDown() override { odeWorldDestroy(mWorld); }
    dBodyID Body(dReal x, dReal y, dReal z)
    {
        const dBodyID b = odeBodyCreate(mWorld);
        dMass m;
        // Total mass 1 and radius 0.5 give the solid sphere an inertia of 0.4 * 1 * 0.25 = 0.1
        // about each axis, so an unhindered torque of 5 adds 5 * 0.02 / 0.1 = 1 rad/s in one step.
        dMassSetSphereTotal(&m, 1, 0.5);
        dBodySetMass(b, &m);
        dBodySetPosition(b, x, y, z);
        return b;
    }
    dWorldID mWorld = nullptr;
};

} // namespace

TEST_F(odeWorldTest, UpdateModesFreezePositionOrRotationButNotVelocity)
{
    const dBodyID still = Body(1, 2, 3);
    const dBodyID turning = Body(0, 0, 0);
    // The first flag turns position updates on or off, the second rotation updates. The two bodies
    // take opposite settings, so swapped flags would fail on both.
    dBodySetUpdateMode(still, 0, 1);
    dBodySetUpdateMode(turning, 1, 0);
    dBodySetLinearVel(still, 5, 0, 0);
    dBodySetAngularVel(turning, 0, 0, 3);
    dBodySetLinearVel(turning, 1, 0, 0);
    for (int i = 0; i < 5; ++i) {
        // Added again in each pass because the world clears its accumulators after a step unless
        // told otherwise.
        dBodyAddForce(still, 0, 10, 0);
        odeWorldQuickStep(mWorld, kStep);
    }
    // Compared exactly: a frozen position must not be written at all, although the body has a
    // velocity of 5 along x.
    EXPECT_EQ(1.0, dBodyGetPosition(still)[0]);
    EXPECT_EQ(2.0, dBodyGetPosition(still)[1]);
    EXPECT_NEAR(1.0, dBodyGetLinearVel(still)[1], 1e-9); // 5 steps of 10 N on 1 kg
    const dReal* R = dBodyGetRotation(turning);
    // R is stored in rows of four, so 0 and 5 are diagonal entries. A spin of 3 rad/s over 0.1 s
    // would turn the body by 0.3 rad and lower both to about 0.955.
    EXPECT_EQ(1.0, R[0]);
    EXPECT_EQ(1.0, R[5]);
    EXPECT_NEAR(0.1, dBodyGetPosition(turning)[0], 1e-9);
    // Both back on: the body moves again.
    dBodySetUpdateMode(still, 1, 1);
    odeWorldQuickStep(mWorld, kStep);
    // The x velocity of 5 was kept while the position was frozen, so this single step carries the
    // body to about 1.1.
    EXPECT_GT(dBodyGetPosition(still)[0], 1.0);
}

TEST_F(odeWorldTest, KeptAccumulatorsApplyAForceAddedOnceInEveryStep)
{
    const struct {
        int mClear;
        // One step of 50 N gives 1 m/s. With clearing on, the force acts in the first step alone
        // and the result is 1; kept, it acts in all four and the result is 4.
        dReal mWantVelocity; // after four steps, force 50 N added once on 1 kg
    } cases[] = {{1, 1.0}, {0, 4.0}};
    for (const auto& c : cases) {
        const dBodyID b = Body(0, 0, 0);
        dWorldSetClearAccumulators(mWorld, c.mClear);
        dBodyAddForce(b, 50, 0, 0);
        for (int i = 0; i < 4; ++i)
            odeWorldQuickStep(mWorld, kStep);
        EXPECT_NEAR(c.mWantVelocity, dBodyGetLinearVel(b)[0], 1e-9) << c.mClear;
        if (c.mClear == 0) {
            // A kept force reads back as it was added, not scaled by the step; compare the kept
            // torque in the next test.
            EXPECT_EQ(50.0, dBodyGetForce(b)[0]);
        } else {
            EXPECT_EQ(0.0, dBodyGetForce(b)[0]);
        }
        odeBodyDestroy(b);
    }
}

TEST_F(odeWorldTest, KeptTorqueIsCarriedTimesTheStep)
{
    const dBodyID b = Body(0, 0, 0);
    dWorldSetClearAccumulators(mWorld, 0);
    dBodyAddTorque(b, 0, 0, 2);
    odeWorldQuickStep(mWorld, kStep);
    // The torque of 2 reads back as 2 * 0.02 = 0.04, while a kept force stays unscaled. Callers
    // that keep accumulators see this difference, so treating both alike would change results.
    EXPECT_NEAR(2 * kStep, dBodyGetTorque(b)[2], 1e-12);
}

TEST_F(odeWorldTest, NonFiniteSpinIsRepairedAndTheBodyStillMoves)
{
    const dReal nan = std::numeric_limits<dReal>::quiet_NaN();
    const dReal inf = std::numeric_limits<dReal>::infinity();
    const struct {
        dReal mSpin[3];
        // In the third case the spin is finite and the torque is not, so the bad value arises only
        // inside the step, when the torque is added to the spin. A check made just before the step
        // would miss it.
        dReal mTorque[3];
    } cases[] = {{{nan, 0, 0}, {0, 0, 0}}, {{0, 0, inf}, {0, 0, 0}}, {{0, 1, 0}, {0, nan, 0}}};
    for (const auto& c : cases) {
        const dBodyID b = Body(0, 0, 0);
        // A unit quaternion (4 * 0.25 = 1), w first, that is far from identity, so the reset of
        // the orientation shows in q[0] going from 0.5 to 1.
        const dQuaternion turned = {0.5, 0.5, 0.5, 0.5};
        dBodySetQuaternion(b, turned);
        dBodySetLinearVel(b, 1, 0, 0);
        dBodySetAngularVel(b, c.mSpin[0], c.mSpin[1], c.mSpin[2]);
        dBodySetTorque(b, c.mTorque[0], c.mTorque[1], c.mTorque[2]);
        zkCapturePrints prints;
        odeWorldQuickStep(mWorld, kStep);
        const std::string text = prints.Take();
        EXPECT_EQ(1, zkCapturePrints::Count(text, "Bad Angular Velocity Found!\n"));
        // "Error: " marks the full reset that the next test provokes. A bad spin must be mended by
        // itself, without sending the body back to an earlier state.
        EXPECT_EQ(0, zkCapturePrints::Count(text, "Error: "));
        const dReal* w = dBodyGetAngularVel(b);
        EXPECT_EQ(0.0, w[0]);
        // The finite component goes too: in the third case the 1 set here becomes 0.
        EXPECT_EQ(0.0, w[1]);
        EXPECT_EQ(0.0, w[2]);
        const dReal* q = dBodyGetQuaternion(b);
        EXPECT_EQ(1.0, q[0]);
        EXPECT_EQ(0.0, q[3]);
        // Position and linear velocity survive the repair, so the body still covers 1 * 0.02 in
        // this step.
        EXPECT_NEAR(kStep, dBodyGetPosition(b)[0], 1e-12);
        odeBodyDestroy(b);
    }
}

TEST_F(odeWorldTest, NonFinitePositionOrVelocityGoesBackToTheLastGoodState)
{
    const dBodyID b = Body(0, 0, 0);
    dBodySetLinearVel(b, 1, 0, 0);
    odeWorldQuickStep(mWorld, kStep);
    // This clean step leaves x at 0.02. After the bad position, the body is put back there with
    // its velocity of 1 and then stepped, which gives 0.04.
    const dReal good = dBodyGetPosition(b)[0];
    dBodySetPosition(b, std::numeric_limits<dReal>::quiet_NaN(), 0, 0);
    zkCapturePrints prints;
    odeWorldQuickStep(mWorld, kStep);
    EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: "));
    EXPECT_EQ(1, odeWorldLastRepairs(mWorld));
    // Reset to the state after the clean step, then stepped once more.
    EXPECT_NEAR(good + kStep, dBodyGetPosition(b)[0], 1e-12);

    // A body that never had a clean step goes back to its creation state.
    const dBodyID fresh = Body(4, 4, 4);
    // The position 4, 4, 4 came from a setter after creation and was never followed by a step, so
    // it is not a saved state: x goes back to 0, not to 4.
    dBodySetLinearVel(fresh, std::numeric_limits<dReal>::infinity(), 0, 0);
    zkCapturePrints again;
    odeWorldQuickStep(mWorld, kStep);
    again.Take();
    EXPECT_EQ(0.0, dBodyGetPosition(fresh)[0]);
    EXPECT_EQ(0.0, dBodyGetLinearVel(fresh)[0]);
}

TEST_F(odeWorldTest, BodiesAreListedNewestFirstAndLeaveTheListWhenDestroyed)
{
    const dBodyID a = Body(0, 0, 0);
    const dBodyID b = Body(0, 0, 0);
    const dBodyID c = Body(0, 0, 0);
    // Walks the list as callers do, from the world's first body along the next links, so a broken
    // link shows as a missing or extra entry.
    auto order = [&] {
        std::vector<dBodyID> got;
        for (dBodyID x = dWorldGetFirstBody(mWorld); x != nullptr; x = dBodyGetNextBody(x))
            got.push_back(x);
        return got;
    };
    EXPECT_EQ((std::vector<dBodyID>{c, b, a}), order());
    // Removal is tried in the middle and then at the head, since the two relink differently; the
    // body added afterwards must again come first.
    odeBodyDestroy(b);
    EXPECT_EQ((std::vector<dBodyID>{c, a}), order());
    odeBodyDestroy(c);
    const dBodyID d = Body(0, 0, 0);
    EXPECT_EQ((std::vector<dBodyID>{d, a}), order());
}

namespace {

struct DestroyInCallback {
    dBodyID mBody;
    dGeomID mGeom;
    int mCalls = 0;
};

// Destroys the body and its geom at the first reported pair and ignores the later ones. Without
// the count, a second pair in the same pass would destroy both again.
void DestroyingNear(void* data, dGeomID, dGeomID)
{
    DestroyInCallback& d = *static_cast<DestroyInCallback*>(data);
    if (d.mCalls++ > 0)
        return;
    odeBodyDestroy(d.mBody);
    odeGeomDestroy(d.mGeom);
}

} // namespace

TEST_F(odeWorldTest, DestroyingDuringCollisionWaitsForTheEndOfThePass)
{
    const dSpaceID space = dSimpleSpaceCreate(nullptr);
    const dBodyID body = Body(0, 0, 0);
    const dGeomID g = dCreateSphere(space, 1);
    dGeomSetBody(g, body);
    // The three spheres all sit at the origin and overlap, so the pass still has pairs to visit
    // after the first callback has destroyed g.
    const dGeomID other = dCreateSphere(space, 1);
    const dGeomID third = dCreateSphere(space, 1);
    DestroyInCallback d = {body, g};
    odeSpaceCollide(space, &d, DestroyingNear);
    // The number of calls after the first is left open; the test needs just one to have happened.
    EXPECT_GE(d.mCalls, 1);
    EXPECT_EQ(nullptr, dWorldGetFirstBody(mWorld));
    EXPECT_EQ(2, dSpaceGetNumGeoms(space)); // freed after the pass
    // These go before the space, because a space by default destroys the geoms still inside it.
    dGeomDestroy(other);
    dGeomDestroy(third);
    dSpaceDestroy(space);
}

TEST_F(odeWorldTest, CharacterJointKeepsABodyUprightAndOnItsPlane)
{
    const struct {
        // The normal of the plane the body must stay on. With z the height is held; a zero vector
        // names no plane, so the body may rise.
        dReal mDirection[3];
        bool mbVerticalFree;
    } cases[] = {{{0, 0, 1}, false}, {{0, 0, 0}, true}};
    for (const auto& c : cases) {
        const dBodyID b = Body(0, 0, 1);
        const dJointCharacterID joint = dJointCreateCharacter(mWorld, nullptr);
        dJointAttachCharacter(joint, b);
        const dVector3 dir = {c.mDirection[0], c.mDirection[1], c.mDirection[2], 0};
        dJointSetCharacterNoMotionDirection(joint, dir);
        for (int i = 0; i < 20; ++i) {
            // The arm (0, 0.5, 0.5) turns this force into a torque of (15, 15, -15), so the joint
            // has to hold all three axes. A free body would gain 3 rad/s about each in a single
            // step.
            dBodyAddForceAtRelPos(b, 30, 10, 40, 0, 0.5, 0.5); // a push off centre, partly upward
            odeWorldQuickStep(mWorld, kStep);
        }
        EXPECT_GT(dBodyGetPosition(b)[0], 0.5) << c.mbVerticalFree;
        // Comparing two booleans checks both cases: the height must stay within 0.1 or must leave
        // it. Unhindered, 40 N for 20 steps lifts the body by about 3.4.
        EXPECT_EQ(c.mbVerticalFree, std::fabs(dBodyGetPosition(b)[2] - 1) > 0.1);
        const dReal* w = dBodyGetAngularVel(b);
        EXPECT_NEAR(0.0, std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]), 1e-3);
        dJointDestroyCharacter(joint);
        odeBodyDestroy(b);
    }
}

TEST_F(odeWorldTest, EachWorldStepsWithItsOwnRandomSeed)
{
    // A heap of boxes exercises the solver's random reordering; another world stepped in between and a changed
    // global seed must not change the outcome.
    auto run = [](bool disturb) {
        const dWorldID w = odeWorldCreate();
        const dWorldID other = odeWorldCreate();
        const dSpaceID space = dSimpleSpaceCreate(nullptr);
        const dJointGroupID contacts = dJointGroupCreate(0);
        dCreatePlane(space, 0, 0, 1, 0);
        for (int i = 0; i < 6; ++i) {
            const dBodyID b = odeBodyCreate(w);
            dMass m;
            dMassSetBoxTotal(&m, 1, 1, 1, 1);
            dBodySetMass(b, &m);
            // Each box is 1 high and starts 0.01 above the one below, shifted sideways, so the
            // heap settles and leans with many contacts to solve.
            dBodySetPosition(b, 0.1 * i, 0.05 * i, 0.5 + 1.01 * i);
            const dGeomID g = dCreateBox(space, 1, 1, 1);
            dGeomSetBody(g, b);
            odeBodyCreate(other);
        }
        struct Ctx {
            dWorldID w;
            dJointGroupID group;
        } ctx = {w, contacts};
        dNearCallback* near = [](void* data, dGeomID a, dGeomID b) {
            Ctx& c = *static_cast<Ctx*>(data);
            dContact con[4] = {};
            // The stride is the size of a whole dContact, so each found point lands in the geom
            // part of its own entry.
            const int n = dCollide(a, b, 4, &con[0].geom, sizeof(dContact));
            for (int i = 0; i < n; ++i) {
                // With this mode mu is a friction coefficient scaled by the normal force; without
                // it mu would be a plain force limit.
                con[i].surface.mode = dContactApprox1;
                con[i].surface.mu = 0.5;
                dJointAttach(dJointCreateContact(c.w, c.group, &con[i]), dGeomGetBody(a), dGeomGetBody(b));
            }
        };
        for (int step = 0; step < 60; ++step) {
            // The forces are cleared by each step, so gravity is added anew. The order matters:
            // collide first to make the contacts, then step, then empty the group, or old contacts
            // would pile up.
            for (dBodyID b = dWorldGetFirstBody(w); b != nullptr; b = dBodyGetNextBody(b))
                dBodyAddForce(b, 0, 0, -9.8);
            odeSpaceCollide(space, &ctx, near);
            if (disturb) {
                // A new global seed right before both worlds step: if w drew from the global
                // generator, its result would change.
                dRandSetSeed(12345 + step);
                odeWorldQuickStep(other, kStep);
            }
            odeWorldQuickStep(w, kStep);
            dJointGroupEmpty(contacts);
        }
        std::vector<dReal> state;
        for (dBodyID b = dWorldGetFirstBody(w); b != nullptr; b = dBodyGetNextBody(b))
            for (int i = 0; i < 3; ++i)
                state.push_back(dBodyGetPosition(b)[i]);
        dJointGroupDestroy(contacts);
        dSpaceDestroy(space);
        odeWorldDestroy(other);
        odeWorldDestroy(w);
        return state;
    };
    const std::vector<dReal> first = run(false);
    // Exact equality of doubles. The undisturbed repeat comes first: only if two equal runs agree
    // does the disturbed one say anything about the seed.
    EXPECT_EQ(first, run(false));
    EXPECT_EQ(first, run(true));
}

TEST_F(odeWorldTest, CharacterJointsFollowTheWorldsCFM)
{
    // Motors copy the CFM when made; a world CFM set afterwards must reach them. A very soft motor lets a steady
    // torque spin the body; the engine's stiff default holds it.
    const struct {
        dReal mCFM;
        bool mbSpins;
    } cases[] = {{1000, true}, {0.00001, false}};
    for (const auto& c : cases) {
        const dBodyID b = Body(0, 0, 0);
        const dJointCharacterID joint = dJointCreateCharacter(mWorld, nullptr);
        dJointAttachCharacter(joint, b);
        // Set after the joint is made and attached, since that order is what the test is about.
        odeWorldSetCFM(mWorld, c.mCFM);
        for (int i = 0; i < 10; ++i) {
            dBodyAddTorque(b, 0, 0, 5);
            odeWorldQuickStep(mWorld, kStep);
        }
        // A free body would reach about 10 rad/s after ten steps, so 0.1 separates a held body
        // from a spinning one.
        EXPECT_EQ(c.mbSpins, std::fabs(dBodyGetAngularVel(b)[2]) > 0.1) << c.mCFM;
        dJointDestroyCharacter(joint);
        odeBodyDestroy(b);
    }
}
