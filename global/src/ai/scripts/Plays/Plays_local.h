// What the default plays share: their leaves (a desire queued on the play entity with its parameters and
// selection chance), the values they pass and the goalkeeper of a side.
#pragma once

#include "global/src/ai/DecisionEntity.h"
#include "global/src/ai/scripts/CommonScript_local.h"

namespace PlaysLocal {

// A desire leaf with the desire's own duration; the chance (when given) is written onto the action just queued.
inline void DesireLeaf(FuzzyEval& e, cDecisionEntity& entity, eFielderDesireState desire,
                       const FuzzyVariant& opt1 = fvNotSet, const FuzzyVariant& opt2 = fvNotSet)
{
    QueueDesireLeaf(e, entity, desire, -1.0f, opt1, opt2);
}
inline void DesireLeafWithChance(FuzzyEval& e, cDecisionEntity& entity, eFielderDesireState desire, float chance,
                                 const FuzzyVariant& opt1 = fvNotSet, const FuzzyVariant& opt2 = fvNotSet)
{
    DesireLeaf(e, entity, desire, opt1, opt2);
    SetLeafSelectionChance(entity, chance);
}

inline FuzzyVariant IntOption(s32 i)
{
    FuzzyVariant v;
    v.SetInt(i);
    return v;
}
inline FuzzyVariant VectorOption(const zkVector3& position)
{
    FuzzyVariant v;
    v.SetVector(position);
    return v;
}

// An abort function's answer: FT_BOOL false while the team is in the play's situation (a crisp question), else
// true.
inline FuzzyVariant DropUnless(float inSituation)
{
    FuzzyEval e;
    if (FuzzyBlock q{e, inSituation})
        e.OfferValue(CommonScriptLocal::BoolValue(false));
    if (FuzzyBlock q{e, 1.0f - inSituation})
        e.OfferValue(CommonScriptLocal::BoolValue(true));
    return e.Result();
}

inline Goalie* GoalieOf(const cTeam* team)
{
    return team != nullptr ? team->GetGoalie() : nullptr;
}

} // namespace PlaysLocal
