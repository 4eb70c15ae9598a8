// The match ball's body: its contact rules, events, sweeps against the goalkeeper and the posts, and the in-net
// rule, in the world the physics loader builds.
#include "global/src/physics/PhysicsAIBall.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/physics/CollisionSpace.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/Fielder.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/physics/PhysicsWall.h"
#include "tests/CallTraceHelpers.h"
#include "tests/global/src/physics/BallTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks how the match ball's body answers contacts and what its end-of-step work does to the
// ball. Some tests hand a made-up contact straight to Contact, some place the ball and call
// PostUpdate, and others run whole steps of the world. All of them share the global ball, whose
// timers, flags and previous position are inputs to the rules, so each case sets the ones it
// depends on after Place. Posted events reach the collected records only through Dispatch, which
// therefore comes before an event is counted.
const float G = cField::GetGoalLineX(1);

// A bone volume of a character's body.
class TestBone : public PhysicsSphere {
public:
    // The parent is set by hand because the bone is not added to the body; it is the link from the
    // bone to its body and so to the character.
    explicit TestBone(PhysicsObject* body) : PhysicsSphere(nullptr, nullptr, 0.1f) { m_Parent = body; }
    int GetObjectType() const override { return PHYSICS_SPHERE_BONE; }
};

class PhysicsAIBallTest : public BallTestWorld {
protected:
    // A contact of the ball with `other` at point `at`, its normal pointing into the ball.
    dContact ContactWith(const PhysicsObject& other, const zkVector3& at, const zkVector3& normal)
    {
        dContact c = {};
        // Fills in the surface parameters; the geometry is then written on top of them.
        PhysicsObject::SetDefaultContactInfo(&c);
        for (int i = 0; i < 3; ++i) {
            c.geom.pos[i] = at.e[i];
            c.geom.normal[i] = normal.e[i];
        }
        c.geom.depth = 0.01;
        // The ball is the first geom and the other object the second, which fits a normal pointing
        // into the ball.
        c.geom.g1 = mpBody->m_Geom;
        c.geom.g2 = other.m_Geom;
        return c;
    }
    zkVector3 Velocity() const
    {
        zkVector3 v;
        mpBody->GetLinearVelocity(&v);
        return v;
    }
    // The index follows the order in which the loader creates the walls, so the first test to use
    // it asserts the object's type.
    PhysicsObject* SideWall() const { return g_StaticPhysicsPrimitives[4]; } // the wall at y = +half width
};

} // namespace

TEST_F(PhysicsAIBallTest, StartsOutsideTheNetAtRest)
{
    EXPECT_EQ(15, mpBody->GetObjectType());
    // A large count stands for no recent keeper contact, so that the first shot is swept at once.
    EXPECT_EQ(9999, mpBody->m_goalieContactFramesAgo);
    EXPECT_FALSE(mpBody->mbIsInsideNet);
    EXPECT_TRUE(mpBody->mbBallSpeedBelowSweepTestThreshold);
    EXPECT_EQ(g_PhysicsWorld->m_World, dBodyGetWorld(mpBody->m_Body));
}

