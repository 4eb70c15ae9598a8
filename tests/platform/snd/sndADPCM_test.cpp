// The DSP-ADPCM decoder on hand-made frames, the encoder's round trip and the channel-header reader.
#include "platform/snd/sndADPCM.h"

#include "engine/global/src/core/zkEndian.h"
#include "tools/snd/ADPCMEncoder.h"
#include "tools/snd/StreamWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A frame with the given predictor, shift and the same nibble in all 14 places.
std::vector<u8> Frame(u32 predictor, u32 shift, s32 nibble)
{
    // The mask keeps the low four bits of a negative value: -8 becomes 0x8, and the fill byte
    // 0x88.
    const u8 n = static_cast<u8>(nibble & 0xF);
    std::vector<u8> f(8, static_cast<u8>((n << 4) | n));
    // The first of the eight bytes is the header, predictor in the high nibble and shift in the
    // low one: predictor 2 with shift 0 gives 0x20. The seven bytes left hold the 14 samples.
    f[0] = static_cast<u8>((predictor << 4) | shift);
    return f;
}

// Signal-to-noise ratio in decibels: signal energy a thousand times the noise energy gives 30. The
// noise is held to at least 1 so that an exact match does not divide by zero. The decoded vector
// must be at least as long as the reference.
f64 SnrDb(const std::vector<s16>& ref, const std::vector<s16>& got)
{
    f64 sig = 0, noise = 0;
    for (size_t i = 0; i < ref.size(); ++i) {
        sig += f64(ref[i]) * ref[i];
        noise += (f64(ref[i]) - got[i]) * (f64(ref[i]) - got[i]);
    }
    return 10.0 * std::log10(sig / std::max(noise, 1.0));
}

} // namespace

TEST(sndADPCMDecodeFrame, HandMadeFrames)
{
    //                 pair 0     pair 1      pair 2         pair 3
    const s16 coefs[16] = {0, 0, 2048, 0, 4096, -2048, 1024, 0};
    // A sample is the nibble shifted left, plus the two history samples weighted by the
    // predictor's pair, where 2048 stands for 1.0. Pair 2 thus gives twice the last sample minus
    // the one before: from 10 and 5 come 15, 20 and, 14 steps on, 80. With 32000 and 30000 the sum
    // is 34000, which clamps to 32767. Shift 12 turns nibble 7 into 7 * 4096 = 28672.
    const struct {
        const char* mpName;
        u32 mPredictor, mShift;
        s32 mNibble;
        s16 mH1, mH2;
        s16 mFirst, mSecond, mLast;
    } cases[] = {
        {"plain nibble", 0, 0, 5, 0, 0, 5, 5, 5},
        {"negative nibble", 0, 0, -8, 0, 0, -8, -8, -8},
        {"shift 12 reaches the top", 0, 12, 7, 0, 0, 28672, 28672, 28672},
        {"shift 12 reaches the bottom", 0, 12, -8, 0, 0, -32768, -32768, -32768},
        {"shift 15 clamps high", 0, 15, 7, 0, 0, 32767, 32767, 32767},
        {"shift 15 clamps low", 0, 15, -8, 0, 0, -32768, -32768, -32768},
        {"first order carries the history", 1, 0, 1, 100, 0, 101, 102, 114},
        {"second order extrapolates", 2, 0, 0, 10, 5, 15, 20, 80},
        {"history overflow clamps", 2, 0, 0, 32000, 30000, 32767, 32767, 32767},
        {"halves round up: 1.5 to 2, 0.5 to 1", 3, 0, 0, 3, 0, 2, 1, 1},
        {"halves round up: -1.5 to -1, -0.5 to 0", 3, 0, 0, -3, 0, -1, 0, 0},
    };
    for (const auto& c : cases) {
        const std::vector<u8> f = Frame(c.mPredictor, c.mShift, c.mNibble);
        sndADPCMHistory hist{c.mH1, c.mH2};
        s16 out[14];
        sndADPCMDecodeFrame(f.data(), coefs, hist, out);
        EXPECT_EQ(c.mFirst, out[0]) << c.mpName;
        EXPECT_EQ(c.mSecond, out[1]) << c.mpName;
        EXPECT_EQ(c.mLast, out[13]) << c.mpName;
        // The frame hands its last two samples to the next one, the newest in mH1.
        EXPECT_EQ(out[13], hist.mH1) << c.mpName;
        EXPECT_EQ(out[12], hist.mH2) << c.mpName;
    }
}

