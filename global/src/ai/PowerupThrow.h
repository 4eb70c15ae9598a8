// Throwing power-ups: the choice of target, how many objects of what size, whether they explode, the layout of a
// group, where each object starts and its launch velocity (an intercept of the moving target), and the event and
// crowd sounds of a throw. The placement at the thrower and the launches are PowerupBase's PreThrow and ThrowAt.
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/ai/PowerupTypes.h"

class GameTweaks;
class PowerupBase;
class MatchVillain;
class cFielder;

// The layout of a group of two or more objects.
enum eThrowStyle : s32 {
    THROW_ARROW = 0,
    THROW_HORIZONTAL_LINE = 1,
    THROW_SURROUND = 2,
    THROW_SPREAD = 3,
    NUM_THROW_TYPES = 4
};

// The opposing fielder to aim at, for a fielder's throw (`thrower`) or the villain's (`villain`): the ball carrier
// or the pass receiver first, else the best flash-light score along the aim of those not down or frozen, else the
// team's striker. Null without a thrower, a villain or a team to aim at.
cFielder* FindPowerupTarget(cFielder* thrower, MatchVillain* villain);
// Makes, places and launches `count` objects of a thrown kind (0 to 5) at the thrower's stored power-up target (or
// the villain's target); an object that finds no free table slot is not made. A fielder's throw posts event 24.
// Always true.
bool PowerupCreateAndThrow(cFielder* thrower, ePowerUpType kind, int count, MatchVillain* villain);
// Places and launches the i-th object (i >= 1) of a group relative to the group's first object.
void PowerupThrowPosition(int i, eThrowStyle style, PowerupBase* object, PowerupBase* lead);

// The layout of a group of `kind` for a draw r in 0 to below 1 (a red puck group always surrounds; slicks and Barbo
// pucks never spread or surround).
eThrowStyle ChoosePowerupThrowStyle(ePowerUpType kind, float r, const GameTweaks& tweaks);
// The ground-plane launch velocity at `speed` from `from` that meets a target at `target` moving at `targetVelocity`
// at the earliest time, which goes to `time` (0 when there is none: the velocity then points straight at the target
// with its vertical part dropped).
zkVector3 PowerupInterceptVelocity(const zkVector3& from, float speed, const zkVector3& target,
                                   const zkVector3& targetVelocity, float* time);
