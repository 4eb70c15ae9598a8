// The two animation property tables, made from their lists (AnimTables.h).
#include "global/src/ai/AnimTables.h"

#define ZK_ANIM_ROW(id, clip, mode, blend, mirror, ball, phase, speed) \
    {#id, clip, mode, blend, mirror, ball, phase, speed},
const AnimProperties g_GlobalAnimProperties[NUM_GLOBAL_ANIMS] = {ZK_GLOBAL_ANIMS(ZK_ANIM_ROW)};
const AnimProperties g_GoalieAnimProperties[NUM_GOALIE_ANIMS] = {ZK_GOALIE_ANIMS(ZK_ANIM_ROW)};
#undef ZK_ANIM_ROW
