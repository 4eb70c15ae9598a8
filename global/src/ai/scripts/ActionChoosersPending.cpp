// Stand-ins for the action choosers until the common script routines land: they answer what tests set, by default
// nothing chosen, nobody to hit by choice and nothing pulling the facing away from the movement.
#include "global/src/ai/scripts/ActionChoosers.h"

ActionChooserAnswers g_ActionChooserAnswers;

namespace Fuzzy {
FuzzyVariant GetBestWindupShotAction(cFielder*)
{
    return g_ActionChooserAnswers.windup;
}

FuzzyVariant GetBestPassReceiveAction(cFielder*)
{
    return g_ActionChooserAnswers.passReceive;
}

FuzzyVariant GetBestLooseBallAction(cFielder*)
{
    return g_ActionChooserAnswers.looseBall;
}

FuzzyVariant GetBestHitTarget(cFielder*)
{
    return g_ActionChooserAnswers.hitTarget;
}

float ShouldIStrafeBall(cFielder*)
{
    return g_ActionChooserAnswers.fStrafeBall;
}

float ShouldIStrafeMark(cFielder*)
{
    return g_ActionChooserAnswers.fStrafeMark;
}
} // namespace Fuzzy
