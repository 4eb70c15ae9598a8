// Sound sources for the bank and stream writers: 16-bit PCM WAV files and the bank manifest, a text file of
//   sample <id> <file.wav> [pcm16|adpcm] [loop <start> <length>]
//   effect <id> <sample id> [volume=V] [pan=P] [priority=N] [group=G] [bend=R]
//   group <id> <effect id>...
// with '#' starting a comment. WAV paths are relative to the manifest.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "tools/snd/SndBankWriter.h"

#include <string>
#include <vector>

struct WavData {
    u32 mRate = 0;
    u32 mChannels = 0;
    std::vector<s16> mSamples;  // interleaved
};

// Reads a 16-bit PCM WAV file of 1 or 2 channels. False with a message in *pError otherwise.
bool ReadWav(const std::vector<u8>& bytes, WavData* pOut, std::string* pError);
bool ReadWavFile(const std::string& path, WavData* pOut, std::string* pError);

// Builds a bank from a manifest's text. False with "line N: ..." in *pError on the first bad line.
bool BuildBankFromManifest(const std::string& text, const std::string& baseDir, SndBankFiles* pOut,
                           std::string* pError);
