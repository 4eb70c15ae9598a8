// The mixer rendered offline through OpenAL Soft's loopback device: levels, panning, fades, bend, low-pass,
// reverb sends, 3D attenuation and sides, Doppler, stealing, loops, channel layouts and repeatability.
#include "tests/platform/snd/sndKitFixture.h"

#include "platform/ar/AR.h"
#include "platform/os/OS.h"
#include "platform/vi/VI.h"
#include "tools/snd/ADPCMEncoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <iterator>
#include <thread>

namespace {

// Rendered blocks with per-channel measures.
struct Capture {
    u32 mChannels = 2;
    // Frames lie one after another with their channels interleaved, so the size is a multiple of
    // mChannels.
    std::vector<f32> mData;

    u32 Frames() const { return static_cast<u32>(mData.size() / mChannels); }
    f32 At(u32 frame, u32 channel) const { return mData[size_t(frame) * mChannels + channel]; }
    // Takes frames from up to but not including to, cutting to back to the end of the capture. An
    // empty or reversed range gives 0 rather than a division by zero. A steady sine of amplitude a
    // gives about a / sqrt(2).
    f64 Rms(u32 channel, u32 from = 0, u32 to = 0xFFFFFFFF) const
    {
        to = std::min(to, Frames());
        f64 sum = 0;
        for (u32 i = from; i < to; ++i)
            sum += f64(At(i, channel)) * At(i, channel);
        return to > from ? std::sqrt(sum / (to - from)) : 0.0;
    }
    // Frequency from rising zero crossings, in Hz.
    f64 Frequency(u32 channel, u32 from = 0) const
    {
        // Counts the periods between the first and the last crossing, so partial periods at either
        // end do not matter. For 41 crossings with 1280 frames between first and last, that is 40
        // * 32000 / 1280 = 1000 Hz. Fewer than two crossings, as in silence, give 0.
        s32 first = -1, last = -1, count = 0;
        for (u32 i = from + 1; i < Frames(); ++i)
            if (At(i - 1, channel) < 0 && At(i, channel) >= 0) {
                if (first < 0)
                    first = static_cast<s32>(i);
                last = static_cast<s32>(i);
                ++count;
            }
        return count > 1 ? f64(count - 1) * SND_MIX_RATE / (last - first) : 0.0;
    }
};

class sndMixer : public sndKitTest {
protected:
    // The main group is pushed here, so each test can play at once; tests that restart the kit
    // have to push it again.
    void SetUp() override
    {
        sndKitTest::SetUp();
        StartKit(sndHostOutput::Mixer);
        ASSERT_TRUE(Push(kGroupMain));
    }
    // Rendering moves the kit's time on, so a call whose result is dropped is simply a way to
    // wait. The channel count is read each time because sndOutputMode can change it between calls.
    Capture Render(u32 blocks)
    {
        Capture c;
        c.mChannels = sndHostChannels();
        c.mData.resize(size_t(blocks) * SND_BLOCK_FRAMES * c.mChannels);
        // An ASSERT would not compile here, because it returns without a value and this method
        // returns a Capture.
        EXPECT_TRUE(sndHostRender(c.mData.data(), blocks));
        return c;
    }
};

} // namespace

