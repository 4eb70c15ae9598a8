// The manager's schedules and cup walk: league pairings, the stadium draw of a schedule, whole cups played to
// their end, the Vorgath knockout and super-team match, custom knockouts, round results and the walk's limits.
#include "CupFixture.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

using GameInfoManagerCupWalk = CupFixture;

using cupfixture::kLineUp;
using cupfixture::kSidekicks;

// A tournament to play through: its kind, its number of teams and how often each pair meets, which
// is 0 for a knockout.
struct Choice {
    eTournamentMode mMode;
    int mTeams;
    int mMeetings;
};
// Every league of 3 to 8 teams, meeting once and twice, and both knockout sizes.
const Choice kChoices[] = {{TM_LEAGUE, 3, 1}, {TM_LEAGUE, 4, 1}, {TM_LEAGUE, 5, 1}, {TM_LEAGUE, 6, 1},
                           {TM_LEAGUE, 7, 1}, {TM_LEAGUE, 8, 1}, {TM_LEAGUE, 3, 2}, {TM_LEAGUE, 4, 2},
                           {TM_LEAGUE, 5, 2}, {TM_LEAGUE, 6, 2}, {TM_LEAGUE, 7, 2}, {TM_LEAGUE, 8, 2},
                           {TM_KNOCKOUT, 4, 0}, {TM_KNOCKOUT, 8, 0}};

} // namespace

// Adds to the cup fixture a way to start a tournament from a table row and a check of the final
// standings that fits leagues and knockouts alike.
class CupPlay : public GameInfoManagerCupWalk {
protected:
    // This declaration hides the fixture's function of the same name, so the call inside has to
    // name CupFixture. It also lets a test pass a braced row such as {TM_KNOCKOUT, 8, 0}.
    void StartTournament(const Choice& choice)
    {
        CupFixture::StartTournament(choice.mMode, choice.mTeams, choice.mMeetings);
    }
    // Points are 3 a win and 1 an overtime loss; every game gives one win and one loss (unless the super team
    // replaced a team); the winner of a league has the most points.
    void CheckStandings(const char* what)
    {
        int wins = 0;
        int losses = 0;
        u16 most = 0;
        for (int i = 0; i < mpInfo->GetNumPlayingTeams(); ++i) {
            const TeamStats& e = *mpInfo->pGetTeamStatsByIndex(static_cast<u16>(i));
            // Four wins and two overtime losses must give 3 * 4 + 2 = 14 points.
            EXPECT_EQ(3 * e.mNumWins + e.mNumOTLosses, e.mNumPoints) << what << " team " << e.mTeamIndex;
            wins += e.mNumWins;
            // Overtime losses are counted apart from mNumLosses, so both are needed to balance the
            // wins.
            losses += e.mNumLosses + e.mNumOTLosses;
            most = std::max(most, e.mNumPoints);
        }
        if (Entry(TEAM_MYSTERY) == nullptr) { // the super team took over the record of the final's loser
            EXPECT_EQ(wins, losses) << what;
        }
        const eTeamID winner = mpInfo->FindWinningTeam();
        // In a knockout the winner comes from the games, not from the points, and the product
        // below would be wrong: eight teams play 7 games there, not 3 * 4.
        if (!mpInfo->mDoingKnockout) {
            EXPECT_EQ(most, Entry(winner)->mNumPoints) << what;
            const BaseCup& cup = *mpInfo->mCurrentCup;
            // Every league game gives exactly one win, so the wins add up to the number of games:
            // 5 teams over 10 rounds make 10 * 2 = 20.
            EXPECT_EQ(const_cast<BaseCup&>(cup).GetNumRounds() * (const_cast<BaseCup&>(cup).GetNumTeams() / 2), wins)
                << what;
        }
    }
};

