// Writes the save payload of the cup hub's walks: a three-team league tournament under way, one meeting per pair,
// Zibbo the one human team, walked to its first human game; with "final", a four-team knockout tournament whose
// semi-final Zibbo has won 2-1, walked to its final. "HubWalkPayload DISC OUT [final]": the option files of DISC's
// defaults; the payload (the game's own writer) goes to OUT.
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/gevent/GameEventData.h"
#include "platform/dvd/DVD.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// On to the next human game, simulating the computer games before it.
void WalkToHumanGame(GameInfoManager& info)
{
    for (int guard = 0; guard < 64 && info.GetCurrentRoundNumber() != -5 && !info.DetermineNextMatchups(27); ++guard)
        info.IncreaseRoundNumber();
}

} // namespace

int main(int argc, char** argv)
{
    const bool final = argc == 4 && std::strcmp(argv[3], "final") == 0;
    if (argc != 3 && !final) {
        std::fprintf(stderr, "usage: HubWalkPayload DISC OUT [final]\n");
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
    tournament.m_tournMode = final ? TM_KNOCKOUT : TM_LEAGUE;
    tournament.m_numTeams = final ? 4 : 3;
    tournament.m_numGamesPerTeam = 1;
    if (tournament.ConstructCup() == nullptr) {
        std::fprintf(stderr, "Error: the tournament's cup cannot be made\n");
        return 1;
    }
    info->SetMode(GM_TOURNAMENT);
    info->SetUserSelectedCupTeam(TEAM_ZIBBO);
    info->SetUserSelectedCupSidekick(SK_PUFFET);
    if (final) {
        tournament.m_cup->mRoundNumber = BaseCup::kRoundSemiFinal;
        info->SetupTournamentKnockout(teams, sidekicks);
    } else {
        info->SetupRoundRobinSchedule(teams, sidekicks);
        info->IncreaseRoundNumber();
    }
    WalkToHumanGame(*info);
    if (final) {
        // Zibbo's semi-final, as a played game ends: two goals to one, then the walk on to the final.
        BasicGameInfo* semi = info->GetCurrentGameInfo();
        StatsTracker* stats = StatsTracker::Instance();
        const int side = semi != nullptr && semi->mTeamIndex[1] == TEAM_ZIBBO ? 1 : 0;
        stats->SetBasicGameInfoPointer(semi, true);
        stats->TrackStat(STATS_GOALS_FOR, side, 0, -1, NORMAL_SHOT, 1);
        stats->TrackStat(STATS_GOALS_FOR, side, 0, -1, NORMAL_SHOT, 1);
        stats->TrackStat(STATS_GOALS_FOR, 1 - side, 0, -1, NORMAL_SHOT, 1);
        stats->TrackStat(STATS_WIN, side, -1, side == 0 ? 2 : 1, side == 0 ? 1 : 2);
        stats->CompileEndOfGameStats();
        info->IncreaseGameNumber(true);
        WalkToHumanGame(*info);
        if (info->GetCurrentRoundNumber() != BaseCup::kRoundFinal) {
            std::fprintf(stderr, "Error: the walk did not reach the final\n");
            return 1;
        }
    }
    info->SetResultsOfLastUserGame(final ? RESULT_USER_WINS : RESULT_CUP_START);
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
