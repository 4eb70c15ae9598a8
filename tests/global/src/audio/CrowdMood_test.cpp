// The crowd's mood on the audio layer over the kit's recorder and disc streams: moving the destination, the blend
// path, decay, volumes, saturation, blended vocal timing, chants and lending the chant stream.
#include "global/src/audio/CrowdMood.h"

#include "global/src/audio/AudioLoader.h"
#include "tests/global/src/audio/CrowdFixture.h"

#include <string>


using namespace QxAudioStreaming;

namespace {

using CrowdMoodTest = CrowdKitTest;

// The crowd's mood is shared static state, so each test calls Init on the configuration the
// fixture has read, and the fixture purges it afterwards. AdjustMood and SetMood change only the
// destination; Update, driven by Run together with the match clock, moves the blend towards it and
// lets the level decay. Volumes, saturation and chant timing are then read from the blend reached
// so far. Levels run to 5, so level 4 reads as 0.8.
TEST_F(CrowdMoodTest, AdjustingMovesTheDestinationAndTheLevelIsLimitedAtTheNextUpdate)
{
    CrowdMood::AdjustMood(CM_Positive, 3);
    EXPECT_EQ(CM_Neutral, CrowdMood::GetDestMood()) << "nothing before Init";
    CrowdMood::Init();
    struct Step {
        CROWD_MOOD mood;
        u32 amount;
        CROWD_MOOD dest;
        u32 level;
    };
    // The steps build on each other along one line from positive to negative: 3, then 3 - 2 = 1,
    // then 1 - 4 = -3, which is negative 3, then negative 7. The 7 stands until the Update below
    // cuts it to 5.
    for (const Step& s : {Step{CM_Positive, 3, CM_Positive, 3}, Step{CM_Negative, 2, CM_Positive, 1},
                          Step{CM_Negative, 4, CM_Negative, 3}, Step{CM_Negative, 4, CM_Negative, 7}}) {
        CrowdMood::AdjustMood(s.mood, s.amount);
        EXPECT_EQ(s.dest, CrowdMood::GetDestMood()) << s.amount;
        EXPECT_EQ(s.level, CrowdMood::GetDestMoodLevel()) << s.amount;
    }
    CrowdMood::Update(0.02f);
    EXPECT_EQ(5u, CrowdMood::GetDestMoodLevel());
    Run(1.1f);
    EXPECT_FLOAT_EQ(1.0f, CrowdMood::GetBlend(CM_Negative));
    EXPECT_EQ(CM_Negative, CrowdMood::GetCurrentMood());
}

TEST_F(CrowdMoodTest, AStricterBlendPassesThroughAQuieterMidpoint)
{
    auto lowest = [](f32 strictness) {
        CrowdMood::Init();
        CrowdMood::GetSettings().BlendStrictness = strictness;
        CrowdMood::SetMood(CM_Positive, 5);
        // Ten steps down from positive 5 end at negative 5, so the blend has to cross from one
        // full mood to the other.
        CrowdMood::AdjustMood(CM_Negative, 10);
        f32 low = 2.0f;
        // 60 frames of 0.02 s are 1.2 s, enough to finish the blend of 1000 ms, which the check
        // after the loop relies on.
        for (int i = 0; i < 60; ++i) {
            Run(0.02f);
            low = std::min(low, CrowdMood::GetBlend(CM_Positive) + CrowdMood::GetBlend(CM_Negative));
        }
        EXPECT_FLOAT_EQ(1.0f, CrowdMood::GetBlend(CM_Negative));
        CrowdMood::Purge();
        return low;
    };
    EXPECT_NEAR(1.0f, lowest(1.0f), 0.001f) << "a straight line";
    EXPECT_NEAR(0.5f, lowest(0.5f), 0.03f);
}

TEST_F(CrowdMoodTest, AfterTheDelayTheLevelDecaysByTheRateToZero)
{
    CrowdMood::Init();
    CrowdMood::AdjustMood(CM_Positive, 5);
    Run(1.1f);
    ASSERT_FLOAT_EQ(1.0f, CrowdMood::GetCurrentMoodLevel());
    // The delay of 1 s counts from the blend's arrival, about 1 s in, and not from AdjustMood: 2.0
    // s after the call the level is still 1, and at 2.2 s it is falling.
    Run(0.9f);
    EXPECT_FLOAT_EQ(1.0f, CrowdMood::GetCurrentMoodLevel()) << "still within the delay";
    Run(0.2f);
    const f32 after = CrowdMood::GetCurrentMoodLevel();
    EXPECT_LT(after, 1.0f);
    // The added 0.0001 lifts a difference that rounding left just under a multiple of 0.05;
    // without it fmod would give nearly 0.05 instead of nearly 0.
    EXPECT_NEAR(0.0f, std::fmod(1.0f - after + 0.0001f, 0.05f), 0.001f) << "whole steps of the rate";
    Run(1.0f);
    EXPECT_EQ(0.0f, CrowdMood::GetCurrentMoodLevel());
    EXPECT_EQ(0.0f, CrowdMood::GetBlend(CM_Positive));
}

TEST_F(CrowdMoodTest, FullVolumePlaysTheLoopsAtTheirDefinitionTimesTheMaster)
{
    CrowdMood::Init();
    EXPECT_EQ(0.0f, CrowdMood::GetCrowdVolume()) << "silent after Init";
    const size_t from = LogSize();
    CrowdMood::SetCrowdVolume(127, 0);
    EXPECT_FLOAT_EQ(0.5f, CrowdMood::GetCrowdVolume());
    // Neutral: 0.8 x 0.5 = 0.4, 51 of 127.
    EXPECT_EQ(1u, CountSince(from, ", 0x07, 51) = 1"));
    // Half of the fade leaves 0.5, and the master of 0.5 makes it 0.25. A fade that began from the
    // volume already multiplied would give 0.125 here.
    CrowdMood::SetCrowdVolume(0, 1000);
    Run(0.5f);
    EXPECT_NEAR(0.25f, CrowdMood::GetCrowdVolume(), 0.02f) << "the fade starts from the volume before the master";
    Run(0.6f);
    EXPECT_EQ(0.0f, CrowdMood::GetCrowdVolume());
}

TEST_F(CrowdMoodTest, SaturationGrowsFromItsStartToItsVolume)
{
    CrowdMood::Init();
    CrowdMood::SetCrowdVolume(127, 0);
    // The crowd's beds use the same effect, so counting begins after Init and the volume change.
    const size_t from = LogSize();
    CrowdMood::SetMood(CM_Positive, 4);
    CrowdMood::Update(0.02f);
    // (0.8 - 0.5) / (1 - 0.5) x 0.6
    EXPECT_NEAR(0.36f, CrowdMood::GetSaturationVolume(), 0.0001f);
    EXPECT_EQ(1u, CountSince(from, AudioKit::Start(kFxLoop))) << "the saturation sound starts once";
    CrowdMood::Update(0.02f);
    EXPECT_EQ(1u, CountSince(from, AudioKit::Start(kFxLoop)));
    CrowdMood::SetMood(CM_Positive, 2);
    CrowdMood::Update(0.02f);
    EXPECT_EQ(0.0f, CrowdMood::GetSaturationVolume()) << "below its start";
}

TEST_F(CrowdMoodTest, VocalDelaysOfABlendCombineAsRates)
{
    CrowdMood::Init();
    CrowdMood::SetMood(CM_Positive, 5);
    CrowdMood::AdjustMood(CM_Negative, 10);
    // The update that starts the path does not move along it.
    Run(0.52f);
    // Run made 26 updates: the first starts the path and the other 25 move it 0.5 s, half of the
    // 1000 ms blend.
    ASSERT_NEAR(0.5f, CrowdMood::GetBlend(CM_Positive), 0.001f);
    ASSERT_NEAR(0.5f, CrowdMood::GetBlend(CM_Negative), 0.001f);
    // 1 / (0.5 / 1 s + 0.5 / 3 s)
    EXPECT_NEAR(1.5f, CrowdMood::GetChantRange().mDelay, 0.001f);
    // The two chant volumes are equal, so the blend keeps them at 0.5. The delay shows the
    // difference: a plain average of 1 s and 3 s would be 2 s, not 1.5 s.
    EXPECT_NEAR(0.5f, CrowdMood::GetChantRange().mVolume, 0.001f);
}

TEST_F(CrowdMoodTest, ChantsPlayFromTheirListButNeverWhileTheStreamIsLent)
{
    // The long decay delay keeps the crowd positive through all the waiting, so a missing chant
    // cannot be put down to a mood that faded.
    CrowdMood::ReadConfigFromText(CrowdConfig("RandomChant1 = chant.str\nMoodDecayDelay = 100000\n").c_str());
    CrowdMood::Init();
    CrowdMood::SetCrowdVolume(127, 0);
    CrowdMood::AdjustMood(CM_Positive, 5);
    StereoAudioStream* chant = CrowdMood::LockStream();
    ASSERT_NE(nullptr, chant);
    Run(4.0f);
    EXPECT_LE(chant->GetState(), SS_Initd) << "the crowd leaves a lent stream alone";
    EXPECT_EQ(7u, Rings().GetFreeCount());
    CrowdMood::UnlockStream();
    bool played = false;
    // At most 300 x 0.02 = 6 s, well beyond the positive mood's chant delay of 1 s.
    for (int i = 0; i < 300 && !played; ++i) {
        Run(0.02f);
        played = chant->GetState() == SS_Playing;
    }
    EXPECT_TRUE(played) << "a chant starts after its delay";
}

} // namespace
