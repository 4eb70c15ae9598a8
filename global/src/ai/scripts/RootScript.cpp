// The root script and the decision entity table.
#include "global/src/ai/scripts/RootScript.h"

#include "global/src/ai/scripts/FuzzyRules.h"
#include "global/src/ai/scripts/Plays/DefaultDefensive.h"
#include "global/src/ai/scripts/Plays/DefaultLoose.h"
#include "global/src/ai/scripts/Plays/DefaultOffensive.h"
#include "global/src/ai/scripts/ScriptGlobals.h"
#include "global/src/ai/scripts/ScriptQuestions.h"

#include <utility>

// Maps role, team style and situation of the current fielder to a play number and builds the table
// in which that play's entity is found. The strategy tree queues the play; the play's entity then
// supplies the tree and the abort function of its situation. Number formula and entity ranges must
// agree, which requires the first offensive play to be number 1.
FuzzyVariant StrategyChoosePlay(cDecisionEntity* entity)
{
    FuzzyEval e;
    cFielder* f = g_pScriptCurrentFielder;
    cTeam* team = g_pScriptCurrentTeam;
    // Crisp chains: the first question that is not 0 names the role, then the style.
    float (*const roles[])(cFielder*) = {Striker, Winger, Midfield, Defence};
    float (*const styles[])(cTeam*) = {AggressiveT, Moderate, Passive};
    float (*const situations[])(cTeam*) = {Offensive, Defensive, Loose};
    for (int role = 0; role < 4; ++role) {
        FuzzyBlock inRole{e, roles[role](f)};
        if (!inRole)
            continue;
        for (int style = 0; style < 3; ++style) {
            FuzzyBlock inStyle{e, styles[style](team)};
            if (!inStyle)
                continue;
            for (int situation = 0; situation < 3; ++situation) {
                // Example: a winger (1) in a passive team (2) that defends (1) gets 1 + 12 + 3 + 2
                // = 18, which lies in the defensive range 13 to 24.
                if (FuzzyBlock inSituation{e, situations[situation](team)})
                    QueuePlayLeaf(e, *entity, static_cast<eAIPlay>(1 + 12 * situation + 3 * role + style), -1.0f);
            }
            // Leaving here keeps later styles from queuing a second play, even if no situation
            // matched; the role loop ends the same way.
            break;
        }
        break;
    }
    return e.Best();
}

namespace {

// The tree and abort function of a play: those of its situation; none for the null and game-state plays.
cDecisionEntity PlayEntity(u32 play)
{
    if (play >= AIPLAY_OFFENSE_STRIKER_AGGRESSIVE && play < AIPLAY_OFFENSE_STRIKER_AGGRESSIVE + 12)
        return {DECISION_ENTITY_PLAY, play, Fuzzy::DefaultOffensivePlay, Fuzzy::AbortOffensivePlay};
    if (play >= AIPLAY_OFFENSE_STRIKER_AGGRESSIVE + 12 && play < AIPLAY_OFFENSE_STRIKER_AGGRESSIVE + 24)
        return {DECISION_ENTITY_PLAY, play, Fuzzy::DefaultDefencePlay, Fuzzy::AbortDefencePlay};
    if (play >= AIPLAY_OFFENSE_STRIKER_AGGRESSIVE + 24 && play < AIPLAY_GSTATE_PREKICKOFF)
        return {DECISION_ENTITY_PLAY, play, Fuzzy::DefaultLoosePlay, Fuzzy::AbortLoosePlay};
    // A null tree marks plays that have no decision tree, so a caller has to check before running
    // one.
    return {DECISION_ENTITY_PLAY, play, nullptr, nullptr};
}

// Expands one entity per play index behind the strategy entity, in index order, which is what puts
// play n at entry 1 + n.
template <size_t... Plays>
std::array<cDecisionEntity, kNumDecisionEntities> MakeEntities(std::index_sequence<Plays...>)
{
    return {cDecisionEntity(DECISION_ENTITY_STRATEGY, 0, StrategyChoosePlay, nullptr),
            PlayEntity(static_cast<u32>(Plays))...};
}

} // namespace

// Pins 36 situation plays between the null play and the first game-state play; adding a play
// breaks the build until ranges and formula are revisited.
static_assert(kNumDecisionEntities == 44 && AIPLAY_GSTATE_PREKICKOFF == 37);
std::array<cDecisionEntity, kNumDecisionEntities> g_pDecisionEntities =
    MakeEntities(std::make_index_sequence<NUM_AIPLAYS>());
