// The whole game as a user runs it, headless on the default disc: start-up (exec until the program has shown its
// first frame and exited; five repetitions of five runs, so the report's median and deviation show the noise; the
// goal with draw=false: 25 ms or less on an idle machine), its peak resident memory, and the cost of a headless frame with and without drawing,
// in the front end and in a match (the difference of a long and a short run, so start-up cancels out).
// ZK_BENCH_BASELINE_SOCCER=PATH (another build's soccer, e.g. before a change) adds BM_SoccerStartupBaseline, its
// start-up measured the same way in the same run.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct RunResult {
    double seconds = 0.0;
    long peakKb = 0;
};

// Runs `program` headless for `frames` frames, straight into a match with `match`; stops the benchmark when it
// fails.
RunResult RunSoccer(benchmark::State& state, const char* program, long frames, bool draw, bool match = false)
{
    std::vector<std::string> args = {program, "--disc", ZK_DISC_PATH, "headless=true", "DisableComListener=true",
                                     "frames=" + std::to_string(frames), draw ? "draw=true" : "draw=false"};
    if (match)
        args.insert(args.end(), {"skipfe=true", "seed=1"});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    RunResult r;
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("the game did not run cleanly");
        return r;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.peakKb = usage.ru_maxrss;
    return r;
}

void MeasureStartup(benchmark::State& state, const char* program)
{
    long peak = 0;
    for (auto _ : state) {
        const RunResult r = RunSoccer(state, program, 1, state.range(0) != 0);
        state.SetIterationTime(r.seconds);
        peak = r.peakKb;
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
}

// Arg 1: with the OpenGL executor (Mesa's software renderer when headless); 0: draw=false.
void BM_SoccerStartup(benchmark::State& state)
{
    MeasureStartup(state, ZK_SOCCER_PATH);
}

// Arg as for BM_SoccerStartup. The long run is long enough to stand out from the start-up's jitter.
void BM_SoccerHeadlessFrame(benchmark::State& state)
{
    const bool draw = state.range(0) != 0;
    const long kShort = 10, kLong = draw ? 1010 : 40010;
    for (auto _ : state) {
        const RunResult shortRun = RunSoccer(state, ZK_SOCCER_PATH, kShort, draw);
        const RunResult longRun = RunSoccer(state, ZK_SOCCER_PATH, kLong, draw);
        state.SetIterationTime((longRun.seconds - shortRun.seconds) / (kLong - kShort));
    }
}

// Arg as for BM_SoccerStartup: a frame of a match (`skipfe`), 600 frames against 10.
void BM_MatchHeadlessFrame(benchmark::State& state)
{
    const bool draw = state.range(0) != 0;
    const long kShort = 10, kLong = 610;
    for (auto _ : state) {
        const RunResult shortRun = RunSoccer(state, ZK_SOCCER_PATH, kShort, draw, true);
        const RunResult longRun = RunSoccer(state, ZK_SOCCER_PATH, kLong, draw, true);
        state.SetIterationTime((longRun.seconds - shortRun.seconds) / (kLong - kShort));
    }
}

} // namespace

BENCHMARK(BM_SoccerStartup)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(5);
// Registered before main, like the others, when a baseline is given.
[[maybe_unused]] const bool s_baselineRegistered = [] {
    static const char* const baseline = std::getenv("ZK_BENCH_BASELINE_SOCCER");
    if (baseline != nullptr)
        benchmark::RegisterBenchmark("BM_SoccerStartupBaseline",
                                     [](benchmark::State& state) { MeasureStartup(state, baseline); })
            ->Arg(0)
            ->Arg(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5)
            ->Repetitions(5);
    return true;
}();
BENCHMARK(BM_SoccerHeadlessFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);
BENCHMARK(BM_MatchHeadlessFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);
