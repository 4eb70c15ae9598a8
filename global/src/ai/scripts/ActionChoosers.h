// The script routines a fielder acts on in the middle of its desires: the action choosers for a wind-up, a pass
// receipt and a loose ball, the hit-target choice and the two strafing degrees. (Seams until the common script
// routines land: ActionChoosersPending.cpp answers what tests put in g_ActionChooserAnswers, by default nothing
// chosen.)
#pragma once

#include "global/src/ai/FuzzyVariant.h"

class cFielder;

// The stand-ins' answers.
struct ActionChooserAnswers {
    FuzzyVariant windup;
    FuzzyVariant passReceive;
    FuzzyVariant looseBall;
    FuzzyVariant hitTarget;
    float fStrafeBall = 0.0f;
    float fStrafeMark = 0.0f;
};
extern ActionChooserAnswers g_ActionChooserAnswers;

namespace Fuzzy {
// The desire (FT_INT, an eFielderDesireState) the fielder should act on now, with its confidence, its selection
// chance and its extra value (the target player, the power-up kind or the chip flag).
FuzzyVariant GetBestWindupShotAction(cFielder* fielder);
FuzzyVariant GetBestPassReceiveAction(cFielder* fielder);
FuzzyVariant GetBestLooseBallAction(cFielder* fielder);
// The opponent to hit (FT_PLAYER).
FuzzyVariant GetBestHitTarget(cFielder* fielder);
// How much the fielder should face the ball, and its mark, while it moves (0 to 1 each).
float ShouldIStrafeBall(cFielder* fielder);
float ShouldIStrafeMark(cFielder* fielder);
} // namespace Fuzzy
