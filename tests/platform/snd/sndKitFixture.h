// A small bank for the kit's tests and a fixture that starts the kit on it.
#pragma once

#include "platform/snd/snd.h"
#include "platform/snd/sndHost.h"
#include "tools/snd/SndBankWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Effects of the test bank: 10 a 50 ms tone (priority 10, group 1), 11 a looping tone (priority 20, group 2),
// 12 the short tone at priority 5 in group 4, 13 a large sample (group 102 alone), 14 a looping 8 kHz tone.
enum : SND_FXID { kFxShort = 10, kFxLoop = 11, kFxLow = 12, kFxBig = 13, kFxHigh = 14 };
enum : SND_GROUPID { kGroupMain = 100, kGroupLow = 101, kGroupBig = 102 };

inline std::vector<s16> Tone(u32 count, f64 hz, f64 amplitude = 16000, u32 rate = 32000)
{
    std::vector<s16> out(count);
    for (u32 i = 0; i < count; ++i)
        out[i] = static_cast<s16>(amplitude * std::sin(2 * M_PI * hz * i / rate));
    return out;
}

inline SndBankFiles MakeTestBank()
{
    SndBankWriter w;
    w.AddSample(1, SND_SAMPLE_PCM16, 32000, Tone(1600, 1000));
    // 32 periods of 1 kHz exactly: the loop joins without a step.
    w.AddSample(2, SND_SAMPLE_ADPCM, 32000, Tone(1024, 1000), 0, 1024);
    w.AddSample(3, SND_SAMPLE_PCM16, 32000, std::vector<s16>(4000, 0));
    w.AddSample(4, SND_SAMPLE_PCM16, 32000, Tone(1024, 8000), 0, 1024);
    w.AddEffect({kFxShort, 1, 127, 64, 10, 1, 2});
    w.AddEffect({kFxLoop, 2, 127, 64, 20, 2, 2});
    w.AddEffect({kFxLow, 1, 127, 64, 5, 4, 2});
    w.AddEffect({kFxBig, 3, 127, 64, 5, 1, 2});
    w.AddEffect({kFxHigh, 4, 127, 64, 20, 1, 2});
    w.AddGroup(kGroupMain, {kFxShort, kFxLoop, kFxHigh});
    w.AddGroup(kGroupLow, {kFxLow});
    w.AddGroup(kGroupBig, {kFxBig});
    return w.Build();
}

inline SND_BANK_FILE BankFile(const std::vector<u8>& bytes)
{
    return {bytes.data(), static_cast<u32>(bytes.size())};
}

class sndKitTest : public ::testing::Test {
protected:
    void StartKit(sndHostOutput output, u8 voices = 64, u32 flags = SND_FLAGS_SURROUND)
    {
        sndHostDesc desc;
        desc.mOutput = output;
        ASSERT_TRUE(sndHostStartup(desc));
        ASSERT_EQ(0, sndInit(voices, 0, voices, 1, flags, 0x400000));
    }
    void SetUp() override { mBank = MakeTestBank(); }
    void TearDown() override { sndHostShutdown(); }

    bool Push(SND_GROUPID group)
    {
        return sndPushGroup(BankFile(mBank.mProj), group, BankFile(mBank.mSamp), BankFile(mBank.mSdir),
                            BankFile(mBank.mPool));
    }
    SND_VOICEID Play(SND_FXID fx, u8 volume = SND_OWN_VALUE, u8 pan = SND_OWN_VALUE)
    {
        return sndFXStartParaInfo(fx, volume, pan, 0, nullptr);
    }

    SndBankFiles mBank;
};
