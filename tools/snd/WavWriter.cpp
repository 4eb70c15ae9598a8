// The WAV writer: a "fmt " and a "data" chunk, little-endian.
#include "tools/snd/WavWriter.h"

namespace {

void Put(std::vector<u8>& out, u32 value, u32 bytes)
{
    for (u32 i = 0; i < bytes; ++i)
        out.push_back(static_cast<u8>(value >> (8 * i)));
}

} // namespace

std::vector<u8> WriteWav(u32 rate, u32 channels, const std::vector<s16>& samples)
{
    const u32 dataBytes = static_cast<u32>(samples.size() * 2);
    std::vector<u8> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    Put(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, rate * channels * 2, 4);
    Put(out, channels * 2, 2);
    Put(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, dataBytes, 4);
    for (s16 s : samples)
        Put(out, static_cast<u16>(s), 2);
    return out;
}
