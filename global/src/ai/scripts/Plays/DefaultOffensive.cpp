// The default offensive play.
#include "global/src/ai/scripts/Plays/DefaultOffensive.h"

#include "global/src/ai/SpaceSearch.h"
#include "global/src/ai/scripts/Plays/Plays_local.h"
#include "global/src/ai/scripts/Plays/PowerupUse.h"

using namespace CommonScriptLocal;
using namespace PlaysLocal;
using namespace ScriptQuestionsLocal;

// Scores what the current fielder could do while its side attacks, queues each option on the
// entity as a desire, and answers with the best confidence. The tree splits on whether the fielder
// holds the ball, and the carrier's half runs shooting and passing as sub-trees that start from
// the block's confidence. The value routines below feed those blocks and queue nothing themselves.
// Fielder and team come from the script globals, so these must be set before a call. The two
// cached routines keep their answer per fielder, which makes repeated questions within one update
// cheap.
FuzzyVariant Fuzzy::DefaultOffensivePlay(cDecisionEntity* entity)
{
    FuzzyEval e;
    cDecisionEntity& E = *entity;
    cFielder* f = g_pScriptCurrentFielder;
    cTeam* team = g_pScriptCurrentTeam;
    const SkillTweaks& skills = CurrentSkills();
    const float hasBall = BallOwner(f);
    // Shooting is evaluated first because the run at the net is weighed against its result. With
    // keep 0.7 and shooting 0.5 the run is considered; with the two swapped, FGREATER holds it
    // back.
    if (FuzzyBlock carrier{e, hasBall}) {
        const FuzzyVariant shooting = DoShooting(e.c, &E);
        e.TakeSubTree(shooting);
        const float keep = GoodBallCarrier(f).GetFloat();
        if (FuzzyBlock q{e, std::min(keep, FGREATER(keep, shooting.GetFloat()))})
            DesireLeaf(e, E, FIELDERDESIRE_RUN_TO_NET);
        e.TakeSubTree(DoPassing(e.c, &E));
        // The smallest degree decides, so one bad condition is enough to rule the deke out: nobody
        // attacking, poor control, invincibility, a close sideline, or a deke as the last desire.
        if (FuzzyBlock q{e, std::min({Attacked(f), InControlOfBall(f), 1.0f - Invincible(f), 1.0f - CloseToSideline(f),
                                      1.0f - RepeatingLastDesire(f, edDeke)})})
            DesireLeafWithChance(e, E, FIELDERDESIRE_DEKE, CalcSelectChance(skills.Off_DekeChance, Deker(f)));
        // A team under user control does not get its power-up spent by the tree.
        if (FuzzyBlock ai{e, 1.0f - UserControlledT(team)})
            e.TakeSubTree(UsePowerupOffensive(e.c, &E));
    }
    if (FuzzyBlock offBall{e, 1.0f - hasBall}) {
        if (FuzzyBlock q{e, std::min(Striker(f), CutAndBreak(f).GetFloat())})
            DesireLeafWithChance(e, E, FIELDERDESIRE_CUT_AND_BREAK, skills.Off_CutAndBreakChance);
        const float carrierKnown = GetStrategicBallCarrier(team).Confidence;
        // While the side's own goalie has the ball, everyone off the ball counts as forward and
        // moves up, whatever their role.
        const float forward = std::max({Winger(f), Striker(f), BallOwner(GoalieOf(team))});
        if (FuzzyBlock q{e, forward}) {
            // The two desires share the block in complementary degrees: a known carrier at 1 and a
            // nearness of 0.7 give getting open 0.7 and running upfield 0.3.
            const float open = std::min(carrierKnown, NearToTheirNet(f));
            if (FuzzyBlock q2{e, open})
                DesireLeaf(e, E, FIELDERDESIRE_GET_OPEN);
            if (FuzzyBlock q2{e, 1.0f - open})
                DesireLeaf(e, E, FIELDERDESIRE_RUN_UPFIELD);
        }
        if (FuzzyBlock q{e, 1.0f - forward}) {
            // The test is looser than the forwards' one: not being far from the net is enough
            // here, where they must be near it.
            const float open = std::min(carrierKnown, 1.0f - FarToTheirNet(f));
            if (FuzzyBlock q2{e, open})
                DesireLeaf(e, E, FIELDERDESIRE_GET_OPEN);
            if (FuzzyBlock q2{e, 1.0f - open})
                DesireLeaf(e, E, FIELDERDESIRE_GET_IN_POSITION);
        }
    }
    return e.Best();
}

