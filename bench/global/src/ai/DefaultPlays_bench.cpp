// The default play trees evaluated cold (an emptied question cache, so each evaluation runs every routine it asks)
// on the midfield state, reported per tree: the worst a fielder's thought can cost a step. And the match's logic
// (teams, characters with their AI, the ball) per step over a seeded minute of the CI match, computer against
// computer, against the 67 us a whole step may take.
#include "bench/global/src/ai/MidfieldState.h"
#include "bench/global/src/ai/SeededMinute.h"
#include "global/src/ai/DecisionEntity.h"
#include "global/src/ai/scripts/Plays/DefaultDefensive.h"
#include "global/src/ai/scripts/Plays/DefaultLoose.h"
#include "global/src/ai/scripts/Plays/DefaultOffensive.h"
#include "global/src/main/FixedUpdateTask.h"

#include <benchmark/benchmark.h>

namespace {

// The tree for fielder `slot` of the home side (3 holds the ball), the sides in the given situations, every
// fielder in its own role (striker, winger, midfield, defence by slot).
void RunTreeCold(benchmark::State& state, DecisionTreeFn tree, int slot, eSituation home, eSituation away,
                 void (*setUp)(MidfieldState&) = nullptr)
{
    MidfieldState m;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 4; ++i)
            m.mFielders[side][i].m_eRole = static_cast<eRole>(i);
    if (setUp != nullptr)
        setUp(m);
    g_pTeams[0]->mpCurrentSituation = home;
    g_pTeams[1]->mpCurrentSituation = away;
    cFielder* f = &m.mFielders[0][slot];
    g_pCurrentlyUpdatingTeam = g_pTeams[0];
    FuzzyScriptSetCurrentFielder(f);
    size_t queued = 0;
    for (auto _ : state) {
        ScriptQuestionCache::s_pInstance->Clear();
        cDecisionEntity entity(DECISION_ENTITY_PLAY, 1, tree, nullptr);
        benchmark::DoNotOptimize(tree(&entity));
        queued = 0;
        for (const ScriptAction* a = entity.m_pQueueHead; a != nullptr; a = a->next)
            ++queued;
    }
    state.counters["queued"] = static_cast<double>(queued);
    g_pCurrentlyUpdatingTeam = nullptr;
}

void BM_OffensivePlayCarrierCold(benchmark::State& state)
{
    RunTreeCold(state, Fuzzy::DefaultOffensivePlay, 3, SITUATION_OFFENSE, SITUATION_DEFENSE);
}
BENCHMARK(BM_OffensivePlayCarrierCold)->Unit(benchmark::kMicrosecond);

// The striker off the ball in the offensive zone: the cut-and-break space search.
void BM_OffensivePlayStrikerCold(benchmark::State& state)
{
    RunTreeCold(state, Fuzzy::DefaultOffensivePlay, 0, SITUATION_OFFENSE, SITUATION_DEFENSE,
                [](MidfieldState& m) { m.mFielders[0][0].m_v3Position = {{{12.0f, 3.0f, 0.0f}}}; });
}
BENCHMARK(BM_OffensivePlayStrikerCold)->Unit(benchmark::kMicrosecond);

void BM_DefensivePlayCold(benchmark::State& state)
{
    RunTreeCold(state, Fuzzy::DefaultDefencePlay, 2, SITUATION_DEFENSE, SITUATION_OFFENSE);
}
BENCHMARK(BM_DefensivePlayCold)->Unit(benchmark::kMicrosecond);

// A chaser, with the opponents' fielders chasing too.
void BM_LoosePlayCold(benchmark::State& state)
{
    RunTreeCold(state, Fuzzy::DefaultLoosePlay, 1, SITUATION_LOOSE, SITUATION_LOOSE, [](MidfieldState& m) {
        m.mFielders[0][1].m_eFielderDesireState = FIELDERDESIRE_INTERCEPT_BALL;
        for (cFielder& f : m.mFielders[1])
            f.m_eFielderDesireState = FIELDERDESIRE_INTERCEPT_BALL;
    });
}
BENCHMARK(BM_LoosePlayCold)->Unit(benchmark::kMicrosecond);

// A seeded minute of the CI match: the match's logic per step (its host time over the steps), and the most play
// trees one step ran.
void BM_MatchLogicPerStepSeededMinute(benchmark::State& state)
{
    double matchSeconds = 0.0;
    u32 steps = 0;
    for (auto _ : state) {
        const double before = MatchClock::sStepCosts.mfMatch;
        const u32 stepsBefore = FixedUpdateTask::suDigestSteps;
        if (!PlaySeededMinute({{"dont_set_sides_when_skipfe", "true"}}, [] {})) {
            state.SkipWithError("no folder for the memory card");
            return;
        }
        matchSeconds = MatchClock::sStepCosts.mfMatch - before;
        steps = FixedUpdateTask::suDigestSteps - stepsBefore;
    }
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["match_logic_us_per_step"] = steps > 0 ? 1e6 * matchSeconds / static_cast<double>(steps) : 0.0;
    state.counters["step_goal_us"] = 67.0;
    state.counters["most_play_trees_in_a_step"] = static_cast<double>(FixedUpdateTask::suMostPlayTreesInAStep);
}
BENCHMARK(BM_MatchLogicPerStepSeededMinute)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
