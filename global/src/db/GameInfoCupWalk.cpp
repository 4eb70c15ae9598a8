// The manager's schedules and its walk through a cup: league pairings, knockout rounds from results, the Vorgath
// cups' switch from league to knockout and the super-team match, the user's round results and the cup's winner.
#include "global/src/db/GameInfoManager.h"

#include "engine/global/src/core/zkDebug.h"
#include "global/src/db/StatsTracker.h"

namespace {

// Pairings of team slots (home first), one row per round of a single round robin; rows of T teams use their
// first T / 2 pairs. With 3, 5 or 7 teams the slot missing from a row rests.
struct Pair {
    u8 mHome;
    u8 mAway;
};
constexpr int kMinLeagueTeams = 3;
constexpr int kMaxLeagueTeams = 8;
// Indexed by team count minus three, then round, then game. Rows and pairs a smaller league does
// not use are zero-filled and read as slot 0 against itself, so the indexes must stay within the
// league's size. With four teams, round 1 pairs slot 3 with 1 and slot 2 with 0.
const Pair kPairings[kMaxLeagueTeams - kMinLeagueTeams + 1][7][4] = {
    {{{0, 1}}, {{1, 2}}, {{2, 0}}},
    {{{0, 1}, {2, 3}}, {{3, 1}, {2, 0}}, {{0, 3}, {1, 2}}},
    {{{0, 1}, {2, 3}}, {{4, 0}, {1, 2}}, {{3, 4}, {0, 2}}, {{1, 3}, {4, 2}}, {{3, 0}, {1, 4}}},
    {{{0, 1}, {5, 4}, {3, 2}},
     {{3, 5}, {1, 4}, {2, 0}},
     {{4, 2}, {0, 3}, {5, 1}},
     {{1, 3}, {5, 2}, {4, 0}},
     {{0, 5}, {2, 1}, {3, 4}}},
    {{{0, 1}, {5, 4}, {3, 2}},
     {{3, 5}, {6, 4}, {2, 1}},
     {{3, 6}, {4, 0}, {5, 1}},
     {{3, 4}, {2, 0}, {1, 6}},
     {{0, 5}, {6, 2}, {1, 3}},
     {{1, 4}, {5, 2}, {6, 0}},
     {{4, 2}, {0, 3}, {5, 6}}},
    {{{4, 0}, {1, 5}, {7, 3}, {2, 6}},
     {{6, 1}, {0, 5}, {3, 4}, {7, 2}},
     {{5, 3}, {2, 4}, {1, 7}, {6, 0}},
     {{0, 7}, {3, 6}, {5, 2}, {4, 1}},
     {{3, 2}, {7, 6}, {0, 1}, {4, 5}},
     {{5, 7}, {2, 0}, {6, 4}, {1, 3}},
     {{2, 1}, {4, 7}, {6, 5}, {0, 3}}}};

// The semi-finals of a Vorgath cup: knockout entry i is the league's sorted place kVorgathKnockoutOrder[i].
const int VORGATH_KNOCKOUT_ORDER[4] = {0, 3, 1, 2};

// A knockout game's winner: side 0 only when it scored more; a level game counts for side 1.
int WinningSide(const BasicGameInfo& game)
{
    // FindWinningTeam applies the same rule to the final; the two must agree, or the team sent on
    // could differ from the champion.
    return game.mFinalScore[0] > game.mFinalScore[1] ? 0 : 1;
}

// Resets the whole record first, dropping old scores, pads and stadium, so callers pick the
// stadium afterwards. A team outside the sidekick table gets SK_INVALID.
void SetTeams(BasicGameInfo& game, eTeamID home, eTeamID away, const eSidekickID (&sidekicks)[NUM_TEAMS])
{
    game = BasicGameInfo();
    const eTeamID teams[2] = {home, away};
    for (int side = 0; side < 2; ++side) {
        game.mTeamIndex[side] = teams[side];
        game.mSidekickIndex[side] = teams[side] >= 0 && teams[side] < NUM_TEAMS ? sidekicks[teams[side]] : SK_INVALID;
    }
}

} // namespace

bool GameInfoManager::IsHumanTeam(eTeamID team) const
{
    // One bit per team: a mask of 0x0005 makes teams 0 and 2 human. The range test comes before
    // the shift because the mask has sixteen bits and a negative shift is undefined.
    return mCurrentCup != nullptr && team >= 0 && team < 16 && (mCurrentCup->mHumanTeams >> team & 1) != 0;
}

