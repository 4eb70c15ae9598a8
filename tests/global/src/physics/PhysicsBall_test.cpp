// The ball's body: its forces, speed caps, floor rebound, spin timer, surfaces and the held ball's ground rule.
#include "global/src/physics/PhysicsBall.h"

#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/global/src/physics/PhysicsComposite.h"
#include "engine/global/src/physics/PhysicsWorld.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/physics/PhysicsLoader.h"
#include "global/src/physics/PhysicsWall.h"
#include "tests/global/src/physics/BallTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// GoogleTest builds a new fixture for each test, so flags, spin timers and velocities set in one
// test never reach the next.
class PhysicsBallTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Reverse of the order of creation: the ball and ground go before the space and world they
        // were built with.
        delete mpBall;
        delete mpGround;
        delete mpSpace;
        delete mpWorld;
    }
    // Reads ODE's force accumulator. A world step clears it, so the value only means something
    // between PreUpdate and the next step. The components are copied because ODE returns a pointer
    // into the body.
    zkVector3 Force() const
    {
        const dReal* f = dBodyGetForce(mpBall->m_Body);
        return V3(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]));
    }
    zkVector3 Torque() const
    {
        const dReal* t = dBodyGetTorque(mpBall->m_Body);
        return V3(static_cast<float>(t[0]), static_cast<float>(t[1]), static_cast<float>(t[2]));
    }
    zkVector3 Velocity() const
    {
        zkVector3 v;
        mpBall->GetLinearVelocity(&v);
        return v;
    }
    // Puts the ball in a known state of motion. Clearing the accumulators last matters when a test
    // runs several cases: forces add up in ODE, so the previous case's force would otherwise be
    // counted again. The ball's flags are left to the caller.
    void Set(const zkVector3& p, const zkVector3& v, const zkVector3& w = {})
    {
        mpBall->SetPosition(p, WORLD_COORDINATES);
        mpBall->SetLinearVelocity(v);
        mpBall->SetAngularVelocity(w);
        mpBall->ZeroForceAccumulators();
    }

    // Members are initialised in the order they are declared, and the later ones take the earlier
    // ones as arguments, so the world must stay first and the space second.
    PhysicsWorld* mpWorld = new PhysicsWorld;
    SimpleCollisionSpace* mpSpace = new SimpleCollisionSpace(mpWorld);
    PhysicsGroundPlane* mpGround = new PhysicsGroundPlane(mpSpace);
    PhysicsBall* mpBall = new PhysicsBall(mpSpace, mpWorld, 0.18f);
};

