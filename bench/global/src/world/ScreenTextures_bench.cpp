// The stadium's streamed textures on the default disc's bundles: one crowd mood's images unpacked into the shared
// crowd texture, and one big-screen clip's sixteen frames refilled (items: frames).
#include "bench/global/src/render/GameGraphics.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "global/src/world/CrowdManager.h"
#include "global/src/world/Jumbotron.h"
#include "platform/dvd/DVD.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The whole file of the default disc, or null.
void* LoadDiscFile(const char* path, u32* size)
{
    DVDSetRoot(ZK_DISC_PATH);
    zkInitFileSystem();
    return zkLoadEntireFile(path, size, 32, AllocateStart);
}

void BM_CrowdUnpack(benchmark::State& state)
{
    if (!StartGameGraphics()) {
        state.SkipWithError("no render memory");
        return;
    }
    CrowdManager::Initialize();
    u32 size = 0;
    void* block = LoadDiscFile("art/crowd/happy.glt", &size);
    if (block == nullptr || !CrowdManager::UnpackImages(block, size)) {
        state.SkipWithError("the default disc's crowd images did not unpack");
        zkFree(block);
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CrowdManager::UnpackImages(block, size));
    zkFree(block);
}
BENCHMARK(BM_CrowdUnpack);

void BM_JumbotronClipRefill(benchmark::State& state)
{
    if (!StartGameGraphics()) {
        state.SkipWithError("no render memory");
        return;
    }
    Jumbotron::Initialize();
    std::snprintf(Jumbotron::instance.m_szPrefix, sizeof Jumbotron::instance.m_szPrefix, "goal");
    u32 size = 0;
    void* block = LoadDiscFile("art/jumbotron/goal.glt", &size);
    if (block == nullptr || !Jumbotron::instance.UnpackClip(block, size)) {
        state.SkipWithError("the default disc's goal clip did not unpack");
        zkFree(block);
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Jumbotron::instance.UnpackClip(block, size));
    state.SetItemsProcessed(state.iterations() * Jumbotron::kMaxFrames);
    zkFree(block);
}
BENCHMARK(BM_JumbotronClipRefill);

} // namespace