TEST_F(sndMixer, VolumeAndPan)
{
    const SND_VOICEID v = Play(kFxLoop, 127, 64);
    Render(4);  // let the gains settle
    const Capture centre = Render(20);
    EXPECT_GT(centre.Rms(0), 0.1);
    EXPECT_NEAR(1.0, centre.Rms(0) / centre.Rms(1), 0.05) << "centred";

    ASSERT_TRUE(sndFXCtrl(v, SND_CTRL_VOLUME, 32));
    Render(4);
    const Capture quiet = Render(20);
    // Gain follows the controller linearly: 32/127 is about 0.252 of the level measured at full
    // volume.
    EXPECT_NEAR(32.0 / 127.0, quiet.Rms(0) / centre.Rms(0), 0.02);

    // The centred voice has to stop first, or its sound in the right channel would hide the pan of
    // the next one.
    ASSERT_TRUE(sndFXKeyOff(v));
    Play(kFxLoop, 127, 0);
    Render(4);
    const Capture left = Render(20);
    EXPECT_LT(left.Rms(1), 0.05 * left.Rms(0)) << "pan 0 is hard left";
    sndSilence();
    Play(kFxLoop, 127, 127);
    Render(4);
    const Capture right = Render(20);
    EXPECT_LT(right.Rms(0), 0.05 * right.Rms(1)) << "pan 127 is hard right";
    sndSilence();
    Render(2);
    // The two blocks before this give the cut-off sound time to fade; only what follows has to be
    // silent.
    EXPECT_LT(Render(4).Rms(0), 1e-4) << "silence after sndSilence";
}

TEST_F(sndMixer, SamplesSoundAsPushedAfterTheirFileIsGone)
{
    // The group was pushed in SetUp; its sample file is overwritten and freed before anything plays. The kit decodes
    // a sample when it is first played, so it must have kept the bytes itself.
    std::fill(mBank.mSamp.begin(), mBank.mSamp.end(), u8(0x77));
    mBank.mSamp = {};
    const SND_FXID effects[] = {kFxShort, kFxLoop};  // a 16-bit sample and an ADPCM one, both 1 kHz
    for (SND_FXID fx : effects) {
        Play(fx, 127, 64);
        Render(2);
        // Together with the two blocks before, this covers all ten blocks of the short effect, so
        // the measurement ends where the sound does.
        const Capture heard = Render(8);
        EXPECT_GT(heard.Rms(0), 0.1) << fx;
        // The level alone would not prove much. If the 16-bit sample were read from the
        // overwritten bytes it would be one constant value with no zero crossings, and its
        // frequency would come out as 0.
        EXPECT_NEAR(1000.0, heard.Frequency(0), 10.0) << fx;
        sndSilence();
        Render(2);
    }
}

TEST_F(sndMixer, GroupFadeStepsOverItsTime)
{
    Play(kFxLoop, 127, 64);  // group 2
    Render(4);
    const f64 full = Render(10).Rms(0);
    sndVolume(0, 100, 0x02);  // 20 blocks
    const Capture fade = Render(24);
    const u32 b = SND_BLOCK_FRAMES;
    // The window reaches from one block before to one block after the fifth, so its mean level is
    // close to the 1 - 5/20 expected there. The next check does the same around block 10.
    EXPECT_NEAR(0.75, fade.Rms(0, 4 * b, 6 * b) / full, 0.08) << "a quarter down after 5 blocks";
    EXPECT_NEAR(0.5, fade.Rms(0, 9 * b, 11 * b) / full, 0.08);
    // The fade ends at block 20; starting at 21 leaves one block for the mixer to settle.
    EXPECT_LT(fade.Rms(0, 21 * b, 24 * b) / full, 0.02) << "silent once the time is up";
}

