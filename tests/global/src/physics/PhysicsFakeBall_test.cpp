// The ball-prediction world: the cache's life, the queries' answers and codes, the path walk, agreement with the
// real ball and independence of the match world from the predictions.
#include "global/src/physics/PhysicsFakeBall.h"

#include "engine/global/src/physics/CollisionSpace.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cPlayer.h"
#include "tests/global/src/physics/BallTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class FakeBallWorldTest : public BallTestWorld {
protected:
    static u32 CacheCount() { return FakeBallWorld::mBallCacheList.Count(); }
    static float FirstTime() { return FakeBallWorld::mBallCacheList.GetStart()->entry->mfTime; }
    static float Now() { return MatchClock::mSimulationTime; }
    // Private-world steps taken by `query`.
    template <typename Query>
    static u32 StepsOf(Query query)
    {
        const u32 before = FakeBallWorld::msPredictionSteps;
        query();
        return FakeBallWorld::msPredictionSteps - before;
    }
};

float Distance(const zkVector3& a, const zkVector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

TEST_F(FakeBallWorldTest, InitBuildsAPrivateWorldWithTheGroundOnly)
{
    FakeBallWorld* w = FakeBallWorld::mpPredictWorld;
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(g_pBall, w->mpBall);
    EXPECT_NE(g_PhysicsWorld, w->mpPhysicsWorld);
    EXPECT_EQ(16, w->mpPhysicsBall->GetObjectType());
    EXPECT_EQ(0.18f, w->mpPhysicsBall->GetRadius());
    EXPECT_EQ(2, dSpaceGetNumGeoms(w->mpCollisionSpace->m_Space));
    EXPECT_EQ(-1.0f, FakeBallWorld::mfLastCacheTime);
    // A second Init keeps the world.
    FakeBallWorld::Init(g_pBall);
    EXPECT_EQ(w, FakeBallWorld::mpPredictWorld);
}

TEST_F(FakeBallWorldTest, AHeldBallAnswersWithTheCarrierAndLeavesTheCache)
{
    Place(V3(0, 0, 1), V3(10, 0, 5));
    zkVector3 P, V;
    ASSERT_TRUE(FakeBallWorld::GetPredictedBallPosition(0.2f, P, V));
    const u32 cached = CacheCount();
    cPlayer carrier;
    carrier.m_v3Velocity = V3(1, 2, 0);
    g_pBall->m_pOwner = &carrier;
    g_pBall->m_v3Position = V3(3, 4, 0.5f);
    EXPECT_FALSE(FakeBallWorld::GetPredictedBallPosition(0.5f, P, V));
    EXPECT_EQ(3.0f, P.x);
    EXPECT_EQ(2.0f, V.y);
    EXPECT_EQ(cached, CacheCount());
    // The searches report the held ball with their own codes.
    const zkVector4 plane = {{{-1, 0, 0, -20}}};
    EXPECT_EQ(-1.5f, FakeBallWorld::GetPredictedPosAtDistance(5.0f, P, V));
    EXPECT_EQ(-2.5f, FakeBallWorld::GetPredictedPlaneIntersectTime(plane, P, V));
    EXPECT_EQ(-2.0f, FakeBallWorld::GetPredictedHeightLimitTime(0.2f, 0.0f, P, V, false));
    EXPECT_EQ(cached, CacheCount());
    g_pBall->m_pOwner = nullptr;
}

TEST_F(FakeBallWorldTest, QueriesInOneStepReuseTheCache)
{
    Place(V3(0, 0, 1), V3(10, 0, 5));
    zkVector3 P, V;
    // About 25 steps (cache times are sums of steps, so the last may be needed to pass now + 0.5 exactly).
    const u32 filled = StepsOf([&] { EXPECT_TRUE(FakeBallWorld::GetPredictedBallPosition(0.5f, P, V)); });
    EXPECT_GE(filled, 25u);
    EXPECT_LE(filled, 26u);
    EXPECT_EQ(filled + 1, CacheCount()); // the state at now and one per step
    EXPECT_EQ(Now(), FirstTime());
    zkVector3 at03;
    EXPECT_EQ(0u, StepsOf([&] { EXPECT_TRUE(FakeBallWorld::GetPredictedBallPosition(0.3f, at03, V)); }));
    EXPECT_NEAR(3.0f, at03.x, 0.05f);
    // Between entries the state is interpolated.
    zkVector3 a, b, mid;
    FakeBallWorld::GetPredictedBallPosition(0.30f, a, V);
    FakeBallWorld::GetPredictedBallPosition(0.32f, b, V);
    FakeBallWorld::GetPredictedBallPosition(0.31f, mid, V);
    EXPECT_NEAR(0.5f * (a.z + b.z), mid.z, 1e-3f);
    // Invalidation forgets it all; the next query copies the real ball again, starting at now.
    FakeBallWorld::InvalidateBallCache();
    EXPECT_EQ(0u, CacheCount());
    EXPECT_EQ(-1.0f, FakeBallWorld::mfLastCacheTime);
    EXPECT_EQ(0u, StepsOf([&] { FakeBallWorld::GetPredictedBallPosition(0.0f, P, V); }));
    EXPECT_EQ(1u, CacheCount());
    EXPECT_EQ(Now(), FirstTime());
    EXPECT_EQ(1.0f, P.z);
}

TEST_F(FakeBallWorldTest, TheCacheFollowsTheRealBallAndDropsWhenItLeavesThePath)
{
    Place(V3(-10, 0, 1), V3(10, 0, 5));
    zkVector3 P, V;
    FakeBallWorld::GetPredictedBallPosition(1.0f, P, V);
    for (int i = 0; i < 10; ++i)
        Step();
    // Ten steps later about ten more steps reach the same horizon, and the past is gone.
    const u32 extended = StepsOf([&] { FakeBallWorld::GetPredictedBallPosition(1.0f, P, V); });
    EXPECT_GE(extended, 10u);
    EXPECT_LE(extended, 11u);
    EXPECT_EQ(Now(), FirstTime());
    // A ball moved off its path (a touch that did not invalidate) is noticed by the position check: refilled.
    mpBody->SetPosition(V3(0, 5, 1), WORLD_COORDINATES);
    Step();
    EXPECT_GE(StepsOf([&] { FakeBallWorld::GetPredictedBallPosition(1.0f, P, V); }), 50u);
    EXPECT_EQ(Now(), FirstTime());
}

TEST_F(FakeBallWorldTest, CacheTimesStayExactlyNowOverTenThousandSteps)
{
    Place(V3(0, 0, 0.18f), V3(0, 0, 0));
    zkVector3 P, V;
    FakeBallWorld::GetPredictedBallPosition(0.1f, P, V);
    for (int i = 0; i < 10000; ++i) {
        MatchClock::mSimulationTime += MatchClock::GetPhysicsUpdateTick();
        // Never refilled (five steps or more): the cache's next entry is now, exactly.
        ASSERT_LE(StepsOf([&] { ASSERT_TRUE(FakeBallWorld::GetPredictedBallPosition(0.1f, P, V)); }), 2u) << i;
        ASSERT_EQ(Now(), FirstTime()) << i;
    }
    EXPECT_LE(CacheCount(), 7u);
}

TEST_F(FakeBallWorldTest, FarOrNonFiniteTimesStopAtTheHorizon)
{
    Place(V3(0, 0, 1), V3(10, 0, 5));
    zkVector3 P, V;
    const float times[] = {100.0f, 1e30f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (float t : times) {
        EXPECT_FALSE(FakeBallWorld::GetPredictedBallPosition(t, P, V)) << t;
        EXPECT_LE(CacheCount(), 302u) << t; // 6 s of steps, one more for the sums' rounding
        EXPECT_EQ(FakeBallWorld::mBallCacheList.m_Head->entry->mv3Position.x, P.x) << t;
    }
    EXPECT_TRUE(FakeBallWorld::GetPredictedBallPosition(6.0f, P, V));
}

TEST_F(FakeBallWorldTest, ANonFiniteRealBallIsNotPredicted)
{
    Place(V3(0, 0, 1), V3(10, 0, 5));
    mpBody->SetLinearVelocity(V3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    zkVector3 P, V;
    EXPECT_FALSE(FakeBallWorld::GetPredictedBallPosition(0.5f, P, V));
    EXPECT_EQ(0u, CacheCount());
    EXPECT_EQ(-1.0f, FakeBallWorld::mfLastCacheTime);
    EXPECT_EQ(-1.5f, FakeBallWorld::GetPredictedPosAtDistance(1.0f, P, V));
}

TEST_F(FakeBallWorldTest, PlaneCrossingTimesAndCodes)
{
    const zkVector4 plane = {{{-1, 0, 0, -20}}}; // x = 20, the field at x < 20
    const float r = 0.18f;
    const struct {
        const char* mpWhat;
        zkVector3 mFrom, mVelocity;
        float mLow, mHigh;
    } cases[] = {
        {"rolling toward it", V3(10, 0, r), V3(20, 0, 0), 0.5f, 0.6f},
        {"rolling away", V3(10, 0, r), V3(-20, 0, 0), -2.0f, -2.0f},
        {"already behind", V3(21, 0, r), V3(-20, 0, 0), -1.0f, -1.0f},
        // It stops short; after its rolling resistance ends it still creeps (drag only), so the answer may be
        // the horizon's.
        {"rolling slowly toward it", V3(10, 0, r), V3(5, 0, 0), -5.0f, -3.0f},
    };
    for (const auto& c : cases) {
        Place(c.mFrom, c.mVelocity);
        zkVector3 P = {}, V = {};
        const float t = FakeBallWorld::GetPredictedPlaneIntersectTime(plane, P, V);
        EXPECT_GE(t, c.mLow) << c.mpWhat;
        EXPECT_LE(t, c.mHigh) << c.mpWhat;
        if (t > 0.0f) {
            EXPECT_NEAR(20.0f, P.x, 1e-3f) << c.mpWhat;
            EXPECT_GT(V.x, 10.0f) << c.mpWhat;
        }
        if (t <= -3.0f) {
            EXPECT_LT(P.x, 20.0f) << c.mpWhat;
        }
    }
}

TEST_F(FakeBallWorldTest, DistanceTimesAndCodes)
{
    zkVector3 P, V;
    Place(V3(0, 0, 0.18f), V3(0, 0, 0));
    EXPECT_EQ(-1.0f, FakeBallWorld::GetPredictedPosAtDistance(5.0f, P, V));
    EXPECT_EQ(0.0f, V.x);

    Place(V3(-10, 0, 0.18f), V3(10, 0, 0));
    const float t = FakeBallWorld::GetPredictedPosAtDistance(5.0f, P, V);
    EXPECT_GT(t, 0.5f); // 10 m/s, slowed at first by the grip that starts the ball rolling
    EXPECT_LT(t, 0.8f);
    EXPECT_NEAR(5.0f, Distance(P, V3(-10, 0, 0.18f)), 1e-3f);
    // A rolling ball stops short of 50 m.
    const float stops = FakeBallWorld::GetPredictedPosAtDistance(50.0f, P, V);
    EXPECT_TRUE(stops == -2.0f || stops == -3.0f) << stops;

    // Dropped from high up it keeps moving away for longer than the horizon: the newest state.
    Place(V3(0, 0, 500), V3(0, 0, -1));
    EXPECT_EQ(-4.0f, FakeBallWorld::GetPredictedPosAtDistance(1000.0f, P, V));
    EXPECT_GE(FakeBallWorld::mfLastCacheTime, Now() + 6.0f);
    EXPECT_LT(FakeBallWorld::mfLastCacheTime, Now() + 6.0f + MatchClock::GetPhysicsUpdateTick());
    EXPECT_EQ(FakeBallWorld::mBallCacheList.m_Head->entry->mv3Position.z, P.z);
    EXPECT_LT(P.z, 400.0f);
}

TEST_F(FakeBallWorldTest, HeightLimitOfALob)
{
    zkVector3 P, V;
    Place(V3(0, 0, 0.18f), V3(0, 0, 0));
    EXPECT_EQ(0.25f, FakeBallWorld::GetPredictedHeightLimitTime(1.0f, 0.25f, P, V, true));

    Place(V3(0, 0, 0.5f), V3(5, 0, 8));
    // Low enough at the minimum time, going up or not.
    EXPECT_EQ(0.0f, FakeBallWorld::GetPredictedHeightLimitTime(1.0f, 0.0f, P, V, false));
    // Coming down only: the first predicted state at or below 1 m after the top.
    const float t = FakeBallWorld::GetPredictedHeightLimitTime(1.0f, 0.0f, P, V, true);
    EXPECT_GT(t, 0.9f);
    EXPECT_LT(t, 1.1f);
    EXPECT_LE(P.z, 1.0f);
    EXPECT_LE(V.z, 0.0f);
    zkVector3 before, v;
    FakeBallWorld::GetPredictedBallPosition(t - 0.02f, before, v);
    EXPECT_GT(before.z, 1.0f);
    // A height it never comes down to before bouncing: the bounce is the answer.
    const float bounce = FakeBallWorld::GetPredictedHeightLimitTime(0.05f, 0.1f, P, V, false);
    EXPECT_GT(bounce, t);
    EXPECT_GT(V.z, 0.0f);
}

TEST_F(FakeBallWorldTest, ThePathWalkGoesStepByStepBeyondTheCache)
{
    Place(V3(0, 0, 1), V3(10, 0, 5));
    zkVector3 P, V;
    FakeBallWorld::GetPredictedBallPosition(0.1f, P, V); // about five steps cached
    const u32 cached = CacheCount();
    FakeBallWorld::ResetBallIterator();
    std::vector<zkVector3> walked(12);
    for (zkVector3& at : walked)
        FakeBallWorld::GetNextBallPosition(at);
    // The walk used the cached steps, then added one step per call.
    EXPECT_EQ(13u, CacheCount());
    EXPECT_LT(cached, 13u);
    for (int k = 1; k <= 12; ++k) {
        zkVector3 want;
        FakeBallWorld::GetPredictedBallPosition(0.02f * static_cast<float>(k), want, V);
        EXPECT_NEAR(want.x, walked[k - 1].x, 1e-3f) << k;
        EXPECT_NEAR(want.z, walked[k - 1].z, 1e-3f) << k;
    }
}

TEST_F(FakeBallWorldTest, APredictedCurvingShotFollowsTheRealBallForTwoSeconds)
{
    Place(V3(-10, -2, 0.5f), V3(12, 2, 6), V3(2, -3, 6));
    mpBody->m_bUseMagnusEffect = true;
    mpBody->SetUseAngularVelocity(true);
    std::vector<zkVector3> predicted;
    for (int k = 0; k <= 100; ++k) {
        zkVector3 P, V;
        ASSERT_TRUE(FakeBallWorld::GetPredictedBallPosition(0.02f * static_cast<float>(k), P, V));
        predicted.push_back(P);
    }
    float worst = 0.0f;
    for (int k = 1; k <= 100; ++k) {
        Step();
        worst = std::max(worst, Distance(predicted[k], g_pBall->m_v3Position));
    }
    EXPECT_LT(worst, 0.05f);
    // It met nothing but the ground on its way, and curved.
    EXPECT_EQ(0, g_pBall->m_bBallPathChangeCount);
    EXPECT_GT(predicted[50].y - (-2.0f + 2.0f * (50 * 0.02f)), 0.5f);
}

namespace {

// Positions of a shot in a fresh match world over 100 steps, with or without predictions asked every step.
std::vector<zkVector3> ShotPath(bool predict)
{
    cNet::SetNetDimensions(2.0f, 1.5f, 0.06f, 0.0f);
    ThePhysicsLoader.StartLoad(nullptr);
    CreateBall();
    PhysicsAIBall* body = g_pBall->m_pPhysicsBall;
    FakeBallWorld::Init(g_pBall);
    body->SetPosition(V3(-5, 2, 0.3f), WORLD_COORDINATES);
    body->SetLinearVelocity(V3(20, 6, 9));
    body->SetAngularVelocity(V3(0, 0, 30));
    body->m_bUseMagnusEffect = true;
    g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = V3(-5, 2, 0.3f);
    std::vector<zkVector3> path;
    const zkVector4 plane = {{{-1, 0, 0, -20}}};
    for (int i = 0; i < 100; ++i) {
        MatchClock::mSimulationTime += MatchClock::GetPhysicsUpdateTick();
        if (predict) {
            zkVector3 P, V;
            FakeBallWorld::GetPredictedBallPosition(1.0f, P, V);
            FakeBallWorld::GetPredictedPlaneIntersectTime(plane, P, V);
            if (i % 10 == 0)
                FakeBallWorld::InvalidateBallCache();
        }
        PhysicsUpdate(g_PhysicsWorld, MatchClock::GetPhysicsUpdateTick());
        g_pBall->m_v3PrevPosition = g_pBall->m_v3Position;
        body->GetPosition(&g_pBall->m_v3Position);
        body->GetLinearVelocity(&g_pBall->m_v3Velocity);
        path.push_back(g_pBall->m_v3Position);
    }
    FakeBallWorld::Destroy();
    DestroyBall();
    ThePhysicsLoader.DestroyPhysics();
    return path;
}

} // namespace

TEST(FakeBallWorld, PredictionsNeverChangeTheMatchWorld)
{
    MatchClock::mSimulationTime = 50.0f;
    const std::vector<zkVector3> plain = ShotPath(false);
    MatchClock::mSimulationTime = 50.0f;
    const std::vector<zkVector3> asked = ShotPath(true);
    MatchClock::mSimulationTime = 0.0f;
    ASSERT_EQ(plain.size(), asked.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(plain[i].x, asked[i].x) << i;
        ASSERT_EQ(plain[i].y, asked[i].y) << i;
        ASSERT_EQ(plain[i].z, asked[i].z) << i;
    }
}
