// The player base: the pickup rules, taking the ball (controller hand-over, event 11), the regular pass with its
// lead-pass search, pass targets, controller swaps and bindings, the per-step timers and the small queries.
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/cPlayer.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/SpaceSearch.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "tests/global/src/ai/MatchBuilder.h"
#include "tests/global/src/ai/PadStick.h"
#include "tests/global/src/ai/PlayerFixture.h"

#include <cmath>

namespace {

// Exercises the player base in a small match of fielders, goalkeepers, pads and one ball. The
// tests put players and ball straight into a state, call a player method, then read back fields,
// posted events or recorded sound calls. The ball, the game state, the pads and the tuning are
// shared by the rows of a table, so a loop has to undo what a row changed before the next one
// starts. The passing tests build on the same fixture with a fixed passer and receiver, and ask
// the receiver's space search again after the pass to work out the expected velocities.
class cPlayerTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // The previous position is set along with the current one, so a player moved here does not
        // appear to have crossed the field within a step. The goalkeepers are not moved.
        for (auto& side : mMatch.mFielders)
            for (cFielder& f : side)
                f.m_v3Position = f.m_v3PrevPosition = V(-50, -50); // out of every test's way
    }
    void TearDown() override
    {
        // The switch is a static member and outlives the fixture. Clearing it here keeps a test
        // that stops early from turning pickups off for the tests after it.
        cPlayer::sbNoBallPickups = false;
        PlayerFixture::TearDown();
    }
    // Counts the recorded calls named `call` whose value is exactly `value`. Entry i counts when a
    // find that is given i answers i itself. The exact float comparison suits the small
    // enumerators passed here.
    u32 Count(const char* call, float value)
    {
        u32 n = 0;
        for (u32 i = 0; i < zkCallTrace::Count(); ++i)
            if (zkCallTrace::Find(call, i) == static_cast<s32>(i) && zkCallTrace::Get(i).mfValue == value)
                ++n;
        return n;
    }
    // The ball resting `d` in front of a player at the origin facing +x, all pickup rules met.
    void BallBefore(cPlayer& p, float d)
    {
        // Rows of the pickup table rely on the player being at the origin with facing 0, which is
        // +x: a ball position is then also its offset from the player.
        p.m_v3Position = p.m_v3PrevPosition = V(0, 0);
        p.m_aActualFacingDirection = 0;
        // Equal previous and current positions describe a ball that did not move in this step. A
        // row that needs a moving ball sets the two apart afterwards.
        g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = V(d, 0, 0.18f);
        g_pBall->m_v3Velocity = V(0, 0);
    }
    // The point at distance r from the origin in the direction `angle`, with 65536 units to a full
    // turn: At(16384, 0.15f) is (0, 0.15, 0.18). It is static because the table's lambdas capture
    // nothing and could not call a member that needs an object.
    static zkVector3 At(u16 angle, float r)
    {
        float s = 0.0f;
        float c = 0.0f;
        zkSinCos(&s, &c, angle);
        return V(c * r, s * r, 0.18f);
    }
};

