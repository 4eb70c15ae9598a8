// The default defensive play.
#include "global/src/ai/scripts/Plays/DefaultDefensive.h"

#include "global/src/ai/scripts/Plays/Plays_local.h"
#include "global/src/ai/scripts/Plays/PowerupUse.h"

using namespace CommonScriptLocal;
using namespace PlaysLocal;
using namespace ScriptQuestionsLocal;

namespace {

// The aggression attribute as a leaf's chance: not written when the attribute is unset (the default 1 stays).
void SetAggressionChance(cDecisionEntity& entity, float aggression)
{
    if (aggression != -9999.9f)
        SetLeafSelectionChance(entity, aggression);
}

} // namespace

// Precedence works through e.b, the best confidence so far: later groups are entered on 1 - e.b,
// so a strong earlier find weakens or skips them. The candidates are queued on the entity along
// the way, and the return value reports only the strongest confidence.
FuzzyVariant Fuzzy::DefaultDefencePlay(cDecisionEntity* entity)
{
    FuzzyEval e;
    cDecisionEntity& E = *entity;
    cFielder* f = g_pScriptCurrentFielder;
    // A team under user control gets no automatic power-up. For other teams the confidence
    // returned here stays in e.b and also holds back the attacking and marking groups below.
    if (FuzzyBlock ai{e, 1.0f - UserControlledT(g_pScriptCurrentTeam)})
        e.TakeSubTree(UsePowerupDefensive(e.c, &E));
    // Kept in a variable because the block and its opposite both need it; a partial value enters
    // both.
    const float keeperHolds = BallOwner(GoalieOf(g_pScriptOtherTeam));
    if (FuzzyBlock q{e, keeperHolds})
        DesireLeaf(e, E, FIELDERDESIRE_RUN_DOWNFIELD);
    if (FuzzyBlock q{e, 1.0f - keeperHolds}) {
        e.TakeSubTree(DefendPassInPlay(e.c, &E));
        // If defending the pass reached 0.7, this block is entered at no more than 0.3; if e.b is
        // already 1, attacking and marking are skipped.
        if (FuzzyBlock rest{e, 1.0f - e.b}) {
            e.TakeSubTree(TryAttacking(e.c, &E));
            // e.b is read again here, so whatever TryAttacking found reduces marking and falling
            // back as well.
            if (FuzzyBlock rest2{e, 1.0f - e.b}) {
                // One reason is enough to mark: the fielder's mark has the ball, the fielder plays
                // in defence or midfield, or it is far from the opponents' net. Running downfield
                // gets only what is left.
                const float mark = std::max(
                    {BallOwner(g_pScriptCurrentMark), Defence(f), Midfield(f), FarToTheirNet(f)});
                if (FuzzyBlock q2{e, mark})
                    DesireLeaf(e, E, FIELDERDESIRE_MARK);
                if (FuzzyBlock q2{e, 1.0f - mark})
                    DesireLeaf(e, E, FIELDERDESIRE_RUN_DOWNFIELD);
            }
        }
    }
    return e.Best();
}

FuzzyVariant Fuzzy::AbortDefencePlay(cDecisionEntity*)
{
    return DropUnless(Defensive(g_pScriptCurrentTeam));
}

