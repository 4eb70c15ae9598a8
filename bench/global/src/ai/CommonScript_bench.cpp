// The cached common script routines evaluated cold (an emptied cache, so each call runs its whole tree with the
// routines it asks) on a midfield state with every player on the field, reported per call; and the question
// cache's hit rate over a seeded minute of the CI match (headless, nothing drawn), reported as counters.
#include "bench/global/src/ai/MidfieldState.h"
#include "bench/global/src/ai/SeededMinute.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/CommonScript.h"
#include "global/src/ai/scripts/ScriptCaching.h"
#include "global/src/ai/scripts/ScriptGlobals.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

template <auto Routine>
void BM_CachedRoutineCold(benchmark::State& state)
{
    MidfieldState m;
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
    MidfieldState m;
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
    u64 lookups = 0;
    u64 hits = 0;
    for (auto _ : state) {
        const bool played = PlaySeededMinute({{"enable_pad_monkey", "true"}, {"0_pad_monkey_0/button_start", "0"},
                                              {"0_pad_monkey_1/connected", "0"}, {"0_pad_monkey_2/connected", "0"},
                                              {"0_pad_monkey_3/connected", "0"}},
                                             [&] {
                                                 if (const ScriptQuestionCache* cache = ScriptQuestionCache::s_pInstance) {
                                                     lookups = cache->mLifetimeLookups;
                                                     hits = cache->mLifetimeHits;
                                                 }
                                             });
        if (!played) {
            state.SkipWithError("no folder for the memory card");
            return;
        }
    }
    state.counters["lookups"] = static_cast<double>(lookups);
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["hit_rate_pct"] = lookups > 0 ? 100.0 * static_cast<double>(hits) / static_cast<double>(lookups) : 0.0;
}
BENCHMARK(BM_ScriptCacheHitRateSeededMinute)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
