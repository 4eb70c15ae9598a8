// Stream tracks on disc streams over the kit's recorder: heads, queues, fades, stopping, pausing, master volumes
// and the stream-name list with its file-name parameters.
#include "global/src/audio/TrackManager.h"

#include "engine/global/src/core/zkString.h"
#include "global/src/audio/AudioLoader.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/qorra/src/plataudio/StreamDiscFixture.h"

#include <cstring>

using namespace AudioStreamTrack;
using namespace QxAudioStreaming;

namespace {

// Stream lengths in these tests are counted in blocks. At 32000 samples a second one block lasts
// 0.224 seconds.
constexpr u32 kBlock = 7168;  // samples of one 4096-byte block

// Drives a track manager directly, without the rest of the audio system. Tests queue streams on
// one music track, advance it with Step and read the head's state and volume; the idle callback
// counts how often the track ran empty.
class StreamTrackTest : public ::testing::Test, protected StreamDisc {
protected:
    void SetUp() override
    {
        Start();
        // The music volume is a global, so it is saved here and put back in TearDown. At 1.0 a
        // full stream volume reads as 127.
        mSavedMusic = Audio::gMusicVolume;
        Audio::gMusicVolume = 1.0f;
        for (const char* name : {"a", "b", "c", "d"})
            Write(std::string(name) + ".str", WriteStereoStream(StreamTone(4 * kBlock, 400), StreamTone(4 * kBlock, 900),
                                                                32000, 4096));
        // 40 blocks are about nine seconds, enough to outlast the fades; the four-block streams
        // play out in about 0.9 seconds.
        Write("long.str", WriteStereoStream(StreamTone(40 * kBlock, 400), StreamTone(40 * kBlock, 900), 32000, 4096));
        Write("chant_zibbo_stadium.str", WriteStereoStream(StreamTone(kBlock, 300), StreamTone(kBlock, 300), 32000,
                                                           4096));
        // Two entries are there to fail: "gone" names a file that is not written above, and the
        // value of "number" is not a file name.
        mMgr.m_FileLookup.LoadFromText("a = a.str\nb = b.str\nc = c.str\nd = d.str\nlong = long.str\n"
                                       "gone = gone.str\nchant = chant_%st.str\nnumber = 12\n");
        // The plus turns the lambda into a plain function pointer, which works only while it
        // captures nothing. Returning false means that the parameter has no expansion.
        mMgr.m_FileLookup.SetParamCB(+[](const char* param, char* out, u32 size) {
            if (std::strcmp(param, "stadium") != 0)
                return false;
            std::snprintf(out, size, "%s", "zibbo_stadium");
            return true;
        });
        mTrack = mMgr.CreateTrack("Music", VG_Music);
        ASSERT_NE(nullptr, mTrack);
        mTrack->SetIdleCallback([this] { ++mIdleCalls; });
    }
    void TearDown() override
    {
        // The tracks are destroyed first, and a few more frames then let their streams close
        // before the disc and the kit stop.
        mMgr.DestroyAllTracks();
        for (int i = 0; i < 5; ++i)
            Step();
        Audio::gMusicVolume = mSavedMusic;
        Stop();
    }
    // One 15 ms frame of the audio task and the kit.
    void Step(u32 frames = 1)
    {
        for (u32 i = 0; i < frames; ++i) {
            mMgr.Update(0.015f);
            Frame();
        }
    }
    static u32 Id(const char* name) { return zkStringLowerHash(name); }
    // Null when the queue is empty, so a test that reads through it must know that a stream is
    // waiting or playing.
    StereoAudioStream* Head() const
    {
        const StreamTrack::QUEUED_STREAM* e = mTrack->GetEntry(0);
        return e != nullptr ? e->pStream : nullptr;
    }
    // Zero for an empty queue, so waiting for a given id simply goes on when the track has run
    // dry.
    u32 HeadId() const
    {
        const StreamTrack::QUEUED_STREAM* e = mTrack->GetEntry(0);
        return e != nullptr ? e->StreamId : 0;
    }

