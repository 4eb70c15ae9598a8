// The default offensive play: the decision tree and abort function that all twelve plays of the side with the
// ball share, with its sub-trees and value routines. The carrier weighs a wind-up shot, a chip, a run at the net,
// a ground or volley pass, a deke when attacked and its side's power-up; a fielder off the ball a cut-and-break
// run (strikers), getting open, running upfield or holding its formation position. The value routines answer about
// the current fielder (the argument is always it).
#pragma once

#include "global/src/ai/FuzzyVariant.h"

class cDecisionEntity;
class cFielder;

namespace Fuzzy {
// The tree: queues the candidate desires on the entity and returns the best confidence (FT_FLOAT).
FuzzyVariant DefaultOffensivePlay(cDecisionEntity* entity);
// FT_BOOL true once the current team's situation is no longer offensive.
FuzzyVariant AbortOffensivePlay(cDecisionEntity* entity);

// Sub-trees called at `confidence`: the wind-up and chip shots, and the ground or volley pass to the best target.
FuzzyVariant DoShooting(float confidence, cDecisionEntity* entity);
FuzzyVariant DoPassing(float confidence, cDecisionEntity* entity);

// FT_FLOAT degrees.
FuzzyVariant CutAndBreak(cFielder* fielder);          // the best cut into space; 0 outside the offensive zone
FuzzyVariant InDanger(cFielder* fielder);             // attacked, pressured or stuck on a sideline; cached
FuzzyVariant InGoodWindupPosition(cFielder* fielder); // placed to wind up a shot; cached
FuzzyVariant GoodBallCarrier(cFielder* fielder);      // better off keeping the ball
} // namespace Fuzzy
