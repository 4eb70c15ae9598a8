// A fielder's searches, reported per call: the shot's aim point and speed (ShotTarget), and the receive search
// along 5 s of the ball's predicted path, the prediction already made (ReceiveSearch5s) or made by the search itself
// (ReceiveSearch5sCold).
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/physics/PhysicsAIBall.h"
#include "global/src/physics/PhysicsFakeBall.h"
#include "global/src/physics/PhysicsLoader.h"
#include "tests/global/src/ai/TestTeams.h"

#include <benchmark/benchmark.h>

namespace {

constexpr LooseBallContactAnimInfo kRunTrap = {0, 7.0f, 0xE000, 0x2000};

// The match world with its ball and prediction, the two teams, a shooter 12 m out facing the keeper and a receiver
// in midfield.
class SearchScene {
public:
    SearchScene()
    {
        ThePhysicsLoader.StartLoad(nullptr);
        g_pGame = &mGame;
        CreateTestTeams();
        CreateBall();
        FakeBallWorld::Init(g_pBall);
        const float L = cField::GetGoalLineX(1u);
        g_pTeams[1]->m_pNet->m_v3NetLocation = {{{L, 0.0f, 0.0f}}};
        for (cFielder* f : {&mShooter, &mReceiver}) {
            f->m_eClassType = FIELDER;
            f->m_pTeam = g_pTeams[0];
            auto* tweaks = new FielderTweaks("bench.ini"); // the player owns its tuning
            tweaks->fShotMinSpeed = 18.0f;
            tweaks->fShotMaxSpeed = 27.0f;
            f->m_pTweaks = tweaks;
        }
        mKeeper.m_eClassType = GOALIE;
        mKeeper.m_pTeam = g_pTeams[1];
        mKeeper.m_v3Position = {{{L - 1.0f, 0.5f, 0.0f}}};
        g_pTeams[1]->m_pPlayers[4] = &mKeeper;
        mShooter.m_v3Position = {{{L - 12.0f, 2.0f, 0.0f}}};
        mReceiver.m_v3Position = {{{0.0f, 0.0f, 0.0f}}};
        mReceiver.m_bHasBeenUpdated = true;
    }
    ~SearchScene()
    {
        g_pTeams[1]->m_pPlayers[4] = nullptr;
        FakeBallWorld::Destroy();
        DestroyBall();
        DestroyTestTeams();
        ThePhysicsLoader.DestroyPhysics();
        g_pGame = nullptr;
    }
    // A pass rolling up the field from 10 m behind the receiver, aimed far beyond it: the search walks its 5 s.
    void Pass()
    {
        const zkVector3 p = {{{-10.0f, 0.0f, 0.18f}}};
        const zkVector3 v = {{{14.0f, 0.0f, 0.0f}}};
        g_pBall->m_pPhysicsBall->SetPosition(p, WORLD_COORDINATES);
        g_pBall->m_pPhysicsBall->SetLinearVelocity(v);
        g_pBall->m_pPhysicsBall->SetAngularVelocity({{{0.0f, 14.0f / 0.18f, 0.0f}}});
        g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = p;
        g_pBall->m_v3Velocity = v;
        FakeBallWorld::InvalidateBallCache();
    }
    bool Search()
    {
        zkVector3 start = {};
        zkVector3 ball = {};
        float startTime = 0.0f;
        float ballTime = 0.0f;
        const zkVector3 farAhead = {{{200.0f, 0.0f, 0.0f}}};
        return mReceiver.DoLooseBallContactFromRun2(start, startTime, ball, ballTime, &kRunTrap, farAhead);
    }

    cGame mGame;
    cFielder mShooter;
    cFielder mReceiver;
    Goalie mKeeper;
};

void ShotTarget(benchmark::State& state)
{
    SearchScene scene;
    g_pBall->m_v3Position = scene.mShooter.m_v3Position;
    float aim = -1.0f;
    for (auto _ : state) {
        scene.mShooter.m_pShotMeter->mfSShotAimValue = aim; // each post in turn, and the keeper's choice
        aim = aim > 0.5f ? -1.0f : aim + 1.0f;
        zkVector3 target = {};
        float speed = 0.0f;
        scene.mShooter.DoFindBestShotTarget(target, speed, false);
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(ShotTarget)->Unit(benchmark::kMicrosecond);

void ReceiveSearch5s(benchmark::State& state)
{
    SearchScene scene;
    scene.Pass();
    scene.Search(); // the prediction for the 5 s
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.Search());
}
BENCHMARK(ReceiveSearch5s)->Unit(benchmark::kMicrosecond);

void ReceiveSearch5sCold(benchmark::State& state)
{
    SearchScene scene;
    scene.Pass();
    for (auto _ : state) {
        FakeBallWorld::InvalidateBallCache();
        benchmark::DoNotOptimize(scene.Search());
    }
}
BENCHMARK(ReceiveSearch5sCold)->Unit(benchmark::kMicrosecond);

} // namespace
