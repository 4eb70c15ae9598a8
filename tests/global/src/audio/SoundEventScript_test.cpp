// The sound-event script's natives on assembled scripts over the kit's recorder: a track stream at a zero music
// option, a sound that carries its caller's name, a crowd reaction's volume, a stopped priority head and an
// unknown native.
#include "global/src/audio/SoundEventScript.h"

#include "global/src/audio/TrackManager.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/global/src/audio/AudioKitFixture.h"
#include "tools/bytecode/ByteCodeAssembler.h"
#include "tools/bytecode/ByteCodeWriter.h"

#include <string>

namespace {

class SoundEventScriptTest : public AudioKitTest {
protected:
    void SetUp() override
    {
        AudioKitTest::SetUp();
        LoadWorld({Row("WORLDSFX_HUD_WHISTLE_PLAY_START", kFxShort, 0.5f)});
    }
    void TearDown() override
    {
        SoundEventScript::DestroyInstance();
        g_pTrackManager->DestroyAllTracks();
        Audio::gMusicVolume = 0.6f;
        AudioKitTest::TearDown();
    }
    // The script of `source` on the disc, and its instance.
    void Load(const std::string& source)
    {
        ByteCodeImage image;
        std::string error;
        ASSERT_TRUE(AssembleByteCode(source, image, error)) << error;
        mDisc.Write("audio/soundevents.byte_code", WriteByteCode(image));
        SoundEventScript::CreateInstance();
        ASSERT_NE(nullptr, SoundEventScript::Instance());
    }

    GlTestDisc mDisc;
};

TEST_F(SoundEventScriptTest, AMusicStreamAtAZeroMusicOptionPlaysNothing)
{
    Load(R"(
data music 0x05A165C0
data stream 0x558C63CC
data full 1.0
function CrowdKickOff
    enter 0
    pushd music
    pushd stream
    pushd full
    pushbyte 1
    pushbyte 0
    pushbyte 0
    native 12
    leave 0
    return 0
)");
    AudioStreamTrack::StreamTrack* music = g_pTrackManager->CreateTrack("Music", VG_Music);
    ASSERT_NE(nullptr, music);
    Audio::gMusicVolume = 0.0f;
    zkCapturePrints prints;
    SoundEventScript::Call("CrowdKickOff");
    EXPECT_EQ(0u, music->GetQueueLength());
    EXPECT_EQ("", prints.Take()) << "not even asked for";
    SoundEventScript::Call("CrowdNotInTheScript");
    SoundEventScript::Call(nullptr);
}

TEST_F(SoundEventScriptTest, ASoundCarriesTheNameOfTheFunctionThatPlayedIt)
{
    Load(R"(
data delay 2.0
string whistle "WORLDSFX_HUD_WHISTLE_PLAY_START"
function CrowdGoalHome
    enter 0
    pushd delay
    pushs whistle
    pushbyte 3
    native 10
    leave 0
    return 0
)");
    SoundEventScript::Call("CrowdGoalHome");
    const Audio::SoundAttributes* delayed = nullptr;
    for (u32 i = 0; i < Audio::kNumDelayedSFX && delayed == nullptr; ++i)
        if (const Audio::SoundAttributes* slot = Audio::GetDelayedSFX(i); slot != nullptr && slot->mu_Type != 0xFFFFFFFFu)
            delayed = slot;
    ASSERT_NE(nullptr, delayed);
    EXPECT_STREQ("CrowdGoalHome", delayed->ms_EventName);
    EXPECT_EQ(3, delayed->mi_GroupPriority);
}

TEST_F(SoundEventScriptTest, AnUnknownNativeEndsTheScriptWithAnError)
{
    Load(R"(
function CrowdGoalAway
    enter 0
    native 18
    native 1
    leave 0
    return 0
)");
    zkCapturePrints prints;
    SoundEventScript::Call("CrowdGoalAway");
    EXPECT_NE(std::string::npos, prints.Take().find("Error: ")) << "reported, not fatal";
    EXPECT_TRUE(SoundEventScript::Instance()->IsFinished());
}

TEST(SoundEventScriptIds, PriorityStreamKinds)
{
    EXPECT_EQ(0xe38b5407u, SoundEventScript::PriorityStreamId(0));
    EXPECT_EQ(0x436e3953u, SoundEventScript::PriorityStreamId(1));
    EXPECT_EQ(0x57cb5a12u, SoundEventScript::PriorityStreamId(2));
    EXPECT_EQ(0xFFFFFFFFu, SoundEventScript::PriorityStreamId(7));
}

} // namespace