float Length(const zkVector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

// With a mass of one, force and acceleration have the same number, which is why the -14 of gravity
// shows up directly as a force in the table of the next test. The collide mask 0xAF includes 0x20,
// the ball's own category, so two balls match each other.
TEST_F(PhysicsBallTest, IsAHeavierFallingBallOfMassOne)
{
    EXPECT_EQ(-14.0f, mpBall->m_Gravity);
    dMass mass;
    dBodyGetMass(mpBall->m_Body, &mass);
    EXPECT_NEAR(1.0, mass.mass, 1e-9);
    EXPECT_EQ(0x20u, dGeomGetCategoryBits(mpBall->m_Geom));
    EXPECT_EQ(0xAFu, dGeomGetCollideBits(mpBall->m_Geom));
    EXPECT_FALSE(mpBall->m_bUseAngularVel || mpBall->m_bUseMagnusEffect || mpBall->m_bUseTiltForce ||
                 mpBall->m_bIsSupportedByGround);
}

TEST_F(PhysicsBallTest, ForcesOfOneStepFollowHeightSpeedSpinAndFlags)
{
    // With the ground at z = 0, a centre at height r means the ball just touches it.
    const float r = 0.18f;
    // Worked rows: falling at 10 gives drag 0.1 × 10 = 1 upward, so -14 becomes -13. Rolling at 4
    // gives -(5 + 0.4) = -5.4. At 0.005 the resistance of 5 is absent and only drag remains.
    // Back-spin of -10 rolls at -10 × 0.18 = -1.8, so the coupling force is 5 × (-1.8 - 2) = -19,
    // and drag makes it -19.2. For the curving shot, w × v = (0, 50, 0), and 50 × 0.075 = 3.75
    // sideways.
    const struct {
        const char* mpWhat;
        zkVector3 mPosition, mVelocity, mSpin;
        bool mbSupported, mbSpinLive, mbMagnus, mbTilt;
        zkVector3 mForce, mTorque;
        bool mbSpinLiveAfter;
    } cases[] = {
        // Gravity only: no drag at rest, no rolling resistance in the air.
        {"at rest in the air", V3(0, 0, 5), V3(0, 0, 0), {}, false, false, false, false, V3(0, 0, -14), {}, false},
        {"falling", V3(0, 0, 5), V3(0, 0, -10), {}, false, false, false, false, V3(0, 0, -13), {}, false},
        // Rolling resistance 5 against the motion plus drag 0.1 v.
        {"rolling", V3(0, 0, r), V3(4, 0, 0), {}, true, false, false, false, V3(-5.4f, 0, -14), {}, false},
        {"barely rolling", V3(0, 0, r), V3(0.005f, 0, 0), {}, true, false, false, false, V3(-0.0005f, 0, -14), {},
         false},
        // Spin that already matches the rolling: no coupling, and the spin flag goes off.
        {"rolling with its own spin", V3(0, 0, r), V3(2, 0, 0), V3(0, 11.111f, 0), true, true, false, false,
         V3(-0.2f, 0, -14), {}, false},
        // Back-spin near the ground: torque toward rolling, force toward the spin's rolling speed.
        {"back-spin on the ground", V3(0, 0, r), V3(2, 0, 0), V3(0, -10, 0), true, true, false, false,
         V3(-0.2f + 5.0f * (-1.8f - 2.0f), 0, -14), V3(0, 0.25f * (11.1111f + 10.0f), 0), true},
        // Magnus: (w × v) scaled 0.075 across and 0.04 up, only in the air with both speeds above 1.
        {"curving shot", V3(0, 0, 1), V3(10, 0, 0), V3(0, 0, 5), false, false, true, false, V3(-1, 3.75f, -14), {},
         false},
        {"lifting shot", V3(0, 0, 1), V3(10, 0, 0), V3(0, -5, 0), false, false, true, false,
         V3(-1, 0, -14 + 0.04f * 50.0f), {}, false},
        {"curving shot just off the ground", V3(0, 0, r + 0.019f), V3(10, 0, 0), V3(0, 0, 5), false, false, true,
         false, V3(-1, 0, -14), {}, false},
        {"curving shot with little spin", V3(0, 0, 1), V3(10, 0, 0), V3(0, 0, 0.9f), false, false, true, false,
         V3(-1, 0, -14), {}, false},
        {"slow curving ball", V3(0, 0, 1), V3(0.9f, 0, 0), V3(0, 0, 30), false, false, true, false,
         V3(-0.09f, 0, -14), {}, false},
        {"tilted field", V3(0, 0, 5), V3(0, 0, 0), {}, false, false, false, true, V3(1, 2, -14), {}, false},
    };
    for (const auto& c : cases) {
        Set(c.mPosition, c.mVelocity, c.mSpin);
        // Both the flag and the height count: the row 0.019 above the ground is not marked as
        // supported, yet it expects no Magnus force.
        mpBall->m_bIsSupportedByGround = c.mbSupported;
        mpBall->m_bUseAngularVel = c.mbSpinLive;
        mpBall->m_bUseMagnusEffect = c.mbMagnus;
        mpBall->m_bUseTiltForce = c.mbTilt;
        // Set in every case, so the rows with the tilt flag off also prove that a stored tilt
        // force has no effect by itself.
        mpBall->m_v3TiltForce = V3(1, 2, 0);
        // Only PreUpdate runs, with no world step after it, so the forces it adds are still in the
        // accumulators to be read.
        mpBall->PreUpdate();
        const zkVector3 f = Force();
        const zkVector3 t = Torque();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(c.mForce.e[i], f.e[i], 2e-3f) << c.mpWhat << " force " << i;
            EXPECT_NEAR(c.mTorque.e[i], t.e[i], 2e-3f) << c.mpWhat << " torque " << i;
        }
        EXPECT_EQ(c.mbSpinLiveAfter, mpBall->m_bUseAngularVel) << c.mpWhat;
    }
}

