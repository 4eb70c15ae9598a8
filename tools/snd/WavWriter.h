// The writer of 16-bit PCM WAV files (the sources zksnd reads), for the sound synthesiser and tests.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <vector>

// A RIFF WAVE file of `channels` interleaved channels of 16-bit samples at `rate` Hz.
std::vector<u8> WriteWav(u32 rate, u32 channels, const std::vector<s16>& samples);
