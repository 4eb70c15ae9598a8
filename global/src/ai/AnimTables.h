// The two animation property tables of the characters, as one list each: the fielders' GLOBAL table and the
// goalkeepers' GOALIE table. Each row reads X(id, clip name, play mode, blend time in seconds, mirrored, ball
// rotation mode, foot phase at the end, playback speed follows the character's speed); the row's number is its
// place in the list. The animation ids and the property tables are both made from these lists.
#pragma once

#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AIEnums.h"

// Which foot leads at the end of a clip, for phase-matching the next looping clip.
enum eFootPhase { REGULAR_FOOT = 0, GOOFY_FOOT = 1, LEFT_FOOT_DOWN = 2, RIGHT_FOOT_DOWN = 3 };

// clang-format off
#define ZK_GLOBAL_ANIMS(X) \
X(ANIM_IDLE, "idle", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_IDLE_TURN_300, "idle_turn_300", PM_HOLD, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_IDLE_TURN_600, "idle_turn_600", PM_HOLD, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_IDLE_TURN_900, "idle_turn_300", PM_HOLD, 0.133f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_START_1200_TURN_0300, "idle_to_run_turn_300", PM_HOLD, 0.1f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_START_1200_TURN_0900, "idle_to_run_turn_300", PM_HOLD, 0.1f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_START_1200_TURN_0600, "idle_to_run_turn_600", PM_HOLD, 0.1f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN, "run_with_ball", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, true) \
X(ANIM_RUN_0300, "run_strafe_right", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, true) \
X(ANIM_RUN_0600, "run_backwards", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, true) \
X(ANIM_RUN_0900, "run_strafe_right", PM_CYCLIC, 0.133f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, true) \
X(ANIM_RUN_STOP, "run_to_idle", PM_HOLD, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_JOG, "jog", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, true) \
X(ANIM_RUN_RIGHT, "run_with_ball_lean_right", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_LEFT, "run_with_ball_lean_left", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_TURBO, "turbo_run", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_RIGHT_TURBO, "turbo_run_lean_right", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_LEFT_TURBO, "turbo_run_lean_left", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_HARD_STOP, "hard_stop", PM_HOLD, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_HARD_STOP_TURN, "hard_stop_turn", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_HARD_STOP_RECOVER, "hard_stop_recover", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_IDLE_WB, "idle", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_START_WB_300, "idle_to_run_with_ball_turn_300", PM_HOLD, 0.133f, false, BRM_ANIMATED, REGULAR_FOOT, false) \
X(ANIM_RUN_START_WB_900, "idle_to_run_with_ball_turn_300", PM_HOLD, 0.133f, true, BRM_ANIMATED, REGULAR_FOOT, false) \
X(ANIM_RUN_START_WB_600, "idle_to_run_with_ball_turn_600", PM_HOLD, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_JOG_WB, "jog", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, true) \
X(ANIM_RUN_WB, "run_with_ball", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, true) \
X(ANIM_RUN_RIGHT_WB, "run_with_ball_lean_right", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_LEFT_WB, "run_with_ball_lean_left", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_WB_TURBO, "turbo_with_ball_level_1", PM_HOLD, 0.133f, false, BRM_ANIMATED, REGULAR_FOOT, false) \
X(ANIM_RUN_WB_TURBO_2, "turbo_with_ball_level_2", PM_HOLD, 0.133f, false, BRM_ANIMATED, REGULAR_FOOT, false) \
X(ANIM_RUN_WB_TURBO_3, "turbo_with_ball_level_3", PM_HOLD, 0.133f, false, BRM_ANIMATED, REGULAR_FOOT, false) \
X(ANIM_RUN_WB_TURBO_TURN_300, "turbo_turn_with_ball_300", PM_HOLD, 0.133f, false, BRM_ANIMATED, REGULAR_FOOT, false) \
X(ANIM_RUN_WB_TURBO_TURN_900, "turbo_turn_with_ball_300", PM_HOLD, 0.133f, true, BRM_ANIMATED, REGULAR_FOOT, false) \
X(ANIM_RUN_WB_TURBO_TURN_600, "turbo_turn_with_ball_600", PM_HOLD, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_WB_STOP, "run_with_ball_to_idle", PM_HOLD, 0.133f, false, BRM_ANIMATED, REGULAR_FOOT, false) \
X(ANIM_HARD_STOP_WB, "hard_stop_with_ball", PM_HOLD, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_HARD_STOP_TURN_WB, "hard_stop_turn_with_ball", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_HARD_STOP_RECOVER_WB, "hard_stop_recover_with_ball", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_BACKWARDS, "run_backwards", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, true) \
X(ANIM_RUN_STRAFE_LEFT, "run_strafe_right", PM_CYCLIC, 0.133f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, true) \
X(ANIM_RUN_STRAFE_RIGHT, "run_strafe_right", PM_CYCLIC, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, true) \
X(ANIM_RUN_STRAFE_BACK_STOP, "backwards_to_forwards_stop", PM_HOLD, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_STRAFE_BACK_2_FRONT_START, "backwards_to_forwards_start", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_STRAFE_BACK_2_FRONT_RECOVER, "backwards_to_forwards_recover", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_FRONT_2_BACK, "run_forwards_to_run_backwards", PM_HOLD, 0.133f, false, BRM_MATCH_VELOCITY, GOOFY_FOOT, false) \
X(ANIM_RUN_BACK_RUN_2_RUN, "run_backwards_to_run_forwards", PM_HOLD, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_STRAFE_STOP_RIGHT, "strafe_hard_stop_right", PM_HOLD, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_STRAFE_STOP_LEFT, "strafe_hard_stop_right", PM_HOLD, 0.133f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_STRAFE_STOP_IDLE_LEFT, "strafe_to_idle", PM_HOLD, 0.133f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_RUN_STRAFE_STOP_IDLE_RIGHT, "strafe_to_idle", PM_HOLD, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_PASS_1200, "pass_1200", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, GOOFY_FOOT, false) \
X(ANIM_PASS_0300, "pass_300", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, GOOFY_FOOT, false) \
X(ANIM_PASS_0600, "pass_600", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_PASS_0900, "pass_300", PM_HOLD, 0.0f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_PASS_RECEIVE_GROUND_IDLE_1200, "idle_pass_receive_ground_1200", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_PASS_RECEIVE_VOLLEY_IDLE_1200, "idle_pass_receive_air_1200", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_PASS_RECEIVE_GROUND_RUN_1200, "pass_receive_ground_1200", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_PASS_RECEIVE_GROUND_RUN_0300, "pass_receive_ground_300", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_PASS_RECEIVE_GROUND_RUN_0900, "pass_receive_ground_300", PM_HOLD, 0.0f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_PASS_RECEIVE_GROUND_RUN_0600, "pass_receive_ground_600", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_PASS_RECEIVE_VOLLEY_RUN_1200, "pass_receive_air_1200", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_PASS_RECEIVE_VOLLEY_RUN_0300, "pass_receive_air_300", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_PASS_RECEIVE_VOLLEY_RUN_0900, "pass_receive_air_300", PM_HOLD, 0.0f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ONETIMER_GROUND_IDLE_1200, "idle_onetimer_ground_1200", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ONETIMER_GROUND_IDLE_0300, "idle_onetimer_ground_300", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ONETIMER_GROUND_IDLE_0900, "idle_onetimer_ground_300", PM_HOLD, 0.0f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ONETIMER_GROUND_IDLE_0600, "idle_onetimer_ground_600", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ONETIMER_GROUND_RUN_1200, "onetimer_ground_1200", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ONETIMER_GROUND_RUN_0300, "onetimer_ground_300", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, GOOFY_FOOT, false) \
X(ANIM_ONETIMER_GROUND_RUN_0900, "onetimer_ground_300", PM_HOLD, 0.0f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ONETIMER_GROUND_RUN_0600, "onetimer_ground_600", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ONETIMER_AIR_IDLE_1200, "idle_onetimer_air_1200", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, GOOFY_FOOT, false) \
X(ANIM_ONETIMER_AIR_IDLE_0300, "idle_onetimer_air_300", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ONETIMER_AIR_IDLE_0900, "idle_onetimer_air_300", PM_HOLD, 0.0f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ONETIMER_AIR_IDLE_0600, "idle_onetimer_air_600", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ONETIMER_AIR_RUN_1200, "onetimer_air_1200", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ONETIMER_AIR_RUN_0300, "onetimer_air_300", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ONETIMER_AIR_RUN_0900, "onetimer_air_300", PM_HOLD, 0.0f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ONETIMER_AIR_RUN_0600, "onetimer_air_600", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_LATE_ONETIMER_FROM_VOLLEY_1200, "pass_receive_air_onetimer_1200", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, GOOFY_FOOT, false) \
X(ANIM_LATE_ONETIMER_FROM_VOLLEY_0300, "pass_receive_air_onetimer_300", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_LATE_ONETIMER_FROM_VOLLEY_0600, "pass_receive_air_onetimer_600", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_LATE_ONETIMER_FROM_VOLLEY_0900, "pass_receive_air_onetimer_300", PM_HOLD, 0.0f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_DEKE_900, "deke_300", PM_HOLD, 0.133f, true, BRM_ANIMATED, REGULAR_FOOT, false) \
X(ANIM_DEKE_300, "deke_300", PM_HOLD, 0.133f, false, BRM_ANIMATED, REGULAR_FOOT, false) \
X(ANIM_WINDUP_WB, "windup", PM_HOLD, 0.067f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_WINDUP_WB_LEFT, "windup", PM_HOLD, 0.067f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_WINDUP_WB_KICK, "windup_kick", PM_HOLD, 0.067f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_WINDUP_WB_KICK_LEFT, "windup_kick", PM_HOLD, 0.067f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_WINDUP_WB_SUPER_KICK, "windup_powershot", PM_HOLD, 0.067f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_WINDUP_WB_SUPER_KICK_LEFT, "windup_powershot", PM_HOLD, 0.067f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_SQUASH, "squash", PM_HOLD, 0.1f, false, BRM_ANIMATED, REGULAR_FOOT, false) \
X(ANIM_SHOOT_TO_SCORE, "captain_shoot_to_score", PM_HOLD, 0.1f, false, BRM_ANIMATED, REGULAR_FOOT, false) \
X(ANIM_SHOOT_TO_SCORE_LEFT, "captain_shoot_to_score", PM_HOLD, 0.1f, true, BRM_ANIMATED, REGULAR_FOOT, false) \
X(ANIM_THROW_POWERUP_LEFT, "arm_powerup", PM_HOLD, 0.0f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_THROW_POWERUP_RIGHT, "arm_powerup", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_THROW_POWERUP_LEFT_BACK, "arm_powerup_600", PM_HOLD, 0.0f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_THROW_POWERUP_RIGHT_BACK, "arm_powerup_600", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_WAVE, "wave", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_SATTACK, "slide_tackle_1200", PM_HOLD, 0.133f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_SATTACK_UP_FAIL, "slide_tackle_up_fail", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_SATTACK_REACT_1200, "slide_tackle_react_1200", PM_HOLD, 0.067f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_SATTACK_REACT_300, "slide_tackle_react_300", PM_HOLD, 0.067f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_SATTACK_REACT_600, "slide_tackle_react_600", PM_HOLD, 0.067f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_SATTACK_REACT_900, "slide_tackle_react_300", PM_HOLD, 0.067f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_SLICK_REACT_1200, "slick_peel_react_1200", PM_HOLD, 0.067f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_SLICK_REACT_600, "slick_peel_react_600", PM_HOLD, 0.067f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_BOMB_REACT_1200, "bomb_react_1200", PM_HOLD, 0.067f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_BOMB_REACT_600, "bomb_react_600", PM_HOLD, 0.067f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_HIT_1200, "hit_1200", PM_HOLD, 0.067f, false, BRM_MATCH_VELOCITY, GOOFY_FOOT, false) \
X(ANIM_HIT_REACT_1200, "hit_react_1200", PM_HOLD, 0.067f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_HIT_REACT_0300, "hit_react_300", PM_HOLD, 0.067f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_HIT_REACT_0600, "hit_react_600", PM_HOLD, 0.067f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_HIT_REACT_0900, "hit_react_300", PM_HOLD, 0.067f, true, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_STS_HIT_REACT, "sts_hit_react", PM_HOLD, 0.067f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ELECTROCUTION_1200, "electrocution_stage1", PM_CYCLIC, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ELECTROCUTION_FALL_1200, "electrocution_stage2", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false) \
X(ANIM_ELECTROCUTION_LAND_1200, "electrocution_stage3", PM_HOLD, 0.0f, false, BRM_MATCH_VELOCITY, REGULAR_FOOT, false)

// The goalkeepers' list takes the name of another macro as X and calls it once for each row, so
// one list can produce enumerators, table rows or anything else built from the eight columns. Rows
// have no separator between them; the macro passed in must supply the comma. Each line but the
// last ends in a backslash, and lines are joined before comments are removed, so a // comment
// inside the list would swallow all the rows after it. As the list stands, each row uses
// BRM_ANIMATED and leaves speed matching off, and the foot phase is LEFT_FOOT_DOWN or
// RIGHT_FOOT_DOWN, whereas the fielders use REGULAR_FOOT and GOOFY_FOOT.
#define ZK_GOALIE_ANIMS(X) \
X(GANIM_THROW_LONG, "throw_over_hand", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_THROW_SHORT, "throw_underhand", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_KICK_LONG, "kick_long", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_KICK_GOAL, "kick_goal", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RUN_KICK_GOAL, "kick_goal_fast", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RUN_KICK_DRIBBLE_R, "kick_posession", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RUN_KICK_DRIBBLE_L, "kick_posession", PM_HOLD, 0.1f, true, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_SWAT_BALL_R, "ball_swat", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_SWAT_BALL_L, "ball_swat", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_IDLE, "idle", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_IDLE_WB, "idle_with_ball", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_IDLE_CASUAL, "idle_casual", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_IDLE_READY, "ready_idle", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_PROTECT_F, "protect_front", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_PROTECT_R, "protect_right", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_PROTECT_L, "protect_left", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_WAVE_HIGH_WB, "wave_high_with_ball", PM_HOLD, 1.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_WAVE_LOW_WB, "wave_low_with_ball", PM_HOLD, 2.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_IDLE_TURN90_R, "turn_90_in_place", PM_HOLD, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_IDLE_TURN90_L, "turn_90_in_place", PM_HOLD, 0.2f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_IDLE_TURN180_R, "turn_180_in_place", PM_HOLD, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_IDLE_TURN180_L, "turn_180_in_place", PM_HOLD, 0.2f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_STRAFE_FORWARD_R, "strafe_forward_1200", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_STRAFE_RIGHT, "strafe_300", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_STRAFE_BACK_R, "strafe_back_1200", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_STRAFE_FORWARD_L, "strafe_forward_1200", PM_CYCLIC, 0.2f, true, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_STRAFE_LEFT, "strafe_300", PM_CYCLIC, 0.2f, true, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_STRAFE_BACK_L, "strafe_back_1200", PM_CYCLIC, 0.2f, true, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_STEP_RIGHT, "step_right_1200", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_STEP_FORWARD_R, "step_forward_1200", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_STEP_BACK_R, "step_back_1200", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_STEP_LEFT, "step_right_1200", PM_CYCLIC, 0.2f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_STEP_FORWARD_L, "step_forward_1200", PM_CYCLIC, 0.2f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_STEP_BACK_L, "step_back_1200", PM_CYCLIC, 0.2f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_WALK_FORWARD, "walk_forward_1200", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_WALK_FORWARD_WB, "walk_forward_with_ball_1200", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_JOG_FORWARD_WB, "jog_forward_with_ball_1200", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_JOG_FORWARD_WB_L, "jog_forward_with_ball_1200_left", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_JOG_FORWARD_WB_R, "jog_forward_with_ball_1200_right", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RUN_POSITION_R, "run_to_position", PM_HOLD, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RUN_POSITION_L, "run_to_position", PM_HOLD, 0.2f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RUN_POSITION_FACING_R, "run_to_position_facing", PM_HOLD, 0.2f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RUN_POSITION_FACING_L, "run_to_position_facing", PM_HOLD, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_STRAFE_LEFT2RIGHT, "strafe_turn_quick_left", PM_HOLD, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_STRAFE_RIGHT2LEFT, "strafe_turn_quick_left", PM_HOLD, 0.2f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_IDLE2RUN_R180, "turn_180_from_idle", PM_HOLD, 0.1f, false, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_RUN2RUN_R180, "turn_180_from_run", PM_HOLD, 0.1f, false, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_IDLE2RUN_R90, "turn_90_from_idle", PM_HOLD, 0.1f, false, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_RUN2RUN_R90, "turn_90_from_run", PM_HOLD, 0.1f, false, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_IDLE2RUN_L180, "turn_180_from_idle", PM_HOLD, 0.1f, true, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_RUN2RUN_L180, "turn_180_from_run", PM_HOLD, 0.1f, true, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_IDLE2RUN_L90, "turn_90_from_idle", PM_HOLD, 0.1f, true, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_RUN2RUN_L90, "turn_90_from_run", PM_HOLD, 0.1f, true, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_RUN_FORWARD, "run_fwd", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RUN_FORWARD_R, "run_fwd_right", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RUN_FORWARD_L, "run_fwd_right", PM_CYCLIC, 0.2f, true, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_RUN_BACKWARD, "run_bwd", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_STRAFE_FORWARD2IDLE, "strafe_forward_1200_to_idle", PM_HOLD, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RUN_F2B_R, "turn_fwd_to_bwd_run_135", PM_HOLD, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RUN_F2B_L, "turn_fwd_to_bwd_run_135", PM_HOLD, 0.2f, true, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_RUN_B2F_R, "turn_bwd_to_fwd_run_135", PM_HOLD, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RUN_B2F_L, "turn_bwd_to_fwd_run_135", PM_HOLD, 0.2f, true, BRM_ANIMATED, LEFT_FOOT_DOWN, false) \
X(GANIM_RUN_F2B, "run_fwd_to_run_bwd", PM_HOLD, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_CROUCH, "anticipate", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_CATCH_XHI_JMP, "catch_super_high_jump", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_CATCH_HI_JMP, "catch_high_jump", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_CATCH_HI, "catch_high", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_CATCH_MD, "catch_med", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_CATCH_LO, "catch_low", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_CATCH_R_XHI_JMP, "catch_super_right_high_jump", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_CATCH_R_HI_JMP, "catch_right_high_jump", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_CATCH_R_HI, "catch_right_high", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_CATCH_R_MD, "catch_right_med", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_CATCH_R_LO, "catch_right_low", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_CATCH_L_XHI_JMP, "catch_super_right_high_jump", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_CATCH_L_HI_JMP, "catch_right_high_jump", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_CATCH_L_HI, "catch_right_high", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_CATCH_L_MD, "catch_right_med", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_CATCH_L_LO, "catch_right_low", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_CATCH_R_HI, "dive_catch_near_right_high", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_CATCH_R_MD, "dive_catch_near_right_med", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_CATCH_R_LO, "dive_catch_near_right_low", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_CATCH_L_HI, "dive_catch_near_right_high", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_CATCH_L_MD, "dive_catch_near_right_med", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_CATCH_L_LO, "dive_catch_near_right_low", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_CATCH_R_HI_FAR, "dive_catch_far_right_high", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_CATCH_R_MD_FAR, "dive_catch_far_right_med", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_CATCH_R_LO_FAR, "dive_catch_far_right_low", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_CATCH_L_HI_FAR, "dive_catch_far_right_high", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_CATCH_L_MD_FAR, "dive_catch_far_right_med", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_CATCH_L_LO_FAR, "dive_catch_far_right_low", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_DEFL_R_LO, "dvng_defl_parry_near_right_low", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_DEFL_R_MD, "dvng_defl_parry_near_right_med", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_DEFL_R_HI, "dvng_defl_parry_near_right_high", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_DEFL_R_LO_FAR, "dvng_defl_parry_far_right_low", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_DEFL_R_MD_FAR, "dvng_defl_parry_far_right_med", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_DEFL_R_HI_FAR, "dvng_defl_parry_far_right_high", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_DEFL_L_LO, "dvng_defl_parry_near_right_low", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_DEFL_L_MD, "dvng_defl_parry_near_right_med", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_DEFL_L_HI, "dvng_defl_parry_near_right_high", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_DEFL_L_LO_FAR, "dvng_defl_parry_far_right_low", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_DEFL_L_MD_FAR, "dvng_defl_parry_far_right_med", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_DEFL_L_HI_FAR, "dvng_defl_parry_far_right_high", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_LEGSAVE_R_LO, "right_leg_low", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_LEGSAVE_L_LO, "right_leg_low", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEFLECT_XHI_JMP, "stand_defl_center_parry_super_high_jump", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEFLECT_HI_JMP, "stand_defl_center_parry_high_jump", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEFLECT_HI, "stand_defl_center_parry_high", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEFLECT_MD, "stand_defl_center_parry_med", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEFLECT_LO, "stand_defl_center_parry_low", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEFLECT_R_XHI_JMP, "stand_defl_right_parry_super_high_jump", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEFLECT_R_HI_JMP, "stand_defl_right_parry_high_jump", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEFLECT_R_HI, "stand_defl_right_parry_high", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEFLECT_R_MD, "stand_defl_right_parry_med", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEFLECT_R_LO, "stand_defl_right_parry_low", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEFLECT_L_XHI_JMP, "stand_defl_right_parry_super_high_jump", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEFLECT_L_HI_JMP, "stand_defl_right_parry_high_jump", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEFLECT_L_HI, "stand_defl_right_parry_high", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEFLECT_L_MD, "stand_defl_right_parry_med", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEFLECT_L_LO, "stand_defl_right_parry_low", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_PUNCH_HI, "stand_defl_center_punch_high", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_PUNCH_R_HI, "stand_defl_right_punch_high", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_PUNCH_L_HI, "stand_defl_right_punch_high", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_CATCH_R_HI_SPEC, "dive_catch_far_right_high_special_twist", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_CATCH_L_HI_SPEC, "dive_catch_far_right_high_special_twist", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_S2S_BLAST, "s2s_blast_back", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_S2S_BLAST_NET, "s2s_blast_into_net", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_S2S_SIDE, "s2s_blast_sidecatch", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_S2S_SAVE_STUN_START, "s2s_knocked_out_start", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_S2S_SAVE_STUN_LOOP, "s2s_defl_knocked_out_loop", PM_CYCLIC, 0.2f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_S2S_SAVE_STUN_RECOVER, "s2s_defl_knocked_out_recovery", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_S2S_ATTACK_HIGH, "attack_s2s_high", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_S2S_JUMP_BLAST, "s2s_jump_crossbar_hit", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_S2S_SPIN_L, "s2s_spin", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_S2S_SPIN_R, "s2s_spin", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_S2S_GETUP, "s2s_prone_getup", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_S2S_GETUP_R, "s2s_prone_getup", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_PICKUP, "pick_up", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_CATCH_FWD, "dive_catch_forward", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_PICKUP_L90, "dive_catch_900", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_PICKUP_L180, "dive_catch_600", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_PICKUP_R90, "dive_catch_900", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_PICKUP_R180, "dive_catch_600", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_TRAP_ATTACK, "trap_attack", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_PICKUP_ABOVE, "catch_above", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_PICKUP_BACK, "dive_catch_back", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_PICKUP_FOOT, "foot_flick_fwd", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_MISS_FWD, "dive_miss_forward", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_MISS_R_HI, "dive_miss_near_right_high", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_MISS_R_HI_FAR, "dive_miss_far_right_high", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_MISS_R_MD_FAR, "dive_miss_far_right_med", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_MISS_R_LO_FAR, "dive_miss_far_right_low", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_MISS_L_HI, "dive_miss_near_right_high", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_MISS_L_HI_FAR, "dive_miss_far_right_high", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_MISS_L_MD_FAR, "dive_miss_far_right_med", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DIVE_MISS_L_LO_FAR, "dive_miss_far_right_low", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_MISS_CHIP_R, "catch_miss_chip", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_MISS_CHIP_L, "catch_miss_chip", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_MISS_CHIP_SHORT_R, "catch_miss_chip_short", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_MISS_CHIP_SHORT_L, "catch_miss_chip_short", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RECOVER_F_WB, "recover_with_ball_front", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RECOVER_R_WB, "recover_with_ball_side", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RECOVER_L_WB, "recover_with_ball_side", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RECOVER_R, "recover_without_ball", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RECOVER_L, "recover_without_ball", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RECOVER_DEJECTED_R, "recover_dejected", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RECOVER_DEJECTED_L, "recover_dejected", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RECOVER_DEJECTED_LOOP_R, "recover_dejected_loop", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RECOVER_DEJECTED_LOOP_L, "recover_dejected_loop", PM_HOLD, 0.1f, true, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RECOVER_TRAP, "recover_trap_without_ball", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_RECOVER_TRAP_WB, "recover_trap_with_ball", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEJECTED1, "dejected_01", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEJECTED2, "dejected_02", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEJECTED3, "dejected_03", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEJECTED4, "dejected_04", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false) \
X(GANIM_DEJECTED5, "dejected_05", PM_HOLD, 0.1f, false, BRM_ANIMATED, RIGHT_FOOT_DOWN, false)
// clang-format on

