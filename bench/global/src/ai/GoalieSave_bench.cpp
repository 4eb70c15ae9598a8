// The save library: building it (once per match, at the first goalkeeper's construction) and the search of one
// save set-up (once per shot: the point's cell, then the cells around it), over the synthetic save clips.
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GoalieSave.h"
#include "global/src/ai/cField.h"
#include "tests/global/src/ai/GoalieTestClips.h"

#include <benchmark/benchmark.h>

namespace {

GoalieTweaks& DefaultTweaks()
{
    static GoalieTweaks tweaks("bench.ini");
    for (const TweakKey<GoalieTweaks>& k : GoalieTweaks::Keys())
        StoreTweak(k.field(tweaks), k.info.type, k.info.def);
    return tweaks;
}

void GoalieSaveInitData(benchmark::State& state)
{
    cNet::m_fNetWidth = 3.0f;
    cNet::m_fNetHeight = 1.8f;
    const GoalieTest::FakeClips clips;
    const GoalieTweaks& tweaks = DefaultTweaks();
    for (auto _ : state) {
        GoalieSave::InitData(clips, tweaks);
        GoalieSave::ClearData();
    }
}
BENCHMARK(GoalieSaveInitData)->Unit(benchmark::kMicrosecond);

// A shot's plan: the search from the crouch, and when that finds nothing the failing save with the near search.
void GoalieSaveSetupSearch(benchmark::State& state)
{
    cNet::m_fNetWidth = 3.0f;
    cNet::m_fNetHeight = 1.8f;
    const GoalieTest::FakeClips clips;
    GoalieSave::InitData(clips, DefaultTweaks());
    const zkVector3 points[4] = {GoalieTest::V(0.5f, 0.2f, 1.1f), GoalieTest::V(0.5f, -1.2f, 0.4f),
                                 GoalieTest::V(0.5f, 1.5f, 1.8f), GoalieTest::V(0.5f, 0.0f, 0.2f)};
    int i = 0;
    for (auto _ : state) {
        SaveBlendInfo blend;
        const zkVector3& p = points[i++ & 3];
        SaveData* s = GoalieSave::FindBestSave(blend, p, 0.45f, false, 0xFFFF, false);
        if (s == nullptr)
            s = GoalieSave::FindBestSave(blend, p, 5.0f, true, 0xFFFC, false);
        benchmark::DoNotOptimize(s);
    }
    GoalieSave::ClearData();
}
BENCHMARK(GoalieSaveSetupSearch)->Unit(benchmark::kMicrosecond);

} // namespace
