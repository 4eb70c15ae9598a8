// The script globals as the match and the decision entities set them, and what clearing them empties.
#include "global/src/ai/scripts/ScriptGlobals.h"

#include "global/src/ai/scripts/ScriptCaching.h"
#include "tests/global/src/ai/PlayerFixture.h"

namespace {

// Checks the globals the play scripts read: setting a fielder fills in its mark, both teams, the
// ball and the ball's owner, while setting a team leaves fielder and mark empty. The question
// cache shares their lifetime in part: setting a fielder or team keeps its entries, and clearing
// the globals or setting null empties it. Each test therefore stores one entry and counts what is
// left.
class ScriptGlobalsTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        ScriptQuestionCache::CreateInstance();
    }
    void TearDown() override
    {
        FuzzyScriptClearGlobals();
        ScriptQuestionCache::DestroyInstance();
        g_pBall->m_pOwner = nullptr;
        PlayerFixture::TearDown();
    }
    // Puts one entry into the cache under a fixed routine and the first team. It needs an existing
    // cache for Cached() to have anything to count.
    static void StoreOne()
    {
        FuzzyVariant team;
        team.SetTeam(g_pTeams[0]);
        CachedRoutine(CACHED_GET_BEST_BALL_INTERCEPTOR, team, [] { return FuzzyVariant(1.0f); });
    }
    static u32 Cached() { return ScriptQuestionCache::s_pInstance->mQuestionCacheMap.CountElements(); }
};

} // namespace

TEST_F(ScriptGlobalsTest, AFielderNamesItsMarkTeamsBallAndOwner)
{
    cFielder& away = F(1, 2);
    away.m_pMark = &F(0, 3);
    g_pBall->m_pOwner = &F(0, 1);
    // Stored before the fielder is set, so a count of 1 afterwards shows that setting did not
    // empty the cache.
    StoreOne();
    FuzzyScriptSetCurrentFielder(&away);
    EXPECT_EQ(&away, g_pScriptCurrentFielder);
    EXPECT_EQ(&F(0, 3), g_pScriptCurrentMark);
    EXPECT_EQ(&F(0, 1), g_pScriptBallOwner);
    EXPECT_EQ(g_pTeams[1], g_pScriptCurrentTeam);
    EXPECT_EQ(g_pTeams[0], g_pScriptOtherTeam) << "a second-team fielder's other team is the first";
    EXPECT_EQ(g_pBall, g_pScriptBall);
    EXPECT_EQ(1u, Cached()) << "setting keeps the cache";
    away.m_pMark = nullptr;

    // A goalkeeper holding the ball is no fielder owner.
    g_pBall->m_pOwner = &mGoalies[0];
    // The fielder and mark set above are still in place here, so the nulls below show that setting
    // a team drops them.
    FuzzyScriptSetCurrentTeam(g_pTeams[0]);
    EXPECT_EQ(nullptr, g_pScriptCurrentFielder);
    EXPECT_EQ(nullptr, g_pScriptCurrentMark);
    EXPECT_EQ(nullptr, g_pScriptBallOwner);
    EXPECT_EQ(g_pTeams[0], g_pScriptCurrentTeam);
    EXPECT_EQ(g_pTeams[1], g_pScriptOtherTeam);
    EXPECT_EQ(1u, Cached());
}

TEST_F(ScriptGlobalsTest, ClearingOrSettingNothingEmptiesEverythingAndTheCache)
{
    using SetFn = void (*)();
    // The lambdas capture nothing and so convert to plain function pointers, which lets one loop
    // try all three ways.
    const struct {
        const char* what;
        SetFn clear;
    } ways[] = {
        {"clear", [] { FuzzyScriptClearGlobals(); }},
        {"no team", [] { FuzzyScriptSetCurrentTeam(nullptr); }},
        {"no fielder", [] { FuzzyScriptSetCurrentFielder(nullptr); }},
    };
    for (const auto& way : ways) {
        // Every round fills the globals and the cache again, since the way tried before has
        // emptied both.
        FuzzyScriptSetCurrentFielder(&F(0, 0));
        StoreOne();
        way.clear();
        EXPECT_EQ(nullptr, g_pScriptCurrentFielder) << way.what;
        EXPECT_EQ(nullptr, g_pScriptCurrentTeam) << way.what;
        EXPECT_EQ(nullptr, g_pScriptOtherTeam) << way.what;
        EXPECT_EQ(nullptr, g_pScriptBall) << way.what;
        EXPECT_EQ(0u, Cached()) << way.what;
    }
    // Without a cache (no match) clearing still clears the globals.
    ScriptQuestionCache::DestroyInstance();
    FuzzyScriptSetCurrentTeam(g_pTeams[1]);
    FuzzyScriptClearGlobals();
    EXPECT_EQ(nullptr, g_pScriptCurrentTeam);
    // Brings back the cache SetUp made, so TearDown meets the state it expects.
    ScriptQuestionCache::CreateInstance();
}