TEST_F(sndMixer, PitchBendAndLowPass)
{
    const SND_VOICEID v = Play(kFxLoop, 127, 64);
    Render(4);
    EXPECT_NEAR(1000.0, Render(40).Frequency(0), 5.0);
    ASSERT_TRUE(sndFXCtrl14(v, SND_CTRL_PITCH_BEND, 0x3FFF));  // +2 semitones, the effect's range
    Render(2);
    // Bend is centred at 0x2000, so the top value is 0x1FFF steps up out of 0x2000, slightly less
    // than two semitones: about 1122 Hz. The bottom value is a full 0x2000 steps down, about 891
    // Hz.
    EXPECT_NEAR(1000.0 * std::exp2(2.0 * 0x1FFF / 0x2000 / 12.0), Render(40).Frequency(0), 6.0);
    ASSERT_TRUE(sndFXCtrl14(v, SND_CTRL_PITCH_BEND, 0x0000));  // -2 semitones
    Render(2);
    EXPECT_NEAR(1000.0 * std::exp2(-2.0 / 12.0), Render(40).Frequency(0), 6.0);
    // The 1 kHz loop must be gone before the high tone is measured, since the levels below cover
    // everything that is heard.
    ASSERT_TRUE(sndFXKeyOff(v));

    const SND_VOICEID high = Play(kFxHigh, 127, 64);
    Render(4);
    const f64 open = Render(20).Rms(0);
    // The filter takes two controllers, a strength and a switch. The strength is set first and
    // must have no effect until the switch is on; the last step sets it back to 0 with the switch
    // still on.
    ASSERT_TRUE(sndFXCtrl14(high, SND_CTRL_FILTER_FREQ, 0x3FFF));
    Render(4);
    EXPECT_NEAR(open, Render(20).Rms(0), 0.02 * open) << "the strength alone does not filter";
    ASSERT_TRUE(sndFXCtrl14(high, SND_CTRL_FILTER_SWITCH, 0x2000));
    Render(4);
    EXPECT_LT(Render(20).Rms(0), 0.3 * open) << "an 8 kHz tone under the strongest low-pass";
    ASSERT_TRUE(sndFXCtrl14(high, SND_CTRL_FILTER_FREQ, 0));
    Render(4);
    EXPECT_NEAR(open, Render(20).Rms(0), 0.05 * open) << "strength 0 is open";
}

TEST_F(sndMixer, ReverbTailOnlyWithASend)
{
    SND_AUX_REVERBSTD reverb;
    reverb.mTime = 2.0f;
    reverb.mMix = 1.0f;
    // The settings have to be prepared before the callback is registered with them.
    ASSERT_TRUE(sndAuxCallbackPrepareReverbSTD(&reverb));
    sndSetAuxProcessingCallbacks(0, sndAuxCallbackReverbSTD, &reverb, 0xFF, 0, nullptr, nullptr, 0xFF, 0);
    const struct {
        u8 mSend;
        bool mTail;
    } cases[] = {{0, false}, {127, true}};
    // The case without a send runs first, while the reverb has heard nothing yet, so a tail there
    // could only come from the dry voice.
    for (const auto& c : cases) {
        const SND_PARAMETER send[] = {{SND_CTRL_SEND_A, c.mSend}};
        const SND_PARAMETER_INFO info{1, send};
        ASSERT_NE(SND_ID_ERROR, sndFXStartParaInfo(kFxShort, 127, 64, 0, &info));
        const Capture out = Render(60);  // the voice lasts 10 blocks
        // The voice ends at 50 ms and the window runs from 100 to 300 ms, so only the reverb can
        // sound in it.
        const f64 tail = out.Rms(0, 20 * SND_BLOCK_FRAMES, 60 * SND_BLOCK_FRAMES);
        if (c.mTail)
            EXPECT_GT(tail, 0.005) << "send " << int(c.mSend);
        else
            EXPECT_LT(tail, 1e-4) << "send " << int(c.mSend);
        // 400 blocks are two seconds, as long as the reverb time set above.
        Render(400);  // let the tail die
    }
    SND_AUX_REVERBSTD bad = reverb;
    bad.mDamping = 2.0f;
    // A damping of 2 is out of range and must be refused, and the good settings must still be
    // accepted afterwards.
    EXPECT_FALSE(sndAuxCallbackUpdateSettingsReverbSTD(&bad));
    EXPECT_TRUE(sndAuxCallbackUpdateSettingsReverbSTD(&reverb));
}