TEST_F(PhysicsAIBallTest, SideOnWallHitsPostAnEventAndCapTheBounceSpeed)
{
    ASSERT_EQ(PHYSICS_WALL, SideWall()->GetObjectType());
    // The ball's radius is 0.18, so a centre 0.17 from the wall overlaps it by 0.01, the depth
    // that ContactWith gives.
    const float y = cField::mv3FieldPosition.y - 0.17f;
    const struct {
        zkVector3 mVelocity;
        bool mbShot;
        size_t mEvents;
        zkVector3 mWant;
    } cases[] = {
        {V3(0, 4, 0), false, 0, V3(0, 4, 0)},
        {V3(0, 10, 0), true, 1, V3(0, 10, 0)},
        // 30 m/s across: the whole velocity is scaled by 20/30 before the contact joints act.
        {V3(0, 30, 6), false, 1, V3(0, 20, 4)},
    };
    for (const auto& c : cases) {
        mEvents = PostedEvents();
        Place(V3(0, y, 1), c.mVelocity);
        g_pBall->m_tShotTimer.SetSeconds(c.mbShot ? 1.0f : 0.0f);
        // Set in all cases, yet the event is expected to report a perfect shot only in the case
        // whose shot timer is running.
        g_pBall->mbIsPerfectShot = true;
        g_pBall->mbCanDamage = true;
        const s32 changes = g_pBall->m_bBallPathChangeCount;
        dContact contact = ContactWith(*SideWall(), V3(0, y + 0.18f, 1), V3(0, -1, 0));
        EXPECT_EQ(TWO_WAY_CONTACT, mpBody->Contact(SideWall(), &contact, 1));
        Dispatch();
        ASSERT_EQ(c.mEvents, mEvents.Count(GE_COLLISION_BALL_WALL)) << c.mVelocity.y;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c.mWant.e[i], Velocity().e[i], 1e-4f) << c.mVelocity.y;
        // Every wall contact changes the path and ends the ball's damage.
        EXPECT_FALSE(g_pBall->mbCanDamage);
        EXPECT_EQ(changes + 1, g_pBall->m_bBallPathChangeCount);
        if (c.mEvents == 1) {
            const CollisionBallWallData& d = mEvents.mWalls[0];
            EXPECT_EQ(g_pBall, d.pBall);
            EXPECT_EQ(c.mbShot, d.bIsShot);
            EXPECT_EQ(c.mbShot, d.bIsPerfect);
            // The event carries the speed before the cap: for (0, 30, 6) that is about 30.6,
            // although the ball leaves Contact with (0, 20, 4).
            EXPECT_NEAR(std::sqrt(c.mVelocity.y * c.mVelocity.y + c.mVelocity.z * c.mVelocity.z), d.fCollisionVecLen,
                        1e-4f);
            EXPECT_EQ(-1.0f, d.normal.y);
            EXPECT_NEAR(y + 0.18f, d.position.y, 1e-5f);
        }
    }
}

TEST_F(PhysicsAIBallTest, WallsAreIgnoredByAKickedBallAndAtTheGoalMouth)
{
    PhysicsObject* endWall = g_StaticPhysicsPrimitives[2]; // the wall at x = +half length
    // A kicked ball passes only when the no-pickup timer runs and there is also a pass target or a
    // running shot timer; the rows take away one of the two at a time. At the mouth the ball's
    // 0.18 radius matters: at y 0.9 it reaches 1.08, beyond the 1 m half width, and at z 1.4 it
    // reaches 1.58, above the 1.5 m height.
    const struct {
        const char* mpWhat;
        zkVector3 mPosition;
        float mNoPickup;
        bool mbPass, mbShot, mbInside;
        ContactType mWant;
    } cases[] = {
        {"plain", V3(G - 0.2f, 3, 1), 0, false, false, false, TWO_WAY_CONTACT},
        {"just passed", V3(G - 0.2f, 3, 1), 0.1f, true, false, false, NO_CONTACT},
        {"just shot", V3(G - 0.2f, 3, 1), 0.1f, false, true, false, NO_CONTACT},
        {"timer without a pass or shot", V3(G - 0.2f, 3, 1), 0.1f, false, false, false, TWO_WAY_CONTACT},
        {"shot whose timer ran out", V3(G - 0.2f, 3, 1), 0, false, true, false, TWO_WAY_CONTACT},
        {"goal mouth", V3(G - 0.2f, 0.5f, 1), 0, false, false, false, NO_CONTACT},
        {"beside the mouth", V3(G - 0.2f, 0.9f, 1), 0, false, false, false, TWO_WAY_CONTACT},
        {"over the mouth", V3(G - 0.2f, 0.5f, 1.4f), 0, false, false, false, TWO_WAY_CONTACT},
        {"inside the net", V3(G - 0.2f, 3, 1), 0, false, false, true, NO_CONTACT},
    };
    for (const auto& c : cases) {
        Place(c.mPosition, V3(3, 0, 0));
        g_pBall->m_tNoPickupTimer.SetSeconds(c.mNoPickup);
        g_pBall->m_tShotTimer.SetSeconds(c.mbShot ? 1.0f : 0.0f);
        // Only its address matters, as a pass target that is not null. Static, because the global
        // ball keeps the pointer beyond this block.
        static cPlayer receiver;
        g_pBall->m_pPassTarget = c.mbPass ? &receiver : nullptr;
        // Contact relies on the stored flag and does not work it out from the position, so the
        // case can set it with the ball in front of the line.
        mpBody->mbIsInsideNet = c.mbInside;
        dContact contact = ContactWith(*endWall, V3(G, c.mPosition.y, c.mPosition.z), V3(-1, 0, 0));
        EXPECT_EQ(c.mWant, mpBody->Contact(endWall, &contact, 1)) << c.mpWhat;
    }
}

