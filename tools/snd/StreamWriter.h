// The writer of stream files: DSP-ADPCM channels behind their 96-byte headers, mono (header, data) or stereo
// (interleave header, two channel headers, then left and right blocks of `interleave` bytes in turn).
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <vector>

constexpr u32 SND_STREAM_STEREO_DATA = 204;  // where a stereo file's first block starts
constexpr u32 SND_STREAM_MONO_DATA = 96;

// A channel header for `sampleCount` samples at `rate` Hz with the encoder's predictor pairs.
void WriteADPCMChannelHeader(u8* p, u32 sampleCount, u32 rate);

// The channel is padded with silence to whole frames.
std::vector<u8> WriteMonoStream(const std::vector<s16>& pcm, u32 rate);
// Both channels are padded with silence to the same whole number of blocks; `interleave` is a multiple of 32.
std::vector<u8> WriteStereoStream(const std::vector<s16>& left, const std::vector<s16>& right, u32 rate,
                                  u32 interleave);
