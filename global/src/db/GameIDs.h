// The identifiers the game database uses everywhere: modes, teams, sidekicks, stadiums, difficulties and the
// user's results. All are signed 32-bit, as they are stored in save files, so a file may hold any value; code
// that indexes with one checks it first.
#pragma once

#include "engine/global/src/core/zkTypes.h"

enum eGameModes : s32 {
    GM_INVALID = -1,
    GM_FRIENDLY = 0,
    GM_TONIC_CUP = 1, // regular cups 1-4
    GM_FLOWER_CUP = 2,
    GM_AEGIS_CUP = 3,
    GM_VORGATH_CUP = 4, // league, then a four-team knockout, then possibly the super-team match
    GM_SUPER_TONIC_CUP = 5, // super cups 5-8
    GM_SUPER_FLOWER_CUP = 6,
    GM_SUPER_AEGIS_CUP = 7,
    GM_SUPER_VORGATH_CUP = 8,
    GM_TOURNAMENT = 9, // the user's custom tournament
    GM_DEMO = 10,
    GM_NUM_MODES = 11 // as an argument of IsUserQualified: the super cups as a whole
};

enum eTeamID : s32 {
    TEAM_INVALID = -1,
    TEAM_VESSA = 0,
    TEAM_BRUMM = 1,
    TEAM_TANDRO = 2,
    TEAM_ZIBBO = 3,
    TEAM_QUELLA = 4,
    TEAM_SKELVIN = 5,
    TEAM_GORRIK = 6,
    TEAM_JORVEL = 7,
    TEAM_MYSTERY = 8, // the super team
    NUM_TEAMS = 9
};

enum eSidekickID : s32 {
    SK_MYSTERY = -2, // the super team's sidekicks
    SK_INVALID = -1,
    SK_PUFFET = 0,
    SK_HOBBLE = 1,
    SK_BOLTERS = 2,
    SK_FESSEL = 3,
    NUM_SIDEKICKS = 4
};

enum eStadiumID : s32 {
    STAD_INVALID = -1,
    STAD_ZIBBO_STADIUM = 0,
    STAD_QUELLA_PUFFET_STADIUM = 1,
    STAD_BRUMM_VESSA = 2, // the Tambo stadium
    STAD_GORRIK_STADIUM = 3,
    STAD_JORVEL_STADIUM = 4,
    STAD_SUPER_STADIUM = 5,
    STAD_SKARNHOLD = 6,
    MAX_STADIUMS = 7
};

// The AI difficulty of one side.
enum eDifficultyID : s32 {
    DIFF_DEFAULT = -1,
    DIFF_BRAINDEAD = 0,
    DIFF_EASY = 1,
    DIFF_MEDIUM = 2,
    DIFF_HARD = 3,
    DIFF_VERYHARD = 4,
    DIFF_SUPERHUMAN = 5,
    DIFF_HUMAN = 6,
    NUM_DIFFS = 7
};

// What happened to the user in the last match of a mode, and what a cup match requires.
enum eUserGameResult : s32 {
    RESULT_INVALID = -1,
    RESULT_USER_WINS = 0,
    RESULT_USER_LOSES = 1,
    RESULT_USER_OT_WINS = 2,
    RESULT_USER_OT_LOSES = 3,
    RESULT_CUP_WIN = 4,
    RESULT_USER_QUALIFIES_FLOWER = 5,
    RESULT_USER_QUALIFIES_AEGIS = 6,
    RESULT_USER_QUALIFIES_VORGATH = 7,
    RESULT_USER_DOES_NOT_QUALIFY_FLOWER = 8,
    RESULT_USER_DOES_NOT_QUALIFY_AEGIS = 9,
    RESULT_USER_PLAYOFF_QUALIFIES = 10,
    RESULT_USER_DOES_NOT_PLAYOFF_QUALIFY = 11,
    RESULT_USER_QUALIFIES_SUPER = 12,
    RESULT_HOME_FORFEITS = 13,
    RESULT_AWAY_FORFEITS = 14,
    RESULT_CUP_START = 15,
    RESULT_USER_ELIMINATED_QUARTER = 16,
    RESULT_USER_ELIMINATED_SEMI = 17,
    NUM_RESULTS = 18
};