TEST_F(PhysicsAIBallTest, AKickedBallPassesThroughTheWallInAStep)
{
    const float y = cField::mv3FieldPosition.y;
    Place(V3(0, y - 0.5f, 1), V3(0, 30, 0));
    g_pBall->m_tNoPickupTimer.SetSeconds(0.1f);
    g_pBall->m_tShotTimer.SetSeconds(1.5f);
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_GT(g_pBall->m_v3Position.y, y);
    // The same ball without the kick's grace bounces back.
    Place(V3(0, y - 0.5f, 1), V3(0, 30, 0));
    // The shot timer keeps its 1.5 s. Ending the no-pickup time alone is enough to make the wall
    // solid again.
    g_pBall->m_tNoPickupTimer.SetSeconds(0.0f);
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_LT(g_pBall->m_v3Position.y, y);
    EXPECT_LT(g_pBall->m_v3Velocity.y, 0.0f);
}

TEST_F(PhysicsAIBallTest, BonesOfGoalkeepersAndFieldersFollowTheShotRules)
{
    cFielder fielder;
    // The class type is what tells a keeper from a fielder here; these characters are built bare,
    // so it is set by hand.
    fielder.m_eClassType = FIELDER;
    Goalie keeper;
    keeper.m_eClassType = GOALIE;
    PhysicsCharacter fielderBody(0.3f, 1.0f);
    fielderBody.m_pAICharacter = &fielder;
    PhysicsCharacter keeperBody(0.3f, 1.0f);
    keeperBody.m_pAICharacter = &keeper;
    TestBone fielderBone(&fielderBody);
    TestBone keeperBone(&keeperBody);
    const struct {
        const char* mpWhat;
        TestBone* mpBone;
        bool mbFast, mbShootToScore;
        float mFielderNoPickup;
        ContactType mWant;
        size_t mEvents;
    } cases[] = {
        {"keeper, slow ball", &keeperBone, false, false, 0, TWO_WAY_CONTACT, 0},
        {"keeper, fast ball: only the sweep meets it", &keeperBone, true, false, 0, NO_CONTACT, 0},
        {"fielder, plain shot", &fielderBone, true, false, 0, TWO_WAY_CONTACT, 0},
        {"fielder, shoot-to-score", &fielderBone, true, true, 0, NO_CONTACT, 1},
        {"fielder just hit, shoot-to-score", &fielderBone, true, true, 0.5f, NO_CONTACT, 0},
    };
    for (const auto& c : cases) {
        mEvents = PostedEvents();
        Place(V3(0, 0, 1), V3(c.mbFast ? 20.0f : 2.0f, 0, 0));
        // Contact goes by this stored flag, so it is set to agree with the speed given to Place.
        mpBody->mbBallSpeedBelowSweepTestThreshold = !c.mbFast;
        g_pBall->m_tShotTimer.SetSeconds(1.0f);
        g_pBall->mbIsShootToScoreShot = c.mbShootToScore;
        // The fielder's own timer, not the ball's: while it runs, the ball still passes through
        // but no further event is posted.
        fielder.m_tNoPickupTimer.SetSeconds(c.mFielderNoPickup);
        dContact contact = ContactWith(*c.mpBone, V3(0.18f, 0, 1), V3(-1, 0, 0));
        EXPECT_EQ(c.mWant, mpBody->Contact(c.mpBone, &contact, 1)) << c.mpWhat;
        Dispatch();
        ASSERT_EQ(c.mEvents, mEvents.Count(GE_COLLISION_PLAYER_SHOOT_TO_SCORE_BALL)) << c.mpWhat;
        if (c.mEvents == 1) {
            EXPECT_EQ(&fielder, mEvents.mShootToScore[0].pFielder);
            EXPECT_EQ(g_pBall, mEvents.mShootToScore[0].pBall);
        }
    }
}

