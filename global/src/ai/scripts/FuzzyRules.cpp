// The block and leaf rules of the decision trees.
#include "global/src/ai/scripts/FuzzyRules.h"

#include "global/src/ai/DecisionEntity.h"

// Turns the strength of questions into the confidence at which leaves are offered or queued.
// Entering a block never raises it: c 0.8 with q 0.6 gives 0.6, c 0.6 with q 0.9 stays 0.6, and c
// 0.2 with q 0.4 gives about 0.13. Value leaves then compete for one result, while each action
// leaf passes its request to the entity at the current confidence.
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
    // Written as a negation so that a confidence that is not a number is refused too.
    if (!(c > b))
        return;
    b = c;
    result.Reset();
    static_cast<Variant&>(result) = v;
    result.SelectionChance = selectionChance;
    result.ExtraData = extra;
}

ScriptAction* QueuePlayLeaf(FuzzyEval& e, cDecisionEntity& entity, eAIPlay play, float duration)
{
    e.ReachAction();
    return entity.QueueActionSetPlay(play, e.c, duration);
}

ScriptAction* QueueDesireLeaf(FuzzyEval& e, cDecisionEntity& entity, eFielderDesireState desire, float duration,
                              const FuzzyVariant& opt1, const FuzzyVariant& opt2)
{
    // The best confidence is raised before queueing, so a desire dropped as a duplicate still
    // counts as something found to do.
    e.ReachAction();
    return entity.QueueActionSetDesire(desire, e.c, duration, opt1, opt2);
}

void SetLeafSelectionChance(cDecisionEntity& entity, float chance)
{
    if (entity.m_pLastQueuedAction != nullptr)
        entity.m_pLastQueuedAction->m_fSelectionChance = chance;
}