// Recovers each team's sidekick from the games of storage round 0, which must still hold the
// opening pairings. A team that rests in that round, as one does in an odd-sized league, keeps
// SK_INVALID.
void GameInfoManager::CupSidekicks(BaseCup& cup, eSidekickID (&sidekicks)[NUM_TEAMS])
{
    for (eSidekickID& sidekick : sidekicks)
        sidekick = SK_INVALID;
    for (int g = 0; g < cup.GetNumTeams() / 2; ++g) {
        const BasicGameInfo* game = cup.GetGameInfo(0, g);
        for (int side = 0; game != nullptr && side < 2; ++side)
            if (game->mTeamIndex[side] >= 0 && game->mTeamIndex[side] < NUM_TEAMS)
                sidekicks[game->mTeamIndex[side]] = game->mSidekickIndex[side];
    }
}

// Turns a round number into an index of the cup's stored rounds. League rounds pass through;
// knockout rounds take the last slots, so in a three-round cup the quarter-final, semi-final and
// final are 0, 1 and 2. A Vorgath knockout has its own two slots.
int GameInfoManager::StorageRound(s16 round) const
{
    if (IsVorgathMode() && mDoingKnockout)
        return round == BaseCup::kRoundSemiFinal ? 0 : 1;
    const int rounds = GetNumRounds();
    switch (round) {
    case BaseCup::kRoundQuarterFinal: return rounds - 3;
    case BaseCup::kRoundSemiFinal: return rounds - 2;
    case BaseCup::kRoundFinal:
    case BaseCup::kRoundSuperTeamMatch: return rounds - 1;
    default: return round;
    }
}

void GameInfoManager::SetupRoundRobinSchedule(const eTeamID* teams, const eSidekickID* sidekicks)
{
    if (!IsInCupOrTournamentMode() || mCurrentCup == nullptr)
        return;
    // A restart during the knockout has to go back to the league, which is the cup with a schedule
    // to fill.
    if (IsVorgathMode())
        mCurrentCup = League(mCurrentMode);
    BaseCup& cup = *mCurrentCup;
    const int numTeams = cup.GetNumTeams();
    const int numRounds = cup.GetNumRounds();
    if (numTeams < kMinLeagueTeams || numTeams > kMaxLeagueTeams) {
        zkPrintf("Error: a league of %d teams has no schedule\n", numTeams);
        return;
    }
    mLastHumanStadium = STAD_INVALID;
    cup.mRoundNumber = BaseCup::kRoundNotStarted;
    mDoingKnockout = false;
    const int once = numTeams % 2 == 0 ? numTeams - 1 : numTeams; // rounds of one round robin
    eStadiumID last = STAD_INVALID;
    for (int r = 0; r < numRounds; ++r) {
        // With four teams one round robin takes 3 rounds, so in a league of 6 rounds 3 to 5 reuse
        // rows 0 to 2 with home and away exchanged.
        const bool swapped = (r / once) % 2 == 1; // the second half of a double round robin
        const Pair* row = kPairings[numTeams - kMinLeagueTeams][r % once];
        for (int g = 0; g < numTeams / 2; ++g) {
            BasicGameInfo* game = cup.GetGameInfo(r, g);
            const int home = swapped ? row[g].mAway : row[g].mHome;
            const int away = swapped ? row[g].mHome : row[g].mAway;
            *game = BasicGameInfo();
            game->mTeamIndex[0] = teams[home];
            game->mSidekickIndex[0] = sidekicks[home];
            game->mTeamIndex[1] = teams[away];
            game->mSidekickIndex[1] = sidekicks[away];
            // Outside the Vorgath cups the last round asks for the cup's stadium. Other rounds
            // draw one, leaving out the stadium of the latest scheduled game with a human team,
            // which keeps a draw from repeating it.
            game->mStadiumIndex = PickStadium(r == numRounds - 1 && !IsVorgathMode(), last);
            if (IsHumanTeam(teams[home]) || IsHumanTeam(teams[away]))
                last = game->mStadiumIndex;
        }
        *cup.GetRoundResults(r) = 1;
    }
    for (int i = 0; i < numTeams; ++i)
        *cup.GetTeamStats(i) = TeamStats(teams[i]);
    cup.mCupStarted = true;
}

