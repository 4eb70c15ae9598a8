// The default plays (stand-ins).
#include "global/src/ai/scripts/Plays/DefaultPlays.h"

namespace {
// Gives the play entry points fixed answers through two shared helpers, one for trees and one for
// aborts. A program can link just one definition of each name, and DefaultOffensive.cpp defines
// the offensive pair too.
FuzzyVariant NoLeaf(cDecisionEntity*)
{
    return FuzzyVariant(0.0f);
}
FuzzyVariant NoAbort(cDecisionEntity*)
{
    return FuzzyVariant();
}
} // namespace

FuzzyVariant Fuzzy::DefaultOffensivePlay(cDecisionEntity* entity)
{
    return NoLeaf(entity);
}
FuzzyVariant Fuzzy::AbortOffensivePlay(cDecisionEntity* entity)
{
    return NoAbort(entity);
}
FuzzyVariant Fuzzy::DefaultDefencePlay(cDecisionEntity* entity)
{
    return NoLeaf(entity);
}
FuzzyVariant Fuzzy::AbortDefencePlay(cDecisionEntity* entity)
{
    return NoAbort(entity);
}
FuzzyVariant Fuzzy::DefaultLoosePlay(cDecisionEntity* entity)
{
    return NoLeaf(entity);
}
FuzzyVariant Fuzzy::AbortLoosePlay(cDecisionEntity* entity)
{
    return NoAbort(entity);
}
