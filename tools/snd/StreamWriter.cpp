// The stream file writer.
#include "tools/snd/StreamWriter.h"

#include "engine/global/src/core/zkEndian.h"
#include "platform/snd/sndADPCM.h"
#include "tools/snd/ADPCMEncoder.h"

#include <algorithm>

namespace {

// The sample count rounded up to whole frames, so the header's count names every byte of data.
u32 PaddedCount(size_t samples)
{
    // The division has to come before the multiplication: 15 samples give 28 / 14 * 14 = 28, and 0
    // stays 0.
    return static_cast<u32>((samples + SND_ADPCM_FRAME_SAMPLES - 1) / SND_ADPCM_FRAME_SAMPLES *
                            SND_ADPCM_FRAME_SAMPLES);
}

} // namespace

void WriteADPCMChannelHeader(u8* p, u32 sampleCount, u32 rate)
{
    // Clears the fields that are not set below, whatever the buffer held before.
    std::fill(p, p + SND_ADPCM_HEADER_BYTES, u8(0));
    WriteBE32(p, sampleCount);
    // The division truncates, so sampleCount should be a multiple of 14, as PaddedCount gives: 28
    // samples are 2 frames, 32 nibbles.
    WriteBE32(p + 4, sampleCount / SND_ADPCM_FRAME_SAMPLES * 16);  // nibbles, header nibbles included
    WriteBE32(p + 8, rate);
    for (u32 c = 0; c < SND_ADPCM_COEF_COUNT; ++c)
        WriteBE16(p + 28 + c * 2, static_cast<u16>(kADPCMDefaultCoefs[c]));
}

std::vector<u8> WriteMonoStream(const std::vector<s16>& pcm, u32 rate)
{
    std::vector<u8> out(SND_STREAM_MONO_DATA);
    WriteADPCMChannelHeader(out.data(), PaddedCount(pcm.size()), rate);
    const std::vector<u8> data = ADPCMEncode(pcm);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<u8> WriteStereoStream(const std::vector<s16>& left, const std::vector<s16>& right, u32 rate,
                                  u32 interleave)
{
    // Rounds down to a multiple of 32, but not below 32: 100 becomes 96 and 20 becomes 32.
    interleave = std::max<u32>(32, interleave / 32 * 32);
    const u32 count = PaddedCount(std::max(left.size(), right.size()));
    std::vector<s16> l(left), r(right);
    // Silence brings both channels to one length, so they encode to equally many bytes and the
    // block count taken from dl also holds for dr.
    l.resize(count);
    r.resize(count);
    std::vector<u8> dl = ADPCMEncode(l), dr = ADPCMEncode(r);
    const size_t blocks = (dl.size() + interleave - 1) / interleave;
    // Zero bytes fill the last block, so the copies below stay in range. The headers use count and
    // leave this fill out.
    dl.resize(blocks * interleave);
    dr.resize(blocks * interleave);

    std::vector<u8> out(SND_STREAM_STEREO_DATA);
    WriteBE32(out.data(), 0);
    WriteBE32(out.data() + 4, interleave);
    WriteBE32(out.data() + 8, sndADPCMStreamBytes(count));
    WriteADPCMChannelHeader(out.data() + 12, count, rate);
    // The first channel header ends at 12 + 96 = 108 and this one at 204, where the blocks begin.
    WriteADPCMChannelHeader(out.data() + 108, count, rate);
    for (size_t b = 0; b < blocks; ++b) {
        out.insert(out.end(), dl.begin() + static_cast<std::ptrdiff_t>(b * interleave),
                   dl.begin() + static_cast<std::ptrdiff_t>((b + 1) * interleave));
        out.insert(out.end(), dr.begin() + static_cast<std::ptrdiff_t>(b * interleave),
                   dr.begin() + static_cast<std::ptrdiff_t>((b + 1) * interleave));
    }
    return out;
}
