// The default loose-ball play.
#include "global/src/ai/scripts/Plays/DefaultLoose.h"

#include "global/src/ai/scripts/Plays/Plays_local.h"
#include "global/src/ai/scripts/Plays/PowerupUse.h"

using namespace CommonScriptLocal;
using namespace PlaysLocal;
using namespace ScriptQuestionsLocal;

// Decides what a fielder does while nobody has the ball, by queueing desires on the entity and
// returning the best confidence among them. A fielder chasing the ball may use a power-up or hit
// rival chasers; then the side's best interceptor goes for the ball while the others move into
// space, take a position or mark. A fielder whose own keeper is stunned may also hit a mark near
// the ball. The confidence gathered in e.b then decides how much room is left for the fallback at
// the end, so that step has to stay last.
FuzzyVariant Fuzzy::DefaultLoosePlay(cDecisionEntity* entity)
{
    FuzzyEval e;
    cDecisionEntity& E = *entity;
    cFielder* f = g_pScriptCurrentFielder;
    cTeam* team = g_pScriptCurrentTeam;
    cBall* ball = g_pScriptBall;
    const SkillTweaks& skills = CurrentSkills();
    if (FuzzyBlock chasing{e, ChasingBall(f)}) {
        // Needs both conditions: the ball not far away and the team not under user control.
        if (FuzzyBlock q{e, std::min(1.0f - FarToBall(f), 1.0f - UserControlledT(team))})
            e.TakeSubTree(UsePowerupLoose(e.c, &E));
        // Rivals are hit only as far as the own side is not expected to win the ball: an
        // expectation of 0.8 leaves 0.2.
        if (FuzzyBlock q{e, 1.0f - GonnaGetBall(team)}) {
            // The null test stands in the loop condition, so a missing other team means no passes.
            // Each rival is judged separately, and several hits can be queued.
            for (int slot = 0; g_pScriptOtherTeam != nullptr && slot < 4; ++slot) {
                cFielder* x = g_pScriptOtherTeam->GetFielder(slot);
                if (FuzzyBlock q2{e, std::min({AtIdealDistanceForTackling(f, x), ChasingBall(x),
                                               1.0f - RepeatingLastDesire(f, edHeavyAttack)})})
                    DesireLeafWithChance(e, E, FIELDERDESIRE_HIT,
                                         CalcSelectChance(skills.Loose_HeavyAttackChance, Aggressive(f)),
                                         PlayerVariant(x));
            }
        }
    }
    cPlayer* best = GetBestBallInterceptor(team).GetPlayer();
    // Exactly one fielder can match. The null test keeps a missing fielder from matching when the
    // routine found no interceptor.
    const float interceptor = Crisp(f != nullptr && best == f);
    if (FuzzyBlock q{e, interceptor}) {
        Goalie* theirs = TheirGoalie(f);
        Goalie* mine = MyGoalie(f);
        // Each keeper must be either not right at the ball or stunned, and the worse of the two
        // decides. An alert keeper right at the ball gives min(0, 1) = 0, and the fielder leaves
        // the ball to him.
        if (FuzzyBlock free{e, std::min(std::max(1.0f - ReallyCloseToBall(theirs), Stunned(theirs)),
                                        std::max(1.0f - ReallyCloseToBall(mine), Stunned(mine)))})
            DesireLeaf(e, E, FIELDERDESIRE_INTERCEPT_BALL);
    }
    if (FuzzyBlock q{e, 1.0f - interceptor}) {
        // Away from F's own net and likely to be won by its side.
        auto winning = [&] { return std::min(1.0f - NearToPlayersNet(ball, f), FGREATER(GonnaGetBall(team), 0.5f)); };
        if (FuzzyBlock wing{e, Winger(f)}) {
            const float forward = winning();
            // Going forward splits by distance to the opponents' net: far away the winger runs
            // upfield, near it he cuts and breaks, and in between he gets open. Partial scores can
            // queue more than one of these.
            if (FuzzyBlock q2{e, forward}) {
                const float far = FarToTheirNet(f);
                if (FuzzyBlock q3{e, far})
                    DesireLeaf(e, E, FIELDERDESIRE_RUN_UPFIELD);
                if (FuzzyBlock q3{e, 1.0f - far}) {
                    const float nearNet = NearToTheirNet(f);
                    if (FuzzyBlock q4{e, nearNet})
                        DesireLeafWithChance(e, E, FIELDERDESIRE_CUT_AND_BREAK, skills.Off_CutAndBreakChance);
                    if (FuzzyBlock q4{e, 1.0f - nearNet})
                        DesireLeaf(e, E, FIELDERDESIRE_GET_OPEN);
                }
            }
            if (FuzzyBlock q2{e, 1.0f - forward})
                DesireLeaf(e, E, FIELDERDESIRE_MARK);
        }
        // Defenders and midfielders share this branch, and the stronger role score decides how far
        // it applies.
        if (FuzzyBlock back{e, std::max(Defence(f), Midfield(f))}) {
            const float forward = winning();
            if (FuzzyBlock q2{e, forward}) {
                // Here the distance to the fielder's own net decides instead: near it he runs out,
                // far from it he gets open, and in between he gets in position.
                const float nearMine = NearToMyNet(f);
                if (FuzzyBlock q3{e, nearMine})
                    DesireLeaf(e, E, FIELDERDESIRE_RUN_UPFIELD);
                if (FuzzyBlock q3{e, 1.0f - nearMine}) {
                    const float farMine = FarToMyNet(f);
                    if (FuzzyBlock q4{e, farMine})
                        DesireLeaf(e, E, FIELDERDESIRE_GET_OPEN);
                    if (FuzzyBlock q4{e, 1.0f - farMine})
                        DesireLeaf(e, E, FIELDERDESIRE_GET_IN_POSITION);
                }
            }
            // When the ball is near the own net or unlikely to be won, the fielder marks; a
            // partial score queues this beside the forward desires.
            if (FuzzyBlock q2{e, 1.0f - forward})
                DesireLeaf(e, E, FIELDERDESIRE_MARK);
        }
    }
    cFielder* mark = g_pScriptCurrentMark;
    // Open to the interceptor and the others alike, as it stands outside both branches. The weaker
    // of the two conditions decides, so a stunned keeper alone does not trigger it.
    if (FuzzyBlock q{e, std::min(Stunned(GoalieOf(team)), NearToBall(mark))}) {
        if (FuzzyBlock q2{e, AtIdealDistanceForTackling(f, mark)})
            DesireLeafWithChance(e, E, FIELDERDESIRE_HIT, CalcSelectChance(skills.Loose_HeavyAttackChance, Aggressive(f)),
                                 PlayerVariant(mark));
    }
    // Gives the fielder something to do when little else applied: a best of 0.75 queues this at
    // 0.25, a best of 1 skips it, and with nothing found it is queued at full confidence.
    if (FuzzyBlock q{e, 1.0f - e.b})
        DesireLeaf(e, E, FIELDERDESIRE_GET_IN_POSITION);
    return e.Best();
}

FuzzyVariant Fuzzy::AbortLoosePlay(cDecisionEntity*)
{
    return DropUnless(Loose(g_pScriptCurrentTeam));
}
