// The sound-event script's natives on assembled scripts over the kit's recorder: a track stream at a zero music
// option, a sound that carries its caller's name, a crowd reaction's volume, which loop values loop on the
// priority stream and on a track, a stopped priority head and an unknown native.
#include "global/src/audio/SoundEventScript.h"

#include "engine/global/src/core/zkString.h"
#include "global/src/audio/PriorityStream.h"
#include "global/src/audio/TrackManager.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/global/src/audio/AudioKitFixture.h"
#include "tests/global/src/audio/CrowdFixture.h"
#include "tools/bytecode/ByteCodeAssembler.h"
#include "tools/bytecode/ByteCodeWriter.h"

#include <string>
#include <vector>

namespace {

// The byte code of `source` (empty, after a test failure, when it does not assemble).
std::vector<u8> Assemble(const std::string& source)
{
    ByteCodeImage image;
    std::string error;
    if (!AssembleByteCode(source, image, error)) {
        // The failure is non-fatal because gtest's fatal assertions need a void function. The
        // caller goes on with empty byte code.
        ADD_FAILURE() << error;
        return {};
    }
    return WriteByteCode(image);
}

// Runs scripts without disc streams. Each test assembles its source, writes it to the test disc,
// creates the script instance and calls script functions by name, then looks at what reached the
// tracks, the delayed sounds or the printed text.
class SoundEventScriptTest : public AudioKitTest {
protected:
    void SetUp() override
    {
        AudioKitTest::SetUp();
        LoadWorld({Row("WORLDSFX_HUD_WHISTLE_PLAY_START", kFxShort, 0.5f)});
    }
    void TearDown() override
    {
        // The script instance goes before the tracks it plays on. The music volume is a global
        // that one test sets to zero, so it is put back here for the tests that follow.
        SoundEventScript::DestroyInstance();
        g_pTrackManager->DestroyAllTracks();
        Audio::gMusicVolume = 0.6f;
        AudioKitTest::TearDown();
    }
    // The script of `source` on the disc, and its instance.
    void Load(const std::string& source)
    {
        // The file has to be on the disc before the instance is created. A failed assertion in
        // this helper returns from the helper alone, not from the test that called it.
        mDisc.Write("audio/soundevents.byte_code", Assemble(source));
        SoundEventScript::CreateInstance();
        ASSERT_NE(nullptr, SoundEventScript::Instance());
    }

    GlTestDisc mDisc;
};

// The six values pushed before native 12 are the track, the stream, the volume, the loop value and
// two zeros. With the music option at zero the request must be dropped before it reaches the
// track.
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
    // Queueing an unknown stream id prints an error, so an empty capture tells a request that was
    // skipped from one that the track refused.
    zkCapturePrints prints;
    SoundEventScript::Call("CrowdKickOff");
    EXPECT_EQ(0u, music->GetQueueLength());
    EXPECT_EQ("", prints.Take()) << "not even asked for";
    // A name the script lacks and a null name must both simply return; there is nothing further to
    // check after them.
    SoundEventScript::Call("CrowdNotInTheScript");
    SoundEventScript::Call(nullptr);
}

// Native 10 takes the delay, the sound's name and the group priority. The two-second delay keeps
// the request waiting in a delayed slot, where its attributes can still be read once the script
// has returned.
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
    // Takes the first slot in use. A type of 0xFFFFFFFF is the default that Init gives, so such a
    // slot holds no request.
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
    // Only the prefix is searched for, so the rest of the message may change freely.
    EXPECT_NE(std::string::npos, prints.Take().find("Error: ")) << "reported, not fatal";
    EXPECT_TRUE(SoundEventScript::Instance()->IsFinished());
}

// Kinds 0 to 2 map to fixed stream ids, and a kind without a stream, here 7, gives 0xFFFFFFFF.
// Kind 1 is the one the scripts below push to start and stop the music piece.
TEST(SoundEventScriptIds, PriorityStreamKinds)
{
    EXPECT_EQ(0xe38b5407u, SoundEventScript::PriorityStreamId(0));
    EXPECT_EQ(0x436e3953u, SoundEventScript::PriorityStreamId(1));
    EXPECT_EQ(0x57cb5a12u, SoundEventScript::PriorityStreamId(2));
    EXPECT_EQ(0xFFFFFFFFu, SoundEventScript::PriorityStreamId(7));
}