TEST_F(GameInfoManagerCupWalk, LeagueSchedulesMeetEveryPairAndRestOddTeams)
{
    for (const Choice& choice : kChoices) {
        if (choice.mMode != TM_LEAGUE)
            continue;
        const int t = choice.mTeams;
        CustomTournament& tournament = mpInfo->mCustomTournamentInfo;
        tournament.m_tournMode = TM_LEAGUE;
        tournament.m_numTeams = static_cast<u8>(t);
        tournament.m_numGamesPerTeam = static_cast<u8>(choice.mMeetings);
        // The choice must be complete before this call, because it decides which cup is built.
        BaseCup& cup = *tournament.ConstructCup();
        mpInfo->SetMode(GM_TOURNAMENT);
        mpInfo->SetupRoundRobinSchedule(kLineUp, kSidekicks);
        EXPECT_TRUE(cup.mCupStarted);
        EXPECT_EQ(-6, cup.mRoundNumber);
        // The number of rounds in which every pair has met once: 3 for four teams, and 5 for five
        // teams, where one rests each round.
        const int once = t % 2 == 0 ? t - 1 : t;
        std::map<std::pair<eTeamID, eTeamID>, int> meetings; // (home, away) → games
        for (int r = 0; r < cup.GetNumRounds(); ++r) {
            std::map<eTeamID, int> playing;
            for (int g = 0; g < t / 2; ++g) {
                const BasicGameInfo& game = *cup.GetGameInfo(r, g);
                ++meetings[{game.mTeamIndex[0], game.mTeamIndex[1]}];
                // A round has t / 2 * 2 places. If a team held two of them, the map would have
                // fewer keys than places, so its size, checked after the games, proves that nobody
                // plays twice. Five teams must give 4 keys.
                ++playing[game.mTeamIndex[0]];
                ++playing[game.mTeamIndex[1]];
                // Looks up the home team's place in the line-up, because the schedule must move
                // each sidekick together with its team.
                const auto slot = std::find(kLineUp, kLineUp + 8, game.mTeamIndex[0]) - kLineUp;
                EXPECT_EQ(kSidekicks[slot], game.mSidekickIndex[0]);
                if (r >= once) { // the second half swaps home and away of the first
                    const BasicGameInfo& first = *cup.GetGameInfo(r - once, g);
                    EXPECT_EQ(first.mTeamIndex[0], game.mTeamIndex[1]) << t << " round " << r;
                    EXPECT_EQ(first.mTeamIndex[1], game.mTeamIndex[0]) << t << " round " << r;
                }
            }
            EXPECT_EQ(t - t % 2, static_cast<int>(playing.size())) << t << " teams, round " << r;
            EXPECT_EQ(1, *cup.GetRoundResults(r));
        }
        for (int a = 0; a < t; ++a)
            for (int b = a + 1; b < t; ++b) {
                // A pairing that never took place has no key, and operator[] then adds it with 0,
                // so a missing game shows up as a wrong sum and not as a failed lookup.
                const int there = meetings[{kLineUp[a], kLineUp[b]}];
                const int back = meetings[{kLineUp[b], kLineUp[a]}];
                EXPECT_EQ(choice.mMeetings, there + back) << t << " teams: " << a << " v " << b;
                // The sum is already known to be 2 here, so one game at home also means one away.
                // With a single meeting, either side may be at home.
                if (choice.mMeetings == 2) {
                    EXPECT_EQ(1, there) << t << " teams: " << a << " v " << b;
                }
            }
        for (int i = 0; i < t; ++i)
            EXPECT_EQ(kLineUp[i], cup.GetTeamStats(i)->mTeamIndex);
    }
}

TEST_F(GameInfoManagerCupWalk, FourTeamsPlayTheTableOrder)
{
    mpInfo->SetMode(GM_SUPER_TONIC_CUP); // four teams meeting twice
    mpInfo->SetupRoundRobinSchedule(kLineUp, kSidekicks);
    const eTeamID A = kLineUp[0], B = kLineUp[1], C = kLineUp[2], D = kLineUp[3];
    // Indexed by round, game and side. The last row is the first with home and away swapped,
    // because four teams have all met after three rounds and the second half begins there.
    const eTeamID want[4][2][2] = {{{A, B}, {C, D}}, {{D, B}, {C, A}}, {{A, D}, {B, C}}, {{B, A}, {D, C}}};
    for (int r = 0; r < 4; ++r)
        for (int g = 0; g < 2; ++g) {
            const BasicGameInfo& game = *mpInfo->mSuperTonicCupSeries.GetGameInfo(r, g);
            EXPECT_EQ(want[r][g][0], game.mTeamIndex[0]) << r << "," << g;
            EXPECT_EQ(want[r][g][1], game.mTeamIndex[1]) << r << "," << g;
        }
}

