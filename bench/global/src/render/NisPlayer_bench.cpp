// The cut-scene player on the default disc: choosing, reading (the whole file through the request queue), binding
// and starting the high goal celebration (reported per scene), and one frame's Update of the playing looping cup
// scene (camera, character clips and triggers; reported per frame).
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/main/main.h"
#include "global/src/render/Nis.h"
#include "global/src/render/RenderSnapshot.h"
#include "global/src/render/ReplayManager.h"
#include "platform/dvd/DVD.h"

#include <benchmark/benchmark.h>

namespace {

// Loads, reads and plays `name`; false when the scene did not start.
bool Start(NisPlayer& player, const char* name)
{
    player.Load(name, NIS_TARGET_NONE, NIS_NO_STADIUM_OFFSET);
    player.Update(0.0f);
    for (int i = 0; i < 64 && player.Queued(0) != nullptr; ++i)
        zkServiceFileSystem();
    return player.Play() && player.Playing(0) != nullptr;
}

struct DefaultDisc {
    DefaultDisc()
    {
        DVDSetRoot(ZK_DISC_PATH);
        zkInitFileSystem();
        zkTaskManager::Startup(GAMESTATE_CUTSCENE);
    }
    ~DefaultDisc()
    {
        cCameraManager::Shutdown();
        zkTaskManager::Shutdown();
        DVDSetRoot("data");
        zkInitFileSystem();
    }
};

void BM_NisLoadAndStartDefaultScene(benchmark::State& state)
{
    DefaultDisc disc;
    {
        NisPlayer player;
        for (auto _ : state) {
            if (!Start(player, "goal_high_01")) {
                state.SkipWithError("the default disc's scene did not start");
                break;
            }
            player.Reset();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_NisUpdatePlayingScene(benchmark::State& state)
{
    DefaultDisc disc;
    RenderSnapshot drawn;
    ReplayManager::Instance()->mRender = drawn.GetMutable();
    {
        NisPlayer player;
        if (!Start(player, "cup_trophy_01")) {
            state.SkipWithError("the default disc's scene did not start");
        } else {
            for (auto _ : state) {
                player.Update(1.0f / 60.0f);
                benchmark::ClobberMemory();
            }
        }
        player.Reset();
    }
    ReplayManager::Instance()->mRender = nullptr;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

} // namespace

BENCHMARK(BM_NisLoadAndStartDefaultScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NisUpdatePlayingScene)->Unit(benchmark::kMicrosecond);
