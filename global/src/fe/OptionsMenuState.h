// The options screen's sub-menu state, as the screens that name the sub-menu being left ask for it. The options
// screen installs the hook; without one the state is MS_INVALID.
#pragma once

#include "engine/global/src/core/zkTypes.h"

enum eMenuState : s32 {
    MS_INVALID = -1,
    MS_MAIN = 0,
    MS_AUDIO = 1,
    MS_VISUAL = 2,
    MS_GAMEPLAY = 3,
    MS_CHEATS = 4,
    MS_SAVE_LOAD = 5
};

// The options screen on the menu stack answers its current state; null: no options screen.
inline eMenuState (*g_pOptionsMenuStateHook)() = nullptr;
