// The defending, marking and control routines: whom to hit, the team's interceptor and strategic carrier, taking
// over the ball owner's mark, strafing, and the score of a player as the new holder of a human controller.
#include "global/src/ai/scripts/CommonScript_local.h"

using namespace CommonScriptLocal;
using namespace ScriptQuestionsLocal;

namespace {

// The team's fielder with the highest `degree` (the lowest slot on ties).
FuzzyVariant BestFielderOf(cTeam* team, float (*degree)(cFielder*))
{
    // Covers the four fielder slots, so a goalkeeper is never chosen. Without a team the result is
    // empty.
    FuzzyEval e;
    for (int slot = 0; team != nullptr && slot < 4; ++slot) {
        cFielder* f = team->GetFielder(slot);
        if (f == nullptr)
            continue;
        if (FuzzyBlock q{e, degree(f)})
            e.OfferValue(PlayerValue(f));
    }
    return e.Result();
}

// A top-level leaf: the value at confidence 1.
FuzzyVariant Certain(float value)
{
    // The grade lies in the value, not the confidence, so callers must read it with GetFloat:
    // Certain(0.5) has value 0.5 and confidence 1.
    FuzzyEval e;
    e.OfferValue(FloatValue(value));
    return e.Result();
}

} // namespace

// Grades each opposing fielder by its part in the play and its distance, and returns the best one
// as a player value.
FuzzyVariant Fuzzy::GetBestHitTarget(cFielder* fielder)
{
    return CachedRoutine(CACHED_GET_BEST_HIT_TARGET, PlayerValue(fielder), [fielder] {
        FuzzyEval e;
        for (int slot = 0; g_pScriptOtherTeam != nullptr && slot < 4; ++slot) {
            cFielder* t = g_pScriptOtherTeam->GetFielder(slot);
            if (t == nullptr)
                continue;
            // Opponents that are down or invincible drop out, whichever of the two grades is
            // higher.
            if (FuzzyBlock standing{e, std::min(1.0f - FallenDown(t), 1.0f - Invincible(t))}) {
                const float onBall = std::max({BallOwner(t), ReceivingPass(t), ChasingBall(t)});
                // On the ball, it is enough that the opponent is not far away; facing plays no
                // part.
                if (FuzzyBlock q{e, onBall}) {
                    if (FuzzyBlock q2{e, 1.0f - FarTo(fielder, t)})
                        e.OfferValue(PlayerValue(t));
                }
                if (FuzzyBlock q{e, 1.0f - onBall}) {
                    // Off the ball the grade stops at 0.9. Fully facing an opponent that is near
                    // to 0.5 gives 0.3 + 0.3 = 0.6.
                    if (FuzzyBlock q2{e, 0.3f * Facing(fielder, t) + 0.6f * NearTo(fielder, t)})
                        e.OfferValue(PlayerValue(t));
                }
            }
        }
        return e.Result();
    });
}

FuzzyVariant Fuzzy::GetBestBallInterceptor(cTeam* team)
{
    return CachedRoutine(CACHED_GET_BEST_BALL_INTERCEPTOR, TeamValue(team),
                         [team] { return BestFielderOf(team, AbleToInterceptBall); });
}

// GetBestLooseBallAction asks this for the opponents to find whom to hit. Being cached per team,
// the answer can be shared by several fielders.
FuzzyVariant Fuzzy::GetStrategicBallCarrier(cTeam* team)
{
    return CachedRoutine(CACHED_GET_STRATEGIC_BALL_CARRIER, TeamValue(team),
                         [team] { return BestFielderOf(team, StrategicBallOwner); });
}

// The argument is not used: the answer is for the script's current fielder and ball owner, so
// those globals must be set before the call.
FuzzyVariant Fuzzy::ShouldIMarkBallOwner(cFielder*)
{
    FuzzyEval e;
    cFielder* me = g_pScriptCurrentFielder;
    cFielder* owner = g_pScriptBallOwner;
    cFielder* marker = owner != nullptr ? owner->m_pMarker : nullptr;
    const float marking = Marking(me, owner);
    if (FuzzyBlock notYet{e, 1.0f - marking}) {
        // The owner's present marker is out of the way if it is incapacitated or upfield of the
        // owner; the higher grade counts.
        const float takeOver = std::max(Incapacitated(marker), UpfieldFrom(marker, owner));
        // The running confidence is also stored as the value, so callers get a graded answer. When
        // not marking yet, a takeOver of 0.7 offers value 0.7 and beats the 0 offered below at
        // 0.3.
        if (FuzzyBlock q{e, takeOver})
            e.OfferValue(FloatValue(e.c));
        if (FuzzyBlock q{e, 1.0f - takeOver})
            e.OfferValue(FloatValue(0.0f));
    }
    if (FuzzyBlock already{e, marking})
        e.OfferValue(FloatValue(0.0f));
    return e.Result();
}

