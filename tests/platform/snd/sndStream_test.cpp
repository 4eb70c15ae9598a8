// Streams: rings refilled through their handler from stream files, decoded as a straight decode of the file
// would be; stale frames count as underruns.
#include "tests/platform/snd/sndKitFixture.h"

#include "engine/global/src/core/zkEndian.h"
#include "platform/snd/sndADPCM.h"
#include "tools/snd/StreamWriter.h"

#include <map>

namespace {

// One channel's refiller, as the game's stream code does it: accepted samples are replaced by the next data of
// the channel (looping to its start, or silence after its end), and reported fresh.
struct Channel {
    std::vector<u8> mData;  // the channel's frames, in order
    bool mLoop = false;
    std::vector<u8> mRing;
    u32 mNext = 0;          // next byte of mData to read
    SND_STREAMID mId = SND_ID_ERROR;
    u32 mHoldBackAt = 0xFFFFFFFF;  // a ring byte offset whose frame's update is held back
    s32 mHeldBlocks = -1;          // blocks until the held-back update is sent
    std::vector<s16> mHeard;
};

std::map<SND_STREAMID, Channel*> s_channels;

void Fill(Channel& c, u32 ringByte, u32 bytes)
{
    for (u32 i = 0; i < bytes; ++i) {
        if (c.mNext >= c.mData.size() && c.mLoop)
            c.mNext = 0;
        c.mRing[ringByte + i] = c.mNext < c.mData.size() ? c.mData[c.mNext] : 0;
        ++c.mNext;
    }
}

u32 Handler(u32 offset1, u32 count1, u32 offset2, u32 count2, uintptr_t user)
{
    Channel& c = *reinterpret_cast<Channel*>(user);
    if (c.mHeldBlocks > 0 && --c.mHeldBlocks == 0)
        sndStreamARAMUpdate(c.mId, c.mHoldBackAt / 8 * 14, 14, 0, 0);
    // Whole frames only; the rest is offered again next time.
    const u32 n1 = count1 / 14 * 14;
    const u32 n2 = n1 == count1 ? count2 / 14 * 14 : 0;
    Fill(c, offset1 / 14 * 8, n1 / 14 * 8);
    Fill(c, offset2 / 14 * 8, n2 / 14 * 8);
    const u32 held = c.mHoldBackAt / 8 * 14;
    if (c.mHeldBlocks < 0 && n1 > 0 && held >= offset1 && held < offset1 + n1) {
        // The frame's data is in the ring but its update comes late.
        c.mHeldBlocks = 20;
        sndStreamARAMUpdate(c.mId, offset1, held - offset1, held + 14, offset1 + n1 - held - 14);
        sndStreamARAMUpdate(c.mId, offset2, n2, 0, 0);
    } else {
        sndStreamARAMUpdate(c.mId, offset1, n1, offset2, n2);
    }
    return n1 + n2;
}

void Tap(SND_STREAMID id, const s16* pPcm, u32 count)
{
    auto it = s_channels.find(id);
    if (it != s_channels.end())
        it->second->mHeard.insert(it->second->mHeard.end(), pPcm, pPcm + count);
}

// Allocates the ring's stream, warms it with the first ring's worth of data and leaves it inactive.
void Warm(Channel& c, u32 ringFrames, u32 rate, const s16* pCoefs)
{
    c.mRing.assign(size_t(ringFrames) * 8, 0);
    SND_ADPCMSTREAM_INFO info;
    std::copy(pCoefs, pCoefs + 16, info.mCoefs);
    c.mId = sndStreamAllocEx(255, c.mRing.data(), ringFrames * 14, rate, 127, 64, 64, 0, 0, 0,
                             SND_STREAM_ADPCM | SND_STREAM_MANUALARAMUPD | SND_STREAM_INACTIVE, Handler,
                             reinterpret_cast<uintptr_t>(&c), &info);
    ASSERT_NE(SND_ID_ERROR, c.mId);
    s_channels[c.mId] = &c;
    Fill(c, 0, ringFrames * 8);
    ASSERT_TRUE(sndStreamARAMUpdate(c.mId, 0, ringFrames * 14, 0, 0));
}

// The channel's data decoded straight, `times` over with the history running on.
std::vector<s16> StraightDecode(const std::vector<u8>& data, const s16* pCoefs, u32 times)
{
    std::vector<u8> all;
    for (u32 i = 0; i < times; ++i)
        all.insert(all.end(), data.begin(), data.end());
    std::vector<s16> out(all.size() / 8 * 14);
    sndADPCMHistory hist;
    sndADPCMDecode(all.data(), all.size(), pCoefs, hist, 0, u32(out.size()), out.data());
    return out;
}

class sndStream : public sndKitTest {
protected:
    void SetUp() override
    {
        sndKitTest::SetUp();
        StartKit(sndHostOutput::Recorder);
        s_channels.clear();
        sndHostSetStreamTap(Tap);
    }
    void TearDown() override
    {
        sndHostSetStreamTap(nullptr);
        s_channels.clear();
        sndKitTest::TearDown();
    }
};

} // namespace

TEST_F(sndStream, MonoPlaysTheFileThroughTheHandler)
{
    const std::vector<u8> file = WriteMonoStream(Tone(14 * 300, 440), 32000);
    sndADPCMHeader header;
    ASSERT_TRUE(sndReadADPCMHeader(file.data(), file.size(), &header));
    Channel c;
    c.mData.assign(file.begin() + SND_STREAM_MONO_DATA, file.end());
    ASSERT_EQ(sndADPCMStreamBytes(header.mSampleCount), c.mData.size());
    Warm(c, 40, header.mSampleRate, header.mCoefs);
    sndHostAdvance(3);
    EXPECT_TRUE(c.mHeard.empty()) << "inactive until activated";
    ASSERT_TRUE(sndStreamActivate(c.mId));
    sndHostAdvance(30);  // 4800 samples: the file's 4200, then silence
    EXPECT_EQ(0u, sndHostStreamUnderruns(c.mId));
    ASSERT_EQ(4800u, c.mHeard.size());
    std::vector<s16> want = StraightDecode(c.mData, header.mCoefs, 1);
    want.resize(4800, 0);
    EXPECT_EQ(want, c.mHeard);
}

