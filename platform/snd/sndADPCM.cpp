// The DSP-ADPCM decoder and the channel-header reader.
#include "platform/snd/sndADPCM.h"

#include "platform/base/PlatformEndian.h"

#include <algorithm>
#include <cstring>
#include <iterator>

// Expands 4-bit ADPCM into 16-bit samples and reads the channel header that supplies rate and
// coefficients. A range is decoded frame by frame, with the history passed by reference because
// each frame predicts from the last two samples of the one before.
void sndADPCMDecodeFrame(const u8* pFrame, const s16* pCoefs, sndADPCMHistory& hist, s16* pOut)
{
    const u32 predictor = (pFrame[0] >> 4) & 7u;
    const u32 shift = pFrame[0] & 0xFu;
    const s64 c1 = pCoefs[predictor * 2];
    const s64 c2 = pCoefs[predictor * 2 + 1];
    s64 h1 = hist.mH1;
    s64 h2 = hist.mH2;
    for (u32 i = 0; i < SND_ADPCM_FRAME_SAMPLES; ++i) {
        const u8 byte = pFrame[1 + i / 2];
        s64 n = (i & 1) ? (byte & 0xF) : (byte >> 4);
        if (n >= 8)
            n -= 16;
        // 64 bits: n * 2^15 * 2048 and the products of the coefficients would overflow 32.
        const s64 value = ((n * (s64(1) << shift) * 2048) + c1 * h1 + c2 * h2 + 1024) >> 11;
        // The clamped sample also feeds the history, so it fits s16 when stored back. With zero
        // history, shift 2 and nibble 0xF (-1): (-8192 + 1024) >> 11 gives -4.
        const s64 s = std::clamp<s64>(value, -32768, 32767);
        pOut[i] = static_cast<s16>(s);
        h2 = h1;
        h1 = s;
    }
    hist.mH1 = static_cast<s16>(h1);
    hist.mH2 = static_cast<s16>(h2);
}

void sndADPCMDecode(const u8* pData, size_t dataBytes, const s16* pCoefs, sndADPCMHistory& hist, u32 first, u32 count,
                    s16* pOut)
{
    // For first 30 and count 20, frame 2 is entered with skip 2 and gives 12 samples, then frame 3
    // gives 8. The history ends after the whole of frame 3, so a later call starting inside that
    // frame needs the history from before it.
    u32 frame = first / SND_ADPCM_FRAME_SAMPLES;
    u32 skip = first % SND_ADPCM_FRAME_SAMPLES;
    s16 block[SND_ADPCM_FRAME_SAMPLES];
    while (count > 0) {
        const size_t at = size_t(frame) * SND_ADPCM_FRAME_BYTES;
        // A partial last frame counts as missing: 20 bytes hold two playable frames.
        if (at + SND_ADPCM_FRAME_BYTES <= dataBytes) {
            sndADPCMDecodeFrame(pData + at, pCoefs, hist, block);
        } else {
            std::fill(std::begin(block), std::end(block), s16(0));
            hist = {};
        }
        const u32 take = std::min(count, SND_ADPCM_FRAME_SAMPLES - skip);
        std::memcpy(pOut, block + skip, take * sizeof(s16));
        pOut += take;
        count -= take;
        skip = 0;
        ++frame;
    }
}

bool sndReadADPCMHeader(const void* p, size_t size, sndADPCMHeader* pOut)
{
    if (p == nullptr || size < SND_ADPCM_HEADER_BYTES)
        return false;
    const u8* b = static_cast<const u8*>(p);
    const u32 rate = ReadBE32(b + 8);
    if (rate == 0 || rate > 192000)
        return false;
    pOut->mSampleCount = ReadBE32(b);
    pOut->mSampleRate = rate;
    for (u32 i = 0; i < SND_ADPCM_COEF_COUNT; ++i)
        pOut->mCoefs[i] = ReadBES16(b + 28 + i * 2);
    return true;
}
