// The goalkeeper's ball play on the player fixture's match, with the loose-ball clips and the save library built
// from synthetic clips: loose balls near the box, holding and distributing the ball, the release, and the
// shoot-to-score defence.
#include "global/src/ai/Goalie.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GoalieSave.h"
#include "global/src/ai/LooseBallAnims.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/cField.h"
#include "global/src/gevent/GameEvents.h"
#include "engine/global/src/triggers/BinaryTriggerFile.h"
#include "global/src/triggers/CharacterTriggerHandler.h"
#include "global/src/triggers/OrvaneAnimTagScriptInterpreter.h"
#include "tests/global/src/ai/AnimatedFielder.h"
#include "tests/global/src/ai/GoalieTestClips.h"
#include "tests/global/src/ai/MatchBuilder.h"
#include "tests/global/src/physics/BallTestWorld.h"

#include <cmath>

namespace {

using GoalieTest::DefaultGoalieTweaks;

// Pickups 0.6 ahead, a foot flick 0.9 ahead, the back dive behind, the side dives; the kicks, trap, charge and
// swat as the class set places them. Every clip touches the ball at half its length (1 s).
void AddLooseClips(std::map<s32, zkVector3>& mPos)
{
    {
        mPos[GANIM_PICKUP] = GoalieTest::V(0.6f, 0.0f, 0.2f);
        mPos[GANIM_PICKUP_FOOT] = GoalieTest::V(0.9f, 0.0f, 0.1f);
        mPos[GANIM_PICKUP_BACK] = GoalieTest::V(-0.8f, 0.0f, 0.2f);
        mPos[GANIM_DIVE_PICKUP_L90] = GoalieTest::V(0.2f, 1.2f, 0.2f);
        mPos[GANIM_DIVE_PICKUP_R90] = GoalieTest::V(0.2f, -1.2f, 0.2f);
        mPos[GANIM_DIVE_PICKUP_L180] = GoalieTest::V(0.8f, 0.8f, 0.2f);
        mPos[GANIM_DIVE_PICKUP_R180] = GoalieTest::V(0.8f, -0.8f, 0.2f);
        mPos[GANIM_KICK_GOAL] = GoalieTest::V(0.5f, -0.15f, 0.1f);
        mPos[GANIM_RUN_KICK_GOAL] = GoalieTest::V(1.2f, -0.15f, 0.1f);
        mPos[GANIM_RUN_KICK_DRIBBLE_R] = GoalieTest::V(1.0f, -0.15f, 0.1f);
        mPos[GANIM_RUN_KICK_DRIBBLE_L] = GoalieTest::V(1.0f, 0.15f, 0.1f);
        mPos[GANIM_TRAP_ATTACK] = GoalieTest::V(0.8f, 0.0f, 0.1f);
        mPos[GANIM_S2S_ATTACK_HIGH] = GoalieTest::V(1.2f, 0.0f, 0.3f);
        mPos[GANIM_SWAT_BALL_R] = GoalieTest::V(0.35f, -0.5f, 1.0f);
        mPos[GANIM_SWAT_BALL_L] = GoalieTest::V(0.35f, 0.5f, 1.0f);
    }
}

class GoalieBallPlayTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // The ball in a physics world, so that its path is predicted.
        DestroyBall();
        ThePhysicsLoader.StartLoad(nullptr);
        CreateBall();
        FakeBallWorld::Init(g_pBall);
        MatchClock::mSimulationTime = 100.0f;
        for (int side = 0; side < 2; ++side) {
            Goalie& g = mGoalies[side];
            g.m_pTweaks = DefaultGoalieTweaks();
            g.m_v3Position = V(side == 0 ? -19.6f : 19.6f, 0.0f);
            g.m_aActualFacingDirection = side == 0 ? 0 : 0x8000;
            g_pCharacters[8 + side] = &g;
        }
        for (int i = 0; i < 8; ++i)
            g_pCharacters[i] = &F(i / 4, i % 4);
        // Everybody far from the home box unless a test moves them.
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 4; ++i)
                MatchBuilder(mMatch).At(side, i, 5.0f + 2.0f * static_cast<float>(i), side == 0 ? 6.0f : -6.0f);
        AddLooseClips(mClips.mPos);
        GoalieSave::InitData(mClips, *static_cast<GoalieTweaks*>(Home().m_pTweaks));
        LooseBallAnims::Init(mClips);
        ResetAIRandomState();
        MatchClock::mTimeScale = 1.0f;
    }
    void TearDown() override
    {
        MatchClock::mTimeScale = 1.0f;
        for (Goalie& g : mGoalies)
            g.ReleaseBall();
        LooseBallAnims::Destroy();
        GoalieSave::ClearData();
        for (cCharacter*& c : g_pCharacters)
            c = nullptr;
        FakeBallWorld::Destroy();
        DestroyBall();
        ThePhysicsLoader.DestroyPhysics();
        MatchClock::mSimulationTime = 0.0f;
        CreateBall();
        PlayerFixture::TearDown();
    }
    Goalie& Home() { return mGoalies[0]; }
    void Loose(float x, float y, float vx, float vy, float z = 0.11f)
    {
        MatchBuilder(mMatch).Clear();
        const zkVector3 p = V(x, y, z);
        const zkVector3 v = V(vx, vy);
        g_pBall->m_pPhysicsBall->SetPosition(p, WORLD_COORDINATES);
        g_pBall->m_pPhysicsBall->SetLinearVelocity(v);
        g_pBall->m_pPhysicsBall->SetAngularVelocity({});
        g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = p;
        g_pBall->m_v3Velocity = v;
        FakeBallWorld::InvalidateBallCache();
    }

    GoalieTest::FakeClips mClips;
};

} // namespace

