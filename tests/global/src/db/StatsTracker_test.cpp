// The statistics tracker: goals and their side effects, the end of a match and forfeits, the cup award, the
// milestones, the events it hears, the standings and player orders, simulated games and the debug files.
#include "CupFixture.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Entry 0 is the user's team in the tonic cup. The 3-team tournament test uses the first three
// entries and gives the user entry 1.
const eTeamID kLineUp[4] = {TEAM_VESSA, TEAM_BRUMM, TEAM_TANDRO, TEAM_ZIBBO};
const eSidekickID kSidekicks[4] = {SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL};

// Every test starts in a friendly, Quella at home against Gorrik, with the tracker bound to mGame.
// Tests that need standings call StartTonicCup, which binds the tracker to a game record of the
// cup instead.
class StatsTrackerTest : public CupFixture {
protected:
    void SetUp() override
    {
        CupFixture::SetUp();
        mGame.mTeamIndex[0] = TEAM_QUELLA;
        mGame.mTeamIndex[1] = TEAM_GORRIK;
        mpInfo->SetMode(GM_FRIENDLY);
        mpStats->SetBasicGameInfoPointer(&mGame, true);
    }
    // A tonic cup at its first round, the user (Vessa) on controller 0; the user's game is bound.
    BasicGameInfo* StartTonicCup()
    {
        // The order counts: the mode selects the cup that the later calls fill, the schedule has
        // to exist before a round can start, and the step from not started to round 0 comes before
        // the walk that finds the user's game. Binding comes last, as it needs that game.
        mpInfo->SetMode(GM_TONIC_CUP);
        mpInfo->SetUserSelectedCupTeam(TEAM_VESSA);
        mpInfo->SetupRoundRobinSchedule(kLineUp, kSidekicks);
        mpInfo->IncreaseRoundNumber();
        EXPECT_TRUE(mpInfo->DetermineNextMatchups(3));
        BasicGameInfo* game = mpInfo->GetCurrentGameInfo();
        mpStats->SetBasicGameInfoPointer(game, true);
        return game;
    }
    // These read the match under way, not the cumulative totals. Side 0 is home, player 0 the
    // captain, and controllers run from 0 to 3.
    const PlayerStats& Player(int side, int player) { return mpStats->mCurrentPlayerStats[side][player]; }
    const PlayerStats& Team(int side) { return mpStats->mCurrentTeamStats[side].mPlayerTotalStats; }
    const PlayerStats& User(int pad) { return mpStats->mCurrentUserStats[pad]; }

    BasicGameInfo mGame;
};

} // namespace

TEST_F(StatsTrackerTest, ACaptainsShootToScoreGoalCountsTwiceForEveryone)
{
    Bind(1, 0, 0); // controller 1 plays the home captain
    Bind(2, 1, 3); // controller 2 an away sidekick
    // The arguments after the statistic are the side, the scorer, the assister (-1 for none), the
    // kind of shot and the number of goals it is worth.
    StatsTracker::Track(STATS_GOALS_FOR, 0, 0, -1, CAPTAIN_SHOOT_TO_SCORE, 2);
    EXPECT_EQ(2, Player(0, 0).mNumGoalsFor);
    EXPECT_EQ(2, Player(0, 0).mNumShootToScoreGoals);
    EXPECT_EQ(0, Player(0, 0).mNumGoalsOneTimers);
    EXPECT_EQ(0, Player(0, 1).mNumAssists);
    // Goals against go to all five players of the side that concedes, and further down to the
    // controller playing on that side.
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(2, Player(1, p).mNumGoalsAgainst) << p;
    // One call has to reach both the current match and the running totals, for the teams here and
    // for controller 1 below.
    for (const TeamStats* team : {&mpStats->mCurrentTeamStats[0], &mpStats->mCumulativeTeamStats[0]}) {
        EXPECT_EQ(2, team->mPlayerTotalStats.mNumGoalsFor);
        EXPECT_EQ(2, team->mPlayerTotalStats.mNumShootToScoreGoals);
    }
    EXPECT_EQ(2, Team(1).mNumGoalsAgainst);
    EXPECT_EQ(2, User(1).mNumGoalsFor);
    EXPECT_EQ(2, User(1).mNumShootToScoreGoals);
    EXPECT_EQ(2, mpStats->mCumulativeUserStats[1].mNumGoalsFor);
    EXPECT_EQ(2, User(2).mNumGoalsAgainst) << "the opponent's controller";
    EXPECT_EQ(0, User(0).mNumGoalsFor);
}