TEST(sndADPCMDecode, HistoryRunsAcrossFramesAndPastTheEnd)
{
    const s16 coefs[16] = {0, 0, 2048, 0};
    // Predictor 1 repeats the last sample and the nibble adds 1, so two frames count from 1 to 28
    // if the history carries over.
    std::vector<u8> data = Frame(1, 0, 1);
    const std::vector<u8> second = Frame(1, 0, 1);
    data.insert(data.end(), second.begin(), second.end());
    sndADPCMHistory hist;
    // Filled with -1 so that the zeros expected past the data prove the decoder wrote them.
    std::vector<s16> out(40, -1);
    sndADPCMDecode(data.data(), data.size(), coefs, hist, 0, 40, out.data());
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(i + 1, out[i]) << i;
    for (int i = 28; i < 40; ++i)
        EXPECT_EQ(0, out[i]) << "past the data: " << i;

    // Starting mid-frame with the history before that frame gives the same samples.
    sndADPCMHistory fromSecond{14, 13};
    std::vector<s16> part(5);
    // Sample 17 is the fourth of the second frame. Decoding has to begin at that frame's start,
    // sample 14, and drop three results, since each sample depends on those before it. The history
    // 14, 13 is what the first frame ends with.
    sndADPCMDecode(data.data(), data.size(), coefs, fromSecond, 17, 5, part.data());
    EXPECT_EQ(std::vector<s16>(out.begin() + 17, out.begin() + 22), part);
}

TEST(ADPCMEncode, RoundTripKeepsTheSignal)
{
    // The floors are lower for harder signals. The chirp climbs from 200 Hz to about 1950 Hz over
    // its 7000 samples, and the square jumps across the whole 16-bit range every 40 samples.
    const struct {
        const char* mpName;
        f64 mFloorDb;
        s16 (*mFn)(size_t i);
    } cases[] = {
        {"440 Hz sine", 30.0, [](size_t i) { return s16(20000 * std::sin(i * 2 * M_PI * 440 / 32000)); }},
        {"quiet 100 Hz sine", 30.0, [](size_t i) { return s16(300 * std::sin(i * 2 * M_PI * 100 / 32000)); }},
        {"chirp", 20.0,
         [](size_t i) {
             const f64 t = i / 32000.0;
             return s16(16000 * std::sin(2 * M_PI * (200 * t + 4000 * t * t)));
         }},
        {"full-scale square", 15.0, [](size_t i) { return s16((i / 40) % 2 ? 32767 : -32768); }},
    };
    for (const auto& c : cases) {
        // A whole number of frames: 500 of 14 samples, each encoded in 8 bytes.
        std::vector<s16> pcm(14 * 500);
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = c.mFn(i);
        const std::vector<u8> enc = ADPCMEncode(pcm);
        ASSERT_EQ(500u * 8, enc.size());
        std::vector<s16> dec(pcm.size());
        sndADPCMHistory hist;
        sndADPCMDecode(enc.data(), enc.size(), kADPCMDefaultCoefs, hist, 0, u32(dec.size()), dec.data());
        EXPECT_GT(SnrDb(pcm, dec), c.mFloorDb) << c.mpName;
    }
}

TEST(sndReadADPCMHeader, ReadsTheUsedFieldsAndRefusesBadOnes)
{
    std::vector<u8> h(96);
    WriteADPCMChannelHeader(h.data(), 1400, 22050);
    sndADPCMHeader out;
    ASSERT_TRUE(sndReadADPCMHeader(h.data(), h.size(), &out));
    EXPECT_EQ(1400u, out.mSampleCount);
    EXPECT_EQ(22050u, out.mSampleRate);
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(kADPCMDefaultCoefs[i], out.mCoefs[i]);
    // 1400 samples are 100 frames of 14, at 8 bytes each.
    EXPECT_EQ(800u, sndADPCMStreamBytes(1400));
    EXPECT_EQ(8u, sndADPCMStreamBytes(15));

    sndADPCMHeader untouched;
    // One byte short of the 96-byte header.
    EXPECT_FALSE(sndReadADPCMHeader(h.data(), 95, &untouched));
    // The big-endian word at offset 8 is the sample rate, and a rate of 0 is refused.
    WriteBE32(h.data() + 8, 0);
    EXPECT_FALSE(sndReadADPCMHeader(h.data(), h.size(), &untouched));
    EXPECT_EQ(0u, untouched.mSampleRate);
}