// ---- Loose balls ----

TEST_F(GoalieBallPlayTest, ALooseBallIsCloseInsideTheGrownBoxOrWhenItEntersItWithinAThirdOfASecond)
{
    // The home box: front edge at |x| = 13.5, sides at |y| = 4.5; the home goal at negative x.
    const struct {
        float x, y, vx, vy, grow;
        bool close;
        const char* what;
    } cases[] = {
        {-13.3f, 0.0f, -0.9f, 0.0f, 0.0f, false, "0.9 m/s through the front: too slow"},
        {-13.3f, 0.0f, -2.0f, 0.0f, 0.0f, true, "2 m/s, 0.2 m out: in within 0.1 s"},
        {-12.5f, 0.0f, -2.0f, 0.0f, 0.0f, false, "2 m/s, 1 m out: 0.5 s away"},
        {-12.5f, 0.0f, -0.5f, 0.0f, 4.0f, true, "inside the box grown by 4 m"},
        {-17.0f, 5.0f, 0.0f, -2.0f, 0.0f, true, "through the side at 2 m/s"},
        {-17.0f, 5.0f, 0.0f, -0.5f, 0.0f, false, "through the side too slowly"},
        {-17.0f, 1.0f, 0.0f, 0.0f, 0.0f, true, "inside the box"},
        {5.0f, 0.0f, -30.0f, 0.0f, 4.0f, false, "the other half, however fast"},
        {0.5f, 0.0f, -30.0f, 0.0f, 30.0f, false, "the other half, any growth"},
    };
    for (const auto& c : cases) {
        Loose(c.x, c.y, c.vx, c.vy);
        EXPECT_EQ(c.close, Home().IsLooseBallClose(c.grow)) << c.what;
    }
    Loose(-17.0f, 1.0f, 0.0f, 0.0f);
    g_pBall->m_pPassTarget = &F(0, 1);
    EXPECT_FALSE(Home().IsLooseBallClose(4.0f)) << "a pass is no loose ball";
}

TEST_F(GoalieBallPlayTest, TheKeeperGathersABallInTheBoxAndKicksOneOutsideOnlyWhenItIsNearest)
{
    const GoalieTweaks& tw = *static_cast<GoalieTweaks*>(Home().m_pTweaks);
    // A slow ball in the box, out of reach: the keeper runs to it with a pickup.
    Loose(-17.0f, 1.0f, -1.0f, 0.0f);
    Home().InitActionLooseBallSetup();
    EXPECT_EQ(GOALIEACTION_LOOSEBALL_PURSUE_ROLLING, Home().mGoalieActionState);
    ASSERT_NE(nullptr, Home().mpLooseBallInfo);
    EXPECT_EQ(LOOSEBALL_ANIM_PICKUP, Home().mpLooseBallInfo->mAnimType);
    EXPECT_EQ(LOOSE_BALL, static_cast<s32>(g_pBall->m_uGoalType));
    // Within reach: the pickup starts.
    Loose(-18.9f, 0.1f, -1.0f, 0.0f);
    Home().InitActionMove();
    Home().InitActionLooseBallSetup();
    EXPECT_EQ(GOALIEACTION_LOOSEBALL_PICKUP, Home().mGoalieActionState);
    EXPECT_EQ(LOOSEBALL_ANIM_PICKUP, Home().mpLooseBallInfo->mAnimType);

    // Outside the box but within the chase distance, with an opponent nearer: the keeper keeps its place.
    Home().m_v3Position = V(-14.0f, 0.0f);
    Loose(-11.0f, 0.0f, -0.5f, 0.0f);
    ASSERT_TRUE(Home().IsLooseBallClose(tw.fLooseBallChaseDistance));
    MatchBuilder(mMatch).At(1, 2, -10.0f, 0.5f);
    Home().InitActionMove();
    Home().InitActionLooseBallSetup();
    EXPECT_EQ(GOALIEACTION_MOVE, Home().mGoalieActionState);
    // Every opponent farther: a running kick (the ball in front of the 35% line).
    MatchBuilder(mMatch).At(1, 2, -7.0f, 0.5f);
    Home().InitActionLooseBallSetup();
    ASSERT_NE(nullptr, Home().mpLooseBallInfo);
    EXPECT_EQ(&LooseBallAnims::mLooseBallKickInfo[1], Home().mpLooseBallInfo);
    EXPECT_EQ(GANIM_RUN_KICK_GOAL, Home().mpLooseBallInfo->mnAnimID);
}

