// The saved user record: options, trophies, the trophy room of each cup, cup qualification and the lifetime
// counters. Everything the game unlocks is a function of these trophies and flags.
#pragma once

#include "global/src/db/BasicGameInfo.h"
#include "global/src/db/GameSettings.h"
#include "platform/os/OSCalendarTime.h"

enum eTrophyType : s32 {
    INVALID_TROPHY = -1,
    TROPHY_TONIC_CUP = 0, // cup trophies: the trophy of mode m (1-8) is m - 1
    TROPHY_FLOWER_CUP = 1,
    TROPHY_AEGIS_CUP = 2,
    TROPHY_VORGATH_CUP = 3,
    TROPHY_SUPER_TONIC_CUP = 4,
    TROPHY_SUPER_FLOWER_CUP = 5,
    TROPHY_SUPER_AEGIS_CUP = 6,
    TROPHY_SUPER_VORGATH_CUP = 7,
    NUM_BATTLE_TROPHIES = 8,
    TROPHY_VETERAN_CUP = 8, // milestone trophies
    TROPHY_SNIPER_CUP = 9,
    TROPHY_STRIKER_CUP = 10,
    TROPHY_TACTICIAN_CUP = 11,
    TROPHY_PARAMEDIC_CUP = 12,
    NUM_TROPHIES = 13
};

enum eMilestoneColour : s32 {
    INVALID_MILESTONE_COLOUR = -1,
    MILESTONE_BLACK = 0,
    MILESTONE_BRONZE = 1,
    MILESTONE_SILVER = 2,
    MILESTONE_GOLD = 3,
    NUM_MILESTONE_COLOURS = 4
};

// The five milestone trophies, in the order of the per-match milestone arrays.
inline constexpr eTrophyType MILESTONES[5] = {TROPHY_VETERAN_CUP, TROPHY_SNIPER_CUP, TROPHY_STRIKER_CUP,
                                              TROPHY_TACTICIAN_CUP, TROPHY_PARAMEDIC_CUP};

// The model of a cup trophy 0-7; "invalid eTrophyType" for any other value.
const char* GetThrophyModelName(eTrophyType trophy);

// One finished cup in the trophy room.
struct CupRecord {
    static constexpr u32 kFileSize = 10 * 4 + 1 + 3 + 4;

    OSCalendarTime mDate;
    s8 mPlace = 0; // the user's final place
    eTeamID mTeam = TEAM_INVALID;

    void Write(zkBEWriter& out) const;
    void Read(zkBEReader& in);
};

// The trophy room of one cup.
struct Spoil {
    static constexpr u32 kNumRecords = 10;
    static constexpr u32 kFileSize = kNumRecords * CupRecord::kFileSize + 1 + 1 + 3 * 2 + 4 + 1 + 3;

    CupRecord mCupHistory[kNumRecords]; // newest first
    u8 mNumRecords = 0;                 // 0-10
    u16 mNumWins = 0;                   // each count at most 999
    u16 mNumLosses = 0;
    u16 mNumCupWins = 0;
    eTeamID mCurrentChamp = TEAM_INVALID; // the last winner, -1 before the first
    bool mIsCPUChamp = false;             // the last winner was not the user's team

    void Write(zkBEWriter& out) const;
    void Read(zkBEReader& in);
};

struct UserInfo {
    static constexpr u32 kFileSize = 4 + AudioSettings::kFileSize + VisualSettings::kFileSize +
                                     GameplaySettings::kFileSize + PowerupSettings::kFileSize +
                                     CheatSettings::kFileSize + 2 + 2 + NUM_BATTLE_TROPHIES * Spoil::kFileSize + 2 +
                                     5 * 2 + BasicGameInfo::kFileSize;

    u32 mSaveID = 0; // random identity of this user's save
    AudioSettings mAudioOptions;
    VisualSettings mVisualOptions;
    GameplaySettings mGameplayOptions;
    PowerupSettings mPowerupOptions;
    CheatSettings mCheatOptions;
    u8 mTrophies[2] = {0, 0}; // trophy t is bit t % 8 of byte t / 8
    Spoil mSpoils[NUM_BATTLE_TROPHIES];
    bool mIsFlowerCupUnlocked = false;
    bool mIsAegisCupUnlocked = false;
    // Lifetime counters, each kept at most 9999.
    u16 mNumGamesPlayed = 0;
    u16 mNumGoalsScored = 0;
    u16 mNumSTSAttempts = 0;
    u16 mNumPerfectPasses = 0;
    u16 mNumHits = 0;
    BasicGameInfo mVorgathCupFinalRound; // the Vorgath cup final as played, before the super-team match

    void Write(zkBEWriter& out) const;
    void Read(zkBEReader& in);
};

// A milestone trophy's lifetime counter and the counts from which bronze, silver and gold are reached.
struct MilestoneThresholds {
    u16 UserInfo::*mpCounter;
    u16 mLevels[3];
};
// By milestone, in MILESTONES order.
inline constexpr MilestoneThresholds MILESTONE_THRESHOLDS[5] = {{&UserInfo::mNumGamesPlayed, {25, 50, 100}},
                                                                {&UserInfo::mNumGoalsScored, {75, 150, 300}},
                                                                {&UserInfo::mNumSTSAttempts, {25, 50, 100}},
                                                                {&UserInfo::mNumPerfectPasses, {150, 300, 600}},
                                                                {&UserInfo::mNumHits, {500, 1000, 2000}}};

static_assert(CupRecord::kFileSize == 48);
static_assert(Spoil::kFileSize == 496);
static_assert(UserInfo::kFileSize == 4092);
