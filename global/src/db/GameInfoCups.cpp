// The manager's queries on the current cup: rounds and their order, games per round, games by round number,
// the user's team and the human teams, and the standings.
#include "global/src/db/GameInfoManager.h"

#include "engine/global/src/core/zkDebug.h"

// Answers questions about the current cup in round numbers rather than storage indexes. League
// rounds count up from 0, while the knockout stages, the super-team match and the end of the cup
// have constants of their own. A Vorgath cup spans two objects: once its knockout is current,
// league rounds and standings are still found in the league. Without a cup the queries fall back
// to an empty, zero or invalid answer.
s16 GameInfoManager::GetCurrentRoundNumber() const
{
    return mCurrentCup != nullptr ? mCurrentCup->mRoundNumber : BaseCup::kRoundOver;
}

int GameInfoManager::GetNumRounds() const
{
    return mCurrentCup != nullptr ? mCurrentCup->GetNumRounds() : 0;
}

// A Vorgath cup counts its eight league teams even while the current cup is the four-team
// knockout.
int GameInfoManager::GetNumPlayingTeams() const
{
    if (IsVorgathMode())
        return 8;
    return mCurrentCup != nullptr ? mCurrentCup->GetNumTeams() : 0;
}

int GameInfoManager::GetNumGamesPerRound(int round) const
{
    switch (round) {
    case BaseCup::kRoundQuarterFinal: return 4;
    case BaseCup::kRoundSemiFinal: return 2;
    case BaseCup::kRoundFinal:
    case BaseCup::kRoundSuperTeamMatch: return 1;
    case BaseCup::kRoundOver:
        if (mDoingKnockout)
            return 1;
        break;
    default: break;
    }
    // A league round asked about during a Vorgath knockout belongs to the previous cup: eight
    // teams give four games.
    if (mDoingKnockout)
        return mPreviousCup != nullptr ? mPreviousCup->GetNumTeams() / 2 : 0;
    if (IsVorgathMode())
        return 4;
    return mCurrentCup != nullptr ? mCurrentCup->GetNumTeams() / 2 : 0;
}

s16 GameInfoManager::GetFirstRoundNumber() const
{
    if (IsInTournamentMode() && mCustomTournamentInfo.m_tournMode == TM_KNOCKOUT && mCurrentCup != nullptr)
        return mCurrentCup->GetNumRounds() == 2 ? BaseCup::kRoundSemiFinal : BaseCup::kRoundQuarterFinal;
    return 0;
}

// The argument -7 stands for the current round. In a league of 7 rounds, round 6 is followed by
// kRoundOver since 6 + 1 is 7; the last round of a Vorgath league asked about during its knockout
// leads to the semi-final instead.
s16 GameInfoManager::GetNextRoundNumber(short round) const
{
    if (round == -7)
        round = GetCurrentRoundNumber();
    switch (round) {
    case BaseCup::kRoundNotStarted: return 0;
    case BaseCup::kRoundQuarterFinal: return BaseCup::kRoundSemiFinal;
    case BaseCup::kRoundSemiFinal: return BaseCup::kRoundFinal;
    case BaseCup::kRoundSuperTeamMatch: return BaseCup::kRoundOver;
    case BaseCup::kRoundFinal:
        return mCurrentMode == GM_VORGATH_CUP && !IsSuperTeamUnlocked() ? BaseCup::kRoundSuperTeamMatch
                                                                        : BaseCup::kRoundOver;
    default: break;
    }
    if (IsVorgathMode() && mDoingKnockout && mPreviousCup != nullptr && round == mPreviousCup->GetNumRounds() - 1)
        return BaseCup::kRoundSemiFinal;
    if (mCurrentCup != nullptr && round + 1 == mCurrentCup->GetNumRounds())
        return BaseCup::kRoundOver;
    return static_cast<s16>(round + 1);
}

// Steps back in the same order, with -7 again meaning the current round. Before a Vorgath
// semi-final comes the league's last round, taken from mPreviousCup.
s16 GameInfoManager::GetPreviousRoundNumber(short round) const
{
    if (round == -7)
        round = GetCurrentRoundNumber();
    switch (round) {
    case BaseCup::kRoundOver:
        if (mDoingKnockout)
            return BaseCup::kRoundFinal;
        return static_cast<s16>(GetNumRounds() - 1);
    case BaseCup::kRoundSemiFinal:
        if (IsVorgathMode())
            return static_cast<s16>(mPreviousCup != nullptr ? mPreviousCup->GetNumRounds() - 1 : -1);
        return BaseCup::kRoundQuarterFinal;
    case BaseCup::kRoundFinal: return BaseCup::kRoundSemiFinal;
    case BaseCup::kRoundSuperTeamMatch: return BaseCup::kRoundFinal;
    default: return static_cast<s16>(round - 1);
    }
}

