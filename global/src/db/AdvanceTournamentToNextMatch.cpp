// The walk of a custom tournament to its next match.
#include "global/src/db/AdvanceTournamentToNextMatch.h"

#include "engine/global/src/core/zkDebug.h"
#include "global/src/db/GameInfoManager.h"

namespace {

// Stop at a human game, advance the game and the round, simulate computer-only games.
constexpr int kWalkFlags = 27;
constexpr int kMaxRounds = 1024;

} // namespace

bool AdvanceTournamentToNextMatch(GameInfoManager& info)
{
    // The tournament ends at round -5; the bound only guards against a round count that never does.
    for (int rounds = 0; info.GetCurrentRoundNumber() != -5; ++rounds) {
        if (info.DetermineNextMatchups(kWalkFlags))
            return true;
        if (rounds >= kMaxRounds) {
            zkPrintf("Error: no tournament round with matches found\n");
            return false;
        }
        info.IncreaseRoundNumber();
    }
    return false;
}