// Scripts over disc streams: the priority stream and a music track with two stream files, the crowd player with
// its reactions.
class SoundEventScriptStreamTest : public CrowdKitTest {
protected:
    void SetUp() override
    {
        CrowdKitTest::SetUp();
        // The three variants share one effect and one volume, so the log line is the same
        // whichever of them a reaction plays.
        LoadWorld({Row("CROWDSFX_EVENT_OH_BIG1", kFxShort, 0.5f), Row("CROWDSFX_EVENT_OH_BIG2", kFxShort, 0.5f),
                   Row("CROWDSFX_EVENT_OH_BIG3", kFxShort, 0.5f)});
        // 200000 samples at 32000 a second last 6.25 seconds, longer than any test here runs, so a
        // stream that goes away was stopped and did not just play out.
        Write("piece.str", WriteStereoStream(StreamTone(200000, 600), StreamTone(200000, 600), 32000, 4096));
        Write("music.str", WriteStereoStream(StreamTone(200000, 350), StreamTone(200000, 350), 32000, 4096));
        // The default disc's key of the first music piece (priority kind 1).
        g_pTrackManager->m_FileLookup.LoadFromText("piece = piece.str\npriority_music_a_paaceax = music.str\n");
        Audio::CreatePriorityStreams();
        mMusic = g_pTrackManager->CreateTrack("Music", VG_Music);
        ASSERT_NE(nullptr, mMusic);
        ASSERT_NE(nullptr, Audio::GetPriorityStream());
        // A borrowed pointer: the track stays with the priority stream and must not be used after
        // TearDown.
        mPriority = Audio::GetPriorityStream()->GetTrack();
    }
    void TearDown() override
    {
        SoundEventScript::DestroyInstance();
        // Stopping with no fade and then running a few frames gives the streams time to close
        // before their tracks are destroyed.
        g_pTrackManager->StopAllTracks(0);
        Frames(5);
        Audio::DestroyPriorityStreams();
        g_pTrackManager->DestroyAllTracks();
        CrowdKitTest::TearDown();
    }
    void Load(const std::string& source)
    {
        // The loop test loads three scripts in a row, so the previous instance has to go before
        // the next one is created.
        SoundEventScript::DestroyInstance();
        const std::vector<u8> bytes = Assemble(source);
        // The string is built from an iterator range, which keeps zero bytes; building it from a
        // char pointer would cut the byte code at the first zero.
        WriteText("audio/soundevents.byte_code", std::string(bytes.begin(), bytes.end()));
        SoundEventScript::CreateInstance();
        ASSERT_NE(nullptr, SoundEventScript::Instance());
    }
    static void Frames(u32 count)
    {
        // Each frame is 20 ms of audio time, so 50 frames make one second and a 500 ms fade takes
        // 25 frames.
        for (u32 i = 0; i < count; ++i) {
            Audio::Update(0.02f);
            Frame();
        }
    }
    // Both tracks stopped and empty.
    void Quiet()
    {
        g_pTrackManager->StopAllTracks(0);
        // Waits for at most 50 frames, so a track that refuses to empty fails the assertion below
        // and does not hang the test. The lengths are unsigned, so their sum is zero only when
        // both are.
        for (u32 i = 0; i < 50 && (mPriority->GetQueueLength() != 0 || mMusic->GetQueueLength() != 0); ++i)
            Frames(1);
        ASSERT_EQ(0u, mPriority->GetQueueLength() + mMusic->GetQueueLength());
    }
    static std::string Hex(u32 v)
    {
        // The text takes 11 characters with its end: two for 0x, eight digits and the terminator.
        char text[16];
        std::snprintf(text, sizeof(text), "0x%08X", v);
        return text;
    }

    AudioStreamTrack::StreamTrack* mMusic = nullptr;
    AudioStreamTrack::StreamTrack* mPriority = nullptr;
};

