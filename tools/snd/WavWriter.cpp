// The WAV writer: a "fmt " and a "data" chunk, little-endian.
#include "tools/snd/WavWriter.h"

namespace {

// Builds a whole WAV file in memory by appending fields in file order: Put adds a number low byte
// first and Tag adds characters without their terminating zero.
void Put(std::vector<u8>& out, u32 value, u32 bytes)
{
    for (u32 i = 0; i < bytes; ++i)
        out.push_back(static_cast<u8>(value >> (8 * i)));
}

void Tag(std::vector<u8>& out, const char* pTag)
{
    for (const char* p = pTag; *p != 0; ++p)
        out.push_back(static_cast<u8>(*p));
}

} // namespace

std::vector<u8> WriteWav(u32 rate, u32 channels, const std::vector<s16>& samples)
{
    const u32 dataBytes = static_cast<u32>(samples.size() * 2);
    std::vector<u8> out;
    out.reserve(44 + dataBytes);
    Tag(out, "RIFF");
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of
    // data header, then the samples.
    Put(out, 36 + dataBytes, 4);
    Tag(out, "WAVEfmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, rate * channels * 2, 4);
    Put(out, channels * 2, 2);
    Put(out, 16, 2);
    Tag(out, "data");
    Put(out, dataBytes, 4);
    for (s16 s : samples)
        Put(out, static_cast<u16>(s), 2);
    return out;
}