TEST_F(GoalieBallPlayTest, AMeetingPointInsideTheClipsReachStartsItPartWay)
{
    const LooseBallInfo* pickup = &LooseBallAnims::mpLooseBallInfo[1]; // reach 0.6, contact at 0.5
    ASSERT_EQ(GANIM_PICKUP, pickup->mnAnimID);
    EXPECT_NEAR(0.6f, pickup->mfPickupDistance, 1e-5f);
    EXPECT_FLOAT_EQ(0.5f, pickup->mfPickupTime);
    Loose(-18.5f, 0.0f, 0.0f, 0.0f);
    const struct {
        float distance, start;
    } cases[] = {{0.2f, (0.6f - 0.2f) * 0.5f / 0.6f}, {0.0f, 0.5f}, {0.6f, 0.0f}, {0.95f, 0.0f}};
    for (const auto& c : cases) {
        Home().mpLooseBallInfo = pickup;
        Home().InitActionLooseBallPickup(c.distance, false);
        EXPECT_EQ(GOALIEACTION_LOOSEBALL_PICKUP, Home().mGoalieActionState);
        EXPECT_NEAR(c.start, Home().mfTargetTime, 1e-5f) << c.distance;
        EXPECT_EQ(-1.0f, Home().mfWaitTime);
    }
    // The choice of pickup: nearest reach that does not go beyond the ball; none in reach gives the first.
    EXPECT_EQ(GANIM_PICKUP, LooseBallAnims::FindLooseBallAnim(V(0.65f, 0.0f, 0.1f))->mnAnimID);
    EXPECT_EQ(GANIM_PICKUP_FOOT, LooseBallAnims::FindLooseBallAnim(V(1.0f, 0.0f, 0.0f))->mnAnimID);
    EXPECT_EQ(GANIM_DIVE_PICKUP_L90, LooseBallAnims::FindLooseBallAnim(V(0.2f, 1.5f, 0.0f))->mnAnimID);
    EXPECT_EQ(GANIM_CATCH_LO, LooseBallAnims::FindLooseBallAnim(V(0.0f, 0.0f, 0.0f))->mnAnimID);
}

TEST_F(GoalieBallPlayTest, AnOpponentAboutToShootTheLooseBallMakesTheKeeperCrouchOnTheLine)
{
    // The keeper's standing point on the line from the ball.
    Loose(-12.0f, 0.0f, 0.0f, 0.0f);
    Home().mv3TargetPosition = V(-19.0f, 0.0f);
    F(1, 0).SetAction(ACTION_LOOSE_BALL_SHOT);
    MatchBuilder(mMatch).At(1, 0, -11.5f, 0.2f);
    Home().m_v3Position = V(-19.6f, 1.4f);
    EXPECT_TRUE(Home().CheckForLooseBallShotInProgress());
    EXPECT_EQ(GOALIEACTION_PRE_CROUCH, Home().mGoalieActionState);
    EXPECT_EQ(&F(1, 0), Home().mpShooter);
    // Off the line: no crouch yet, but it hurries.
    Home().InitActionMove();
    Home().m_v3Position = V(-19.6f, 1.6f);
    EXPECT_FALSE(Home().CheckForLooseBallShotInProgress());
    EXPECT_EQ(GOALIEACTION_MOVE, Home().mGoalieActionState);
    EXPECT_EQ(URGENCY_HIGH, Home().mUrgency);
    // A shooter more than 10 m from the net is no threat.
    Home().mUrgency = URGENCY_LOW;
    Loose(-9.0f, 0.0f, 0.0f, 0.0f);
    MatchBuilder(mMatch).At(1, 0, -8.5f, 0.2f);
    EXPECT_FALSE(Home().CheckForLooseBallShotInProgress());
    EXPECT_EQ(URGENCY_LOW, Home().mUrgency);
    F(1, 0).EndAction();
}

// ---- Distribution ----

