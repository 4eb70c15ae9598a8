// Ball prediction cost: a cold 6 s prediction (copy the ball, 300 private steps) and the warm queries an AI step
// asks of a cache kept from the previous step. Both are reported as how many fit in one 20 ms frame.
#include "global/src/ai/cBall.h"
#include "global/src/ai/cTeam.h"
#include "global/src/main/FixedUpdateTask.h"
#include "global/src/physics/PhysicsAIBall.h"
#include "global/src/physics/PhysicsFakeBall.h"
#include "global/src/physics/PhysicsLoader.h"
#include "global/src/physics/PhysicsNet.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kFrame = 0.02; // seconds

// The match world with a ball in flight and the prediction world, for one benchmark.
class BallScene {
public:
    BallScene()
    {
        cNet::SetNetDimensions(2.0f, 1.5f, 0.06f, 0.0f);
        PhysicsNet::sfPhysicsNetWidth = 2.0f;
        PhysicsNet::sfPhysicsNetHeight = 1.5f;
        PhysicsNet::sfPhysicsNetDepth = 1.0f;
        ThePhysicsLoader.StartLoad(nullptr);
        CreateBall();
        mpBody = g_pBall->m_pPhysicsBall;
        FakeBallWorld::Init(g_pBall);
        MatchClock::mSimulationTime = 10.0f;
    }
    ~BallScene()
    {
        FakeBallWorld::Destroy();
        DestroyBall();
        ThePhysicsLoader.DestroyPhysics();
    }
    // A curving lob from midfield.
    void Kick()
    {
        const zkVector3 p = {{{-8.0f, -2.0f, 0.5f}}};
        const zkVector3 v = {{{12.0f, 2.0f, 8.0f}}};
        mpBody->SetPosition(p, WORLD_COORDINATES);
        mpBody->SetLinearVelocity(v);
        mpBody->SetAngularVelocity({{{0.0f, 0.0f, 6.0f}}});
        mpBody->m_bUseMagnusEffect = true;
        g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = p;
        g_pBall->m_v3Velocity = v;
        FakeBallWorld::InvalidateBallCache();
    }
    // One fixed step of the match for the ball.
    void Step()
    {
        MatchClock::mSimulationTime += MatchClock::GetPhysicsUpdateTick();
        PhysicsUpdate(g_PhysicsWorld, MatchClock::GetPhysicsUpdateTick());
        g_pBall->m_v3PrevPosition = g_pBall->m_v3Position;
        mpBody->GetPosition(&g_pBall->m_v3Position);
        mpBody->GetLinearVelocity(&g_pBall->m_v3Velocity);
    }

    PhysicsAIBall* mpBody = nullptr;
};

void BM_BallPredictionCold6s(benchmark::State& state)
{
    BallScene scene;
    scene.Kick();
    zkVector3 P, V;
    for (auto _ : state) {
        FakeBallWorld::InvalidateBallCache();
        benchmark::DoNotOptimize(FakeBallWorld::GetPredictedBallPosition(6.0f, P, V));
    }
    state.counters["per 20 ms frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BallPredictionCold6s);

// The queries of one AI step on a cache kept from the step before: the goalkeeper's plane and height questions,
// a position 0.5 s ahead, the shot's distance question and a fielder's 25-step path walk.
void BM_BallPredictionWarmStep(benchmark::State& state)
{
    BallScene scene;
    scene.Kick();
    const zkVector4 goalPlane = {{{-1.0f, 0.0f, 0.0f, -20.0f}}};
    zkVector3 P, V;
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (++steps % 100 == 0)
            scene.Kick(); // a new kick now and then, whose first queries fill the cache again
        scene.Step();
        state.ResumeTiming();
        benchmark::DoNotOptimize(FakeBallWorld::GetPredictedPlaneIntersectTime(goalPlane, P, V));
        benchmark::DoNotOptimize(FakeBallWorld::GetPredictedHeightLimitTime(1.0f, 0.1f, P, V, true));
        benchmark::DoNotOptimize(FakeBallWorld::GetPredictedBallPosition(0.5f, P, V));
        benchmark::DoNotOptimize(FakeBallWorld::GetPredictedPosAtDistance(5.0f, P, V));
        FakeBallWorld::ResetBallIterator();
        for (int i = 0; i < 25; ++i)
            FakeBallWorld::GetNextBallPosition(P);
        benchmark::DoNotOptimize(P);
    }
    state.counters["per 20 ms frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BallPredictionWarmStep);

} // namespace