TEST_F(PhysicsAIBallTest, GoalWallsMeetOnlyABallInsideTheGoal)
{
    PhysicsFinitePlane* back = PhysicsNet::spPhysNetPositiveX->mpBackWall;
    for (bool inside : {false, true}) {
        Place(V3(G + 0.8f, 0, 0.5f), V3(3, 0, 0));
        mpBody->mbIsInsideNet = inside;
        dContact contact = ContactWith(*back, V3(G + 1.0f, 0, 0.5f), V3(-1, 0, 0));
        // A starting value different from the expected 0.03 shows that Contact itself writes it. A
        // larger soft_cfm makes the contact softer, so the back of the goal gives way.
        contact.surface.soft_cfm = 0.0001;
        EXPECT_EQ(inside ? TWO_WAY_CONTACT : NO_CONTACT, mpBody->Contact(back, &contact, 1));
        if (inside) {
            EXPECT_FLOAT_EQ(0.03f, static_cast<float>(contact.surface.soft_cfm));
        }
    }
}

TEST_F(PhysicsAIBallTest, LandingPostsAnEventForAFallingBall)
{
    const struct {
        float mFall;
        bool mbHeld;
        size_t mEvents;
    } cases[] = {{-3.0f, false, 1}, {-0.5f, false, 0}, {-3.0f, true, 0}};
    for (const auto& c : cases) {
        mEvents = PostedEvents();
        static cPlayer holder;
        // The centre is at 0.15, which is 0.03 too low for a radius of 0.18. The event is expected
        // to report the corrected height, 0.18.
        Place(V3(0, 0, 0.15f), V3(1, 0, c.mFall));
        // A held ball neither posts the landing nor loses its damage, whatever its falling speed.
        g_pBall->m_pOwner = c.mbHeld ? &holder : nullptr;
        g_pBall->m_tShotTimer.SetSeconds(1.0f);
        g_pBall->mbIsPerfectShot = true;
        g_pBall->mbCanDamage = true;
        mpBody->PostUpdate();
        Dispatch();
        ASSERT_EQ(c.mEvents, mEvents.Count(GE_COLLISION_BALL_GROUND)) << c.mFall;
        // A free ball loses its damage on landing even at -0.5, where no event is posted.
        EXPECT_EQ(c.mbHeld, g_pBall->mbCanDamage);
        if (c.mEvents == 1) {
            const CollisionBallGroundData& d = mEvents.mGrounds[0];
            EXPECT_EQ(c.mFall, d.fVecZComponent);
            EXPECT_TRUE(d.bIsShot);
            EXPECT_EQ(1.0f, d.normal.z);
            EXPECT_NEAR(0.18f, d.position.z, 1e-6f);
        }
    }
    // The owner pointer is global state; cleared so that teardown does not find the ball held.
    g_pBall->m_pOwner = nullptr;
}

