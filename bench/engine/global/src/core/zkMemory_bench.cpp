// zkMalloc/zkFree and a slot pool against the C heap's malloc/free on a game-like mix of block sizes.
// Compare each zk* result with its C-heap twin of the same arguments; the ratio is what to watch.
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkSlotPool.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

// glibc moves its trim and mmap thresholds as blocks come and go, so the C heap's figures would depend on what
// ran before. Fixed thresholds (which also stop the moving) make every run comparable.
const bool s_heapPinned = [] {
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    return true;
}();

// Mostly small records and strings, some mid-size buffers, a few large loads; a quarter from the top.
struct Request {
    u32 size;
    bool atEnd;
};

std::vector<Request> MakeMix(size_t count)
{
    std::mt19937 rng(1234);
    std::vector<Request> mix(count);
    for (Request& r : mix) {
        const u32 kind = rng() % 100;
        if (kind < 70)
            r.size = 8 + rng() % 120;
        else if (kind < 95)
            r.size = 128 + rng() % 2048;
        else
            r.size = 4096 + rng() % 60000;
        r.atEnd = rng() % 4 == 0;
    }
    return mix;
}

// A window of live blocks: each step frees the oldest and allocates the next, so the heap holds `live` blocks
// of mixed lifetimes and the free ring stays fragmented.
template <typename Alloc, typename Free>
void RunMix(benchmark::State& state, Alloc alloc, Free release)
{
    const size_t live = static_cast<size_t>(state.range(0));
    const std::vector<Request> mix = MakeMix(4096);
    std::vector<void*> window(live, nullptr);
    size_t next = 0;
    for (auto _ : state) {
        const size_t slot = next % live;
        release(window[slot]);
        const Request& r = mix[next % mix.size()];
        window[slot] = alloc(r);
        benchmark::DoNotOptimize(window[slot]);
        ++next;
    }
    for (void* p : window)
        release(p);
    state.SetItemsProcessed(state.iterations());
}

void BM_zkMalloc_GameMix(benchmark::State& state)
{
    zkInitMemory(); // building the heaps (filling the arena) is start-up cost, not allocation cost
    RunMix(state, [](const Request& r) { return zkMalloc(r.size, 8, r.atEnd); }, [](void* p) { zkFree(p); });
}

void BM_malloc_GameMix(benchmark::State& state)
{
    RunMix(state, [](const Request& r) { return std::malloc(r.size); }, [](void* p) { std::free(p); });
}

struct PooledObject {
    u8 bytes[116];
};

// Objects made and destroyed often (power-ups, pose nodes, script actions) at a steady population.
void BM_SlotPool_Object(benchmark::State& state)
{
    SlotPool<PooledObject> pool(16, 16);
    const size_t live = static_cast<size_t>(state.range(0));
    std::vector<void*> window(live, nullptr);
    size_t next = 0;
    for (auto _ : state) {
        const size_t slot = next % live;
        if (window[slot] != nullptr)
            pool.Free(window[slot]);
        window[slot] = pool.Allocate();
        benchmark::DoNotOptimize(window[slot]);
        ++next;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_malloc_Object(benchmark::State& state)
{
    const size_t live = static_cast<size_t>(state.range(0));
    std::vector<void*> window(live, nullptr);
    size_t next = 0;
    for (auto _ : state) {
        const size_t slot = next % live;
        std::free(window[slot]);
        window[slot] = std::malloc(sizeof(PooledObject));
        benchmark::DoNotOptimize(window[slot]);
        ++next;
    }
    for (void* p : window)
        std::free(p);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_zkMalloc_GameMix)->Arg(64)->Arg(1024);
BENCHMARK(BM_malloc_GameMix)->Arg(64)->Arg(1024);
BENCHMARK(BM_SlotPool_Object)->Arg(64)->Arg(1024);
BENCHMARK(BM_malloc_Object)->Arg(64)->Arg(1024);