// A resistance never reverses the ball within a step. A ball rolled at 1 m/s slows without turning back, stops,
// and stays where it stopped with no velocity and no spin; until then each step is the plain 5 N of resistance.
TEST_F(PhysicsBallTest, ARolledBallComesToRestAndStays)
{
    const float r = 0.18f;
    const float dt = MatchClock::GetPhysicsUpdateTick();
    // A spin of v / r about y is rolling without slipping: the surface at the contact point stands
    // still, so ground friction has no slip to remove at the start.
    Set(V3(0, 0, r), V3(1, 0, 0), V3(0, 1.0f / r, 0));
    float last = 1.0f;
    int stopped = -1;
    // The step limit only guards against a ball that never stops. Losing about 5 / 1.4 = 3.6 m/s
    // each second, a ball at 1 m/s needs roughly 0.28 s.
    for (int step = 0; step < 150 && stopped < 0; ++step) {
        PhysicsUpdate(mpWorld, dt);
        const float vx = Velocity().x;
        ASSERT_GE(vx, 0.0f) << "turned back at step " << step;
        ASSERT_LE(vx, last) << "sped up at step " << step;
        // Rolling on its friction, the ball loses what the resistance and drag take over a step, shared with its
        // spin (a solid ball: 1 + 2/5 of its mass to slow).
        if (last > g_BallRollingResistance * dt && step > 0) {
            // Checked only while the speed exceeds what the resistance could take in one step;
            // below that the full 5 N would turn the ball back, so the plain formula no longer
            // applies. At 0.5 m/s the expected loss is (5 + 0.05) × dt / 1.4. The first step is
            // left out.
            EXPECT_NEAR(last - (g_BallRollingResistance + g_BallAirResistance * last) * dt / 1.4f, vx, 2e-3f)
                << "step " << step;
        }
        last = vx;
        // An exact comparison on purpose: the ball has to reach zero, not creep on at a tiny
        // speed.
        if (vx == 0.0f)
            stopped = step;
    }
    ASSERT_GE(stopped, 0) << "still rolling at " << last << " m/s";
    zkVector3 rest;
    mpBall->GetPosition(&rest);
    for (int step = 0; step < 250; ++step)
        PhysicsUpdate(mpWorld, dt);
    zkVector3 now;
    mpBall->GetPosition(&now);
    zkVector3 w;
    mpBall->GetAngularVelocity(&w);
    // No drift at all is allowed along the ground, while the height may settle slightly on the
    // contact. The same split holds for velocity below: x and y must be exactly zero, so the 0.01
    // tolerance on the length is there for z alone.
    EXPECT_EQ(rest.x, now.x);
    EXPECT_EQ(rest.y, now.y);
    EXPECT_NEAR(rest.z, now.z, 1e-3f);
    EXPECT_NEAR(0.0f, Length(Velocity()), 0.01f);
    EXPECT_EQ(0.0f, Velocity().x);
    EXPECT_EQ(0.0f, Velocity().y);
    EXPECT_EQ(0.0f, w.x);
    EXPECT_EQ(0.0f, w.y);
}

