// Makes a seed for the sound-group fuzz target from one word: "small" (the kit tests' bank of three groups),
// "windows" (a group whose samples span three 128 KB windows of the sample file) or "tiny" (one group of two
// short samples, the whole bank under 2 KB, so the fuzzer's cut-down inputs stay whole banks).
// Usage: SoundGroups_seed IN OUT
#include "engine/global/src/core/zkEndian.h"
#include "tests/platform/snd/sndKitFixture.h"

#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::ifstream in(argv[1]);
    std::string kind;
    if (!(in >> kind))
        return 1;
    SndBankFiles bank;
    if (kind == "windows") {
        SndBankWriter w;
        w.AddSample(1, SND_SAMPLE_PCM16, 16000, Tone(90000, 300));
        w.AddSample(2, SND_SAMPLE_ADPCM, 16000, Tone(2800, 700), 0, 2800);
        w.AddSample(3, SND_SAMPLE_PCM16, 16000, Tone(50000, 150));
        w.AddEffect({1, 1, 127, 64, 0, 1, 2});
        w.AddEffect({2, 2, 127, 64, 0, 1, 2});
        w.AddEffect({3, 3, 127, 64, 0, 1, 2});
        w.AddGroup(7, {1, 2, 3});
        w.AddGroup(8, {2});
        bank = w.Build();
    } else if (kind == "tiny") {
        SndBankWriter w;
        w.AddSample(1, SND_SAMPLE_PCM16, 32000, Tone(200, 1000));
        w.AddSample(2, SND_SAMPLE_ADPCM, 32000, Tone(224, 1000), 0, 224);
        w.AddEffect({1, 1, 127, 64, 10, 1, 2});
        w.AddEffect({2, 2, 127, 64, 20, 2, 2});
        w.AddGroup(7, {1, 2});
        bank = w.Build();
    } else {
        bank = MakeTestBank();
    }
    std::vector<u8> out(12);
    WriteBE32(out.data(), static_cast<u32>(bank.mProj.size()));
    WriteBE32(out.data() + 4, static_cast<u32>(bank.mPool.size()));
    WriteBE32(out.data() + 8, static_cast<u32>(bank.mSdir.size()));
    for (const std::vector<u8>* file : {&bank.mProj, &bank.mPool, &bank.mSdir, &bank.mSamp})
        out.insert(out.end(), file->begin(), file->end());
    std::ofstream file(argv[2], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return file ? 0 : 1;
}