TEST_F(StatsTrackerTest, AOneTimerWithAnAssistAndAComputerGoal)
{
    Bind(3, 1, 1); // the assister
    // Player 2 scores from a pass by player 1. Controller 3 steers the assister alone, so it earns
    // the assist but not the goal.
    StatsTracker::Track(STATS_GOALS_FOR, 1, 2, 1, ONE_TIMER, 1);
    EXPECT_EQ(1, Player(1, 2).mNumGoalsFor);
    EXPECT_EQ(1, Player(1, 2).mNumGoalsOneTimers);
    EXPECT_EQ(0, Player(1, 2).mNumShootToScoreGoals);
    EXPECT_EQ(1, Player(1, 1).mNumAssists);
    EXPECT_EQ(1, Team(1).mNumAssists);
    EXPECT_EQ(1, User(3).mNumAssists);
    EXPECT_EQ(0, User(3).mNumGoalsFor);

    // A goal by a computer player against a side no one plays credits no user.
    mpStats->SetBasicGameInfoPointer(&mGame, true);
    // Controller -1 leaves the away player to the computer, so neither the scorer nor the
    // conceding side has a user to credit.
    Bind(-1, 1, 1);
    StatsTracker::Track(STATS_GOALS_FOR, 0, 1, -1, NORMAL_SHOT, 1);
    for (int pad = 0; pad < 4; ++pad) {
        EXPECT_EQ(0, User(pad).mNumGoalsFor) << pad;
        EXPECT_EQ(0, User(pad).mNumGoalsAgainst) << pad;
    }
    EXPECT_EQ(1, Team(0).mNumGoalsFor);
}

TEST_F(StatsTrackerTest, SidesPlayersAndControllersOutsideTheMatchAreRefused)
{
    // The values lie just outside what is accepted: sides 2 and -1, player 5, controller 4. The
    // low player case is -2 because -1 is what a statistic without a player passes, as the win in
    // the forfeit test does.
    struct Case {
        ePlayerStats mStat;
        int mSide;
        int mPlayer;
        int mA;
    } cases[] = {{STATS_SHOTS_ON_GOAL, 2, 0, 0}, {STATS_SHOTS_ON_GOAL, -1, 0, 0}, {STATS_FOULS, 0, 5, 0},
                 {STATS_FOULS, 1, -2, 0},        {STATS_PASSES_MADE, 0, 0, 4}, {STATS_PASSES_MADE, 0, 0, -2}};
    for (const Case& c : cases) {
        // Binding with true starts the current counts at zero. Both bad-controller cases count a
        // pass for the team, yet the total after the loop is 1, because the second case began
        // afresh.
        mpStats->SetBasicGameInfoPointer(&mGame, true);
        zkCapturePrints prints;
        mpStats->TrackStat(c.mStat, c.mSide, c.mPlayer, c.mA);
        EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: ")) << c.mStat << " " << c.mSide;
        for (int pad = 0; pad < 4; ++pad)
            EXPECT_EQ(0, User(pad).mNumShotsOnGoal + User(pad).mNumFouls + User(pad).mNumPassesMade);
    }
    EXPECT_EQ(0, Team(0).mNumShotsOnGoal + Team(0).mNumFouls);
    EXPECT_EQ(1, Team(0).mNumPassesMade) << "a bad controller only loses the user's count";
}