TEST_F(GoalieBallPlayTest, PassTargetsCloseOrMarkedOrBehindAreRefusedForTheMateNearestTheCentre)
{
    Goalie& k = Home();
    k.m_v3Position = V(-17.0f, 0.0f);
    const struct {
        float x, y;
        float oppX, oppY; // the nearest opponent
        bool refused;
        const char* what;
    } cases[] = {
        {-13.1f, 0.0f, 5.0f, 5.0f, true, "3.9 m away"},
        {-11.0f, 0.0f, -11.0f, 2.9f, true, "6 m away, an opponent 2.9 m from him"},
        {-11.0f, 0.0f, -11.0f, 3.1f, false, "6 m away, the opponent 3.1 m from him"},
        {-18.0f, 3.0f, 5.0f, 5.0f, true, "behind the keeper inside the box width"},
        {-18.0f, 5.0f, 5.0f, 5.0f, false, "behind the keeper, wide of the box"},
    };
    for (const auto& c : cases) {
        MatchBuilder(mMatch).At(0, 1, c.x, c.y).At(1, 0, c.oppX, c.oppY);
        EXPECT_EQ(c.refused, k.IsRefusedPassTarget(&F(0, 1))) << c.what;
    }
    // A fallen opponent does not count.
    MatchBuilder(mMatch).At(0, 1, -11.0f, 0.0f).At(1, 0, -11.0f, 2.9f);
    F(1, 0).m_tFrozenTimer.SetSeconds(2.0f);
    EXPECT_FALSE(k.IsRefusedPassTarget(&F(0, 1))) << "a frozen opponent";
    F(1, 0).m_tFrozenTimer.SetSeconds(0.0f);
    EXPECT_TRUE(k.IsRefusedPassTarget(nullptr));
}

TEST_F(GoalieBallPlayTest, TheAIChoosesKickOrThrowByDistanceAndAPersonKicksOnlyWithAFirmAim)
{
    Goalie& k = Home();
    k.m_v3Position = V(-17.0f, 0.0f);
    k.PickupBall(g_pBall);
    const struct {
        float distance;
        bool human;
        bool aim;
        int anim;
    } cases[] = {
        {14.0f, false, false, GANIM_KICK_LONG},  {10.0f, false, false, GANIM_THROW_LONG},
        {5.0f, false, false, GANIM_THROW_SHORT}, {14.0f, true, false, GANIM_THROW_LONG},
        {10.0f, true, true, GANIM_KICK_LONG},    {5.0f, true, false, GANIM_THROW_SHORT},
    };
    for (const auto& c : cases) {
        // Every team-mate at one spot, so whichever is chosen stands at that distance.
        for (int i = 0; i < 4; ++i)
            MatchBuilder(mMatch).At(0, i, -17.0f + c.distance, 0.5f);
        k.m_pController = c.human ? &mAIPads[0] : nullptr;
        mMatch.mPads[0].mHeld = c.aim ? static_cast<u32>(PAD_AIM) : 0u;
        k.mGoalieActionState = GOALIEACTION_MOVE_WB;
        k.InitActionPass(true);
        EXPECT_EQ(GOALIEACTION_PASS, k.mGoalieActionState);
        ASSERT_NE(nullptr, k.mpPassTarget) << c.distance;
        EXPECT_EQ(c.anim, k.m_eAnimID) << c.distance << (c.human ? " by a person" : " by the AI");
    }
    k.m_pController = nullptr;
    mMatch.mPads[0].mHeld = 0;
    k.InitActionPass(false);
    EXPECT_EQ(nullptr, k.mpPassTarget);
    EXPECT_EQ(GANIM_KICK_LONG, k.m_eAnimID) << "no target: a clearance kick";
}

TEST_F(GoalieBallPlayTest, AClearanceFliesUpfieldAtTwelveToSixteenMetresASecondAndFiftyToSixtyDegrees)
{
    Goalie& k = Home();
    for (int i = 0; i < 4; ++i)
        MatchBuilder(mMatch).At(0, i, -18.0f, 1.0f); // all behind the keeper: no pass
    for (int shot = 0; shot < 12; ++shot) {
        const u16 facing = static_cast<u16>(shot * 5461); // all round the clock
        k.m_v3Position = V(-17.0f, shot % 2 == 0 ? 2.0f : -2.0f);
        k.m_aActualFacingDirection = facing;
        MatchBuilder(mMatch).Clear();
        k.PickupBall(g_pBall);
        k.InitActionPass(false);
        Dispatch();
        k.DoPassRelease();
        ASSERT_EQ(nullptr, g_pBall->m_pOwner);
        const zkVector3 v = g_pBall->m_v3Velocity;
        const float ground = std::sqrt(v.x * v.x + v.y * v.y);
        const float speed = std::sqrt(ground * ground + v.z * v.z);
        const float elevation = std::atan2(v.z, ground) * 180.0f / 3.14159265f;
        EXPECT_GE(speed, 11.99f);
        EXPECT_LE(speed, 16.01f);
        EXPECT_GE(elevation, 49.9f);
        EXPECT_LE(elevation, 60.1f);
        const u16 heading = AngleOfXY(v.x, v.y);
        EXPECT_LE(std::abs(static_cast<s16>(static_cast<u16>(heading - 0))), 10768 + 2) << "upfield";
        bool released = false;
        for (const Posted& p : Dispatch())
            released |= p.id == GE_GOALIE_RELEASE;
        EXPECT_TRUE(released);
    }
    // Facing upfield, the kick goes within 30.2 degrees of the facing.
    k.m_aActualFacingDirection = 0;
    k.m_v3Position = V(-17.0f, 2.0f);
    MatchBuilder(mMatch).Clear();
    k.PickupBall(g_pBall);
    k.InitActionPass(false);
    k.DoPassRelease();
    const zkVector3 v = g_pBall->m_v3Velocity;
    EXPECT_LE(std::abs(static_cast<s16>(AngleOfXY(v.x, v.y))), 5500 + 2);
    // Without the ball the release does nothing.
    k.DoPassRelease();
    EXPECT_EQ(nullptr, g_pBall->m_pOwner);
}

