// The tracker's debug files: the line-up being played and one line of statistics a game.
#include "global/src/db/StatsTracker.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"
#include "platform/os/OSDebugFile.h"

#include <cstdio>
#include <initializer_list>

namespace {

// Turns a null name into an empty string, because printf-style formatting of a null pointer with
// %s is undefined. In the statistics row the field then stays empty but keeps its comma, so later
// columns do not shift.
const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// The per-side columns after their "H " or "A " prefix.
const char* const kSideColumns[] = {"Num Players, ",        "Difficulty, ",      "Shots On Goal, ",
                                    "Goals For, ",          "ShootToScoreGoals, ", "Assists, ",
                                    "Fouls, ",              "Powerups Used, ",   "Powerups Hit, ",
                                    "Passes Made, ",        "Passes Received, ", "Passes Intercepted, ",
                                    "Possession Time, ",    "Steals, ",          "Hits Made, ",
                                    "Goals One Timers, "};

// Tests existence by opening for reading, so a file that exists but cannot be read also counts as
// missing.
bool FileExists(const char* name)
{
    std::FILE* file = std::fopen(name, "r");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

} // namespace

// Formats the whole line-up into one buffer before the file is opened, then writes it in a single
// call. Without a current game record it returns early and leaves the file alone.
void StatsTracker::WriteCurrentlyPlaying()
{
    if (mBasicGameInfo == nullptr)
        return;
    const BasicGameInfo& game = *mBasicGameInfo;
    char text[512];
    zkSNPrintf(text, sizeof text, "Home: %s with %s\nAway: %s with %s\nStadium: %s\n",
               OrEmpty(g_dbServices.GetTeamName(game.mTeamIndex[0])),
               OrEmpty(g_dbServices.GetSidekickName(game.mSidekickIndex[0])),
               OrEmpty(g_dbServices.GetTeamName(game.mTeamIndex[1])),
               OrEmpty(g_dbServices.GetSidekickName(game.mSidekickIndex[1])),
               OrEmpty(g_dbServices.GetStadiumFilename(game.mStadiumIndex)));
    void* file = OSDebugFileOpen("currently_playing.txt", false, false);
    OSDebugFileWrite(file, text);
    OSDebugFileClose(file);
}

// Appends one row for the current match, built from the per-match team totals. It must therefore
// run before ResetCurrentStats or a resetting SetBasicGameInfoPointer clears them. A null file
// name selects the default file.
void StatsTracker::WriteStats(float gameTime, float realTime, const char* fileName)
{
    const GameInfoManager* info = GameInfoManager::Instance();
    if (mBasicGameInfo == nullptr || info == nullptr)
        return;
    const char* name = fileName != nullptr ? fileName : "statsfile.csv";
    // A time of zero or less means the caller has no measured length, so the configured game time
    // is written instead.
    if (gameTime <= 0.0f)
        gameTime = static_cast<float>(info->GetGameplayOptions()->GameTime);
    // Asked before the file is opened, since opening it for writing may create it and the header
    // would then be skipped.
    const bool header = !FileExists(name);
    void* file = OSDebugFileOpen(name, false, true);
    if (file == nullptr)
        return;
    if (header) {
        OSDebugFileWrite(file, "H Captain, H Sidekick, A Captain, A Sidekick, Stadium, Game Time, Actual Time, ");
        for (const char* prefix : {"H ", "A "})
            for (const char* column : kSideColumns) {
                OSDebugFileWrite(file, prefix);
                OSDebugFileWrite(file, column);
            }
        OSDebugFileWrite(file, "\n");
    }

    const BasicGameInfo& game = *mBasicGameInfo;
    const bool allCaptains = Config::Global().Get<bool>("allcaptains", false);
    // Filled as home captain, home sidekick, away captain, away sidekick, the order of the first
    // four header columns. With the allcaptains setting, the sidekick column repeats the captain's
    // name.
    const char* names[4];
    for (int side = 0; side < 2; ++side) {
        names[2 * side] = OrEmpty(g_dbServices.GetTeamName(game.mTeamIndex[side]));
        names[2 * side + 1] = allCaptains ? names[2 * side]
                                          : OrEmpty(g_dbServices.GetSidekickName(game.mSidekickIndex[side]));
    }
    char line[1024];
    zkSNPrintf(line, sizeof line, "%s,%s,%s,%s,%s,%.2f,%.2f,", names[0], names[1], names[2], names[3],
               OrEmpty(g_dbServices.GetStadiumFilename(game.mStadiumIndex)), static_cast<double>(gameTime),
               static_cast<double>(realTime));
    OSDebugFileWrite(file, line);
    for (int side = 0; side < 2; ++side) {
        // Counts the controllers assigned to this side: pad sides 0, 0, 1, -1 give two home
        // players and one away player.
        int players = 0;
        for (s16 padSide : game.mPadSides)
            players += padSide == side ? 1 : 0;
        const PlayerStats& s = mCurrentTeamStats[side].mPlayerTotalStats;
        zkSNPrintf(line, sizeof line, "%d,%d,", players, static_cast<int>(info->mCurrentDifficulty[side]));
        OSDebugFileWrite(file, line);
        // The values must keep the order of kSideColumns: two above, eight here and six below make
        // its sixteen columns. A new column needs a change in both places.
        zkSNPrintf(line, sizeof line, "%u,%u,%u,%u,%u,%u,%u,%u,", s.mNumShotsOnGoal, s.mNumGoalsFor,
                   s.mNumShootToScoreGoals, s.mNumAssists, s.mNumFouls, s.mNumPowerupsUsed, s.mNumPowerupsHit,
                   s.mNumPassesMade);
        OSDebugFileWrite(file, line);
        zkSNPrintf(line, sizeof line, "%u,%u,%u,%u,%u,%u,", s.mNumPassesReceived, s.mNumPassesIntercepted,
                   s.mBallPossessionTime, s.mNumSteals, s.mNumHitsMade, s.mNumGoalsOneTimers);
        OSDebugFileWrite(file, line);
    }
    OSDebugFileWrite(file, "\n");
    OSDebugFileClose(file);
}
