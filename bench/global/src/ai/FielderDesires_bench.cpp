// A fielder's positioning and defending desires, one update per call on a midfield state, the question cache
// emptied before each (the first asker of a frame pays for the script routines): marking an opponent away from
// the ball, supporting the carrier (defensive and attacking), and chasing a free ball.
#include "bench/global/src/ai/MidfieldState.h"
#include "global/src/ai/scripts/ScriptCaching.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kStep = 1.0f / 60.0f;

void DesireMark(benchmark::State& state)
{
    MidfieldState m;
    cFielder& marker = m.mFielders[1][1]; // not the side's first interceptor
    marker.SetMark(&m.mFielders[0][1]);  // an opponent away from the ball
    marker.InitDesire(FIELDERDESIRE_MARK, 0.5f, 5.0f, fvNotSet, fvNotSet);
    for (auto _ : state) {
        ScriptQuestionCache::s_pInstance->Clear();
        marker.DesireMark(kStep);
        benchmark::DoNotOptimize(marker.m_v3DesiredPosition);
    }
    marker.SetMark(nullptr);
}
BENCHMARK(DesireMark)->Unit(benchmark::kMicrosecond);

void DesireSupportBall(benchmark::State& state)
{
    MidfieldState m;
    cFielder& supporter = m.mFielders[0][1];
    const bool defensive = state.range(0) != 0;
    const eFielderDesireState desire =
        defensive ? FIELDERDESIRE_SUPPORT_BALL_DEFENSIVE : FIELDERDESIRE_SUPPORT_BALL_OFFENSIVE;
    supporter.InitDesire(desire, 0.5f, 5.0f, fvNotSet, fvNotSet);
    for (auto _ : state) {
        ScriptQuestionCache::s_pInstance->Clear();
        supporter.DesireSupportBall(kStep, defensive);
        benchmark::DoNotOptimize(supporter.m_v3DesiredPosition);
    }
}
BENCHMARK(DesireSupportBall)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void DesireInterceptBall(benchmark::State& state)
{
    MidfieldState m;
    m.Carrier()->m_pBall = nullptr; // the ball rolls free across midfield
    g_pBall->m_pOwner = nullptr;
    g_pBall->m_v3Position = {{{2.0f, 2.0f, 0.18f}}};
    g_pBall->m_v3Velocity = {{{3.0f, -2.0f, 0.0f}}};
    cFielder& chaser = m.mFielders[1][0];
    g_pTeams[1]->mfBallInterceptTimes[chaser.m_ID] = 0.8f;
    chaser.InitDesire(FIELDERDESIRE_INTERCEPT_BALL, 0.5f, 5.0f, fvNotSet, fvNotSet);
    chaser.m_DesireCommonVars.tMiscTimer.SetSeconds(1.0f); // the loose-ball choice already made
    for (auto _ : state) {
        ScriptQuestionCache::s_pInstance->Clear();
        chaser.DesireInterceptBall(kStep);
        benchmark::DoNotOptimize(chaser.m_v3DesiredPosition);
    }
    g_pBall->m_pOwner = m.Carrier(); // as the state left it
    m.Carrier()->m_pBall = g_pBall;
}
BENCHMARK(DesireInterceptBall)->Unit(benchmark::kMicrosecond);

} // namespace