TEST_F(PhysicsBallTest, SpinSetAtAKickBecomesLiveAfterExactlyFourSteps)
{
    // At height 5 the ball is clear of the ground, where spin that matches the rolling would
    // switch the flag off again.
    Set(V3(0, 0, 5), V3(10, 0, 5), V3(0, 0, 20));
    mpBall->SetUseAngularVelocity(true);
    // The flag is checked before each call, so it must still be off after three PreUpdate calls
    // and on after the fourth.
    for (int step = 1; step <= 4; ++step) {
        EXPECT_FALSE(mpBall->m_bUseAngularVel) << step;
        mpBall->PreUpdate();
    }
    EXPECT_TRUE(mpBall->m_bUseAngularVel);
    // Scaling acts only on live spin; turning spin off is immediate.
    mpBall->ScaleAngularVelocity(0.5f);
    zkVector3 w;
    mpBall->GetAngularVelocity(&w);
    EXPECT_NEAR(10.0f, w.z, 1e-5f);
    mpBall->SetUseAngularVelocity(false);
    EXPECT_FALSE(mpBall->m_bUseAngularVel);
    // Switching spin off also clears the timer, so no delayed activation stays pending. The spin
    // itself remains in the body: the second scaling leaves it at 10, not 5.
    EXPECT_EQ(0.0f, mpBall->m_fSpinTimer);
    mpBall->ScaleAngularVelocity(0.5f);
    mpBall->GetAngularVelocity(&w);
    EXPECT_NEAR(10.0f, w.z, 1e-5f);
}

TEST_F(PhysicsBallTest, SpeedIsCappedAtFiftyBeforeAndAfterTheStep)
{
    // The cap scales the whole vector by 50 / 60, so (36, 48) becomes (30, 40).
    Set(V3(0, 0, 5), V3(36, 48, 0)); // 60 m/s
    mpBall->PreUpdate();
    EXPECT_NEAR(50.0f, Length(Velocity()), 1e-3f);
    EXPECT_NEAR(30.0f, Velocity().x, 1e-3f); // direction kept
    mpBall->SetLinearVelocity(V3(0, 0, -60));
    mpBall->PostUpdate();
    EXPECT_NEAR(50.0f, Length(Velocity()), 1e-3f);
    // A whole step: gravity cannot push it past the cap either.
    Set(V3(0, 0, 10), V3(0, 0, -60));
    // PreUpdate cuts 60 to 50, then gravity adds up to 14 × 0.02 = 0.28 m/s during the step. The
    // cap in PostUpdate has to take that off again.
    mpWorld->Collide();
    mpWorld->PreUpdate();
    mpWorld->Update(0.02f, true);
    mpWorld->PostUpdate();
    EXPECT_LE(Length(Velocity()), 50.0f + 1e-3f);
}

// The sunk ball is put back at its radius, 0.18, and a fall of 2 returns as 2 × 0.375 = 0.75, the
// same bounce the ground surface uses. Above 20 m only a rising ball is slowed, from 10 to 9, and
// its horizontal speed stays.
TEST_F(PhysicsBallTest, PostUpdateReboundsASunkBallAndSlowsAHighRise)
{
    const struct {
        const char* mpWhat;
        zkVector3 mPosition, mVelocity;
        zkVector3 mWantPosition, mWantVelocity;
        bool mbSupported;
    } cases[] = {
        {"sunk and falling", V3(1, 2, 0.1f), V3(1, 0, -2), V3(1, 2, 0.18f), V3(1, 0, 0.75f), true},
        {"sunk and rising", V3(1, 2, 0.1f), V3(1, 0, 2), V3(1, 2, 0.18f), V3(1, 0, -0.75f), true},
        {"above 20 m rising", V3(0, 0, 25), V3(3, 0, 10), V3(0, 0, 25), V3(3, 0, 9), false},
        {"above 20 m falling", V3(0, 0, 25), V3(3, 0, -10), V3(0, 0, 25), V3(3, 0, -10), false},
    };
    for (const auto& c : cases) {
        Set(c.mPosition, c.mVelocity);
        // Cleared first, so a true flag afterwards can only come from the rebound.
        mpBall->m_bIsSupportedByGround = false;
        mpBall->PostUpdate();
        const zkVector3 p = mpBall->GetPosition();
        const zkVector3 v = Velocity();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(c.mWantPosition.e[i], p.e[i], 1e-5f) << c.mpWhat;
            EXPECT_NEAR(c.mWantVelocity.e[i], v.e[i], 1e-5f) << c.mpWhat;
        }
        EXPECT_EQ(c.mbSupported, mpBall->m_bIsSupportedByGround) << c.mpWhat;
    }
}

