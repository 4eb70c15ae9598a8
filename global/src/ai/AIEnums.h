// The enumerations the match, its players and its ball share.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Players, the shot meter and the space search.
// State of a player's position seeking.
enum ePositionSeekState { PSS_ARRIVED = 0, PSS_NEAR_SEEKING = 1, PSS_FAR_SEEKING = 2 };
// How a carried ball turns: with the animation's ball node, or rolling with the carrier's velocity.
enum eBallRotationMode { BRM_ANIMATED = 0, BRM_MATCH_VELOCITY = 1 };
// The shot meter's phases; the two released states last exactly one update.
enum eShotMeterState {
    SHOT_METER_INACTIVE = 0,
    SHOT_METER_ACTIVE = 1,
    SHOT_METER_RELEASED = 2,
    SHOT_METER_STS_ACTIVE = 3,
    SHOT_METER_STS_TRANSISTION = 4,
    SHOT_METER_STS_RELEASED = 5
};
// Where a space search looks from its centre.
enum eFieldDirection {
    DIR_NONE = 0,
    DIR_UPFIELD = 1,
    DIR_DOWNFIELD = 2,
    DIR_TOWARD_TARGET = 3,
    DIR_AWAYFROM_TARGET = 4,
    DIR_CUSTOM = 5,
    NUM_DIRECTIONS = 6
};
// How a player came by the ball (the result of a ball-received event).
enum eReceiveBallResult { RECEIVEBALL_LOOSE_PICKUP = 0, RECEIVEBALL_PASS_COMPLETE = 1, RECEIVEBALL_PASS_INTERCEPT = 2 };
// The spin put on the ball at a launch.
enum eSpinType { SPINTYPE_NONE = 0, SPINTYPE_BACK = 1, SPINTYPE_FORWARD = 2, SPINTYPE_ROLLING = 3, SPINTYPE_PARAMETER = 4 };
