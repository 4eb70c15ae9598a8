// Around a cup match: the cup match requirement, qualification, the pages that follow, the trophy-room entry at a
// cup's end and the unlocks that a match brought.
#include "global/src/db/GameInfoManager.h"

#include "DbTest.h"

namespace {

// Plays the moments before and after a cup match on a real game info manager and checks what it
// decides: the result the user needs, the unlocks, the trophy-room entry and the next page. The
// page services are replaced by hooks that record into one shared list instead of opening scenes.
// A test sets up the standings, calls OnPreCupGameState, changes whatever the match would have
// changed and then calls OnPostCupGameState; tests of the page choice alone call
// DetermineNextCupScreen directly. The recorded pages are then compared in order.
struct Push {
    s32 scene;
    s32 movement;
    s32 trophy; // for a milestone page, else -1
    bool autoSave;
};
// At file scope because the service hooks are lambdas without captures; SetUp empties it so that
// no test sees the pages of the one before.
std::vector<Push> s_pushes;

class CupCompletionTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        s_pushes.clear();
        // Records the page with no trophy and no auto-save; the two hooks below fill these in on
        // the latest entry, so they rely on the scene having been pushed first.
        g_dbServices.PushScene = [](s32 scene, s32 movement, bool replaceTop) {
            EXPECT_FALSE(replaceTop);
            s_pushes.push_back({scene, movement, -1, false});
        };
        g_dbServices.CreateMilestoneTrophyScene = [](s32 trophy, s32 buttons, bool isNew) {
            EXPECT_EQ(kButtonsAOnly, buttons);
            EXPECT_TRUE(isNew);
            ASSERT_FALSE(s_pushes.empty());
            s_pushes.back().trophy = trophy;
        };
        g_dbServices.SetHubAutoSave = [](bool on) {
            ASSERT_FALSE(s_pushes.empty());
            s_pushes.back().autoSave = on;
        };
        // A fixed clock makes the date stamped on a trophy-room record predictable; the month
        // field counts from zero.
        const OSCalendarTime date{30, 15, 20, 17, 11, 2026, 4, 350, 0, 0};
        OSSetHostCalendarOverride(&date);
        mInfo = GameInfoManager::CreateInstance();
    }
    void TearDown() override
    {
        GameInfoManager::DestroyInstance();
        // The override is global, so it is lifted here to keep the fixed clock out of other tests.
        OSSetHostCalendarOverride(nullptr);
        DbTest::TearDown();
    }

    // A league in its round `round` with the user's team and the standings' points; the current game is the
    // user's team against `opponent`.
    BaseCup& League(eGameModes mode, s16 round, eTeamID user, eTeamID opponent, std::vector<std::pair<eTeamID, u16>> points)
    {
        mInfo->SetMode(mode);
        BaseCup& cup = *mInfo->GetCup(mode);
        cup.mRoundNumber = round;
        cup.mCupStarted = true;
        cup.mUserSelectedTeam = user;
        // One bit for each team, at the position of its id; only the user's team is human here.
        cup.mHumanTeams = static_cast<u16>(1u << user);
        for (size_t i = 0; i < points.size(); ++i) {
            // Only as many entries as there are points are overwritten; later ones keep what an
            // earlier call left in them.
            TeamStats& entry = *cup.GetTeamStats(static_cast<int>(i));
            entry = TeamStats(points[i].first);
            entry.mNumPoints = points[i].second;
        }
        // Negative round numbers stand for knockout rounds or a finished cup and cannot index the
        // schedule, so the first round's game serves instead.
        BasicGameInfo* game = cup.GetGameInfo(round >= 0 ? round : 0, 0);
        game->mTeamIndex[0] = user;
        game->mTeamIndex[1] = opponent;
        // Set by hand, so the manager's current game is the user's whatever SetMode chose above.
        mInfo->mGameInfo[mode] = game;
        return cup;
    }

    GameInfoManager* mInfo = nullptr;
};

} // namespace

