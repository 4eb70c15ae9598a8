// The action choosers: what a fielder does at once while winding up a shot, while a pass arrives for it and when
// it reaches a loose ball.
#include "global/src/ai/scripts/CommonScript_local.h"

using namespace CommonScriptLocal;
using namespace ScriptQuestionsLocal;

namespace {

// A desire leaf with its argument and selection chance.
void OfferDesire(FuzzyEval& e, eFielderDesireState desire, float chance = 1.0f, const Variant& argument = gvNotSet)
{
    // The confidence is not passed here: it comes from the block that is open around the call. The
    // chance is a separate figure, so a desire can be very fitting and still be seldom selected.
    e.OfferValue(IntValue(desire), chance, argument);
}

// The argument a routine's result carries on: its value as it is.
const Variant& ValueOf(const FuzzyVariant& result)
{
    // Only the value travels on, without the result's confidence or selection chance. It is a
    // reference into the result, so callers pass named locals that outlive the offer.
    return result;
}

} // namespace

// Offers a shot when scoring looks likely, then ways out for a threatened fielder, and returns the
// best offer. The result is cached under the fielder.
FuzzyVariant Fuzzy::GetBestWindupShotAction(cFielder* fielder)
{
    return CachedRoutine(CACHED_GET_BEST_WINDUP_SHOT_ACTION, PlayerValue(fielder), [fielder] {
        FuzzyEval e;
        const SkillTweaks& skills = CurrentSkills();
        // Either reason is enough: a keeper stunned to 0.2 and a scoring chance of 0.7 give 0.7.
        if (FuzzyBlock q{e, std::max(Stunned(TheirGoalie(fielder)), LikelyToScore(fielder))})
            OfferDesire(e, FIELDERDESIRE_SHOOT);
        // A fully invincible fielder gets a degree of 0 here, which leaves the shot above as its
        // only option.
        if (FuzzyBlock mortal{e, 1.0f - Invincible(fielder)}) {
            // The strongest sign of danger counts. Attacked 0.1, pressured 0.3 and open 0.4 give
            // max(0.1, 0.3, 0.6) = 0.6.
            if (FuzzyBlock threatened{e, std::max({Attacked(fielder), Pressured(fielder), 1.0f - Open(fielder)})}) {
                // The target's confidence grades the pass, while its value goes along as the
                // player to pass to.
                const FuzzyVariant pass = GetBestPassTarget(fielder);
                if (FuzzyBlock q{e, pass.Confidence})
                    OfferDesire(e, FIELDERDESIRE_PASS, CalcSelectChance(skills.Off_WindupPassChance, Passer(fielder)),
                                ValueOf(pass));
                const FuzzyVariant use = GetPowerupToUseForWindupDefence(fielder);
                if (FuzzyBlock q{e, use.Confidence})
                    OfferDesire(e, FIELDERDESIRE_USE_POWERUP,
                                CalcSelectChance(skills.Off_WindupPowerupChance, Aggressive(fielder)), ValueOf(use));
                // All three conditions must hold, so the weakest decides. Attacked 0.8, near their
                // goalie 0.3 and close to the sideline 0.6 give min(0.8, 0.7, 0.4) = 0.4.
                if (FuzzyBlock q{e, std::min({Attacked(fielder), 1.0f - NearToTheirGoalie(fielder),
                                              1.0f - CloseToSideline(fielder)})})
                    OfferDesire(e, FIELDERDESIRE_DEKE,
                                CalcSelectChance(skills.Off_WindupDekeChance, Deker(g_pScriptCurrentFielder)));
                // The fallback shot can only win while every earlier leaf is below one half.
                if (FuzzyBlock q{e, std::min(1.0f - e.b, std::max(e.c, NearToTheirGoalie(fielder)))})
                    OfferDesire(e, FIELDERDESIRE_SHOOT);
            }
        }
        return e.Result();
    });
}