TEST_F(StatsTrackerTest, AForfeitGivesTheOtherSideThreeGoalsAndCountsNothingOfTheForfeiter)
{
    BasicGameInfo* game = StartTonicCup();
    const eTeamID home = game->mTeamIndex[0];
    const eTeamID away = game->mTeamIndex[1];
    StatsTracker::Track(STATS_SHOTS_ON_GOAL, 0, 1);
    mpMatch->mScore[0] = 1;
    mpMatch->mScore[1] = 1;
    // The argument is the side that forfeits, -1 for a normal end. The away side has 1 goal and
    // must finish on 3, so 3 - 1 = 2 goals go to its captain and against each home player.
    mpStats->TrackWinner(0);
    EXPECT_EQ(2, Player(1, 0).mNumGoalsFor) << "the away captain gets the missing goals";
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(2, Player(0, p).mNumGoalsAgainst);
    EXPECT_EQ(0, game->mFinalScore[0]) << "-5 until compiled";
    EXPECT_EQ(3, game->mFinalScore[1]);
    const TeamStats homeEntry = *Entry(home);
    const TeamStats awayEntry = *Entry(away);
    EXPECT_EQ(0, homeEntry.mPlayerTotalStats.mNumGamesPlayed);
    // The home shot tracked above stays out of the standings, and so does the game played. The
    // loss still goes in.
    EXPECT_EQ(0, homeEntry.mPlayerTotalStats.mNumShotsOnGoal);
    EXPECT_EQ(1, homeEntry.mNumLosses);
    EXPECT_EQ(1, awayEntry.mPlayerTotalStats.mNumGamesPlayed);
    // The entry shows 2 and not 3 because the away side's first goal was written straight into the
    // match score and never passed through Track.
    EXPECT_EQ(2, awayEntry.mPlayerTotalStats.mNumGoalsFor);
    EXPECT_EQ(3, awayEntry.mNumPoints);
    // A round result of 1 stands for the user's defeat; the cup award test gets 2 for a defeat in
    // overtime.
    EXPECT_EQ(1, mpInfo->mTonicCupSeries.mRoundResults[0]) << "the user (home) lost";

    // A second end of the same match changes nothing.
    mpStats->TrackWinner(-1);
    EXPECT_EQ(1, Entry(away)->mNumWins);
    EXPECT_EQ(1, Entry(home)->mNumLosses);
    EXPECT_EQ(2, Entry(away)->mPlayerTotalStats.mNumGoalsFor);
    EXPECT_EQ(0, mpInfo->mUserInfo.mNumGamesPlayed) << "the user forfeited: no milestones";

    // The forfeiter's -5 stands in the record until the compile step.
    mpStats->SetBasicGameInfoPointer(game, true);
    // Records a win of side 1 directly, with no player (-1) and with -5 and 3 as the scores of
    // loser and winner. This stops short of the compile step that TrackWinner also runs.
    mpStats->TrackStat(STATS_WIN, 1, -1, -5, 3);
    EXPECT_EQ(-5, game->mFinalScore[0]);
    // The -5 is what marks the forfeiter, so it must still be there when compiling starts. Home
    // stays at 0 games played, away reaches 2, one for each match, and the -5 then becomes 0.
    mpStats->CompileEndOfGameStats();
    EXPECT_EQ(0, game->mFinalScore[0]);
    EXPECT_EQ(0, Entry(home)->mPlayerTotalStats.mNumGamesPlayed);
    EXPECT_EQ(2, Entry(away)->mPlayerTotalStats.mNumGamesPlayed);
}

TEST_F(StatsTrackerTest, WithoutAMatchRecordCountingGoesOnAndNothingIsCompiled)
{
    StartTonicCup();
    mpStats->SetBasicGameInfoPointer(nullptr, true); // a cup before its walk
    StatsTracker::Track(STATS_GOALS_FOR, 1, 0, -1, NORMAL_SHOT, 1);
    mpMatch->mScore[1] = 1;
    mpStats->TrackWinner(-1);
    EXPECT_EQ(1, Team(1).mNumGoalsFor);
    EXPECT_EQ(1, mpStats->mCurrentTeamStats[1].mNumWins);
    EXPECT_TRUE(mpStats->mHasGameEnded);
    // Without a record there are no teams whose entries could be found, so the standings stay
    // empty although the current counts above have moved on.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0, mpInfo->mTonicCupSeries.mTeamStats[i].mNumWins + mpInfo->mTonicCupSeries.mTeamStats[i].mNumLosses);
    EXPECT_EQ(1, mpInfo->mTonicCupSeries.mRoundResults[0]) << "the current record's winner is not the user's team";
}

TEST_F(StatsTrackerTest, OutsideCupsTheWinnerCountsItsWins)
{
    mpMatch->mScore[0] = 1;
    mpMatch->mScore[1] = 4;
    mpStats->TrackWinner(-1);
    // Reopens the tracker for another match. Without it the second TrackWinner would be a repeated
    // end, which the forfeit test shows is ignored.
    mpStats->ResetCurrentStats();
    mpMatch->mScore[0] = 2;
    mpMatch->mScore[1] = 2; // level: home
    mpStats->TrackWinner(-1);
    EXPECT_EQ(1, mpStats->mNumGamesWon[0]);
    EXPECT_EQ(1, mpStats->mNumGamesWon[1]);
    EXPECT_EQ(2, mpStats->mNumConsecutiveGamesPlayed);
    EXPECT_EQ(0, mGame.mFinalScore[1]) << "no score is written outside the cups";
}

