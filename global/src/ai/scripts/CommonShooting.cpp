// The shooting routines: a shot, a chip and a one-timer graded from where the fielder stands.
#include "global/src/ai/scripts/CommonScript_local.h"

using namespace CommonScriptLocal;
using namespace ScriptQuestionsLocal;

namespace {

// Out of range of the opponents' net, or not in front of it.
float BadlyPlaced(cFielder* f)
{
    // The larger fault decides, so one bad condition is enough: far 0.2 and in front 0.7 give
    // max(0.2, 0.3) = 0.3.
    return std::max(FarToTheirNet(f), 1.0f - InFrontOfTheirNet(f));
}

// The weighted mean of two scores, 0 when the weights add up to 0 or less, clamped to 0..1.
float Score(float w1, float s1, float w2, float s2)
{
    // The check on the total keeps weights of zero from dividing by zero. Weights 3 and 1 with
    // scores 0.8 and 0.4 give (2.4 + 0.4) / 4 = 0.7.
    const float total = w1 + w2;
    return total > 0.0f ? Clamp01((w1 * s1 + w2 * s2) / total) : 0.0f;
}

} // namespace

// The value is the grade of the shot and the confidence says how well its leaf fits. Bad and good
// placement are both tried, and the leaf with the highest confidence supplies the grade, not the
// leaf with the highest grade.
FuzzyVariant Fuzzy::GoodToShoot(cFielder* fielder)
{
    return CachedRoutine(CACHED_GOOD_TO_SHOOT, PlayerValue(fielder), [fielder] {
        FuzzyEval e;
        Goalie* keeper = TheirGoalie(fielder);
        const float bad = BadlyPlaced(fielder);
        // The confidence starts at 1, so inside this block e.c equals bad: at 0.8 the leaf offers
        // 0.5 * 0.2 = 0.1 with confidence 0.8.
        if (FuzzyBlock q{e, bad})
            e.OfferValue(FloatValue(0.5f * (1.0f - e.c)));
        // Also entered when the placement is partly bad. With bad 0.3 the leaf above holds
        // confidence 0.3, and the leaves in here start from 0.7 and can replace it.
        if (FuzzyBlock q{e, 1.0f - bad}) {
            const GameTweaks* t = GameTuning();
            const float shot =
                t == nullptr ? 0.0f
                             : Score(t->fShotMeterNetOpenWeight, LikelyToScore(fielder), t->fShotMeterPlayerOpenWeight,
                                     0.5f * (Open(fielder) + OpenToTheirNet(fielder)));
            // A fully stunned keeper leaves the confidence of this block unchanged. Nested blocks
            // never raise confidence and a tie keeps the earlier leaf, so the two leaves below
            // cannot replace this one in that case.
            if (FuzzyBlock stunned{e, Stunned(keeper)})
                e.OfferValue(FloatValue(OpenToTheirNet(fielder)));
            // Asked once and used for both halves, so that they stay complementary. From a
            // confidence of 0.7, close 0.6 offers the first leaf at 0.6 and the second at 0.4, and
            // the first wins.
            const float close = CloseToTheirGoalie(fielder);
            if (FuzzyBlock q2{e, close})
                e.OfferValue(FloatValue(shot));
            if (FuzzyBlock q2{e, 1.0f - close})
                e.OfferValue(FloatValue(0.7f * shot + 0.3f * NearToTheirNet(fielder)));
        }
        return e.Result();
    });
}

