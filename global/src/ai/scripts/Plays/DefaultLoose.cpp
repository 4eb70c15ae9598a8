// The default loose-ball play (stand-in).
#include "global/src/ai/scripts/Plays/DefaultLoose.h"

FuzzyVariant Fuzzy::DefaultLoosePlay(cDecisionEntity*)
{
    return FuzzyVariant(0.0f);
}

FuzzyVariant Fuzzy::AbortLoosePlay(cDecisionEntity*)
{
    return FuzzyVariant();
}