TEST_F(StatsTrackerTest, MilestonesStopAt9999AndAwardTheirTrophyAtTheThreshold)
{
    // The wanted count is the start plus the amount, held at 9999: 9998 + 5 = 10003 gives 9999.
    // That row also shows that a count already past the threshold still awards. Hits go from 1999
    // to 2002, so a threshold may be stepped over, and fouls leave the hit counter at 10.
    struct Case {
        ePlayerStats mStat;
        u16 UserInfo::*mpCounter;
        u16 mStart;
        int mAmount;
        u16 mWant;
        eTrophyType mTrophy;
        bool mbAwarded;
    } cases[] = {
        {STATS_GOALS_FOR, &UserInfo::mNumGoalsScored, 9998, 5, 9999, TROPHY_SNIPER_CUP, true},
        {STATS_GOALS_FOR, &UserInfo::mNumGoalsScored, 298, 1, 299, TROPHY_SNIPER_CUP, false},
        {STATS_GOALS_FOR, &UserInfo::mNumGoalsScored, 299, 1, 300, TROPHY_SNIPER_CUP, true},
        {STATS_GAMES_PLAYED, &UserInfo::mNumGamesPlayed, 99, 1, 100, TROPHY_VETERAN_CUP, true},
        {STATS_STS_ATTEMPTS, &UserInfo::mNumSTSAttempts, 98, 1, 99, TROPHY_STRIKER_CUP, false},
        {STATS_PERFECT_PASSES, &UserInfo::mNumPerfectPasses, 590, 10, 600, TROPHY_TACTICIAN_CUP, true},
        {STATS_HITS_MADE, &UserInfo::mNumHits, 1999, 3, 2002, TROPHY_PARAMEDIC_CUP, true},
        {STATS_FOULS, &UserInfo::mNumHits, 10, 5, 10, TROPHY_PARAMEDIC_CUP, false},
    };
    for (const Case& c : cases) {
        UserInfo& user = mpInfo->mUserInfo;
        // Both bytes are cleared for every row, since a trophy won in an earlier row would make
        // HasTrophy true in one that expects none.
        user.mTrophies[0] = user.mTrophies[1] = 0;
        user.*c.mpCounter = c.mStart;
        mpStats->AddMilestoneUserStat(c.mStat, c.mAmount);
        EXPECT_EQ(c.mWant, user.*c.mpCounter) << c.mStat << " from " << c.mStart;
        EXPECT_EQ(c.mbAwarded, mpInfo->HasTrophy(c.mTrophy)) << c.mStat << " from " << c.mStart;
    }
}

TEST_F(StatsTrackerTest, TheCupGoesToTheUserWhoMeetsTheRequirement)
{
    // The requirement is not a plain ranking of results. With RESULT_CUP_WIN even an ordinary
    // defeat takes the cup, while RESULT_USER_LOSES as the requirement is not met by a win.
    struct Case {
        eUserGameResult mRequirement;
        eUserGameResult mResult;
        bool mbWins;
    } cases[] = {
        {RESULT_USER_WINS, RESULT_USER_WINS, true},        {RESULT_USER_WINS, RESULT_USER_OT_WINS, false},
        {RESULT_USER_OT_WINS, RESULT_USER_OT_WINS, true},  {RESULT_USER_OT_WINS, RESULT_USER_OT_LOSES, false},
        {RESULT_USER_OT_LOSES, RESULT_USER_OT_LOSES, true}, {RESULT_USER_OT_LOSES, RESULT_USER_LOSES, false},
        {RESULT_CUP_WIN, RESULT_USER_LOSES, true},         {RESULT_USER_LOSES, RESULT_USER_WINS, false},
    };
    mpInfo->SetMode(GM_FLOWER_CUP);
    for (const Case& c : cases) {
        mpInfo->mUserInfo.mTrophies[0] = 0;
        // Starting from an invalid result shows both outcomes: a won cup replaces it with
        // RESULT_CUP_WIN, and a missed one leaves it alone.
        mpInfo->SetResultsOfLastUserGame(RESULT_INVALID);
        mpStats->mIsUserCupWinner = false;
        mpInfo->mCupMatchRequirement = c.mRequirement;
        mpStats->AwardCup(c.mResult);
        EXPECT_EQ(c.mbWins, mpStats->mIsUserCupWinner) << c.mRequirement << " " << c.mResult;
        EXPECT_EQ(c.mbWins, mpInfo->HasTrophy(TROPHY_FLOWER_CUP));
        EXPECT_EQ(c.mbWins ? RESULT_CUP_WIN : RESULT_INVALID, mpInfo->GetResultsOfLastUserGame());
    }

    // The whole road: an overtime defeat when an overtime defeat is enough.
    BasicGameInfo* game = StartTonicCup();
    mpInfo->mCupMatchRequirement = RESULT_USER_OT_LOSES;
    // The schedule decides whether Vessa plays at home, so the scores are set by side: 2 for the
    // user and 3 for the opponent.
    const int userSide = game->mTeamIndex[0] == TEAM_VESSA ? 0 : 1;
    mpMatch->mScore[userSide] = 2;
    mpMatch->mScore[1 - userSide] = 3;
    // Turns the 2-3 into an overtime defeat. It is worth one point, against three for a win, and
    // here it meets the requirement.
    mpStats->mIsOvertime = true;
    mpStats->TrackWinner(-1);
    EXPECT_TRUE(mpStats->mIsUserCupWinner);
    EXPECT_TRUE(mpInfo->HasTrophy(TROPHY_TONIC_CUP));
    EXPECT_EQ(2, mpInfo->mTonicCupSeries.mRoundResults[0]);
    EXPECT_EQ(1, Entry(TEAM_VESSA)->mNumOTLosses);
    EXPECT_EQ(1, Entry(TEAM_VESSA)->mNumPoints);
}

