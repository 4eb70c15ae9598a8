// A 16-bit PCM WAV file in memory, the sound tools' input, for their tests.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <vector>

// `samples` interleaved over `channels`; `bits` only changes the format field (to make files the reader refuses).
inline std::vector<u8> Wav(u32 channels, u32 rate, const std::vector<s16>& samples, u16 bits = 16)
{
    std::vector<u8> out;
    const auto u32le = [&](u32 v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<u8>(v >> (8 * i)));
    };
    const auto u16le = [&](u32 v) {
        out.push_back(static_cast<u8>(v));
        out.push_back(static_cast<u8>(v >> 8));
    };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32le(36 + u32(samples.size()) * 2);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32le(16);
    u16le(1);
    u16le(channels);
    u32le(rate);
    u32le(rate * channels * 2);
    u16le(channels * 2);
    u16le(bits);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32le(u32(samples.size()) * 2);
    for (s16 s : samples)
        u16le(static_cast<u16>(s));
    return out;
}
