// Drawn frames on the OpenGL executor as a player without a GPU gets them (headless: Mesa's software renderer
// through EGL): a seeded match straight from start-up (`skipfe`) and the front end, played in a child process
// each, as `soccer headless=true` plays them. After a warm-up, a few hundred frames are timed drawn and again
// with draw=false (every task, nothing drawn); the benchmark's time is a drawn frame, and it reports a frame with
// draw=false, what drawing adds, and per drawn frame the framebuffer binds, changes of a framebuffer's attachments,
// full-target passes, texture decodes (and their bytes: texels handed to OpenGL), textures found unchanged after
// an invalidation, draw calls, shaded pixels and pixels that passed the depth test. It reports and asserts
// nothing: the disc's content changes what a frame holds.
#include "tools/files/RunApart.h"
#include "engine/global/src/core/zkConfig.h"
#include "global/src/ai/cGame.h"
#include "global/src/main/main.h"
#include "platform/card/CARD.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace {

constexpr long kTimedFrames = 300;
// The front end is timed from this frame on, when its first screen is up.
constexpr long kFrontEndWarmUp = 120;
// A match is timed from this many frames after play starts, when the kick-off's camera has settled.
constexpr long kMatchWarmUp = 60;
// A match whose play has not started by then is a failure.
constexpr long kMatchStartLimit = 3000;

struct FrameFigures {
    double mfSeconds = 0.0;  // the timed frames' wall time
    gxHostStats mStats;      // what they cost the executor (zero with draw=false)
    bool mbOk = false;
};

FrameFigures PlayFrames(bool match, bool draw, const char* cardDir)
{
    FrameFigures f;
    VISetHeadless(true);
    DVDSetRoot(ZK_DISC_PATH);
    CARDSetSlotDir(0, cardDir);
    StartupOverrides overrides = {{"seed", "1"}, {"DisableComListener", "true"}, {"draw", draw ? "true" : "false"}};
    if (match)
        overrides.push_back({"skipfe", "true"});
    SetStartupOverrides(overrides);
    MainStart();
    for (long frame = 0; match && (g_pGame == nullptr || g_pGame->m_eGameState != cGame::GS_GAMEPLAY); ++frame) {
        if (frame == kMatchStartLimit)
            return f;  // play never started
        MainPass();
    }
    for (long frame = 0; frame < (match ? kMatchWarmUp : kFrontEndWarmUp); ++frame)
        MainPass();
    gxHostCountShadedPixels(true);
    MainPass();  // the first counted frame's count arrives a frame late
    const gxHostStats before = gxHostGetStats();
    const auto start = std::chrono::steady_clock::now();
    for (long frame = 0; frame < kTimedFrames; ++frame)
        MainPass();
    f.mfSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    MainPass();
    const gxHostStats after = gxHostGetStats();
    f.mStats = after;
    f.mStats.m_targetBinds -= before.m_targetBinds;
    f.mStats.m_attachments -= before.m_attachments;
    f.mStats.m_passes -= before.m_passes;
    f.mStats.m_textureDecodes -= before.m_textureDecodes;
    f.mStats.m_textureBytes -= before.m_textureBytes;
    f.mStats.m_textureChecks -= before.m_textureChecks;
    f.mStats.m_drawCalls -= before.m_drawCalls;
    f.mStats.m_shadedPixels -= before.m_shadedPixels;
    f.mStats.m_writtenPixels -= before.m_writtenPixels;
    f.mbOk = true;
    return f;
}

// The frames played in a child process; false when it failed to report or play never started.
bool PlayFramesApart(bool match, bool draw, const char* cardDir, FrameFigures* out)
{
    return RunApart([&] { return PlayFrames(match, draw, cardDir); }, out) && out->mbOk;
}

void MeasureDrawnFrames(benchmark::State& state, bool match)
{
    // The memory card goes to a folder of its own, never the user's.
    char cardDir[] = "/tmp/zk_drawn_bench_XXXXXX";
    if (mkdtemp(cardDir) == nullptr) {
        state.SkipWithError("no folder for the memory card");
        return;
    }
    FrameFigures drawn, undrawn;
    for (auto _ : state) {
        if (!PlayFramesApart(match, true, cardDir, &drawn) || !PlayFramesApart(match, false, cardDir, &undrawn)) {
            state.SkipWithError("the game's process failed");
            break;
        }
        state.SetIterationTime(drawn.mfSeconds / kTimedFrames);
    }
    std::error_code ignored;
    std::filesystem::remove_all(cardDir, ignored);
    const auto perFrame = [](u64 n) { return static_cast<double>(n) / kTimedFrames; };
    const gxHostStats& s = drawn.mStats;
    state.counters["undrawn_ms"] = 1000.0 * undrawn.mfSeconds / kTimedFrames;
    state.counters["drawing_ms"] = 1000.0 * (drawn.mfSeconds - undrawn.mfSeconds) / kTimedFrames;
    state.counters["binds"] = perFrame(s.m_targetBinds);
    state.counters["attachments"] = perFrame(s.m_attachments);
    state.counters["passes"] = perFrame(s.m_passes);
    state.counters["tex_uploads"] = perFrame(s.m_textureDecodes);
    state.counters["tex_upload_KB"] = perFrame(s.m_textureBytes) / 1024.0;
    state.counters["tex_unchanged"] = perFrame(s.m_textureChecks);
    state.counters["draws"] = perFrame(s.m_drawCalls);
    state.counters["shaded_px"] = perFrame(s.m_shadedPixels);
    state.counters["written_px"] = perFrame(s.m_writtenPixels);
}

void BM_DrawnMatchFrame(benchmark::State& state)
{
    MeasureDrawnFrames(state, true);
}

void BM_DrawnFrontEndFrame(benchmark::State& state)
{
    MeasureDrawnFrames(state, false);
}

} // namespace

// Each repetition one fresh pair of runs; the machine's load shows in the spread, the median is the figure.
BENCHMARK(BM_DrawnMatchFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_DrawnFrontEndFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
