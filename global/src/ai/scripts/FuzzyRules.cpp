// The block and leaf rules of the decision trees.
#include "global/src/ai/scripts/FuzzyRules.h"

float FuzzyBlockConfidence(float c, float q)
{
    if (c >= q)
        return q;
    // No scaling at one half or above.
    if (q < 0.5f)
        return c * (q / (1.0f - q));
    return c;
}

void FuzzyEval::OfferValue(const Variant& v, float selectionChance, const Variant& extra)
{
    if (!(c > b))
        return;
    b = c;
    result.Reset();
    static_cast<Variant&>(result) = v;
    result.SelectionChance = selectionChance;
    result.ExtraData = extra;
}
