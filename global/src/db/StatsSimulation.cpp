// Quick random games between two computer teams nobody watches, fed through the tracker like played games.
#include "global/src/db/StatsTracker.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/gevent/GameEventData.h"

namespace {

// Chances to score in one simulated game, shared by both sides. With evenly spread rolls each side
// expects 15 * 0.20 = 3 goals.
constexpr int kAttackRolls = 15;

int Roll()
{
    return static_cast<int>(zkRandom(100, &zkDefaultSeed));
}

} // namespace

// Plays the current record to a decision using only TrackStat, so goals, goals against, points and
// the final score are filled as in a real match. The caller sets the record first and compiles the
// totals afterwards.
void StatsTracker::SimulateGame()
{
    int goals[2] = {0, 0};
    for (int roll = 0; roll < kAttackRolls; ++roll) {
        const int r = Roll();
        // A roll of 7 scores for side 0, 37 for side 1, and 40 or more for nobody.
        const int side = r < 20 ? 0 : r < 40 ? 1 : -1;
        if (side < 0)
            continue;
        TrackStat(STATS_GOALS_FOR, side, 0, -1, NORMAL_SHOT, 1);
        ++goals[side];
    }
    // A draw is settled by one extra goal: 2-2 becomes 3-2 or 2-3 and is recorded as an overtime
    // win, which gives the loser one point.
    if (goals[0] == goals[1]) {
        const int side = Roll() < 50 ? 0 : 1;
        TrackStat(STATS_GOALS_FOR, side, 0, -1, NORMAL_SHOT, 1);
        ++goals[side];
        TrackStat(STATS_OT_WIN, side, -1, goals[0], goals[1]);
    } else {
        TrackStat(STATS_WIN, goals[0] > goals[1] ? 0 : 1, -1, goals[0], goals[1]);
    }
}

void StatsTracker::SimulateRemainingGames()
{
    GameInfoManager* info = GameInfoManager::Instance();
    BaseCup* cup = info != nullptr ? info->mCurrentCup : nullptr;
    if (cup == nullptr)
        return;
    const s16 round = cup->mRoundNumber;
    const int games = info->GetNumGamesPerRound(round);
    const int rounds = cup->GetNumRounds();
    const eTeamID user = cup->mUserSelectedTeam;
    // Numbered rounds are used directly as storage indices, while the named knockout rounds count
    // back from the end: with three rounds, quarter-final, semi-final and final map to 0, 1 and 2.
    int storage = round;
    switch (round) {
    case BaseCup::kRoundQuarterFinal: storage = rounds - 3; break;
    case BaseCup::kRoundSemiFinal: storage = rounds - 2; break;
    case BaseCup::kRoundFinal: storage = rounds - 1; break;
    case BaseCup::kRoundSuperTeamMatch: return; // the super team always meets the user
    default:
        if (round < 0)
            return; // not started or over: no round to play
        break;
    }
    for (int g = 0; g < games; ++g) {
        BasicGameInfo* game = cup->GetGameInfo(storage, g);
        if (game == nullptr || game->mTeamIndex[0] == user || game->mTeamIndex[1] == user)
            continue;
        // The reset clears the previous game's totals; without it they would be added to the
        // standings again.
        SetBasicGameInfoPointer(game, true);
        SimulateGame();
        CompileEndOfGameStats();
    }
}