// Starts from the caller's confidence, and as blocks never raise it, the returned best cannot
// exceed it. The confidence is 0 when no pass is in play, which leaves the caller free to attack.
FuzzyVariant Fuzzy::DefendPassInPlay(float confidence, cDecisionEntity* entity)
{
    FuzzyEval e(confidence);
    cDecisionEntity& E = *entity;
    cFielder* f = g_pScriptCurrentFielder;
    cBall* ball = g_pScriptBall;
    cPlayer* receiver = ball != nullptr ? ball->m_pPassTarget : nullptr;
    const SkillTweaks& skills = CurrentSkills();
    if (FuzzyBlock inPlay{e, IsPassInPlay()}) {
        // All three conditions must hold, and the weakest decides: in the lane 0.9, not high 0.6
        // and no volley 1.0 give 0.6. A high ball or a volley therefore closes the lane even for a
        // well placed fielder.
        const float lane = std::min({InPassingLane(f), 1.0f - High(ball), 1.0f - ReceivingVolleyPass(receiver)});
        if (FuzzyBlock q{e, lane})
            DesireLeafWithChance(e, E, FIELDERDESIRE_INTERCEPT_BALL, skills.Def_BlockPassChance);
        // With lane 0.6 this is entered too, at up to 0.4. Both branches can then queue desires,
        // since action leaves do not replace one another as value leaves do.
        if (FuzzyBlock q{e, 1.0f - lane}) {
            if (FuzzyBlock seen{e, OnScreen(receiver)}) {
                // Being close is not enough if the receiver is getting away: close 0.8 with
                // separating 0.7 gives only 0.3.
                const float onHim = std::min(CloseTo(f, receiver), 1.0f - SeparatingFrom(f, receiver));
                if (FuzzyBlock q2{e, onHim}) {
                    const float volley = ReceivingVolleyPass(receiver);
                    if (FuzzyBlock q3{e, volley}) {
                        // A heavy attack that was just the last desire makes this 0 and skips the
                        // hit, which keeps the fielder from repeating it.
                        if (FuzzyBlock fresh{e, 1.0f - RepeatingLastDesire(f, edHeavyAttack)})
                            DesireLeafWithChance(e, E, FIELDERDESIRE_HIT,
                                                 CalcSelectChance(skills.Def_VolleyPassDefendChance, Aggressive(f)),
                                                 PlayerVariant(receiver));
                    }
                    // The same hit as for a volley; only the skill value behind its selection
                    // chance differs.
                    if (FuzzyBlock q3{e, 1.0f - volley}) {
                        if (FuzzyBlock fresh{e, 1.0f - RepeatingLastDesire(f, edHeavyAttack)})
                            DesireLeafWithChance(e, E, FIELDERDESIRE_HIT,
                                                 CalcSelectChance(skills.Def_HeavyAttackChance, Aggressive(f)),
                                                 PlayerVariant(receiver));
                    }
                }
                if (FuzzyBlock q2{e, 1.0f - onHim}) {
                    // The null test matters because a fielder without a mark would otherwise match
                    // a missing receiver.
                    if (FuzzyBlock myMark{e, Crisp(receiver != nullptr && receiver == g_pScriptCurrentMark)})
                        DesireLeafWithChance(e, E, FIELDERDESIRE_INTERCEPT_BALL,
                                             CalcSelectChance(skills.Def_BlockPassChance, Aggressive(f)));
                }
            }
        }
    }
    return e.Best();
}

// Handles an opposing owner in two groups that are both tried: special situations for any fielder,
// then the fielder that marks the owner. The groups do not exclude each other, so one call can
// queue several desires, and the best confidence of all of them is returned.
FuzzyVariant Fuzzy::TryAttacking(float confidence, cDecisionEntity* entity)
{
    FuzzyEval e(confidence);
    cDecisionEntity& E = *entity;
    cFielder* f = g_pScriptCurrentFielder;
    cFielder* owner = g_pScriptBallOwner;
    cFielder* mark = g_pScriptCurrentMark;
    cBall* ball = g_pScriptBall;
    const SkillTweaks& skills = CurrentSkills();
    const float aggression = Aggressive(f);
    // Captures by reference, so each call passes the confidence of the block it is called from,
    // not the one at the start.
    auto attackOwner = [&e, &E] { e.TakeSubTree(AttackBallOwner(e.c, &E)); };
    if (FuzzyBlock opponent{e, OnTheirTeam(owner)}) {
        if (FuzzyBlock q{e, Invincible(f)}) {
            if (FuzzyBlock q2{e, std::min(NearTo(f, owner), 1.0f - RepeatingLastDesire(f, edSlideAttack))}) {
                DesireLeaf(e, E, FIELDERDESIRE_SLIDE_ATTACK, PlayerVariant(owner));
                // Has to follow the leaf directly, because it changes the action queued last;
                // another leaf in between would receive the chance instead.
                SetAggressionChance(E, aggression);
            }
        }
        // Either a stunned keeper on the fielder's own side or an owner winding up is reason
        // enough to go at the owner.
        if (FuzzyBlock q{e, std::max(Stunned(GoalieOf(g_pScriptCurrentTeam)), WindingUp(owner))}) {
            attackOwner();
            // Blocking fills in where attacking found little. With e.b 0.7 and near 0.9 the
            // question is min(0.3, 0.9) = 0.3; e.b also includes the slide attack queued above.
            if (FuzzyBlock q2{e, std::min(1.0f - e.b, NearTo(f, owner))})
                DesireLeafWithChance(e, E, FIELDERDESIRE_INTERCEPT_BALL,
                                     CalcSelectChance(skills.Def_BlockShotChance, Aggressive(f)));
        }
        if (FuzzyBlock q{e, DoingS2S(owner)}) {
            const float close = CloseTo(f, owner);
            if (FuzzyBlock q2{e, close}) {
                if (FuzzyBlock fresh{e, 1.0f - RepeatingLastDesire(f, edHeavyAttack)}) {
                    DesireLeaf(e, E, FIELDERDESIRE_HIT, PlayerVariant(owner));
                    SetAggressionChance(E, aggression);
                }
            }
            if (FuzzyBlock q2{e, 1.0f - close}) {
                // A fielder that is not close runs to the owner's position, but one that is fully
                // far away queues nothing here.
                if (FuzzyBlock reach{e, 1.0f - FarTo(f, owner)}) {
                    DesireLeaf(e, E, FIELDERDESIRE_RUN_TO_LOCATION, VectorOption(PositionOf(owner)),
                               FlagVariant(true));
                    SetAggressionChance(E, aggression);
                }
            }
        }
    }
    if (FuzzyBlock marked{e, std::min(OnTheirTeam(owner), Marking(f, owner))}) {
        if (FuzzyBlock frozen{e, Frozen(owner)}) {
            // Close 0.8 after a different last desire gives hit 0.8, leaving the run below at most
            // 0.2. Right after a heavy attack hit is 0, and the fielder runs to the frozen owner
            // instead.
            const float hit = std::min(CloseTo(f, mark), 1.0f - RepeatingLastDesire(f, edHeavyAttack));
            if (FuzzyBlock q{e, hit}) {
                DesireLeaf(e, E, FIELDERDESIRE_HIT, PlayerVariant(owner));
                SetAggressionChance(E, aggression);
            }
            if (FuzzyBlock q{e, 1.0f - hit}) {
                // The mark is the owner here (F marks it); its position is where to run.
                DesireLeaf(e, E, FIELDERDESIRE_RUN_TO_LOCATION, VectorOption(PositionOf(mark != nullptr ? mark : owner)));
                SetAggressionChance(E, aggression);
            }
        }
        const float nearMyNet = NearToPlayersNet(ball, f);
        if (FuzzyBlock q{e, nearMyNet}) {
            // The weights add up to 1, so the threat stays in 0..1 for scores in that range. The
            // largest share, 0.3, goes to nearness.
            const float threat = 0.15f * Facing(f, owner) + 0.15f * (1.0f - InControlOfBall(owner)) +
                                 0.3f * NearTo(owner, f) + 0.2f * LikelyToScore(owner) + 0.2f * OpenToMyNet(owner);
            // A windup overrides the weighted sum: with threat 0.4 and a full windup the question
            // is 1, and the attack keeps the confidence of the block.
            if (FuzzyBlock q2{e, std::max(WindingUp(owner), threat)})
                attackOwner();
        }
        if (FuzzyBlock q{e, 1.0f - nearMyNet}) {
            const float farFromTheirs = FarToTheirNetB(ball);
            if (FuzzyBlock q2{e, farFromTheirs}) {
                // Far from the opponents' net the chances to score are left out, and only facing,
                // nearness and loose control count, again with weights adding up to 1.
                if (FuzzyBlock q3{e, 0.3f * Facing(f, owner) + 0.4f * NearTo(owner, f) +
                                         0.3f * (1.0f - InControlOfBall(owner))})
                    attackOwner();
            }
            if (FuzzyBlock q2{e, 1.0f - farFromTheirs}) {
                // The running confidence is one of the terms, so the result depends on the blocks
                // around it: an e.c of 0.8 adds 0.13 * 0.8 = 0.104. It must be read before the
                // next block changes it.
                const float chance = 0.15f * Facing(f, owner) + 0.12f * (1.0f - InControlOfBall(owner)) +
                                     0.2f * NearTo(owner, f) + 0.2f * OpenToTheirNet(f) + 0.13f * e.c +
                                     0.2f * LikelyToScore(f);
                if (FuzzyBlock q3{e, chance})
                    attackOwner();
            }
        }
    }
    return e.Best();
}