#define ZK_ANIM_ID(id, ...) id,
// ZK_ANIM_ID keeps the first argument of a row, adds a comma and drops the rest through its
// variadic part, so the list expands to "ANIM_IDLE, ANIM_IDLE_TURN_300, ..." and the enumerators
// count up from 0. ANIM_IDLE is 0, ANIM_IDLE_TURN_900 is 3 and ANIM_RUN is 7. NUM_GLOBAL_ANIMS
// comes after the last row and so equals the row count; it is a bound and not a valid id.
// Inserting or moving a row renumbers those behind it, and the table follows because it is built
// from the same list, but a number written out by hand or stored elsewhere would not.
enum eGlobalAnimID { ZK_GLOBAL_ANIMS(ZK_ANIM_ID) NUM_GLOBAL_ANIMS };
// Numbered in the same way but independently, again from 0: GANIM_THROW_LONG is 0 and GANIM_IDLE
// is 9, while 9 among the fielders is ANIM_RUN_0600. Both enums are unscoped, so an id turns into
// a plain integer without a cast and the compiler accepts it as an index into either table; using
// it with the wrong one reads an unrelated row, or runs past the end if the number is too large
// for that table. The enumerators also share the enclosing scope, which is why the two lists need
// different prefixes: a second ANIM_IDLE would not compile.
enum eGoalieAnimID { ZK_GOALIE_ANIMS(ZK_ANIM_ID) NUM_GOALIE_ANIMS };
#undef ZK_ANIM_ID

