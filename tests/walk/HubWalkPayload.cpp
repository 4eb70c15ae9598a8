// Writes the save payload of the cup hub's walk: a three-team league tournament under way, one meeting per pair,
// Zibbo the one human team, walked to its first human game. "HubWalkPayload DISC OUT": the option files of DISC's
// defaults; the payload (the game's own writer) goes to OUT.
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "platform/dvd/DVD.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: HubWalkPayload DISC OUT\n");
        return 2;
    }
    DVDSetRoot(argv[1]);
    zkInitMemory();
    zkInitFileSystem();
    StatsTracker::CreateInstance();
    GameInfoManager* info = GameInfoManager::CreateInstance();
    const eTeamID teams[8] = {TEAM_ZIBBO, TEAM_BRUMM, TEAM_TANDRO, TEAM_VESSA,
                              TEAM_QUELLA, TEAM_SKELVIN, TEAM_GORRIK, TEAM_JORVEL};
    const eSidekickID sidekicks[8] = {SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL,
                                      SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL};
    CustomTournament& tournament = info->mCustomTournamentInfo;
    tournament.m_tournMode = TM_LEAGUE;
    tournament.m_numTeams = 3;
    tournament.m_numGamesPerTeam = 1;
    if (tournament.ConstructCup() == nullptr) {
        std::fprintf(stderr, "Error: the tournament's cup cannot be made\n");
        return 1;
    }
    info->SetMode(GM_TOURNAMENT);
    info->SetUserSelectedCupTeam(TEAM_ZIBBO);
    info->SetUserSelectedCupSidekick(SK_PUFFET);
    info->SetupRoundRobinSchedule(teams, sidekicks);
    info->IncreaseRoundNumber();
    for (int guard = 0; guard < 64 && info->GetCurrentRoundNumber() != -5 && !info->DetermineNextMatchups(27); ++guard)
        info->IncreaseRoundNumber();
    info->SetResultsOfLastUserGame(RESULT_CUP_START);
    std::vector<u8> payload(info->GetMemoryCardDataSize());
    info->GetMemoryCardData(payload.data());
    FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr || std::fwrite(payload.data(), 1, payload.size(), out) != payload.size()) {
        std::fprintf(stderr, "Error: %s cannot be written\n", argv[2]);
        return 1;
    }
    std::fclose(out);
    return 0;
}