// Ignores the entity and asks about the current team, so the globals must belong to the team whose
// play is being checked.
FuzzyVariant Fuzzy::AbortOffensivePlay(cDecisionEntity*)
{
    return DropUnless(Offensive(g_pScriptCurrentTeam));
}

FuzzyVariant Fuzzy::DoShooting(float confidence, cDecisionEntity* entity)
{
    FuzzyEval e(confidence);
    cFielder* f = g_pScriptCurrentFielder;
    const SkillTweaks& skills = CurrentSkills();
    // Both shots may be queued in one call. The selection chance is written onto the action queued
    // last, so each chance has to follow its own leaf directly.
    if (FuzzyBlock q{e, InGoodWindupPosition(f).GetFloat()})
        DesireLeafWithChance(e, *entity, FIELDERDESIRE_WINDUP_SHOT,
                             CalcSelectChance(skills.Off_ShootingChance, Shooter(f)));
    if (FuzzyBlock q{e, std::min(FarToMyNet(f), GoodToChipShot(f).GetFloat())})
        DesireLeafWithChance(e, *entity, FIELDERDESIRE_SHOOT, CalcSelectChance(skills.Off_ChipShotChance, Shooter(f)),
                             FlagVariant(false), FlagVariant(true));
    return e.Best();
}

FuzzyVariant Fuzzy::DoPassing(float confidence, cDecisionEntity* entity)
{
    FuzzyEval e(confidence);
    cFielder* f = g_pScriptCurrentFielder;
    const SkillTweaks& skills = CurrentSkills();
    const FuzzyVariant target = GetBestPassTarget(f);
    // The target's confidence gates both passes, so a weak target weakens the ground and the
    // volley pass alike.
    if (FuzzyBlock q{e, target.Confidence}) {
        // Openness divides the choice: at 0.8 the ground pass is weighed at 0.8 and the volley at
        // 0.2. The last flag tells the two apart, since they queue the same desire.
        const float open = OpenTo(f, target.GetPlayer());
        if (FuzzyBlock ground{e, open})
            DesireLeafWithChance(e, *entity, FIELDERDESIRE_WINDUP_PASS,
                                 CalcSelectChance(skills.Off_GroundPassChance, Passer(f)), target, FlagVariant(false));
        if (FuzzyBlock volley{e, 1.0f - open})
            DesireLeafWithChance(e, *entity, FIELDERDESIRE_WINDUP_PASS,
                                 CalcSelectChance(skills.Off_VolleyPassChance, Passer(f)), target, FlagVariant(true));
    }
    return e.Best();
}

FuzzyVariant Fuzzy::CutAndBreak(cFielder* fielder)
{
    FuzzyEval e;
    const float zone = InOffensiveZone(fielder);
    if (FuzzyBlock q{e, zone}) {
        // The search and its scratch position live only here; the spot found is not wanted, only its score.
        SSearchCutAndBreak search(fielder);
        zkVector3 spot = fielder->m_v3Position;
        e.OfferValue(FloatValue(search.FindBestPosition(spot, fielder->m_v3Position, DIR_NONE, nullptr, 8.0f, 0x8000)));
    }
    if (FuzzyBlock q{e, 1.0f - zone})
        e.OfferValue(FloatValue(0.0f));
    return e.Result();
}

FuzzyVariant Fuzzy::InDanger(cFielder* fielder)
{
    return CachedRoutine(CACHED_IN_DANGER, PlayerValue(fielder), [fielder] {
        // The worst of the three threats counts, not their sum, so the value stays in the range of
        // a single degree.
        FuzzyVariant danger(std::max({Attacked(fielder), Pressured(fielder), StuckOnSidelines(fielder)}));
        // The degree travels in the value; the confidence is set to 1 so that a low danger is not
        // read as a doubtful answer.
        danger.Confidence = 1.0f;
        return danger;
    });
}