// Fills just the opening round by pairing neighbours: teams 0 and 1, then 2 and 3.
// SetupKnockoutRound later pairs the winners of games 2i and 2i + 1, so the order of teams fixes
// the bracket.
void GameInfoManager::SetupTournamentKnockout(const eTeamID* teams, const eSidekickID* sidekicks)
{
    if (mCurrentCup == nullptr)
        return;
    BaseCup& cup = *mCurrentCup;
    cup.mCupStarted = true;
    cup.mGameNumber = 0;
    mLastHumanStadium = STAD_INVALID;
    for (int r = 0; r < 3; ++r)
        *cup.GetRoundResults(r) = 1;
    for (int i = 0; i < cup.GetNumTeams() / 2; ++i) {
        BasicGameInfo* game = cup.GetGameInfo(0, i);
        *game = BasicGameInfo();
        game->mTeamIndex[0] = teams[2 * i];
        game->mSidekickIndex[0] = sidekicks[2 * i];
        game->mTeamIndex[1] = teams[2 * i + 1];
        game->mSidekickIndex[1] = sidekicks[2 * i + 1];
        game->mStadiumIndex = PickStadium(false, mLastHumanStadium);
        if (IsHumanTeam(teams[2 * i]) || IsHumanTeam(teams[2 * i + 1]))
            mLastHumanStadium = game->mStadiumIndex;
    }
    for (int i = 0; i < cup.GetNumTeams(); ++i)
        *cup.GetTeamStats(i) = TeamStats(teams[i]);
}

// Builds the semi-finals from the finished league. IncreaseRoundNumber must already have made the
// league mPreviousCup and the knockout mCurrentCup. Returns whether the user's team is in the top
// four; false is also the answer when the cups do not fit.
bool GameInfoManager::SetupVorgathKnockout()
{
    if (mPreviousCup == nullptr || mCurrentCup == nullptr || mPreviousCup->GetNumTeams() != 8 ||
        mCurrentCup->GetNumTeams() != 4) {
        zkPrintf("Error: no Vorgath league and knockout to set up\n");
        return false;
    }
    BaseCup& league = *mPreviousCup;
    BaseCup& knockout = *mCurrentCup;
    mLastHumanStadium = STAD_INVALID;
    eSidekickID sidekicks[NUM_TEAMS];
    CupSidekicks(league, sidekicks);
    for (int r = 0; r < 3; ++r)
        *knockout.GetRoundResults(r) = 1;
    knockout.mUserSelectedTeam = league.mUserSelectedTeam;
    knockout.mUserSelectedSidekick = league.mUserSelectedSidekick;

    TeamStats standings[8];
    for (int i = 0; i < 8; ++i)
        standings[i] = *league.GetTeamStats(i);
    int sorted[8];
    StatsTracker::GetSortedTeamStats(standings, 8, sorted, 8);
    bool userTakesPart = false;
    for (int i = 0; i < 4; ++i) {
        // The order {0, 3, 1, 2} puts first and fourth in entries 0 and 1, second and third in
        // entries 2 and 3; the game loop below pairs those neighbours. League statistics come
        // along with each entry.
        const TeamStats& entry = standings[sorted[VORGATH_KNOCKOUT_ORDER[i]]];
        *knockout.GetTeamStats(i) = entry;
        userTakesPart = userTakesPart || entry.mTeamIndex == league.mUserSelectedTeam;
    }
    for (int g = 0; g < 2; ++g) {
        BasicGameInfo* game = knockout.GetGameInfo(0, g);
        SetTeams(*game, knockout.GetTeamStats(2 * g)->mTeamIndex, knockout.GetTeamStats(2 * g + 1)->mTeamIndex,
                 sidekicks);
        game->mStadiumIndex = PickStadium(true, STAD_INVALID);
    }
    knockout.mCupStarted = true;
    return userTakesPart;
}

