// A whole four-minute match as the CI match plays it (headless, nothing drawn, no presentation, seed 1, the random pad
// on port 0 without start), from start-up to the end of regulation: its wall time (and the part of it before play
// starts), how many times faster than real time it runs (the goal: a match in 1.3 s or less, 185 times), and the shares
// of the match's logic (with the field hazards' part of it), the characters' updates, physics, the audio task (the
// sound kit's steps, the crowd, the script events and the tracks), the render task by part and every frame task's
// wall time. The same match again with both hazards forced in: the villain from 4 s on and 4 s after each attack, the
// home captain's chained biter thrown at 60 s. The first match again with the poses built on 1, 2 and 4 threads, each
// with its match digest. Each match runs in a child process of its own, started as a fresh program starts: a second
// whole match in one process finds the first one's audio streams still queued for deletion over a file system
// started again.
#include "tools/files/RunApart.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "global/src/ai/cGame.h"
#include "global/src/main/FixedUpdateTask.h"
#include "global/src/main/GameRenderTask.h"
#include "global/src/main/MainTasks.h"
#include "global/src/main/main.h"
#include "platform/card/CARD.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr float kMatchSeconds = 240.0f;
// Regulation at 60 frames a second with room to spare; a match that has not ended by then is a failure.
constexpr long kFrameLimit = 20000;

// One frame task's name and wall time.
struct TaskTime {
    char mName[32] = {};
    double mfSeconds = 0.0;
};
constexpr int kMaxTasks = 32;

// What one match measured.
struct MatchFigures {
    double mfWall = 0.0;    // start-up, loading and the match
    double mfStartup = 0.0; // until play starts
    MatchClock::StepCosts mCosts;
    double mfAudio = 0.0;
    double mfRender = 0.0;
    GameRenderTask::Parts mRenderParts;
    TaskTime mTasks[kMaxTasks];
    int mnTasks = 0;
    long mnFrames = 0;
    bool mbEnded = false;
    int mnPoseThreads = 0;
    u32 muMatchDigest = 0;
    u32 muDigestSteps = 0;
};

// `poseThreads` 0 leaves the pose threads at their default.
MatchFigures PlayMatch(bool hazardsForced, int poseThreads, const char* cardDir)
{
    MatchFigures m;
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
    if (poseThreads > 0)
        overrides.push_back({"pose_workers", std::to_string(poseThreads)});
    SetStartupOverrides(overrides);
    MatchClock::sStepCosts = {};
    AudioUpdateTask::sfSeconds = 0.0;
    GameRenderTask::sfSeconds = 0.0;
    GameRenderTask::sParts = {};
    const auto start = std::chrono::steady_clock::now();
    auto playStart = start;
    MainStart();
    bool playing = false;
    for (m.mnFrames = 0; m.mnFrames < kFrameLimit && !m.mbEnded; ++m.mnFrames) {
        MainPass();
        const cGame::eGameState gameState = g_pGame != nullptr ? g_pGame->m_eGameState : cGame::GS_NONE;
        if (!playing && gameState == cGame::GS_GAMEPLAY) {
            playing = true;
            playStart = std::chrono::steady_clock::now();
        }
        m.mbEnded = gameState == cGame::GS_END_GAME || gameState == cGame::GS_OVERTIME;
    }
    const auto end = std::chrono::steady_clock::now();
    m.mfWall = std::chrono::duration<double>(end - start).count();
    m.mfStartup = std::chrono::duration<double>(playStart - start).count();
    m.mCosts = MatchClock::sStepCosts;
    m.mfAudio = AudioUpdateTask::sfSeconds;
    m.mfRender = GameRenderTask::sfSeconds;
    m.mRenderParts = GameRenderTask::sParts;
    // Every frame task's time, in the order the frame runs them.
    if (const zkTaskManager* tasks = zkTaskManager::m_pInstance; tasks != nullptr && tasks->m_lTaskList != nullptr) {
        const zkTask* task = zkDLRingGetStart(tasks->m_lTaskList);
        for (; m.mnTasks < kMaxTasks; task = task->next) {
            TaskTime& t = m.mTasks[m.mnTasks++];
            std::snprintf(t.mName, sizeof(t.mName), "%s", const_cast<zkTask*>(task)->GetName());
            t.mfSeconds = task->mfRunSeconds;
            if (task == tasks->m_lTaskList)
                break;
        }
    }
    m.mnPoseThreads = FixedUpdateTask::GetPoseThreadCount();
    m.muMatchDigest = FixedUpdateTask::sMatchDigest.GetChecksum();
    m.muDigestSteps = FixedUpdateTask::suDigestSteps;
    ShutdownForTests();
    gxHostShutdown();
    Config::Global().Clear();
    return m;
}

// The match played in a child process; false when the child failed to report.
bool PlayMatchApart(bool hazardsForced, int poseThreads, const char* cardDir, MatchFigures* out)
{
    return RunApart([&] { return PlayMatch(hazardsForced, poseThreads, cardDir); }, out);
}

