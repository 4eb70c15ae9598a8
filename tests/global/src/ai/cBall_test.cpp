// The gameplay ball's state: timers during and outside play, contacts, ownership and the recovery of a ball
// lost outside the stadium, on the real physics world.
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/cBall.h"

#include "engine/global/src/core/zkString.h"
#include "global/src/ai/Goalie.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "tests/CallTraceHelpers.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "tests/global/src/pad/FakePad.h"
#include "tests/global/src/physics/BallTestWorld.h"
#include "global/src/gevent/GameEvents.h"

#include <algorithm>
#include <string>

namespace {

// Runs the ball by hand: a test sets its fields or kicks it, calls Update, a contact callback or
// PostPhysicsUpdate itself, and compares the ball with its physics body. The two hold separate
// positions and velocities, and many tests make them disagree to see which one a call reads. State
// is shared through the globals g_pBall and g_pGame and the static MatchClock, so whatever a test
// changes there has to be put back. Kick and PassAndShotCleared form a pair, the first raising
// what the second expects to be gone.
class cBallTest : public BallTestWorld {
protected:
    void SetUp() override
    {
        // The base fixture goes up first and comes down last, so the game is published only while
        // the test world stands.
        BallTestWorld::SetUp();
        mGame.m_eGameState = cGame::GS_GAMEPLAY;
        g_pGame = &mGame;
    }
    void TearDown() override
    {
        // mGame dies with the fixture, so the global must not keep its address. The time scale is
        // static, and the 0.5 left by Kick would slow the next test.
        g_pGame = nullptr;
        MatchClock::mTimeScale = 1.0f;
        BallTestWorld::TearDown();
    }
    // A shot and a pass in flight, kicked just now, in slow motion.
    void Kick()
    {
        g_pBall->m_tShotTimer.SetSeconds(1.5f);
        // The shortest of the three times, so a test can run past it while the pass (0.5 s) and
        // the shot (1.5 s) are still in flight.
        g_pBall->m_tNoPickupTimer.SetSeconds(0.1f);
        g_pBall->mbIsShootToScoreShot = g_pBall->mbIsPerfectShot = true;
        g_pBall->SetPassTarget(&mReceiver, V3(3.0f, 4.0f, 0.0f), false);
        g_pBall->SetPassTargetTimer(0.5f);
        g_pBall->mbIsPerfectPass = g_pBall->mbIsVolleyPass = true;
        MatchClock::mTimeScale = 0.5f;
    }
    // Tests the packed times for exactly zero, which means stopped, rather than seconds with a
    // tolerance. The time scale belongs to the answer because slow motion ends with the shot. The
    // no-pickup timer and the intercept point are not covered; a test that cares checks them
    // itself.
    bool PassAndShotCleared() const
    {
        return g_pBall->m_pPassTarget == nullptr && g_pBall->m_tShotTimer.m_uPackedTime == 0 &&
               g_pBall->m_tPassTargetTimer.m_uPackedTime == 0 && !g_pBall->mbIsShootToScoreShot &&
               !g_pBall->mbIsPerfectShot && !g_pBall->mbIsPerfectPass && !g_pBall->mbIsVolleyPass &&
               MatchClock::mTimeScale == 1.0f;
    }

