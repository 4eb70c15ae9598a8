// Disc streams on the kit's recorder: what the rings play (through the stream tap) against the decoded files,
// endings, loops, stopping, the ring pool and the checks of a file's headers; a loop on a real device under stalled
// frames.
#include "engine/qorra/src/plataudio/QxStream.h"

#include "engine/global/src/core/zkEndian.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/qorra/src/plataudio/StreamDiscFixture.h"
#include "tests/platform/snd/sndDiskDevice.h"

#include <chrono>
#include <memory>
#include <thread>

using namespace QxAudioStreaming;

namespace {

constexpr u32 kInterleave = 4096;                     // bytes per channel block
// An ADPCM frame packs 14 samples into 8 bytes, so a 4096-byte block holds 512 frames.
constexpr u32 kBlockSamples = kInterleave / 8 * 14;   // 7168

// Streams are locals of the test bodies, so they are destroyed before TearDown calls Stop() and
// can still hand their rings back to a live pool.
class QxStream : public ::testing::Test, protected StreamDisc {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    // A stereo file of distinct tones, `samples` per channel.
    std::string Stereo(const std::string& name, u32 samples, std::vector<s16>* pLeft = nullptr,
                       std::vector<s16>* pRight = nullptr)
    {
        // The channels differ in pitch, so swapped or mixed data cannot match. Callers get the
        // tones as they were before encoding and must pass them through DecodedPcm before
        // comparing.
        const std::vector<s16> l = StreamTone(samples, 500), r = StreamTone(samples, 1300, 8000);
        if (pLeft != nullptr)
            *pLeft = l;
        if (pRight != nullptr)
            *pRight = r;
        return Write(name, WriteStereoStream(l, r, 32000, kInterleave));
    }
    // Plays a stream to its end (or `limit` frames), as the tracks start it.
    static bool PlayOut(AudioStream& s, u32 limit = 2000)
    {
        // With release on stop, a finished stream gives its rings back and returns to SS_Initd,
        // the state waited for below.
        s.SetReleaseOnStop(true);
        s.Start();
        // SS_Initd is also the state before the start, so the wait for SS_Playing has to come
        // first. Without it the second wait would be met at once by a stream that never played. A
        // timeout in either wait returns false.
        return FramesUntil([&] { return s.GetState() == SS_Playing; }, 200) &&
               FramesUntil([&] { return s.GetState() == SS_Initd; }, limit);
    }
    // Cut to the shorter length, so a recording that is too short gives a failed comparison and
    // not a read past its end.
    static std::vector<s16> Head(const std::vector<s16>& v, size_t n) { return {v.begin(), v.begin() + std::min(n, v.size())}; }
};

TEST_F(QxStream, SevenRingsOfTheWholePoolStereoTakesTwoAndAStreamWithoutRingsStaysSilent)
{
    EXPECT_EQ(7u, Rings().GetBufferCount());
    // 54912 bytes are 6864 frames of 8 bytes, and 14 samples each makes the 96096 checked next.
    EXPECT_EQ(54912u, Rings().GetBufferSize());
    EXPECT_EQ(96096u, Rings().GetBuffer(0)->m_BufferSamples);
    EXPECT_EQ(7u, Rings().GetFreeCount());

    const std::string path = Stereo("s.str", 4 * kBlockSamples);
    std::vector<std::unique_ptr<StereoAudioStream>> streams;
    for (int i = 0; i < 4; ++i) {
        streams.push_back(std::make_unique<StereoAudioStream>(&Rings()));
        ASSERT_TRUE(streams.back()->Open(path.c_str()));
        streams.back()->Warm(true);
    }
    EXPECT_EQ(1u, Rings().GetFreeCount()) << "three stereo streams hold six rings";
    EXPECT_EQ(SS_Initd, streams[3]->GetState()) << "the fourth finds one ring and stays idle";
    EXPECT_FALSE(streams[3]->HasBuffers());
    MonoAudioStream mono(&Rings());
    ASSERT_TRUE(mono.Open(Write("m.str", WriteMonoStream(StreamTone(14000, 300), 32000)).c_str()));
    mono.Warm(true);
    EXPECT_EQ(0u, Rings().GetFreeCount()) << "a mono stream takes the last one";
    EXPECT_EQ(SS_Warming, mono.GetState());
    // Destroying the streams must return their rings without an explicit Stop(), while the mono
    // stream shows the other way.
    streams.clear();
    mono.Stop();
    EXPECT_EQ(7u, Rings().GetFreeCount()) << "every ring comes back";
}

TEST_F(QxStream, AStereoFileOfOneBlockPerChannelPlaysOnceAndEnds)
{
    std::vector<s16> left, right;
    StereoAudioStream s(&Rings());
    ASSERT_TRUE(s.Open(Stereo("one.str", kBlockSamples, &left, &right).c_str()));
    ASSERT_TRUE(PlayOut(s));
    EXPECT_EQ(SS_Initd, s.GetState());
    EXPECT_EQ(7u, Rings().GetFreeCount());
    // The rings are free again; what they played stays in the tap.
    const SND_STREAMID l = Rings().GetBuffer(0)->m_StreamId, r = Rings().GetBuffer(1)->m_StreamId;
    const std::vector<s16>& pl = PlayedById(l);
    // Has to hold before the rest, which treats everything past the first block as the tail.
    ASSERT_GE(pl.size(), kBlockSamples);
    EXPECT_EQ(DecodedPcm(left), Head(pl, kBlockSamples));
    EXPECT_EQ(DecodedPcm(right), Head(PlayedById(r), kBlockSamples));
    EXPECT_LT(pl.size(), kBlockSamples + 200u) << "stops within a kit block of the end";
    for (size_t i = kBlockSamples; i < pl.size(); ++i)
        ASSERT_EQ(0, pl[i]) << "past the end the ring plays silence, not old data";
    EXPECT_EQ(0u, sndHostStreamUnderruns(l));
}

TEST_F(QxStream, AShortLastBlockKeepsTheChannelsApart)
{
    // Two and a half blocks: the last read is shorter than the interleave, and the right channel's data sits a
    // whole block after the left's in the file.
    const u32 samples = 2 * kBlockSamples + kBlockSamples / 2;
    // That is 17920 samples per channel. The last block holds 3584 of them, 2048 bytes where a
    // full one has 4096.
    std::vector<s16> left, right;
    StereoAudioStream s(&Rings());
    ASSERT_TRUE(s.Open(Stereo("short.str", samples, &left, &right).c_str()));
    ASSERT_TRUE(PlayOut(s));
    EXPECT_EQ(DecodedPcm(left), Head(PlayedById(Rings().GetBuffer(0)->m_StreamId), samples));
    EXPECT_EQ(DecodedPcm(right), Head(PlayedById(Rings().GetBuffer(1)->m_StreamId), samples));
    EXPECT_EQ(0u, sndHostStreamUnderruns(Rings().GetBuffer(0)->m_StreamId));
}

TEST_F(QxStream, ALoopingStereoStreamWrapsWithoutAGap)
{
    std::vector<s16> left;
    StereoAudioStream s(&Rings());
    ASSERT_TRUE(s.Open(Stereo("loop.str", 3 * kBlockSamples, &left).c_str()));
    s.SetLoop(true);
    s.SetReleaseOnStop(true);
    s.Start();
    const SND_STREAMID l = Rings().GetBuffer(0)->m_StreamId;
    // One pass is 21504 samples. The wait runs 2000 past the second one, so both wraps have been
    // played when the comparison is made.
    ASSERT_TRUE(FramesUntil([&] { return PlayedById(l).size() >= 2 * 3 * kBlockSamples + 2000; }));
    EXPECT_EQ(SS_Playing, s.GetState());
    EXPECT_EQ(DecodedPcm(left, 2), Head(PlayedById(l), 2 * 3 * kBlockSamples)) << "the loop twice over";
    EXPECT_EQ(0u, sndHostStreamUnderruns(l)) << "refills keep ahead of playback";
    s.Stop();
    EXPECT_EQ(SS_Initd, s.GetState());
}

TEST_F(QxStream, ALoopingMonoStreamWrapsWithinOneRefill)
{
    // 2001 frames: the rest of the data is not whole 32-byte units, so the refill that reaches the end goes on
    // from the start of the data in the same refill.
    const std::vector<s16> pcm = StreamTone(2001 * 14, 700);
    // 2001 frames are 16008 bytes, 500 units of 32 and 8 bytes over.
    MonoAudioStream s(&Rings());
    ASSERT_TRUE(s.Open(Write("mono.str", WriteMonoStream(pcm, 32000)).c_str()));
    s.SetLoop(true);
    s.SetReleaseOnStop(true);
    s.Start();
    const SND_STREAMID id = Rings().GetBuffer(0)->m_StreamId;
    // Five passes are 140070 samples, more than the 96096 a ring holds, so the ring wraps as well
    // as the file.
    ASSERT_TRUE(FramesUntil([&] { return PlayedById(id).size() >= 5 * pcm.size(); }));
    EXPECT_EQ(DecodedPcm(pcm, 5), Head(PlayedById(id), 5 * pcm.size()));
    EXPECT_EQ(0u, sndHostStreamUnderruns(id));
}

TEST_F(QxStream, AMonoStreamPlaysItsWholeFileAndStops)
{
    // Longer than the ring: refills of half a ring, then the rest.
    const std::vector<s16> pcm = StreamTone(150000, 440);
    // 150000 samples do not fit the 96096 of one ring, so part of the file must be read while the
    // rest is playing.
    MonoAudioStream s(&Rings());
    ASSERT_TRUE(s.Open(Write("long.str", WriteMonoStream(pcm, 32000)).c_str()));
    ASSERT_TRUE(PlayOut(s, 4000));
    const std::vector<s16>& played = PlayedById(Rings().GetBuffer(0)->m_StreamId);
    const std::vector<s16> want = DecodedPcm(pcm);
    EXPECT_EQ(want, Head(played, want.size()));
    EXPECT_EQ(0u, sndHostStreamUnderruns(Rings().GetBuffer(0)->m_StreamId));
}

TEST_F(QxStream, StoppingWhileWarmingDropsTheReadsInFlight)
{
    const std::string path = Stereo("w.str", 8 * kBlockSamples);
    // Each count lets the warming get a different distance before the stop, from no file system
    // service at all up to six calls.
    for (u32 services : {0u, 1u, 2u, 4u, 6u}) {
        auto s = std::make_unique<StereoAudioStream>(&Rings());
        ASSERT_TRUE(s->Open(path.c_str()));
        s->Warm(true);
        for (u32 i = 0; i < services; ++i)
            zkServiceFileSystem();
        s->Stop();
        // How far the reads got decides which of the two states is left, so both are right. The
        // rings must be back in either case.
        EXPECT_TRUE(s->GetState() == SS_Initd || s->GetState() == SS_Warm) << services;
        EXPECT_EQ(7u, Rings().GetFreeCount()) << services;
        // Whatever was in progress completes into nothing; the stream can go at once.
        for (int i = 0; i < 10; ++i)
            Frame();
        EXPECT_TRUE(s->SafeToPurge()) << services;
        // The read records are shared by all streams. One that a cancelled read failed to return
        // would be missing for every later stream.
        EXPECT_EQ(kMaxStreamReads, AudioStream::FreeReadRecords()) << services;
        s.reset();
    }
    // Destroyed while warming: the destructor cancels and waits.
    auto s = std::make_unique<StereoAudioStream>(&Rings());
    ASSERT_TRUE(s->Open(path.c_str()));
    s->Warm(true);
    zkServiceFileSystem();
    s.reset();
    // Lets what is still queued finish after the stream is gone. The counts below then show that
    // nothing stayed behind.
    Drain();
    EXPECT_EQ(kMaxStreamReads, AudioStream::FreeReadRecords());
    EXPECT_EQ(7u, Rings().GetFreeCount());
}

TEST_F(QxStream, FilesWithBadHeadersAreRefused)
{
    const std::vector<s16> pcm = StreamTone(4 * kBlockSamples, 500);
    const std::vector<u8> good = WriteStereoStream(pcm, pcm, 32000, kInterleave);
    struct Case {
        const char* what;
        u32 offset;  // big-endian field to overwrite
        u32 value;
    };
    // Each case breaks one rule of an otherwise good file. 65536 exceeds the 54912 bytes of a
    // ring, 4100 is 4 more than a multiple of 32, and the last case claims ten blocks where the
    // file has four.
    const Case cases[] = {
        {"interleave 0", 4, 0},
        {"interleave larger than a ring", 4, 65536},
        {"interleave not whole 32-byte units", 4, 4100},
        {"no samples", 12, 0},
        {"rate 0", 12 + 8, 0},
        {"more samples than the file holds", 108, 10 * kBlockSamples},
    };
    for (const Case& c : cases) {
        std::vector<u8> bad = good;
        WriteBE32(bad.data() + c.offset, c.value);
        // The count is written into both channels' headers, so they agree with each other and only
        // the comparison with the file's size can refuse it.
        if (c.offset == 108)
            WriteBE32(bad.data() + 12, c.value);
        StereoAudioStream s(&Rings());
        // Opening still succeeds. The headers are read and checked during the warming that Start()
        // sets off, so the capture begins after this.
        ASSERT_TRUE(s.Open(Write("bad.str", bad).c_str()));
        zkCapturePrints prints;
        s.SetReleaseOnStop(true);
        s.Start();
        for (int i = 0; i < 20; ++i)
            Frame();
        const std::string out = prints.Take();
        EXPECT_NE(std::string::npos, out.find("Error: ")) << c.what;
        EXPECT_EQ(SS_Initd, s.GetState()) << c.what << ": never warm";
        EXPECT_EQ(7u, Rings().GetFreeCount()) << c.what;
        // A refused file is remembered: a second start must leave the stream idle and not read the
        // same bad header again.
        s.Start();
        EXPECT_EQ(SS_Initd, s.GetState()) << c.what << ": not warmed again";
    }
    zkCapturePrints prints;
    StereoAudioStream missing(&Rings());
    // A missing file is different from a bad one, as Open() itself fails and the stream stays in
    // SS_New.
    EXPECT_FALSE(missing.Open("audio/data/streams/none.str"));
    EXPECT_EQ(SS_New, missing.GetState());
    EXPECT_NE(std::string::npos, prints.Take().find("Error: "));
}

TEST_F(QxStream, StopAllStreamsStopsWhatHoldsARingAndReconfiguringTakesRingsBack)
{
    const std::string path = Stereo("s.str", 8 * kBlockSamples);
    StereoAudioStream a(&Rings()), b(&Rings());
    for (StereoAudioStream* s : {&a, &b}) {
        ASSERT_TRUE(s->Open(path.c_str()));
        s->SetLoop(true);
        s->SetReleaseOnStop(true);
        s->Start();
    }
    // Both must really be playing, with four rings between them, or the stop below would have
    // nothing to show.
    ASSERT_TRUE(FramesUntil([&] { return a.GetState() == SS_Playing && b.GetState() == SS_Playing; }));
    PlatAudio::StopAllStreams();
    EXPECT_EQ(SS_Initd, a.GetState());
    EXPECT_EQ(SS_Initd, b.GetState());
    EXPECT_EQ(7u, Rings().GetFreeCount());

    a.Start();
    ASSERT_TRUE(FramesUntil([&] { return a.GetState() == SS_Playing; }));
    PlatAudio::ConfigureStreamBuffers(4);
    EXPECT_EQ(SS_Initd, a.GetState()) << "a stream losing its rings stops";
    EXPECT_EQ(4u, Rings().GetFreeCount());
    // The pool keeps its size: 7 * 54912 and 4 * 96096 are both 384384 bytes.
    EXPECT_EQ(96096u, Rings().GetBufferSize()) << "four rings share the pool";
    // The stopped stream is still usable and can take its rings from the new set.
    a.Start();
    ASSERT_TRUE(FramesUntil([&] { return a.GetState() == SS_Playing; }));
}

// The game's own set-up on a device: the mixer thread plays, the handlers queue their reads from the frames.
class QxStreamOnDevice : public ::testing::Test, protected StreamDisc {
protected:
    void SetUp() override
    {
        StartDisc();
        sndHostDesc desc;
        desc.mOutput = sndHostOutput::Mixer;
        desc.mOpenDevice = true;
        ASSERT_TRUE(sndHostStartup(desc));
        ASSERT_TRUE(PlatAudio::Initialize(false));
        // Set by hand because this SetUp starts the kit itself and does not go through Start().
        mKitStarted = true;
        StartRings();
        sndHostSetStreamTap(nullptr);  // the mixer thread would fill it behind the test's back
    }
    void TearDown() override { Stop(); }