TEST_F(GoalieBallPlayTest, ALooseBallKickPassesOnTheGroundUpToEightMetresAndVolleysFarther)
{
    Goalie& k = Home();
    k.m_v3Position = V(-17.0f, 0.0f);
    k.m_aActualFacingDirection = 0;
    for (const float distance : {7.5f, 12.0f}) {
        for (int i = 0; i < 4; ++i)
            MatchBuilder(mMatch).At(0, i, -17.0f + distance, 0.3f);
        MatchBuilder(mMatch).Clear();
        Home().mpLooseBallInfo = &LooseBallAnims::mLooseBallKickInfo[0];
        k.InitActionLooseBallPickup(0.0f, false);
        k.SetAnimID(GANIM_KICK_GOAL);
        k.PickupBall(g_pBall);
        Dispatch();
        k.DoPassRelease();
        EXPECT_EQ(nullptr, g_pBall->m_pOwner) << distance;
        ASSERT_NE(nullptr, k.mpPassTarget) << distance;
        bool volley = false;
        for (const Posted& p : Dispatch())
            volley |= p.id == GE_GOALIE_RELEASE;
        EXPECT_EQ(distance > 8.0f, volley) << distance;
    }
}

TEST_F(GoalieBallPlayTest, TheSwatSlowsTheGameUntilTheBallIsFiredBackAtTheShooter)
{
    Goalie& k = Home();
    cFielder& shooter = F(1, 0);
    k.m_v3Position = V(-19.6f, 0.0f);
    MatchBuilder(mMatch).At(1, 0, -9.6f, 0.0f);
    Loose(-18.0f, 0.0f, -20.0f, 0.0f, 1.0f);
    g_pBall->m_tShotTimer.SetSeconds(1.0f);
    k.ChooseSwatAnim(0);
    ASSERT_NE(nullptr, k.mpLooseBallInfo);
    EXPECT_EQ(GANIM_SWAT_BALL_R, k.mpLooseBallInfo->mnAnimID);
    EXPECT_EQ(nullptr, k.mpSaveData);
    k.SetGoalieAction(GOALIEACTION_STS, 0);
    k.mpShooter = &shooter;
    k.HandleSTSContact(g_pBall);
    EXPECT_EQ(&k, g_pBall->m_pOwner);
    EXPECT_EQ(0.75f, MatchClock::mTimeScale);
    // The release: 10 m away, 25 m/s, aimed 0.5 m above the shooter 0.4 s later.
    k.DoPassRelease();
    EXPECT_EQ(nullptr, g_pBall->m_pOwner);
    EXPECT_EQ(1.0f, MatchClock::mTimeScale);
    const zkVector3 v = g_pBall->m_v3Velocity;
    EXPECT_NEAR(25.0f, std::sqrt(v.x * v.x + v.y * v.y), 1.0f) << "22 m/s at 5 m, 28 at 15: 25 at 10";
    EXPECT_TRUE(g_pBall->mbCanDamage);
    EXPECT_EQ(&shooter, g_pBall->mpDamageTarget);
    for (int step = 0; step < 20; ++step)
        PhysicsUpdate(g_PhysicsWorld, 0.02f);
    zkVector3 at = {};
    g_pBall->m_pPhysicsBall->GetPosition(&at);
    EXPECT_NEAR(shooter.m_v3Position.x, at.x, 0.3f);
    EXPECT_NEAR(shooter.m_v3Position.y, at.y, 0.3f);
    EXPECT_NEAR(0.5f, at.z, 0.3f);
    // A swat left any other way still restores the speed.
    Loose(-18.0f, 0.0f, -20.0f, 0.0f, 1.0f);
    g_pBall->m_tShotTimer.SetSeconds(1.0f);
    k.SetGoalieAction(GOALIEACTION_STS, 0);
    k.mpShooter = &shooter;
    k.HandleSTSContact(g_pBall);
    ASSERT_EQ(0.75f, MatchClock::mTimeScale);
    k.InitActionMove();
    EXPECT_EQ(1.0f, MatchClock::mTimeScale);
    // No touch without a shot in flight.
    k.ReleaseBall();
    Loose(-18.0f, 0.0f, -20.0f, 0.0f, 1.0f);
    k.SetGoalieAction(GOALIEACTION_STS, 0);
    k.mpShooter = &shooter;
    k.HandleSTSContact(g_pBall);
    EXPECT_EQ(nullptr, g_pBall->m_pOwner);
    EXPECT_EQ(1.0f, MatchClock::mTimeScale);
}

