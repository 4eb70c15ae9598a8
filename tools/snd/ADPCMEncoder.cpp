// The DSP-ADPCM encoder: a search over predictor pairs and, for each, the shifts around the one its residual needs,
// each candidate scored by decoding it exactly as the decoder will.
#include "tools/snd/ADPCMEncoder.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

// Pairs from none through first order to strongly resonant second order, for noise down to low tones.
const s16 kADPCMDefaultCoefs[SND_ADPCM_COEF_COUNT] = {
    0, 0, 2048, 0, 1536, 512, 1920, 0, 3680, -1664, 3136, -1856, 4096, -2048, 4030, -1990,
};

namespace {

constexpr u32 kMaxShift = 12;

s64 Predict(s64 n, u32 shift, s64 c1, s64 c2, s64 h1, s64 h2)
{
    const s64 v = ((n * (s64(1) << shift) * 2048) + c1 * h1 + c2 * h2 + 1024) >> 11;
    return std::clamp<s64>(v, -32768, 32767);
}

// Quantises the frame with one pair and shift; returns the squared error and fills the nibbles.
u64 TryFrame(const s16* pIn, s64 c1, s64 c2, u32 shift, sndADPCMHistory hist, s8* pNibbles, sndADPCMHistory* pEnd)
{
    u64 err = 0;
    s64 h1 = hist.mH1, h2 = hist.mH2;
    for (u32 i = 0; i < SND_ADPCM_FRAME_SAMPLES; ++i) {
        const s64 base = c1 * h1 + c2 * h2 + 1024;
        const s64 step = (s64(1) << shift) * 2048;
        // The nibble that lands nearest, then its neighbours, checked through the decoder's rounding.
        s64 guess = ((s64(pIn[i]) << 11) - base + (step / 2)) / step;
        s64 bestN = 0, bestS = 0;
        u64 bestE = std::numeric_limits<u64>::max();
        for (s64 n = guess - 1; n <= guess + 1; ++n) {
            const s64 nc = std::clamp<s64>(n, -8, 7);
            const s64 s = Predict(nc, shift, c1, c2, h1, h2);
            const s64 d = s - pIn[i];
            const u64 e = u64(d * d);
            if (e < bestE) {
                bestE = e;
                bestN = nc;
                bestS = s;
            }
        }
        pNibbles[i] = static_cast<s8>(bestN);
        err += bestE;
        h2 = h1;
        h1 = bestS;
    }
    pEnd->mH1 = static_cast<s16>(h1);
    pEnd->mH2 = static_cast<s16>(h2);
    return err;
}

// The smallest shift at which the pair's residual over the frame (predicted from the input itself) fits the
// nibbles' range: the search tries it and its neighbours, where the best one lies (a minute of stereo music
// encodes several times faster than trying all 13).
u32 NeededShift(const s16* pIn, s64 c1, s64 c2, sndADPCMHistory hist)
{
    s64 h1 = hist.mH1, h2 = hist.mH2, top = 0;
    for (u32 i = 0; i < SND_ADPCM_FRAME_SAMPLES; ++i) {
        const s64 r = pIn[i] - ((c1 * h1 + c2 * h2 + 1024) >> 11);
        top = std::max(top, r < 0 ? -r : r);
        h2 = h1;
        h1 = pIn[i];
    }
    u32 shift = 0;
    while (shift < kMaxShift && (s64(7) << shift) < top)
        ++shift;
    return shift;
}

} // namespace

void ADPCMEncodeFrame(const s16* pSamples, const s16* pCoefs, sndADPCMHistory& hist, u8* pFrame)
{
    u64 bestErr = std::numeric_limits<u64>::max();
    s8 bestNibbles[SND_ADPCM_FRAME_SAMPLES] = {};
    u32 bestPair = 0, bestShift = 0;
    sndADPCMHistory bestEnd;
    for (u32 pair = 0; pair < 8; ++pair) {
        const u32 needed = NeededShift(pSamples, pCoefs[pair * 2], pCoefs[pair * 2 + 1], hist);
        for (u32 shift = needed > 0 ? needed - 1 : 0; shift <= std::min(needed + 1, kMaxShift); ++shift) {
            s8 nibbles[SND_ADPCM_FRAME_SAMPLES];
            sndADPCMHistory end;
            const u64 err = TryFrame(pSamples, pCoefs[pair * 2], pCoefs[pair * 2 + 1], shift, hist, nibbles, &end);
            if (err < bestErr) {
                bestErr = err;
                bestPair = pair;
                bestShift = shift;
                bestEnd = end;
                std::memcpy(bestNibbles, nibbles, sizeof(nibbles));
            }
        }
    }
    pFrame[0] = static_cast<u8>((bestPair << 4) | bestShift);
    for (u32 i = 0; i < 7; ++i)
        pFrame[1 + i] = static_cast<u8>(((bestNibbles[i * 2] & 0xF) << 4) | (bestNibbles[i * 2 + 1] & 0xF));
    hist = bestEnd;
}

std::vector<u8> ADPCMEncode(const std::vector<s16>& samples, const s16* pCoefs)
{
    const u32 frames = static_cast<u32>((samples.size() + SND_ADPCM_FRAME_SAMPLES - 1) / SND_ADPCM_FRAME_SAMPLES);
    std::vector<u8> out(size_t(frames) * SND_ADPCM_FRAME_BYTES);
    sndADPCMHistory hist;
    for (u32 f = 0; f < frames; ++f) {
        s16 block[SND_ADPCM_FRAME_SAMPLES] = {};
        const size_t at = size_t(f) * SND_ADPCM_FRAME_SAMPLES;
        const size_t n = std::min<size_t>(SND_ADPCM_FRAME_SAMPLES, samples.size() - at);
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), n, block);
        ADPCMEncodeFrame(block, pCoefs, hist, out.data() + size_t(f) * SND_ADPCM_FRAME_BYTES);
    }
    return out;
}