    // As a member it exists before SetUp runs, so it is in place when the host opens its device,
    // and it outlives TearDown.
    sndDiskDevice mDevice;
};

TEST_F(QxStreamOnDevice, ALoopPlaysOnWithoutAGapThroughFramesOf100Ms)
{
    if (!mDevice.Opened())
        GTEST_SKIP() << "SDL has no disk audio driver here";
    // One pass is 21504 samples, 0.672 s at 32000 Hz, so the three seconds below cross the loop
    // point several times.
    const std::vector<s16> tone = StreamTone(3 * kBlockSamples, 500);
    const std::string path = Write("loop.str", WriteStereoStream(tone, tone, 32000, kInterleave));
    StereoAudioStream s(&Rings());
    ASSERT_TRUE(s.Open(path.c_str()));
    s.SetLoop(true);
    s.SetReleaseOnStop(true);
    s.Start();
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sndHostPump();
        // Six calls for 100 ms, as many as six frames of 1/60 s would have made. They come in one
        // burst after the stall, so the rings must hold enough to bridge it.
        for (int i = 0; i < 6; ++i)
            zkServiceFileSystem();
    }
    EXPECT_EQ(SS_Playing, s.GetState());
    EXPECT_EQ(0u, sndHostStreamUnderruns(Rings().GetBuffer(0)->m_StreamId)) << "reads keep ahead of playback";
    s.Stop();
    // Read while the host is still up, since the Stop() below takes it down.
    const u32 stalls = sndHostDeviceStalls();
    // This is the fixture's Stop(), not the stream's. The device has to be closed before its
    // output is read back. TearDown calls it a second time.
    Stop();
    const sndDiskDevice::Silence left = sndDiskDevice::SilentBlocks(mDevice.Read(), 0);
    // The kit plays 200 blocks a second, so this asks for more than two seconds of sound and keeps
    // an almost empty recording from passing.
    EXPECT_GT(left.mBlocks, 2 * 200u);
    // Only a machine that holds the mixer thread off for longer than its queue may drop a few blocks.
    EXPECT_LE(left.mSilent, stalls == 0 ? 0 : left.mBlocks / 100) << "of " << left.mBlocks << ", stalls " << stalls;
}

} // namespace