// Weighs hitting the closest opponent, a power-up, a one-timer and a one-touch pass while the ball
// is on its way.
FuzzyVariant Fuzzy::GetBestPassReceiveAction(cFielder* fielder)
{
    return CachedRoutine(CACHED_GET_BEST_PASS_RECEIVE_ACTION, PlayerValue(fielder), [fielder] {
        FuzzyEval e;
        const SkillTweaks& skills = CurrentSkills();
        // On a team under user control this degree falls to 0, so nothing is offered for the
        // player.
        if (FuzzyBlock receiving{e, std::min(ReceivingPass(fielder), 1.0f - UserControlledT(g_pScriptCurrentTeam))}) {
            // Only the hit and the power-up need the fielder on the ground; the one-timers and the
            // pass below are offered in the air as well.
            if (FuzzyBlock grounded{e, OnTheGround(fielder)}) {
                cFielder* o = AsFielder(fielder->GetClosestOpponentFielder(nullptr));
                // An opponent closer to the ball than the fielder is a threat even when it neither
                // attacks nor presses.
                const float threat = std::max({ClosingTo(fielder, o), Attacked(fielder), Pressured(fielder),
                                               FGREATER(CloseToBall(o), CloseToBall(fielder))});
                if (FuzzyBlock q{e, std::min({OnScreen(o), NearTo(fielder, o), threat})}) {
                    // The zone limits the hit: fully inside the offensive zone the weighted sum is
                    // at most 0.35, outside it with the opponent closing in it reaches 0.65 + 0.35
                    // = 1.
                    const float hit = std::min(
                        {1.0f - BallOwner(fielder),
                         0.65f * (1.0f - InOffensiveZone(fielder)) + 0.35f * ClosingTo(fielder, o),
                         std::max(CloseTo(fielder, o), AtIdealDistanceForTackling(fielder, o))});
                    if (FuzzyBlock q2{e, hit})
                        OfferDesire(e, FIELDERDESIRE_HIT,
                                    CalcSelectChance(skills.Off_PassReceiveHitChance, Aggressive(fielder)),
                                    PlayerValue(o));
                    // The power-up takes what the hit leaves over: a hit of 0.35 opens this branch
                    // at 0.65. The kind is asked for inside the branch because each of its
                    // evaluations makes random draws.
                    if (FuzzyBlock q2{e, 1.0f - hit}) {
                        const FuzzyVariant use = GetPowerupToUseForPassReceiveDefence(fielder);
                        if (FuzzyBlock q3{e, use.Confidence})
                            OfferDesire(e, FIELDERDESIRE_USE_POWERUP,
                                        CalcSelectChance(skills.Off_PassReceivePowerupChance, Aggressive(fielder)),
                                        ValueOf(use));
                    }
                }
            }
            // The one-timer is graded by its value, not its confidence.
            const FuzzyVariant oneTimer = ShouldIAttemptOneTimer(fielder);
            // The argument is the chip flag: false here, true for the chipped version below.
            if (FuzzyBlock q{e, oneTimer.GetFloat()})
                OfferDesire(e, FIELDERDESIRE_ONETIMER, oneTimer.SelectionChance, BoolValue(false));
            // An even blend, so the chip outranks the straight one-timer just when its own grade
            // is the higher one. A one-timer of 0.6 and a chip of 0.9 give 0.75.
            if (FuzzyBlock q{e, 0.5f * oneTimer.GetFloat() + 0.5f * GoodToChipShot(fielder).GetFloat()})
                OfferDesire(e, FIELDERDESIRE_ONETIMER, CalcSelectChance(skills.Off_ChipShotChance, Shooter(fielder)),
                            BoolValue(true));
            const FuzzyVariant pass = GetBestPassTarget(fielder);
            if (FuzzyBlock q{e, pass.Confidence})
                OfferDesire(e, FIELDERDESIRE_PASS,
                            CalcSelectChance(skills.Off_OneTouchGroundPassChance, Passer(fielder)), ValueOf(pass));
        }
        return e.Result();
    });
}