TEST_F(CupCompletionTest, TheLastLeagueRoundSaysWhatTheUserNeeds)
{
    // The points are those before the match. With 9 points and nobody else close, an opponent on 6
    // already gives RESULT_CUP_WIN; on 7 an overtime loss is enough, and on 8 it takes an overtime
    // win.
    struct Case {
        u16 user, leader, opponent;
        eUserGameResult needed;
    };
    // Tonic cup: the user Zibbo, the opponent Tandro, the leader Vessa (or the user), one more team Brumm.
    const Case cases[] = {
        {7, 9, 6, RESULT_USER_OT_WINS},
        {9, 0, 6, RESULT_CUP_WIN},
        {9, 0, 7, RESULT_USER_OT_LOSES},
        {9, 0, 8, RESULT_USER_OT_WINS},
        {3, 9, 3, RESULT_USER_LOSES},
        {6, 9, 9, RESULT_USER_WINS}, // a regulation win only lifts the user above the opponent
    };
    for (const Case& c : cases) {
        // Four teams meeting once play three rounds, 0 to 2, so round 2 is the last one; the call
        // after the loop uses round 1 to show that nothing is decided earlier.
        League(GM_TONIC_CUP, 2, TEAM_ZIBBO, TEAM_TANDRO,
               {{TEAM_VESSA, c.leader}, {TEAM_ZIBBO, c.user}, {TEAM_TANDRO, c.opponent}, {TEAM_BRUMM, 0}});
        mInfo->OnPreCupGameState();
        EXPECT_EQ(c.needed, mInfo->mCupMatchRequirement) << c.user << " " << c.leader << " " << c.opponent;
        EXPECT_TRUE(mInfo->IsPossibleCupMatch() == (c.needed != RESULT_INVALID));
    }
    League(GM_TONIC_CUP, 1, TEAM_ZIBBO, TEAM_TANDRO, {{TEAM_ZIBBO, 6}});
    mInfo->OnPreCupGameState();
    EXPECT_EQ(RESULT_INVALID, mInfo->mCupMatchRequirement) << "not the last round";
}

TEST_F(CupCompletionTest, KnockoutFinalsAndTheSuperTeamMatch)
{
    struct Case {
        eGameModes mode;
        s16 round;
        bool superTeamUnlocked;
        eUserGameResult needed;
    };
    // While the super team is locked, the final does not decide the cup, since the match against
    // the super team still follows. Once it is unlocked, the final decides.
    const Case cases[] = {
        {GM_VORGATH_CUP, BaseCup::kRoundFinal, false, RESULT_INVALID},
        {GM_VORGATH_CUP, BaseCup::kRoundSuperTeamMatch, false, RESULT_USER_OT_WINS},
        {GM_VORGATH_CUP, BaseCup::kRoundFinal, true, RESULT_USER_OT_WINS},
        {GM_VORGATH_CUP, BaseCup::kRoundSemiFinal, true, RESULT_INVALID},
        {GM_SUPER_VORGATH_CUP, BaseCup::kRoundFinal, true, RESULT_USER_OT_WINS},
    };
    for (const Case& c : cases) {
        // Holding the cup's trophy is what counts as having the super team unlocked, so the case
        // sets or clears that bit.
        mInfo->mUserInfo.mTrophies[0] = c.superTeamUnlocked ? 1u << TROPHY_VORGATH_CUP : 0;
        BaseCup& league = *mInfo->GetCup(c.mode);
        // With the league over, SetMode picks the knockout as the current cup, so both round
        // numbers must be in place before it is called.
        league.mRoundNumber = BaseCup::kRoundOver;
        Knockout<4>& knockout = c.mode == GM_VORGATH_CUP ? mInfo->mVorgathCupKnockout : mInfo->mSuperVorgathCupKnockout;
        knockout.mRoundNumber = c.round;
        mInfo->SetMode(c.mode);
        ASSERT_EQ(&knockout, mInfo->mCurrentCup);
        mInfo->OnPreCupGameState();
        EXPECT_EQ(c.needed, mInfo->mCupMatchRequirement) << c.mode << " round " << c.round;
    }

    // Won the final with the super team locked: the super team is revealed, without a save yet.
    mInfo->mUserInfo.mTrophies[0] = 0;
    mInfo->mVorgathCupKnockout.mRoundNumber = BaseCup::kRoundSuperTeamMatch;
    mInfo->SetMode(GM_VORGATH_CUP);
    mInfo->DetermineNextCupScreen();
    ASSERT_EQ(1u, s_pushes.size());
    EXPECT_EQ(kSceneCupSuperTeam, s_pushes[0].scene);
    EXPECT_EQ(kScreenForward, s_pushes[0].movement);
    EXPECT_FALSE(s_pushes[0].autoSave);
    // The cup is not finished until the super team match is played, so the trophy room has no
    // entry yet.
    EXPECT_EQ(0, mInfo->mUserInfo.mSpoils[TROPHY_VORGATH_CUP].mNumRecords);
}