TEST_F(GameInfoManagerCupWalk, TheTonicCupEndsAtItsOwnStadiumAndAvoidsTheUsersLastStadium)
{
    // The stadiums are drawn at random, so many seeds are tried, and seed % 4 lets each of the
    // four teams be the user's in turn.
    for (u32 seed = 1; seed <= 200; ++seed) {
        zkSetRandomSeed(seed, &zkDefaultSeed);
        mpInfo->SetMode(GM_TONIC_CUP);
        mpInfo->SetUserSelectedCupTeam(kLineUp[seed % 4]);
        mpInfo->SetupRoundRobinSchedule(kLineUp, kSidekicks);
        const Cup<4, 3>& cup = mpInfo->mTonicCupSeries;
        eStadiumID last = STAD_INVALID;
        for (int i = 0; i < 6; ++i) {
            const BasicGameInfo& game = cup.mGameInfo[i];
            // Two games a round make entries 4 and 5 the last round, where both games are held at
            // the cup's own stadium.
            if (i >= 4) {
                EXPECT_EQ(STAD_QUELLA_PUFFET_STADIUM, game.mStadiumIndex) << "seed " << seed;
                continue;
            }
            EXPECT_NE(STAD_QUELLA_PUFFET_STADIUM, game.mStadiumIndex) << "seed " << seed << " game " << i;
            // The variable last changes only after a game of the user's, so this compares each
            // game with the user's most recent one, including a second game in the same round. Two
            // games without the user may share a stadium.
            EXPECT_NE(last, game.mStadiumIndex) << "seed " << seed << " game " << i;
            if (game.mTeamIndex[0] == kLineUp[seed % 4] || game.mTeamIndex[1] == kLineUp[seed % 4])
                last = game.mStadiumIndex;
        }
    }
}

TEST_F(CupPlay, EveryCupAndTournamentPlaysToItsEnd)
{
    struct Outcome {
        int mUser;
        int mOther;
        bool mbOvertime;
    } outcomes[] = {{2, 1, false}, {1, 2, true}};
    // The user wins every game in regulation in one pass and loses every game in overtime in the
    // other, so the standings are checked with and without overtime points.
    for (const Outcome& o : outcomes) {
        for (s32 m = GM_TONIC_CUP; m <= GM_SUPER_VORGATH_CUP; ++m) {
            const eGameModes mode = static_cast<eGameModes>(m);
            StartCup(mode);
            int games = 0;
            // A round number of -5 means the cup is over. The limit of 40 games turns a walk that
            // never gets there into a failed test instead of a hang.
            for (; mpInfo->GetCurrentRoundNumber() != -5 && games < 40; ++games) {
                mpInfo->SetPreviousTeamStats();
                ASSERT_TRUE(mpInfo->DetermineNextMatchups(3)) << "mode " << m;
                // The schedule decides whether the user is at home, and the first player's side
                // has to follow it.
                EXPECT_EQ(mpInfo->GetCurrentGameInfo()->mTeamIndex[0] == kLineUp[0] ? 0 : 1,
                          mpInfo->GetPlayingSide(0));
                // The round's other games are simulated and the user's game is played before the
                // round number moves on, so every game of the round has its score by then.
                mpStats->SimulateRemainingGames();
                PlayUserGame(o.mUser, o.mOther, o.mbOvertime);
                mpInfo->IncreaseRoundNumber();
            }
            EXPECT_EQ(-5, mpInfo->GetCurrentRoundNumber()) << "mode " << m;
            EXPECT_LT(games, 40);
            CheckStandings("cup");
        }
        for (const Choice& choice : kChoices) {
            StartTournament(choice);
            int games = 0;
            for (; mpInfo->GetCurrentRoundNumber() != -5 && games < 40; ++games) {
                ASSERT_TRUE(mpInfo->DetermineNextMatchups(1)) << choice.mTeams;
                PlayUserGame(o.mUser, o.mOther, o.mbOvertime);
                // A tournament moves on game by game, not by whole rounds: the user's game is
                // closed first, and the fixture's walk then goes on from there.
                mpInfo->IncreaseGameNumber(true);
                TournamentWalk();
            }
            EXPECT_EQ(-5, mpInfo->GetCurrentRoundNumber()) << choice.mTeams << " teams, mode " << choice.mMode;
            CheckStandings("tournament");
            if (choice.mMode == TM_KNOCKOUT) {
                const eTeamID winner = mpInfo->FindWinningTeam();
                // One win for each round played: 2 with four teams, 3 with eight.
                EXPECT_EQ(mpInfo->GetNumRounds(), Entry(winner)->mNumWins) << "the winner won every round";
                // The user must come out as champion in the winning pass and must not in the
                // losing one.
                EXPECT_EQ(o.mUser > o.mOther, winner == kLineUp[0]);
            }
        }
    }
}