// Compares a slide, a hit on the opposing carrier, a shot, a chip and a pass at a ball nobody may
// yet control.
FuzzyVariant Fuzzy::GetBestLooseBallAction(cFielder* fielder)
{
    return CachedRoutine(CACHED_GET_BEST_LOOSE_BALL_ACTION, PlayerValue(fielder), [fielder] {
        FuzzyEval e;
        const SkillTweaks& skills = CurrentSkills();
        cBall* ball = Ball();
        // Checked before anything else because the fielder and the ball are dereferenced below.
        // The result is then empty, with nothing chosen.
        if (fielder == nullptr || ball == nullptr)
            return e.Result();
        if (FuzzyBlock ai{e, 1.0f - UserControlledT(g_pScriptCurrentTeam)}) {
            // A yes or no answer used as a degree, so a slide that is not possible closes the leaf
            // whatever the other grades say.
            const float slide = Crisp(fielder->CanISlideAttack(ball->m_v3Position, ball->m_v3Velocity, nullptr));
            // Sliding needs a reason as well: pressure, not being open, or a ball that already has
            // an owner.
            if (FuzzyBlock q{e, std::min(slide, std::max({Pressured(fielder), 1.0f - Open(fielder),
                                                          1.0f - Ownerless(g_pScriptBall)}))})
                OfferDesire(e, FIELDERDESIRE_SLIDE_ATTACK,
                            CalcSelectChance(skills.Def_SlideAttackChance, Aggressive(fielder)));
            // The carrier is kept as a whole result because its value is handed on as the hit's
            // target; c is the same player for the questions.
            const FuzzyVariant carrier = GetStrategicBallCarrier(OpponentsOf(fielder));
            cFielder* c = AsFielder(carrier.GetPlayer());
            if (FuzzyBlock q{e, std::min({OnScreen(c), 1.0f - SeparatingFrom(fielder, c),
                                          std::max(CloseTo(fielder, c), AtIdealDistanceForTackling(fielder, c))})}) {
                // One filtered draw per call, and only here.
                const float push = std::max(RandomChance(0.25f), std::min(Losing(fielder->m_pTeam), TimeNearlyOver(g_pGame)));
                // An opponent that owns the ball gives 1. One that only chases it gives 0.6 plus
                // up to 0.4 from push, so 0.6 when push is 0 and 1 when push is 1.
                if (FuzzyBlock q2{e, std::max(BallOwner(c), 0.6f * std::max(ReceivingPass(c), ChasingBall(c)) +
                                                                0.4f * push)})
                    OfferDesire(e, FIELDERDESIRE_HIT,
                                CalcSelectChance(skills.Loose_HeavyAttackChance, Aggressive(fielder)),
                                ValueOf(carrier));
            }
            // Unlike in the pass receipt, both versions lead to a plain shoot desire, and both are
            // closed when the loose ball cannot be shot.
            const FuzzyVariant oneTimer = ShouldIAttemptOneTimer(fielder);
            const float canShoot = Crisp(fielder->CanLooseBallShoot());
            if (FuzzyBlock q{e, std::min(oneTimer.GetFloat(), canShoot)})
                OfferDesire(e, FIELDERDESIRE_SHOOT, oneTimer.SelectionChance, BoolValue(false));
            if (FuzzyBlock q{e, std::min(canShoot, 0.5f * oneTimer.GetFloat() +
                                                       0.5f * GoodToChipShot(fielder).GetFloat())})
                OfferDesire(e, FIELDERDESIRE_SHOOT, CalcSelectChance(skills.Off_ChipShotChance, Shooter(fielder)),
                            BoolValue(true));
            // GetBestLooseBallPassTarget offers a target only under threat, so an unthreatened
            // fielder gets no pass from here.
            const FuzzyVariant pass = GetBestLooseBallPassTarget(fielder);
            if (FuzzyBlock q{e, std::min(pass.Confidence, Crisp(fielder->CanLooseBallPass()))})
                OfferDesire(e, FIELDERDESIRE_PASS, CalcSelectChance(skills.Loose_GroundPassChance, Passer(fielder)),
                            ValueOf(pass));
        }
        return e.Result();
    });
}