TEST_F(sndMixer, EmittersAttenuateTakeSidesAndShiftWithDoppler)
{
    SND_LISTENER listener;
    const SND_FVECTOR origin{}, heading{0, 0, 1}, up{0, 1, 0};
    ASSERT_TRUE(sndAddListenerEx(&listener, &origin, &origin, &heading, &up, 10, 10, 100, 0, 0, 127, nullptr));
    // References: 2D voices panned the same way, so the panning law cancels out.
    f64 reference[3] = {};
    // In the order of mSide below: left, centre, right.
    const u8 pans[3] = {0, 64, 127};
    for (u32 p = 0; p < 3; ++p) {
        const SND_VOICEID ref = Play(kFxLoop, 127, pans[p]);
        Render(4);
        const Capture out = Render(20);
        // Adds the power of both channels, which gives one level whichever side the sound is on.
        reference[p] = std::hypot(out.Rms(0), out.Rms(1));
        sndFXKeyOff(ref);
    }

    const struct {
        const char* mpName;
        // The listener faces +z with up at +y, so its right is -x and positive x is heard on the
        // left.
        SND_FVECTOR mPos, mVel;
        u32 mFlags;
        u32 mSide;    // 0 left, 1 centre, 2 right
        // One minus distance over the maximum of 10: 2.5 units give 0.75, and 10 units give
        // silence.
        f64 mGain;    // against the 2D voice on the same side
        // Approaching at 25 with sound at 100 raises the pitch by 100 / (100 - 25), to about 1333
        // Hz. The velocity must change only the pitch; the gain still follows the position given.
        f64 mHz;
    } cases[] = {
        {"right, half range", {-5, 0, 0}, {}, 0, 2, 0.5, 1000},
        {"left, a quarter of the range", {2.5, 0, 0}, {}, 0, 0, 0.75, 1000},
        {"left, at full range", {10, 0, 0}, {}, 0, 0, 0.0, 0},
        {"ahead, near", {0, 0, 1}, {}, 0, 1, 0.9, 1000},
        {"approaching without the flag", {0, 0, 5}, {0, 0, -25}, 0, 1, 0.5, 1000},
        {"approaching with Doppler", {0, 0, 5}, {0, 0, -25}, SND_EMITTER_DOPPLER, 1, 0.5, 1000 * 100.0 / 75},
    };
    for (const auto& c : cases) {
        SND_EMITTER em;
        ASSERT_NE(SND_ID_ERROR, sndAddEmitter2StudioPara(&em, &c.mPos, &c.mVel, 10, 0, c.mFlags, kFxLoop, 127, 0, 0,
                                                         nullptr))
            << c.mpName;
        Render(4);
        const Capture out = Render(40);
        EXPECT_NEAR(c.mGain, std::hypot(out.Rms(0), out.Rms(1)) / reference[c.mSide], 0.04) << c.mpName;
        // A silent case has no meaningful channel ratio or frequency, so only its level is
        // checked.
        if (c.mGain > 0) {
            // In an interleaved stereo frame the right channel is 1. For a centred emitter either
            // channel would do, and 0 is used.
            const u32 loud = c.mSide == 2 ? 1 : 0;
            if (c.mSide != 1)
                EXPECT_LT(out.Rms(1 - loud), 0.05 * out.Rms(loud)) << c.mpName;
            else
                EXPECT_NEAR(1.0, out.Rms(0) / out.Rms(1), 0.05) << c.mpName;
            EXPECT_NEAR(c.mHz, out.Frequency(loud), 10.0) << c.mpName;
        }
        // Each emitter is removed and faded out before the next, so that no case hears the one
        // before it.
        sndRemoveEmitter(&em);
        Render(2);
    }
}

TEST_F(sndMixer, StolenVoiceFallsSilent)
{
    sndHostShutdown();
    StartKit(sndHostOutput::Mixer, 1);
    ASSERT_TRUE(Push(kGroupMain));
    // Hard left here and hard right for the second voice, so the channel tells which of the two is
    // heard.
    Play(kFxLoop, 127, 0);
    Render(4);
    EXPECT_GT(Render(10).Rms(0), 0.1);
    Play(kFxLoop, 127, 127);  // equal priority: takes the only voice
    Render(4);
    const Capture after = Render(10);
    EXPECT_LT(after.Rms(0), 0.05 * after.Rms(1));
}

