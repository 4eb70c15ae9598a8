// The audio task's update in a busy match moment: all 64 emitters sounding, following their sources, 40 of them
// tracked by their player, on the kit's recorder. One iteration is one frame's Audio::Update.
#include "global/src/audio/Audio.h"
#include "global/src/audio/SoundPropAccessor.h"
#include "platform/snd/sndHost.h"
#include "tools/snd/SndBankWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Builds a sound bank in memory, starts 64 world sounds from it and times the frame update that
// follows their sources. One tone becomes a sample, an effect and a group; a property table then
// maps 64 world sound types to that one effect, and each play joins a type to a position and a
// heading. The sounds get pointers to those vectors, so the timed loop moves a source just by
// writing to its vector. The sound host starts before the audio layer and shuts down after it.
constexpr u16 kLoopFx = 11;  // a looping tone in the bench's bank
constexpr u16 kGroup = 100;

// Holds the rows in a base class because bases are built before members. As a member of BenchTable
// the vector would not exist yet when SoundPropTable's constructor is given its address and size.
struct BenchRows {
    std::vector<SoundProperties> mRows;
};
// BenchRows must stay first in this list, since bases are built in the order they are declared
// here.
class BenchTable : private BenchRows, public SoundPropTable {
public:
    explicit BenchTable(std::vector<SoundProperties> rows)
        : BenchRows{std::move(rows)}, SoundPropTable(mRows.data(), static_cast<u32>(mRows.size()), "BENCH", "")
    {
    }
};

// Linear search for the define with this kit ID. Entries whose text does not begin with S are
// passed over, the first match wins, and an ID without one gives an empty string.
const char* DefineOf(u32 id)
{
    for (u32 i = 0; i < GetNumSoundDefines(); ++i)
        if (OrvaneSoundDefines[i].kitID == id && OrvaneSoundDefines[i].kitStr[0] == 'S')
            return OrvaneSoundDefines[i].kitStr;
    return "";
}

void BM_AudioUpdate64Emitters40Tracked(benchmark::State& state)
{
    sndHostStartup(sndHostDesc{});
    Audio::Initialize(false);
    SndBankWriter writer;
    // At 32000 samples a second a 1000 Hz tone takes 32 samples per period, so 1024 samples hold
    // exactly 32 periods and the loop joins without a jump.
    std::vector<s16> tone(1024);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<s16>(8000 * std::sin(2 * M_PI * 1000.0 * static_cast<f64>(i) / 32000.0));
    writer.AddSample(1, SND_SAMPLE_PCM16, 32000, tone, 0, 1024);
    writer.AddEffect({kLoopFx, 1, 127, 64, 10, 1, 2});
    writer.AddGroup(kGroup, {kLoopFx});
    SndBankFiles bank = writer.Build();
    SndGroupData group{"bench", kGroup};
    AudioFileData data;
    // These are bare pointers into bank's vectors, so bank must stay alive and unchanged while the
    // group is in use.
    data.proj_buffer = bank.mProj.data();
    data.proj_size = static_cast<u32>(bank.mProj.size());
    data.pool_buffer = bank.mPool.data();
    data.pool_size = static_cast<u32>(bank.mPool.size());
    data.sdir_buffer = bank.mSdir.data();
    data.sdir_size = static_cast<u32>(bank.mSdir.size());
    data.samp_buffer = bank.mSamp.data();
    data.samp_size = static_cast<u32>(bank.mSamp.size());
    data.soundGroups = &group;
    data.numSoundGroups = 1;
    PlatAudio::LoadSoundGroup(data, 0, 0, false);

    std::vector<SoundProperties> rows;
    // Starts at 1 to match the plays below, which ask for types 1 to 64.
    for (u32 t = 1; t <= PlatAudio::kNumEmitters; ++t)
        rows.push_back({gWorldSoundTable[t], DefineOf(kLoopFx), 0.5f, 0.0f, 0.25f, 1, 0});
    BenchTable table(std::move(rows));
    Audio::LoadWorldSFX();
    Audio::gWorldSFX.SetSFX(&table);
    Audio::SetListenerActive(true);

    // 64 sources moving on circles; 40 of their sounds are tracked.
    std::vector<zkVector3> where(PlatAudio::kNumEmitters), heading(PlatAudio::kNumEmitters);
    // Lays the sources out 8 by 8, 4 apart: i = 10 gives x = 2 * 4 - 16 = -8 and z = 1 * 4 = 4.
    for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i) {
        where[i] = zkVector3{{{static_cast<f32>(i % 8) * 4.0f - 16.0f, 0.0f, static_cast<f32>(i / 8) * 4.0f}}};
        Audio::SoundAttributes a;
        a.SetSoundType(1 + i, true);
        a.UseVectorPtrs(&where[i], &heading[i]);
        a.mb_KeepTrack = i < 40;
        Audio::gWorldSFX.Play(a);
    }
    // Counted from the emitters themselves, so the report shows how many really started.
    u32 active = 0;
    for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i)
        active += PlatAudio::IsEmitterActive(PlatAudio::GetSFXEmitter(i));
    f32 t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (u32 i = 0; i < PlatAudio::kNumEmitters; ++i)
            where[i].x += 0.01f * std::sin(t + static_cast<f32>(i));
        Audio::Update(1.0f / 60.0f);
    }
    state.counters["emitters"] = static_cast<f64>(active);
    state.counters["tracked"] = static_cast<f64>(Audio::gWorldSFX.GetNumTrackedSFX());
    Audio::UnloadInGameSFX();
    Audio::UnloadWorldSFX();
    Audio::Shutdown();
    sndHostShutdown();
}
BENCHMARK(BM_AudioUpdate64Emitters40Tracked);

} // namespace