namespace {

class StatsTrackerEvents : public StatsTrackerTest {
protected:
    void SetUp() override
    {
        StatsTrackerTest::SetUp();
        // The destinations are set before the manager is created, and the tracker's handler comes
        // after it, once there is a manager to hear from.
        EventManager::SetSetupDestArray(SetupGameEventDestinations);
        EventManager::Create(64, 64);
        mpStats->CreateEventHandler();
    }
    void TearDown() override
    {
        // The handler goes first, while the event manager still exists; the base fixture, which
        // owns the rest, goes last.
        mpStats->DestroyEventHandler();
        EventManager::Destroy();
        StatsTrackerTest::TearDown();
    }
    template <typename T>
    T* Post(u32 id)
    {
        // The event has to be large enough for its own header and the record, which Construct then
        // builds inside it. The caller fills in the returned record.
        Event* event = g_pEventManager->CreateValidEvent(id, sizeof(Event) + sizeof(T));
        EXPECT_NE(nullptr, event);
        return event->Construct<T>();
    }
};

} // namespace

TEST_F(StatsTrackerEvents, EachEventCountsItsStatistic)
{
    Bind(0, 0, 1);
    cPlayer* home1 = mpMatch->Player(0, 1);
    cPlayer* away2 = mpMatch->Player(1, 2);
    // Posted events wait until DispatchEvents, so every record may be filled after it was posted,
    // but must be complete before that call.
    GoalScoredData* goal = Post<GoalScoredData>(GE_GOAL_SCORED);
    goal->uTeamIndex = 0;
    goal->uNumGoalsScored = 1;
    goal->pScorer = home1;
    goal->pAssister = mpMatch->Player(0, 0);
    // eResult keeps its initial value here, which means a loose ball. In the next two records 2
    // means an interception and 1 a pass received.
    Post<ReceiveBallData>(GE_BALL_RECEIVED)->pReceiver = away2;
    ReceiveBallData* interception = Post<ReceiveBallData>(GE_BALL_RECEIVED);
    interception->pReceiver = away2;
    interception->eResult = 2;
    ReceiveBallData* pass = Post<ReceiveBallData>(GE_BALL_RECEIVED);
    pass->pReceiver = home1;
    pass->eResult = 1;
    PassBallData* made = Post<PassBallData>(GE_PASS);
    made->pPasser = home1;
    made->mPasserControllerID = 0;
    Post<ShotAtGoalData>(GE_SHOT)->pShooter = home1;
    PlayerAttackData* steal = Post<PlayerAttackData>(GE_BALL_STOLEN);
    steal->pAttacker = away2;
    Post<PenaltyData>(GE_FOUL_OFF_BALL)->pFouler = mpMatch->Fielder(1, 2);
    Post<ShotAtGoalData>(GE_SHOOT_TO_SCORE_KICK)->pShooter = home1;
    Post<ShotAtGoalData>(GE_SHOOT_TO_SCORE_OVER)->pShooter = home1; // not counted
    PassBallData* perfect = Post<PassBallData>(GE_PERFECT_PASS);
    perfect->pPasser = home1;
    perfect->mPasserControllerID = 0;
    CollisionPowerupStatsData* hit = Post<CollisionPowerupStatsData>(GE_POWERUP_STATS);
    hit->pThrower = mpMatch->Fielder(1, 2);
    // No player is bound to controller 2, so the hit can reach that user solely through the number
    // in the record.
    hit->nThrowerPadID = 2;
    g_pEventManager->DispatchEvents();

    const PlayerStats& h = Player(0, 1);
    EXPECT_EQ(1, h.mNumGoalsFor);
    EXPECT_EQ(1, Player(0, 0).mNumAssists);
    EXPECT_EQ(1, h.mNumPassesReceived);
    EXPECT_EQ(1, h.mNumPassesMade);
    // Of the events by this player, GE_SHOT alone adds a shot. The goal and the shoot-to-score
    // kick leave the count at 1, just as the perfect pass does not raise the passes made.
    EXPECT_EQ(1, h.mNumShotsOnGoal);
    EXPECT_EQ(1, h.mNumSTSAttempts);
    EXPECT_EQ(1, h.mNumPerfectPasses);
    const PlayerStats& a = Player(1, 2);
    EXPECT_EQ(1, a.mNumPassesIntercepted);
    EXPECT_EQ(0, a.mNumPassesReceived) << "a loose ball counts nothing";
    EXPECT_EQ(1, a.mNumSteals);
    EXPECT_EQ(1, a.mNumFouls);
    EXPECT_EQ(1, a.mNumPowerupsHit);
    EXPECT_EQ(1, User(0).mNumGoalsFor);
    EXPECT_EQ(1, User(0).mNumPassesMade);
    EXPECT_EQ(1, User(0).mNumPerfectPasses);
    EXPECT_EQ(1, User(2).mNumPowerupsHit) << "the thrower's controller from the record";
    EXPECT_EQ(1, Team(0).mNumShotsOnGoal) << "the shoot-to-score end is ignored";
}

