// The side's power-up in the default plays. Every LikelyToUsePowerup draws from the shared generator, so the
// kinds are asked once each, in kind order, only in the blocks entered.
#include "global/src/ai/scripts/Plays/PowerupUse.h"

#include "global/src/ai/scripts/Plays/DefaultOffensive.h"
#include "global/src/ai/scripts/Plays/Plays_local.h"

using namespace CommonScriptLocal;
using namespace PlaysLocal;
using namespace ScriptQuestionsLocal;

namespace {

// Weighs the side's power-up kinds for the current fielder and queues a use desire for those whose
// block is entered. Each of the three entry points first picks an opponent through its own target
// routine, then turns the situation into a degree, and inside that block asks per kind how likely
// use is. Thrown kinds carry the target along, the others just their kind. The target routines
// share one scan over the other team and differ in who is eligible and how opponents are scored.
// Everything reads the script globals, which must be set beforehand.
void UseLeaf(FuzzyEval& e, cDecisionEntity& entity, int kind, const FuzzyVariant& target = fvNotSet)
{
    // The duration is 0 here, unlike the other leaves of the plays, which pass -1 for the desire's
    // own duration.
    QueueDesireLeaf(e, entity, FIELDERDESIRE_USE_POWERUP, 0.0f, IntOption(kind), target);
}

// The thrown kinds, each in a block on its own chance of use, aimed at the target.
void ThrowLeaves(FuzzyEval& e, cDecisionEntity& entity, const FuzzyVariant& target)
{
    // The loop relies on the thrown kinds being consecutive in the enumeration; a kind inserted
    // between these two would be thrown as well.
    for (int kind = POWERUP_GREEN_PUCK; kind <= POWERUP_FUSEBUG; ++kind) {
        if (FuzzyBlock q{e, LikelyToUsePowerup(g_pScriptCurrentFielder, kind)})
            UseLeaf(e, entity, kind, target);
    }
}

void KindLeaf(FuzzyEval& e, cDecisionEntity& entity, int kind)
{
    if (FuzzyBlock q{e, LikelyToUsePowerup(g_pScriptCurrentFielder, kind)})
        UseLeaf(e, entity, kind);
}

// The opposing fielder for whom `degree` is highest after `eligible` (the lower slot on ties).
template <typename Eligible, typename Degree>
FuzzyVariant BestOpponent(Eligible eligible, Degree degree)
{
    // Without another team, or when nobody is eligible, nothing is offered and the result stays
    // unset.
    FuzzyEval e;
    for (int slot = 0; g_pScriptOtherTeam != nullptr && slot < 4; ++slot) {
        cFielder* x = g_pScriptOtherTeam->GetFielder(slot);
        if (x == nullptr)
            continue;
        if (FuzzyBlock q{e, eligible(x)})
            degree(e, x);
    }
    return e.Result();
}

// The degree becomes the offer's confidence and the player its value, so the comparison between
// opponents is made on confidence alone.
void OfferOpponentOn(FuzzyEval& e, cFielder* x, float degree)
{
    if (FuzzyBlock q{e, degree})
        e.OfferValue(PlayerValue(x));
}

} // namespace

FuzzyVariant Fuzzy::UsePowerupOffensive(float confidence, cDecisionEntity* entity)
{
    FuzzyEval e(confidence);
    cFielder* f = g_pScriptCurrentFielder;
    const FuzzyVariant target = GetPowerupTargetOffensive(g_pScriptCurrentTeam);
    const float keep = GoodBallCarrier(f).GetFloat();
    // A target without a player is passed on as it is: the fielder reads no player and picks its own.
    if (FuzzyBlock q{e, 0.25f * Pressured(f) + 0.5f * target.Confidence + 0.25f * keep})
        ThrowLeaves(e, *entity, target);
    if (FuzzyBlock q{e, 0.2f * OpenToTheirNet(f) + 0.3f * Pressured(f) + 0.3f * FarToTheirNet(f) + 0.2f * keep})
        KindLeaf(e, *entity, POWERUP_TONIC);
    if (FuzzyBlock q{e, 0.67f * Pressured(f) + 0.33f * keep})
        KindLeaf(e, *entity, POWERUP_AEGIS);
    KindLeaf(e, *entity, POWERUP_SNAPJAW);
    return e.Best();
}

