// Cups and custom tournaments started the way the cup screens start them, over the game database's own calls:
// a line-up of eight teams whose first team is the user's.
#pragma once

#include "global/src/db/Cup.h"
#include "global/src/db/GameInfoManager.h"

#include <gtest/gtest.h>

namespace cup {

inline const eTeamID kLineUp[8] = {TEAM_VESSA,  TEAM_BRUMM,   TEAM_TANDRO, TEAM_ZIBBO,
                                   TEAM_QUELLA, TEAM_SKELVIN, TEAM_GORRIK, TEAM_JORVEL};
inline const eSidekickID kSidekicks[8] = {SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL,
                                          SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL};

// A cup up to its first match.
inline void StartCup(GameInfoManager& info, eGameModes mode)
{
    info.SetMode(mode);
    info.SetUserSelectedCupTeam(kLineUp[0]);
    info.SetUserSelectedCupSidekick(kSidekicks[0]);
    info.SetupRoundRobinSchedule(kLineUp, kSidekicks);
    info.IncreaseRoundNumber();
    info.SetResultsOfLastUserGame(RESULT_CUP_START);
    ASSERT_TRUE(info.DetermineNextMatchups(3));
}

// A custom tournament of `teams` meeting once up to its first human game; `humans` are the human teams' bits
// (0: the user's team alone).
inline void StartTournament(GameInfoManager& info, eTournamentMode kind, int teams, u16 humans = 0)
{
    CustomTournament& tournament = info.mCustomTournamentInfo;
    tournament.m_tournMode = kind;
    tournament.m_numTeams = static_cast<u8>(teams);
    tournament.m_numGamesPerTeam = 1;
    ASSERT_NE(nullptr, tournament.ConstructCup());
    info.SetMode(GM_TOURNAMENT);
    info.SetUserSelectedCupTeam(kLineUp[0]);
    info.SetUserSelectedCupSidekick(kSidekicks[0]);
    if (kind == TM_LEAGUE) {
        info.SetupRoundRobinSchedule(kLineUp, kSidekicks);
        info.IncreaseRoundNumber();
    } else {
        tournament.m_cup->mRoundNumber = teams == 4 ? BaseCup::kRoundSemiFinal : BaseCup::kRoundQuarterFinal;
        info.SetupTournamentKnockout(kLineUp, kSidekicks);
    }
    if (humans != 0)
        info.mCurrentCup->mHumanTeams = humans;
    for (int guard = 0; guard < 64 && info.GetCurrentRoundNumber() != BaseCup::kRoundOver; ++guard) {
        if (info.DetermineNextMatchups(27))
            break;
        info.IncreaseRoundNumber();
    }
    info.SetResultsOfLastUserGame(RESULT_CUP_START);
}

} // namespace cup