    ::TrackManager mMgr;
    StreamTrack* mTrack = nullptr;
    int mIdleCalls = 0;
    f32 mSavedMusic = 0.0f;
};

TEST_F(StreamTrackTest, PlayOnAnIdleTrackFadesInAndOnAnActiveTrackDropsTheQueueAndFadesTheHeadOut)
{
    // The two numbers after the loop flag are the fade-in and the fade-out in milliseconds.
    // VG_Special stands for no group of its own.
    mTrack->PlayStream(Id("long"), 1.0f, true, 300, 0, nullptr, VG_Special);
    ASSERT_EQ(1u, mTrack->GetQueueLength());
    EXPECT_TRUE(mTrack->IsActive());
    EXPECT_EQ(VG_Music, mTrack->GetEntry(0)->VolGroup) << "the track's group when none is given";
    EXPECT_EQ(0u, Head()->GetVolume());
    // 10 frames of 15 ms are half of the 300 ms fade, so the volume should be near the middle; the
    // wide bounds allow for a late start. The next 15 frames pass the fade's end.
    Step(10);
    const u32 midway = Head()->GetVolume();
    EXPECT_GT(midway, 30u);
    EXPECT_LT(midway, 100u);
    Step(15);
    EXPECT_EQ(127u, Head()->GetVolume());
    EXPECT_EQ(SS_Playing, Head()->GetState());

    mTrack->QueueStream(Id("a"), 1.0f, false, 0, nullptr, VG_Special);
    mTrack->QueueStream(Id("b"), 1.0f, false, 0, nullptr, VG_Special);
    ASSERT_EQ(3u, mTrack->GetQueueLength());
    StereoAudioStream* first = Head();
    // The 150 ms fade-out applies to the head that is playing, not to the new stream. 5 frames, or
    // 75 ms, land inside it, and 8 more, 195 ms in all, lie beyond its end.
    mTrack->PlayStream(Id("c"), 0.5f, false, 0, 150, nullptr, VG_Special);
    ASSERT_EQ(2u, mTrack->GetQueueLength()) << "the streams waiting behind the head are dropped";
    EXPECT_EQ(Id("c"), mTrack->GetEntry(1)->StreamId);
    EXPECT_EQ(first, Head()) << "the head stays while it fades";
    Step(5);
    EXPECT_LT(first->GetVolume(), 127u);
    EXPECT_GT(first->GetVolume(), 0u);
    Step(8);
    EXPECT_EQ(Id("c"), HeadId());
    EXPECT_TRUE(FramesUntil([&] { Step(); return Head() != nullptr && Head()->GetState() == SS_Playing; }, 100));
    // Half of 127 is 63.5, which is cut down to 63.
    EXPECT_EQ(63u, Head()->GetVolume());
    // The new stream took over directly, so the track was at no time empty.
    EXPECT_EQ(0, mIdleCalls);
}

TEST_F(StreamTrackTest, AFadeOutDuringAFadeInGoesOnFromTheCurrentLevel)
{
    mTrack->PlayStream(Id("long"), 1.0f, false, 1000, 0, nullptr, VG_Special);
    // 30 frames are 450 ms of a one-second fade-in, so the level is a little under half. A
    // fade-out that began at full volume would jump up from there, which the check after one step
    // would catch.
    Step(30);
    const u32 level = Head()->GetVolume();
    ASSERT_GT(level, 20u);
    ASSERT_LT(level, 100u);
    mTrack->StopHead(1000);
    Step();
    EXPECT_LE(Head()->GetVolume(), level) << "never back up to full volume";
    // 80 frames are 1200 ms, past the end of the one-second fade-out.
    Step(80);
    EXPECT_EQ(0u, mTrack->GetQueueLength());
    EXPECT_EQ(1, mIdleCalls);
}

TEST_F(StreamTrackTest, StopAtOnceWithThreeQueuedCallsTheIdleCallbackOnce)
{
    for (const char* name : {"a", "b", "c"})
        mTrack->QueueStream(Id(name), 1.0f, false, 0, nullptr, VG_Special);
    ASSERT_EQ(3u, mTrack->GetQueueLength());
    Step(3);
    // Without a fade everything happens inside the call: the queue empties and the callback runs
    // before any further frame. The ten frames after it show that closing the old streams does not
    // report idle again.
    mTrack->Stop(0);
    EXPECT_EQ(0u, mTrack->GetQueueLength());
    EXPECT_FALSE(mTrack->IsActive());
    EXPECT_EQ(1, mIdleCalls);
    Step(10);
    EXPECT_EQ(1, mIdleCalls);
    // The streams' ring buffers are given back only as the streams close, so this is checked after
    // the frames and not straight after Stop.
    EXPECT_EQ(7u, Rings().GetFreeCount());
    EXPECT_EQ(0u, mMgr.GetLiveStreams()) << "owned streams are destroyed once safe";
}

TEST_F(StreamTrackTest, ASilentHeadStopsAtOnceAndStopIsIgnoredWhilePaused)
{
    mTrack->QueueStream(Id("long"), 0.0f, false, 0, nullptr, VG_Special);
    Step(2);
    // No frame runs between this call and the check, so the 500 ms fade must have been skipped.
    mTrack->StopHead(500);
    EXPECT_EQ(0u, mTrack->GetQueueLength()) << "no fade for a silent head";
    EXPECT_EQ(1, mIdleCalls);

    mTrack->QueueStream(Id("long"), 1.0f, false, 0, nullptr, VG_Special);
    Step(3);
    mTrack->Pause(0.0f, false);
    EXPECT_TRUE(mTrack->IsPaused());
    EXPECT_EQ(SS_Initd, Head()->GetState()) << "paused: the head stops and lets its rings go";
    // The stream and its place in the queue survive both the stop and the frames after it, so that
    // Resume has something to start again.
    mTrack->Stop(0);
    EXPECT_EQ(1u, mTrack->GetQueueLength()) << "Stop does nothing while paused";
    Step(5);
    EXPECT_EQ(1u, mTrack->GetQueueLength()) << "a paused head is not taken for played out";
    mTrack->Resume();
    EXPECT_EQ(0u, Head()->GetVolume()) << "it starts again with its fade-in";
    EXPECT_TRUE(FramesUntil([&] { Step(); return Head()->GetState() == SS_Playing; }, 100));
}

TEST_F(StreamTrackTest, AMasterVolumeChangeRescalesHeadsWithoutAFade)
{
    mTrack->PlayStream(Id("long"), 1.0f, false, 0, 0, nullptr, VG_Special);
    Step(3);
    ASSERT_EQ(127u, Head()->GetVolume());
    Audio::gMusicVolume = 0.5f;
    // A change to another group must not touch the head, even though the music volume has already
    // changed underneath it. Only the notice for its own group makes it take the new value, 127 x
    // 0.5 cut down to 63.
    mMgr.OnMasterVolumeChange(VG_Voice);
    EXPECT_EQ(127u, Head()->GetVolume()) << "another group";
    mMgr.OnMasterVolumeChange(VG_Music);
    EXPECT_EQ(63u, Head()->GetVolume());
    // One frame into a one-second fade, doubling the music volume must leave the level as it is; a
    // rescale here would make the fading stream jump.
    mTrack->StopHead(1000);
    Step();
    const u32 fading = Head()->GetVolume();
    Audio::gMusicVolume = 1.0f;
    mMgr.OnMasterVolumeChange(VG_Music);
    EXPECT_EQ(fading, Head()->GetVolume()) << "a running fade is left alone";
}

TEST_F(StreamTrackTest, HeadsPlayOutInTurnAndTheLastEndingMakesTheTrackIdle)
{
    mTrack->QueueStream(Id("a"), 1.0f, false, 0, nullptr, VG_Special);
    mTrack->QueueStream(Id("b"), 1.0f, false, 0, nullptr, VG_Special);
    // A four-block stream lasts about 60 frames of 15 ms, so 400 is a generous limit that still
    // ends the wait if the queue gets stuck.
    EXPECT_TRUE(FramesUntil([&] { Step(); return HeadId() == Id("b"); }, 400));
    EXPECT_EQ(0, mIdleCalls);
    EXPECT_TRUE(FramesUntil([&] { Step(); return !mTrack->IsActive(); }, 400));
    EXPECT_EQ(1, mIdleCalls);
}

TEST_F(StreamTrackTest, UnknownIdsMissingFilesAndAFullQueueAreRefused)
{
    struct Case {
        const char* what;
        u32 id;
    };
    // Three different reasons for refusal, each of which must print an error and leave the track
    // empty and idle.
    for (const Case& c : {Case{"not in the list", Id("nothing")}, Case{"file missing", Id("gone")},
                          Case{"a number is no file name", Id("number")}}) {
        zkCapturePrints prints;
        mTrack->QueueStream(c.id, 1.0f, false, 0, nullptr, VG_Special);
        EXPECT_NE(std::string::npos, prints.Take().find("Error: ")) << c.what;
        EXPECT_EQ(0u, mTrack->GetQueueLength()) << c.what;
        EXPECT_FALSE(mTrack->IsActive()) << c.what;
    }
    // Four streams fill the queue, so the next valid one, "b", is refused. The empty id before it
    // is refused too, and each refusal prints one error.
    for (int i = 0; i < 4; ++i)
        mTrack->QueueStream(Id("a"), 1.0f, false, 0, nullptr, VG_Special);
    zkCapturePrints prints;
    mTrack->QueueStream(kNoStreamId, 1.0f, false, 0, nullptr, VG_Special);
    mTrack->QueueStream(Id("b"), 1.0f, false, 0, nullptr, VG_Special);
    EXPECT_EQ(2, zkCapturePrints::Count(prints.Take(), "Error: "));
    EXPECT_EQ(4u, mTrack->GetQueueLength());
}

TEST_F(StreamTrackTest, NoStreamSwitchMakesEveryRequestDoNothing)
{
    AudioLoader::gbStream = false;
    mTrack->QueueStream(Id("a"), 1.0f, false, 0, nullptr, VG_Special);
    mTrack->PlayStream(Id("a"), 1.0f, false, 0, 0, nullptr, VG_Special);
    // The switch is a global, so it goes back on before the check; left off, it would silence the
    // tests that run after this one.
    AudioLoader::gbStream = true;
    EXPECT_EQ(0u, mTrack->GetQueueLength());
}

TEST_F(StreamTrackTest, AFileNamePlaceholderTakesItsParametersExpansion)
{
    char path[256];
    // The whole "%st" is the placeholder and gives way to the expansion, so "chant_%st.str"
    // becomes "chant_zibbo_stadium.str". The id is made from the lower-cased name, so "CHANT"
    // finds the entry "chant".
    ASSERT_TRUE(mMgr.m_FileLookup.BuildPath(Id("CHANT"), "stadium", path, sizeof(path)));
    EXPECT_STREQ("audio/data/streams/chant_zibbo_stadium.str", path);
    ASSERT_TRUE(mMgr.m_FileLookup.BuildPath(Id("chant"), "scorer", path, sizeof(path)));
    EXPECT_STREQ("audio/data/streams/chant_.str", path) << "no expansion: the placeholder goes";
    EXPECT_FALSE(mMgr.m_FileLookup.BuildPath(Id("nothing"), nullptr, path, sizeof(path)));
    // The seven are a, b, c, d, long, gone and chant. The entry "gone" counts although its file is
    // missing, since the file matters only once the stream is queued.
    EXPECT_EQ(7u, mMgr.m_FileLookup.GetStreamCount()) << "the number is not a stream";

    // The same expansion must work on the way through the queue, ending in a file that exists and
    // plays.
    mTrack->QueueStream(Id("chant"), 1.0f, false, 0, "stadium", VG_Special);
    ASSERT_EQ(1u, mTrack->GetQueueLength());
    EXPECT_TRUE(FramesUntil([&] { Step(); return Head()->GetState() == SS_Playing; }, 100));
}

TEST_F(StreamTrackTest, TracksAreFoundByNameAndAFourthIsRefused)
{
    // Names are matched without regard to case, so asking for "MUSIC" gives the existing track
    // back and does not use up one of the three places.
    EXPECT_EQ(mTrack, mMgr.GetTrack("music"));
    EXPECT_EQ(mTrack, mMgr.CreateTrack("MUSIC", VG_Music)) << "the existing track";
    EXPECT_NE(nullptr, mMgr.CreateTrack("Announcer", VG_Voice));
    EXPECT_NE(nullptr, mMgr.CreateTrack("Priority", VG_Special));
    // Capturing starts after the allowed tracks are made, so the error found below belongs to the
    // fourth one.
    zkCapturePrints prints;
    EXPECT_EQ(nullptr, mMgr.CreateTrack("FE", VG_Music));
    EXPECT_NE(std::string::npos, prints.Take().find("Error: "));
    EXPECT_EQ(3u, mMgr.GetNumTracks());
}

} // namespace