FuzzyVariant Fuzzy::UsePowerupDefensive(float confidence, cDecisionEntity* entity)
{
    FuzzyEval e(confidence);
    cFielder* f = g_pScriptCurrentFielder;
    cFielder* owner = g_pScriptBallOwner;
    const FuzzyVariant target = GetPowerupTargetDefensive(g_pScriptCurrentTeam);
    // When no opponent qualifies, the target holds no player, and the questions about x below are
    // still asked.
    cFielder* x = AsFielder(target.GetPlayer());
    // Throwing is left to the teammate closest to the ball; the other kinds below do not depend on
    // that.
    if (FuzzyBlock q{e, std::min(1.0f - Incapacitated(f), ClosestToBallAmongstMyTeam(f))}) {
        if (FuzzyBlock q2{e, 0.66f * target.Confidence + 0.34f * DownfieldFrom(x, f)})
            ThrowLeaves(e, *entity, target);
    }
    // Distance to the mark counts about twice as much as distance to the ball owner: 0.9 and 0.5
    // give 0.594 + 0.17 = 0.764.
    if (FuzzyBlock q{e, 0.66f * FarTo(f, g_pScriptCurrentMark) + 0.34f * FarTo(f, owner)})
        KindLeaf(e, *entity, POWERUP_TONIC);
    // Either reason suffices: the owner's state on its own, or the weighted closeness of the
    // target.
    if (FuzzyBlock q{e, std::max(DoingS2S(owner),
                                 0.5f * CloseTo(f, x) + 0.25f * target.Confidence + 0.25f * ClosingTo(f, x))})
        KindLeaf(e, *entity, POWERUP_AEGIS);
    KindLeaf(e, *entity, POWERUP_SNAPJAW);
    return e.Best();
}

FuzzyVariant Fuzzy::UsePowerupLoose(float confidence, cDecisionEntity* entity)
{
    FuzzyEval e(confidence);
    cFielder* f = g_pScriptCurrentFielder;
    cBall* ball = g_pScriptBall;
    // Any one of these closes the block, since the largest is taken: a goalie on either side with
    // the ball, or a ball close to either net.
    const float keeperOrNet = std::max({BallOwner(GoalieOf(g_pScriptCurrentTeam)), BallOwner(GoalieOf(g_pScriptOtherTeam)),
                                        CloseToPlayersNet(ball, f), CloseToTheirNetB(ball)});
    if (FuzzyBlock open{e, 1.0f - keeperOrNet}) {
        const FuzzyVariant target = GetPowerupTargetLoose(g_pScriptCurrentTeam);
        cFielder* x = AsFielder(target.GetPlayer());
        // An opponent nearer to the ball than the fielder adds up to half of the degree.
        if (FuzzyBlock q{e, 0.5f * target.Confidence + 0.5f * FGREATER(NearToBall(x), NearToBall(f))}) {
            ThrowLeaves(e, *entity, target);
            KindLeaf(e, *entity, POWERUP_TONIC);
            KindLeaf(e, *entity, POWERUP_AEGIS);
        }
    }
    KindLeaf(e, *entity, POWERUP_SNAPJAW);
    return e.Best();
}

FuzzyVariant Fuzzy::GetPowerupTargetOffensive(cTeam*)
{
    cFielder* f = g_pScriptCurrentFielder;
    return BestOpponent([](cFielder* x) { return std::min(1.0f - Incapacitated(x), 1.0f - Invincible(x)); },
                        [f](FuzzyEval& e, cFielder* x) {
                            // Marking 1, nearness 0.5 and closing 0.5 score 0.2 + 0.2 + 0.2 = 0.6.
                            OfferOpponentOn(e, x, 0.2f * Marking(x, f) + 0.4f * NearTo(f, x) + 0.4f * ClosingTo(f, x));
                        });
}

FuzzyVariant Fuzzy::GetPowerupTargetDefensive(cTeam*)
{
    cFielder* f = g_pScriptCurrentFielder;
    cBall* ball = g_pScriptBall;
    // Invincible opponents stay eligible here, unlike in the offensive choice.
    return BestOpponent([](cFielder* x) { return 1.0f - Incapacitated(x); },
                        [f, ball](FuzzyEval& e, cFielder* x) {
                            const float onBall = std::max(BallOwner(x), ReceivingPass(x));
                            // Depends on the ball and the fielder but not on x, so all candidates
                            // are split between the two formulas in the same proportion.
                            const float nearMine = 1.0f - FarToPlayersNet(ball, f);
                            if (FuzzyBlock q{e, nearMine})
                                OfferOpponentOn(e, x, 0.25f * Marking(f, x) + 0.35f * OpenToMyNet(x) + 0.2f * onBall +
                                                          0.2f * std::max(NearToMyNet(x), OnBreakaway(x)));
                            // The openness term is about the fielder itself and equal for each
                            // candidate: it raises the confidence of the target without changing
                            // who wins.
                            if (FuzzyBlock q{e, 1.0f - nearMine})
                                OfferOpponentOn(e, x, 0.2f * Marking(f, x) + 0.3f * OpenToTheirNet(f) + 0.2f * onBall +
                                                          0.3f * NearTo(f, x));
                        });
}

FuzzyVariant Fuzzy::GetPowerupTargetLoose(cTeam*)
{
    cFielder* f = g_pScriptCurrentFielder;
    return BestOpponent([](cFielder* x) { return std::min(1.0f - Incapacitated(x), ChasingBall(x)); },
                        [f](FuzzyEval& e, cFielder* x) {
                            // Nearness to the ball dominates: an opponent at 0.9 from the ball
                            // measure and 0.2 from the fielder's scores 0.69, one at 0.3 and 1.0
                            // scores 0.51.
                            OfferOpponentOn(e, x, 0.3f * NearTo(f, x) + 0.7f * NearToBall(x));
                        });
}
