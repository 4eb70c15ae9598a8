// Movie frames decoded a second: a 640 x 448 frame of colour bars, caption and counter as the movie writer makes
// the intro's, decoded into the three planes. The player needs 60 a second.
#include "platform/thp/THP.h"
#include "tools/movie/MovieWriter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_THPVideoDecode640x448(benchmark::State& state)
{
    MovieDesc desc;
    desc.mfSeconds = 1;
    desc.mbBars = true;
    desc.mQuality = 75;
    const std::vector<u8> rgb = DrawMovieFrame(desc, nullptr, 0);
    const std::vector<u8> jpeg = EncodeJpeg(rgb.data(), desc.mWidth, desc.mHeight, desc.mQuality);
    std::vector<u8> y(desc.mWidth * desc.mHeight), u(y.size() / 4), v(y.size() / 4);
    std::vector<u8> work(THPVideoWorkSize(desc.mWidth));
    for (auto _ : state) {
        const s32 result = THPVideoDecode(jpeg.data(), u32(jpeg.size()), desc.mWidth, desc.mHeight, y.data(),
                                          u.data(), v.data(), work.data());
        benchmark::DoNotOptimize(result);
    }
    state.counters["frames_per_s"] = benchmark::Counter(f64(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_THPVideoDecode640x448);

} // namespace