TEST_F(sndMixer, LoopIsGapless)
{
    // Hard left puts the whole tone in channel 0, the only one examined below. The loop holds 1024
    // / 32 = 32 whole periods, so its end joins its start in phase.
    Play(kFxLoop, 127, 0);
    Render(2);
    const Capture out = Render(100);  // the 1024-sample loop comes round 15 times
    // A 1 kHz tone of amplitude a moves at most 2 pi a / 32 per sample; a gap or step at the join moves more.
    f32 peak = 0;
    for (u32 i = 0; i < out.Frames(); ++i)
        peak = std::max(peak, std::fabs(out.At(i, 0)));
    f32 worst = 0;
    for (u32 i = 1; i < out.Frames(); ++i)
        worst = std::max(worst, std::fabs(out.At(i, 0) - out.At(i - 1, 0)));
    // Without a floor for the level, the relative limit below would say little about a nearly
    // silent capture.
    EXPECT_GT(peak, 0.2f);
    // The steepest step of the sine is 2 pi / 32, about 0.196 of the peak. The factor 1.15 leaves
    // room for rounding and ADPCM noise.
    EXPECT_LT(worst, peak * 2 * 3.1416f / 32 * 1.15f);
    // A stretch of silence could slip past the step check if it began and ended near zero. The
    // level of every ten blocks is therefore checked too, against 0.7 of what a full sine would
    // give.
    for (u32 b = 0; b < 100; b += 10)
        EXPECT_GT(out.Rms(0, b * SND_BLOCK_FRAMES, (b + 10) * SND_BLOCK_FRAMES), 0.7 * peak / std::sqrt(2.0)) << b;
}

TEST_F(sndMixer, OutputModesSwitchUnderAPlayingVoice)
{
    // Started once and never again, so the voice has to survive every switch of the output mode.
    Play(kFxLoop, 127, 64);
    const struct {
        u32 mMode, mChannels;
    } cases[] = {{SND_OUTPUTMODE_STEREO, 2}, {SND_OUTPUTMODE_SURROUND, 6}, {SND_OUTPUTMODE_MONO, 1},
                 {SND_OUTPUTMODE_STEREO, 2}};
    for (const auto& c : cases) {
        sndOutputMode(c.mMode);
        // The new channel count must be in force at once, before any block has been rendered.
        EXPECT_EQ(c.mChannels, sndHostChannels());
        Render(4);
        const Capture out = Render(10);
        // The layout decides which speakers carry a centred voice, so the loudest channel is taken
        // instead of a fixed one.
        f64 loudest = 0;
        for (u32 ch = 0; ch < out.mChannels; ++ch)
            loudest = std::max(loudest, out.Rms(ch));
        EXPECT_GT(loudest, 0.1) << c.mChannels << " channels: the voice plays on";
        EXPECT_NEAR(1000.0, out.Frequency(0), 10.0);
    }
}

TEST_F(sndMixer, SurroundNeedsAnInitFlag)
{
    sndHostShutdown();
    // The last argument is the init flags, here none. The request for surround is then ignored and
    // the output stays stereo.
    StartKit(sndHostOutput::Mixer, 64, 0);
    sndOutputMode(SND_OUTPUTMODE_SURROUND);
    EXPECT_EQ(2u, sndHostChannels());
}

TEST_F(sndMixer, SameCallsGiveTheSameSamples)
{
    // Restarts the whole kit so that nothing carries over between runs, then mixes two voices with
    // a bend and a fade still ahead of it when rendering starts.
    const auto run = [&] {
        sndHostShutdown();
        StartKit(sndHostOutput::Mixer);
        EXPECT_TRUE(Push(kGroupMain));
        const SND_VOICEID a = Play(kFxLoop, 100, 20);
        Render(3);
        Play(kFxShort, 127, 100);
        sndFXCtrl14(a, SND_CTRL_PITCH_BEND, 0x2800);
        sndVolume(40, 30, 0x01);
        return Render(30).mData;
    };
    const std::vector<f32> first = run();
    // Compared sample by sample with no tolerance, so anything that depends on real time or thread
    // timing in the offline path would show up.
    EXPECT_EQ(first, run());
}