TEST_F(CupPlay, AVorgathUserInFifthPlaceWatchesTheKnockoutSimulated)
{
    // The user takes place 4 in the line-up counting from 0. With the points set below, 30, 27,
    // 24, 21, 18 and so on, that is fifth place, just behind the four that go through.
    StartCup(GM_VORGATH_CUP, 4);
    for (int i = 0; i < 8; ++i)
        mpInfo->mVorgathCupSeries.mTeamStats[i].mNumPoints = static_cast<u16>(30 - 3 * i);
    // Puts the league in its last round without playing the others, so the next step closes it and
    // opens the knockout.
    mpInfo->mVorgathCupSeries.mRoundNumber = 6;
    mpInfo->IncreaseRoundNumber();
    EXPECT_EQ(RESULT_USER_DOES_NOT_PLAYOFF_QUALIFY, mpInfo->GetResultsOfLastUserGame());
    const Knockout<4>& knockout = mpInfo->mVorgathCupKnockout;
    EXPECT_EQ(&knockout, mpInfo->mCurrentCup);
    // The user has no game in this knockout, so it must already have been run to its end within
    // that single step.
    EXPECT_EQ(-5, knockout.mRoundNumber);
    // First meets fourth and second meets third, with the better placed team at home.
    const eTeamID semis[2][2] = {{kLineUp[0], kLineUp[3]}, {kLineUp[1], kLineUp[2]}};
    for (int g = 0; g < 2; ++g) {
        const BasicGameInfo& semi = knockout.mGameInfo[g];
        EXPECT_EQ(semis[g][0], semi.mTeamIndex[0]);
        EXPECT_EQ(semis[g][1], semi.mTeamIndex[1]);
        EXPECT_EQ(STAD_SUPER_STADIUM, semi.mStadiumIndex);
        EXPECT_EQ(kSidekicks[g == 0 ? 3 : 2], semi.mSidekickIndex[1]);
        // A level score would leave the semi-final without a winner, so different scores show that
        // it was simulated.
        EXPECT_NE(semi.mFinalScore[0], semi.mFinalScore[1]) << "simulated";
    }
    const BasicGameInfo& finalGame = knockout.mGameInfo[2];
    // The winner of the first semi-final takes the home side of the final.
    EXPECT_EQ(knockout.mGameInfo[0].mTeamIndex[knockout.mGameInfo[0].mFinalScore[0] > knockout.mGameInfo[0].mFinalScore[1] ? 0 : 1],
              finalGame.mTeamIndex[0]);
    EXPECT_NE(finalGame.mFinalScore[0], finalGame.mFinalScore[1]) << "simulated";
}

