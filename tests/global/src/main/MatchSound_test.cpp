// A seeded match from the default disc with its sound on the kit's recorder: the crowd's beds, the kick-off whistle
// and the ball are heard, nothing is reported as an error, and the end of the run gives every sound group back.
// The same match on the mixer (OpenAL Soft's loopback device, no sound device) renders ten seconds of play that are
// never silent, over the crowd's bed.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "global/src/ai/cGame.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/main/main.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/snd/snd.h"
#include "platform/snd/sndHost.h"
#include "platform/vi/VI.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/main/DefaultDiscGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class MatchSoundTest : public DefaultDiscGameTest {
protected:
    void TearDown() override
    {
        DefaultDiscGameTest::TearDown();
        sndHostSetMixTap(nullptr);
        sndHostShutdown();
    }
    // Kit calls that start the effect a world type of a player is bound to.
    static size_t Starts(const Audio::cWorldSFX& player, u32 type)
    {
        const SoundStrToIDNode* node = player.GetTypeRecord(type);
        if (node == nullptr || node->kitID == 0xFFFFFFFFu)
            return 0;
        const std::string start2D = "sndFXStartParaInfo(" + std::to_string(node->kitID) + ",";
        const std::string start3D = "sndAddEmitter2StudioPara(fx " + std::to_string(node->kitID) + ",";
        size_t n = 0;
        for (const std::string& line : sndHostLog())
            n += line.find(start2D) != std::string::npos || line.find(start3D) != std::string::npos ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(MatchSoundTest, AMatchSoundsItsCrowdWhistleAndBallAndGivesItsGroupsBack)
{
    zkCapturePrints prints;
    SetStartupOverrides({{"skipfe", "true"}, {"draw", "false"}, {"DisableComListener", "true"},
                         {"no_presentation", "true"}, {"seed", "1"}, {"Game Duration", "10"}});
    MainStart();
    for (int i = 0; i < 600; ++i)
        MainPass();
    ASSERT_TRUE(Audio::IsInited());
    EXPECT_GE(Starts(Audio::gCrowdSFX, CROWDSFX_LOOP_NEU), 1u) << "the crowd's neutral bed";
    EXPECT_GE(Starts(Audio::gWorldSFX, WORLDSFX_HUD_WHISTLE_PLAY_START), 1u) << "the kick-off whistle";
    EXPECT_GE(Starts(Audio::gStadGenSFX, STADSFX_BALL_BOUNCE) + Starts(Audio::gStadGenSFX, BALLSFX_KICK) +
                  Starts(Audio::gStadGenSFX, BALLSFX_PASS),
              1u)
        << "the ball";
    EXPECT_GT(PlatAudio::GetNumGroupsOnStack(1), 0u) << "the match's groups";
    const std::string text = prints.Take();
    EXPECT_EQ(std::string::npos, text.find("Error: ")) << text;

    ShutdownForTests();
    EXPECT_FALSE(Audio::IsInited());
    EXPECT_EQ(0u, PlatAudio::GetNumGroupsOnStack(0) + PlatAudio::GetNumGroupsOnStack(1));
}

namespace {

// Blocks the mixer rendered since the tap was set, and how many of them were silent.
u32 s_mixedBlocks = 0, s_silentBlocks = 0;

void CountMixedBlock(const f32* pFrames, u32 frames, u32 channels)
{
    f32 peak = 0.0f;
    for (u32 i = 0; i < frames * channels; ++i)
        peak = std::max(peak, std::fabs(pFrames[i]));
    ++s_mixedBlocks;
    s_silentBlocks += peak < 0.001f ? 1 : 0;
}

} // namespace

TEST_F(MatchSoundTest, TenSecondsOfPlayOnTheMixerAreNeverSilentOverTheCrowdsBed)
{
    sndHostDesc mixer;
    mixer.mOutput = sndHostOutput::Mixer;
    ASSERT_TRUE(sndHostStartup(mixer)) << "OpenAL Soft's loopback device";
    zkCapturePrints prints;
    SetStartupOverrides({{"skipfe", "true"}, {"draw", "false"}, {"DisableComListener", "true"},
                         {"no_presentation", "true"}, {"seed", "1"}, {"Game Duration", "30"}});
    MainStart();
    ASSERT_EQ(sndHostOutput::Mixer, sndHostCurrentOutput()) << "the run keeps the mixer";
    int frames = 0;
    for (; frames < 3000 && (g_pGame == nullptr || g_pGame->m_eGameState != cGame::GS_GAMEPLAY); ++frames)
        MainPass();
    ASSERT_LT(frames, 3000) << "play starts";
    s_mixedBlocks = s_silentBlocks = 0;
    sndHostSetMixTap(CountMixedBlock);
    for (int i = 0; i < 600; ++i)  // ten seconds of frames
        MainPass();
    sndHostSetMixTap(nullptr);
    EXPECT_GE(s_mixedBlocks, 1900u) << "ten seconds of 5 ms blocks";
    EXPECT_EQ(0u, s_silentBlocks) << "of " << s_mixedBlocks;
    EXPECT_GT(CrowdMood::GetCrowdVolume(), 0.0f);
    EXPECT_NE(SND_ID_ERROR, sndFXCheck(CrowdMood::GetLoopVoice(0))) << "the neutral bed plays";
    const std::string text = prints.Take();
    EXPECT_EQ(std::string::npos, text.find("Error: ")) << text;
}
