// The defensive power-up choice: which kind a threatened fielder should use.
#include "global/src/ai/scripts/CommonScript_local.h"

using namespace CommonScriptLocal;
using namespace ScriptQuestionsLocal;

FuzzyVariant Fuzzy::GetPowerupToUseForPassReceiveDefence(cFielder* fielder)
{
    FuzzyEval e;
    // Every evaluation asks the thrown kinds once each, in kind order: each question draws.
    for (int kind = POWERUP_GREEN_PUCK; kind <= POWERUP_FUSEBUG; ++kind) {
        if (FuzzyBlock q{e, LikelyToUsePowerup(g_pScriptCurrentFielder, kind)})
            e.OfferValue(IntValue(kind));
    }
    // The aegis only for a captain in range of the opponents' net and placed to shoot.
    if (FuzzyBlock q{e, std::min({Captain(fielder), GoodToShoot(fielder).GetFloat(), 1.0f - FarToTheirNet(fielder)})}) {
        if (FuzzyBlock q2{e, LikelyToUsePowerup(g_pScriptCurrentFielder, POWERUP_AEGIS)})
            e.OfferValue(IntValue(POWERUP_AEGIS));
    }
    return e.Result();
}

FuzzyVariant Fuzzy::GetPowerupToUseForWindupDefence(cFielder* fielder)
{
    FuzzyEval e;
    const FuzzyVariant use = GetPowerupToUseForPassReceiveDefence(fielder);
    if (FuzzyBlock q{e, use.Confidence})
        e.OfferValue(use, use.SelectionChance, use.ExtraData);
    return e.Result();
}