// Writes the pairings of a round from the results before it. True means the user or another human
// team plays on; false covers both elimination and a failed setup, and IncreaseRoundNumber ends
// the cup on either.
bool GameInfoManager::SetupKnockoutRound(short round)
{
    if (mCurrentCup == nullptr)
        return false;
    BaseCup& cup = *mCurrentCup;
    BaseCup* sidekickCup = IsVorgathMode() ? League(mCurrentMode) : &cup;
    eSidekickID sidekicks[NUM_TEAMS];
    CupSidekicks(*sidekickCup, sidekicks);
    const int rounds = cup.GetNumRounds();

    if (round == BaseCup::kRoundSemiFinal || round == BaseCup::kRoundFinal) {
        // Storage index of the round that feeds this one. In a three-round cup the semi-final
        // reads 0 and writes 1, the final reads 1 and writes 2; in a two-round cup the final reads
        // 0, and a semi-final would give -1.
        const int from = rounds - (round == BaseCup::kRoundSemiFinal ? 3 : 2);
        if (from < 0) {
            zkPrintf("Error: a knockout of %d rounds has no round before round %d\n", rounds, round);
            return false;
        }
        bool humanPlays = false;
        for (int i = 0; i < GetNumGamesPerRound(round); ++i) {
            const BasicGameInfo* a = cup.GetGameInfo(from, 2 * i);
            const BasicGameInfo* b = cup.GetGameInfo(from, 2 * i + 1);
            BasicGameInfo* game = cup.GetGameInfo(from + 1, i);
            if (a == nullptr || b == nullptr || game == nullptr)
                return false;
            const eTeamID home = a->mTeamIndex[WinningSide(*a)];
            const eTeamID away = b->mTeamIndex[WinningSide(*b)];
            SetTeams(*game, home, away, sidekicks);
            game->mStadiumIndex = PickStadium(true, mLastHumanStadium);
            const bool human = IsHumanTeam(home) || IsHumanTeam(away);
            if (human)
                mLastHumanStadium = game->mStadiumIndex;
            humanPlays = humanPlays || human || home == cup.mUserSelectedTeam || away == cup.mUserSelectedTeam;
        }
        return humanPlays;
    }
    if (round != BaseCup::kRoundSuperTeamMatch)
        return false;

    BasicGameInfo* finalGame = cup.GetGameInfo(rounds - 1, 0);
    if (finalGame == nullptr)
        return false;
    // The super-team match reuses the final's slot, so the final is copied out before SetTeams
    // overwrites it.
    mUserInfo.mVorgathCupFinalRound = *finalGame;
    const int winner = WinningSide(*finalGame);
    const eTeamID loser = finalGame->mTeamIndex[1 - winner];
    if (finalGame->mTeamIndex[winner] != cup.mUserSelectedTeam)
        return false;
    SetTeams(*finalGame, TEAM_MYSTERY, cup.mUserSelectedTeam, sidekicks);
    finalGame->mSidekickIndex[0] = SK_PUFFET;
    finalGame->mStadiumIndex = PickStadium(true, STAD_INVALID);
    if (BaseCup* standings = StandingsCup())
        for (int i = 0; i < standings->GetNumTeams(); ++i)
            if (standings->GetTeamStats(i)->mTeamIndex == loser) {
                *standings->GetTeamStats(i) = TeamStats(TEAM_MYSTERY);
                break;
            }
    return true;
}