TEST_F(PhysicsBallTest, SurfacesDependOnWhatTheBallMeets)
{
    PhysicsWall wall(nullptr, 1.0f, 0.0f, 20.0f);
    PhysicsBox box(nullptr, nullptr, 1, 1, 1);
    PhysicsCharacter character(0.3f, 1.0f);
    const struct {
        const char* mpWhat;
        PhysicsObject* mpOther;
        double mBounce, mMu;
    } cases[] = {
        {"ground", mpGround, 0.375, 3.0},
        {"wall", &wall, 0.45, 4.0},
        {"scenery", &box, 0.25, 3.0},
        // A character's surface stands: the default one when the ball comes first.
        {"character", &character, 0.2, 0.9},
    };
    for (const auto& c : cases) {
        // Either object of a pair may be asked first, and the resulting surface must not depend on
        // that order.
        for (bool first : {true, false}) {
            dContact contact = {};
            // For the ground, wall and scenery the ball must overwrite these defaults. For the
            // character it must leave them, so 0.2 and 0.9 are the default values themselves.
            PhysicsObject::SetDefaultContactInfo(&contact); // what the other object wrote when it came first
            EXPECT_TRUE(mpBall->SetContactInfo(&contact, c.mpOther, first)) << c.mpWhat;
            EXPECT_FLOAT_EQ(static_cast<float>(c.mBounce), static_cast<float>(contact.surface.bounce)) << c.mpWhat;
            EXPECT_FLOAT_EQ(static_cast<float>(c.mMu), static_cast<float>(contact.surface.mu)) << c.mpWhat;
            if (c.mpOther != &character) {
                EXPECT_EQ(0.0, contact.surface.bounce_vel) << c.mpWhat;
            }
        }
    }
}

// Support needs both a nearly upright normal and a contact point below the ball. A normal with z =
// 0.85 is too steep, and a point at 0.5 lies above the centre at 0.17. Row two expects false right
// after row one left the flag true, so support must not carry over between cases.
TEST_F(PhysicsBallTest, GroundContactMarksSupportOnlyFromBelow)
{
    const struct {
        float mPointZ, mNormalZ;
        bool mbSupported;
    } cases[] = {{0.0f, 1.0f, true}, {0.0f, 0.85f, false}, {0.5f, 1.0f, false}};
    for (const auto& c : cases) {
        Set(V3(0, 0, 0.17f), V3(0, 0, 0));
        mpBall->PreCollide();
        dContact contact = {};
        contact.geom.pos[2] = c.mPointZ;
        contact.geom.normal[2] = c.mNormalZ;
        contact.geom.g1 = mpBall->m_Geom;
        contact.geom.g2 = mpGround->m_Geom;
        // The contact is two-way in all three cases; the support rule decides the flag, not
        // whether the ball collides.
        EXPECT_EQ(TWO_WAY_CONTACT, mpBall->Contact(mpGround, &contact, 1));
        EXPECT_EQ(c.mbSupported, mpBall->m_bIsSupportedByGround) << c.mPointZ << " " << c.mNormalZ;
    }
}