TEST_F(CupPlay, TheVorgathChampionMeetsTheSuperTeamWhileItIsLocked)
{
    for (eGameModes mode : {GM_VORGATH_CUP, GM_SUPER_VORGATH_CUP}) {
        StartCup(mode, 0);
        // Kept now because mCurrentCup refers to the knockout once the league is over.
        BaseCup* league = mpInfo->mCurrentCup;
        for (int i = 0; i < 8; ++i)
            league->GetTeamStats(i)->mNumPoints = static_cast<u16>(30 - 3 * i);
        league->mRoundNumber = static_cast<s16>(league->GetNumRounds() - 1);
        mpInfo->IncreaseRoundNumber();
        EXPECT_EQ(RESULT_USER_PLAYOFF_QUALIFIES, mpInfo->GetResultsOfLastUserGame());
        // The knockout rounds count up towards the end: -3 for the semi-finals, -2 for the final,
        // -1 for the match with the super team and -5 when it is all over.
        EXPECT_EQ(-3, mpInfo->GetCurrentRoundNumber());
        BaseCup& knockout = *mpInfo->mCurrentCup;
        ASSERT_TRUE(mpInfo->DetermineNextMatchups(3));
        EXPECT_EQ(knockout.GetGameInfo(0, 0), mpInfo->GetCurrentGameInfo());
        // Scores are written straight into the games, with the user at home as first in the table.
        // The second semi-final, left level at 1-1, must send its away side on.
        knockout.GetGameInfo(0, 0)->mFinalScore[0] = 2; // the user beats fourth place
        knockout.GetGameInfo(0, 1)->mFinalScore[0] = 1; // second and third draw: third goes on
        knockout.GetGameInfo(0, 1)->mFinalScore[1] = 1;
        mpInfo->IncreaseRoundNumber();
        EXPECT_EQ(-2, mpInfo->GetCurrentRoundNumber());
        BasicGameInfo& finalGame = *knockout.GetGameInfo(1, 0);
        EXPECT_EQ(kLineUp[0], finalGame.mTeamIndex[0]);
        EXPECT_EQ(kLineUp[2], finalGame.mTeamIndex[1]);
        EXPECT_EQ(STAD_SUPER_STADIUM, finalGame.mStadiumIndex);
        finalGame.mFinalScore[0] = 3;
        mpInfo->IncreaseRoundNumber();
        // This cup has no match with the super team, so winning the final ends it.
        if (mode == GM_SUPER_VORGATH_CUP) {
            EXPECT_EQ(-5, mpInfo->GetCurrentRoundNumber());
            EXPECT_EQ(kLineUp[0], mpInfo->FindWinningTeam());
            continue;
        }
        EXPECT_EQ(-1, mpInfo->GetCurrentRoundNumber());
        // The match with the super team uses the final's own entry, so the final as played is kept
        // in the user info. There the loser is still the opponent and the score is still 3.
        const BasicGameInfo& played = mpInfo->mUserInfo.mVorgathCupFinalRound;
        EXPECT_EQ(kLineUp[2], played.mTeamIndex[1]);
        EXPECT_EQ(3, played.mFinalScore[0]);
        // The reference still points to the same entry, which now holds the next match: the super
        // team at home, the user moved to the away side and the score back to 0.
        EXPECT_EQ(TEAM_MYSTERY, finalGame.mTeamIndex[0]);
        EXPECT_EQ(SK_PUFFET, finalGame.mSidekickIndex[0]);
        EXPECT_EQ(kLineUp[0], finalGame.mTeamIndex[1]);
        EXPECT_EQ(kSidekicks[0], finalGame.mSidekickIndex[1]);
        EXPECT_EQ(0, finalGame.mFinalScore[0]);
        EXPECT_EQ(nullptr, Entry(kLineUp[2])) << "the final's loser leaves the table";
        // The super team takes over the loser's entry in the standings, so the table keeps its
        // size.
        EXPECT_NE(nullptr, Entry(TEAM_MYSTERY));
        ASSERT_TRUE(mpInfo->DetermineNextMatchups(3));
        EXPECT_EQ(1, mpInfo->GetPlayingSide(0)) << "the user is away";
        mpInfo->IncreaseRoundNumber();
        EXPECT_EQ(-5, mpInfo->GetCurrentRoundNumber());
    }
}

