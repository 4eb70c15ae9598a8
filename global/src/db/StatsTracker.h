// The statistics tracker: counts what happens in a match for each of the ten players, each team (this match and
// all matches since the line-up was set) and each of the four controllers, settles the result of a match, folds a
// finished cup match into the cup's standings and the user's lifetime milestones, sorts standings and player
// statistics, simulates the games nobody watches and writes the debug statistics files. One instance for the run.
#pragma once

#include "global/src/db/PlayerStats.h"

struct BasicGameInfo;
struct Event;
struct EventHandler;

enum ePlayerStats : s32 {
    STATS_INVALID = -1,
    STATS_SHOTS_ON_GOAL = 0,
    STATS_GOALS_FOR = 1,
    STATS_GOALS_AGAINST = 2,
    STATS_GOALS_FOR_STS = 3,
    STATS_ASSISTS = 4,
    STATS_FOULS = 5,
    STATS_WIN = 6,
    STATS_OT_WIN = 7,
    STATS_LOSS = 8,
    STATS_OT_LOSS = 9,
    STATS_POWERUPS_USED = 10,
    STATS_POWERUPS_HIT = 11,
    STATS_PASSES_MADE = 12,
    STATS_PASSES_RECEIVED = 13,
    STATS_PASSES_INTERCEPTED = 14,
    STATS_POSSESION_TIME = 15,
    STATS_GAMES_PLAYED = 16,
    STATS_STEALS = 17,
    STATS_BUTTON_PRESSES = 18,
    STATS_HITS_MADE = 19,
    STATS_GOALS_FOR_ONE_TIMERS = 20,
    STATS_STS_ATTEMPTS = 21,
    STATS_PERFECT_PASSES = 22,
    NUM_STATS = 23
};

class StatsTracker {
public:
    enum eSortOrder { SORT_ASCENDING = 0, SORT_DESCENDING = 1 };

    static StatsTracker* Instance();
    static bool Exists();
    static void CreateInstance();
    static void DestroyInstance();

    StatsTracker();
    ~StatsTracker();
    StatsTracker(const StatsTracker&) = delete;
    StatsTracker& operator=(const StatsTracker&) = delete;

    // Registers the event handler with the event manager (destination bit 0x01), and removes it.
    void CreateEventHandler();
    void DestroyEventHandler();
    static void eventHandler(Event* event, void* param);

    // Binds the match record (may be null: counting goes on, no score is written, nothing is compiled) and clears
    // the flags; with `reset` every record is rebuilt for the record's line-up.
    void SetBasicGameInfoPointer(BasicGameInfo* info, bool reset);
    // A rematch with the same line-up: fresh current team and user records.
    void ResetCurrentStats();

    // Records one statistic of a side (0-1) and a player (0-4, -1 none); a, b and c as each statistic needs.
    static void Track(ePlayerStats stat, int side, int player, int a = 0, int b = 0, int c = 0);
    void TrackStat(ePlayerStats stat, int side, int player, int a = 0, int b = 0, int c = 0);
    // Adds to the player, current team and cumulative team records (player -1: none, for goals against all
    // five of the side).
    void AddStat(ePlayerStats stat, int side, int player, int amount);
    // Adds to the current and cumulative record of controller `pad` (-1: nothing; outside -1-3: an "Error: ").
    void AddUserStatByPad(ePlayerStats stat, int pad, int amount);
    // The user's lifetime counters (at most 9999) and their milestone trophies.
    void AddMilestoneUserStat(ePlayerStats stat, int amount);

    // Settles the end of a match: -1 a normal end, 0 or 1 the side that forfeits. A second call does nothing.
    void TrackWinner(int forfeitingSide);
    // The user wins the cup when `result` meets the cup match requirement.
    void AwardCup(eUserGameResult result);
    // Folds the bound match into the cup's standings and the cup-wide user records.
    void CompileEndOfGameStats();

    // Writes the first `wanted` indices of the standings order of `count` (at most 8) records into `indices`.
    static void GetSortedTeamStats(const TeamStats* stats, int count, int* indices, int wanted);
    // Whether B goes above A when both have the same points and are human.
    static bool MoveTeamBUp(const TeamStats& a, const TeamStats& b);
    // The same for player records by one statistic's counter.
    static void GetSortedStats(const PlayerStats* stats, int count, int* indices, int wanted, ePlayerStats stat,
                               eSortOrder order);

    // One quick random game for the bound record; the caller compiles it.
    void SimulateGame();
    // Simulates and compiles every game of the current cup round that the user's team does not play.
    void SimulateRemainingGames();

    // Debug files: "currently_playing.txt" with the line-up, and one line a game appended to `fileName`
    // ("statsfile.csv" when null).
    void WriteCurrentlyPlaying();
    void WriteStats(float gameTime, float realTime, const char* fileName);

    BasicGameInfo* mBasicGameInfo = nullptr; // not owned
    EventHandler* mEventHandler = nullptr;
    TeamStats mCurrentTeamStats[2];
    TeamStats mCumulativeTeamStats[2];
    PlayerStats mCurrentPlayerStats[2][5];
    PlayerStats mCurrentUserStats[4];
    PlayerStats mCumulativeUserStats[4];
    u16 mNumConsecutiveGamesPlayed = 0;
    s32 mNumGamesWon[2] = {0, 0};
    bool mIsUserCupWinner = false;
    bool mIsOvertime = false;
    bool mHasGameEnded = false;

private:
    // The controller of a side's player, -1 for none.
    static int PlayerPad(int side, int player);

    static StatsTracker* s_pInstance;
};
