// The passing routines: target quality, the best target, the loose-ball pass and the lead-pass direction.
#include "global/src/ai/scripts/CommonScript_local.h"

using namespace CommonScriptLocal;
using namespace ScriptQuestionsLocal;

// Several weighted views of the same pass compete, and the strongest one supplies the grade. That
// grade is stored as the value, since a bad target can be a very confident answer.
FuzzyVariant Fuzzy::GoodPassTargetFrom(cFielder* target, cFielder* passer)
{
    FuzzyEval e;
    const float incapacitated = Incapacitated(target);
    // A target that is down is offered with value 0 at high confidence, so it wins as a clear no.
    if (FuzzyBlock down{e, incapacitated})
        e.OfferValue(FloatValue(0.0f));
    if (FuzzyBlock up{e, 1.0f - incapacitated}) {
        // A team-mate close to the passer is never a good target.
        if (FuzzyBlock apart{e, 1.0f - NearTo(target, passer)}) {
            // How much better placed to shoot the target is than the passer.
            auto better = [&] { return FGREATER(GoodToShoot(target).GetFloat(), GoodToShoot(passer).GetFloat()); };
            // The weights add up to 1. This view rests mostly on the pass itself and applies
            // wherever the target stands.
            if (FuzzyBlock q{e, 0.5f * PerfectPassCandidateFrom(target, passer) + 0.2f * OnScreen(target) +
                                    0.3f * better()})
                e.OfferValue(FloatValue(e.c));
            const float nearNet = NearToTheirNet(target);
            if (FuzzyBlock atNet{e, nearNet}) {
                // Near the opposing net, being better placed to shoot weighs most. The last ball
                // owner loses 0.175, which discourages passing straight back.
                if (FuzzyBlock q{e, 0.175f * (1.0f - LastBallOwner(target)) + 0.2f * OpenTo(passer, target) +
                                        0.425f * better() + 0.2f * DownfieldFrom(passer, target)})
                    e.OfferValue(FloatValue(e.c));
            }
            if (FuzzyBlock away{e, 1.0f - nearNet}) {
                // Away from the net, the downfield share rises to 0.35. A target that was not the
                // last owner, is open to 0.5, better placed to 1 and not downfield gets 0.15 + 0.1
                // + 0.3 = 0.55.
                if (FuzzyBlock q{e, 0.15f * (1.0f - LastBallOwner(target)) + 0.2f * OpenTo(passer, target) +
                                        0.3f * better() + 0.35f * DownfieldFrom(passer, target)})
                    e.OfferValue(FloatValue(e.c));
            }
        }
    }
    return e.Result();
}

// Goalkeepers and fielders choose by different rules, but both return a team-mate as the value
// with its grade as the confidence.
FuzzyVariant Fuzzy::GetBestPassTarget(cPlayer* passer)
{
    return CachedRoutine(CACHED_GET_BEST_PASS_TARGET, PlayerValue(passer), [passer] {
        FuzzyEval e;
        const cTeam* team = passer != nullptr ? passer->m_pTeam : nullptr;
        if (team == nullptr)
            return e.Result();
        const float keeper = GoalieType(passer);
        if (FuzzyBlock fromKeeper{e, keeper}) {
            for (int slot = 0; slot < 4; ++slot) {
                cFielder* mate = team->GetFielder(slot);
                if (mate == nullptr || mate == passer)
                    continue;
                // A goalkeeper's target must be on its feet and not far away; shooting chances are
                // not considered.
                if (FuzzyBlock fit{e, std::min(1.0f - Incapacitated(mate), 1.0f - FarTo(passer, mate))}) {
                    // Near 0.8, open to the passer 1 and open 0.4 give 0.4 + 0.25 + 0.1 = 0.75.
                    if (FuzzyBlock q{e, 0.5f * NearTo(passer, mate) + 0.25f * OpenTo(passer, mate) +
                                            0.25f * Open(mate)})
                        e.OfferValue(PlayerValue(mate));
                }
            }
        }
        if (FuzzyBlock fromFielder{e, 1.0f - keeper}) {
            cFielder* from = AsFielder(passer);
            for (int slot = 0; slot < 4; ++slot) {
                cFielder* mate = team->GetFielder(slot);
                if (mate == nullptr || mate == passer)
                    continue;
                // The value has to be read here, not the confidence: a target that is down has
                // value 0 with high confidence and would otherwise be picked.
                if (FuzzyBlock q{e, GoodPassTargetFrom(mate, from).GetFloat()})
                    e.OfferValue(PlayerValue(mate));
            }
        }
        return e.Result();
    });
}

FuzzyVariant Fuzzy::GetBestLooseBallPassTarget(cFielder* fielder)
{
    return CachedRoutine(CACHED_GET_BEST_LOOSE_BALL_PASS_TARGET, PlayerValue(fielder), [fielder] {
        FuzzyEval e;
        // The fielder must be both covered and under threat. Open 0.3, attacked 0.2 and pressured
        // 0.9 give min(0.7, 0.9) = 0.7.
        if (FuzzyBlock threatened{e, std::min(1.0f - Open(fielder), std::max(Attacked(fielder), Pressured(fielder)))}) {
            const FuzzyVariant pass = GetBestPassTarget(fielder);
            OfferWhole(e, pass, pass.Confidence);
        }
        return e.Result();
    });
}

// Only the receiver matters: its closeness to the opposing net grades the downfield lead, and the
// remainder grades the upfield one. Closeness 0.8 sets downfield at 0.8 against upfield at 0.2.
FuzzyVariant Fuzzy::GetPassDirection(cPlayer*, cPlayer* receiver)
{
    FuzzyEval e;
    const float close = CloseToTheirNet(receiver);
    if (FuzzyBlock q{e, close})
        e.OfferValue(IntValue(DIR_DOWNFIELD));
    if (FuzzyBlock q{e, 1.0f - close})
        e.OfferValue(IntValue(DIR_UPFIELD));
    return e.Result();
}
