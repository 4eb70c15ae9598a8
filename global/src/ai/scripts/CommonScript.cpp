// The common script routines (seams).
#include "global/src/ai/scripts/CommonScript.h"

#include "global/src/ai/cBall.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/FuzzyRules.h"
#include "global/src/ai/scripts/ScriptCaching.h"

namespace {

// Answers two questions about a team, which fielder carries the ball for it and which should go
// and intercept it, as fuzzy values holding a player. Each routine wraps the team as its cache key
// and does the lookup inside the cached lambda. The plain pointer found there becomes a player
// value with confidence 1, or a result that is not set with confidence 0 when it is null.
FuzzyVariant TeamArgument(cTeam* team)
{
    FuzzyVariant v;
    v.SetTeam(team);
    return v;
}

// A value routine with one top-level leaf offering the player, or none for null.
FuzzyVariant PlayerResult(cPlayer* player)
{
    FuzzyEval e;
    if (player != nullptr) {
        Variant v;
        v.SetPlayer(player);
        e.OfferValue(v);
    }
    return e.Result();
}

} // namespace

FuzzyVariant Fuzzy::GetStrategicBallCarrier(cTeam* team)
{
    return CachedRoutine(CACHED_GET_STRATEGIC_BALL_CARRIER, TeamArgument(team), [team] {
        cFielder* carrier = nullptr;
        if (team != nullptr && g_pBall != nullptr) {
            carrier = g_pBall->GetOwnerFielder();
            if (carrier == nullptr)
                carrier = g_pBall->GetPassTargetFielder();
            // An owner from the other team ends as null here; the pass target is not tried in its
            // place, since it is read only when the ball has no owner.
            if (carrier != nullptr && carrier->m_pTeam != team)
                carrier = nullptr;
        }
        return PlayerResult(carrier);
    });
}

FuzzyVariant Fuzzy::GetBestBallInterceptor(cTeam* team)
{
    return CachedRoutine(CACHED_GET_BEST_BALL_INTERCEPTOR, TeamArgument(team), [team] {
        // The answer is whatever slot 0 holds; nothing is searched or compared here, so it is as
        // current as the ordering of that array.
        return PlayerResult(team != nullptr ? team->m_pBallInterceptOrderedFielders[0] : nullptr);
    });
}