TEST_F(GoalieBallPlayTest, AStunLastsOneAndAHalfToThreeSecondsThenTheKeeperGetsUp)
{
    Goalie& k = Home();
    for (int round = 0; round < 6; ++round) {
        k.InitActionMove();
        k.FindSTSStunData();
        ASSERT_NE(nullptr, k.mpSaveData);
        ASSERT_EQ(SAVE_TYPE_STS_STUN, k.mpSaveData->muSaveType);
        EXPECT_EQ(nullptr, k.mpLooseBallInfo);
        k.SetGoalieAction(GOALIEACTION_STS, 0);
        k.InitActionSTSRecover();
        ASSERT_EQ(GOALIEACTION_STS_RECOVER, k.mGoalieActionState);
        EXPECT_GE(k.mfWaitTime, 1.5f);
        EXPECT_LE(k.mfWaitTime, 3.0f);
        float t = 0.0f;
        while (k.mGoalieActionState == GOALIEACTION_STS_RECOVER && t < 5.0f) {
            k.ActionSTSRecover(0.02f);
            t += 0.02f;
        }
        EXPECT_EQ(GOALIEACTION_MOVE, k.mGoalieActionState);
        EXPECT_GE(t, 1.49f);
        EXPECT_LE(t, 3.03f);
        EXPECT_EQ(nullptr, k.mpSaveData) << "leaving the recovery drops the save";
    }
}

TEST_F(GoalieBallPlayTest, ASaveMarkedToMissWaitsElevenHundredthsLongerAndStartsFromTheBeginning)
{
    Goalie& k = Home();
    Loose(-12.0f, 0.0f, -20.0f, 0.0f, 1.0f);
    float wait[2] = {};
    for (int miss = 0; miss < 2; ++miss) {
        k.InitActionMove();
        k.mpSaveData = GoalieSave::FindBestSave(k.mBlendInfo, V(0.35f, 0.0f, 0.9f), 1.0f, true, 0xFFFF, false);
        ASSERT_NE(nullptr, k.mpSaveData);
        k.mBlendInfo.mfMilestoneTime[SAVE_MILESTONE_CONTACT] = -1.0f; // the wait is 1 s with no crossing known
        k.mbShouldMiss = miss == 1;
        k.InitActionSTSSetup();
        ASSERT_EQ(GOALIEACTION_STS_SETUP, k.mGoalieActionState);
        wait[miss] = k.mfWaitTime;
        k.mfWaitTime = -0.05f;
        k.mBlendInfo.mfMilestoneTime[SAVE_MILESTONE_TAKEOFF] = 0.2f;
        k.InitActionSTS();
        EXPECT_EQ(GOALIEACTION_STS, k.mGoalieActionState);
        EXPECT_FLOAT_EQ(miss == 1 ? 0.0f : -0.05f, k.mfWaitTime);
    }
    EXPECT_NEAR(0.11f, wait[1] - wait[0], 1e-5f);
}

TEST_F(GoalieBallPlayTest, ABlastCarriesTheKeeperOneMetreBehindTheLineAndInsideThePosts)
{
    const float savedWidth = cNet::m_fNetWidth;
    cNet::m_fNetWidth = 4.0f; // the posts at +-2: the keeper ends within +-0.7
    Goalie& k = Home();
    const float x = -(std::fabs(cField::GetGoalLineX(1u)) + 1.0f);
    const struct {
        float ky, bx, by;
        float y;
    } cases[] = {
        {0.5f, -12.0f, 2.0f, 0.5f + (x + 19.6f) * (0.5f - 2.0f) / (-19.6f + 12.0f)},
        {0.3f, -19.6f, 4.0f, 0.3f}, // the ball level with the keeper: its own y
        {0.0f, -18.0f, -6.0f, 0.7f},
        {0.0f, -18.0f, 6.0f, -0.7f},
    };
    for (const auto& c : cases) {
        k.InitActionMove();
        k.m_v3Position = V(-19.6f, c.ky);
        Loose(c.bx, c.by, -20.0f, 0.0f, 1.0f);
        k.mpSaveData = GoalieSave::GetRandomSTSMissData(true);
        ASSERT_NE(nullptr, k.mpSaveData);
        ASSERT_EQ(SAVE_TYPE_STS_BLAST, k.mpSaveData->muSaveType);
        k.mpShooter = nullptr;
        k.mfWaitTime = 0.0f;
        k.InitActionSTS();
        EXPECT_FLOAT_EQ(x, k.mv3NavTarget.x);
        EXPECT_NEAR(c.y, k.mv3NavTarget.y, 1e-4f) << c.bx << "," << c.by;
        EXPECT_EQ(0.0f, k.mv3NavTarget.z);
    }
    cNet::m_fNetWidth = savedWidth;
}

