// Two stereo music streams of the default disc on stream tracks, and the crowd with its chant and heckle streams,
// rendered by the offline mixer. One iteration is one second of audio: 200 kit blocks, 60 frames of the tracks,
// the crowd and the disc. The counter gives seconds of audio per second.
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/audio/TrackManager.h"
#include "platform/dvd/DVD.h"
#include "platform/snd/sndHost.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

f32 s_benchClock = 0.0f;

// The disc, the mixer, the audio layer and the rings, once: Google Benchmark calls a benchmark more than once, and
// the file system is not started twice while it serves.
bool StartOnce()
{
    static const bool started = [] {
        DVDSetRoot(ZK_DISC_PATH);
        zkInitMemory();
        zkInitFileSystem();
        sndHostDesc desc;
        desc.mOutput = sndHostOutput::Mixer;
        if (!sndHostStartup(desc) || !Audio::Initialize(false))
            return false;
        Audio::LoadWorldSFX();
        Audio::InitStreaming();
        PlatAudio::ConfigureStreamBuffers(7);
        CrowdMood::ReadConfig();
        return true;
    }();
    return started;
}

void BM_TwoStereoStreamsAndTheCrowd(benchmark::State& state)
{
    if (!StartOnce()) {
        state.SkipWithError("the mixer does not start");
        return;
    }
    CrowdMood::SetGameClock([] { return s_benchClock; });
    CrowdMood::Init();
    CrowdMood::SetCrowdVolume(127, 0);
    CrowdMood::AdjustMood(CM_Positive, 5);
    g_pTrackManager->DestroyAllTracks();
    AudioStreamTrack::StreamTrack* music = g_pTrackManager->CreateTrack("Music", VG_Music);
    AudioStreamTrack::StreamTrack* priority = g_pTrackManager->CreateTrack("Priority", VG_Special);
    music->PlayStream(zkStringLowerHash("FE_Main_Title"), 1.0f, true, 0, 0, nullptr, VG_Special);
    priority->PlayStream(zkStringLowerHash("priority_music_a_paaceax"), 1.0f, true, 0, 0, nullptr, VG_Special);
    std::vector<f32> out(size_t(200) * 160 * 6);
    auto second = [&] {
        for (int frame = 0; frame < 60; ++frame) {
            s_benchClock += 1.0f / 60.0f;
            g_pTrackManager->Update(1.0f / 60.0f);
            CrowdMood::Update(1.0f / 60.0f);
            zkServiceFileSystem();
            zkServiceFileSystem();
        }
        sndHostRender(out.data(), 200);
        sndHostClearLog();
    };
    for (int i = 0; i < 3; ++i)
        second();
    if (music->GetEntry(0) == nullptr || priority->GetEntry(0) == nullptr ||
        music->GetEntry(0)->pStream->GetState() != QxAudioStreaming::SS_Playing) {
        state.SkipWithError("the default disc's streams are missing (build zk_data)");
    } else {
        for (auto _ : state)
            second();
        state.counters["audio_s_per_s"] = benchmark::Counter(static_cast<f64>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
    }
    g_pTrackManager->DestroyAllTracks();
    for (int i = 0; i < 10; ++i)
        g_pTrackManager->Update(0.0f);
    CrowdMood::Purge();
    CrowdMood::SetGameClock(nullptr);
}
BENCHMARK(BM_TwoStereoStreamsAndTheCrowd)->Unit(benchmark::kMillisecond);

} // namespace