TEST_F(CupCompletionTest, ThirdInTheTonicCupOpensTheFlowerCupForGood)
{
    struct Case {
        u16 userPoints;
        bool opens;
    };
    // Others: 9, 6, 3 points; the user third with 4, fourth with 0.
    for (const Case& c : {Case{4, true}, Case{0, false}}) {
        // The manager outlives the loop, so the flag has to be cleared or the second case would
        // start with the cup already open.
        mInfo->mUserInfo.mIsFlowerCupUnlocked = false;
        League(GM_TONIC_CUP, 2, TEAM_ZIBBO, TEAM_TANDRO,
               {{TEAM_VESSA, 9}, {TEAM_TANDRO, 6}, {TEAM_ZIBBO, c.userPoints}, {TEAM_BRUMM, 3}});
        mInfo->OnPreCupGameState();
        mInfo->OnPostCupGameState();
        EXPECT_EQ(c.opens, mInfo->mUserInfo.mIsFlowerCupUnlocked) << c.userPoints;
        // The bit reports what this match opened, as opposed to the lasting flag in the user's
        // data.
        EXPECT_EQ(c.opens, (mInfo->mUnlockedTriggers & 0x0400) != 0);
    }
    mInfo->mUserInfo.mIsFlowerCupUnlocked = true;
    // Only three entries are written, so the fourth still holds the team from the loop above and
    // the user is again outside the first three.
    League(GM_TONIC_CUP, 2, TEAM_ZIBBO, TEAM_TANDRO, {{TEAM_VESSA, 9}, {TEAM_TANDRO, 6}, {TEAM_ZIBBO, 0}});
    mInfo->OnPreCupGameState();
    mInfo->OnPostCupGameState();
    EXPECT_TRUE(mInfo->mUserInfo.mIsFlowerCupUnlocked) << "never taken away";
}

TEST_F(CupCompletionTest, TwoGoldMilestonesShowTwoPagesThenTheStandings)
{
    League(GM_SUPER_TONIC_CUP, 0, TEAM_ZIBBO, TEAM_TANDRO, {{TEAM_ZIBBO, 0}});
    // One short of each milestone. OnPreCupGameState has to see these values, so that the raised
    // ones below count as reached during this match.
    mInfo->mUserInfo.mNumGamesPlayed = 99;
    mInfo->mUserInfo.mNumHits = 1999;
    mInfo->OnPreCupGameState();
    mInfo->mUserInfo.mNumGamesPlayed = 100;
    mInfo->mUserInfo.mNumHits = 2000;
    mInfo->OnPostCupGameState();
    // Both milestones are reached at once but only one page opens; the second waits until the
    // first is closed.
    ASSERT_EQ(1u, s_pushes.size());
    EXPECT_EQ(kSceneMilestoneTrophy, s_pushes[0].scene);
    EXPECT_EQ(kScreenNothing, s_pushes[0].movement);
    EXPECT_EQ(TROPHY_VETERAN_CUP, s_pushes[0].trophy);
    mInfo->DetermineNextCupScreen(); // the page closes
    ASSERT_EQ(2u, s_pushes.size());
    EXPECT_EQ(TROPHY_PARAMEDIC_CUP, s_pushes[1].trophy);
    mInfo->DetermineNextCupScreen();
    ASSERT_EQ(3u, s_pushes.size());
    EXPECT_EQ(kSceneSuperCupStandingsAnim, s_pushes[2].scene);
    EXPECT_EQ(kScreenForward, s_pushes[2].movement);
    EXPECT_TRUE(s_pushes[2].autoSave);
    EXPECT_TRUE(mInfo->mDisplayTrophy[0]);
    // Round 0 was not the last, so the standings follow without a trophy-room entry.
    EXPECT_EQ(0, mInfo->mUserInfo.mSpoils[TROPHY_SUPER_TONIC_CUP].mNumRecords) << "the cup goes on";
}

TEST_F(CupCompletionTest, ACupWinOpensItsFeatures)
{
    League(GM_TONIC_CUP, 2, TEAM_ZIBBO, TEAM_TANDRO, {{TEAM_ZIBBO, 9}, {TEAM_TANDRO, 6}});
    // Already open beforehand; otherwise the user's place would open it too and its bit would join
    // the mask compared below.
    mInfo->mUserInfo.mIsFlowerCupUnlocked = true;
    mInfo->OnPreCupGameState();
    // Awarded between the two calls, because the manager finds the features to open from trophies
    // gained since OnPreCupGameState.
    mInfo->mUserInfo.mTrophies[0] |= 1u << TROPHY_TONIC_CUP; // the statistics award the cup
    mInfo->OnPostCupGameState();
    EXPECT_EQ(0x0001u, mInfo->mUnlockedTriggers) << "the Tambo stadium";

    // The last round over, the cup is over: its trophy-room entry, its trophy page due, the standings next.
    EXPECT_EQ(BaseCup::kRoundOver, mInfo->GetCurrentRoundNumber());
    const Spoil& r = mInfo->mUserInfo.mSpoils[TROPHY_TONIC_CUP];
    EXPECT_EQ(1, r.mNumRecords);
    // Places count from zero, so 0 is the winner.
    EXPECT_EQ(0, r.mCupHistory[0].mPlace);
    EXPECT_EQ(TEAM_ZIBBO, r.mCurrentChamp);
    EXPECT_EQ(1, r.mNumCupWins);
    EXPECT_TRUE(mInfo->mDisplayTrophy[0]);
    ASSERT_EQ(1u, s_pushes.size());
    EXPECT_EQ(kSceneCupStandingsAnim, s_pushes[0].scene);
    EXPECT_TRUE(s_pushes[0].autoSave);
}