TEST(sndHostPump, RetracesPumpTheKitWithOrWithoutADevice)
{
    const sndHostOutput outputs[] = {sndHostOutput::Recorder, sndHostOutput::Mixer};
    for (sndHostOutput output : outputs) {
        // This test has no fixture, so it sets up the clock, the video and the kit itself. The
        // clock is virtual, which keeps the recorder's result independent of the machine's speed.
        OSSetTimeSource(OSTimeSource::Virtual);
        VISetHeadless(true);
        VIInit();
        sndHostDesc desc;
        desc.mOutput = output;
        desc.mPumpOnRetrace = true;
        desc.mOpenDevice = true;  // CI has none: a warning, then blocks follow the clock
        EXPECT_TRUE(sndHostStartup(desc));
        ASSERT_EQ(0, sndInit(64, 0, 64, 1, 0, 0x400000));
        const SndBankFiles bank = MakeTestBank();
        ASSERT_TRUE(sndPushGroup(BankFile(bank.mProj), kGroupMain, BankFile(bank.mSamp), BankFile(bank.mSdir),
                                 BankFile(bank.mPool)));
        // Lasts 50 ms, well inside the twelve fields the loop allows, so a kit that is being
        // pumped has time to spare.
        const SND_VOICEID v = sndFXStartParaInfo(kFxShort, 127, 64, 0, nullptr);  // 50 ms
        // Real time passes too: with a device (SDL_AUDIODRIVER=dummy, say) the mixer thread plays in real time.
        for (int field = 0; field < 12 && sndFXCheck(v) != SND_ID_ERROR; ++field) {
            // The kit is pumped from the retrace; the loop makes no call to advance or render it.
            VIWaitForRetrace();
            std::this_thread::sleep_for(std::chrono::milliseconds(17));
        }
        EXPECT_EQ(SND_ID_ERROR, sndFXCheck(v)) << "the voice ended within 200 ms";
        sndHostShutdown();
        // The time source is shared by the whole process, so later tests would otherwise run on
        // the virtual clock.
        OSSetTimeSource(OSTimeSource::Real);
    }
}

namespace {

// The refresh callback needs the stream's id, which is known only once the allocation has
// returned. The test stores it here before it activates the stream.
SND_STREAMID s_refreshed = SND_ID_ERROR;

// Reports both spans as refreshed without writing to the ring, so the same samples are played
// round and round. Two spans are needed when the part to refresh wraps past the end.
u32 RefreshAll(u32 offset1, u32 count1, u32 offset2, u32 count2, uintptr_t)
{
    sndStreamARAMUpdate(s_refreshed, offset1, count1, offset2, count2);
    return count1 + count2;
}

} // namespace

