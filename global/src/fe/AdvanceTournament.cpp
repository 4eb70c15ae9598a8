// The walk of a custom tournament to its next match.
#include "global/src/fe/AdvanceTournament.h"

#include "engine/global/src/core/zkDebug.h"
#include "global/src/db/Cup.h"
#include "global/src/db/GameInfoManager.h"

namespace {

constexpr int kWalkFlags = 27;
constexpr u32 kMaxRounds = 1024;

} // namespace

void AdvanceTournamentToNextMatch(GameInfoManager& info)
{
    // The tournament ends at round -5; the bound only guards against a round count that never does.
    for (u32 rounds = 0; info.GetCurrentRoundNumber() != BaseCup::kRoundOver; ++rounds) {
        if (info.DetermineNextMatchups(kWalkFlags))
            break;
        if (rounds >= kMaxRounds) {
            zkPrintf("Error: no tournament round with matches found\n");
            break;
        }
        info.IncreaseRoundNumber();
    }
}