// Closes the current round and prepares the next. When the user is out, the games left go to the
// tracker for simulation so the cup can still get a winner; when a Vorgath league ends,
// mCurrentCup changes to the knockout.
void GameInfoManager::IncreaseRoundNumber()
{
    if (mCurrentCup == nullptr)
        return;
    StatsTracker* stats = StatsTracker::Instance();
    auto simulate = [stats] {
        if (stats != nullptr)
            stats->SimulateRemainingGames();
    };
    BaseCup& cup = *mCurrentCup;
    cup.mRoundNumber = GetNextRoundNumber(cup.mRoundNumber);
    mDidRoundJustEnd = true;

    const s16 round = cup.mRoundNumber;
    // SetupKnockoutRound runs as part of this condition and writes the pairings, so moving or
    // repeating the test changes the cup.
    if (round >= BaseCup::kRoundSemiFinal && round <= BaseCup::kRoundSuperTeamMatch && !SetupKnockoutRound(round)) {
        if (round == BaseCup::kRoundSemiFinal) {
            SetResultsOfLastUserGame(RESULT_USER_ELIMINATED_QUARTER);
            // Semi-finals first: the final's pairing reads their scores, and the round number
            // moves to the final before the second simulation.
            simulate();
            SetupKnockoutRound(BaseCup::kRoundFinal);
            cup.mRoundNumber = BaseCup::kRoundFinal;
            simulate();
        } else if (round == BaseCup::kRoundFinal) {
            SetResultsOfLastUserGame(RESULT_USER_ELIMINATED_SEMI);
            simulate();
        }
        cup.mRoundNumber = BaseCup::kRoundOver;
    }
    if (cup.mRoundNumber == BaseCup::kRoundOver)
        cup.mCupStarted = false;

    if (cup.mRoundNumber == BaseCup::kRoundOver && !mDoingKnockout && IsVorgathMode()) {
        // The Vorgath league is over: its top four play the knockout.
        Knockout<4>& knockout = *KnockoutOf(mCurrentMode);
        mPreviousCup = &cup;
        mCurrentCup = &knockout;
        knockout.mUserSelectedTeam = cup.mUserSelectedTeam;
        knockout.mUserSelectedSidekick = cup.mUserSelectedSidekick;
        knockout.mHumanTeams = cup.mHumanTeams;
        knockout.mCupSettings = cup.mCupSettings;
        knockout.mRoundNumber = BaseCup::kRoundSemiFinal;
        const bool qualified = SetupVorgathKnockout();
        mDoingKnockout = true;
        if (qualified) {
            SetResultsOfLastUserGame(RESULT_USER_PLAYOFF_QUALIFIES);
        } else {
            // DetermineUserPlacement reads this result to take the user's place from the league
            // table instead of the knockout.
            SetResultsOfLastUserGame(RESULT_USER_DOES_NOT_PLAYOFF_QUALIFY);
            simulate();
            knockout.mRoundNumber = BaseCup::kRoundFinal;
            SetupKnockoutRound(BaseCup::kRoundFinal);
            simulate();
            knockout.mRoundNumber = BaseCup::kRoundOver;
            knockout.mCupStarted = false;
        }
    }
    // Goes through mCurrentCup because cup may by now be the finished league.
    mCurrentCup->mGameNumber = 0;
}

// Game numbers start at 0, so a round of four is complete when the number reaches 4. Without
// advanceRound it stays there until something else advances the round.
void GameInfoManager::IncreaseGameNumber(bool advanceRound)
{
    if (mCurrentCup == nullptr)
        return;
    ++mCurrentCup->mGameNumber;
    if (mCurrentCup->mGameNumber == GetNumGamesPerRound(mCurrentCup->mRoundNumber) && advanceRound)
        IncreaseRoundNumber();
}

// Walks the cup game by game. Flag 1 stops at a game with a human team, 16 simulates a game not
// stopped at, 2 lets the walk pass it, 4 advances a completed round and 8 stops at one not
// advanced. Only a stop at a human game returns true.
bool GameInfoManager::DetermineNextMatchups(int flags)
{
    if (mCurrentCup == nullptr || mCurrentMode < 0 || mCurrentMode >= GM_NUM_MODES)
        return false;
    // Every step either stops or moves on by a game, so a walk takes at most the games of the cup (and of a
    // Vorgath knockout after its league).
    const int bound = (mCurrentCup->GetNumRounds() + 2) * 8 + 8;
    for (int step = 0; mCurrentCup->mRoundNumber != BaseCup::kRoundOver; ++step) {
        BaseCup& cup = *mCurrentCup;
        const s16 round = cup.mRoundNumber;
        const int games = GetNumGamesPerRound(round);
        if (step > bound || cup.mGameNumber < 0 || cup.mGameNumber >= games) {
            zkPrintf("Error: the cup walk reached game %d of round %d, which has %d games\n", cup.mGameNumber, round,
                     games);
            return false;
        }
        BasicGameInfo* game = GetMatchupInfo(round, static_cast<u16>(cup.mGameNumber));
        if (game == nullptr)
            return false;
        // Makes this the current game that GetCurrentGameInfo returns. The pointer leads into the
        // cup's own storage, so in a tournament the cup's serial is kept beside it to detect a
        // replaced cup.
        mGameInfo[mCurrentMode] = game;
        if (mCurrentMode == GM_TOURNAMENT)
            mTournamentGameSerial = mCustomTournamentInfo.m_cupSerial;

        if ((flags & 1) != 0 && (IsHumanTeam(game->mTeamIndex[0]) || IsHumanTeam(game->mTeamIndex[1]))) {
            if (mMainUserPadNumber >= 0 && mMainUserPadNumber < 4)
                game->mPadSides[mMainUserPadNumber] = game->mTeamIndex[0] == cup.mUserSelectedTeam ? 0 : 1;
            else
                zkPrintf("Error: main user controller %d is not 0-3\n", mMainUserPadNumber);
            return true;
        }
        if ((flags & 16) != 0) {
            if (StatsTracker* stats = StatsTracker::Instance()) {
                stats->SetBasicGameInfoPointer(game, true);
                stats->SimulateGame();
                stats->CompileEndOfGameStats();
            }
        }
        if ((flags & 2) == 0) {
            zkPrintf("Error: the cup walk with flags %d stands on a computer game and never moves on\n", flags);
            return false;
        }
        ++cup.mGameNumber;
        // IncreaseRoundNumber may exchange mCurrentCup and resets its game number, so the test
        // below reads the cup afresh rather than through cup.
        if (cup.mGameNumber == games && (flags & 4) != 0)
            IncreaseRoundNumber();
        if (mCurrentCup->mGameNumber == GetNumGamesPerRound(mCurrentCup->mRoundNumber) && (flags & 8) != 0)
            return false;
    }
    return false;
}