BasicGameInfo* GameInfoManager::GetMatchupInfo(short round, unsigned short game) const
{
    BaseCup* cup = mCurrentCup;
    int storage = round;
    if (IsVorgathMode()) {
        switch (round) {
        case BaseCup::kRoundSemiFinal: storage = 0; break;
        case BaseCup::kRoundFinal:
        case BaseCup::kRoundSuperTeamMatch:
        case BaseCup::kRoundOver: storage = 1; break;
        default:
            if (mDoingKnockout)
                cup = mPreviousCup;
            break;
        }
    } else if (round >= BaseCup::kRoundQuarterFinal && round <= BaseCup::kRoundFinal) {
        // With three stored rounds, -4 gives 3 - 4 + 1 = 0, the quarter-final's slot, and -2 gives
        // 2, the final's.
        storage = GetNumRounds() + round + 1; // -4, -3, -2: the last three storage rounds
    }
    if (cup == nullptr) {
        zkPrintf("Error: no cup holds round %d\n", round);
        return nullptr;
    }
    return cup->GetGameInfo(storage, game);
}

eTeamID GameInfoManager::GetUserSelectedCupTeam() const
{
    return mCurrentCup != nullptr ? mCurrentCup->mUserSelectedTeam : TEAM_INVALID;
}

void GameInfoManager::SetUserSelectedCupTeam(eTeamID team)
{
    if (mCurrentCup == nullptr)
        return;
    mCurrentCup->mUserSelectedTeam = team;
    if (team == TEAM_INVALID)
        return;
    if (team < 0 || team >= 16) {
        zkPrintf("Error: team %d has no human-team bit\n", team);
        return;
    }
    // Replaces the mask rather than adding to it, leaving the user's team as the sole human one:
    // team 3 gives 0x0008.
    mCurrentCup->mHumanTeams = static_cast<u16>(1u << team);
}

void GameInfoManager::SetUserSelectedCupSidekick(eSidekickID sidekick)
{
    if (mCurrentCup != nullptr)
        mCurrentCup->mUserSelectedSidekick = sidekick;
}

// Vorgath standings live in the league throughout, since mCurrentCup changes to the knockout.
BaseCup* GameInfoManager::StandingsCup()
{
    if (IsVorgathMode())
        return League(mCurrentMode);
    return mCurrentCup;
}

int GameInfoManager::GetNumHumanTeams()
{
    BaseCup* standings = StandingsCup();
    if (standings == nullptr || mCurrentCup == nullptr)
        return 0;
    int count = 0;
    for (int i = 0; i < standings->GetNumTeams(); ++i) {
        const eTeamID team = standings->GetTeamStats(i)->mTeamIndex;
        if (team >= 0 && team < 16 && (mCurrentCup->mHumanTeams >> team & 1) != 0)
            ++count;
    }
    return count;
}

// Points into the live standings, so writes through it change them; GetTeamStatsByIndex returns a
// copy instead.
TeamStats* GameInfoManager::pGetTeamStatsByIndex(unsigned short i)
{
    BaseCup* standings = StandingsCup();
    return standings != nullptr ? standings->GetTeamStats(i) : nullptr;
}

TeamStats GameInfoManager::GetTeamStatsByIndex(unsigned short i)
{
    const TeamStats* stats = pGetTeamStatsByIndex(i);
    return stats != nullptr ? *stats : TeamStats();
}

// Saves at most eight teams; entries of mPreviousTeamStats past the cup's size keep what they
// held.
void GameInfoManager::SetPreviousTeamStats()
{
    BaseCup* standings = StandingsCup();
    if (!IsInCupOrTournamentMode() || standings == nullptr)
        return;
    const int count = standings->GetNumTeams() < 8 ? standings->GetNumTeams() : 8;
    for (int i = 0; i < count; ++i)
        mPreviousTeamStats[i] = *standings->GetTeamStats(i);
}
