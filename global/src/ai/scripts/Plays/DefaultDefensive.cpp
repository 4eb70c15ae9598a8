// The default defensive play (stand-in).
#include "global/src/ai/scripts/Plays/DefaultDefensive.h"

FuzzyVariant Fuzzy::DefaultDefencePlay(cDecisionEntity*)
{
    return FuzzyVariant(0.0f);
}

FuzzyVariant Fuzzy::AbortDefencePlay(cDecisionEntity*)
{
    return FuzzyVariant();
}