TEST_F(StatsTrackerEvents, AMissingOrForeignRecordIsReportedAndIgnored)
{
    // A shot event has to carry a ShotAtGoalData. With a pass record inside, the type check fails
    // and nothing is counted.
    Post<PassBallData>(GE_SHOT)->pPasser = mpMatch->Player(0, 0);
    // This event has room for its header alone, so there is no record to read.
    g_pEventManager->CreateValidEvent(GE_PASS, sizeof(Event));
    zkCapturePrints prints;
    g_pEventManager->DispatchEvents();
    const std::string out = prints.Take();
    EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: GetData() failed! Data types do not match!\n"));
    EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: Trying to get event data on event with none!\n"));
    EXPECT_EQ(0, Team(0).mNumShotsOnGoal + Team(0).mNumPassesMade);
}

TEST(StatsTrackerSort, StandingsOrderPointsThenHumanTeamsThenTheirPlay)
{
    GameInfoManager* info = GameInfoManager::CreateInstance();
    info->SetMode(GM_AEGIS_CUP);
    // The human teams are a bit mask by team index in the current cup, which is why a cup mode has
    // to be set first. Vessa, Tandro and Gorrik stay computer teams.
    info->mCurrentCup->mHumanTeams = 1u << TEAM_BRUMM | 1u << TEAM_ZIBBO | 1u << TEAM_QUELLA;
    auto entry = [](eTeamID team, u16 points, u16 goals = 0) {
        TeamStats stats(team);
        stats.mNumPoints = points;
        stats.mPlayerTotalStats.mNumGoalsFor = goals;
        return stats;
    };
    struct Case {
        const char* mpWhat;
        std::vector<TeamStats> mTeams;
        // The result lists positions in the input, best first: {1, 2, 0} puts Brumm and Zibbo
        // ahead of Quella, which was given first.
        std::vector<int> mWant;
    } cases[] = {
        {"more points first", {entry(TEAM_VESSA, 3), entry(TEAM_TANDRO, 9)}, {1, 0}},
        {"equal computer teams keep their order", {entry(TEAM_GORRIK, 6), entry(TEAM_VESSA, 6)}, {0, 1}},
        {"a human team over a computer team", {entry(TEAM_VESSA, 6), entry(TEAM_BRUMM, 6)}, {1, 0}},
        {"with no points the computer team first", {entry(TEAM_BRUMM, 0), entry(TEAM_VESSA, 0)}, {1, 0}},
        {"human teams by goals", {entry(TEAM_BRUMM, 6, 2), entry(TEAM_ZIBBO, 6, 5)}, {1, 0}},
        {"then by team index", {entry(TEAM_QUELLA, 6), entry(TEAM_BRUMM, 6), entry(TEAM_ZIBBO, 6)}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        // Filled with -1, which is no position, so a slot that the sort leaves unwritten fails the
        // comparison.
        std::vector<int> got(c.mTeams.size(), -1);
        StatsTracker::GetSortedTeamStats(c.mTeams.data(), static_cast<int>(c.mTeams.size()), got.data(),
                                         static_cast<int>(got.size()));
        EXPECT_EQ(c.mWant, got) << c.mpWhat;
    }
    TeamStats a(TEAM_BRUMM), b(TEAM_ZIBBO);
    a.mPlayerTotalStats.mNumShotsOnGoal = 4;
    b.mPlayerTotalStats.mNumShotsOnGoal = 4;
    // Steals and interceptions together come to 1 for each team, 0 + 1 for a and 1 + 0 for b, and
    // shots are level too. That leaves the button press, which b has and a lacks.
    b.mPlayerTotalStats.mNumSteals = 1;
    a.mPlayerTotalStats.mNumPassesIntercepted = 1;
    b.mPlayerTotalStats.mNumButtonPresses = 1;
    EXPECT_TRUE(StatsTracker::MoveTeamBUp(a, b)) << "button presses decide after equal steals and interceptions";
    a.mPlayerTotalStats.mNumHitsMade = 1;
    EXPECT_FALSE(StatsTracker::MoveTeamBUp(a, b)) << "hits decide first";
    GameInfoManager::DestroyInstance();
}

TEST(StatsTrackerSort, PlayersByOneStatisticEitherWay)
{
    PlayerStats players[4];
    // Players 1 and 3 tie on 3 goals, to show that equal values keep their input order in both
    // directions.
    const u16 goals[4] = {1, 3, 0, 3};
    for (int i = 0; i < 4; ++i)
        players[i].mNumGoalsFor = goals[i];
    // Player 2 has no goals but the longest possession, so the sort by time must put first the
    // player whom the sort by goals puts last.
    players[2].mBallPossessionTime = 500;
    int top[2] = {-1, -1};
    // The output may be shorter than the input: with room for two, just the two best positions are
    // written.
    StatsTracker::GetSortedStats(players, 4, top, 2, STATS_GOALS_FOR, StatsTracker::SORT_DESCENDING);
    EXPECT_EQ(1, top[0]);
    EXPECT_EQ(3, top[1]) << "ties keep their order";
    int all[4];
    StatsTracker::GetSortedStats(players, 4, all, 4, STATS_GOALS_FOR, StatsTracker::SORT_ASCENDING);
    EXPECT_EQ((std::vector<int>{2, 0, 1, 3}), std::vector<int>(all, all + 4));
    StatsTracker::GetSortedStats(players, 4, all, 4, STATS_POSSESION_TIME, StatsTracker::SORT_DESCENDING);
    EXPECT_EQ(2, all[0]);
    StatsTracker::GetSortedStats(players, 4, all, 4, STATS_PERFECT_PASSES, StatsTracker::SORT_DESCENDING);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), std::vector<int>(all, all + 4)) << "not a sortable statistic";
}

