// The enumerations the match, its players and its ball share.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// The ball: spin put on a launch, presentation kinds of a kick. The captains' teams (eTeamID) are the database's.
#include "global/src/db/GameIDs.h"

enum eSpinType : s32 {
    SPINTYPE_NONE = 0,
    SPINTYPE_BACK = 1,
    SPINTYPE_FORWARD = 2,
    SPINTYPE_ROLLING = 3,
    SPINTYPE_PARAMETER = 4, // the caller gives the angular velocity
};

enum eBallShotEffectType : s32 {
    BALL_EFFECT_S2S_SUPER_SHOT = 0,
    BALL_EFFECT_S2S_SHOT = 1,
    BALL_EFFECT_PERFECT_SHOT = 2,
    BALL_EFFECT_PERFECT_PASS = 3,
    BALL_EFFECT_REGULAR_SHOT = 4,
    BALL_EFFECT_ONETIMER_SHOT = 5,
    BALL_EFFECT_CHIP_SHOT = 6,
    NUM_BALL_EFFECTS = 7,
};
