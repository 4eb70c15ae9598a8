// The mixer on a real device (SDL's disk audio driver, read back from its file): the mixer thread feeds it, so
// a game frame loop that stalls leaves no silent block, and stream handlers still refill their rings.
#include "tests/platform/snd/sndDiskDevice.h"
#include "tests/platform/snd/sndKitFixture.h"

#include "tools/snd/ADPCMEncoder.h"

#include <chrono>
#include <iterator>
#include <thread>

namespace {

constexpr u32 kRingSamples = 14 * 1600;  // 0.7 s: longer than a stalled frame, far shorter than the run
SND_STREAMID s_stream = SND_ID_ERROR;
std::thread::id s_handlerThread;
u32 s_handlerCalls = 0;

u32 RefreshPlayed(u32 offset1, u32 count1, u32 offset2, u32 count2, uintptr_t)
{
    s_handlerThread = std::this_thread::get_id();
    ++s_handlerCalls;
    sndStreamARAMUpdate(s_stream, offset1, count1, offset2, count2);
    return count1 + count2;
}

class sndDevice : public sndKitTest {
protected:
    sndDiskDevice mDevice;
};

} // namespace

TEST_F(sndDevice, StalledFramesLeaveNoSilentBlock)
{
    sndHostDesc desc;
    desc.mOutput = sndHostOutput::Mixer;
    desc.mOpenDevice = true;
    ASSERT_TRUE(sndHostStartup(desc));
    ASSERT_EQ(0, sndInit(64, 0, 64, 1, 0, 0x400000));
    if (!mDevice.Opened())
        GTEST_SKIP() << "SDL has no disk audio driver here";
    ASSERT_TRUE(Push(kGroupMain));
    // The bed: a looping voice on the left, a stream refreshed by its handler on the right.
    std::vector<u8> ring = ADPCMEncode(Tone(kRingSamples, 1000, 12000));
    SND_ADPCMSTREAM_INFO info;
    std::copy(std::begin(kADPCMDefaultCoefs), std::end(kADPCMDefaultCoefs), info.mCoefs);
    s_stream = sndStreamAllocEx(255, ring.data(), kRingSamples, 32000, 127, 127, 64, 0, 0, 0, SND_STREAM_ADPCM,
                                RefreshPlayed, 0, &info);
    ASSERT_NE(SND_ID_ERROR, s_stream);
    ASSERT_TRUE(sndStreamARAMUpdate(s_stream, 0, kRingSamples, 0, 0));
    s_handlerCalls = 0;
    ASSERT_NE(SND_ID_ERROR, Play(kFxLoop, 100, 0));

    // Five seconds of frames that each take 100 ms before the pump runs.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sndHostPump();
    }
    EXPECT_EQ(0u, sndHostStreamUnderruns(s_stream)) << "the handler refilled the ring in time";
    EXPECT_GT(s_handlerCalls, 40u);
    EXPECT_EQ(std::this_thread::get_id(), s_handlerThread) << "handlers run on the pumping thread";
    const u32 stalls = sndHostDeviceStalls();
    sndHostShutdown();

    const std::vector<f32> out = mDevice.Read();
    ASSERT_GT(out.size(), 4 * SND_MIX_RATE * 2) << "at least four seconds reached the device";
    const sndDiskDevice::Silence voice = sndDiskDevice::SilentBlocks(out, 0);
    const sndDiskDevice::Silence stream = sndDiskDevice::SilentBlocks(out, 1);
    EXPECT_GT(voice.mBlocks, 4 * 200u);
    EXPECT_GT(stream.mBlocks, 4 * 200u);
    // The game's stalls never reach the device. Only the machine can, holding the mixer thread off for longer
    // than its queue (a heavily loaded machine): then a few blocks may drop, never a stalled frame's worth.
    const u32 allowed = stalls == 0 ? 0 : voice.mBlocks / 100;
    EXPECT_LE(voice.mSilent, allowed) << "voice: silent blocks of " << voice.mBlocks << ", mixer stalls " << stalls;
    EXPECT_LE(stream.mSilent, allowed) << "stream: silent blocks of " << stream.mBlocks << ", mixer stalls " << stalls;
}