TEST_F(CupCompletionTest, TheTrophyRoomKeepsTenCupsAndCountsUpTo999)
{
    // The cup is already over, so asking for the next screen is enough to write the record.
    BaseCup& cup = League(GM_TONIC_CUP, BaseCup::kRoundOver, TEAM_ZIBBO, TEAM_TANDRO,
                          {{TEAM_ZIBBO, 9}, {TEAM_TANDRO, 6}, {TEAM_VESSA, 3}, {TEAM_BRUMM, 0}});
    cup.GetTeamStats(0)->mNumWins = 3;
    cup.GetTeamStats(0)->mNumLosses = 1;
    Spoil& r = mInfo->mUserInfo.mSpoils[TROPHY_TONIC_CUP];
    r.mNumRecords = 10;
    // Each old record carries its own index as its place, which lets the checks below tell where
    // it has moved.
    for (int i = 0; i < 10; ++i)
        r.mCupHistory[i].mPlace = static_cast<s8>(i);
    // Chosen around the limit: 998 + 3 wins would be 1001 and 999 + 1 cup wins 1000, and both stop
    // at 999, while 5 + 1 losses simply add up to 6.
    r.mNumWins = 998;
    r.mNumLosses = 5;
    r.mNumCupWins = 999;
    mInfo->DetermineNextCupScreen();
    EXPECT_EQ(10, r.mNumRecords);
    EXPECT_EQ(0, r.mCupHistory[0].mPlace) << "the user won";
    EXPECT_EQ(TEAM_ZIBBO, r.mCupHistory[0].mTeam);
    EXPECT_EQ(17, r.mCupHistory[0].mDate.mday);
    EXPECT_EQ(11, r.mCupHistory[0].mDate.mon);
    EXPECT_EQ(2026, r.mCupHistory[0].mDate.year);
    // Old records 0 to 8 now stand at 1 to 9; the one with place 9 has fallen off the end.
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(i - 1, r.mCupHistory[i].mPlace) << "shifted; the oldest dropped";
    EXPECT_EQ(999, r.mNumWins);
    EXPECT_EQ(6, r.mNumLosses);
    EXPECT_EQ(999, r.mNumCupWins);
    EXPECT_EQ(TEAM_ZIBBO, r.mCurrentChamp);
    EXPECT_FALSE(r.mIsCPUChamp);
    ASSERT_EQ(1u, s_pushes.size());
    EXPECT_EQ(kSceneCupStandingsAnim, s_pushes[0].scene);
}

TEST_F(CupCompletionTest, AVorgathCupPlaceIsTheLeaguePlaceOrTheKnockoutExit)
{
    // The user's team is fifth of eight, which is place 4 counted from zero.
    std::vector<std::pair<eTeamID, u16>> league = {{TEAM_VESSA, 18}, {TEAM_BRUMM, 15}, {TEAM_TANDRO, 12},
        {TEAM_QUELLA, 11}, {TEAM_ZIBBO, 9}, {TEAM_SKELVIN, 6}, {TEAM_GORRIK, 3}, {TEAM_JORVEL, 0}};
    struct Case {
        eUserGameResult last;
        s8 place;
    };
    // The standings are the same in all three cases, so only the last result changes the place:
    // missing the playoffs gives the league place, going out in the semi-final a negative one, and
    // winning the cup 0.
    for (const Case& c : {Case{RESULT_USER_DOES_NOT_PLAYOFF_QUALIFY, 4}, Case{RESULT_USER_ELIMINATED_SEMI, -2},
             Case{RESULT_CUP_WIN, 0}}) {
        League(GM_VORGATH_CUP, BaseCup::kRoundOver, TEAM_ZIBBO, TEAM_VESSA, league);
        mInfo->mVorgathCupKnockout.mRoundNumber = BaseCup::kRoundOver;
        // Called again although League already did so, because the knockout's round was changed
        // after that call.
        mInfo->SetMode(GM_VORGATH_CUP);
        mInfo->SetResultsOfLastUserGame(c.last);
        EXPECT_EQ(c.place, mInfo->DetermineUserPlacement(nullptr)) << c.last;
    }
}