TEST_F(sndMixer, StreamsPlayWithTheirMixAndFilter)
{
    // A ring of 70 whole periods of 1 kHz, handed back unchanged: a steady tone.
    std::vector<u8> ring = ADPCMEncode(Tone(14 * 160, 1000));
    SND_ADPCMSTREAM_INFO info;
    std::copy(std::begin(kADPCMDefaultCoefs), std::end(kADPCMDefaultCoefs), info.mCoefs);
    // 2240 samples are both 160 whole ADPCM frames of 14 and 70 whole periods of 32, so the ring
    // repeats without a jump in phase. It starts inactive so that silence can be checked first.
    const SND_STREAMID stream = sndStreamAllocEx(255, ring.data(), 14 * 160, 32000, 127, 0, 64, 0, 0, 0,
                                                 SND_STREAM_ADPCM | SND_STREAM_INACTIVE, RefreshAll, 0, &info);
    ASSERT_NE(SND_ID_ERROR, stream);
    s_refreshed = stream;
    // Hands over the whole ring before the stream is activated, so there is sound from the first
    // block.
    ASSERT_TRUE(sndStreamARAMUpdate(stream, 0, 14 * 160, 0, 0));
    EXPECT_LT(Render(4).Rms(0), 1e-4) << "inactive";
    ASSERT_TRUE(sndStreamActivate(stream));
    Render(4);
    const Capture left = Render(40);
    EXPECT_GT(left.Rms(0), 0.1);
    EXPECT_LT(left.Rms(1), 0.05 * left.Rms(0)) << "pan 0";
    EXPECT_NEAR(1000.0, left.Frequency(0), 5.0);
    EXPECT_EQ(0u, sndHostStreamUnderruns(stream));

    // The mix is changed while the stream plays. The centred level measured next is the one the
    // filter is compared with, since volume and pan stay the same from here on.
    ASSERT_TRUE(sndStreamMixParameterEx(stream, 64, 64, 64, 0, 0));
    Render(4);
    const Capture centre = Render(40);
    EXPECT_NEAR(1.0, centre.Rms(0) / centre.Rms(1), 0.05);
    ASSERT_TRUE(sndStreamLPFParameter(stream, true, 0x3FFF));
    Render(4);
    const f64 filtered = Render(40).Rms(0);
    EXPECT_LT(filtered, 0.9 * centre.Rms(0)) << "1 kHz loses a little under the strongest low-pass";
    ASSERT_TRUE(sndStreamDeactivate(stream));
    Render(4);
    EXPECT_LT(Render(4).Rms(0), 1e-4);
    // Started again (a track's next stream takes the rings of the one it follows): heard again, not left stopped.
    ASSERT_TRUE(sndStreamActivate(stream));
    Render(4);
    // Compared with the filtered level, so the volume, the pan and the low-pass must all have
    // survived the stop.
    EXPECT_NEAR(filtered, Render(40).Rms(0), 0.05 * filtered) << "restarted";
}

TEST_F(sndMixer, DelayOnSendBEchoesAfterItsTime)
{
    SND_AUX_DELAY delay;
    delay.mDelay[0] = delay.mDelay[1] = 100;
    delay.mFeedback[0] = 0;
    // A copy takes the refused value, a feedback of 100, so the settings used below stay valid.
    SND_AUX_DELAY bad = delay;
    bad.mFeedback[1] = 100;
    EXPECT_FALSE(sndAuxCallbackPrepareDelay(&bad));
    ASSERT_TRUE(sndAuxCallbackPrepareDelay(&delay));
    // Only send B gets an effect here, and the voice below sends to B alone.
    sndSetAuxProcessingCallbacks(0, nullptr, nullptr, 0xFF, 0, sndAuxCallbackDelay, &delay, 0xFF, 0);
    const SND_PARAMETER send[] = {{SND_CTRL_SEND_B, 127}};
    const SND_PARAMETER_INFO info{1, send};
    ASSERT_NE(SND_ID_ERROR, sndFXStartParaInfo(kFxShort, 127, 64, 0, &info));  // 50 ms
    const Capture out = Render(40);
    // 32 frames a millisecond, which turns the times below into frame positions.
    const u32 ms = SND_MIX_RATE / 1000;
    const auto level = [&](u32 fromMs, u32 toMs) {
        return std::hypot(out.Rms(0, fromMs * ms, toMs * ms), out.Rms(1, fromMs * ms, toMs * ms));
    };
    // The sound fills 0 to 50 ms and its echo 100 to 150 ms. The windows keep 5 ms or more away
    // from those edges, so the smoothing of a start or an end does not count.
    EXPECT_LT(level(60, 95), 1e-3) << "quiet between the sound and its echo";
    EXPECT_GT(level(105, 145), 0.1) << "the echo, 100 ms on";
    EXPECT_LT(level(160, 195), 1e-3) << "no feedback";
}

