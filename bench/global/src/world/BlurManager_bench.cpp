// Motion trails: twenty live trails of 30 pairs each, fed one step and drawn by the manager, one frame an
// iteration.
#include "bench/global/src/render/GameGraphics.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/world/BlurManager.h"

#include <benchmark/benchmark.h>

namespace {

// Creates and fills the trails before timing starts, so the loop measures appending a pair, the
// manager's update and the frame reset, then shuts the manager down before releasing the inventory
// level.
constexpr int kTrails = 20;
constexpr int kPairs = 30;

void BM_TwentyTrailsAFrame(benchmark::State& state)
{
    if (!StartGameGraphics()) {
        state.SkipWithError("no render memory");
        return;
    }
    cCameraManager::m_matView.SetIdentity(); // looking straight down
    BlurHandler* trails[kTrails];
    for (int t = 0; t < kTrails; ++t) {
        trails[t] = BlurManager::GetNewHandler("global/shotstreak", 0.2f, kPairs + 1, t % 2 == 0);
        for (int k = 0; k < kPairs; ++k)
            trails[t]->AddViewOrientedPoint({{{0.1f * static_cast<float>(k), static_cast<float>(t), 0.2f}}},
                                            {{{5.0f, 0.0f, 0.0f}}});
    }
    // The fill above ends at x = 2.9; each iteration adds 0.1 before use, so the first timed pair
    // lands at 3.1, ahead of the trail.
    float x = 0.1f * kPairs;
    for (auto _ : state) {
        x += 0.1f;
        for (BlurHandler* h : trails)
            h->AddViewOrientedPoint({{{x, 0.0f, 0.2f}}}, {{{5.0f, 0.0f, 0.0f}}});
        BlurManager::Update(1.0f / 60.0f);
        benchmark::ClobberMemory();
        gl_ViewReset();
        glplatFrameAllocNextFrame();
    }
    // Items are trails, 20 an iteration, so the reported rate is trails per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTrails);
    BlurManager::Shutdown();
    glInventory->ReleaseLevel(0);
    glViewCompact();
}

} // namespace

BENCHMARK(BM_TwentyTrailsAFrame)->Unit(benchmark::kMicrosecond);
