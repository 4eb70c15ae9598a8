// The main loop's game states, the bits that say which tasks run (the match, the menus, a replay, a cut-scene), and
// the two development flags that hold the cameras' and replays' own pad controls. The main loop sets them; the
// match, the scene and the front end read them.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Game-state bits held by the task manager.
enum eGameState : u32 {
    GAMESTATE_INGAME_MENU = 0x1,
    GAMESTATE_PLAY = 0x2,
    GAMESTATE_FRONT_END = 0x4,
    GAMESTATE_REPLAY_PRESENTATION = 0x10,
    GAMESTATE_CUTSCENE = 0x100,
    GAMESTATE_STARTUP = 0x10000,
    GAMESTATE_DEBUG_REPLAY = 0x20000,
    GAMESTATE_ALL = 0xFFFFFFFF
};

// The debug tweaker's pad controls act (never, in this build: nothing sets it).
extern bool g_bTweaking;
// The profiling display is showing (never, in this build): development controls that share its buttons stand.
extern bool g_bProfiling;
