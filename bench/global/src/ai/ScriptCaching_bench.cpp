// The question cache: a cold lookup (an emptied cache: the miss, a trivial evaluation and the store) and a warm
// one (a hit among the 16 entries an update typically holds). Reported per lookup, against the 67 us a whole step
// of the match may take.
#include "global/src/ai/scripts/ScriptCaching.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

FuzzyVariant PlayerArgument(std::uintptr_t address)
{
    FuzzyVariant v;
    v.SetPlayer(reinterpret_cast<cPlayer*>(address));
    return v;
}

FuzzyVariant Evaluate()
{
    return FuzzyVariant(0.5f);
}

void ScriptCacheColdLookup(benchmark::State& state)
{
    ScriptQuestionCache* cache = ScriptQuestionCache::CreateInstance();
    const FuzzyVariant argument = PlayerArgument(0x1000);
    for (auto _ : state) {
        cache->Clear();
        benchmark::DoNotOptimize(CachedRoutine(CACHED_GOOD_TO_SHOOT, argument, Evaluate));
    }
    ScriptQuestionCache::DestroyInstance();
}
BENCHMARK(ScriptCacheColdLookup)->Unit(benchmark::kMicrosecond);

void ScriptCacheWarmLookup(benchmark::State& state)
{
    ScriptQuestionCache* cache = ScriptQuestionCache::CreateInstance();
    for (std::uintptr_t p = 1; p <= 8; ++p) {
        CachedRoutine(CACHED_GOOD_TO_SHOOT, PlayerArgument(p * 0x100), Evaluate);
        CachedRoutine(CACHED_GET_BEST_PASS_TARGET, PlayerArgument(p * 0x100), Evaluate);
    }
    const FuzzyVariant argument = PlayerArgument(5 * 0x100);
    for (auto _ : state)
        benchmark::DoNotOptimize(CachedRoutine(CACHED_GET_BEST_PASS_TARGET, argument, Evaluate));
    state.counters["hits"] = static_cast<double>(cache->mCacheHits);
    ScriptQuestionCache::DestroyInstance();
}
BENCHMARK(ScriptCacheWarmLookup)->Unit(benchmark::kMicrosecond);

} // namespace