TEST_F(GoalieBallPlayTest, ThePounceReachesAsFarAsTheTrapClipPlusThePounceRange)
{
    const float reach = LooseBallAnims::mTrapBallInfo.mfPickupDistance;
    EXPECT_NEAR(0.8f, reach, 1e-5f);
    const float range = reach + static_cast<GoalieTweaks*>(Home().m_pTweaks)->fPounceRange;
    for (const float off : {-0.05f, 0.05f}) {
        MatchBuilder(mMatch).At(1, 0, -19.6f + range + off, 0.0f);
        F(1, 0).PickupBall(g_pBall);
        g_pBall->m_v3Position = F(1, 0).m_v3Position;
        EXPECT_EQ(off < 0.0f, Home().IsWithinPounceRange()) << off;
        F(1, 0).ReleaseBall();
    }
    Home().InitActionPursueBallCarrier();
    EXPECT_EQ(&LooseBallAnims::mTrapBallInfo, Home().mpLooseBallInfo);
}

// The charge at an opponent winding up a shoot-to-score on the generated clip (140 keys, its deadline trigger at
// key 100, the strike at 102): within the close distance plus the charge's reach it always goes while the charge
// can land before the deadline; up to the maximum distance plus the reach only when the per-step chance grants it;
// never farther, and never once the deadline is too near. The wait times the contact to the strike.
TEST_F(GoalieBallPlayTest, TheKeeperChargesAShootToScoreShooterInReachWhileTheChargeCanLandInTime)
{
    Goalie& k = Home();
    auto* tw = static_cast<GoalieTweaks*>(k.m_pTweaks);
    struct Interpreter { // outlives the shooter's clips
        Interpreter() { CreateAnimScriptInterp(false); }
        ~Interpreter() { DestroyAnimScriptInterp(); }
    } interpreter;
    AnimatedFielder a(0, 1, FESSEL);
    cFielder& s = *a.fielder;
    // The class set's triggers on the shooter's clips, as the match's templates install them.
    std::vector<u8> triggers;
    std::string error;
    ASSERT_TRUE(BuildClassSetFile(g_aCharacterTemplateInfo[FESSEL].szTriggerFilename, &triggers, &error)) << error;
    ASSERT_TRUE(g_pAnimScriptInterp->SetupAnimationTriggers(
        BinaryTriggerFile(triggers.data(), static_cast<u32>(triggers.size()), "fessel.trg"),
        a.clips.GetSAnimInventory()));
    s.m_pTeam = g_pTeams[1];
    MatchBuilder(mMatch).Clear();
    s.SetPosition(V(-12.0f, 0.0f));
    s.PickupBall(g_pBall);
    s.PlayAnim(ANIM_SHOOT_TO_SCORE, true, 0.0f, true, false);
    s.SetAction(ACTION_SHOOT_TO_SCORE);
    ASSERT_NE(nullptr, s.m_pCurrentAnimController);
    const float clip = static_cast<float>(s.m_pCurrentAnimController->GetSAnim()->GetNumKeys()) / 30.0f;
    const float deadline = clip * GetCurrentAnimTriggerTime(&s, 0x85181B83u, 0);
    const float strike = clip * GetCurrentAnimTriggerTime(&s, 0x2C8DABFAu, 0);
    ASSERT_GT(deadline, 0.0f);
    ASSERT_GT(strike, deadline);
    const LooseBallInfo& charge = LooseBallAnims::mAttackSTSInfo;
    const float lands = charge.ContactSeconds();
    ASSERT_GT(lands, 0.0f);
    const float close = tw->fSTSAttackCloseDistance + charge.mfPickupDistance;
    const float most = tw->fSTSAttackMaxDistance + charge.mfPickupDistance;
    const float lastStart = deadline - lands; // the shooter's clip time by which the charge must start
    const struct {
        float distance, now, chance;
        bool want;
    } cases[] = {
        {close - 0.05f, 1.0f, 0.0f, true},          {close + 0.05f, 1.0f, 0.0f, false},
        {close + 0.05f, 1.0f, 1.0f, true},          {most - 0.05f, 1.0f, 1.0f, true},
        {most + 0.05f, 1.0f, 1.0f, false},          {close - 0.05f, lastStart - 0.02f, 0.0f, true},
        {close - 0.05f, lastStart + 0.02f, 1.0f, false},
    };
    const float savedChance = tw->fSTSAttackChancePerFrame;
    for (const auto& c : cases) {
        k.InitActionMove();
        k.m_v3Position = V(s.m_v3Position.x - c.distance, 0.0f);
        s.m_pCurrentAnimController->SetTime(c.now / clip);
        tw->fSTSAttackChancePerFrame = c.chance;
        EXPECT_EQ(c.want, k.CheckForSTSAttack()) << c.distance << " m at " << c.now << " s, chance " << c.chance;
        if (!c.want) {
            EXPECT_EQ(GOALIEACTION_MOVE, k.mGoalieActionState);
            continue;
        }
        EXPECT_EQ(GOALIEACTION_STS_ATTACK_SETUP, k.mGoalieActionState);
        EXPECT_EQ(&charge, k.mpLooseBallInfo);
        EXPECT_NEAR(strike - c.now - lands, k.mfWaitTime, 1e-3f) << "the contact comes with the strike";
        EXPECT_NEAR(std::max(k.mfWaitTime, 0.25f), k.mfTargetTime, 1e-6f);
    }
    // Between the two distances the built-in chance per step: seldom, but it comes.
    tw->fSTSAttackChancePerFrame = savedChance;
    int charges = 0;
    for (int step = 0; step < 1000; ++step) {
        k.InitActionMove();
        k.m_v3Position = V(s.m_v3Position.x - 0.5f * (close + most), 0.0f);
        s.m_pCurrentAnimController->SetTime(1.0f / clip);
        charges += k.CheckForSTSAttack() ? 1 : 0;
    }
    EXPECT_GE(charges, 3) << "chance per step " << savedChance;
    EXPECT_LE(charges, 30);
    k.InitActionMove();
    s.ReleaseBall();
}

