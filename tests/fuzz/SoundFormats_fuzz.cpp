// Fuzz target for the sound readers: the bank's project, pool and sample-directory files, stream channel
// headers, and DSP-ADPCM frames. The first byte of the input picks the reader (0 bank, 1 stream, 2 frames, by its
// value modulo 3); the payload starts at byte 4. A bank payload begins with the big-endian sizes of the project,
// pool and directory files, which follow in that order; the rest stands for the sample file. Nothing may crash,
// read outside its data or leak.
#include "engine/global/src/core/zkEndian.h"
#include "platform/snd/sndADPCM.h"
#include "platform/snd/sndBank.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

s64 s_sum = 0;  // keeps every decoded sample

void Decode(const u8* pData, size_t size, const s16* pCoefs)
{
    const u32 samples = static_cast<u32>(std::min<size_t>(size / SND_ADPCM_FRAME_BYTES, 4096)) *
                        SND_ADPCM_FRAME_SAMPLES;
    std::vector<s16> out(samples + 3);
    sndADPCMHistory hist;
    sndADPCMDecode(pData, size, pCoefs, hist, 0, samples + 3, out.data());
    for (s16 s : out)
        s_sum += s;
}

void FuzzBank(const u8* p, size_t size)
{
    if (size < 12)
        return;
    size_t sizes[3];
    size_t at = 12;
    for (int i = 0; i < 3; ++i) {
        sizes[i] = std::min<size_t>(ReadBE32(p + i * 4), size - at);
        at += sizes[i];
    }
    // Each file gets a buffer of its own, so a read past one is caught by the sanitizer.
    std::vector<u8> files[3];
    at = 12;
    for (int i = 0; i < 3; ++i) {
        files[i].assign(p + at, p + at + sizes[i]);
        at += sizes[i];
    }
    const SND_BANK_FILE proj{files[0].data(), u32(files[0].size())};
    const SND_BANK_FILE pool{files[1].data(), u32(files[1].size())};
    const SND_BANK_FILE sdir{files[2].data(), u32(files[2].size())};
    const u32 sampSize = static_cast<u32>(size - at);
    // Every id the records name is looked up, group to effect to sample.
    for (size_t r = 8; r + 2 <= files[0].size() && r < 8 + 16 * SND_BANK_GROUP_BYTES; r += SND_BANK_GROUP_BYTES) {
        std::vector<u16> effects;
        if (!sndBankGroupEffects(proj, ReadBE16(&files[0][r]), &effects))
            continue;
        for (u16 fx : effects) {
            sndBankEffect effect;
            sndBankSample sample;
            if (sndBankFindEffect(pool, fx, &effect) && sndBankFindSample(sdir, sampSize, effect.mSampleId, &sample))
                s_sum += sample.mCount;
        }
    }
}

void FuzzStream(const u8* p, size_t size)
{
    sndADPCMHeader header;
    if (sndReadADPCMHeader(p, size, &header))
        Decode(p + SND_ADPCM_HEADER_BYTES, size - SND_ADPCM_HEADER_BYTES, header.mCoefs);
    if (size >= 12 + 2 * SND_ADPCM_HEADER_BYTES && sndReadADPCMHeader(p + 12, size - 12, &header) &&
        sndReadADPCMHeader(p + 108, size - 108, &header))
        s_sum += sndADPCMStreamBytes(header.mSampleCount) + ReadBE32(p + 4);
}

void FuzzFrames(const u8* p, size_t size)
{
    if (size < 32)
        return;
    s16 coefs[SND_ADPCM_COEF_COUNT];
    for (u32 i = 0; i < SND_ADPCM_COEF_COUNT; ++i)
        coefs[i] = ReadBES16(p + i * 2);
    Decode(p + 32, size - 32, coefs);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const u8* payload = data + 4;
    const size_t n = size - 4;
    switch (data[0] % 3) {
    case 0: FuzzBank(payload, n); break;
    case 1: FuzzStream(payload, n); break;
    default: FuzzFrames(payload, n); break;
    }
    return 0;
}