TEST_F(StatsTrackerTest, ASimulatedGameWithoutAttacksIsDecidedInOvertime)
{
    // A seed whose fifteen attack rolls all miss.
    u32 seed = 1;
    // A roll below 40 out of 100 is an attack that scores, so a seed fits when fifteen rolls in a
    // row are 40 or more. The chance is 0.6 to the 15th, about 1 in 2100, so the search ends soon.
    for (;; ++seed) {
        zkSetRandomSeed(seed, &zkDefaultSeed);
        int misses = 0;
        while (misses < 15 && zkRandom(100, &zkDefaultSeed) >= 40)
            ++misses;
        if (misses == 15)
            break;
    }
    // The search has used up the fifteen rolls. Seeding again makes the simulated game draw the
    // same ones.
    zkSetRandomSeed(seed, &zkDefaultSeed);
    mpStats->SimulateGame();
    // Regulation ends 0-0, so the single goal is the one that decides overtime.
    EXPECT_EQ(1, mGame.mFinalScore[0] + mGame.mFinalScore[1]);
    const int winner = mGame.mFinalScore[0] == 1 ? 0 : 1;
    EXPECT_EQ(1, mpStats->mCurrentTeamStats[winner].mNumWins);
    EXPECT_EQ(1, mpStats->mCurrentTeamStats[1 - winner].mNumOTLosses);
    EXPECT_EQ(1, Player(winner, 0).mNumGoalsFor) << "the captain scores";
}

TEST_F(StatsTrackerTest, SimulatedGamesAverageThreeRegulationGoalsASide)
{
    zkSetRandomSeed(77, &zkDefaultSeed);
    int goals[2] = {0, 0};
    const int games = 10000;
    for (int i = 0; i < games; ++i) {
        // Clears the overtime loss of the previous game. It is subtracted below as 0 or 1, and an
        // old one left standing would distort the sum.
        mpStats->SetBasicGameInfoPointer(&mGame, true);
        mpStats->SimulateGame();
        // Takes the overtime goal out of the score: when the other side has an overtime loss, one
        // of this side's goals came after regulation. A 1-0 win in overtime adds 0.
        for (int side = 0; side < 2; ++side)
            goals[side] += mGame.mFinalScore[side] - mpStats->mCurrentTeamStats[1 - side].mNumOTLosses;
    }
    for (int side = 0; side < 2; ++side) {
        // Fifteen attacks at 40 in 100 make 6 goals a game, 3 for each side if shared evenly. Over
        // 10000 games that is 30000, and the test allows 29000 to 31000.
        EXPECT_GT(goals[side], 2.9 * games) << side;
        EXPECT_LT(goals[side], 3.1 * games) << side;
    }
}