// A super shot is flown into the keeper's goal reaction: from near the goal line out wide (or, at a keeper standing
// beside its post, as if from its own line) the first reaction at its save point; otherwise a drawn reaction, at
// its save point when that lies within 3 m of where the ball crosses the keeper's plane, else the keeper spins and
// the ball keeps its aim.
TEST_F(GoalieBallPlayTest, ASuperShotIsFlownIntoTheKeepersGoalReaction)
{
    Goalie& k = Home();
    cFielder& s = F(1, 0);
    auto* ft = static_cast<FielderTweaks*>(s.m_pTweaks);
    ft->fShotMinSpeed = 18.0f;
    ft->fShotMaxSpeed = 27.0f;
    s.meS2SResult = S2S_SUPER_SHOT;
    const SaveData* first = GoalieSave::GetRandomSTSMissData(true);
    ASSERT_NE(nullptr, first);
    const float side = std::fabs(cField::GetSidelineY(0u));
    const struct {
        float x, y;   // the shooter
        float keeperY;
        bool firstReaction;
        bool spin; // the ball meets the keeper's plane within 0.1 s
        const char* what;
    } cases[] = {
        {-18.0f, 0.8f * side, 0.0f, true, false, "near the line out wide"},
        {-9.6f, 2.0f, 0.5f * cNet::m_fNetWidth, true, false, "a keeper beside its post"},
        {-9.6f, 2.0f, 0.0f, false, false, "the same shot at a keeper in the middle"},
        {-9.6f, 0.0f, 0.0f, false, false, "straight out"},
        {-18.3f, 0.0f, 0.0f, false, true, "from under the keeper's nose"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 8; ++i) {
            k.InitActionMove();
            k.m_v3Position = V(-19.6f, c.keeperY);
            k.m_aActualFacingDirection = 0;
            MatchBuilder(mMatch).At(1, 0, c.x, c.y);
            s.m_aActualFacingDirection = 0x8000;
            Loose(c.x - 0.3f, c.y, 0.0f, 0.0f, 0.18f);
            s.PickupBall(g_pBall);
            zkVector3 velocity = {};
            zkVector3 target = {};
            s.CalcShootToScoreShot(velocity, target);
            const SaveData* plan = k.mpSaveData;
            ASSERT_NE(nullptr, plan);
            if (c.firstReaction) {
                EXPECT_EQ(first, plan);
            }
            zkVector3 m = {};
            GetWorldPoint(m, plan->mv3SavePos, k.m_v3Position, k.m_aActualFacingDirection);
            EXPECT_EQ(c.spin, plan->muSaveType == SAVE_TYPE_STS_SPIN) << std::hex << plan->muSaveType;
            if (c.spin) {
                EXPECT_GT(std::fabs(target.x - m.x) + std::fabs(target.y - m.y), 1e-3f) << "the aim kept";
                continue;
            }
            EXPECT_NEAR(m.x, target.x, 1e-4f);
            EXPECT_NEAR(m.y, target.y, 1e-4f);
            EXPECT_NEAR(m.z, target.z, 1e-4f);
            if (!c.firstReaction) {
                const zkVector3 q = k.mv3TargetPosition;
                EXPECT_LE((q.x - m.x) * (q.x - m.x) + (q.y - m.y) * (q.y - m.y) + (q.z - m.z) * (q.z - m.z), 9.0f);
            }
        }
    }
    s.ReleaseBall();
}
