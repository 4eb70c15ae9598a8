// Statistics records: PlayerStats counts what one player, team or controller did; TeamStats is one team's entry
// in a cup's standings with its summed statistics. Both are stored in save files inside the cups.
#pragma once

#include "engine/global/src/core/zkEndian.h"
#include "global/src/db/GameIDs.h"

struct PlayerStats {
    enum eType : s32 { TYPE_INVALID = -1, TYPE_CHARACTER = 0, TYPE_TEAM = 1, TYPE_USER = 2 };
    // Seventeen u16 counters, two bytes of padding, two u32 and two s32.
    static constexpr u32 kFileSize = 17 * 2 + 2 + 2 * 4 + 2 * 4;

    u16 mNumShotsOnGoal = 0;
    u16 mNumGoalsFor = 0;
    u16 mNumGoalsAgainst = 0;
    u16 mNumAssists = 0;
    u16 mNumFouls = 0;
    u16 mNumGamesPlayed = 0;
    u16 mNumPowerupsUsed = 0;
    u16 mNumPowerupsHit = 0;
    u16 mNumShootToScoreGoals = 0;
    u16 mNumPassesMade = 0;
    u16 mNumPassesReceived = 0;
    u16 mNumPassesIntercepted = 0;
    u16 mNumHitsMade = 0;
    u16 mNumSteals = 0;
    u16 mNumGoalsOneTimers = 0;
    u16 mNumSTSAttempts = 0;
    u16 mNumPerfectPasses = 0;
    u32 mBallPossessionTime = 0; // hundredths of a second
    u32 mNumButtonPresses = 0;
    s32 mRecordType = 0; // character class, team or controller number, by mType
    eType mType = TYPE_INVALID;

    // A zeroed record of the given kind and owner.
    static PlayerStats Make(eType type, s32 recordType)
    {
        PlayerStats stats;
        stats.mType = type;
        stats.mRecordType = recordType;
        return stats;
    }

    void Write(zkBEWriter& out) const;
    void Read(zkBEReader& in);
};
static_assert(PlayerStats::kFileSize == 52);

struct TeamStats {
    static constexpr u32 kFileSize = 4 + 4 * 2 + PlayerStats::kFileSize;

    // A fresh entry for `team`: counts 0, statistics zeroed and marked as that team's record.
    explicit TeamStats(eTeamID team = TEAM_ZIBBO)
        : mTeamIndex(team), mPlayerTotalStats(PlayerStats::Make(PlayerStats::TYPE_TEAM, team))
    {
    }

    eTeamID mTeamIndex;
    u16 mNumWins = 0;
    u16 mNumLosses = 0;
    u16 mNumOTLosses = 0; // losses in overtime
    u16 mNumPoints = 0;
    PlayerStats mPlayerTotalStats;

    void Write(zkBEWriter& out) const;
    void Read(zkBEReader& in);
};
static_assert(TeamStats::kFileSize == 64);