void GameInfoManager::SetRoundResult(bool overtime, int winningSide)
{
    if (mCurrentCup == nullptr)
        return;
    if (winningSide != 0 && winningSide != 1) {
        zkPrintf("Error: winning side %d is neither 0 nor 1; no round result\n", winningSide);
        return;
    }
    const BasicGameInfo* game = GetCurrentGameInfo();
    const eTeamID winner = game != nullptr ? game->mTeamIndex[winningSide] : TEAM_INVALID;
    // 0 is a win for the user's team, 1 a loss and 2 a loss in overtime; the setup methods prefill
    // 1.
    const s8 result = winner == mCurrentCup->mUserSelectedTeam ? 0 : overtime ? 2 : 1;
    if (s8* stored = mCurrentCup->GetRoundResults(StorageRound(mCurrentCup->mRoundNumber)))
        *stored = result;
}

// Follows the order of play from the first round up to the current position, and answers true if a
// human team's game lies before it. Outside tournaments the answer is always true.
bool GameInfoManager::HasHumanGameBeenPlayed() const
{
    if (!IsInTournamentMode())
        return true;
    if (mCurrentCup == nullptr)
        return false;
    BaseCup& cup = *mCurrentCup;
    s16 round = GetFirstRoundNumber();
    // Rounds follow each other towards -5; the bound only guards a cup whose order never gets there.
    for (int rounds = 0; round != BaseCup::kRoundOver && rounds <= cup.GetNumTeams() * 4; ++rounds) {
        for (int g = 0; g < GetNumGamesPerRound(round); ++g) {
            // Tested before the teams, because the game at the current position has not been
            // played yet.
            if (round == cup.mRoundNumber && g == cup.mGameNumber)
                return false;
            const BasicGameInfo* game = GetMatchupInfo(round, static_cast<u16>(g));
            if (game != nullptr && (IsHumanTeam(game->mTeamIndex[0]) || IsHumanTeam(game->mTeamIndex[1])))
                return true;
        }
        if (round == cup.mRoundNumber)
            return false;
        round = GetNextRoundNumber(round);
    }
    return false;
}

eTeamID GameInfoManager::FindWinningTeam()
{
    if (mCurrentCup == nullptr)
        return TEAM_INVALID;
    // A knockout is decided by its final's slot. After a super-team match that slot holds the
    // extra match, so TEAM_MYSTERY can come back as the winner.
    if (mDoingKnockout) {
        const int storage = IsVorgathMode() ? 1 : mCurrentCup->GetNumRounds() - 1;
        const BasicGameInfo* finalGame = mCurrentCup->GetGameInfo(storage, 0);
        return finalGame != nullptr ? finalGame->mTeamIndex[finalGame->mFinalScore[1] >= finalGame->mFinalScore[0] ? 1 : 0]
                                : TEAM_INVALID;
    }
    BaseCup* standings = StandingsCup();
    const int count = standings->GetNumTeams() < 8 ? standings->GetNumTeams() : 8;
    TeamStats entries[8];
    for (int i = 0; i < count; ++i)
        entries[i] = *standings->GetTeamStats(i);
    int first = 0;
    StatsTracker::GetSortedTeamStats(entries, count, &first, 1);
    return entries[first].mTeamIndex;
}
