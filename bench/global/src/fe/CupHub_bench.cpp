// The cup hub on the default disc: building the hub of an eight-team league cup whose round just ended (the
// scene table's handler, the package read and relocated, the table, strip and ticker bound), and one frame of its
// replay (the counting of the table's numbers, then the rows' movement).
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/cup/CupHubScene.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "platform/dvd/DVD.h"

#include <benchmark/benchmark.h>

namespace {

const eTeamID kLineUp[8] = {TEAM_VESSA,  TEAM_BRUMM,   TEAM_TANDRO, TEAM_ZIBBO,
                            TEAM_QUELLA, TEAM_SKELVIN, TEAM_GORRIK, TEAM_JORVEL};
const eSidekickID kSidekicks[8] = {SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL,
                                   SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL};

// An eight-team league cup in its second round: the "before" copy is the start, the standings have every cell
// changed and the order reversed, so the replay counts 32 cells and moves every row.
void LeagueAfterARound(GameInfoManager* info)
{
    info->SetMode(GM_AEGIS_CUP);
    info->SetUserSelectedCupTeam(kLineUp[0]);
    info->SetUserSelectedCupSidekick(kSidekicks[0]);
    info->SetupRoundRobinSchedule(kLineUp, kSidekicks);
    info->IncreaseRoundNumber();
    info->SetPreviousTeamStats();
    info->IncreaseRoundNumber();
    for (u16 i = 0; i < 8; ++i) {
        TeamStats* stats = info->pGetTeamStatsByIndex(i);
        stats->mNumWins = static_cast<u16>(1 + i);
        stats->mNumOTLosses = 1;
        stats->mNumLosses = 1;
        stats->mNumPoints = static_cast<u16>(3 * (1 + i) + 1);
    }
}

struct HubWorld {
    HubWorld()
    {
        DVDSetRoot(ZK_DISC_PATH);
        zkInitMemory();
        zkInitFileSystem();
        glxInitMemory();
        FEResourceManager::CreateInstance();
        FESceneManager::CreateInstance();
        GameSceneManager::CreateInstance();
        StatsTracker::CreateInstance();
        GameInfoManager::CreateInstance();
    }
    ~HubWorld()
    {
        GameSceneManager::DestroyInstance();
        FESceneManager::s_pInstance->ProcessPushPopQueue();
        GameInfoManager::DestroyInstance();
        StatsTracker::DestroyInstance();
        FESceneManager::DestroyInstance();
        FEResourceManager::DestroyInstance();
    }
    // Each hub's package is read into the render memory above a mark that its close gives back.
    CupHubScene* Open()
    {
        mMark = glplatResourceMark();
        LeagueAfterARound(GameInfoManager::s_pInstance);
        auto* hub = static_cast<CupHubScene*>(
            GameSceneManager::s_pInstance->Push(SCENE_CUP_STANDINGS_ANIM, SCREEN_NOTHING, false));
        FESceneManager::s_pInstance->ProcessPushPopQueue();
        return hub;
    }
    void Close()
    {
        GameSceneManager::s_pInstance->PopEntireStack();
        FESceneManager::s_pInstance->ProcessPushPopQueue();
        glplatResourceRelease(mMark);
    }
    u64 mMark = 0;
};

void BM_CupHubBuildLeague8(benchmark::State& state)
{
    HubWorld world;
    for (auto _ : state) {
        CupHubScene* hub = world.Open();
        benchmark::DoNotOptimize(hub->mStandingsIndices);
        state.PauseTiming();
        world.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CupHubBuildLeague8)->Unit(benchmark::kMicrosecond);

void BM_CupHubReplayFrame(benchmark::State& state)
{
    HubWorld world;
    CupHubScene* hub = world.Open();
    for (auto _ : state) {
        if (!hub->mDoAnimations) {
            state.PauseTiming();
            world.Close();
            hub = world.Open();
            state.ResumeTiming();
        }
        hub->Update(1.0f / 64.0f);
    }
    world.Close();
}
BENCHMARK(BM_CupHubReplayFrame)->Unit(benchmark::kMicrosecond);

} // namespace
