// Space search cost: a lead-pass search over the full circle at five rings (every sample scored), with the
// question answers of the current scripts, reported per search.
#include "global/src/ai/SpaceSearch.h"

#include "global/src/ai/Fielder.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/ScriptQuestions.h"
#include "tests/global/src/ai/TestTeams.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SpaceSearchFullCircleFiveRings(benchmark::State& state)
{
    CreateTestTeams();
    cFielder passer;
    cFielder receiver;
    cFielder keeper;
    passer.m_pTeam = receiver.m_pTeam = g_pTeams[0];
    keeper.m_pTeam = g_pTeams[1];
    g_pTeams[1]->m_pPlayers[4] = &keeper;
    keeper.m_v3Position = {{{18.0f, 0.0f, 0.0f}}};
    passer.m_v3Position = {{{-6.0f, -2.0f, 0.0f}}};
    receiver.m_v3Position = {{{0.0f, 1.0f, 0.0f}}};
    receiver.m_v3Velocity = {{{0.0f, 5.0f, 0.0f}}};
    g_ScriptQuestionAnswers = {};
    g_ScriptQuestionAnswers.fOpenToPosition = 0.5f;
    g_ScriptQuestionAnswers.fOpenPosition = 0.5f;
    SSearchBestPass search(&passer, &receiver);
    search.m_bDebugOn = true; // score every sample
    zkVector3 out;
    for (auto _ : state) {
        const float score =
            search.FindBestPosition(out, receiver.m_v3Position, DIR_NONE, &passer.m_v3Position, 7.5f, 0);
        benchmark::DoNotOptimize(score);
        benchmark::DoNotOptimize(out);
    }
    g_pTeams[1]->m_pPlayers[4] = nullptr;
    g_ScriptQuestionAnswers = {};
    DestroyTestTeams();
}
BENCHMARK(BM_SpaceSearchFullCircleFiveRings);

} // namespace
