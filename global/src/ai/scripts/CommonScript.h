// The common script routines: fuzzy decision trees over the script questions that pick pass targets, grade shots,
// choose whom to hit, intercept or mark, whether to strafe, who takes a human controller, which power-up to use
// under threat, and what to do at once while winding up, receiving a pass or reaching a loose ball. Each returns
// its winning value with its confidence (not set, confidence 0, when nothing fits). The cached routines are
// evaluated once per argument within a team's or character's update (ScriptCaching.h).
#pragma once

#include "global/src/ai/FuzzyVariant.h"

class cFielder;
class cPlayer;
class cTeam;

namespace Fuzzy {

// Passing.
// How good `target` is as a receiver of a pass from `passer` (FT_FLOAT; 0.0 for an incapacitated target).
FuzzyVariant GoodPassTargetFrom(cFielder* target, cFielder* passer);
// The team-mate to pass to (FT_PLAYER): a keeper prefers near, open team-mates; a fielder the best target quality.
// Cached.
FuzzyVariant GetBestPassTarget(cPlayer* passer);
// The pass target of a fielder taking a loose ball, offered only when it is attacked or pressured and not open.
// Cached.
FuzzyVariant GetBestLooseBallPassTarget(cFielder* fielder);
// DIR_DOWNFIELD (FT_INT) for a receiver close to the opponents' net, else DIR_UPFIELD.
FuzzyVariant GetPassDirection(cPlayer* passer, cPlayer* receiver);

// Shooting (FT_FLOAT degrees; all cached).
FuzzyVariant GoodToShoot(cFielder* fielder);
FuzzyVariant GoodToChipShot(cFielder* fielder);
// Whether to strike the arriving pass first time, with the selection chance of the one-timer.
FuzzyVariant ShouldIAttemptOneTimer(cFielder* fielder);

// Defending, marking and control.
FuzzyVariant GetBestHitTarget(cFielder* fielder);      // FT_PLAYER opposing fielder; cached
FuzzyVariant GetBestBallInterceptor(cTeam* team);      // FT_PLAYER; cached
FuzzyVariant GetStrategicBallCarrier(cTeam* team);     // FT_PLAYER; cached
FuzzyVariant ShouldIMarkBallOwner(cFielder* fielder);  // FT_FLOAT, about the current fielder
FuzzyVariant ShouldIStrafeMark(cFielder* fielder);     // FT_FLOAT, confidence 1
FuzzyVariant ShouldIStrafeBall(cFielder* fielder);     // FT_FLOAT, confidence 1; not set for the strategic owner
FuzzyVariant GetSwapControllerScore(cPlayer* player);  // FT_FLOAT 0 to 1, confidence 1; cached

// Power-up use under threat (FT_INT ePowerUpType; not cached: each evaluation draws).
FuzzyVariant GetPowerupToUseForPassReceiveDefence(cFielder* fielder);
FuzzyVariant GetPowerupToUseForWindupDefence(cFielder* fielder);

// The desire (FT_INT eFielderDesireState) to act on at once, with its argument in the extra data; cached.
FuzzyVariant GetBestWindupShotAction(cFielder* fielder);
FuzzyVariant GetBestPassReceiveAction(cFielder* fielder);
FuzzyVariant GetBestLooseBallAction(cFielder* fielder);

} // namespace Fuzzy
