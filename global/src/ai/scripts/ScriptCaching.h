// The question cache: the results of the expensive common script routines, kept for one team or character update
// (the script globals' clear empties it), so that a routine asked again about the same player or team within the
// update is evaluated once. One instance while a match exists (CreateGame, DestroyGame).
#pragma once

#include "engine/global/src/core/zkAVLTree.h"
#include "engine/global/src/core/zkSingleton.h"
#include "global/src/ai/FuzzyVariant.h"

// The cached routines, one id each.
enum eCachedRoutine : u32 {
    CACHED_GET_BEST_WINDUP_SHOT_ACTION = 0,
    CACHED_GET_BEST_LOOSE_BALL_ACTION,
    CACHED_GET_BEST_PASS_RECEIVE_ACTION,
    CACHED_GOOD_TO_CHIP_SHOT,
    CACHED_GOOD_TO_SHOOT,
    CACHED_GET_BEST_HIT_TARGET,
    CACHED_GET_BEST_PASS_TARGET,
    CACHED_GET_BEST_LOOSE_BALL_PASS_TARGET,
    CACHED_SHOULD_I_ATTEMPT_ONE_TIMER,
    CACHED_GET_SWAP_CONTROLLER_SCORE,
    CACHED_GET_BEST_BALL_INTERCEPTOR,
    CACHED_GET_STRATEGIC_BALL_CARRIER,
    CACHED_IN_DANGER,
    CACHED_IN_GOOD_WINDUP_POSITION,
    NUM_CACHED_ROUTINES
};

// What a result is stored under: the routine and its whole argument (tag and all 16 bytes of data), so that two
// routines or two arguments never share an entry.
struct ScriptCacheKey {
    u32 routine;
    s32 type;
    u64 data[2];
};
// Orders keys by routine, tag, then data.
struct ScriptCacheKeyCompare {
    s32 operator()(const ScriptCacheKey& a, const ScriptCacheKey& b) const;
};
ScriptCacheKey MakeScriptCacheKey(eCachedRoutine routine, const Variant& argument);

// When false, nothing is stored, so every lookup misses (to tell a cache fault from a tree fault).
extern bool g_bScriptQuestionCachingOn;

class ScriptQuestionCache : public zkSingleton<ScriptQuestionCache> {
public:
    static constexpr u32 kEntriesPerBlock = 16;

    ScriptQuestionCache();
    ~ScriptQuestionCache();

    // Forgets every result and zeroes the counters.
    void Clear();
    // Counts a lookup (and a hit); the stored result or null.
    const FuzzyVariant* Lookup(const ScriptCacheKey& key);
    // Stores the result unless caching is off or the key is present (the entry is then left as it is).
    void Store(const ScriptCacheKey& key, const FuzzyVariant& result);

    zkAVLTreeSlotPool<ScriptCacheKey, FuzzyVariant, ScriptCacheKeyCompare> mQuestionCacheMap;
    u32 mTotalLookups = 0; // since the last clear (diagnostics)
    u32 mCacheHits = 0;
    u64 mLifetimeLookups = 0; // since the cache was made, for the hit rate over a match (diagnostics)
    u64 mLifetimeHits = 0;
};

// A cached routine: the result stored for (routine, argument) in this update, or `evaluate`() stored and
// returned. Without a cache (no match) it evaluates and counts nothing.
template <typename Evaluate>
FuzzyVariant CachedRoutine(eCachedRoutine routine, const Variant& argument, Evaluate evaluate)
{
    ScriptQuestionCache* cache = ScriptQuestionCache::s_pInstance;
    if (cache == nullptr)
        return evaluate();
    const ScriptCacheKey key = MakeScriptCacheKey(routine, argument);
    if (const FuzzyVariant* hit = cache->Lookup(key))
        return *hit;
    const FuzzyVariant result = evaluate();
    cache->Store(key, result);
    return result;
}