// Every row starts from a state in which the pickup is allowed and changes one condition, so a
// refusal can be put down to that condition. The rows expecting true mark where a rule stops
// applying.
TEST_F(cPlayerTest, CanPickupBallRules)
{
    cFielder& p = F(0, 0);
    cFielder& other = F(0, 1);
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so a row reaches the match
        // through these parameters and through globals such as g_pBall.
        void (*change)(cGame& game, cFielder& p, cFielder& other);
        bool want;
    } cases[] = {
        {"every rule met", [](cGame&, cFielder&, cFielder&) {}, true},
        {"pickups switched off", [](cGame&, cFielder&, cFielder&) { cPlayer::sbNoBallPickups = true; }, false},
        {"not in play", [](cGame& g, cFielder&, cFielder&) { g.m_eGameState = cGame::GS_NONE; }, false},
        {"overtime", [](cGame& g, cFielder&, cFielder&) { g.m_eGameState = cGame::GS_OVERTIME; }, true},
        {"owned", [](cGame&, cFielder&, cFielder& o) { g_pBall->m_pOwner = &o; }, false},
        {"ball's no-pickup time", [](cGame&, cFielder&, cFielder&) { g_pBall->m_tNoPickupTimer.SetSeconds(0.05f); },
         false},
        {"11 m/s to another", [](cGame&, cFielder&, cFielder& o) {
             // The three speed rows belong together: 11 m/s meant for another player is refused,
             // 11 m/s meant for this one is taken, and 10 m/s is taken whoever it is meant for.
             // The limit therefore lies above 10 and applies only to somebody else's pass.
             g_pBall->m_v3Velocity = V(11, 0);
             g_pBall->m_pPassTarget = &o;
         }, false},
        {"11 m/s to this one", [](cGame&, cFielder& q, cFielder&) {
             g_pBall->m_v3Velocity = V(11, 0);
             g_pBall->m_pPassTarget = &q;
         }, true},
        {"10 m/s to another", [](cGame&, cFielder&, cFielder& o) {
             g_pBall->m_v3Velocity = V(0, 10);
             g_pBall->m_pPassTarget = &o;
         }, true},
        {"own no-pickup time", [](cGame&, cFielder& q, cFielder&) { q.m_tNoPickupTimer.SetSeconds(0.1f); }, false},
        {"pass-intercept time", [](cGame&, cFielder& q, cFielder&) {
             q.m_tNoPickupPassInterceptTimer.SetSeconds(0.1f);
         }, false},
        {"hard stop", [](cGame&, cFielder& q, cFielder&) { q.m_eAnimID = 18; }, false},
        {"hard stop turn", [](cGame&, cFielder& q, cFielder&) { q.m_eAnimID = 19; }, false},
        {"another animation", [](cGame&, cFielder& q, cFielder&) { q.m_eAnimID = 17; }, true},
        {"out of reach", [](cGame&, cFielder&, cFielder&) {
             // Half a metre is too far for a player without a body. The same distance is tried
             // again below the table with a body attached, and is then accepted.
             g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = V(0.5f, 0, 0.18f);
         }, false},
        {"swept across the front in one step", [](cGame&, cFielder&, cFielder&) {
             // Both ends of the movement are 2 m to the side, far out of reach. Only the path
             // between them passes 0.15 m in front of the player, so the row fails if just the
             // current position is tested.
             g_pBall->m_v3PrevPosition = V(0.15f, -2, 0.18f);
             g_pBall->m_v3Position = V(0.15f, 2, 0.18f);
         }, true},
        {"straight behind", [](cGame&, cFielder&, cFielder&) {
             g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = V(-0.15f, 0, 0.18f);
         }, false},
        {"just inside a quarter turn", [](cGame&, cFielder&, cFielder&) {
             // A quarter turn is 16384 units. This ball lies 184 units inside it and the next
             // row's lies 216 units past it, at the same 0.15 m, so only the angle decides between
             // them.
             g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = At(16200, 0.15f);
         }, true},
        {"just past a quarter turn", [](cGame&, cFielder&, cFielder&) {
             g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = At(16600, 0.15f);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The base state has to come before the row's change, which would otherwise be
        // overwritten.
        BallBefore(p, 0.15f);
        c.change(mGame, p, other);
        EXPECT_EQ(c.want, p.CanPickupBall(g_pBall));
        cPlayer::sbNoBallPickups = false;
        mGame.m_eGameState = cGame::GS_GAMEPLAY;
        // BallBefore resets only the ball's position and velocity. The owner, the pass target and
        // the ball's no-pickup time that a row may have set go with the old ball; left in place,
        // the owner from one row would make the later accepting rows fail.
        CreateBall();
        p.m_tNoPickupTimer.SetSeconds(0.0f);
        p.m_tNoPickupPassInterceptTimer.SetSeconds(0.0f);
        p.m_eAnimID = 0;
    }
    // With a body, the reach is its column radius.
    PhysicsCharacter body(0.35f, 1.0f);
    // The body is a local of this test, so the pointer has to be cleared again before the
    // fixture's fielder outlives it.
    p.m_pPhysicsCharacter = &body;
    BallBefore(p, 0.5f);
    EXPECT_TRUE(p.CanPickupBall(g_pBall));
    p.m_pPhysicsCharacter = nullptr;

    // A ball with an owner is also refused by the separate check for taking it from a pass.
    g_pBall->m_pOwner = &other;
    EXPECT_FALSE(p.CanPickupBallFromPass(g_pBall));
    g_pBall->m_pOwner = nullptr;
}

// The taker has no pad in the table rows, so a pickup has to fetch one from a teammate. The
// positions make F(0, 2) the nearer at 2 m and F(0, 1) the farther at 5 m, which lets the passer
// rule be told apart from the distance rule.
TEST_F(cPlayerTest, PickupHandsTheControllerOver)
{
    cFielder& taker = F(0, 0);
    taker.m_v3Position = V(0, 0);
    F(0, 1).m_v3Position = V(5, 0);
    F(0, 2).m_v3Position = V(2, 0);
    struct Case {
        const char* what;
        bool keeperHuman;
        bool oneHuman, twoHuman;
        bool passToTaker; // F(0, 2) passed to the taker
        // The pad the taker must end up with, and below it the player who must have lost it.
        // Checking both shows that the pad is moved and not shared.
        cAIPad* want;
        cPlayer* donor;
    } cases[] = {
        {"the human goalkeeper first", true, true, true, false, &mAIPads[2], &mGoalies[0]},
        {"else the nearest human", false, true, true, false, &mAIPads[1], &F(0, 2)},
        {"the passer only when no other", false, true, true, true, &mAIPads[0], &F(0, 1)},
        {"the passer alone", false, false, true, true, &mAIPads[1], &F(0, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mGoalies[0].m_pController = c.keeperHuman ? &mAIPads[2] : nullptr;
        F(0, 1).m_pController = c.oneHuman ? &mAIPads[0] : nullptr;
        F(0, 2).m_pController = c.twoHuman ? &mAIPads[1] : nullptr;
        taker.m_pController = nullptr;
        // A new ball drops the pass target and the previous owner. Releasing the ball at the end
        // of a row leaves the taker as previous owner, which would otherwise carry over into the
        // next row.
        CreateBall();
        // With F(0, 2) as previous owner and the taker as target, the pickup completes that
        // player's pass. F(0, 2) then gives up its pad only if no other human is found, although
        // it stands nearest.
        if (c.passToTaker) {
            g_pBall->m_pPrevOwner = &F(0, 2);
            g_pBall->m_pPassTarget = &taker;
        }
        taker.PickupBall(g_pBall);
        EXPECT_EQ(c.want, taker.m_pController);
        EXPECT_EQ(nullptr, c.donor->m_pController);
        taker.ReleaseBall();
    }
    // A human taker keeps its own controller and nobody hands over.
    mGoalies[0].m_pController = &mAIPads[2];
    // The goalkeeper is human here and would be the first to give its pad, so the unchanged pads
    // show that a taker who already has one skips the search altogether.
    taker.m_pController = &mAIPads[3];
    taker.PickupBall(g_pBall);
    EXPECT_EQ(&mAIPads[3], taker.m_pController);
    EXPECT_EQ(&mAIPads[2], mGoalies[0].m_pController);
    taker.ReleaseBall();
}

// The result depends on whom the pass was meant for: the taker itself makes it complete, an
// opponent makes it an interception, and a teammate or nobody makes it a loose pickup. The receive
// sound plays only for a completed pass that does not go straight into a one-touch shot.
TEST_F(cPlayerTest, PickupPostsTheReception)
{
    cFielder& taker = F(0, 0);
    struct Case {
        const char* what;
        cPlayer* target;
        int oneTouch;
        u32 result;
        u32 impacts;
    } cases[] = {
        {"completed", &F(0, 0), 0, RECEIVEBALL_PASS_COMPLETE, 1},
        {"completed into a one-touch shot", &F(0, 0), 1, RECEIVEBALL_PASS_COMPLETE, 0},
        {"intercepted", &F(1, 0), 0, RECEIVEBALL_PASS_INTERCEPT, 0},
        {"loose", nullptr, 0, RECEIVEBALL_LOOSE_PICKUP, 0},
        {"a teammate's pass", &F(0, 3), 0, RECEIVEBALL_LOOSE_PICKUP, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreateBall();
        g_pBall->m_pPassTarget = c.target;
        taker.m_DesireReceivePassSharedVars.iAttemptOneTouchShot = c.oneTouch;
        // A one-touch shot is only asked of a fielder receiving the pass.
        taker.m_eFielderDesireState = c.oneTouch != 0 ? FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE : FIELDERDESIRE_WAIT;
        // Both possession timers start at a value other than zero so that the zero checked below
        // can only come from the pickup.
        taker.m_tBallPossessionTimer.SetSeconds(3.0f);
        taker.m_tBallUnPossessionTimer.SetSeconds(3.0f);
        // Cleared after the setup, so that the sound count below covers the pickup alone.
        zkCallTrace::Clear();
        taker.PickupBall(g_pBall);
        const std::vector<Posted> events = Dispatch();
        // Stops the test unless exactly one event was posted, because the lines below read
        // events[0].
        ASSERT_EQ(1u, events.size());
        EXPECT_EQ(static_cast<u32>(GE_BALL_RECEIVED), events[0].id);
        EXPECT_EQ(&taker, events[0].receive.pReceiver);
        EXPECT_EQ(c.result, events[0].receive.eResult);
        EXPECT_EQ(c.impacts, Count("gStadGenSFX.Play", BALLSFX_PASS_RECEIVE));
        EXPECT_EQ(g_pBall, taker.m_pBall);
        EXPECT_EQ(&taker, g_pBall->m_pOwner);
        EXPECT_EQ(nullptr, g_pBall->m_pPassTarget);
        EXPECT_EQ(0u, taker.m_tBallPossessionTimer.m_uPackedTime + taker.m_tBallUnPossessionTimer.m_uPackedTime);
        EXPECT_TRUE(taker.m_ResetBaseBallOrientation);
        taker.ReleaseBall();
        EXPECT_EQ(nullptr, taker.m_pBall);
        EXPECT_EQ(nullptr, g_pBall->m_pOwner);
        // The release remembers who had the ball last. The controller hand-over uses this to
        // recognise the passer when the next player picks the ball up.
        EXPECT_EQ(&taker, g_pBall->m_pPrevOwner);
    }
}

class PassingTest : public cPlayerTest {
protected:
    void SetUp() override
    {
        cPlayerTest::SetUp();
        mpPasser = &F(0, 0);
        mpReceiver = &F(0, 1);
        // The default pass runs along +y: passer at y -5, ball half a metre in front of it,
        // receiver at the origin. That makes the distance for the ball 4.5 m, the number the
        // expected speeds are worked out from.
        mpPasser->m_v3Position = V(0, -5);
        g_pBall->m_v3Position = V(0, -4.5f, 0.18f);
        mpReceiver->m_v3Position = V(0, 0);
        // A running receiver is one that can be led. Tests that want the pass to go to the feet
        // put it into ACTION_NEED_ACTION instead.
        mpReceiver->m_eActionState = (true) ? ACTION_RUNNING : ACTION_NEED_ACTION;
        mGoalies[1].m_v3Position = V(20, 0);
        mGoalies[0].m_v3Position = g_pTeams[0]->m_pNet->m_v3NetLocation;
    }
    // The receiver moving up the field at 4 m/s, running at `run`.
    void RunningReceiver(float run)
    {
        mpReceiver->m_v3Velocity = V(0, 4);
        // The running speed is a field of the fielder tuning, so the cast relies on the receiver
        // being a fielder. It is the speed limit that decides whether a found spot can be reached
        // in time.
        static_cast<FielderTweaks*>(mpReceiver->m_pTweaks)->fRunningSpeed = run;
    }
    // The pass up the field (+x for the home side, where the receiver's lead search looks): the passer 5 m behind
    // the receiver, the ball 0.5 m ahead of the passer, the receiver running up the field at 4 m/s and able to run
    // at `run`, the opposing keeper aside.
    void UpTheField(float run)
    {
        mpPasser->m_v3Position = V(-5, 0);
        g_pBall->m_v3Position = V(-4.5f, 0, 0.18f);
        mpReceiver->m_v3Position = V(0, 0);
        mpReceiver->m_v3Velocity = V(4, 0);
        mGoalies[1].m_v3Position = V(0, -11);
        static_cast<FielderTweaks*>(mpReceiver->m_pTweaks)->fRunningSpeed = run;
        // Has to be stored before the pass, which overwrites the receiver's velocity. FoundSpot
        // puts these values back for its search, so it gives a meaningful answer only after
        // UpTheField.
        mRunBefore = mpReceiver->m_v3Velocity;
        mFacingBefore = mpReceiver->m_aActualFacingDirection;
    }
    // The spot the receiver's lead search found, from where and how it ran before the pass (its receive turns it
    // onto the lead run).
    zkVector3 FoundSpot()
    {
        // The velocity and facing given by the pass are kept and restored at the end, because the
        // tests read the receiver's velocity as the lead run after calling this. The receiver must
        // not have moved since the pass, as its position is used as it stands.
        const zkVector3 run = mpReceiver->m_v3Velocity;
        const u16 facing = mpReceiver->m_aActualFacingDirection;
        mpReceiver->m_v3Velocity = mRunBefore;
        mpReceiver->m_aActualFacingDirection = mFacingBefore;
        // Without a search the result stays at the origin. The tests then stop at their check that
        // the spot is more than a metre away.
        zkVector3 found = {};
        if (SpaceSearch* search = mpReceiver->m_pSpaceSearch)
            search->FindBestPosition(found, mpReceiver->m_v3Position, DIR_UPFIELD, &mpPasser->m_v3Position, 5.0f,
                                     21845);
        mpReceiver->m_v3Velocity = run;
        mpReceiver->m_aActualFacingDirection = facing;
        return found;
    }
    // The pass goes straight at the receiver's feet.
    void ExpectAimedAtTheFeet() const
    {
        const zkVector3& b = g_pBall->m_v3Position;
        const zkVector3& r = mpReceiver->m_v3Position;
        // Compares unit directions in the ground plane, so neither the pass speed nor the lift
        // matters. The ball must be away from the receiver and moving along the ground, or the
        // divisions below have no meaning.
        const float along = std::hypot(r.x - b.x, r.y - b.y);
        const float speed = std::hypot(g_pBall->m_v3Velocity.x, g_pBall->m_v3Velocity.y);
        EXPECT_NEAR((r.x - b.x) / along, g_pBall->m_v3Velocity.x / speed, 1e-4f);
        EXPECT_NEAR((r.y - b.y) / along, g_pBall->m_v3Velocity.y / speed, 1e-4f);
    }
    cFielder* mpPasser = nullptr;
    cFielder* mpReceiver = nullptr;
    zkVector3 mRunBefore = {};
    u16 mFacingBefore = 0;
};

TEST_F(PassingTest, LeadPassToTheFoundSpot)
{
    // Up the field the lane and the spot are open: the search's best spot, a few metres ahead of the run.
    UpTheField(6.0f);
    mpPasser->DoRegularPassing(mpReceiver, false, true);
    ASSERT_NE(nullptr, mpReceiver->m_pSpaceSearch);
    EXPECT_EQ(FIELDERDESIRE_RECEIVE_PASS_FROM_RUN, mpReceiver->m_eFielderDesireState);
    const zkVector3 found = FoundSpot();
    const float run = std::hypot(found.x, found.y);
    // A spot within a metre is not led to, and the formulas below divide by this distance, so the
    // test has to stop if the search finds nothing farther.
    ASSERT_GT(run, 1.0f);
    // The pass speed for 4.5 m, raised by half the lead run's speed away from the ball; the run slows to arrive
    // with the ball.
    const float away = found.x / run; // the cosine between the run and the way from the ball
    // The base speed grows from 8 to 16 m/s between 1 and 7.5 m, so 4.5 m gives 8 + 3.5 / 6.5 x 8
    // = 12.31. A run of 6 m/s straight away from the ball adds half of that, 3, for 15.31 in all.
    const float speed = 8.0f + 3.5f / 6.5f * 8.0f + 0.5f * 6.0f * away;
    // The ball starts 4.5 m behind the receiver, so it has farther to go than the run. For a spot
    // 2 m straight ahead it covers 6.5 m in 0.425 s, and the receiver has to run at about 4.7 m/s,
    // which is below its 6.
    const float ballRun = std::hypot(found.x + 4.5f, found.y);
    const float t = ballRun / speed;
    const zkVector3& lead = mpReceiver->m_v3Velocity;
    EXPECT_NEAR(run / t, std::hypot(lead.x, lead.y), 1e-2f);
    EXPECT_NEAR(found.x / run, lead.x / std::hypot(lead.x, lead.y), 1e-3f) << "the run goes to the spot";
    EXPECT_NEAR(found.y / run, lead.y / std::hypot(lead.x, lead.y), 1e-3f);
    const float v = std::hypot(g_pBall->m_v3Velocity.x, g_pBall->m_v3Velocity.y);
    EXPECT_NEAR((found.x + 4.5f) / ballRun, g_pBall->m_v3Velocity.x / v, 1e-3f) << "and so does the ball";
    EXPECT_NEAR(found.y / ballRun, g_pBall->m_v3Velocity.y / v, 1e-3f);
    EXPECT_NEAR(speed, std::hypot(g_pBall->m_v3Velocity.x, g_pBall->m_v3Velocity.y), 1e-2f);
    // The lift follows the ball's whole way to the spot and not the 4.5 m to the receiver: 0.5 at
    // 1 m rising to 2.0 at 7.5 m, so 6.5 m gives about 1.77. The formula has no cap and holds only
    // for ways within that range.
    EXPECT_NEAR(0.5f + (ballRun - 1.0f) / 6.5f * 1.5f, g_pBall->m_v3Velocity.z, 1e-3f);
}

TEST_F(PassingTest, NeededRunAboveRunningSpeedFallsBackToTheIntercept)
{
    // At 3.5 m/s the receiver cannot reach the spot together with the ball, so the pass is worked
    // out as a chase: the receiver runs at its limit toward the spot and the ball is sent to where
    // the two meet.
    UpTheField(3.5f);
    mpPasser->DoRegularPassing(mpReceiver, false, true);
    EXPECT_EQ(FIELDERDESIRE_RECEIVE_PASS_FROM_RUN, mpReceiver->m_eFielderDesireState);
    // The ball chases the receiver running at 3.5 m/s toward the found spot from 4.5 m.
    const zkVector3 found = FoundSpot();
    const float run = std::hypot(found.x, found.y);
    ASSERT_GT(run, 1.0f);
    const zkVector3& lead = mpReceiver->m_v3Velocity;
    EXPECT_NEAR(3.5f, std::hypot(lead.x, lead.y), 1e-4f);
    EXPECT_NEAR(found.x / run, lead.x / 3.5f, 1e-3f) << "toward the spot";
    // Straight up the field: the ball follows the run at the pass speed, which catches it up.
    const float speed = 8.0f + 3.5f / 6.5f * 8.0f + 0.5f * 3.5f * found.x / run;
    // The same speed rule as for a reachable spot, with 3.5 in place of 6 as the lead run:
    // straight ahead that is 12.31 + 1.75 = 14.06 m/s.
    EXPECT_NEAR(speed, std::hypot(g_pBall->m_v3Velocity.x, g_pBall->m_v3Velocity.y), 1e-2f);
    // The cross product of the two ground velocities is zero when the ball and the receiver move
    // along the same line.
    EXPECT_NEAR(0.0f, g_pBall->m_v3Velocity.y * lead.x - g_pBall->m_v3Velocity.x * lead.y, 1e-3f);
    EXPECT_GT(speed, 3.5f);
}

TEST_F(PassingTest, SpotWithinAMetreIsNotLed)
{
    // By the sideline the best spot is pulled back into the field, 0.9 m from the receiver.
    RunningReceiver(6.0f);
    mpReceiver->m_v3Position = V(0, 10.98f);
    mpPasser->m_v3Position = V(0, 5);
    g_pBall->m_v3Position = V(0, 5.5f, 0.18f);
    mGoalies[1].m_v3Position = V(0, 0);
    mpPasser->DoRegularPassing(mpReceiver, false, true);
    SpaceSearch* search = mpReceiver->m_pSpaceSearch;
    ASSERT_NE(nullptr, search);
    zkVector3 found;
    // Asked directly and not through FoundSpot, which searches up the field and restores the run
    // stored by UpTheField. This test never calls that, and here the search looks away from the
    // passer.
    search->FindBestPosition(found, mpReceiver->m_v3Position, DIR_AWAYFROM_TARGET, &mpPasser->m_v3Position, 5.0f,
                             21845);
    EXPECT_NEAR(0.9f, std::hypot(found.x, found.y - 10.98f), 0.01f);
    ExpectAimedAtTheFeet();
}

TEST_F(PassingTest, AClippedInterceptIsNotLed)
{
    // A slow runner on the sideline: the needed run is beyond it, and the intercept along its run toward the
    // found spot lies within a body's radius of the line, so the pass goes to the feet.
    UpTheField(0.5f);
    const float y = cField::GetSidelineY(1u) - 0.2f;
    mpReceiver->m_v3Position = V(0.0f, y);
    mpPasser->m_v3Position = V(-5.0f, y);
    g_pBall->m_v3Position = V(-4.5f, y, 0.18f);
    mpPasser->DoRegularPassing(mpReceiver, false, true);
    const zkVector3 found = FoundSpot();
    // Shows that the pass is not refused for having too near a spot, the rule of the test before.
    // What remains is the intercept lying too close to the line.
    ASSERT_GT(std::hypot(found.x, found.y - y), 1.0f) << "a spot worth leading to";
    ExpectAimedAtTheFeet();
    EXPECT_GT(g_pBall->m_v3Velocity.x, 0.0f);
    EXPECT_NEAR(0.0f, g_pBall->m_v3Velocity.y, 1e-4f);
}

TEST_F(PassingTest, VolleySpeedStaysInTheGroundRange)
{
    // The receiver is not running, so no lead is looked for and the target is its own position.
    mpReceiver->m_eActionState = (false) ? ACTION_RUNNING : ACTION_NEED_ACTION;
    mpPasser->DoRegularPassing(mpReceiver, true, true);
    EXPECT_TRUE(g_pBall->mbIsVolleyPass);
    // Volley speeds 12-24 give 18.5 at 4.5 m, held to the ground pass's 16.
    zkVector3 want;
    // By the volley range the speed is 12 + 3.5 / 6.5 x 12 = 18.5 m/s. Held to 16, the 4.5 m take
    // 0.281 s, and the expected velocity is the ball's own shot at the receiver for that flight
    // time. The ball has not moved since the pass, so the start is the same.
    g_pBall->ShootAtFast(want, V(0, 0), 4.5f / 16.0f);
    EXPECT_NEAR(want.x, g_pBall->m_v3Velocity.x, 1e-4f);
    EXPECT_NEAR(want.y, g_pBall->m_v3Velocity.y, 1e-4f);
    EXPECT_NEAR(want.z, g_pBall->m_v3Velocity.z, 1e-4f);
}

// The lift is 0.5 + (distance - 1) / 6.5 x 1.5, with the distance held between 1 and 7.5 m: 4.25 m
// is halfway and gives 1.25, while 0.5 and 12 m give the two ends. The last row starts the ball
// higher, at 0.36, and gets no lift.
TEST_F(PassingTest, LiftGrowsWithTheDistanceOfALowBall)
{
    mpReceiver->m_eActionState = (false) ? ACTION_RUNNING : ACTION_NEED_ACTION;
    struct Case {
        float distance;
        float height;
        float lift;
    } cases[] = {{0.5f, 0.18f, 0.5f}, {1.0f, 0.18f, 0.5f}, {4.25f, 0.18f, 1.25f}, {7.5f, 0.18f, 2.0f},
                 {12.0f, 0.18f, 2.0f}, {4.25f, 0.36f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        g_pBall->m_v3Position = V(0, -c.distance, c.height);
        mpPasser->DoRegularPassing(mpReceiver, false, false);
        EXPECT_NEAR(c.lift, g_pBall->m_v3Velocity.z, 1e-4f);
    }
    // A ball already at the receiver gets no infinite speed: one fixed step to cover nothing.
    g_pBall->m_v3Position = V(0, 0, 0.18f);
    mpPasser->DoRegularPassing(mpReceiver, false, false);
    EXPECT_EQ(0.0f, g_pBall->m_v3Velocity.x);
    EXPECT_EQ(0.0f, g_pBall->m_v3Velocity.y);
}

TEST_F(PassingTest, PassEventBindingAndNoPickup)
{
    mpReceiver->m_eActionState = (false) ? ACTION_RUNNING : ACTION_NEED_ACTION;
    mpPasser->m_pController = &mAIPads[2];
    mpPasser->PickupBall(g_pBall);
    // Taking the ball posts a reception and may play a sound. Both are drained here so that the
    // single event and the single sound expected below belong to the pass.
    Dispatch();
    zkCallTrace::Clear();
    mpPasser->DoRegularPassing(mpReceiver, false, false);
    EXPECT_EQ(nullptr, mpPasser->m_pBall);
    EXPECT_EQ(nullptr, g_pBall->m_pOwner);
    // The passer is blocked for longer than the ball itself. Others can take the ball after 0.1 s,
    // while the passer has to wait 0.5 s and cannot collect its own pass at once.
    EXPECT_NEAR(0.5f, mpPasser->m_tNoPickupTimer.GetSeconds(), 1e-3f);
    EXPECT_NEAR(0.1f, g_pBall->m_tNoPickupTimer.GetSeconds(), 1e-3f);
    const std::vector<Posted> events = Dispatch();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(static_cast<u32>(GE_PASS), events[0].id);
    EXPECT_EQ(mpPasser, events[0].pass.pPasser);
    EXPECT_EQ(mpReceiver, events[0].pass.pTarget);
    // The event carries the pad the passer had when it passed, although that pad has already moved
    // to the receiver by the time the event is read.
    EXPECT_EQ(2, events[0].pass.mPasserControllerID);
    EXPECT_EQ(1u, Count("gStadGenSFX.Play", BALLSFX_PASS));
    EXPECT_EQ(nullptr, mpPasser->m_pController);
    EXPECT_EQ(&mAIPads[2], mpReceiver->m_pController);

    // A receiver that cannot take a pass gets no event and no desire; a human receiver keeps its own pad.
    mpReceiver->m_eAnimID = (true) ? ANIM_HIT_REACT_1200 : ANIM_RUN;
    mpReceiver->m_eFielderDesireState = FIELDERDESIRE_NEED_DESIRE;
    // The receiver still holds pad 2 from the first pass, so it needs no other and pad 0 stays
    // with the passer.
    mpPasser->m_pController = &mAIPads[0];
    mpPasser->DoRegularPassing(mpReceiver, false, false);
    EXPECT_TRUE(Dispatch().empty());
    EXPECT_EQ(FIELDERDESIRE_NEED_DESIRE, mpReceiver->m_eFielderDesireState);
    EXPECT_EQ(&mAIPads[0], mpPasser->m_pController);
}

TEST_F(cPlayerTest, FlashlightScores)
{
    const float a = static_cast<float>(AngleOfXY(3, 4));
    // A score is distance x (1 - w) + angle off the aim x w, and the lowest is the best. The
    // target (3, 4) is 5 m away at about 9672 units, so w 0.001 gives 4.995 + 9.67 = 14.67.
    // Outside the two distance limits the score is 9999.9, and the angle is taken the shorter way
    // round, as the last row shows.
    struct Case {
        zkVector3 to;
        u16 aim;
        float nearLimit, farLimit, w, want;
    } cases[] = {
        {V(3, 4), 0, 1.0f, 99999.0f, 0.001f, 5.0f * 0.999f + 0.001f * a},
        {V(3, 4), static_cast<u16>(a), 1.0f, 99999.0f, 0.5f, 2.5f},
        {V(3, 4), 0, 6.0f, 99999.0f, 0.0f, 9999.9f},
        {V(3, 4), 0, 1.0f, 4.0f, 0.0f, 9999.9f},
        {V(-3, 0), 0, 1.0f, 99999.0f, 1.0f, 32768.0f},
        {V(3, -4), 0, 1.0f, 99999.0f, 1.0f, 65536.0f - static_cast<float>(AngleOfXY(3, -4))},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.want, cPlayer::DoFlashLight(V(0, 0), c.to, c.aim, c.nearLimit, c.farLimit, c.w), 1e-2f)
            << c.to.x << " " << c.to.y;
}

TEST_F(cPlayerTest, BestPassTarget)
{
    cFielder& passer = F(0, 0);
    passer.m_v3Position = V(0, 0);
    passer.m_aActualFacingDirection = 0;
    F(0, 1).m_v3Position = V(5, 0);  // straight ahead
    F(0, 2).m_v3Position = V(0, 3);  // to the side
    F(0, 3).m_v3Position = V(-8, 0); // behind
    // Ahead at 5 m scores about 5.0, to the side at 3 m scores 3.0 + 16.4 = 19.4, and behind at 8
    // m about 40.8, so the farther player ahead wins. With the stick at 16384 the side player
    // drops to 3.0 and the one ahead rises to 21.4.
    mTweaks->fPassAngleWeighting = 0.001f;
    EXPECT_EQ(&F(0, 1), passer.DoFindBestPassTarget(false, false));
    // The stick aims the flashlight.
    passer.m_pController = &mAIPads[0];
    SetMovementStick(*mAIPads[0].m_pGlobalPad, 16384, 1.0f);
    EXPECT_EQ(&F(0, 2), passer.DoFindBestPassTarget(false, false));
    passer.m_pController = nullptr;
    // A candidate that cannot receive is passed over.
    F(0, 1).m_eAnimID = (true) ? ANIM_HIT_REACT_1200 : ANIM_RUN;
    EXPECT_EQ(&F(0, 2), passer.DoFindBestPassTarget(false, false));
    // Nobody within the volley limits (3 to 20 m here): the defence, or the midfield when the defence passes.
    mTweaks->fVolleyPassMinDistance = 10.0f;
    EXPECT_EQ(&F(0, 3), passer.DoFindBestPassTarget(true, false));
    EXPECT_EQ(&F(0, 2), F(0, 3).DoFindBestPassTarget(false, true) == &F(0, 2) ? &F(0, 2) : nullptr);
    // The other three fielders are put half a metre from F(0, 3), which leaves it nobody at a
    // usable distance. As it cannot choose itself, it falls back on F(0, 2).
    F(0, 1).m_v3Position = F(0, 2).m_v3Position = F(0, 0).m_v3Position = V(-8, 0.5f);
    EXPECT_EQ(&F(0, 2), F(0, 3).DoFindBestPassTarget(false, false));
}

TEST_F(cPlayerTest, SwapControllerChoosesByTheTimerRule)
{
    cFielder& me = F(0, 0);
    // The swap timers are kept per port, so every check on this pad reads index 1.
    me.m_pController = &mAIPads[1]; // port 1
    mTweaks->fSwapControllerTime = 0.3f;
    mTweaks->fSwapFacingTime = 0.5f;
    // One candidate: its running timer does not stop it.
    F(0, 1).m_pController = &mAIPads[0];
    F(0, 2).m_pController = &mAIPads[2];
    F(0, 3).m_tSwapControllerTimer[1].SetSeconds(0.2f);
    EXPECT_TRUE(me.SwapController());
    EXPECT_EQ(&mAIPads[1], F(0, 3).m_pController);
    EXPECT_EQ(nullptr, me.m_pController);
    // The new holder may not test for a swap again in this step, so one press cannot pass the pad
    // on further.
    EXPECT_FALSE(F(0, 3).m_bCanTestController);
    // The player giving the pad away starts the timer for this port, which makes it a poor choice
    // for a swap straight back.
    EXPECT_NEAR(0.3f, me.m_tSwapControllerTimer[1].GetSeconds(), 1e-3f);
    EXPECT_EQ(0u, F(0, 3).m_tSwapFacingTimer.m_uPackedTime); // standing still: no facing kept

    // Several: one whose timer for this port still runs gives way to one whose timer has run out.
    F(0, 3).m_pController = nullptr;
    F(0, 2).m_pController = nullptr;
    F(0, 1).m_tSwapControllerTimer[1].SetSeconds(0.2f);
    F(0, 1).m_pController = nullptr;
    F(0, 2).m_tSwapControllerTimer[1].SetSeconds(0.2f);
    F(0, 3).m_tSwapControllerTimer[1].SetSeconds(0.0f);
    F(0, 3).m_aActualMovementDirection = 1234;
    me.m_pController = &mAIPads[1];
    // The giver's own speed decides whether a facing is kept. The direction kept is the new
    // holder's movement direction, 1234 here, so it carries on its way while the stick is still
    // held for the old player.
    me.m_fActualSpeed = 2.0f;
    EXPECT_TRUE(me.SwapController());
    EXPECT_EQ(&mAIPads[1], F(0, 3).m_pController);
    EXPECT_NEAR(0.5f, F(0, 3).m_tSwapFacingTimer.GetSeconds(), 1e-3f);
    EXPECT_EQ(1234, F(0, 3).m_aSwapFacingDirection);

    // Equal timers and scores: the first candidate.
    for (int i = 1; i < 4; ++i) {
        F(0, i).m_pController = nullptr;
        F(0, i).m_tSwapControllerTimer[1].SetSeconds(0.0f);
    }
    me.m_pController = &mAIPads[1];
    EXPECT_TRUE(me.SwapController());
    EXPECT_EQ(&mAIPads[1], F(0, 1).m_pController);

    // No swap: this step already tested, the pass target, no candidate, or no human controller.
    F(0, 1).m_pController = nullptr;
    me.m_pController = &mAIPads[1];
    me.m_bCanTestController = false;
    EXPECT_FALSE(me.SwapController());
    me.m_bCanTestController = true;
    g_pBall->m_pPassTarget = &me;
    EXPECT_FALSE(me.SwapController());
    g_pBall->m_pPassTarget = nullptr;
    F(0, 1).m_pController = &mAIPads[0];
    F(0, 2).m_pController = &mAIPads[2];
    F(0, 3).m_pController = &mAIPads[3];
    EXPECT_FALSE(me.SwapController());
    EXPECT_FALSE(F(1, 0).SwapController());
    me.PreUpdate(0.02f);
    EXPECT_TRUE(me.m_bCanTestController);
}

TEST_F(cPlayerTest, SwapControllerWeighsScoresAmongTimersNoLonger)
{
    // Candidates F(0, 1) to F(0, 3) in order, with their timers for port 1 and their closeness to the ball: a
    // candidate stands 25 (1 - closeness) m from it, so its swap score rises with the closeness.
    const struct {
        const char* mpWhat;
        // Both arrays are indexed by fielder, so entry 0, the player giving up the pad, is unused.
        // Timers are compared before scores: in the third row candidate 3 has the best closeness,
        // 0.95, but its 0.25 s is longer than the 0.2 s of candidate 2, which wins.
        float mfTimers[4];
        float mfCloseness[4];
        int mWant;
    } cases[] = {
        {"the best score among run-out timers", {0, 0, 0, 0}, {0, 0.2f, 0.9f, 0.5f}, 2},
        {"a longer timer keeps a better score out", {0, 0, 0.2f, 0}, {0, 0.1f, 0.9f, 0.05f}, 1},
        {"a shorter running timer with a better score", {0, 0.3f, 0.2f, 0.25f}, {0, 0.5f, 0.9f, 0.95f}, 2},
        {"a run-out timer beats any score", {0, 0.3f, 0.2f, 0}, {0, 0.5f, 0.9f, 0.0f}, 3},
        {"equal scores keep the earlier", {0, 0, 0, 0}, {0, 0.4f, 0.4f, 0.4f}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        for (int i = 1; i < 4; ++i) {
            // The ball lies at x -10, so a closeness of 0.9 puts the fielder 2.5 m from it at x
            // -7.5, and a closeness of 0 puts it 25 m away at x 15.
            MatchBuilder(mMatch).At(0, i, 25.0f * (1.0f - c.mfCloseness[i]) - 10.0f, 0.0f).BallAt(-10.0f, 0.0f);
            F(0, i).m_pController = nullptr;
            F(0, i).m_tSwapControllerTimer[1].SetSeconds(c.mfTimers[i]);
        }
        cFielder& me = F(0, 0);
        me.m_bCanTestController = true;
        me.m_pController = &mAIPads[1];
        ASSERT_TRUE(me.SwapController());
        EXPECT_EQ(&mAIPads[1], F(0, c.mWant).m_pController);
    }
}

TEST_F(cPlayerTest, DesiredFacingBlendsTheSwapFacingIn)
{
    cFielder& p = F(0, 0);
    mTweaks->fSwapFacingTime = 0.5f;
    p.m_aActualFacingDirection = 777;
    // Without a pad, or with the stick at rest, the desired directions simply take over the actual
    // facing.
    p.SetDesiredFacingDirection(); // no controller
    EXPECT_EQ(777, p.m_aDesiredFacingDirection);
    EXPECT_EQ(777, p.m_aDesiredMovementDirection);
    p.m_pController = &mAIPads[0];
    CentreSticks(*mAIPads[0].m_pGlobalPad);
    p.SetDesiredFacingDirection(); // stick at rest
    EXPECT_EQ(777, p.m_aDesiredFacingDirection);
    SetMovementStick(*mAIPads[0].m_pGlobalPad, 0, 1.0f);
    p.SetDesiredFacingDirection();
    EXPECT_EQ(0, p.m_aDesiredFacingDirection);
    // Half the swap-facing time left: halfway from the stick to the kept facing, the shorter way round.
    p.m_aSwapFacingDirection = 16384;
    // The weight of the kept facing is the time left over the whole swap time, 0.25 / 0.5. Halfway
    // between the stick's 0 and 16384 is 8192. The call does not run the timer down, so the second
    // check below still has the same weight.
    p.m_tSwapFacingTimer.SetSeconds(0.25f);
    p.SetDesiredFacingDirection();
    EXPECT_EQ(8192, p.m_aDesiredFacingDirection);
    // 49152 is a quarter turn the other way, so the blend goes through 0 to 57344 and not up
    // through 24576.
    p.m_aSwapFacingDirection = 49152;
    p.SetDesiredFacingDirection();
    EXPECT_EQ(65536 - 8192, p.m_aDesiredFacingDirection);
    // A wind-up keeps its movement direction.
    p.m_eAnimID = 88;
    p.m_aDesiredMovementDirection = 5;
    p.SetDesiredFacingDirection();
    EXPECT_EQ(5, p.m_aDesiredMovementDirection);
    p.ResetDesiredDirections(99);
    EXPECT_EQ(99, p.m_aDesiredFacingDirection);
    EXPECT_EQ(99, p.m_aDesiredMovementDirection);
    p.m_pController = nullptr;
}

// A wind-up still being charged is let go as a shot when the pad is taken away, because nobody is
// left to release it. All three charging states end in the plain released state; an inactive or
// already released meter is left alone, and so is the action.
TEST_F(cPlayerTest, LosingTheControllerReleasesAWindup)
{
    cFielder& p = F(0, 0);
    struct Case {
        eShotMeterState state;
        bool released;
    } cases[] = {{SHOT_METER_INACTIVE, false},      {SHOT_METER_ACTIVE, true},   {SHOT_METER_RELEASED, false},
                 {SHOT_METER_STS_ACTIVE, true},      {SHOT_METER_STS_TRANSISTION, true},
                 {SHOT_METER_STS_RELEASED, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        p.m_pController = &mAIPads[0];
        p.m_pShotMeter->m_eShotMeterState = c.state;
        p.m_eActionState = ACTION_NEED_ACTION;
        p.SetAIPad(nullptr);
        EXPECT_EQ(c.released ? SHOT_METER_RELEASED : c.state, p.m_pShotMeter->m_eShotMeterState);
        EXPECT_EQ(c.released ? ACTION_SHOT : ACTION_NEED_ACTION, p.m_eActionState);
    }
}

// Gaining a pad ends a lower desire, and losing one ends the user-controlled desire. The exception
// is a slide or a shoot-to-score during play or overtime, which is allowed to finish its action
// first.
TEST_F(cPlayerTest, ControllerChangesEndOrFinishDesires)
{
    cFielder& p = F(0, 0);
    struct Case {
        const char* what;
        bool had, gets;
        eFielderDesireState desire;
        eFielderActionState action;
        cGame::eGameState gameState;
        eFielderDesireState want;
    } cases[] = {
        {"gained below user control", false, true, FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE, ACTION_NEED_ACTION,
         cGame::GS_GAMEPLAY, FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE},
        {"gained while waiting", false, true, static_cast<eFielderDesireState>(21), ACTION_NEED_ACTION,
         cGame::GS_GAMEPLAY, FIELDERDESIRE_NEED_DESIRE},
        {"lost during a slide", true, false, FIELDERDESIRE_USER_CONTROLLED, ACTION_SLIDE_ATTACK, cGame::GS_GAMEPLAY,
         FIELDERDESIRE_FINISH_ACTION},
        {"lost during a shoot-to-score", true, false, FIELDERDESIRE_USER_CONTROLLED, ACTION_SHOOT_TO_SCORE,
         cGame::GS_OVERTIME, FIELDERDESIRE_FINISH_ACTION},
        {"lost during a slide out of play", true, false, FIELDERDESIRE_USER_CONTROLLED, ACTION_SLIDE_ATTACK, cGame::GS_NONE,
         FIELDERDESIRE_NEED_DESIRE},
        {"lost while running", true, false, FIELDERDESIRE_USER_CONTROLLED, ACTION_NEED_ACTION, cGame::GS_GAMEPLAY,
         FIELDERDESIRE_NEED_DESIRE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.m_pController = c.had ? &mAIPads[0] : nullptr;
        p.m_eFielderDesireState = c.desire;
        // Time is left on the desire so that the zero checked below can only come from the change
        // of controller.
        p.m_tDesireDuration.SetSeconds(1.0f);
        p.m_eActionState = c.action;
        mGame.m_eGameState = c.gameState;
        p.SetAIPad(c.gets ? &mAIPads[0] : nullptr);
        if (c.want == FIELDERDESIRE_NEED_DESIRE) { // ended: current, with nothing left, until replaced
            EXPECT_EQ(c.desire, p.m_eFielderDesireState);
            EXPECT_EQ(0u, p.m_tDesireDuration.m_uPackedTime);
        } else {
            EXPECT_EQ(c.want, p.m_eFielderDesireState);
        }
    }
    // "Below user control" is every desire value under 22: the receive desires (26, 27) are above it.
    p.m_pController = nullptr;
}

TEST_F(cPlayerTest, TimersRunDuringPlay)
{
    cFielder& p = F(0, 0);
    PhysicsCharacter body(0.35f, 1.0f);
    p.m_pPhysicsCharacter = &body;
    p.m_v3Position = V(10, 3);
    // Setting a no-pickup time also switches off the body's contact with the ball, and the contact
    // returns only when the time has run out.
    p.SetNoPickUpTime(0.05f);
    EXPECT_FALSE(body.m_CanCollideWithBall);
    p.m_tSwapControllerTimer[2].SetSeconds(0.1f);
    p.m_tSlideAttackTimer.SetSeconds(0.1f);
    p.m_pController = &mAIPads[0];
    // Below the speed that counts as moving, so the inactivity time grows with the step. The speed
    // of 2 m/s set later takes it back to zero.
    p.m_fActualSpeed = 0.5f;
    p.Update(0.02f);
    EXPECT_NEAR(0.03f, p.m_tNoPickupTimer.GetSeconds(), 2e-3f);
    EXPECT_FALSE(body.m_CanCollideWithBall);
    EXPECT_NEAR(0.08f, p.m_tSwapControllerTimer[2].GetSeconds(), 2e-3f);
    EXPECT_NEAR(0.08f, p.m_tSlideAttackTimer.GetSeconds(), 2e-3f);
    EXPECT_NEAR(0.02f, p.m_tBallUnPossessionTimer.GetSeconds(), 2e-3f);
    EXPECT_NEAR(0.02f, p.m_tInactivityTimer.GetSeconds(), 2e-3f);
    EXPECT_NEAR(0.02f, p.m_UserControlledTime, 1e-6f);
    // The AI position runs from 0 at the own goal line to 4 at the opponents'.
    EXPECT_NEAR(4.0f * (10.0f + 20.60211f) / 41.20422f, p.m_v3AIPosition.x, 1e-5f);
    // The step of 0.04 s is longer than the 0.03 s left: the timer stops at zero and does not
    // wrap, and the ball contact comes back in the same update.
    p.Update(0.04f);
    EXPECT_EQ(0u, p.m_tNoPickupTimer.m_uPackedTime);
    EXPECT_TRUE(body.m_CanCollideWithBall);
    p.m_fActualSpeed = 2.0f;
    p.Update(0.02f);
    EXPECT_EQ(0u, p.m_tInactivityTimer.m_uPackedTime);

    // Out of play only the controlled time and the AI position move; without a controller it is 0.
    mGame.m_eGameState = cGame::GS_NONE;
    p.SetNoPickUpTime(0.5f);
    p.m_pController = nullptr;
    F(1, 0).m_v3Position = V(10, 3);
    F(1, 0).Update(0.02f);
    p.Update(0.02f);
    EXPECT_NEAR(0.5f, p.m_tNoPickupTimer.GetSeconds(), 2e-3f);
    EXPECT_EQ(0.0f, p.m_UserControlledTime);
    EXPECT_NEAR(4.0f - p.m_v3AIPosition.x, F(1, 0).m_v3AIPosition.x, 1e-5f); // the away side is mirrored
    // A negative time counts as none: the timer is cleared and the ball contact is switched on at
    // once, even out of play.
    p.SetNoPickUpTime(-1.0f);
    EXPECT_EQ(0u, p.m_tNoPickupTimer.m_uPackedTime);
    EXPECT_TRUE(body.m_CanCollideWithBall);
    p.m_pPhysicsCharacter = nullptr;
}

TEST_F(cPlayerTest, QueriesAndClassLimits)
{
    // The number is the player's index plus 5 for the second side, with the goalkeeper as index 4.
    // The argument -1 takes the player's own side, giving 4 + 5 = 9, while 0 or 1 forces a side: 4
    // for this goalkeeper, and 2 + 5 = 7 for F(0, 2).
    EXPECT_EQ(9, mGoalies[1].GetUniqueID(-1));
    EXPECT_EQ(4, mGoalies[1].GetUniqueID(0));
    EXPECT_EQ(7, F(0, 2).GetUniqueID(1));
    EXPECT_TRUE(F(0, 1).IsOnSameTeam(&mGoalies[0]));
    EXPECT_FALSE(F(0, 1).IsOnSameTeam(&F(1, 1)));
    EXPECT_FALSE(F(0, 1).IsOnSameTeam(nullptr));

    // Classes 9 and 10 have limits of their own and the others share one pair. The negative tilt
    // of class 10 is no mistake: the tilt is capped only from above, so such a head always looks
    // down by at least that much.
    struct Case {
        s32 characterClass;
        int spin, tilt;
    } cases[] = {{9, 12743, 2730}, {10, 9102, -1820}, {1, 15473, 2730}, {18, 15473, 2730}};
    for (const Case& c : cases) {
        int spin = 0;
        int tilt = 0;
        cPlayer::GetHeadTrackLimits(c.characterClass, spin, tilt);
        EXPECT_EQ(c.spin, spin) << c.characterClass;
        EXPECT_EQ(c.tilt, tilt) << c.characterClass;
    }
    EXPECT_EQ(32768, cPlayer::g_aOOIConstraint);

    // Nearest opponent fielder (the earlier on ties), and the goal mouth points with y kept inside the goal.
    F(1, 0).m_v3Position = V(3, 0);
    F(1, 2).m_v3Position = V(0, 3);
    F(0, 0).m_v3Position = V(0, 0);
    EXPECT_EQ(&F(1, 0), F(0, 0).GetClosestOpponentFielder(nullptr));
    const zkVector3 near2 = V(-1, 4);
    EXPECT_EQ(&F(1, 2), F(0, 0).GetClosestOpponentFielder(&near2));
    // With a goal 3 m wide, y may go 1.5 m either side of the middle, so a y of 5 is brought back
    // to 1.5. Without a point the middle of the goal is used.
    cNet::SetNetDimensions(3.0f, 2.0f, 0.1f, 0.0f);
    const zkVector3 wide = V(0, 5);
    const zkVector3 off = F(0, 0).GetAIOffNetLocation(&wide);
    EXPECT_EQ(g_pTeams[1]->m_pNet->m_v3NetLocation.x, off.x);
    EXPECT_EQ(1.5f, off.y);
    const zkVector3 def = F(0, 0).GetAIDefNetLocation(nullptr);
    EXPECT_EQ(g_pTeams[0]->m_pNet->m_v3NetLocation.x, def.x);
    EXPECT_EQ(0.0f, def.y);
}

TEST_F(cPlayerTest, BallContactsAndWalls)
{
    cFielder& p = F(0, 0);
    // Touching a ball that was passed to somebody else keeps this player from picking it up for
    // half a second. The pass meant for the player itself, tried further down, sets no such time.
    g_pBall->m_pPassTarget = &F(0, 1);
    p.CollideWithBallCallback(g_pBall);
    EXPECT_NEAR(0.5f, p.m_tNoPickupPassInterceptTimer.GetSeconds(), 1e-3f);
    EXPECT_EQ(&p, g_pBall->m_pLastTouch);
    p.m_tNoPickupPassInterceptTimer.SetSeconds(0.0f);
    g_pBall->m_pPassTarget = &p;
    g_pBall->m_pOwner = &F(1, 0);
    p.CollideWithBallCallback(g_pBall);
    EXPECT_EQ(0u, p.m_tNoPickupPassInterceptTimer.m_uPackedTime);
    EXPECT_EQ(&p, g_pBall->m_pLastTouch); // unchanged while someone holds the ball
    // Drops the opponent as owner, so that the pickup below starts from a free ball.
    CreateBall();

    p.PickupBall(g_pBall);
    // The pickup has just set this flag, so it is cleared to show that the wall contact sets it
    // again.
    p.m_ResetBaseBallOrientation = false;
    p.m_eBallRotationMode = BRM_ANIMATED;
    // Walking into a wall with the ball ends the animated rotation: the ball rolls by its velocity
    // again and takes a new base orientation.
    p.CollideWithWallCallback(nullptr);
    EXPECT_EQ(BRM_MATCH_VELOCITY, p.m_eBallRotationMode);
    EXPECT_TRUE(p.m_ResetBaseBallOrientation);
    p.m_ResetBaseBallOrientation = false;
    // A new animation while the ball is carried also asks for a new base orientation, since the
    // old one belonged to the previous animation's ball node.
    p.SetAnimID(12);
    EXPECT_EQ(12, p.m_eAnimID);
    EXPECT_TRUE(p.m_ResetBaseBallOrientation);
    p.ReleaseBall();
}

} // namespace