TEST_F(CupPlay, AQuarterFinalExitSimulatesTheRestOfAnEightTeamKnockout)
{
    StartTournament({TM_KNOCKOUT, 8, 0});
    // An eight-team knockout opens one round earlier than the Vorgath one, so its quarter-finals
    // are round -4.
    EXPECT_EQ(-4, mpInfo->GetCurrentRoundNumber());
    PlayUserGame(0, 2, false);
    EXPECT_EQ(1, *mpInfo->mCurrentCup->GetRoundResults(0));
    mpInfo->IncreaseGameNumber(true);
    TournamentWalk();
    EXPECT_EQ(RESULT_USER_ELIMINATED_QUARTER, mpInfo->GetResultsOfLastUserGame());
    EXPECT_EQ(-5, mpInfo->GetCurrentRoundNumber());
    const BasicGameInfo& finalGame = *mpInfo->mCurrentCup->GetGameInfo(2, 0);
    // The user is out, so the remaining rounds are simulated in the same walk, up to a final that
    // has a winner.
    EXPECT_NE(finalGame.mFinalScore[0], finalGame.mFinalScore[1]);
    EXPECT_NE(kLineUp[0], finalGame.mTeamIndex[0]);
    EXPECT_NE(kLineUp[0], finalGame.mTeamIndex[1]);
}

TEST_F(CupPlay, RoundResultsAndWhetherAHumanGameWasPlayed)
{
    StartCup(GM_TONIC_CUP);
    ASSERT_TRUE(mpInfo->DetermineNextMatchups(3));
    const int userSide = mpInfo->GetCurrentGameInfo()->mTeamIndex[0] == kLineUp[0] ? 0 : 1;
    // The side is the one that won. A user win is stored as 0 with or without overtime, a loss in
    // regulation as 1 and a loss in overtime as 2.
    struct Case {
        bool mbOvertime;
        int mSide;
        s8 mWant;
    } cases[] = {{false, userSide, 0}, {true, userSide, 0}, {false, 1 - userSide, 1}, {true, 1 - userSide, 2}};
    for (const Case& c : cases) {
        // Each call writes the result of the same round, so each must fully replace the one
        // before.
        mpInfo->SetRoundResult(c.mbOvertime, c.mSide);
        EXPECT_EQ(c.mWant, mpInfo->mTonicCupSeries.mRoundResults[0]) << c.mbOvertime << " " << c.mSide;
    }
    EXPECT_TRUE(mpInfo->HasHumanGameBeenPlayed()) << "always in the cups";

    // In a tournament the answer depends on the games: false at the start and true once the user's
    // game is played and the walk has moved on.
    StartTournament({TM_LEAGUE, 5, 1});
    EXPECT_FALSE(mpInfo->HasHumanGameBeenPlayed());
    PlayUserGame(1, 0, false);
    mpInfo->IncreaseGameNumber(true);
    TournamentWalk();
    EXPECT_TRUE(mpInfo->HasHumanGameBeenPlayed());
}

TEST_F(CupPlay, AWalkThatWouldLeaveItsRoundEndsWithAnError)
{
    StartCup(GM_FLOWER_CUP);
    mpInfo->mFlowerCupSeries.mHumanTeams = 0; // no human game left in the round
    {
        zkCapturePrints prints;
        EXPECT_FALSE(mpInfo->DetermineNextMatchups(3));
        EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: "));
    }
    // The search moved the game number forward before it gave up, so it is put back to 0 for the
    // next case.
    EXPECT_EQ(3, mpInfo->mFlowerCupSeries.mGameNumber);
    mpInfo->mFlowerCupSeries.mGameNumber = 0;
    {
        zkCapturePrints prints;
        // With 0 or 1 as the argument the search has to give up with an error; looping here would
        // hang the test.
        EXPECT_FALSE(mpInfo->DetermineNextMatchups(0)) << "flags that never move on";
        EXPECT_FALSE(mpInfo->DetermineNextMatchups(1));
        EXPECT_EQ(2, zkCapturePrints::Count(prints.Take(), "Error: "));
    }
    // A finished cup is an ordinary end and not a fault, so the answer is false without any error.
    mpInfo->mFlowerCupSeries.mRoundNumber = -5;
    zkCapturePrints prints;
    EXPECT_FALSE(mpInfo->DetermineNextMatchups(27));
    EXPECT_EQ(0, zkCapturePrints::Count(prints.Take(), "Error: "));
}
