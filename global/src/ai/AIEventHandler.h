// What the match's game-event handler (AIEventHandler, declared with the match) keeps besides its cases.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Debug switch: a fielder touching a wall is electrocuted.
extern bool sbElectricFenceDebug;
// How far above the wall contact the electrocution is shown (metres).
constexpr float sfElectrocutionHeightOffset = 0.6f;
