// The enumerations the match, its players and its ball share.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// --- The fielders' and goalkeepers' states and the values their operations take.

enum eTeamSide : s32 { HOME = 0, AWAY = 1 };

// A fielder's desire: what it wants to do over the next seconds.
enum eFielderDesireState : s32 {
    FIELDERDESIRE_END_OF_LIST = -1,
    FIELDERDESIRE_NEED_DESIRE = 0,
    FIELDERDESIRE_CUT_AND_BREAK,
    FIELDERDESIRE_DEKE,
    FIELDERDESIRE_GET_IN_POSITION,
    FIELDERDESIRE_GET_OPEN,
    FIELDERDESIRE_HIT,
    FIELDERDESIRE_INTERCEPT_BALL,
    FIELDERDESIRE_MARK,
    FIELDERDESIRE_PROTECT_BALL,
    FIELDERDESIRE_RUN_TO_NET,
    FIELDERDESIRE_RUN_UPFIELD,
    FIELDERDESIRE_RUN_DOWNFIELD,
    FIELDERDESIRE_RUN_TO_LOCATION,
    FIELDERDESIRE_PASS,
    FIELDERDESIRE_SHOOT,
    FIELDERDESIRE_SLIDE_ATTACK,
    FIELDERDESIRE_SUPPORT_BALL_DEFENSIVE,
    FIELDERDESIRE_SUPPORT_BALL_OFFENSIVE,
    FIELDERDESIRE_USE_POWERUP,
    FIELDERDESIRE_WINDUP_PASS,
    FIELDERDESIRE_WINDUP_SHOT,
    FIELDERDESIRE_WAIT_FOR_THOUGHT_CAP,
    FIELDERDESIRE_USER_CONTROLLED,
    FIELDERDESIRE_FINISH_ACTION,
    FIELDERDESIRE_ONETIMER,
    FIELDERDESIRE_POST_WHISTLE,
    FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE,
    FIELDERDESIRE_RECEIVE_PASS_FROM_RUN,
    FIELDERDESIRE_WAIT,
    NUM_FIELDERDESIRES
};
static_assert(NUM_FIELDERDESIRES == 29);

// A fielder's action: what its body is doing now.
enum eFielderActionState : s32 {
    ACTION_NEED_ACTION = -1,
    ACTION_DEKE = 0,
    ACTION_ELECTROCUTION,
    ACTION_HIT,
    ACTION_HIT_REACT,
    ACTION_IDLE_TURN,
    ACTION_LATE_ONETIMER_FROM_VOLLEY,
    ACTION_LOOSE_BALL_PASS,
    ACTION_LOOSE_BALL_SHOT,
    ACTION_ONETIMER,
    ACTION_ONETOUCH_PASS_FROM_VOLLEY,
    ACTION_PASS,
    ACTION_POST_WHISTLE,
    ACTION_RECEIVE_PASS,
    ACTION_RUNNING,
    ACTION_RUNNING_WB,
    ACTION_RUNNING_WB_TURBO,
    ACTION_RUNNING_WB_TURBO_TURN,
    ACTION_SHOT,
    ACTION_SHOOT_TO_SCORE,
    ACTION_SLIDE_ATTACK,
    ACTION_SLIDE_ATTACK_REACT,
    ACTION_BOMB_REACT,
    ACTION_PUCK_REACT,
    ACTION_SLICK_REACT,
    ACTION_STS_HIT_REACT,
    ACTION_SQUISH_REACT,
    ACTION_SLIDE_FAIL_REACT,
    ACTION_WAIT,
    NUM_FIELDER_ACTIONS
};
static_assert(NUM_FIELDER_ACTIONS == 28);

enum eRole : s32 { ROLE_STRIKER = 0, ROLE_WINGER, ROLE_MIDFIELD, ROLE_DEFENCE, NUM_ROLES };

enum eAwardPowerupType : s32 {
    AWARD_POWERUP_POWER_SHOT = 0,
    AWARD_POWERUP_INTERCEPT_PASS,
    AWARD_POWERUP_PERFECT_PASS,
    AWARD_POWERUP_CONTEXT_DEKE,
    NUM_AWARD_POWERUP_TYPES
};

enum ePenaltyType : s32 {
    PEN_TYPE_HIT_WITH_BALL = 0,
    PEN_TYPE_HIT_NO_BALL,
    PEN_TYPE_SLIDE_WITH_BALL,
    PEN_TYPE_SLIDE_NO_BALL,
    NUM_PEN_TYPES
};

// Where a lead-pass or space search looks.
enum eFieldDirection : s32 {
    DIR_NONE = 0,
    DIR_UPFIELD,
    DIR_DOWNFIELD,
    DIR_TOWARD_TARGET,
    DIR_AWAYFROM_TARGET,
    DIR_CUSTOM,
    NUM_DIRECTIONS
};

