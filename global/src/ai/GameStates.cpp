// The development flags of the game states, defined below the main loop so that the cameras and replays that read
// them link without it.
#include "global/src/ai/GameStates.h"

bool g_bTweaking = false;
bool g_bProfiling = false;