    // Members, not locals, because g_pGame and the ball's pass target hold their addresses beyond
    // a single statement of the test.
    cGame mGame;
    cFielder mReceiver;
};

TEST_F(cBallTest, TimersRunDuringPlayAndOvertimeOnly)
{
    struct Case {
        cGame::eGameState state;
        bool runs;
    };
    for (const Case c : {Case{cGame::GS_PRE_GAME, false}, Case{cGame::GS_END_GAME, false},
                         Case{cGame::GS_KICKOFF, false}, Case{cGame::GS_GAMEPLAY, true},
                         Case{cGame::GS_OVERTIME, true}}) {
        SCOPED_TRACE(c.state);
        mGame.m_eGameState = c.state;
        Kick();
        // The timers take the whole step in spite of the 0.5 time scale: the shot goes from 1.5 to
        // 1.45, not to 1.475.
        g_pBall->Update(0.05f);
        EXPECT_NEAR(c.runs ? 0.05f : 0.1f, g_pBall->m_tNoPickupTimer.GetSeconds(), 1e-3f);
        EXPECT_NEAR(c.runs ? 1.45f : 1.5f, g_pBall->m_tShotTimer.GetSeconds(), 1e-3f);
        EXPECT_NEAR(c.runs ? 0.45f : 0.5f, g_pBall->m_tPassTargetTimer.GetSeconds(), 1e-3f);
        // However long it lasts, a shot outside play is not ended by its timer.
        for (int i = 0; i < 100; ++i)
            g_pBall->Update(0.02f);
        // The loop adds 100 × 0.02 = 2 s, more than the 1.45 s the shot had left. Where timers run
        // it has expired, taking its flags and the slow motion with it; elsewhere all three
        // remain.
        EXPECT_EQ(c.runs, g_pBall->m_tShotTimer.m_uPackedTime == 0);
        EXPECT_EQ(c.runs, !g_pBall->mbIsPerfectShot && !g_pBall->mbIsShootToScoreShot);
        EXPECT_EQ(c.runs, MatchClock::mTimeScale == 1.0f);
        // In the states where timers stand still the pass and shot are still up, so they are ended
        // by hand before the next state begins.
        g_pBall->ClearPassTarget();
        g_pBall->ClearShotInProgress();
    }
}

TEST_F(cBallTest, WallContactEndsPassAndShotOnlyAfterTheNoPickupTime)
{
    Kick();
    // Leaves 0.05 s of the no-pickup time, so the wall contact that follows must change nothing.
    g_pBall->Update(0.05f);
    g_pBall->CollideWithWallCallback();
    EXPECT_EQ(&mReceiver, g_pBall->m_pPassTarget);
    EXPECT_NE(0u, g_pBall->m_tShotTimer.m_uPackedTime);
    EXPECT_TRUE(g_pBall->mbIsPerfectPass && g_pBall->mbIsPerfectShot);
    EXPECT_EQ(0.5f, MatchClock::mTimeScale);

    // 8 × 0.02 = 0.16 s uses up the rest of the no-pickup time. With the 0.05 s before, 0.21 s
    // have passed, less than the pass's 0.5 s, so what clears the pass and shot below is the
    // contact and not a timer running out.
    for (int i = 0; i < 8; ++i)
        g_pBall->Update(0.02f);
    ASSERT_EQ(0u, g_pBall->m_tNoPickupTimer.m_uPackedTime);
    g_pBall->CollideWithWallCallback();
    EXPECT_TRUE(PassAndShotCleared());
    EXPECT_TRUE(Same(V3(0.0f, 0.0f, 0.0f), g_pBall->m_v3PassIntercept));

    // A landing ends both at once, no-pickup time or not.
    Kick();
    // Kick has just set the no-pickup time to 0.1 s and no update has run since, so this contact
    // falls inside it.
    g_pBall->CollideWithGroundCallback();
    EXPECT_TRUE(PassAndShotCleared());
}

TEST_F(cBallTest, OwnershipEndsThePassAndTheDamageButNotTheShot)
{
    cFielder carrier;
    Kick();
    // Everything that taking the ball should switch off is switched on first; otherwise the checks
    // would pass on the initial values.
    g_pBall->mbCanDamage = g_pBall->mbIsChipShot = true;
    g_pBall->mpDamageTarget = &carrier;
    mpBody->m_bUseMagnusEffect = true;
    g_pBall->SetOwner(&carrier);
    EXPECT_EQ(&carrier, g_pBall->m_pOwner);
    EXPECT_EQ(&carrier, g_pBall->m_pLastTouch);
    EXPECT_EQ(nullptr, g_pBall->m_pPassTarget);
    EXPECT_FALSE(g_pBall->mbCanDamage || g_pBall->mbIsChipShot || mpBody->m_bUseMagnusEffect);
    EXPECT_EQ(nullptr, g_pBall->mpDamageTarget);
    // Ownership by itself leaves the shot running. The contact callback is what ends it, as
    // LooseBallTouchEndsShotAndPass shows.
    EXPECT_NE(0u, g_pBall->m_tShotTimer.m_uPackedTime);
    EXPECT_EQ(nullptr, g_pBall->m_pPrevOwner);

    Place(V3(1.0f, 2.0f, 0.5f), V3(4.0f, 0.0f, 1.0f));
    // The body stays at (1, 2, 0.5) while the ball's own position says (0, 0, 0.18). Release must
    // move the ball's old position into m_v3PrevPosition and then take the new position and the
    // velocity from the body; doing it in the other order would lose the old position.
    g_pBall->m_v3Position = V3(0.0f, 0.0f, 0.18f);
    // Counters are compared by difference, because the steps before have already raised them.
    const s32 changes = g_pBall->m_bBallPathChangeCount;
    g_pBall->ClearOwner();
    EXPECT_EQ(nullptr, g_pBall->m_pOwner);
    EXPECT_EQ(&carrier, g_pBall->m_pPrevOwner);
    EXPECT_TRUE(Same(V3(0.0f, 0.0f, 0.18f), g_pBall->m_v3PrevPosition));
    EXPECT_TRUE(Same(V3(1.0f, 2.0f, 0.5f), g_pBall->m_v3Position));
    EXPECT_TRUE(Same(V3(4.0f, 0.0f, 1.0f), g_pBall->m_v3Velocity));
    EXPECT_EQ(changes + 1, g_pBall->m_bBallPathChangeCount);
}

TEST_F(cBallTest, BallOutForMoreThanFourSecondsIsPutBackAfterEveryStep)
{
    const float g1 = cField::GetGoalLineX(1u);
    const float s1 = cField::GetSidelineY(1u);
    struct Case {
        zkVector3 out;
        zkVector3 back;
    };
    // Each axis is limited on its own: past one goal line only x changes, past a corner both x and
    // y. Height does not go back to the limit it crossed: 60 comes down to 1, while a ball below
    // the ground is lifted to 0.
    for (const Case c : {Case{V3(g1 + 0.6f, 0.0f, 0.18f), V3(g1, 0.0f, 0.18f)},
                         Case{V3(-g1 - 3.0f, -s1 - 2.0f, 0.5f), V3(-g1, -s1, 0.5f)},
                         Case{V3(1.0f, s1 + 1.5f, 60.0f), V3(1.0f, s1, 1.0f)},
                         Case{V3(1.0f, 2.0f, -0.5f), V3(1.0f, 2.0f, 0.0f)}}) {
        SCOPED_TRACE(c.out.x);
        // Zero stands for no time stamped yet, so it is restored for each case; a stamp kept from
        // the previous case would skip the first check.
        g_pBall->fLastValidPosTime = 0.0f;
        MatchClock::mSimulationTime = 100.0f;
        // The first check only stamps the time, even for a ball out of bounds.
        Place(c.out, V3(5.0f, 0.0f, 0.0f));
        g_pBall->PostPhysicsUpdate(0.02f);
        EXPECT_EQ(100.0f, g_pBall->fLastValidPosTime);
        // Exactly 4 s after the stamp the ball is still left alone, since the limit must be
        // exceeded. At 104.02 it is.
        MatchClock::mSimulationTime = 104.0f;
        g_pBall->PostPhysicsUpdate(0.02f);
        EXPECT_TRUE(Same(c.out, g_pBall->m_v3Position));
        EXPECT_TRUE(Same(V3(5.0f, 0.0f, 0.0f), mpBody->GetLinearVelocity()));

        MatchClock::mSimulationTime = 104.02f;
        g_pBall->PostPhysicsUpdate(0.02f);
        EXPECT_TRUE(Same(c.back, g_pBall->m_v3Position));
        EXPECT_TRUE(Same(c.back, mpBody->GetPosition()));
        // The body is stopped, but the ball's m_v3Velocity keeps the 5 m/s it had, so the two
        // differ after this step.
        EXPECT_TRUE(Same(V3(0.0f, 0.0f, 0.0f), mpBody->GetLinearVelocity()));
        EXPECT_TRUE(Same(V3(5.0f, 0.0f, 0.0f), g_pBall->m_v3Velocity));
        // Putting the ball back does not renew the stamp. The clock still counts from 100, which
        // is why a ball that leaves again at 104.04 is caught without another four seconds of
        // waiting.
        EXPECT_EQ(100.0f, g_pBall->fLastValidPosTime);

        // Still out of bounds (it went out again): clamped again at once.
        Place(c.out, V3(1.0f, 0.0f, 0.0f));
        MatchClock::mSimulationTime = 104.04f;
        g_pBall->PostPhysicsUpdate(0.02f);
        EXPECT_TRUE(Same(c.back, g_pBall->m_v3Position));

        // Back in bounds: the time is stamped.
        MatchClock::mSimulationTime = 104.06f;
        // The ball is placed inside before the check, and it is the check that stamps the time, so
        // the stamp is 104.06.
        Place(V3(0.0f, 0.0f, 0.18f), V3(0.0f, 0.0f, 0.0f));
        g_pBall->PostPhysicsUpdate(0.02f);
        EXPECT_EQ(104.06f, g_pBall->fLastValidPosTime);
    }
}

TEST_F(cBallTest, DamagingBallIsSteeredTowardItsTarget)
{
    // The ball moved 1 m along +x this step at height 1; the target is straight ahead along +y from the start.
    struct Case {
        float targetDistance;
        float speed;      // along +x before the step
        float k;          // expected weight of the target direction
        float speedAfter; // horizontal speed after steering
    };
    // The new direction is (1 - k, k), and the old velocity is projected onto it. With k = 0.5 a
    // speed of 30 gives 30 × 0.5 / 0.7071 = 21.2. At 12 the projection gives only 8.5, or 2.9 with
    // k = 0.8, and the expected speed is 20 in both rows, a floor. The nearer target, at 2 m
    // instead of 6 m, gets the greater weight.
    for (const Case c : {Case{2.0f, 12.0f, 0.8f, 20.0f}, Case{6.0f, 12.0f, 0.5f, 20.0f},
                         Case{6.0f, 30.0f, 0.5f, 30.0f * 0.5f / (0.5f * 0.5f + 0.5f * 0.5f) * 0.7071068f}}) {
        SCOPED_TRACE(c.targetDistance);
        cFielder target;
        target.m_v3Position = V3(0.0f, c.targetDistance, 1.0f);
        Place(V3(1.0f, 0.0f, 1.0f), V3(c.speed, 0.0f, 0.0f));
        // The body is already at the end of the step, and the ball's own position is set back to
        // its start. The difference between them, 1 m along x, is the movement that gets steered.
        g_pBall->m_v3Position = V3(0.0f, 0.0f, 1.0f);
        g_pBall->mbCanDamage = true;
        g_pBall->mpDamageTarget = &target;
        const s32 changes = g_pBall->m_bBallPathChangeCount;
        g_pBall->PostPhysicsUpdate(0.02f);
        EXPECT_NEAR(1.0f - c.k, g_pBall->m_v3Position.x, 1e-5f);
        EXPECT_NEAR(c.k, g_pBall->m_v3Position.y, 1e-5f);
        EXPECT_NEAR(c.speedAfter,
                    std::sqrt(g_pBall->m_v3Velocity.x * g_pBall->m_v3Velocity.x +
                              g_pBall->m_v3Velocity.y * g_pBall->m_v3Velocity.y),
                    1e-3f);
        // Steering has to reach the body as well; otherwise the next physics step would carry on
        // along the old path.
        EXPECT_TRUE(Same(g_pBall->m_v3Velocity, mpBody->GetLinearVelocity()));
        EXPECT_EQ(changes + 1, g_pBall->m_bBallPathChangeCount);
    }
    // Damage without a target, or a target without damage, steers nothing.
    cFielder target;
    target.m_v3Position = V3(0.0f, 2.0f, 1.0f);
    // Each pass leaves out one of the two conditions: first a target without damage, then damage
    // without a target. In both the ball simply takes over the body's position and velocity.
    for (const bool damage : {false, true}) {
        Place(V3(1.0f, 0.0f, 1.0f), V3(12.0f, 0.0f, 0.0f));
        g_pBall->m_v3Position = V3(0.0f, 0.0f, 1.0f);
        g_pBall->mbCanDamage = damage;
        g_pBall->mpDamageTarget = damage ? nullptr : &target;
        g_pBall->PostPhysicsUpdate(0.02f);
        EXPECT_TRUE(Same(V3(1.0f, 0.0f, 1.0f), g_pBall->m_v3Position));
        EXPECT_TRUE(Same(V3(12.0f, 0.0f, 0.0f), g_pBall->m_v3Velocity));
    }
}

TEST_F(cBallTest, PlacementMovesTheBodyAndMarksThePathChanged)
{
    for (const bool warp : {false, true}) {
        SCOPED_TRACE(warp);
        Place(V3(1, 1, 1), V3(3, 0, 0));
        zkMatrix4 turned;
        turned.SetIdentity();
        // Two negative diagonal entries make a half turn, so the identity expected below shows
        // that placing the ball also resets the body's rotation.
        turned.m11 = turned.m22 = -1.0f;
        mpBody->SetRotation(turned);
        const s32 changes = g_pBall->m_bBallPathChangeCount;
        if (warp)
            g_pBall->WarpTo(V3(4, -2, 0.18f));
        else
            g_pBall->SetPosition(V3(4, -2, 0.18f));
        EXPECT_TRUE(Same(V3(4, -2, 0.18f), g_pBall->m_v3Position));
        EXPECT_TRUE(Same(V3(4, -2, 0.18f), mpBody->GetPosition()));
        // The one difference between the two calls: SetPosition leaves the previous position where
        // the ball was, so the move reads as travel, while WarpTo sets it to the new place and no
        // travel is seen.
        EXPECT_TRUE(Same(warp ? V3(4, -2, 0.18f) : V3(1, 1, 1), g_pBall->m_v3PrevPosition));
        zkMatrix4 r;
        mpBody->GetRotation(&r);
        EXPECT_EQ(1.0f, r.m11);
        EXPECT_EQ(1.0f, r.m22);
        EXPECT_EQ(changes + 1, g_pBall->m_bBallPathChangeCount);
    }
}

TEST_F(cBallTest, QueriesFollowTheOwner)
{
    cFielder fielder;
    fielder.m_eClassType = FIELDER;
    fielder.m_v3Velocity = V3(1, 2, 0);
    Goalie keeper;
    keeper.m_eClassType = GOALIE;
    // Differs from the fielder's (1, 2, 0), so the answer shows whose velocity was used: the
    // ball's own while loose, the owner's once it is held.
    g_pBall->m_v3Velocity = V3(9, 0, 0);
    EXPECT_TRUE(Same(V3(9, 0, 0), g_pBall->GetAIVelocity()));
    EXPECT_EQ(nullptr, g_pBall->GetOwnerFielder());

    g_pBall->SetOwner(&fielder);
    EXPECT_TRUE(Same(V3(1, 2, 0), g_pBall->GetAIVelocity()));
    EXPECT_EQ(&fielder, g_pBall->GetOwnerFielder());
    EXPECT_EQ(nullptr, g_pBall->GetOwnerGoalie());
    g_pBall->SetOwner(&keeper);
    EXPECT_EQ(nullptr, g_pBall->GetOwnerFielder());
    EXPECT_EQ(&keeper, g_pBall->GetOwnerGoalie());
    g_pBall->ClearOwner();

    // A pass to a goalkeeper is a valid pass, yet the fielder query answers null, so callers must
    // not read null as "no pass".
    g_pBall->SetPassTarget(&keeper, V3(0, 0, 0), false);
    EXPECT_EQ(nullptr, g_pBall->GetPassTargetFielder());
    g_pBall->SetPassTarget(&fielder, V3(0, 0, 0), false);
    EXPECT_EQ(&fielder, g_pBall->GetPassTargetFielder());
}

TEST_F(cBallTest, TakingTheBallRecordsThePotentialScorerExceptForGoalkeepers)
{
    cFielder fielder;
    fielder.m_eClassType = FIELDER;
    fielder.mIndex = 3;
    Goalie keeper;
    keeper.m_eClassType = GOALIE;
    g_pBall->SetOwner(&fielder);
    // The keeper takes the ball second. It must neither replace the fielder as scorer nor push the
    // fielder into the assister's place.
    g_pBall->SetOwner(&keeper);
    EXPECT_EQ(&fielder, mGame.m_pScorer);
    EXPECT_EQ(nullptr, mGame.m_pAssister);
}

TEST_F(cBallTest, InNetAnswersByHolderNetAndGoalType)
{
    cFielder fielder;
    fielder.m_eClassType = FIELDER;
    Goalie keeper;
    keeper.m_eClassType = GOALIE;
    keeper.m_pPhysicsCharacter = new PhysicsGoalie(0.3f, 1.0f); // the keeper's own
    PhysicsGoalie& keeperBody = *keeper.GetPhysicsGoalie();
    cNet* const nets[2] = {g_pTeams[0]->m_pNet, g_pTeams[1]->m_pNet};
    // Kept because one case overwrites the first net's direction; the saved value is put back in
    // every other case and after the loop.
    const float directions[2] = {nets[0]->m_fDirection, nets[1]->m_fDirection};
    struct Case {
        const char* what;
        cPlayer* holder;
        bool goalLine;   // the keeper's body is stopped by the goal line
        bool insideNet;  // the body's in-net flag
        float x;
        bool bothNets;   // both nets point the same way
        u32 typeBefore;
        bool result;
        int team;
        u32 typeAfter;
    };
    // A net counts when its direction matches the side the ball is on: x = 11 gives team 1 and x =
    // -11 gives team 0. Near the centre the result is true with team -1, so a caller has to check
    // the team as well. If both nets match, the answer is team 1. Goal type 0 becomes 5 when a
    // keeper carries the ball in; types 2 and 6 stay.
    const Case cases[] = {
        {"held by a fielder", &fielder, false, true, 11.0f, false, 0, false, 7, 0},
        {"held by a keeper the goal line stops", &keeper, true, true, 11.0f, false, 0, false, 7, 0},
        {"not in a net", nullptr, false, false, 11.0f, false, 0, false, 7, 0},
        {"loose, positive net", nullptr, false, true, 11.0f, false, 1, true, 1, 1},
        {"loose, negative net", nullptr, false, true, -11.0f, false, 1, true, 0, 1},
        {"loose, near the centre", nullptr, false, true, 0.5f, false, 1, true, -1, 1},
        {"both nets qualify", nullptr, false, true, 11.0f, true, 1, true, 1, 1},
        {"keeper carries a normal shot in", &keeper, false, true, -11.0f, false, 0, true, 0, 5},
        {"keeper carries a shoot-to-score in", &keeper, false, true, -11.0f, false, 2, true, 0, 2},
        {"keeper carries a captain's shot in", &keeper, false, true, -11.0f, false, 6, true, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written straight to the field, because SetOwner would also end the pass, drop the damage
        // and record a scorer.
        g_pBall->m_pOwner = c.holder;
        keeperBody.m_CanCollidedWithGoalLine = c.goalLine;
        mpBody->mbIsInsideNet = c.insideNet;
        g_pBall->m_v3Position = V3(c.x, 0, 0.5f);
        nets[0]->m_fDirection = c.bothNets ? directions[1] : directions[0];
        g_pBall->m_uGoalType = c.typeBefore;
        g_pBall->mbCanDamage = true;
        g_pBall->mpDamageTarget = &fielder;
        // No team has the number 7, so finding it afterwards proves that a false result leaves the
        // argument untouched.
        int team = 7;
        EXPECT_EQ(c.result, g_pBall->GetInNet(team));
        EXPECT_EQ(c.team, team);
        EXPECT_EQ(c.typeAfter, g_pBall->m_uGoalType);
        // Damage and its target go exactly when the ball counts as in a net; a false answer keeps
        // both.
        EXPECT_EQ(!c.result, g_pBall->mbCanDamage);
        EXPECT_EQ(c.result ? nullptr : &fielder, g_pBall->mpDamageTarget);
    }
    nets[0]->m_fDirection = directions[0];
    g_pBall->m_pOwner = nullptr;
}

TEST_F(cBallTest, OrientationRollsSpinsOrFollowsTheCarrier)
{
    // Rolling: about (0, 0, 1) × v/|v|, not normalised, by dt |v| / 0.18.
    mpBody->SetUseAngularVelocity(false);
    g_pBall->m_qOrientation = {{{0, 0, 0, 1}}};
    // Part of the velocity points upward to make the axis shorter than 1: (0, 0, 1) × (0.6, 0,
    // 0.8) = (0, 0.6, 0).
    g_pBall->m_v3Velocity = V3(3, 0, 4);
    g_pBall->UpdateOrientation(0.02f);
    // The angle is 0.02 × 5 / 0.18 = 0.556 rad and a quaternion takes half of it. As the axis has
    // length 0.6, the result is not of unit length, and len is what the expected values are
    // divided by.
    const float half = 0.5f * 0.02f * 5.0f / 0.18f;
    const float len = std::sqrt(0.36f * std::sin(half) * std::sin(half) + std::cos(half) * std::cos(half));
    EXPECT_NEAR(0.0f, g_pBall->m_qOrientation.x, 1e-6f);
    EXPECT_NEAR(0.6f * std::sin(half) / len, g_pBall->m_qOrientation.y, 1e-5f);
    EXPECT_NEAR(std::cos(half) / len, g_pBall->m_qOrientation.w, 1e-5f);

    // Its own spin (live, or about to be): about w/|w| by |w| dt.
    mpBody->SetUseAngularVelocity(true);
    // 10 rad/s for 0.02 s is 0.2 rad, hence the half angle 0.1 in the checks. The velocity (3, 0,
    // 4) is still set and must have no influence while the ball spins by itself.
    mpBody->SetAngularVelocity(V3(0, 0, 10));
    g_pBall->m_qOrientation = {{{0, 0, 0, 1}}};
    g_pBall->UpdateOrientation(0.02f);
    EXPECT_NEAR(std::sin(0.1f), g_pBall->m_qOrientation.z, 1e-5f);
    EXPECT_NEAR(std::cos(0.1f), g_pBall->m_qOrientation.w, 1e-5f);

    // Carried: the ball's own spin stops; an animated ball takes the carrier's orientation as it is.
    cFielder carrier;
    carrier.m_eBallRotationMode = BRM_ANIMATED;
    carrier.m_BaseBallOrientation = {{{0, 0, 0, 2}}}; // facing 0 and no clip: the base is the orientation
    g_pBall->m_pOwner = &carrier;
    g_pBall->UpdateOrientation(0.02f);
    EXPECT_FALSE(mpBody->m_bUseAngularVel);
    EXPECT_EQ(0.0f, mpBody->m_fSpinTimer);
    // A length of 2 would shrink to 1 if the carrier's orientation were normalised or blended on
    // the way.
    EXPECT_NEAR(2.0f, g_pBall->m_qOrientation.w, 1e-4f);
    // Rolling with the velocity while carried.
    carrier.m_eBallRotationMode = BRM_MATCH_VELOCITY;
    g_pBall->m_qOrientation = {{{0, 0, 0, 1}}};
    // The carried step before has switched the body's spin off, and the velocity is unchanged, so
    // this gives the same roll as the first part.
    g_pBall->UpdateOrientation(0.02f);
    EXPECT_NEAR(0.6f * std::sin(half) / len, g_pBall->m_qOrientation.y, 1e-5f);
    // carrier is a local, so the ball must let go of it before it is destroyed.
    g_pBall->m_pOwner = nullptr;
}

// Adds two opposing fielders to the ball fixture. Every test starts with mCarrier holding the ball
// half a metre in front of it, mTackler within reach, and an empty event record, so whatever is
// recorded later comes from the contact under test.
class cBallContactTest : public cBallTest {
protected:
    void SetUp() override
    {
        cBallTest::SetUp();
        for (cFielder* f : {&mCarrier, static_cast<cFielder*>(&mTackler)})
            f->m_eClassType = FIELDER;
        mCarrier.mIndex = 1;
        mCarrier.m_pTeam = g_pTeams[0];
        mTackler.mIndex = 6;
        mTackler.m_pTeam = g_pTeams[1];
        // Reaches the events by way of mAIPad: the steal event must name pad 3 as the attacker's.
        mPad.m_nPadNum = 3;
        mAIPad.m_pGlobalPad = &mPad;
        // The carrier at the centre facing +x; the tackler 1 m ahead of it facing back at it.
        mCarrier.m_v3Position = V3(0, 0, 0);
        mTackler.m_v3Position = V3(1, 0, 0);
        // Angles are 16-bit with 0x10000 as the full circle, so 0x8000 is the half turn that faces
        // the carrier.
        mTackler.m_aActualFacingDirection = 0x8000;
        mCarrier.PickupBall(g_pBall);
        g_pBall->m_v3Position = V3(0.5f, 0, 0.18f);
        Dispatch(); // the carrier's pickup
        // Emptied after the dispatch; the other way round, the pickup event would still arrive and
        // be counted in the first test.
        mEvents = PostedEvents();
    }
    void TearDown() override
    {
        // The holder lets go before the ball goes; a player robbed by a slide tackle only forgets it.
        for (cFielder* f : {&mCarrier, static_cast<cFielder*>(&mTackler)}) {
            // The ball's owner pointer decides, not the player's m_pBall, because a robbed player
            // may still point at a ball that another now holds.
            if (g_pBall != nullptr && g_pBall->m_pOwner == f)
                f->ReleaseBall();
            // Done before the base takes the world down, so that neither player is left pointing
            // at the ball.
            f->m_pBall = nullptr;
        }
        cBallTest::TearDown();
    }

    // A fielder whose pickup rules answer as the test sets.
    class AnsweringFielder : public cFielder {
    public:
        // Ignores the ball and returns the flag, so a case can forbid the pickup without arranging
        // timers or states. Only the tackler has this; the carrier keeps the real rules.
        bool CanPickupBall(cBall*) override { return mbCanPickUp; }
        bool mbCanPickUp = true;
    };

    cFielder mCarrier;
    AnsweringFielder mTackler;
    FakePad mPad;
    cAIPad mAIPad; // the controller slot holding mPad
};

TEST_F(cBallContactTest, TacklesOnTheCarrier)
{
    struct Case {
        const char* what;
        bool tacklerSlides, carrierSlides;
        u16 carrierFacing;
        float carrierSpeed, tacklerSpeed;
        bool canPickUp, ballAway;
        s32 tacklerAction;
        cPlayer* owner; // afterwards
        bool steal;     // event 22
        bool knockedLoose;
        bool carrierReacts; // the slide lands on the carrier: its reaction knocks the ball away first
    };
    // Two head-on slides are decided by speed and the carrier wins a tie: 4 against 5 loses the
    // ball, 5 against 5 keeps it. Turned away at 0x4000, even a faster carrier loses it. A slide
    // on a standing carrier succeeds although pickup is forbidden, whereas against a sliding
    // carrier turned away the same ban leaves the ball loose. Without a slide nothing happens
    // unless the ball is away from the feet; then a running tackler takes it and an idle one
    // knocks it loose.
    const Case cases[] = {
        {"two slides, the carrier slower", true, true, 0, 4, 5, true, false, ACTION_SLIDE_ATTACK, &mTackler, true, false, true},
        {"two slides, equal speed: the carrier wins", true, true, 0, 5, 5, true, false, ACTION_SLIDE_ATTACK, &mCarrier, false, false, false},
        {"two slides, the carrier faster", true, true, 0, 6, 5, true, false, ACTION_SLIDE_ATTACK, &mCarrier, false, false, false},
        {"slide at a sliding carrier facing away", true, true, 0x4000, 6, 5, true, false, ACTION_SLIDE_ATTACK, &mTackler, true, false, true},
        {"the same, not allowed to pick up", true, true, 0x4000, 6, 5, false, false, ACTION_SLIDE_ATTACK, nullptr, false, false, true},
        {"slide at a standing carrier", true, false, 0, 0, 5, false, false, ACTION_SLIDE_ATTACK, &mTackler, true, false, true},
        {"run into a sliding carrier", false, true, 0, 5, 5, true, true, ACTION_RUNNING, &mCarrier, false, false, false},
        {"touch at the carrier's feet", false, false, 0, 5, 5, true, false, ACTION_RUNNING, &mCarrier, false, false, false},
        {"running tackler takes a ball away from the feet", false, false, 0, 5, 5, true, true, ACTION_RUNNING, &mTackler, true, false, false},
        {"idle tackler knocks it loose", false, false, 0, 5, 5, true, true, ACTION_NEED_ACTION, nullptr, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mEvents = PostedEvents();
        mTackler.m_pController = &mAIPad;
        mTackler.m_eActionState = (c.tacklerSlides) ? ACTION_SLIDE_ATTACK : ACTION_NEED_ACTION;
        mCarrier.m_eActionState = (c.carrierSlides) ? ACTION_SLIDE_ATTACK : ACTION_NEED_ACTION;
        mCarrier.m_aActualFacingDirection = c.carrierFacing;
        mCarrier.m_fActualSpeed = c.carrierSpeed;
        mTackler.m_fActualSpeed = c.tacklerSpeed;
        mTackler.mbCanPickUp = c.canPickUp;
        // A turbo dribble halfway through its clip has the ball out in front.
        static cPN_SAnimController halfway;
        // The controller is static because the carrier keeps its address past the end of the loop
        // body.
        halfway.SetTime(0.5f);
        // A sliding carrier keeps its slide state even with ballAway set. That is the row in which
        // running into it wins nothing.
        if (c.ballAway && !c.carrierSlides)
            mCarrier.m_eActionState = ACTION_RUNNING_WB_TURBO;
        mCarrier.m_pCurrentAnimController = c.ballAway ? &halfway : nullptr;
        // Replaces the state chosen from tacklerSlides above, since the rows with a running
        // tackler need a state that flag cannot express.
        mTackler.m_eActionState = static_cast<eFielderActionState>(c.tacklerAction);
        // A ball knocked loose leaves 0.33 s on both players, which would otherwise carry over
        // into the next row.
        mTackler.m_tNoPickupTimer.SetSeconds(0.0f);
        mCarrier.m_tNoPickupTimer.SetSeconds(0.0f);
        mCarrier.m_eFielderDesireState = FIELDERDESIRE_NEED_DESIRE;
        // Both up again: a slide reaction of an earlier case has them down.
        mCarrier.m_eAnimID = mTackler.m_eAnimID = ANIM_IDLE;
        // The expected rise is built up by case: 1 for the touch, 1 more for a release by the
        // carrier, 1 more for knocking the ball loose and 2 for a slide reaction. The idle tackler
        // gives 1 + 1 + 1 = 3, a slide on a standing carrier 1 + 2 = 3, a touch at the feet just
        // 1.
        const s32 changes = g_pBall->m_bBallPathChangeCount;
        const s32 deflects = g_pBall->m_bBallDeflectCount;
        ScopedCallTrace trace;
        g_pBall->CollideWithCharacterCallback(&mTackler);
        // Events are posted during the contact and recorded only on dispatch, so mEvents must not
        // be read before this.
        Dispatch();
        EXPECT_EQ(c.owner, g_pBall->m_pOwner);
        ASSERT_EQ(c.steal ? 1u : 0u, mEvents.mAttacks.size());
        // The foul is worked out from the row's name: rfind with position 0 asks whether it begins
        // with "two slides". Renaming a row can therefore change what is expected. "slide at a
        // sliding carrier facing away" does not begin that way, so it is booked.
        if (c.steal) {
            // A slide that takes the ball (not head-on into another slide) is booked as a foul on the carrier.
            const bool booked = c.tacklerSlides && std::string(c.what).rfind("two slides", 0) != 0;
            EXPECT_EQ(booked ? (std::vector<u32>{GE_FOUL_ON_CARRIER, GE_BALL_RECEIVED, GE_BALL_STOLEN})
                             : (std::vector<u32>{GE_BALL_RECEIVED, GE_BALL_STOLEN}),
                      mEvents.mIds);
            EXPECT_EQ(&mTackler, mEvents.mAttacks[0].pAttacker);
            EXPECT_EQ(3, mEvents.mAttacks[0].nAttackerPadID);
            EXPECT_EQ(&mCarrier, mEvents.mAttacks[0].pTarget);
            EXPECT_EQ(0.0f, mEvents.mAttacks[0].fAttackIntensity);
        }
        EXPECT_EQ(c.knockedLoose || c.owner == nullptr, g_pBall->m_pOwner == nullptr);
        if (c.knockedLoose) {
            // Both players are barred, not just the one who lost the ball; otherwise one of them
            // could pick it up again at the next contact.
            EXPECT_NEAR(0.33f, mCarrier.m_tNoPickupTimer.GetSeconds(), 1e-3f);
            EXPECT_NEAR(0.33f, mTackler.m_tNoPickupTimer.GetSeconds(), 1e-3f);
            EXPECT_EQ(&mTackler, g_pBall->m_pLastTouch);
            EXPECT_EQ(deflects + 1, g_pBall->m_bBallDeflectCount);
        } else {
            // A ball knocked away by the reaction and left loose counts the tackler's touch as a deflection.
            EXPECT_EQ(deflects + (c.carrierReacts && c.owner == nullptr ? 1 : 0), g_pBall->m_bBallDeflectCount);
        }
        EXPECT_EQ(c.carrierReacts || (c.ballAway && !c.carrierSlides && !c.tacklerSlides) ? FIELDERDESIRE_FINISH_ACTION
                                                                                          : FIELDERDESIRE_NEED_DESIRE,
                  mCarrier.m_eFielderDesireState);
        // Any touch changes the path and makes the fielder's spot the shot origin.
        // (a release by the carrier changes it once more).
        // (a release by the carrier changes it once more, and so does knocking the ball loose).
        const bool released = c.ballAway && !c.carrierSlides && !c.tacklerSlides;
        // (the carrier's slide reaction releases the ball and knocks it away: twice more).
        EXPECT_EQ(changes + 1 + (released ? 1 : 0) + (c.knockedLoose ? 1 : 0) + (c.carrierReacts ? 2 : 0),
                  g_pBall->m_bBallPathChangeCount);
        EXPECT_TRUE(Same(g_pBall->m_v3Position, g_pBall->m_v3ShotOrigin));
        // Back to the carrier holding the ball for the next case.
        if (g_pBall->m_pOwner != nullptr)
            static_cast<cPlayer*>(g_pBall->m_pOwner)->m_pBall = nullptr;
        // Both sides of the link are cut by hand, so that PickupBall starts from a loose ball and
        // no former holder still points at it.
        g_pBall->m_pOwner = nullptr;
        mCarrier.PickupBall(g_pBall);
        g_pBall->m_v3Position = V3(0.5f, 0, 0.18f);
        // A place the ball never is, so the origin check in the next row can only pass if the
        // touch has written it.
        g_pBall->m_v3ShotOrigin = V3(9, 9, 9);
        Dispatch(); // the carrier's pickup
        mEvents = PostedEvents();
    }
}

TEST_F(cBallContactTest, TouchAtTheFeetOnlyMovesTheCountersAndTheShotOrigin)
{
    g_pBall->m_v3ShotOrigin = V3(9, 9, 9);
    const s32 changes = g_pBall->m_bBallPathChangeCount;
    const s32 deflects = g_pBall->m_bBallDeflectCount;
    ScopedCallTrace trace;
    g_pBall->CollideWithCharacterCallback(&mTackler);
    EXPECT_EQ(&mCarrier, g_pBall->m_pOwner);
    // The tackler's touch is not recorded: with the ball at the carrier's feet it counts neither
    // as last touch nor as a deflection.
    EXPECT_EQ(&mCarrier, g_pBall->m_pLastTouch);
    EXPECT_EQ(changes + 1, g_pBall->m_bBallPathChangeCount);
    EXPECT_EQ(deflects, g_pBall->m_bBallDeflectCount);
    EXPECT_TRUE(Same(V3(0.5f, 0, 0.18f), g_pBall->m_v3ShotOrigin));
    EXPECT_EQ(ACTION_NEED_ACTION, mCarrier.m_eActionState) << "nobody reacts";
    EXPECT_EQ(FIELDERDESIRE_NEED_DESIRE, mCarrier.m_eFielderDesireState);
    // A team-mate's touch is no tackle at all.
    mTackler.m_pTeam = mCarrier.m_pTeam;
    // Sliding is the strongest tackle in the table above, so if even this leaves the carrier
    // alone, the shared team is the reason.
    mTackler.m_eActionState = (true) ? ACTION_SLIDE_ATTACK : ACTION_NEED_ACTION;
    zkCallTrace::Clear();
    g_pBall->CollideWithCharacterCallback(&mTackler);
    EXPECT_EQ(&mCarrier, g_pBall->m_pOwner);
    EXPECT_EQ(ACTION_NEED_ACTION, mCarrier.m_eActionState);
}

TEST_F(cBallContactTest, LooseBallTouchEndsShotAndPass)
{
    // The setup gives the ball to the carrier; it has to be loose here, or the contact would be
    // judged as a tackle.
    mCarrier.ReleaseBall();
    Goalie keeper;
    keeper.m_eClassType = GOALIE;
    struct Case {
        const char* what;
        cPlayer* toucher;
        cPlayer* passTarget;
        bool slides;
        u32 receiveSounds;
        bool award;
    };
    // Two sounds when an opponent touches a passed ball, one when the receiver does, none when
    // there was no pass. The award takes both an interception and a slide, so only the third row
    // has it.
    const Case cases[] = {
        {"an opponent cuts off a pass during a shot", &mTackler, &mCarrier, false, 2, false},
        {"the receiver touches its pass", &mCarrier, &mCarrier, false, 1, false},
        {"a sliding opponent intercepts", &mTackler, &mCarrier, true, 2, true},
        {"the goalkeeper stops the shot", &keeper, nullptr, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Raised again for every row, because the contact of the previous row has ended both shot
        // and pass.
        g_pBall->m_tShotTimer.SetSeconds(1.0f);
        g_pBall->mbIsPerfectShot = true;
        g_pBall->SetPassTarget(c.passTarget, V3(1, 1, 0), false);
        // Set to 0 so that the change shows: touching a pass makes it 4, while the keeper's stop,
        // with no pass target, leaves it at 0.
        g_pBall->m_uGoalType = 0;
        mTackler.m_eActionState = (c.slides) ? ACTION_SLIDE_ATTACK : ACTION_NEED_ACTION;
        const s32 deflects = g_pBall->m_bBallDeflectCount;
        // One trace per row, so sounds played for an earlier row are not counted again.
        ScopedCallTrace trace;
        mEvents = PostedEvents();
        g_pBall->CollideWithCharacterCallback(c.toucher);
        Dispatch();
        EXPECT_EQ(0u, g_pBall->m_tShotTimer.m_uPackedTime);
        EXPECT_FALSE(g_pBall->mbIsPerfectShot);
        EXPECT_EQ(nullptr, g_pBall->m_pPassTarget);
        EXPECT_EQ(c.passTarget != nullptr ? 4u : 0u, g_pBall->m_uGoalType);
        EXPECT_EQ(c.receiveSounds, zkCallTrace::CountOf("gStadGenSFX.Play"));
        EXPECT_EQ(c.award, std::count(mEvents.mIds.begin(), mEvents.mIds.end(), u32{GE_POWERUP_AWARD}) == 1);
        EXPECT_EQ(c.toucher, g_pBall->m_pLastTouch);
        // Even the intended receiver's touch counts as a deflection, so the counter does not by
        // itself mean that a pass went wrong.
        EXPECT_EQ(deflects + 1, g_pBall->m_bBallDeflectCount);
    }
}

} // namespace
