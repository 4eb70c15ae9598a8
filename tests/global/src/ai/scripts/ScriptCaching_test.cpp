// The question cache: one evaluation per routine and argument within an update, whole results back, keys that
// never mix routines or players, and no cache outside a match.
#include "global/src/ai/scripts/ScriptCaching.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class ScriptCachingTest : public ::testing::Test {
protected:
    void SetUp() override { ScriptQuestionCache::CreateInstance(); }
    void TearDown() override
    {
        g_bScriptQuestionCachingOn = true;
        ScriptQuestionCache::DestroyInstance();
    }

    // A routine of a player that counts its evaluations.
    FuzzyVariant Routine(eCachedRoutine id, std::uintptr_t player)
    {
        FuzzyVariant argument;
        argument.SetPlayer(reinterpret_cast<cPlayer*>(player));
        return CachedRoutine(id, argument, [this] {
            ++mEvaluations;
            FuzzyVariant out;
            out.SetInt(mEvaluations);
            out.Confidence = 0.7f;
            out.SelectionChance = 0.3f;
            out.ExtraData.SetFloat(2.5f);
            return out;
        });
    }
    static ScriptQuestionCache& Cache() { return *ScriptQuestionCache::s_pInstance; }

    int mEvaluations = 0;
};

} // namespace

TEST_F(ScriptCachingTest, TheSameAskTwiceIsEvaluatedOnceAndGivesTheWholeResultBack)
{
    EXPECT_EQ(1, Routine(CACHED_GOOD_TO_SHOOT, 0x1000).GetInt());
    const FuzzyVariant second = Routine(CACHED_GOOD_TO_SHOOT, 0x1000);
    EXPECT_EQ(1, mEvaluations);
    EXPECT_EQ(2u, Cache().mTotalLookups);
    EXPECT_EQ(1u, Cache().mCacheHits);
    EXPECT_EQ(1, second.GetInt());
    EXPECT_EQ(0.7f, second.Confidence);
    EXPECT_EQ(0.3f, second.SelectionChance);
    EXPECT_EQ(2.5f, second.ExtraData.GetFloat());

    // After the update's clear the same ask is evaluated again.
    Cache().Clear();
    EXPECT_EQ(0u, Cache().mTotalLookups);
    EXPECT_EQ(2, Routine(CACHED_GOOD_TO_SHOOT, 0x1000).GetInt());
}

TEST_F(ScriptCachingTest, RoutinesAndPlayersNeverShareAnEntry)
{
    Routine(CACHED_GOOD_TO_SHOOT, 0x1000);
    EXPECT_EQ(2, Routine(CACHED_GOOD_TO_CHIP_SHOT, 0x1000).GetInt()) << "another routine, the same player";
    EXPECT_EQ(3, Routine(CACHED_GOOD_TO_SHOOT, 0x2000).GetInt()) << "another player";
    // Players whose addresses share the low 32 bits (a 32-bit sum of routine and hash would mix them up).
    EXPECT_EQ(4, Routine(CACHED_GOOD_TO_SHOOT, std::uintptr_t{1} << 32 | 0x1000).GetInt());
    // A team argument of the same address is another key too.
    FuzzyVariant team;
    team.SetTeam(reinterpret_cast<cTeam*>(std::uintptr_t{0x1000}));
    EXPECT_EQ(9, CachedRoutine(CACHED_GOOD_TO_SHOOT, team, [] {
                     FuzzyVariant v;
                     v.SetInt(9);
                     return v;
                 }).GetInt());
    EXPECT_EQ(5u, Cache().mQuestionCacheMap.CountElements());
    EXPECT_EQ(0u, Cache().mCacheHits);
}

TEST_F(ScriptCachingTest, WithCachingOffOrNoCacheEveryAskEvaluates)
{
    g_bScriptQuestionCachingOn = false;
    Routine(CACHED_IN_DANGER, 0x1000);
    Routine(CACHED_IN_DANGER, 0x1000);
    EXPECT_EQ(2, mEvaluations);
    EXPECT_EQ(2u, Cache().mTotalLookups) << "the lookups are still made";
    EXPECT_EQ(0u, Cache().mCacheHits);

    ScriptQuestionCache::DestroyInstance();
    g_bScriptQuestionCachingOn = true;
    Routine(CACHED_IN_DANGER, 0x1000);
    Routine(CACHED_IN_DANGER, 0x1000);
    EXPECT_EQ(4, mEvaluations);
    EXPECT_EQ(nullptr, ScriptQuestionCache::s_pInstance);
}

TEST_F(ScriptCachingTest, GrowsByBlocksAndClearingReturnsEveryEntry)
{
    for (std::uintptr_t p = 1; p <= 40; ++p)
        Routine(CACHED_GET_BEST_PASS_TARGET, p * 16);
    EXPECT_EQ(40u, Cache().mQuestionCacheMap.CountElements());
    Cache().Clear();
    EXPECT_EQ(0u, Cache().mQuestionCacheMap.CountElements());
    for (std::uintptr_t p = 1; p <= 40; ++p)
        Routine(CACHED_GET_BEST_PASS_TARGET, p * 16);
    EXPECT_EQ(80, mEvaluations);
}
