// The front-end library's costs on the largest test package (200 animated instances on one slide): loading the
// package (checks and native records, from memory) and one frame's update of its presentation.
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/fe/FEPackageLoader.h"
#include "engine/global/src/fe/FEPresentation.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<u8> ReadGrid()
{
    std::ifstream in(ZK_DISC_PATH "/art/fe/fe_test_grid.fen", std::ios::binary);
    return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_FEPackageLoadLargest(benchmark::State& state)
{
    const std::vector<u8> file = ReadGrid();
    char why[160];
    for (auto _ : state) {
        FEPackage* package = FEDecodePackage(file.data(), static_cast<u32>(file.size()), why, sizeof(why));
        if (package == nullptr) {
            state.SkipWithError(why);
            return;
        }
        benchmark::DoNotOptimize(package);
        zkFree(package);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_FEPackageLoadLargest);

void BM_FEPresentationUpdate200Instances(benchmark::State& state)
{
    const std::vector<u8> file = ReadGrid();
    char why[160];
    FEPackage* package = FEDecodePackage(file.data(), static_cast<u32>(file.size()), why, sizeof(why));
    if (package == nullptr) {
        state.SkipWithError(why);
        return;
    }
    for (auto _ : state) {
        package->Update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    zkFree(package);
}
BENCHMARK(BM_FEPresentationUpdate200Instances);

} // namespace