// A goalkeeper's action state.
enum eGoalieActionState : s32 {
    GOALIEACTION_MOVE = 0,
    GOALIEACTION_MOVE_WB,
    GOALIEACTION_SAVE_SETUP,
    GOALIEACTION_SAVE_REPOSITION,
    GOALIEACTION_SAVE,
    GOALIEACTION_MISS_CHIP_SHOT,
    GOALIEACTION_DIVE_RECOVER,
    GOALIEACTION_STS_SETUP,
    GOALIEACTION_STS,
    GOALIEACTION_STS_RECOVER,
    GOALIEACTION_STS_ATTACK_SETUP,
    GOALIEACTION_STS_ATTACK,
    GOALIEACTION_PASS,
    GOALIEACTION_PASS_INTERCEPT,
    GOALIEACTION_PRE_CROUCH,
    GOALIEACTION_PURSUE_BALL_CARRIER,
    GOALIEACTION_PURSUE_BALL_POUNCE,
    GOALIEACTION_LOOSEBALL_SETUP,
    GOALIEACTION_LOOSEBALL_CATCH,
    GOALIEACTION_LOOSEBALL_PICKUP,
    GOALIEACTION_LOOSEBALL_PURSUE_BOUNCING,
    GOALIEACTION_LOOSEBALL_PURSUE_ROLLING,
    GOALIEACTION_OFFPLAY,
    GOALIEACTION_SNAP_BALL,
    NUM_GOALIE_ACTIONS
};
static_assert(NUM_GOALIE_ACTIONS == 24);

// --- The ball: the spin put on a launch and the presentation kinds of a kick. The captains' teams (eTeamID) are
// the database's.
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

// ---- Characters ----

// Which derived class a character object is; code tests it instead of asking the run-time type.
enum eClassTypes { CHARACTER = 0, PLAYER = 1, FIELDER = 2, GOALIE = 3, NUM_CLASSES = 4 };

// The character classes: thirteen fielder classes, then the nine goalkeeper classes.
enum eCharacterClass {
    CHARACTER_CLASS_INVALID = -1,
    FESSEL = 0,
    VESSA = 1,
    BRUMM = 2,
    BOLTERS = 3,
    HOBBLE = 4,
    TANDRO = 5,
    ZIBBO = 6,
    QUELLA = 7,
    PUFFET = 8,
    SKELVIN = 9,
    GORRIK = 10,
    JORVEL = 11,
    MYSTERY = 12,
    VESSA_GOALIE = 13,
    BRUMM_GOALIE = 14,
    TANDRO_GOALIE = 15,
    ZIBBO_GOALIE = 16,
    QUELLA_GOALIE = 17,
    SKELVIN_GOALIE = 18,
    GORRIK_GOALIE = 19,
    JORVEL_GOALIE = 20,
    SUPERTEAM_GOALIE = 21,
    NUM_GOALIE_CLASSES = 9,
    NUM_FIELDER_CLASSES = 13,
    NUM_CHARACTER_CLASSES = 22,
};

// How a carried ball turns while the animation plays: from the animation, or rolling with the velocity.
enum eBallRotationMode : s32 { BRM_ANIMATED = 0, BRM_MATCH_VELOCITY = 1 };

// Which skin the characters are drawn with this frame.
enum eCharacterModelType { CharModel_Rigid = 0, CharModel_Blend = 1, CharModel_Num = 2 };

// How a character's velocity and facing follow what its AI asks for.
enum eMovementState {
    MOVEMENT_COAST = 0,
    MOVEMENT_DECELERATE_EXPONENTIAL = 1,
    MOVEMENT_FROM_ANIM = 2,
    MOVEMENT_FROM_ANIM_SEEK = 3,
    MOVEMENT_NONE = 4,
    MOVEMENT_RUNNING = 5,
    MOVEMENT_RUNNING_NO_TURN = 6,
    MOVEMENT_STRAFING = 7,
    MOVEMENT_UNUSED = 8,
};

// ---- The match and its teams.

// What a team is doing: it has the ball, the other team has it, or nobody does.
enum eSituation : s32 { SITUATION_OFFENSE = 0, SITUATION_DEFENSE = 1, SITUATION_LOOSE = 2 };

enum eTeamStyle : s32 { TEAM_STYLE_AGGRESSIVE = 0, TEAM_STYLE_MODERATE = 1, TEAM_STYLE_PASSIVE = 2 };

// --- Players and the shot meter.
// State of a player's position seeking.
enum ePositionSeekState { PSS_ARRIVED = 0, PSS_NEAR_SEEKING = 1, PSS_FAR_SEEKING = 2 };
// The shot meter's phases; the two released states last exactly one update.
enum eShotMeterState {
    SHOT_METER_INACTIVE = 0,
    SHOT_METER_ACTIVE = 1,
    SHOT_METER_RELEASED = 2,
    SHOT_METER_STS_ACTIVE = 3,
    SHOT_METER_STS_TRANSISTION = 4,
    SHOT_METER_STS_RELEASED = 5
};
// How a player came by the ball (the result of a ball-received event).
enum eReceiveBallResult { RECEIVEBALL_LOOSE_PICKUP = 0, RECEIVEBALL_PASS_COMPLETE = 1, RECEIVEBALL_PASS_INTERCEPT = 2 };