FuzzyVariant Fuzzy::ShouldIStrafeMark(cFielder* fielder)
{
    return Certain(InBetweenMyNetAnd(fielder, fielder != nullptr ? fielder->m_pMark : nullptr));
}

// The first rule that applies decides and later ones are not consulted, so their order matters.
FuzzyVariant Fuzzy::ShouldIStrafeBall(cFielder* fielder)
{
    // The strategic ball owner, to whatever degree, gets an empty result and not a certain 0.
    if (fielder == nullptr || StrategicBallOwner(fielder) != 0.0f)
        return FuzzyEval().Result();
    auto keeperOf = [](cTeam* t) { return t != nullptr ? t->GetGoalie() : nullptr; };
    // While either goalkeeper holds the ball, everyone asking here faces it fully.
    if (BallOwner(keeperOf(g_pScriptCurrentTeam)) != 0.0f || BallOwner(keeperOf(g_pScriptOtherTeam)) != 0.0f)
        return Certain(1.0f);
    // A fielder without user control that wants to go slower than 2 can face the ball fully.
    if (UserControlled(fielder) == 0.0f && fielder->m_fDesiredSpeed < 2.0f)
        return Certain(1.0f);
    // Half from standing between the ball and its own net, half from being near that net. Grades
    // of 0.8 in between and 0.4 far give 0.4 + 0.3 = 0.7.
    if (Defensive(fielder->m_pTeam) != 0.0f)
        return Certain(0.5f * InBetweenMyNetAnd(fielder, g_pScriptBall) + 0.5f * (1.0f - FarToMyNet(fielder)));
    if (Offensive(fielder->m_pTeam) != 0.0f)
        return Certain(1.0f - FarToTheirNet(fielder));
    return Certain(1.0f - FarToBall(fielder));
}

// Builds a weighted mean of the terms that apply to this player, so fielders and goalkeepers can
// be compared on one scale.
FuzzyVariant Fuzzy::GetSwapControllerScore(cPlayer* player)
{
    return CachedRoutine(CACHED_GET_SWAP_CONTROLLER_SCORE, PlayerValue(player), [player] {
        cBall* ball = Ball();
        if (player == nullptr || ball == nullptr)
            return FuzzyEval().Result();
        cFielder* fielder = AsFielder(player);
        cFielder* target = ball->GetPassTargetFielder();
        // A volley on its way to somebody else favours players near its receiver, who is not
        // scored by this term itself.
        bool volleyToOther = target != player && ReceivingVolleyPass(target) != 0.0f;
        float sum = 0.0f;
        float weight = 0.0f;
        // With several controllers on the team in possession, the chance to shoot counts at half
        // weight and the volley term is switched off.
        if (player->m_pTeam != nullptr && player->m_pTeam->GetNumAssignedControllers() > 1 &&
            BallOwnerT(player->m_pTeam) != 0.0f && fielder != nullptr) {
            sum += 0.5f * GoodToShoot(fielder).GetFloat();
            weight += 0.5f;
            volleyToOther = false;
        }
        if (volleyToOther) {
            sum += NearTo(target, player);
            weight += 1.0f;
        }
        if (fielder != nullptr) {
            sum += AbleToInterceptBall(fielder);
            weight += 1.0f;
            // A small extra for defending outside the offensive zone. Interception 0.8 and fully
            // in between give (0.8 + 0.15) / 1.15, about 0.83.
            if (std::min(Defensive(fielder->m_pTeam), 1.0f - InOffensiveZone(fielder)) != 0.0f) {
                sum += 0.15f * InBetweenMyNetAnd(fielder, ball);
                weight += 0.15f;
            }
        } else {
            // A keeper: how near it and the ball will be in a fifth of a second, over a field's length.
            const zkVector3& p = player->m_v3Position;
            const zkVector3& v = player->m_v3Velocity;
            const zkVector3& b = ball->m_v3Position;
            const zkVector3& bv = ball->m_v3Velocity;
            const float d = std::hypot(p.x + 0.2f * v.x - (b.x + 0.2f * bv.x), p.y + 0.2f * v.y - (b.y + 0.2f * bv.y));
            // The far end of the range comes first, so a short distance gives a high grade.
            sum += NormalizeVal(d, 2.0f * cField::mv3FieldPosition.x, 0.0f);
            weight += 1.0f;
        }
        float score = weight > 0.0f ? sum / weight : 0.0f;
        // A player wholly off screen loses a fifth of its score, so 0.5 becomes 0.4.
        if (OnScreen(player) == 0.0f)
            score *= 0.8f;
        return Certain(score);
    });
}
