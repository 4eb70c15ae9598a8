// Common ground of the cup, statistics and tournament tests: a game info manager, the statistics tracker, and
// the two teams of a match with five players each, the players of controllers 0-3 as the test binds them; the
// set-up of cups and tournaments as their screens do it and the user's matches played to a score. CupFixture
// stands on the database tests' ground; CupFixtureOn<Base> puts the same on another fixture (the screens').
#pragma once

#include "DbTest.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/AdvanceTournamentToNextMatch.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "tests/global/src/ai/TestTeams.h"
#include "tests/global/src/pad/FakePad.h"

namespace cupfixture {

inline constexpr eTeamID kLineUp[8] = {TEAM_VESSA,  TEAM_BRUMM,   TEAM_TANDRO, TEAM_ZIBBO,
                                       TEAM_QUELLA, TEAM_SKELVIN, TEAM_GORRIK, TEAM_JORVEL};
inline constexpr eSidekickID kSidekicks[8] = {SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL,
                                              SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL};

} // namespace cupfixture

template <typename Base>
class CupFixtureOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        mpInfo = GameInfoManager::CreateInstance();
        StatsTracker::CreateInstance();
        mpStats = StatsTracker::Instance();
        CreateTestTeams();
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < 5; ++i) {
                cPlayer& p = mPlayers[side][i];
                p.m_ID = i;
                p.m_pTeam = g_pTeams[side];
                p.m_pController = nullptr;
                g_pTeams[side]->m_pPlayers[i] = &p;
            }
        }
        for (int pad = 0; pad < 4; ++pad) {
            mPads[pad].m_nPadNum = pad;
            mAIPads[pad].m_pGlobalPad = &mPads[pad];
        }
    }
    void TearDown() override
    {
        DestroyTestTeams();
        StatsTracker::DestroyInstance();
        GameInfoManager::DestroyInstance();
        Base::TearDown();
    }

    // Set-up of a cup mode as the cup screens do it; the user plays slot `user` of the line-up.
    void StartCup(eGameModes mode, int user = 0)
    {
        mpInfo->SetMode(mode);
        mpInfo->SetUserSelectedCupTeam(cupfixture::kLineUp[user]);
        mpInfo->SetUserSelectedCupSidekick(cupfixture::kSidekicks[user]);
        mpInfo->SetupRoundRobinSchedule(cupfixture::kLineUp, cupfixture::kSidekicks);
        mpInfo->IncreaseRoundNumber();
        mpInfo->SetResultsOfLastUserGame(RESULT_CUP_START);
    }
    // Set-up of a custom tournament of `teams` teams (a league meeting `meetings` times), up to its first human
    // game; the user plays slot 0 of the line-up, or nobody with TEAM_INVALID.
    void StartTournament(eTournamentMode mode, int teams, int meetings, eTeamID user = cupfixture::kLineUp[0])
    {
        CustomTournament& tournament = mpInfo->mCustomTournamentInfo;
        tournament.m_tournMode = mode;
        tournament.m_numTeams = static_cast<u8>(teams);
        tournament.m_numGamesPerTeam = static_cast<u8>(meetings);
        ASSERT_NE(nullptr, tournament.ConstructCup());
        mpInfo->SetMode(GM_TOURNAMENT);
        mpInfo->SetUserSelectedCupTeam(user);
        mpInfo->SetUserSelectedCupSidekick(cupfixture::kSidekicks[0]);
        if (mode == TM_LEAGUE) {
            mpInfo->SetupRoundRobinSchedule(cupfixture::kLineUp, cupfixture::kSidekicks);
            mpInfo->IncreaseRoundNumber();
        } else {
            tournament.m_cup->mRoundNumber = teams == 4 ? -3 : -4;
            mpInfo->SetupTournamentKnockout(cupfixture::kLineUp, cupfixture::kSidekicks);
        }
        TournamentWalk();
        mpInfo->SetResultsOfLastUserGame(RESULT_CUP_START);
    }
    void TournamentWalk() { AdvanceTournamentToNextMatch(*mpInfo); }
    // The user's match, ended by the score overlay's caller: the user scores `user` goals, the opponent `other`.
    void PlayUserGame(int user, int other, bool overtime)
    {
        BasicGameInfo* game = mpInfo->GetCurrentGameInfo();
        ASSERT_NE(nullptr, game);
        const int userSide = game->mTeamIndex[0] == mpInfo->GetUserSelectedCupTeam() ? 0 : 1;
        mpStats->SetBasicGameInfoPointer(game, true);
        g_pTeams[userSide]->m_nScore = user;
        g_pTeams[1 - userSide]->m_nScore = other;
        mpStats->mIsOvertime = overtime;
        mpStats->TrackWinner(-1);
    }

    // Controller `pad` plays player `player` of `side`.
    void Bind(int pad, int side, int player) { mPlayers[side][player].m_pController = &mAIPads[pad]; }

    // The standings entry of `team` in the cup whose standings count; null when it has none.
    TeamStats* Entry(eTeamID team)
    {
        for (int i = 0; i < mpInfo->GetNumPlayingTeams(); ++i)
            if (TeamStats* stats = mpInfo->pGetTeamStatsByIndex(static_cast<u16>(i)); stats->mTeamIndex == team)
                return stats;
        return nullptr;
    }

    GameInfoManager* mpInfo = nullptr;
    StatsTracker* mpStats = nullptr;
    cFielder mPlayers[2][5];  // fielders, so they can stand in every record
    FakePad mPads[4];
    cAIPad mAIPads[4]; // controller slot n holds pad n
};

using CupFixture = CupFixtureOn<DbTest>;