FuzzyVariant Fuzzy::GoodToChipShot(cFielder* fielder)
{
    return CachedRoutine(CACHED_GOOD_TO_CHIP_SHOT, PlayerValue(fielder), [fielder] {
        FuzzyEval e;
        Goalie* keeper = TheirGoalie(fielder);
        // Any one of these four rules out a chip to its own degree; a volley on its way counts as
        // much as being out of range.
        const float bad = std::max({ReceivingVolleyPass(fielder), 1.0f - InFrontOfTheirNet(fielder),
                                    1.0f - OnScreen(keeper), FarToTheirNet(fielder)});
        if (FuzzyBlock q{e, bad})
            e.OfferValue(FloatValue(0.0f));
        if (FuzzyBlock q{e, 1.0f - bad}) {
            const GameTweaks* t = GameTuning();
            // Without tuning data the chip score is 0, but the leaves below still grade the chance
            // from the keeper and the distance.
            const float chip =
                t == nullptr ? 0.0f
                             : Score(t->fShotChipMeterGPositionWeight, GoalieOutOfPosition(fielder),
                                     t->fShotChipMeterNetOpenWeight, LikelyToScore(fielder));
            const float out = OutOfNet(keeper);
            if (FuzzyBlock stunned{e, Stunned(keeper)})
                e.OfferValue(FloatValue(0.6f * out + 0.4f * OpenToTheirNet(fielder)));
            const float close = CloseToTheirGoalie(fielder);
            // The weights of each blend add up to 1, so the grade stays in 0..1 for inputs in that
            // range. Keeper out 0.5 and chip 0.8 give 0.3 + 0.32 = 0.62 here.
            if (FuzzyBlock q2{e, close})
                e.OfferValue(FloatValue(0.6f * out + 0.4f * chip));
            if (FuzzyBlock q2{e, 1.0f - close})
                e.OfferValue(FloatValue(0.3f * out + 0.5f * chip + 0.2f * NearToTheirNet(fielder)));
        }
        return e.Result();
    });
}

// The result has two separate parts: the value grades the first-time strike, and the selection
// chance, built from the fielder's Shooter score, travels with the winning leaf. Callers that read
// only the value lose the chance.
FuzzyVariant Fuzzy::ShouldIAttemptOneTimer(cFielder* fielder)
{
    return CachedRoutine(CACHED_SHOULD_I_ATTEMPT_ONE_TIMER, PlayerValue(fielder), [fielder] {
        FuzzyEval e;
        Goalie* keeper = TheirGoalie(fielder);
        const float bad = BadlyPlaced(fielder);
        if (FuzzyBlock q{e, bad})
            e.OfferValue(FloatValue(0.0f));
        if (FuzzyBlock q{e, 1.0f - bad}) {
            // For a fully perfect pass the confidence is not reduced, so the later leaves can at
            // best tie and the value 1 stays, unless the badly placed leaf already had at least
            // that confidence.
            if (FuzzyBlock perfect{e, IsPerfectPassInPlay()})
                e.OfferValue(FloatValue(1.0f), Shooter(fielder));
            const float far = FarToTheirNet(fielder);
            if (FuzzyBlock inRange{e, 1.0f - far}) {
                const SkillTweaks& skills = CurrentSkills();
                const float volley = ReceivingVolleyPass(fielder);
                if (FuzzyBlock q2{e, volley}) {
                    const float closedDown = std::max({1.0f - Open(fielder), Attacked(fielder), Pressured(fielder),
                                                       CloseToTheirGoalie(fielder)});
                    // One strong reason is enough for a volley: stunned 0.2, shot 0.7 and a blend
                    // of 0.6 give 0.7. GoodToShoot is cached, so asking it again here costs
                    // little.
                    const float v = std::max({Stunned(keeper), GoodToShoot(fielder).GetFloat(),
                                              0.5f * NearToTheirNet(fielder) + 0.5f * closedDown});
                    e.OfferValue(FloatValue(v), CalcSelectChance(skills.Off_VolleyOneTimerChance, Shooter(fielder)));
                }
                if (FuzzyBlock q2{e, 1.0f - volley}) {
                    const float closedDown = std::max(
                        {1.0f - Open(fielder), Attacked(fielder), Pressured(fielder), Stunned(keeper)});
                    // A ground pass averages instead, so pressure alone gives at most half: shot
                    // 0.6 and closed down 0.8 give 0.7.
                    const float w = 0.5f * GoodToShoot(fielder).GetFloat() + 0.5f * closedDown;
                    e.OfferValue(FloatValue(w), CalcSelectChance(skills.Off_GroundOneTimerChance, Shooter(fielder)));
                }
            }
            if (FuzzyBlock outOfRange{e, far})
                e.OfferValue(FloatValue(0.0f));
        }
        return e.Result();
    });
}