TEST_F(StatsTrackerTest, RoundsWithoutComputerGamesSimulateNothing)
{
    CustomTournament& tournament = mpInfo->mCustomTournamentInfo;
    tournament.m_tournMode = TM_LEAGUE;
    tournament.m_numTeams = 3;
    tournament.m_numGamesPerTeam = 1;
    // The cup is constructed before the mode is set, so that SetMode finds one to make current.
    tournament.ConstructCup();
    mpInfo->SetMode(GM_TOURNAMENT);
    mpInfo->SetUserSelectedCupTeam(kLineUp[1]); // plays in rounds 0 and 1, the round's only game
    mpInfo->SetupRoundRobinSchedule(kLineUp, kSidekicks);
    mpInfo->IncreaseRoundNumber();
    mpStats->SimulateRemainingGames();
    mpInfo->IncreaseRoundNumber();
    mpStats->SimulateRemainingGames();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, tournament.m_cup->GetTeamStats(i)->mNumWins + tournament.m_cup->GetTeamStats(i)->mNumLosses);
    // Round 2 pairs the other two teams while the user's team sits out, so now there is a computer
    // game to simulate.
    mpInfo->IncreaseRoundNumber();
    mpStats->SimulateRemainingGames();
    // The outcome is random, so the three counts are added: one game gives the team a win, a loss
    // or an overtime loss.
    EXPECT_EQ(1, Entry(kLineUp[2])->mNumWins + Entry(kLineUp[2])->mNumLosses + Entry(kLineUp[2])->mNumOTLosses);

    // The super-team match is the user's.
    mpInfo->SetMode(GM_VORGATH_CUP);
    mpInfo->mVorgathCupSeries.mRoundNumber = -5;
    mpInfo->mVorgathCupKnockout.mRoundNumber = -1;
    mpInfo->mVorgathCupKnockout.mUserSelectedTeam = TEAM_INVALID;
    // Set once more because the round numbers above were changed by hand, and the choice between
    // league and knockout depends on them.
    mpInfo->SetMode(GM_VORGATH_CUP);
    mpStats->SimulateRemainingGames();
    // A simulated game cannot end level, since overtime decides it with a goal. A sum of 0
    // therefore shows that this match was not played.
    EXPECT_EQ(0, mpInfo->mVorgathCupKnockout.mGameInfo[2].mFinalScore[0] +
                     mpInfo->mVorgathCupKnockout.mGameInfo[2].mFinalScore[1]);
}

TEST_F(StatsTrackerTest, DebugFilesWriteTheLineUpAndOneLineAGame)
{
    const std::filesystem::path before = std::filesystem::current_path();
    // The tracker writes its files under bare names, so the working directory is moved to the
    // test's own folder. It is put back below, before the first expectation.
    std::filesystem::current_path(mDisc);
    g_dbServices.GetTeamName = [](eTeamID team) { return team == TEAM_QUELLA ? "quella" : "gorrik"; };
    g_dbServices.GetSidekickName = [](eSidekickID) { return "puffet"; };
    g_dbServices.GetStadiumFilename = [](eStadiumID) { return "zibbo"; };
    mpStats->WriteCurrentlyPlaying();
    StatsTracker::Track(STATS_SHOTS_ON_GOAL, 1, 2);
    // A game time of 0 makes the line show the time from the gameplay options instead, as the
    // check of the first line expects. The second call passes 90 and gets 90.00.
    mpStats->WriteStats(0.0f, 12.5f, nullptr);
    // With this option on, the sidekick columns repeat the captain's team name: the second line
    // starts with quella,quella where the first has quella,puffet.
    Config::Global().Set("allcaptains", true);
    mpStats->WriteStats(90.0f, 1.0f, nullptr);
    auto read = [](const char* name) {
        std::stringstream text;
        text << std::ifstream(name).rdbuf();
        return text.str();
    };
    const std::string playing = read("currently_playing.txt");
    const std::string stats = read("statsfile.csv");
    std::filesystem::current_path(before);

    EXPECT_EQ("Home: quella with puffet\nAway: gorrik with puffet\nStadium: zibbo\n", playing);
    std::istringstream lines(stats);
    std::string header, first, second, extra;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, second);
    // Two calls give three lines: the second call adds its line to the file and writes no second
    // header.
    EXPECT_FALSE(std::getline(lines, extra)) << "the header once, a line a game";
    EXPECT_EQ(0u, header.find("H Captain, H Sidekick, A Captain, A Sidekick, Stadium, Game Time, Actual Time, "
                              "H Num Players, H Difficulty, H Shots On Goal, "));
    EXPECT_NE(std::string::npos, header.find("A Hits Made, A Goals One Timers, "));
    const std::string gameTime = std::to_string(mpInfo->GetGameplayOptions()->GameTime);
    EXPECT_EQ(0u, first.find("quella,puffet,gorrik,puffet,zibbo," + gameTime + ".00,12.50,")) << first;
    EXPECT_EQ(0u, second.find("quella,quella,gorrik,gorrik,zibbo,90.00,1.00,")) << second;
    const auto columns = [](const std::string& line) { return std::count(line.begin(), line.end(), ','); };
    // Each value is followed by a comma, so commas count columns: 7 for the line-up, stadium and
    // times, and 32 for the statistics of both sides.
    EXPECT_EQ(7 + 32, columns(first));
    EXPECT_EQ(columns(header), columns(first));
}