namespace {

// A buffer-done callback chained in front of the kit's, as the movie player's is: the kit renders and queues its
// block, then this one queues a buffer of its own in its place.
s16 s_front[2 * SND_BLOCK_FRAMES];
// The callback that FrontCallback replaced. It has to be set before any block is rendered, because
// FrontCallback calls it unconditionally.
AIDCallback s_kitCallback = nullptr;
u32 s_tappedBlocks = 0;
// Turns false at the first block that differs and stays so, which lets one check at the end speak
// for all blocks.
bool s_tappedFront = true;

// The order matters: the kit's callback queues its block first, and the later AIInitDMA replaces
// it. The other way round, the kit's block would be the one heard.
void FrontCallback()
{
    s_kitCallback();
    AIInitDMA(s_front, sizeof s_front);
}

void TapFront(const s16* pPairs, u32 pairs)
{
    ++s_tappedBlocks;
    // The length is checked before the samples, so a block of another size is never compared past
    // the end of s_front.
    s_tappedFront = s_tappedFront && pairs == SND_BLOCK_FRAMES && std::equal(pPairs, pPairs + 2 * pairs, s_front);
}

} // namespace

TEST_F(sndMixer, TheBufferQueuedLastIsHeardInEveryOutputMode)
{
    // As fractions of 32768 these are 0.25 and -0.125, both exact in f32. Their mean, 0.0625, is
    // what mono must give.
    for (u32 i = 0; i < SND_BLOCK_FRAMES; ++i) {
        s_front[2 * i] = 8192;
        s_front[2 * i + 1] = -4096;
    }
    ASSERT_NE(AIHostDMACallback(), nullptr) << "the kit's own, registered at sndInit";
    // Registering returns the callback that was in place, here the kit's own, which FrontCallback
    // then chains to.
    s_kitCallback = AIRegisterDMACallback(FrontCallback);
    s_tappedBlocks = 0;
    s_tappedFront = true;
    sndHostSetOutputTap(TapFront);
    Play(kFxLoop, 127, 64);
    const struct {
        u32 mMode;
        f32 mLeft, mRight; // the front pair heard
        f32 mTolerance;
    } cases[] = {
        {SND_OUTPUTMODE_STEREO, 0.25f, -0.125f, 0.0f},            // replaced: the voice is not heard
        {SND_OUTPUTMODE_MONO, 0.0625f, 0.0625f, 0.0f},            // each pair's mean
        {SND_OUTPUTMODE_SURROUND, 0.25f, -0.125f, 1.0f / 32768}, // the change (to the kit's rounded block) added
    };
    for (const auto& c : cases) {
        sndOutputMode(c.mMode);
        // Waits until the switch of mode has settled. The tap counts these blocks too: 20 + 4 for
        // each of the three modes makes 72.
        Render(20);
        const Capture out = Render(4);
        // Mono has one channel, so both expectations are checked against it.
        const u32 right = out.mChannels == 1 ? 0 : 1;
        for (u32 i = 0; i < out.Frames(); ++i) {
            ASSERT_NEAR(out.At(i, 0), c.mLeft, c.mTolerance) << c.mMode << " frame " << i;
            ASSERT_NEAR(out.At(i, right), c.mRight, c.mTolerance) << c.mMode << " frame " << i;
        }
    }
    EXPECT_EQ(s_tappedBlocks, 3u * 24u) << "the tap sees every block";
    EXPECT_TRUE(s_tappedFront) << "and what was queued last";
    sndHostSetOutputTap(nullptr);
    // Puts the kit's callback back before sndQuit, so that the kit finds its own in place when it
    // takes it out. The returned value shows that nothing else replaced FrontCallback meanwhile.
    EXPECT_EQ(AIRegisterDMACallback(s_kitCallback), FrontCallback);
    sndQuit();
    EXPECT_EQ(AIHostDMACallback(), nullptr) << "the kit puts back what it found";
}
