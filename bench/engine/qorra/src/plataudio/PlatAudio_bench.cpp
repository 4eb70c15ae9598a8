// Pushing the default disc's largest sound group (by sample bytes) with its samples streamed from disc through
// the platform audio's 128 KB window cache, and popping it again. The counter gives the group's sample bytes
// streamed per second (ADPCM as stored, before the kit decodes them).
#include "artbuild/source/SoundPropTables.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "platform/dvd/DVD.h"
#include "platform/snd/sndBank.h"
#include "platform/snd/sndHost.h"

#include <benchmark/benchmark.h>

#include <set>

namespace {

// The sample bytes a group brings (each sample once).
u32 GroupBytes(const AudioFileData& d, u16 group)
{
    std::vector<u16> effects;
    if (!sndBankGroupEffects({d.proj_buffer, d.proj_size}, group, &effects))
        return 0;
    std::set<u16> samples;
    u32 bytes = 0;
    for (u16 fx : effects) {
        sndBankEffect e;
        sndBankSample s;
        if (sndBankFindEffect({d.pool_buffer, d.pool_size}, fx, &e) && samples.insert(e.mSampleId).second &&
            sndBankFindSample({d.sdir_buffer, d.sdir_size}, 0xFFFFFFFFu, e.mSampleId, &s))
            bytes += s.mBytes;
    }
    return bytes;
}

void BM_PlatAudioPushLargestGroup(benchmark::State& state)
{
    DVDSetRoot(ZK_DISC_PATH);
    zkInitMemory();
    zkInitFileSystem();
    sndHostStartup(sndHostDesc{});
    SndGroupData groups[43];
    for (u32 i = 0; i < 43; ++i)
        groups[i] = {OrvaneSoundDefines[i].kitStr, static_cast<u16>(OrvaneSoundDefines[i].kitID)};
    AudioFileData data;
    data.szPoolFile = "/audio/data/orvane.pool";
    data.szSampleFile = "/audio/data/orvane.samp";
    data.szProjectFile = "/audio/data/orvane.proj";
    data.szDirFile = "/audio/data/orvane.sdir";
    data.soundGroups = groups;
    data.numSoundGroups = 43;
    if (!PlatAudio::Initialize(false)) {
        state.SkipWithError("the sound kit does not start");
        return;
    }
    PlatAudio::SetupSoundBuffers(data, true);
    u32 largest = 0, bytes = 0;
    for (u32 i = 0; i < 43; ++i)
        if (const u32 b = GroupBytes(data, groups[i].groupID); b > bytes) {
            bytes = b;
            largest = i;
        }
    if (bytes == 0 || !PlatAudio::LoadSoundGroup(data, largest, 1, true) || !PlatAudio::UnloadSoundGroup(data, largest)) {
        state.SkipWithError("the default disc's bank is missing");
    } else {
        for (auto _ : state) {
            PlatAudio::LoadSoundGroup(data, largest, 1, true);
            PlatAudio::UnloadSoundGroup(data, largest);
            sndHostClearLog();
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
        state.SetLabel(groups[largest].szGroupName);
    }
    PlatAudio::Shutdown();
    sndHostShutdown();
    for (void* p : {data.pool_buffer, data.proj_buffer, data.sdir_buffer})
        zkFree(p);
}
BENCHMARK(BM_PlatAudioPushLargestGroup)->Unit(benchmark::kMicrosecond);

} // namespace
