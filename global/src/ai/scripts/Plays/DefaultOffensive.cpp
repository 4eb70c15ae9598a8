// The default offensive play (stand-in).
#include "global/src/ai/scripts/Plays/DefaultOffensive.h"

FuzzyVariant Fuzzy::DefaultOffensivePlay(cDecisionEntity*)
{
    return FuzzyVariant(0.0f);
}

FuzzyVariant Fuzzy::AbortOffensivePlay(cDecisionEntity*)
{
    return FuzzyVariant();
}
