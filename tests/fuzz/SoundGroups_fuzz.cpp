// Fuzz target for streamed group pushes: the input is a bank (the big-endian sizes of the project, pool and
// directory files, those files, then the sample file), whose sample file goes on the disc. Every group its
// project names is pushed onto a sound stack through the platform audio's window cache, then all are popped.
// Nothing may crash, read outside its data or leak, and the stacks must end empty.
#include "engine/global/src/core/zkEndian.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "platform/snd/sndHost.h"
#include "tests/fuzz/zkFuzzDisc.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 12)
        return 0;
    zkFuzzDisc();
    size_t sizes[3];
    size_t at = 12;
    for (int i = 0; i < 3; ++i) {
        sizes[i] = std::min<size_t>(ReadBE32(data + i * 4), size - at);
        at += sizes[i];
    }
    // Each file in a buffer of its own, so a read past one is caught.
    std::vector<u8> files[3];
    at = 12;
    for (int i = 0; i < 3; ++i) {
        files[i].assign(data + at, data + at + sizes[i]);
        at += sizes[i];
    }
    zkFuzzWriteFile("fuzz.samp", data + at, size - at);

    std::vector<SndGroupData> groups;
    for (size_t r = 8; r + 2 <= files[0].size() && groups.size() < 16; r += SND_BANK_GROUP_BYTES)
        groups.push_back({"fuzzed", ReadBE16(&files[0][r])});
    AudioFileData bank;
    bank.szSampleFile = "/fuzz.samp";
    bank.proj_buffer = files[0].data();
    bank.proj_size = static_cast<u32>(files[0].size());
    bank.pool_buffer = files[1].data();
    bank.pool_size = static_cast<u32>(files[1].size());
    bank.sdir_buffer = files[2].data();
    bank.sdir_size = static_cast<u32>(files[2].size());
    bank.soundGroups = groups.data();
    bank.numSoundGroups = static_cast<u32>(groups.size());

    // The kit starts afresh for each input, so the sample file is opened anew.
    if (!PlatAudio::Initialize(false))
        std::abort();
    PlatAudio::SetupSoundBuffers(bank, true);
    for (u32 g = 0; g < bank.numSoundGroups; ++g)
        PlatAudio::LoadSoundGroup(bank, g, g % 2, true);
    if (!PlatAudio::UnloadAllSoundGroups(bank) || PlatAudio::GetNumGroupsOnStack(0) + PlatAudio::GetNumGroupsOnStack(1) != 0)
        std::abort();
    PlatAudio::Shutdown();
    sndHostClearLog();
    return 0;
}
