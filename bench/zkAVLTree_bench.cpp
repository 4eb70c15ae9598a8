// Lookups by 32-bit name hash: the engine's balanced tree against std::map.
#include "engine/global/src/core/zkAVLTree.h"
#include "engine/global/src/core/zkString.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Hashes generated path names into keys, fills either tree with them outside the timed loop, then
// times one lookup per iteration. Both benchmarks use the same keys in the same order, so the
// results differ only by container.
std::vector<u32> MakeKeys(size_t n)
{
    std::vector<u32> keys;
    keys.reserve(n);
    for (size_t i = 0; i < n; ++i)
        keys.push_back(zkStringHash(("art/textures/item_" + std::to_string(i)).c_str()));
    return keys;
}

void BM_zkAVLTreeFind(benchmark::State& state)
{
    const std::vector<u32> keys = MakeKeys(static_cast<size_t>(state.range(0)));
    zkAVLTree<u32, void*> tree;
    for (u32 k : keys)
        tree.Add(k, nullptr);
    size_t i = 0;
    for (auto _ : state) {
        void** v = nullptr;
        benchmark::DoNotOptimize(tree.Find(keys[i], &v));
        // Steps through the keys in insertion order and wraps at the end, so each lookup is for a
        // key that was added, and the index update is timed equally on both sides.
        i = (i + 1) % keys.size();
    }
}

void BM_StdMapFind(benchmark::State& state)
{
    const std::vector<u32> keys = MakeKeys(static_cast<size_t>(state.range(0)));
    std::map<u32, void*> map;
    for (u32 k : keys)
        map.emplace(k, nullptr);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(keys[i]));
        i = (i + 1) % keys.size();
    }
}

} // namespace

BENCHMARK(BM_zkAVLTreeFind)->Arg(64)->Arg(1024)->Arg(16384);
BENCHMARK(BM_StdMapFind)->Arg(64)->Arg(1024)->Arg(16384);
