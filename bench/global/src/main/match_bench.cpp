// A whole four-minute match as the CI match plays it (headless, nothing drawn, no presentation, seed 1, the random
// pad on port 0 without start), in this process from start-up to the end of regulation: its wall time (and the
// part of it before play starts), how many times faster than real time it runs (the goal: 300, a match in under
// 0.8 s), and the shares of the match's logic (with the field hazards' part of it), the characters' updates,
// physics, the audio task (the sound kit's steps, the crowd, the script events and the tracks) and the rest of the
// frame loop. The same match again with both hazards forced in: the villain from 4 s on and 4 s after each attack,
// the home captain's chained biter thrown at 60 s.
#include "engine/global/src/core/zkConfig.h"
#include "global/src/ai/cGame.h"
#include "global/src/main/FixedUpdateTask.h"
#include "global/src/main/MainTasks.h"
#include "global/src/main/main.h"
#include "platform/card/CARD.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr float kMatchSeconds = 240.0f;
// Regulation at 60 frames a second with room to spare; a match that has not ended by then is a failure.
constexpr long kFrameLimit = 20000;

void RunWholeMatch(benchmark::State& state, bool hazardsForced)
{
    // The memory card goes to a folder of its own, never the user's.
    char cardDir[] = "/tmp/zk_match_bench_XXXXXX";
    if (mkdtemp(cardDir) == nullptr) {
        state.SkipWithError("no folder for the memory card");
        return;
    }
    double wall = 0.0;    // start-up, loading and the match
    double startup = 0.0; // until play starts
    FixedUpdateTask::StepCosts costs;
    double audio = 0.0;
    long frames = 0;
    for (auto _ : state) {
        VISetHeadless(true);
        DVDSetRoot(ZK_DISC_PATH);
        CARDSetSlotDir(0, cardDir);
        StartupOverrides overrides = {{"skipfe", "true"}, {"draw", "false"}, {"no_presentation", "true"},
                                      {"seed", "1"}, {"DisableComListener", "true"},
                                      {"Game Duration", std::to_string(kMatchSeconds)},
                                      {"enable_pad_monkey", "true"}, {"0_pad_monkey_0/button_start", "0"},
                                      {"0_pad_monkey_1/connected", "0"}, {"0_pad_monkey_2/connected", "0"},
                                      {"0_pad_monkey_3/connected", "0"}};
        if (hazardsForced)
            overrides.insert(overrides.end(), {{"vorgath_repeat", "true"}, {"test_snapjaw_time", "60"}});
        SetStartupOverrides(overrides);
        FixedUpdateTask::sStepCosts = {};
        AudioUpdateTask::sfSeconds = 0.0;
        const auto start = std::chrono::steady_clock::now();
        auto playStart = start;
        MainStart();
        bool playing = false;
        bool ended = false;
        for (frames = 0; frames < kFrameLimit && !ended; ++frames) {
            MainPass();
            const cGame::eGameState gameState = g_pGame != nullptr ? g_pGame->m_eGameState : cGame::GS_NONE;
            if (!playing && gameState == cGame::GS_GAMEPLAY) {
                playing = true;
                playStart = std::chrono::steady_clock::now();
            }
            ended = gameState == cGame::GS_END_GAME || gameState == cGame::GS_OVERTIME;
        }
        const auto end = std::chrono::steady_clock::now();
        wall = std::chrono::duration<double>(end - start).count();
        startup = std::chrono::duration<double>(playStart - start).count();
        costs = FixedUpdateTask::sStepCosts;
        audio = AudioUpdateTask::sfSeconds;
        ShutdownForTests();
        gxHostShutdown();
        Config::Global().Clear();
        if (!ended) {
            state.SkipWithError("the match did not reach the end of regulation");
            break;
        }
        state.SetIterationTime(wall);
    }
    std::error_code ignored;
    std::filesystem::remove_all(cardDir, ignored);
    const double rest = wall - costs.mfMatch - costs.mfCharacters - costs.mfPhysics - audio;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["startup_ms"] = 1000.0 * startup;
    state.counters["x_real_time"] = wall > 0.0 ? kMatchSeconds / wall : 0.0;
    state.counters["match_logic_pct"] = wall > 0.0 ? 100.0 * costs.mfMatch / wall : 0.0;
    state.counters["ai_pct"] = wall > 0.0 ? 100.0 * costs.mfAI / wall : 0.0; // within match logic
    state.counters["hazards_pct"] = wall > 0.0 ? 100.0 * costs.mfHazards / wall : 0.0; // within match logic
    state.counters["characters_pct"] = wall > 0.0 ? 100.0 * costs.mfCharacters / wall : 0.0;
    state.counters["physics_pct"] = wall > 0.0 ? 100.0 * costs.mfPhysics / wall : 0.0;
    state.counters["audio_pct"] = wall > 0.0 ? 100.0 * audio / wall : 0.0;
    state.counters["rest_pct"] = wall > 0.0 ? 100.0 * rest / wall : 0.0;
}

void BM_WholeMatch(benchmark::State& state)
{
    RunWholeMatch(state, false);
}

void BM_WholeMatchWithHazardsForced(benchmark::State& state)
{
    RunWholeMatch(state, true);
}

} // namespace

BENCHMARK(BM_WholeMatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WholeMatchWithHazardsForced)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
