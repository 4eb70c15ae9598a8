// The cached common script routines evaluated cold (an emptied cache, so each call runs its whole tree with the
// routines it asks) on a midfield state with every player on the field, reported per call; and the question
// cache's hit rate over a seeded minute of the CI match (headless, nothing drawn), reported as counters.
#include "engine/global/src/core/zkConfig.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/CommonScript.h"
#include "global/src/ai/scripts/ScriptCaching.h"
#include "global/src/ai/scripts/ScriptGlobals.h"
#include "global/src/main/main.h"
#include "platform/card/CARD.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/global/src/ai/TestTeams.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// Two teams of four fielders and a keeper spread over the field, the ball with a home fielder near the
// opponents' half, the script globals set to that fielder.
struct Midfield {
    Midfield()
    {
        g_pGame = &mGame;
        CreateTestTeams();
        CreateBall();
        for (int side = 0; side < 2; ++side) {
            cTeam& team = *g_pTeams[side];
            for (int i = 0; i < 4; ++i) {
                cFielder& f = mFielders[side][i];
                f.m_ID = i;
                f.m_eClassType = FIELDER;
                f.m_pTeam = &team;
                auto* tweaks = new FielderTweaks("bench.ini"); // the player owns its tuning
                tweaks->fRunningSpeed = 6.0f;
                f.m_pTweaks = tweaks;
                const float sign = side == 0 ? 1.0f : -1.0f;
                f.m_v3Position = {{{sign * (-9.0f + 5.0f * static_cast<float>(i)), 6.0f - 4.0f * static_cast<float>(i),
                                    0.0f}}};
                team.m_pPlayers[i] = &f;
            }
            mGoalies[side].m_ID = 4;
            mGoalies[side].m_eClassType = GOALIE;
            mGoalies[side].m_pTeam = &team;
            mGoalies[side].m_v3Position = team.m_pNet->m_v3NetLocation;
            team.m_pPlayers[4] = &mGoalies[side];
            for (int i = 0; i < 4; ++i)
                team.m_pBallInterceptOrderedFielders[i] = &mFielders[side][i];
        }
        g_pBall->m_v3Position = mFielders[0][3].m_v3Position;
        g_pBall->m_pOwner = &mFielders[0][3];
        mFielders[0][3].m_pBall = g_pBall;
        ScriptQuestionCache::CreateInstance();
        FuzzyScriptSetCurrentFielder(&mFielders[0][3]);
    }
    ~Midfield()
    {
        FuzzyScriptClearGlobals();
        ScriptQuestionCache::DestroyInstance();
        mFielders[0][3].m_pBall = nullptr;
        g_pBall->m_pOwner = nullptr;
        for (cTeam* team : g_pTeams)
            for (cPlayer*& p : team->m_pPlayers)
                p = nullptr;
        DestroyBall();
        DestroyTestTeams();
        g_pGame = nullptr;
    }
    cFielder* Carrier() { return &mFielders[0][3]; }

    cGame mGame;
    cFielder mFielders[2][4];
    Goalie mGoalies[2];
};

template <auto Routine>
void BM_CachedRoutineCold(benchmark::State& state)
{
    Midfield m;
    for (auto _ : state) {
        ScriptQuestionCache::s_pInstance->Clear();
        benchmark::DoNotOptimize(Routine(m.Carrier()));
    }
}
BENCHMARK(BM_CachedRoutineCold<Fuzzy::GoodToShoot>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedRoutineCold<Fuzzy::GoodToChipShot>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedRoutineCold<Fuzzy::ShouldIAttemptOneTimer>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedRoutineCold<Fuzzy::GetBestPassTarget>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedRoutineCold<Fuzzy::GetBestLooseBallPassTarget>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedRoutineCold<Fuzzy::GetBestHitTarget>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedRoutineCold<Fuzzy::GetSwapControllerScore>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedRoutineCold<Fuzzy::GetBestWindupShotAction>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedRoutineCold<Fuzzy::GetBestPassReceiveAction>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedRoutineCold<Fuzzy::GetBestLooseBallAction>)->Unit(benchmark::kMicrosecond);

template <auto Routine>
void BM_CachedTeamRoutineCold(benchmark::State& state)
{
    Midfield m;
    for (auto _ : state) {
        ScriptQuestionCache::s_pInstance->Clear();
        benchmark::DoNotOptimize(Routine(g_pTeams[1]));
    }
}
BENCHMARK(BM_CachedTeamRoutineCold<Fuzzy::GetBestBallInterceptor>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedTeamRoutineCold<Fuzzy::GetStrategicBallCarrier>)->Unit(benchmark::kMicrosecond);

// One seeded minute of the CI match: the share of cached-routine lookups the cache answered.
void BM_ScriptCacheHitRateSeededMinute(benchmark::State& state)
{
    char cardDir[] = "/tmp/zk_script_bench_XXXXXX";
    if (mkdtemp(cardDir) == nullptr) {
        state.SkipWithError("no folder for the memory card");
        return;
    }
    u64 lookups = 0;
    u64 hits = 0;
    for (auto _ : state) {
        VISetHeadless(true);
        DVDSetRoot(ZK_DISC_PATH);
        CARDSetSlotDir(0, cardDir);
        SetStartupOverrides({{"skipfe", "true"}, {"draw", "false"}, {"no_presentation", "true"}, {"seed", "1"},
                             {"DisableComListener", "true"}, {"Game Duration", "60"},
                             {"enable_pad_monkey", "true"}, {"0_pad_monkey_0/button_start", "0"},
                             {"0_pad_monkey_1/connected", "0"}, {"0_pad_monkey_2/connected", "0"},
                             {"0_pad_monkey_3/connected", "0"}});
        MainStart();
        for (long frame = 0; frame < 6000; ++frame) {
            MainPass();
            if (const ScriptQuestionCache* cache = ScriptQuestionCache::s_pInstance) {
                lookups = cache->mLifetimeLookups;
                hits = cache->mLifetimeHits;
            }
            if (g_pGame != nullptr &&
                (g_pGame->m_eGameState == cGame::GS_END_GAME || g_pGame->m_eGameState == cGame::GS_OVERTIME))
                break;
        }
        ShutdownForTests();
        gxHostShutdown();
        Config::Global().Clear();
    }
    std::error_code ignored;
    std::filesystem::remove_all(cardDir, ignored);
    state.counters["lookups"] = static_cast<double>(lookups);
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["hit_rate_pct"] = lookups > 0 ? 100.0 * static_cast<double>(hits) / static_cast<double>(lookups) : 0.0;
}
BENCHMARK(BM_ScriptCacheHitRateSeededMinute)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
