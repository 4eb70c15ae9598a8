// The formation script.
#include "global/src/ai/scripts/FormationScript.h"

#include "global/src/ai/FormationDefines.h"
#include "global/src/ai/scripts/FuzzyRules.h"

namespace {

// A value routine with one top-level leaf.
FuzzyVariant Fixed(s32 value)
{
    Variant v;
    v.SetInt(value);
    FuzzyEval e;
    e.OfferValue(v);
    return e.Result();
}

} // namespace

FuzzyVariant Fuzzy::GetBestDefensiveFormation(cTeam*)
{
    return Fixed(FORMATION_OFF_DEF_22_SQUARE);
}

FuzzyVariant Fuzzy::GetBestOffensiveFormation(cTeam*)
{
    return Fixed(FORMATION_OFF_DEF_22_TRAPEZE);
}

FuzzyVariant Fuzzy::GetBestBallFormationSet(cTeam*)
{
    return Fixed(FSET_BALL_MODERATE);
}