TEST_F(PhysicsBallTest, AHeldBallIsLiftedOutOfTheGroundInsteadOfPushed)
{
    PhysicsCompositeObject holder(mpWorld);
    holder.SetPosition(V3(0, 0, 1), WORLD_COORDINATES);
    // Allocated on the heap because the holder takes ownership, so the test must not delete it.
    // The holder is destroyed at the end of the test body, before TearDown deletes the space and
    // world.
    PhysicsBall* held = new PhysicsBall(mpSpace, mpWorld, 0.18f);
    holder.AddObject(held); // the holder owns it now
    const struct {
        const char* mpWhat;
        float mNormalX, mNormalZ;
        ContactType mWant;
        float mLift;
    } cases[] = {
        // Flat ground: lifted by the depth, no contact joints.
        {"flat", 0.0f, 1.0f, NO_CONTACT, 0.05f},
        // A slope: lifted by the vertical share; the rest is left to a horizontal push from the holder's answer.
        {"slope", 0.6f, 0.8f, TWO_WAY_CONTACT, 0.04f},
    };
    // The lift is depth × normal z: 0.05 × 1 on the flat, 0.05 × 0.8 = 0.04 on the slope. The
    // slope keeps a depth of 0.05 - 0.04 = 0.01, and its normal (0.6, 0, 0.8) is flattened and
    // brought back to unit length as (1, 0, 0).
    for (const auto& c : cases) {
        held->SetPosition(V3(0, 0, 0.1f), WORLD_COORDINATES);
        dContact contact = {};
        contact.geom.normal[0] = c.mNormalX;
        contact.geom.normal[2] = c.mNormalZ;
        contact.geom.depth = 0.05;
        contact.geom.g1 = held->m_Geom;
        EXPECT_EQ(c.mWant, held->Contact(mpGround, &contact, 1)) << c.mpWhat;
        EXPECT_NEAR(0.1f + c.mLift, held->GetPosition().z, 1e-5f) << c.mpWhat;
        if (c.mWant != NO_CONTACT) {
            EXPECT_NEAR(1.0, contact.geom.normal[0], 1e-9) << c.mpWhat;
            EXPECT_EQ(0.0, contact.geom.normal[2]) << c.mpWhat;
            EXPECT_NEAR(0.05 - c.mLift, contact.geom.depth, 1e-6) << c.mpWhat;
        }
    }
}

TEST_F(PhysicsBallTest, CloneCopiesTheBodyAndTheBallState)
{
    Set(V3(1, 2, 3), V3(4, 5, 6), V3(7, 8, 9));
    mpBall->m_v3TiltForce = V3(1, 0, 0);
    mpBall->m_bUseTiltForce = true;
    mpBall->m_bIsSupportedByGround = true;
    mpBall->m_bUseMagnusEffect = true;
    // This only starts the delay, so the live flag is still off when the ball is cloned. The copy
    // must take over the timer as well, or its spin would become live at a different step from the
    // original's.
    mpBall->SetUseAngularVelocity(true);
    PhysicsBall copy(nullptr, mpWorld, 0.18f);
    copy.CloneBall(*mpBall);
    EXPECT_NEAR(3.0f, copy.GetPosition().z, 1e-6f);
    zkVector3 w;
    copy.GetAngularVelocity(&w);
    EXPECT_NEAR(8.0f, w.y, 1e-6f);
    EXPECT_EQ(1.0f, copy.m_v3TiltForce.x);
    EXPECT_TRUE(copy.m_bUseTiltForce && copy.m_bIsSupportedByGround && copy.m_bUseMagnusEffect);
    EXPECT_FALSE(copy.m_bUseAngularVel);
    EXPECT_EQ(mpBall->m_fSpinTimer, copy.m_fSpinTimer);
    zkVector3 rolling;
    // Computes the spin for rolling without slipping, (-vy / r, vx / r): for a velocity of (4, 5)
    // that is about (-27.8, 22.2). It differs from the cloned spin (7, 8, 9), and it also proves
    // that the linear velocity was copied.
    copy.CalcAngularFromLinearVelocity(rolling);
    EXPECT_NEAR(-5.0f / 0.18f, rolling.x, 1e-4f);
    EXPECT_NEAR(4.0f / 0.18f, rolling.y, 1e-4f);
}
