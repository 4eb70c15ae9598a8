// DSP-ADPCM: frames of 8 bytes holding 14 four-bit samples, the decoder every voice and stream ring uses, and
// the 96-byte channel header that precedes each channel of a stream file.
#pragma once

#include "platform/base/PlatformTypes.h"

#include <cstddef>

constexpr u32 SND_ADPCM_FRAME_BYTES = 8;
constexpr u32 SND_ADPCM_FRAME_SAMPLES = 14;
constexpr u32 SND_ADPCM_COEF_COUNT = 16;  // eight predictor pairs
constexpr u32 SND_ADPCM_HEADER_BYTES = 96;

// The two previous output samples; they run on from one frame into the next.
struct sndADPCMHistory {
    s16 mH1 = 0;
    s16 mH2 = 0;
};

// Decodes one frame into 14 samples. The header byte holds the predictor pair in bits 4-6 and the shift in
// bits 0-3; each nibble n (high nibble first) becomes clamp16((n * 2^shift * 2048 + c1*h1 + c2*h2 + 1024) >> 11).
void sndADPCMDecodeFrame(const u8* pFrame, const s16* pCoefs, sndADPCMHistory& hist, s16* pOut);

// Decodes `count` samples starting at sample `first` of the frames at `pData` (`dataBytes` long); `hist` is the
// history before the frame holding `first` (that frame is decoded whole, its leading samples skipped). Frames
// beyond the data decode as silence and clear the history.
void sndADPCMDecode(const u8* pData, size_t dataBytes, const s16* pCoefs, sndADPCMHistory& hist, u32 first, u32 count,
                    s16* pOut);

// Bytes of frames needed for `samples` samples (whole frames); 64 bits, so no count wraps.
constexpr u64 sndADPCMBytesForSamples(u32 samples)
{
    return (u64(samples) + SND_ADPCM_FRAME_SAMPLES - 1) / SND_ADPCM_FRAME_SAMPLES * SND_ADPCM_FRAME_BYTES;
}

// The fields of a channel header this system reads (big-endian in the file).
struct sndADPCMHeader {
    u32 mSampleCount = 0;
    u32 mSampleRate = 0;
    s16 mCoefs[SND_ADPCM_COEF_COUNT] = {};
};

// Reads a channel header from `size` bytes at `p`. Returns false when fewer than 96 bytes are given or the
// sample rate is 0 or above 192 kHz (the fields are then left untouched).
bool sndReadADPCMHeader(const void* p, size_t size, sndADPCMHeader* pOut);

// A channel's data length in bytes as streams count it: sample count * 4 / 7, rounded down to whole frames.
constexpr u32 sndADPCMStreamBytes(u32 sampleCount)
{
    return static_cast<u32>(u64(sampleCount) * 4 / 7) & ~7u;
}