void RunWholeMatch(benchmark::State& state, bool hazardsForced, int poseThreads)
{
    // The memory card goes to a folder of its own, never the user's.
    char cardDir[] = "/tmp/zk_match_bench_XXXXXX";
    if (mkdtemp(cardDir) == nullptr) {
        state.SkipWithError("no folder for the memory card");
        return;
    }
    MatchFigures m;
    for (auto _ : state) {
        if (!PlayMatchApart(hazardsForced, poseThreads, cardDir, &m)) {
            state.SkipWithError("the match's process failed");
            break;
        }
        if (!m.mbEnded) {
            state.SkipWithError("the match did not reach the end of regulation");
            break;
        }
        state.SetIterationTime(m.mfWall);
    }
    std::error_code ignored;
    std::filesystem::remove_all(cardDir, ignored);
    const double wall = m.mfWall;
    const MatchClock::StepCosts& costs = m.mCosts;
    const double rest = wall - costs.mfMatch - costs.mfCharacters - costs.mfPhysics - m.mfAudio;
    const auto share = [wall](double seconds) { return wall > 0.0 ? 100.0 * seconds / wall : 0.0; };
    const auto ms = [](double seconds) { return 1000.0 * seconds; };
    const PhysicsUpdateCosts& physics = costs.mPhysicsParts;
    state.counters["frames"] = static_cast<double>(m.mnFrames);
    state.counters["startup_ms"] = 1000.0 * m.mfStartup;
    state.counters["x_real_time"] = wall > 0.0 ? kMatchSeconds / wall : 0.0;
    state.counters["match_logic_pct"] = share(costs.mfMatch);
    state.counters["ai_pct"] = share(costs.mfAI);           // within match logic
    state.counters["hazards_pct"] = share(costs.mfHazards); // within match logic
    state.counters["characters_pct"] = share(costs.mfCharacters);
    state.counters["physics_pct"] = share(costs.mfPhysics);
    state.counters["audio_pct"] = share(m.mfAudio);
    state.counters["rest_pct"] = share(rest);
    // The critical path in milliseconds, all on the main thread but the poses: the rigid-body library (its
    // collision pass with the near callbacks, its step), the glue around it (the physics objects' updates, the
    // ball's and the nets'), the AI, the rest of the match logic (with the field hazards), the poses (built on
    // the pose threads at once: their wall time), the characters' serial part, the audio task and the rest of the
    // frame loop: the render task (draws discarded: the cameras, indicators and snapshot the simulation reads, and
    // the draw-only parts) and what is left.
    state.counters["ode_collide_ms"] = ms(physics.mfCollide);
    state.counters["ode_step_ms"] = ms(physics.mfSolve);
    state.counters["physics_glue_ms"] = ms(costs.mfPhysics - physics.mfCollide - physics.mfSolve);
    state.counters["ai_ms"] = ms(costs.mfAI);
    state.counters["match_other_ms"] = ms(costs.mfMatch - costs.mfAI);
    state.counters["posing_parallel_ms"] = ms(costs.mfPosing);
    state.counters["characters_serial_ms"] = ms(costs.mfCharacters - costs.mfPosing);
    state.counters["audio_ms"] = ms(m.mfAudio);
    state.counters["render_task_ms"] = ms(m.mfRender);
    state.counters["frame_rest_ms"] = ms(rest - m.mfRender);
    // The render task by part: what the next frames read from it (the frame lock and the presentation's cameras;
    // the inventory, indicators, darkening and meter), what only fills the frame's render lists (constants,
    // stadium extras, the stadium, the screen passes) and the render snapshot's blend and draw.
    const GameRenderTask::Parts& render = m.mRenderParts;
    state.counters["render_presentation_ms"] = ms(render.mfPresentation);
    state.counters["render_inventory_ms"] = ms(render.mfInventory);
    state.counters["render_snapshot_ms"] = ms(render.mfSnapshot);
    state.counters["render_draw_only_ms"] =
        ms(render.mfConstants + render.mfExtras + render.mfWorld + render.mfScreen);
    state.counters["render_extras_ms"] = ms(render.mfExtras);
    state.counters["render_stadium_ms"] = ms(render.mfWorld);
    // Each frame task's wall time (the match's own tasks among them), by name.
    for (int i = 0; i < m.mnTasks; ++i) {
        std::string name = std::string("task_") + m.mTasks[i].mName + "_ms";
        for (char& c : name)
            if (c == ' ')
                c = '_';
        state.counters[name] = ms(m.mTasks[i].mfSeconds);
    }
    state.counters["pose_threads"] = m.mnPoseThreads;
    // The match itself, to compare across thread counts: the same digest over the same steps.
    state.counters["match_digest"] = m.muMatchDigest;
    state.counters["digest_steps"] = m.muDigestSteps;
}

void BM_WholeMatch(benchmark::State& state)
{
    RunWholeMatch(state, false, 0);
}

void BM_WholeMatchWithHazardsForced(benchmark::State& state)
{
    RunWholeMatch(state, true, 0);
}

// The same match with the poses built on 1, 2 and 4 threads.
void BM_WholeMatchPoseThreads(benchmark::State& state)
{
    RunWholeMatch(state, false, static_cast<int>(state.range(0)));
}

} // namespace

BENCHMARK(BM_WholeMatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WholeMatchWithHazardsForced)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WholeMatchPoseThreads)->Arg(1)->Arg(2)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(1);
