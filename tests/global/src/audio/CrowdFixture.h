// The crowd over the audio layer on the kit's recorder with disc streams: the test bank's loop plays the crowd's
// beds, a match clock the test moves, and a crowd configuration of round numbers.
#pragma once

#include "global/src/audio/CrowdMood.h"
#include "tests/engine/qorra/src/plataudio/StreamDiscFixture.h"
#include "tests/global/src/audio/AudioKitFixture.h"

#include <string>


inline f32 s_clock = 0.0f;

inline std::string CrowdConfig(const std::string& extra = "")
{
    return "Neutral_NeutralVol = 80\n"
           "Positive_PositiveVol = 100\nNegative_NegativeVol = 100\n"
           "Positive_SaturationStart = 50\nPositive_SaturationVolume = 60\n"
           "Positive_SaturationSample = " + std::string(EffectDefine(kFxLoop)) + "\n"
           "Positive_ChantVolume = 50\nPositive_ChantDelay = 1000\n"
           "Negative_ChantVolume = 50\nNegative_ChantDelay = 3000\n"
           "MoodDecayDelay = 1000\nMoodDecayRate = 500\n"
           "BlendSpeedNormal = 1000\nBlendSpeedFast = 250\nBlendStrictness = 100\n"
           "CrowdMasterVolume = 50\n" + extra;
}

class CrowdKitTest : public ::testing::Test, protected StreamDisc, protected AudioKit {
protected:
    void SetUp() override
    {
        StartDisc();
        AudioKit::Start();
        StartRings();
        LoadWorld({Row("CROWDSFX_LOOP_NEU", kFxLoop), Row("CROWDSFX_LOOP_POS", kFxLoop),
                   Row("CROWDSFX_LOOP_NEG", kFxLoop), Row("CROWDSFX_LOOP_WHISTLE", kFxShort)});
        s_clock = 0.0f;
        CrowdMood::SetGameClock([] { return s_clock; });
        Write("chant.str", WriteStereoStream(StreamTone(7168, 300), StreamTone(7168, 300), 32000, 4096));
        CrowdMood::ReadConfigFromText(CrowdConfig().c_str());
    }
    void TearDown() override
    {
        CrowdMood::Purge();
        CrowdMood::SetGameClock(nullptr);
        sndHostSetStreamTap(nullptr);
        AudioKit::Stop();
        StopDisc();
    }
    // Match time and frames move on together.
    static void Run(f32 seconds, f32 dt = 0.02f)
    {
        for (f32 t = 0.0f; t < seconds - 0.0001f; t += dt) {
            s_clock += dt;
            CrowdMood::Update(dt);
            Frame();
        }
    }
};

