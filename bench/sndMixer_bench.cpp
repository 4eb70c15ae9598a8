// Voices mixed per millisecond by the sound mixer (OpenAL Soft's loopback device, stereo, 32 kHz): every voice
// plays a looping ADPCM-decoded tone, panned across the field, half of them through a reverb send. The counters
// give voice-blocks mixed per millisecond of CPU and the number of such voices that would run in real time
// (both are rates the library prints with a "/s" suffix; read them in the units named).
#include "platform/snd/snd.h"
#include "platform/snd/sndHost.h"
#include "tools/snd/SndBankWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

void BM_sndMixVoices(benchmark::State& state)
{
    const u32 voices = static_cast<u32>(state.range(0));
    std::vector<s16> tone(1024);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<s16>(12000 * std::sin(2 * M_PI * 1000 * i / 32000));
    SndBankWriter w;
    w.AddSample(1, SND_SAMPLE_ADPCM, 32000, tone, 0, 1022);
    w.AddEffect({1, 1, 127, 64, 0, 1, 2});
    w.AddGroup(1, {1});
    const SndBankFiles bank = w.Build();
    const auto file = [](const std::vector<u8>& b) { return SND_BANK_FILE{b.data(), u32(b.size())}; };

    sndHostDesc desc;
    desc.mOutput = sndHostOutput::Mixer;
    if (!sndHostStartup(desc) || sndInit(64, 0, 64, 1, SND_FLAGS_SURROUND, 0x400000) != 0 ||
        !sndPushGroup(file(bank.mProj), 1, file(bank.mSamp), file(bank.mSdir), file(bank.mPool))) {
        state.SkipWithError("the mixer does not start");
        sndHostShutdown();
        return;
    }
    SND_AUX_REVERBSTD reverb;
    sndAuxCallbackPrepareReverbSTD(&reverb);
    sndSetAuxProcessingCallbacks(0, sndAuxCallbackReverbSTD, &reverb, 0xFF, 0, nullptr, nullptr, 0xFF, 0);
    for (u32 i = 0; i < voices; ++i) {
        const SND_PARAMETER send[] = {{SND_CTRL_SEND_A, 64}};
        const SND_PARAMETER_INFO info{i % 2, send};
        sndFXStartParaInfo(1, 100, static_cast<u8>(i * 127 / 63), 0, &info);
    }
    constexpr u32 kBlocks = 20;
    std::vector<f32> out(size_t(kBlocks) * SND_BLOCK_FRAMES * 2);
    for (auto _ : state) {
        sndHostRender(out.data(), kBlocks);
        benchmark::DoNotOptimize(out.data());
    }
    const f64 voiceBlocks = f64(state.iterations()) * kBlocks * voices;
    // Rates are per second; a block is 5 ms of sound.
    state.counters["voice_blocks_per_ms"] = benchmark::Counter(voiceBlocks / 1000.0, benchmark::Counter::kIsRate);
    state.counters["realtime_voices"] =
        benchmark::Counter(voiceBlocks * SND_BLOCK_FRAMES / SND_MIX_RATE, benchmark::Counter::kIsRate);
    sndHostShutdown();
}
BENCHMARK(BM_sndMixVoices)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace
