// The question cache.
#include "global/src/ai/scripts/ScriptCaching.h"

#include <cstring>

// Keeps routine results in a tree keyed by routine id and raw argument bytes, and counts lookups
// and hits. Callers look up first and store after a miss; clearing drops the entries.
bool g_bScriptQuestionCachingOn = true;

s32 ScriptCacheKeyCompare::operator()(const ScriptCacheKey& a, const ScriptCacheKey& b) const
{
    // Compares instead of subtracting, because a difference of unsigned 64-bit values can wrap and
    // does not fit the s32 result.
    auto order = [](auto x, auto y) { return x < y ? -1 : x > y ? 1 : 0; };
    if (s32 o = order(a.routine, b.routine))
        return o;
    if (s32 o = order(a.type, b.type))
        return o;
    if (s32 o = order(a.data[0], b.data[0]))
        return o;
    return order(a.data[1], b.data[1]);
}

ScriptCacheKey MakeScriptCacheKey(eCachedRoutine routine, const Variant& argument)
{
    ScriptCacheKey key = {routine, argument.mType, {}};
    // Setters clear the whole union first, so bytes the value does not use are 0.
    static_assert(sizeof key.data == sizeof argument.mData);
    // Arguments are compared by their bits, so equal values with different bit patterns get
    // separate entries.
    std::memcpy(key.data, &argument.mData, sizeof key.data);
    return key;
}

ScriptQuestionCache::ScriptQuestionCache() : mQuestionCacheMap(kEntriesPerBlock, kEntriesPerBlock) {}

ScriptQuestionCache::~ScriptQuestionCache()
{
    Clear();
}

void ScriptQuestionCache::Clear()
{
    mQuestionCacheMap.Clear();
    mTotalLookups = 0;
    // The lifetime counters are left alone, so the hit rate spans clears.
    mCacheHits = 0;
}

const FuzzyVariant* ScriptQuestionCache::Lookup(const ScriptCacheKey& key)
{
    ++mTotalLookups;
    ++mLifetimeLookups;
    FuzzyVariant* found = nullptr;
    if (!mQuestionCacheMap.Find(key, &found))
        return nullptr;
    ++mCacheHits;
    ++mLifetimeHits;
    return found;
}

void ScriptQuestionCache::Store(const ScriptCacheKey& key, const FuzzyVariant& result)
{
    if (g_bScriptQuestionCachingOn)
        mQuestionCacheMap.Add(key, result);
}