// Queues up to two ways of going at the owner and leaves the choice to their confidences and
// selection chances. Neither excludes the other; only a repeat of the same attack, or for the hit
// an owner moving away, suppresses one.
FuzzyVariant Fuzzy::AttackBallOwner(float confidence, cDecisionEntity* entity)
{
    FuzzyEval e(confidence);
    cDecisionEntity& E = *entity;
    cFielder* f = g_pScriptCurrentFielder;
    cFielder* owner = g_pScriptBallOwner;
    const SkillTweaks& skills = CurrentSkills();
    // Never below 0.4: the constant term stands alone.
    const float placed = 0.3f * AtIdealDistanceForTackling(f, owner) + 0.1f * Facing(f, owner) +
                         0.2f * Facing(owner, f) + 0.4f;
    // Ideal distance 0.5, facing the owner 1 and the owner not facing back give 0.15 + 0.1 + 0 +
    // 0.4 = 0.65, so a caller at 0.9 continues at 0.65.
    if (FuzzyBlock q{e, placed}) {
        if (FuzzyBlock fresh{e, 1.0f - RepeatingLastDesire(f, edSlideAttack)})
            DesireLeafWithChance(e, E, FIELDERDESIRE_SLIDE_ATTACK,
                                 CalcSelectChance(skills.Def_SlideAttackChance, Aggressive(f)), PlayerVariant(owner));
        // Unlike the slide, the hit also needs the owner not to be moving away.
        if (FuzzyBlock fresh{e, std::min(1.0f - RepeatingLastDesire(f, edHeavyAttack), 1.0f - SeparatingFrom(f, owner))})
            DesireLeafWithChance(e, E, FIELDERDESIRE_HIT, CalcSelectChance(skills.Def_HeavyAttackChance, Aggressive(f)),
                                 PlayerVariant(owner));
    }
    return e.Best();
}