// One row of an animation property table.
struct AnimProperties {
    // Filled by the # operator in ZK_ANIM_ROW, which turns the id argument into a string as it is
    // written, so row 0 of the fielders' table holds "ANIM_IDLE". Renaming an id in the list
    // therefore changes this text as well. The rows are initialised by position, so the order of
    // the fields in this struct has to stay the same as the order inside the braces of
    // ZK_ANIM_ROW. This field and the next have the same type, and swapping them in only one of
    // the two places would still compile with the names exchanged.
    const char* enumName;  // the animation id's name
    // This is not a unique key. ANIM_IDLE and ANIM_IDLE_WB both name "idle", and so does
    // GANIM_IDLE in the other table; ANIM_RUN and ANIM_RUN_WB are alike in all but their id. Going
    // from a clip back to an id is therefore ambiguous, and the id or row number has to be carried
    // along where the difference matters. The pointer refers to a string literal, which lives as
    // long as the program and must not be freed or written to. Compare names by content, since
    // equal literals need not share an address.
    const char* animName;  // the clip's name in the bundle
    // Chosen for each row by how the clip is used: PM_CYCLIC is on idles, runs, strafes and steps
    // that go on for an open length of time, PM_HOLD on turns, kicks, catches and reactions that
    // play through once. The name of an id does not settle it, so look at the row: ANIM_RUN_TURBO
    // is cyclic, but ANIM_RUN_WB_TURBO and its two further levels are PM_HOLD. A sequence can mix
    // the two, as the electrocution does with a cyclic first stage followed by two held ones, so
    // code that waits for a clip to finish must not wait on the first.
    ePlayMode playMode;
    // The value belongs to the clip being started, not to the one being left, so a single number
    // covers the entry into this animation from whatever played before. Fielders' rows use 0.0 to
    // 0.133; the passes, receptions and one-timers have 0.0, which leaves no time for a
    // cross-blend, so their first pose shows at once. Goalkeepers' rows start at 0.1 and go up to
    // 2.1 for GANIM_WAVE_LOW_WB, so code that needs the blend to be over should read the row and
    // not assume a short fixed time.
    f32 blendAmount;       // cross-blend seconds when started with the default blend time
    // Lets one clip serve both sides. In the fielders' list each id ending in 900 is mirrored and
    // names the same clip as its partner ending in 300: ANIM_PASS_0300 plays "pass_300" as it is
    // and ANIM_PASS_0900 plays it mirrored. The flag is not tied to one side, for
    // GANIM_STRAFE_LEFT is the mirrored half of its pair but GANIM_S2S_SPIN_R is the mirrored half
    // of another. Some left and right pairs do not use it at all, such as GANIM_PROTECT_R and
    // GANIM_PROTECT_L, which have a clip each. Read the flag from the row and do not infer it from
    // the id.
    bool mirror;
    // Set for each row and not for a whole group of moves. Most fielders' rows have
    // BRM_MATCH_VELOCITY, even those for moves without the ball; BRM_ANIMATED appears on certain
    // dribbling moves, the dekes, the squash and the shoot-to-score clips. Neighbours can differ:
    // ANIM_RUN_START_WB_300 and ANIM_RUN_START_WB_900 share a clip and are BRM_ANIMATED, while
    // ANIM_RUN_START_WB_600 has its own clip and is BRM_MATCH_VELOCITY. When a row is pointed at
    // another clip, this column has to be checked along with the name.
    eBallRotationMode ballRotationMode;
    // Written out in each row as the phase after mirroring, since nothing here derives it from the
    // mirror flag. "pass_300" ends in GOOFY_FOOT for ANIM_PASS_0300 and in REGULAR_FOOT for the
    // mirrored ANIM_PASS_0900; "kick_posession" likewise gives RIGHT_FOOT_DOWN and, mirrored,
    // LEFT_FOOT_DOWN. Other mirrored pairs have the same value on both sides, as the two
    // "ball_swat" rows do, so flipping the phase in code whenever mirror is set would change what
    // those rows say. The two tables use separate halves of eFootPhase, so a test for REGULAR_FOOT
    // matches no goalkeeper row.
    eFootPhase endPhase;
    // True only in the fielders' table, and there only on cyclic rows: the plain run and jog with
    // and without the ball, the backwards run and the strafes. The leaning runs and the turbo runs
    // are cyclic too but leave it false, so being a looping run does not imply it. Switching a
    // character from ANIM_RUN to ANIM_RUN_RIGHT therefore also switches off the link between
    // playback rate and movement speed, and code that sets the rate itself has to look at this
    // flag for each new animation and not once per movement state.
    bool matchCharacterSpeed;
};

// The fielders' table (NUM_GLOBAL_ANIMS rows) and the goalkeepers' (NUM_GOALIE_ANIMS rows).
extern const AnimProperties g_GlobalAnimProperties[NUM_GLOBAL_ANIMS];
// Index this table with eGoalieAnimID and the other with eGlobalAnimID; row i describes the
// enumerator with value i because both come from one list. A const object at namespace scope is
// private to its source file by default in C++, so these extern declarations are also what makes
// the definitions in AnimTables.cpp visible to other files, and that file must keep including this
// header. Giving the bound here lets users take the size of the array, and ties it to the enum:
// more initialisers than NUM_GOALIE_ANIMS would fail to compile, though fewer would leave the last
// rows zeroed with null names.
extern const AnimProperties g_GoalieAnimProperties[NUM_GOALIE_ANIMS];
