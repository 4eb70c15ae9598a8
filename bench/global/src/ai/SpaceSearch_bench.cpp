// Space search cost: a lead-pass search over the full circle at five rings (every sample scored), with the script
// questions asked about four opponents and a keeper, reported per search.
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
    cFielder opponents[4];
    passer.m_pTeam = receiver.m_pTeam = g_pTeams[0];
    g_pTeams[0]->m_pPlayers[0] = &passer;
    g_pTeams[0]->m_pPlayers[1] = &receiver;
    keeper.m_pTeam = g_pTeams[1];
    g_pTeams[1]->m_pPlayers[4] = &keeper;
    for (int i = 0; i < 4; ++i) {
        opponents[i].m_pTeam = g_pTeams[1];
        opponents[i].m_ID = i;
        opponents[i].m_v3Position = {{{-4.0f + 3.0f * static_cast<float>(i), 4.0f - 2.0f * static_cast<float>(i), 0.0f}}};
        g_pTeams[1]->m_pPlayers[i] = &opponents[i];
    }
    keeper.m_v3Position = {{{18.0f, 0.0f, 0.0f}}};
    passer.m_v3Position = {{{-6.0f, -2.0f, 0.0f}}};
    receiver.m_v3Position = {{{0.0f, 1.0f, 0.0f}}};
    receiver.m_v3Velocity = {{{0.0f, 5.0f, 0.0f}}};
    SSearchBestPass search(&passer, &receiver);
    search.m_bDebugOn = true; // score every sample
    zkVector3 out;
    for (auto _ : state) {
        const float score =
            search.FindBestPosition(out, receiver.m_v3Position, DIR_NONE, &passer.m_v3Position, 7.5f, 0);
        benchmark::DoNotOptimize(score);
        benchmark::DoNotOptimize(out);
    }
    for (cTeam* team : g_pTeams)
        for (cPlayer*& p : team->m_pPlayers)
            p = nullptr;
    DestroyTestTeams();
}
BENCHMARK(BM_SpaceSearchFullCircleFiveRings);

} // namespace