TEST_F(sndStream, LoopingStereoThroughSmallRingsEqualsAStraightDecode)
{
    const u32 interleave = 64;  // 8 frames per block
    const std::vector<u8> file = WriteStereoStream(Tone(14 * 40, 300), Tone(14 * 40, 700, 9000), 22050, interleave);
    ASSERT_EQ(interleave, ReadBE32(file.data() + 4));
    sndADPCMHeader left, right;
    ASSERT_TRUE(sndReadADPCMHeader(file.data() + 12, 96, &left));
    ASSERT_TRUE(sndReadADPCMHeader(file.data() + 108, 96, &right));
    Channel l, r;
    for (size_t at = SND_STREAM_STEREO_DATA; at < file.size(); at += 2 * interleave) {
        l.mData.insert(l.mData.end(), file.begin() + at, file.begin() + at + interleave);
        r.mData.insert(r.mData.end(), file.begin() + at + interleave, file.begin() + at + 2 * interleave);
    }
    l.mLoop = r.mLoop = true;
    Warm(l, 12, left.mSampleRate, left.mCoefs);   // rings smaller than the file: they wrap while it loops
    Warm(r, 12, right.mSampleRate, right.mCoefs);
    ASSERT_TRUE(sndStreamActivate(l.mId));
    ASSERT_TRUE(sndStreamActivate(r.mId));
    sndHostAdvance(60);
    EXPECT_EQ(0u, sndHostStreamUnderruns(l.mId));
    EXPECT_EQ(0u, sndHostStreamUnderruns(r.mId));
    const u32 played = u32(l.mHeard.size());
    EXPECT_NEAR(60 * 160 * 22050.0 / 32000, played, 1.0);
    std::vector<s16> wantL = StraightDecode(l.mData, left.mCoefs, 20);
    std::vector<s16> wantR = StraightDecode(r.mData, right.mCoefs, 20);
    wantL.resize(played);
    wantR.resize(played);
    EXPECT_EQ(wantL, l.mHeard);
    EXPECT_EQ(wantR, r.mHeard);
}

TEST_F(sndStream, ALateRefillCountsOneUnderrun)
{
    const std::vector<u8> file = WriteMonoStream(Tone(14 * 400, 440), 32000);
    sndADPCMHeader header;
    ASSERT_TRUE(sndReadADPCMHeader(file.data(), file.size(), &header));
    Channel c;
    c.mData.assign(file.begin() + SND_STREAM_MONO_DATA, file.end());
    c.mHoldBackAt = 8 * 5;  // ring frame 5's update comes 20 blocks late, after it has played again
    Warm(c, 30, header.mSampleRate, header.mCoefs);
    ASSERT_TRUE(sndStreamActivate(c.mId));
    sndHostAdvance(40);
    EXPECT_EQ(1u, sndHostStreamUnderruns(c.mId));
    EXPECT_TRUE(sndStreamDeactivate(c.mId));
    const size_t heard = c.mHeard.size();
    sndHostAdvance(5);
    EXPECT_EQ(heard, c.mHeard.size()) << "a deactivated stream plays nothing";
    sndSilence();
    EXPECT_TRUE(sndStreamActivate(c.mId)) << "sndSilence leaves streams";
    EXPECT_EQ(0u, sndHostStreamPosition(c.mId)) << "activation starts at sample 0";
    sndStreamFree(c.mId);
    EXPECT_FALSE(sndStreamActivate(c.mId));
}

TEST_F(sndStream, AllocationRefusesBadRings)
{
    std::vector<u8> ring(8 * 10);
    const struct {
        const char* mpName;
        void* mpRing;
        u32 mSamples, mFrq, mFlags;
        SND_STREAM_HANDLER mHandler;
    } cases[] = {
        {"no ring", nullptr, 140, 32000, SND_STREAM_ADPCM, Handler},
        {"part of a frame", ring.data(), 139, 32000, SND_STREAM_ADPCM, Handler},
        {"rate 0", ring.data(), 140, 0, SND_STREAM_ADPCM, Handler},
        {"no handler", ring.data(), 140, 32000, SND_STREAM_ADPCM, nullptr},
        {"not ADPCM", ring.data(), 140, 32000, 0, Handler},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SND_ID_ERROR, sndStreamAllocEx(255, c.mpRing, c.mSamples, c.mFrq, 127, 64, 64, 0, 0, 0, c.mFlags,
                                                 c.mHandler, 0, nullptr))
            << c.mpName;
    Channel dummy;
    std::vector<SND_STREAMID> ids;
    for (u32 i = 0; i < 8; ++i)
        ids.push_back(sndStreamAllocEx(255, ring.data(), 140, 32000, 127, 64, 64, 0, 0, 0,
                                       SND_STREAM_ADPCM | SND_STREAM_INACTIVE, Handler,
                                       reinterpret_cast<uintptr_t>(&dummy), nullptr));
    EXPECT_EQ(SND_ID_ERROR, sndStreamAllocEx(255, ring.data(), 140, 32000, 127, 64, 64, 0, 0, 0, SND_STREAM_ADPCM,
                                             Handler, 0, nullptr))
        << "eight at most";
    for (SND_STREAMID id : ids)
        EXPECT_NE(SND_ID_ERROR, id);
}
