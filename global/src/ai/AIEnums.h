// The enumerations the match, its players and its ball share.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// ---- The match and its teams.

// A team's side: 0 home (defending negative x), 1 away.
enum eTeamSide : s32 { TEAM_SIDE_HOME = 0, TEAM_SIDE_AWAY = 1 };

// What a team is doing: it has the ball, the other team has it, or nobody does.
enum eSituation : s32 { SITUATION_OFFENSE = 0, SITUATION_DEFENSE = 1, SITUATION_LOOSE = 2 };

enum eTeamStyle : s32 { TEAM_STYLE_AGGRESSIVE = 0, TEAM_STYLE_MODERATE = 1, TEAM_STYLE_PASSIVE = 2 };

// A fielder's role within its team, the index into the team's role order.
enum eFielderRole : s32 { ROLE_STRIKER = 0, ROLE_WINGER = 1, ROLE_MIDFIELD = 2, ROLE_DEFENCE = 3 };


// The spin put on the ball at a launch.
enum eSpinType : s32 {
    SPINTYPE_NONE = 0,
    SPINTYPE_BACK = 1,
    SPINTYPE_FORWARD = 2,
    SPINTYPE_ROLLING = 3,
    SPINTYPE_PARAMETER = 4,
};