FuzzyVariant Fuzzy::InGoodWindupPosition(cFielder* fielder)
{
    return CachedRoutine(CACHED_IN_GOOD_WINDUP_POSITION, PlayerValue(fielder), [fielder] {
        FuzzyEval e;
        // Beyond this distance the position scores 0 however well placed the fielder is otherwise.
        const float far = FGREATER(FarToTheirNet(fielder), 0.85f);
        if (FuzzyBlock q{e, far})
            e.OfferValue(FloatValue(0.0f));
        if (FuzzyBlock q{e, 1.0f - far}) {
            const float wide = FLESS(InFrontOfTheirNet(fielder), 0.4f);
            if (FuzzyBlock q2{e, wide}) {
                // From a wide angle the shot routine's answer is handed on together with its
                // selection chance and extra data, which a bare float would lose.
                const FuzzyVariant shot = GoodToShoot(fielder);
                e.OfferValue(shot, shot.SelectionChance, shot.ExtraData);
            }
            if (FuzzyBlock q2{e, 1.0f - wide}) {
                const float placed = std::max({std::min(InOffensiveZone(fielder),
                                                        std::max(Invincible(fielder), WideOpen(fielder))),
                                               std::min(1.0f - FarToTheirNet(fielder), Open(fielder)),
                                               GoodToShoot(fielder).GetFloat()});
                // Example: with 0.8 in front of the net and placed 0.9, the value is 0.24 + 0.63 =
                // 0.87.
                e.OfferValue(FloatValue(0.3f * InFrontOfTheirNet(fielder) + 0.7f * placed));
            }
        }
        return e.Result();
    });
}

FuzzyVariant Fuzzy::GoodBallCarrier(cFielder* fielder)
{
    // Several offers below use e.c, the confidence built up by the enclosing blocks, as part of
    // the value. Moving an offer into or out of a block therefore changes its number as well as
    // its weight.
    FuzzyEval e;
    auto offer = [&e](float value) { e.OfferValue(FloatValue(value)); };
    // Wind-up and danger are lambdas so that they are evaluated only in branches that are entered.
    auto windup = [fielder] { return InGoodWindupPosition(fielder).GetFloat(); };
    auto danger = [fielder] { return InDanger(fielder).GetFloat(); };
    if (FuzzyBlock q{e, Invincible(fielder)})
        offer(1.0f - windup());
    const float back = std::max(Defence(fielder), Midfield(fielder));
    if (FuzzyBlock q{e, back}) {
        // A back player with a real chance to score gets credit for it: at e.c 0.8 and danger 0.4
        // the offer is 0.4 + 0.3 = 0.7.
        const float chance = std::min(OpenToTheirNet(fielder), LikelyToScore(fielder));
        if (FuzzyBlock q2{e, chance})
            offer(0.5f * e.c + 0.5f * (1.0f - danger()));
        if (FuzzyBlock q2{e, 1.0f - chance}) {
            const float far = FarToTheirNet(fielder);
            if (FuzzyBlock q3{e, far})
                offer(1.0f - danger());
            if (FuzzyBlock q3{e, 1.0f - far})
                offer(0.3f * (1.0f - e.c) + 0.7f * (1.0f - danger()));
        }
    }
    if (FuzzyBlock q{e, 1.0f - back}) {
        // The surer it is that the goalie or the angle blocks the way, the lower the value: e.c
        // 0.9 offers 0.1.
        const float blocked = std::max(CloseToTheirGoalie(fielder), 1.0f - InFrontOfTheirNet(fielder));
        if (FuzzyBlock q2{e, blocked})
            offer(1.0f - e.c);
        if (FuzzyBlock q2{e, 1.0f - blocked}) {
            // Near its formation position a fielder loses value for the largest of shot, goalie
            // and danger: at e.c 1 and a largest of 0.5 the offer is 0.2 + 0.4 = 0.6.
            const float home = CloseToFormationPosition(fielder);
            if (FuzzyBlock q3{e, home})
                offer(0.2f * e.c + 0.8f * (1.0f - std::max({windup(), NearToTheirGoalie(fielder), danger()})));
            if (FuzzyBlock q3{e, 1.0f - home}) {
                const float threat = FGREATER(std::max(danger(), NearToTheirGoalie(fielder)), 0.4f);
                if (FuzzyBlock q4{e, threat})
                    offer(1.0f - e.c);
                if (FuzzyBlock q4{e, 1.0f - threat})
                    offer(0.5f * OnBreakaway(fielder) + 0.5f * (1.0f - windup()));
            }
        }
    }
    return e.Result();
}