// Native 3 takes the priority kind, the volume, the loop value and two more bytes; native 12 takes
// a track and a stream in place of the kind. The same loop value goes to both, and 2 tells the
// rules apart: the priority stream loops on anything but zero, a track on exactly 1.
TEST_F(SoundEventScriptStreamTest, AnyLoopValueLoopsOnThePriorityStreamButOnlyOneOnATrack)
{
    struct Case {
        int loop;
        bool priorityLoops, trackLoops;
    } cases[] = {{0, false, false}, {1, true, true}, {2, true, false}};
    for (const Case& c : cases) {
        // A looping stream from the case before would still be at the head, and entry 0 would then
        // show the old request in place of the new one.
        Quiet();
        const std::string loop = std::to_string(c.loop);
        Load(R"(
data music 0x05A165C0
data piece )" + Hex(zkStringLowerHash("piece")) + R"(
data full 1.0
function CrowdGoalHome
    enter 0
    pushbyte 1
    pushd full
    pushbyte )" + loop + R"(
    pushbyte 0
    pushbyte 0
    native 3
    pushd music
    pushd piece
    pushd full
    pushbyte )" + loop + R"(
    pushbyte 0
    pushbyte 0
    native 12
    leave 0
    return 0
)");
        SoundEventScript::Call("CrowdGoalHome");
        // The entries are read straight after the call, with no frame in between, because a
        // request joins an idle track's queue at once.
        const auto* priority = mPriority->GetEntry(0);
        const auto* music = mMusic->GetEntry(0);
        ASSERT_NE(nullptr, priority) << c.loop;
        ASSERT_NE(nullptr, music) << c.loop;
        EXPECT_EQ(PriorityStream::kMusicPieceA, priority->StreamId);
        EXPECT_EQ(zkStringLowerHash("piece"), music->StreamId);
        EXPECT_EQ(c.priorityLoops, priority->Loop) << "priority, loop " << c.loop;
        EXPECT_EQ(c.trackLoops, music->Loop) << "track, loop " << c.loop;
    }
}

TEST_F(SoundEventScriptStreamTest, StopPriorityStreamStopsOnlyAHeadOfItsKind)
{
    Load(R"(
data full 1.0
data fade 500
function CrowdGoalHome
    enter 0
    pushbyte 1
    pushd full
    pushbyte 1
    pushbyte 0
    pushbyte 0
    native 3
    leave 0
    return 0
function CrowdStopVoice
    enter 0
    pushbyte 0
    pushd fade
    native 15
    leave 0
    return 0
function CrowdStopMusic
    enter 0
    pushbyte 1
    pushd fade
    native 15
    leave 0
    return 0
)");
    // Starts the looping music piece as kind 1, so the head can leave only through a stop that
    // matches that kind.
    SoundEventScript::Call("CrowdGoalHome");
    Frames(10);
    ASSERT_TRUE(mPriority->IsActive());
    SoundEventScript::Call("CrowdStopVoice");
    // 35 frames are 700 ms, longer than the script's 500 ms fade. Had the stop of kind 0 taken
    // hold, the head would be gone by now.
    Frames(35);
    ASSERT_NE(nullptr, mPriority->GetEntry(0)) << "a voice stop leaves the music playing";
    EXPECT_EQ(PriorityStream::kMusicPieceA, mPriority->GetEntry(0)->StreamId);
    SoundEventScript::Call("CrowdStopMusic");
    // 10 frames are 200 ms, so the fade is still running; the 30 frames after it bring the total
    // to 800 ms, past its end.
    Frames(10);
    EXPECT_TRUE(mPriority->IsActive()) << "fading over 500 ms";
    Frames(30);
    EXPECT_FALSE(mPriority->IsActive());
}

TEST_F(SoundEventScriptStreamTest, ACrowdReactionAtANegativeVolumePlaysAtFullVolume)
{
    Load(R"(
data none 0.0
data minus -1.0
data quarter 0.25
function CrowdShotHome
    enter 0
    pushd none
    pushd minus
    pushbyte 0
    native 7
    leave 0
    return 0
function CrowdShotAway
    enter 0
    pushd none
    pushd quarter
    pushbyte 0
    native 7
    leave 0
    return 0
)");
    struct Case {
        const char* function;
        u32 volume;  // of the kit's start: the table's 0.5 for the full volume, else the script's own
    } cases[] = {{"CrowdShotHome", PlatAudio::To7Bit(0.5f)}, {"CrowdShotAway", PlatAudio::To7Bit(0.25f)}};
    for (const Case& c : cases) {
        // The log position is taken before the call, so starts from the case before are not
        // counted. The comma after the volume in the searched text keeps a 6 from matching a 63.
        const size_t from = LogSize();
        SoundEventScript::Call(c.function);
        Frames(2);
        EXPECT_EQ(1u, CountSince(from, AudioKit::Start(kFxShort) + " " + std::to_string(c.volume) + ",")) << c.function;
    }
}

} // namespace