TEST_F(PhysicsAIBallTest, EnteringTheNetNeedsACrossingThroughTheMouth)
{
    // A smaller goal than the fixture's: the half width is 0.5 and the bar is at 1.
    cNet::SetNetDimensions(1.0f, 1.0f, 0.06f, 0.0f);
    // The ball counts as in from this x on, 0.10 beyond the goal line, at about 20.702.
    const float L = G + 0.18f - 0.08f;
    // The crossing point C is found by interpolating to that line. From x 20.6 to 20.8 the line
    // lies 0.102 / 0.2 = 0.51 of the way, so y going from 0 to 0.2 gives 0.102, inside 0.5, and
    // 0.45 to 0.6 gives about 0.527, outside. The shot over the bar crosses at z 0.9 + 0.51 * 0.3
    // = 1.053, above 1.
    const struct {
        const char* mpWhat;
        zkVector3 mFrom, mTo;
        bool mbEnters;
    } cases[] = {
        {"through the mouth (C.y 0.102)", V3(20.6f, 0, 0.5f), V3(20.8f, 0.2f, 0.5f), true},
        {"past the post (C.y 0.527)", V3(20.6f, 0.45f, 0.5f), V3(20.8f, 0.6f, 0.5f), false},
        {"over the bar", V3(20.6f, 0, 0.9f), V3(20.8f, 0, 1.2f), false},
        {"along the ground", V3(20.6f, 0, 0.0f), V3(20.8f, 0, 0.0f), false},
        {"the other goal", V3(-20.6f, 0, 0.5f), V3(-20.8f, -0.2f, 0.5f), true},
        {"already behind the line", V3(L + 0.1f, 0, 0.5f), V3(L + 0.3f, 0, 0.5f), false},
        {"not yet at the line", V3(20.5f, 0, 0.5f), V3(20.6f, 0, 0.5f), false},
        // Hardly moving along x: the crossing point is taken as the new position.
        {"almost straight down across the line", V3(L - 0.00005f, 0, 0.6f), V3(L + 0.00004f, 0, 0.5f), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mbEnters, PhysicsAIBall::DidBallJustEnterNet(c.mFrom, c.mTo)) << c.mpWhat;
    // The two values straddle the line at about 20.702, and the negative one shows that both ends
    // of the field are covered.
    EXPECT_TRUE(PhysicsAIBall::IsBallOutsideNet(V3(20.7f, 0, 0)));
    EXPECT_FALSE(PhysicsAIBall::IsBallOutsideNet(V3(-20.71f, 0, 0)));
}

TEST_F(PhysicsAIBallTest, TheInNetFlagStaysUntilTheBallIsBackInFront)
{
    // Without goals, so that no post sweep moves the ball.
    PhysicsNet::StaticDestroy();
    const float L = G + 0.18f - 0.08f;
    // The flag depends on where the ball came from as well as where it is. In the third case the
    // path drawn back to the line gives y 0.4, well inside the mouth, but the ball did not cross
    // the line in this step and so stays out.
    const struct {
        const char* mpWhat;
        zkVector3 mPrev, mNow;
        bool mbBefore, mbAfter;
    } cases[] = {
        {"enters", V3(L - 0.1f, 0, 0.5f), V3(L + 0.1f, 0, 0.5f), false, true},
        {"stays in", V3(L + 0.1f, 0, 0.5f), V3(L + 0.3f, 0.9f, 0.5f), true, true},
        // Already behind the line (round the post): its path, drawn back, would pass through the mouth.
        {"comes from behind the goal line", V3(L + 0.1f, 0.3f, 0.5f), V3(L + 0.2f, 0.2f, 0.5f), false, false},
        {"back in front", V3(L + 0.1f, 0, 0.5f), V3(L - 0.1f, 0, 0.5f), true, false},
    };
    for (const auto& c : cases) {
        Place(c.mNow, V3(0, 0, 0));
        // Place sets the previous position to the new one, so it has to be overwritten afterwards
        // to give the step a path.
        g_pBall->m_v3PrevPosition = c.mPrev;
        mpBody->mbIsInsideNet = c.mbBefore;
        mpBody->PostUpdate();
        EXPECT_EQ(c.mbAfter, mpBody->mbIsInsideNet) << c.mpWhat;
    }
    // Builds the goals again so that teardown finds the world as the loader left it.
    PhysicsNet::StaticInit(g_CollisionSpace);
}

namespace {

// Adds a keeper with a single bone volume in front of the positive-x goal, so that the place and
// time of a sweep hit can be worked out by hand.
class GoalieSweepTest : public PhysicsAIBallTest {
protected:
    void SetUp() override
    {
        PhysicsAIBallTest::SetUp();
        mKeeper.m_eClassType = GOALIE;
        // Matches the place in g_pCharacters where the keeper is entered below.
        mKeeper.mIndex = 9;
        mKeeper.m_v3Position = V3(19, 0, 0);
        mKeeper.m_aActualFacingDirection = 32768; // facing -x, toward the field
        mpKeeperBody = new PhysicsGoalie(0.3f, 1.0f); // in the world the fixture made
        PhysicsGoalie& body = *mpKeeperBody;
        mKeeper.m_pPhysicsCharacter = mpKeeperBody;
        // One still bone volume of radius 0.1 at (18.6, 0, 1): the shot's ball (radius 0.18) meets it at x 18.32.
        body.SetCharacterPosition(V3(19, 0, 0));
        auto* bone = new PhysicsCharacterBase::PhysicsSphereBone(nullptr, 0.1f);
        auto* volume = new PhysicsBoneVolume;
        volume->m_pObject = bone;
        bone->m_pBoneVolume = volume;
        volume->m_TransformHandle = body.AddObject(bone);
        body.m_BoneVolumes = volume;
        zkMatrix4 at;
        at.SetIdentity();
        // Offsets are relative to the body: x 19 - 0.4 gives 18.6, and taking off the centre of
        // mass height puts the bone at z 1 in the world.
        at.SetTranslation(V3(-0.4f, 0, 1.0f - body.m_CentreOfMassHeight));
        body.AdjustTransform(volume->m_TransformHandle, at);
        // With the previous position equal to the present one the bone has no motion of its own,
        // so only the ball's path decides the hit.
        bone->GetPosition(&volume->m_PrevPosition);
        mSaved8 = g_pCharacters[8];
        mSaved9 = g_pCharacters[9];
        // Leaves this keeper as the only one of the two entries that a shot could meet.
        g_pCharacters[8] = nullptr;
        g_pCharacters[9] = &mKeeper;
    }
    void TearDown() override
    {
        // The global table must stop pointing at the fixture's keeper before the keeper is
        // destroyed.
        g_pCharacters[8] = mSaved8;
        g_pCharacters[9] = mSaved9;
        mKeeper.m_pPhysicsCharacter = nullptr; // freed here, before the world
        delete mpKeeperBody;
        PhysicsAIBallTest::TearDown();
    }
    // The end of a step of a shot at 20 m/s toward the keeper.
    void ShotStepEnds()
    {
        // The path from 18.0 to 18.4 spans the contact at 18.6 - 0.1 - 0.18 = 18.32. The previous
        // position is written after Place, which would otherwise overwrite it.
        Place(V3(18.4f, 0, 1), V3(20, 0, 0));
        g_pBall->m_v3PrevPosition = V3(18.0f, 0, 1);
        mpBody->mbBallSpeedBelowSweepTestThreshold = false;
        mpBody->PostUpdate();
    }

    Goalie mKeeper;
    PhysicsGoalie* mpKeeperBody = nullptr;
    cCharacter* mSaved8 = nullptr;
    cCharacter* mSaved9 = nullptr;
};

} // namespace

TEST_F(GoalieSweepTest, AnAcceptedHitBouncesTheBallAndRestsTheSweepForFourSteps)
{
    std::vector<int> hits;
    for (int step = 0; step < 9; ++step) {
        // Emptied before each step, so that a count of 1 means a hit in this step, and the checks
        // after the loop see only step 8.
        mEvents = PostedEvents();
        ShotStepEnds();
        Dispatch();
        if (mEvents.Count(GE_COLLISION_PLAYER_BALL) == 1)
            hits.push_back(step);
    }
    // The same shot is repeated each time, yet steps 1 to 3 and 5 to 7 give no hit: after an
    // accepted one the sweep rests until the fourth step.
    EXPECT_EQ((std::vector<int>{0, 4, 8}), hits);
    // The last hit: placed at the hit, reflected and slowed to 0.175.
    EXPECT_EQ(1, mpBody->m_goalieContactFramesAgo);
    EXPECT_NEAR(18.32f, mpBody->GetPosition().x, 1e-4f);
    // The speed of 20 is turned round and multiplied by 0.175, which gives -3.5.
    EXPECT_NEAR(-3.5f, Velocity().x, 1e-4f);
    ASSERT_EQ(1u, mEvents.mTouches.size());
    EXPECT_EQ(&mKeeper, mEvents.mTouches[0].pPlayer);
    EXPECT_EQ(g_pBall, mEvents.mTouches[0].pBall);
    EXPECT_EQ(0, mEvents.mTouches[0].mBoneIndex);
}

TEST_F(GoalieSweepTest, ARefusalOrABusyKeeperLeavesTheBallAndTheCounter)
{
    // In the first row the sweep does reach the keeper, who takes the ball; in the other three a
    // condition stops it before the keeper is asked.
    const struct {
        const char* mpWhat;
        bool mbHoldsABall;
        float mNoPickup;
        bool mbSlow;
        bool mbAsked;
    } cases[] = {
        {"refuses (takes the ball)", false, 0, false, true},
        {"holds a ball", true, 0, false, false},
        {"may not pick up", false, 0.5f, false, false},
        {"slow ball last step", false, 0, true, false},
    };
    for (const auto& c : cases) {
        mEvents = PostedEvents();
        // Set back for each case, so that the sweep is not resting and an unchanged 9999 shows
        // that no hit was accepted.
        mpBody->m_goalieContactFramesAgo = 9999;
        // A keeper picking the ball up takes it rather than letting it bounce.
        mKeeper.mGoalieActionState = GOALIEACTION_LOOSEBALL_PICKUP;
        mKeeper.m_pBall = c.mbHoldsABall ? g_pBall : nullptr;
        mKeeper.m_tNoPickupTimer.SetSeconds(c.mNoPickup);
        ScopedCallTrace trace;
        Place(V3(18.4f, 0, 1), V3(20, 0, 0));
        g_pBall->m_v3PrevPosition = V3(18.0f, 0, 1);
        // The sweep goes by the flag stored earlier, not by the present speed: in the last case
        // the ball moves at 20 m/s and is still not swept.
        mpBody->mbBallSpeedBelowSweepTestThreshold = c.mbSlow;
        mpBody->PostUpdate();
        Dispatch();
        EXPECT_EQ(c.mbAsked ? 1u : 0u, zkCallTrace::CountOf("Goalie::InitiatePickup")) << c.mpWhat;
        EXPECT_EQ(0u, mEvents.Count(GE_COLLISION_PLAYER_BALL)) << c.mpWhat;
        EXPECT_EQ(9999, mpBody->m_goalieContactFramesAgo) << c.mpWhat;
        // The sweep leaves the ball; a keeper starting its pickup halves a fast one itself.
        EXPECT_NEAR(c.mbAsked ? 10.0f : 20.0f, Velocity().x, 1e-4f) << c.mpWhat;
    }
}

TEST_F(GoalieSweepTest, AKnockAwaySaveSendsTheBallToTheSaveSide)
{
    SaveData save;
    save.muSaveType = 0x10;
    save.mv3SavePos = V3(0, 0.5f, 0.3f);
    mKeeper.mpSaveData = &save;
    zkDefaultSeed = 1234;
    // A copy of the seed predicts the keeper's draws without using them up. The sideways factor a
    // is drawn first and the upward factor b second; swapping them would give other numbers.
    u32 seed = zkDefaultSeed;
    const float a = 0.2f + zkRandomf(0.1f, &seed);
    const float b = 0.15f + zkRandomf(0.05f, &seed);
    ShotStepEnds();
    // Reflected (-20, 0, 0) is (20, 0, 0) in the keeper's frame (it faces -x); the save pushes it 0.5 further
    // and off to the save's side (+y in its frame, so -y in the world) and up, then the whole is slowed.
    const float s = 20.0f;
    // With a 0.25 and b 0.175, for example, this is (-20.5, -12.5, 2.8), and after the slowing by
    // 0.175 about (-3.59, -2.19, 0.49).
    const zkVector3 want = V3(-(20.0f + 0.5f), -(0.5f + 2.0f) * s * a, (0.5f + 0.3f) * s * b);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(0.175f * want.e[i], Velocity().e[i], 2e-3f) << i;
    EXPECT_EQ(seed, zkDefaultSeed); // two draws
    // Saves that do not knock away (catches) only reflect.
    save.muSaveType = 0x07;
    // The first save has just restarted the counter; without this the sweep would still be resting
    // and the second shot would not be met.
    mpBody->m_goalieContactFramesAgo = 9999;
    ShotStepEnds();
    EXPECT_NEAR(-3.5f, Velocity().x, 1e-4f);
    EXPECT_NEAR(0.0f, Velocity().y, 1e-4f);
}

TEST_F(PhysicsAIBallTest, ASlowBallGlancingOffAPostIsPushedTowardTheField)
{
    zkVector3 post;
    PhysicsNet::spPhysNetPositiveX->mpNet->GetPostLocation(post, 1, 0.0f);
    // Both balls come back with 0.35 of their speed. The slower one gets a further 0.3 toward the
    // field: -0.315 - 0.3 = -0.615, against -0.7 for the ball at 2 m/s.
    const struct {
        float mSpeed;
        float mWantVx;
    } cases[] = {{0.9f, -0.9f * 0.35f - 0.3f}, {2.0f, -2.0f * 0.35f}};
    for (const auto& c : cases) {
        // Ball and post radii add up to 0.18 + 0.06 = 0.24, so this start is 0.01 clear of the
        // post and the move of 0.02 carries the ball into it.
        const zkVector3 from = V3(post.x - 0.25f, post.y, 0.5f);
        Place(V3(from.x + 0.02f, post.y, 0.5f), V3(c.mSpeed, 0, 0));
        g_pBall->m_v3PrevPosition = from;
        g_pBall->mbCanDamage = true;
        mpBody->m_bUseMagnusEffect = true;
        const s32 changes = g_pBall->m_bBallPathChangeCount;
        mpBody->PostUpdate();
        EXPECT_NEAR(c.mWantVx, Velocity().x, 1e-4f) << c.mSpeed;
        // More than 0.24 from the post's centre, the ball no longer overlaps it.
        EXPECT_LT(mpBody->GetPosition().x, post.x - 0.24f) << c.mSpeed;
        // A post hit counts as a change of path: the curve effect and the damage end with it.
        EXPECT_FALSE(mpBody->m_bUseMagnusEffect);
        EXPECT_FALSE(g_pBall->mbCanDamage);
        EXPECT_EQ(changes + 1, g_pBall->m_bBallPathChangeCount);
    }
}

TEST_F(PhysicsAIBallTest, AHardShotAtAPostComesOffItWithItsEvent)
{
    const float line = G + 0.18f - 0.08f;
    // The post stands at y 1, half the goal's width of 2, so the shot meets it head on.
    Place(V3(12, 1.0f, 1.0f), V3(30, 0, 3)); // straight at the +y post of the positive-x goal
    for (int i = 0; i < 30; ++i) {
        Step();
        // Checked after each step, because a ball that slipped past the post and came back out
        // would still satisfy the checks at the end.
        ASSERT_LT(g_pBall->m_v3Position.x, line) << i;
        ASSERT_FALSE(mpBody->mbIsInsideNet) << i;
    }
    // Delivered once after the loop, so the count covers all 30 steps: the post may report the hit
    // a single time.
    Dispatch();
    EXPECT_EQ(1u, mEvents.Count(GE_COLLISION_BALL_GOALPOST));
    EXPECT_LT(g_pBall->m_v3Velocity.x, 0.0f);
    EXPECT_LT(g_pBall->m_v3Position.x, G - 1.0f);
}

TEST_F(PhysicsAIBallTest, AShotIntoTheMouthIsInTheNetWhileBehindTheLine)
{
    const float line = G + 0.18f - 0.08f;
    Place(V3(12, 0.3f, 1.0f), V3(30, 0, 3));
    int entered = -1;
    int cameOut = -1;
    float deepest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Step();
        const float x = g_pBall->m_v3Position.x;
        deepest = std::max(deepest, x);
        // Both step numbers are settled before the flag is compared, so the body must change the
        // flag in the very step in which the ball crosses the line, in either direction.
        if (entered < 0 && x >= line)
            entered = i;
        if (entered >= 0 && cameOut < 0 && x < line)
            cameOut = i;
        // In the net from the step it crosses the line in the mouth until it is back in front of it.
        const bool behind = entered >= 0 && cameOut < 0;
        // ASSERT stops at the first step that disagrees and prints its number.
        ASSERT_EQ(behind, mpBody->mbIsInsideNet) << i;
    }
    ASSERT_GE(entered, 0);
    // The end wall let it in; the goal's back wall (soft, 1 m behind the line) held it.
    EXPECT_GT(deepest, G + 0.5f);
    EXPECT_LT(deepest, G + 1.5f);
    EXPECT_EQ(0u, mEvents.Count(GE_COLLISION_BALL_GOALPOST));
}
