// The enumerations the match, its players and its ball share.
#pragma once

#include "engine/global/src/core/zkTypes.h"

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
