// The formation script.
#include "global/src/ai/scripts/FormationScript.h"

#include "global/src/ai/FormationDefines.h"
#include "global/src/ai/scripts/CommonScript_local.h"

using CommonScriptLocal::IntValue;

namespace {

// A value routine with one top-level leaf.
FuzzyVariant Fixed(s32 value)
{
    FuzzyEval e;
    e.OfferValue(IntValue(value));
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

FuzzyVariant Fuzzy::GetBestBallFormationSet(cTeam* team)
{
    // Per score, the set late in the match (close to over, nearly over) and while much time is left.
    struct Row {
        float (*score)(cTeam*);
        s32 closeToOver, nearlyOver, farFromOver;
    };
    const Row rows[] = {
        {Losing, FSET_BALL_AGGRESIVE, FSET_BALL_AGGRESIVE, FSET_BALL_MODERATE},
        {Tied, FSET_BALL_AGGRESIVE, FSET_BALL_MODERATE, FSET_BALL_MODERATE},
        {Winning, FSET_BALL_PASSIVE, FSET_BALL_PASSIVE, FSET_BALL_MODERATE},
    };
    FuzzyEval e;
    for (const Row& row : rows) {
        if (FuzzyBlock score{e, row.score(team)}) {
            if (FuzzyBlock q{e, TimeCloseToOver(g_pGame)})
                e.OfferValue(IntValue(row.closeToOver));
            if (FuzzyBlock q{e, TimeNearlyOver(g_pGame)})
                e.OfferValue(IntValue(row.nearlyOver));
            if (FuzzyBlock q{e, TimeFarFromOver(g_pGame)})
                e.OfferValue(IntValue(row.farFromOver));
        }
    }
    return e.Result();
}
