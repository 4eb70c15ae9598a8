// The expansion of stream file-name parameters: random numbers, the stadium, the captains and the scorer.
#include "global/src/audio/Audio.h"

#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"
#include "tests/global/src/ai/PlayerFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Returns the buffer whether or not the lookup succeeded, so a result of "untouched" shows that
// the call wrote nothing. The success flag goes out through pOk, which may be null when only the
// text matters.
std::string Expand(const char* param, bool* pOk = nullptr)
{
    char out[32] = "untouched";
    const bool ok = Audio::TrackMgrFileNameParamLookup(param, out, sizeof(out));
    if (pOk != nullptr)
        *pOk = ok;
    return out;
}

TEST(TrackMgrFileNameParamLookup, RandomNumbersUseOneDigitBelowTenAndTwoFromTen)
{
    struct Case {
        const char* param;
        std::set<std::string> want;
    };
    std::set<std::string> nine, twelve;
    for (int i = 1; i <= 9; ++i)
        nine.insert(std::to_string(i));
    // Numbers below ten are padded when the limit has two digits: 7 becomes "07" and 12 stays
    // "12".
    for (int i = 1; i <= 12; ++i)
        twelve.insert((i < 10 ? "0" : "") + std::to_string(i));
    // The limit itself can be drawn, and the prefix matches in any case. Rand1 leaves a single
    // possible result, "1".
    for (const Case& c : {Case{"RAND9", nine}, Case{"RAND12", twelve}, Case{"rand12", twelve}, Case{"Rand1", {"1"}}}) {
        std::set<std::string> seen;
        // With twelve equally likely values, the chance that 400 draws miss a given one is
        // (11/12)^400, below 1e-15. Comparing whole sets catches both a missing value and one out
        // of range.
        for (int i = 0; i < 400; ++i) {
            bool ok = false;
            seen.insert(Expand(c.param, &ok));
            ASSERT_TRUE(ok) << c.param;
        }
        EXPECT_EQ(c.want, seen) << c.param;
    }
}

TEST(TrackMgrFileNameParamLookup, AnythingElseWritesNothing)
{
    // The limit must be one or two digits, not zero, with nothing after it. The last three names
    // depend on a running match, and this test installs none.
    for (const char* param : {"RAND", "RAND0", "RAND100", "RAND1x", "RANDOM", "weather", "", "stadium",
                              "homecaptain", "goalscorer"}) {
        bool ok = true;
        EXPECT_EQ("untouched", Expand(param, &ok)) << param << ": no game to name";
        EXPECT_FALSE(ok) << param;
    }
}

TEST(TrackMgrFileNameParamLookup, TheGameNamesItsStadiumCaptainsAndScorer)
{
    PlayerMatch match;
    match.Install();
    // The service table is global, so the whole of it is copied here and put back at the end for
    // later tests.
    DbServices saved = g_dbServices;
    g_dbServices.GetStadiumFilename = [](eStadiumID s) { return s == STAD_GORRIK_STADIUM ? "Gorrik_Stadium" : "x"; };
    g_dbServices.GetTeamName = [](eTeamID t) { return t == TEAM_ZIBBO ? "zibbo" : "brumm"; };
    GameInfoManager::CreateInstance()->SetMode(GM_FRIENDLY);
    GameInfoManager::Instance()->SetStadium(STAD_GORRIK_STADIUM);
    GameInfoManager::Instance()->SetTeam(0, TEAM_ZIBBO);
    GameInfoManager::Instance()->SetTeam(1, TEAM_BRUMM);
    EXPECT_EQ("gorrik_stadium", Expand("STADIUM")) << "lower case";
    EXPECT_EQ("zibbo", Expand("homecaptain"));
    EXPECT_EQ("brumm", Expand("AwayCaptain"));
    // The scorer's name comes from the character class and keeps its capital, unlike the
    // stadium's.
    match.mFielders[1][0].m_eCharacterClass = SKELVIN;
    match.mGame.m_pScorer = &match.mFielders[1][0];
    EXPECT_EQ("Skelvin", Expand("goalscorer"));
    match.mGoalies[0].m_eCharacterClass = ZIBBO_GOALIE;
    match.mGame.m_pScorer = &match.mGoalies[0];
    bool ok = true;
    EXPECT_EQ("untouched", Expand("goalscorer", &ok)) << "a goalkeeper has no scorer name";
    EXPECT_FALSE(ok);
    // The checks above are EXPECTs, so a failure still reaches this clean-up.
    match.mGame.m_pScorer = nullptr;
    GameInfoManager::DestroyInstance();
    g_dbServices = saved;
    match.Uninstall();
}

} // namespace
