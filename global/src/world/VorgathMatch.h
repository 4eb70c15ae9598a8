// What the villain asks of the match and the options: whether he may attack, what the active camera looks at,
// how much time is left, and the match's timer that calls him.
#pragma once

#include "engine/global/src/math/math.h"

namespace VorgathMatch {

// The attack option is on (and this is not the trade-show build).
bool AttackOptionOn();
// Power-ups are switched on.
bool PowerUpsOn();
// The option that tilts the field by the score.
bool TiltCheatOn();
// The lessons mode.
bool InLessons();
// The match runs in its pure mode (no power-ups, no villain).
bool PureGame();
// The match is in normal play or overtime.
bool InPlay();
// Seconds of regulation time left (0 without a match).
float SecondsLeft();
// The point the active camera looks at (the origin without one).
zkVector3 CameraTarget();
// The match's timer calls him again after `seconds`.
void CallAgainAfter(float seconds);
// The match arms its timer for his next attack.
void RearmVillain();

} // namespace VorgathMatch
