// The priority stream over the crowd and disc streams: taking the chant, playing pieces over it and giving it
// back, music pieces coming back after an interruption, and pausing.
#include "global/src/audio/PriorityStream.h"

#include "engine/global/src/core/zkString.h"
#include "tests/global/src/audio/CrowdFixture.h"

using namespace AudioStreamTrack;
using namespace QxAudioStreaming;

namespace {

// A priority stream plays named pieces on a track of its own and borrows the crowd's chant stream
// when a chant is in the way. Each test starts with a positive crowd that has one long chant, asks
// for pieces by the hash of their key, and then follows the track's queue, whose entry 0 is what
// sounds now. The crowd and the track manager share the chant stream, so both have to be updated
// in every frame. When the track runs empty its idle callback reaches the priority stream, and the
// crowd gets its stream back.
class PriorityStreamTest : public CrowdKitTest {
protected:
    void SetUp() override
    {
        CrowdKitTest::SetUp();
        // A long chant, so it still plays when a piece comes.
        Write("longchant.str", WriteStereoStream(StreamTone(200000, 250), StreamTone(200000, 250), 32000, 4096));
        Write("piece.str", WriteStereoStream(StreamTone(14336, 600), StreamTone(14336, 600), 32000, 4096));
        Write("music.str", WriteStereoStream(StreamTone(200000, 350), StreamTone(200000, 350), 32000, 4096));
        // The default disc's key of the first music piece.
        mMusicKey = "priority_music_a_paaceax";
        // The lookup turns a key into a file name. PlayStream is given the hash of the key, not of
        // the file, so a piece missing here could not be found.
        mMgr.m_FileLookup.LoadFromText(("piece = piece.str\n" + mMusicKey + " = music.str\n").c_str());
        mTrack = mMgr.CreateTrack("Priority", VG_Special);
        mPriority = std::make_unique<PriorityStream>(mTrack);
        PriorityStream* p = mPriority.get();
        mTrack->SetIdleCallback([p] { p->TrackIdleCB(); });

        CrowdMood::ReadConfigFromText(CrowdConfig("RandomChant1 = longchant.str\nMoodDecayDelay = 100000\n").c_str());
        CrowdMood::Init();
        CrowdMood::SetCrowdVolume(127, 0);
        CrowdMood::AdjustMood(CM_Positive, 5);
    }
    void TearDown() override
    {
        // The idle callback holds a plain pointer to the priority stream, so the tracks go first
        // and the object it points at afterwards.
        mMgr.DestroyAllTracks();
        mPriority.reset();
        CrowdMood::Purge();
        for (int i = 0; i < 5; ++i)
            Step();
        CrowdKitTest::TearDown();
    }
    // Use this and not the crowd fixture's Run: Run does not update the track manager, so queued
    // pieces would never move on.
    void Step(u32 frames = 1)
    {
        for (u32 i = 0; i < frames; ++i) {
            s_clock += 0.02f;
            CrowdMood::Update(0.02f);
            mMgr.Update(0.02f);
            Frame();
        }
    }
    template <typename F>
    bool StepUntil(F done, u32 limit = 1000)
    {
        // The condition is tested before each frame, so one that already holds costs no time. The
        // default limit of 1000 frames is 20 s of match time; it ends the wait where a broken
        // transition would otherwise hang the test.
        for (u32 i = 0; i < limit && !done(); ++i)
            Step();
        return done();
    }
    // An empty queue gives 0, so waiting for a piece's ID does not fail when nothing is queued.
    u32 HeadId() const { return mTrack->GetEntry(0) != nullptr ? mTrack->GetEntry(0)->StreamId : 0; }

    ::TrackManager mMgr;
    StreamTrack* mTrack = nullptr;
    std::unique_ptr<PriorityStream> mPriority;
    std::string mMusicKey;
};

TEST_F(PriorityStreamTest, AChantFadesThenThePiecePlaysAndTheChantComesBackAfterTheLastPiece)
{
    StereoAudioStream* chant = CrowdMood::GetChantStream();
    ASSERT_TRUE(StepUntil([&] { return chant->GetState() == SS_Playing; }));
    mPriority->PlayStream(zkStringLowerHash("piece"), 1.0f, false, 0, 400, nullptr);
    EXPECT_TRUE(mPriority->HasCrowdStream());
    EXPECT_TRUE(CrowdMood::IsStreamLocked());
    ASSERT_EQ(2u, mTrack->GetQueueLength());
    EXPECT_EQ(chant, mTrack->GetEntry(0)->pStream) << "the chant is the head while it fades";
    Step(5);
    EXPECT_LT(chant->GetVolume(), 63u);
    // 40 frames are 0.8 s, twice the 400 ms fade, so the piece has to follow the fade directly and
    // not wait for the chant to end by itself.
    EXPECT_TRUE(StepUntil([&] { return HeadId() == zkStringLowerHash("piece"); }, 40));
    EXPECT_LE(chant->GetState(), SS_Initd) << "faded out and stopped";
    EXPECT_TRUE(StepUntil([&] { return !mTrack->IsActive(); }));
    EXPECT_FALSE(mPriority->HasCrowdStream());
    EXPECT_FALSE(CrowdMood::IsStreamLocked()) << "the crowd has its stream back";
    EXPECT_TRUE(StepUntil([&] { return chant->GetState() == SS_Playing; })) << "and chants again";
}

TEST_F(PriorityStreamTest, AnInterruptedMusicPieceComesBackLooping)
{
    const u32 music = zkStringLowerHash(mMusicKey.c_str());
    ASSERT_EQ(PriorityStream::kMusicPieceA, music);
    mPriority->PlayStream(music, 0.5f, false, 100, 0, nullptr);
    ASSERT_TRUE(StepUntil([&] { return mTrack->GetEntry(0)->pStream->GetState() == SS_Playing; }));
    EXPECT_EQ(VG_Music, mTrack->GetEntry(0)->VolGroup);
    mPriority->PlayStream(zkStringLowerHash("piece"), 1.0f, false, 0, 100, nullptr);
    // The interrupted music fades at the head, the new piece comes second, and the music is queued
    // once more behind it.
    ASSERT_EQ(3u, mTrack->GetQueueLength());
    const StreamTrack::QUEUED_STREAM* back = mTrack->GetEntry(2);
    EXPECT_EQ(music, back->StreamId);
    EXPECT_TRUE(back->Loop);
    // 0.5 x 127 = 63.5, cut to 63: the piece comes back at the volume it was first asked for.
    EXPECT_EQ(63u, back->StartVolume);
    EXPECT_EQ(100u, back->FadeIn);
    EXPECT_EQ(VG_Special, mTrack->GetEntry(1)->VolGroup);
    EXPECT_TRUE(StepUntil([&] { return HeadId() == music && mTrack->GetQueueLength() == 1; }));
    // 600 frames are 12 s, while the file holds 200000 / 32000 = 6.25 s, so music that did not
    // loop would be over by now.
    Step(600);
    EXPECT_EQ(music, HeadId()) << "it loops";
    EXPECT_EQ(SS_Playing, mTrack->GetEntry(0)->pStream->GetState());
}

TEST_F(PriorityStreamTest, PauseAndResumeRestartTheHeadWithItsFadeIn)
{
    mPriority->PlayStream(zkStringLowerHash(mMusicKey.c_str()), 1.0f, true, 200, 0, nullptr);
    StereoAudioStream* head = mTrack->GetEntry(0)->pStream;
    ASSERT_TRUE(StepUntil([&] { return head->GetState() == SS_Playing && head->GetVolume() > 0; }));
    Step(20);
    mPriority->FakePause(0.0f);
    EXPECT_EQ(SS_Initd, head->GetState());
    // The head is stopped but must stay queued: if these frames took it for finished and dropped
    // it, there would be nothing to resume.
    Step(10);
    EXPECT_EQ(1u, mTrack->GetQueueLength());
    mPriority->FakeResume();
    EXPECT_EQ(0u, head->GetVolume()) << "from silence again";
    EXPECT_TRUE(StepUntil([&] { return head->GetState() == SS_Playing; }));
    Step(15);
    EXPECT_GT(head->GetVolume(), 0u);
}

} // namespace

namespace {

TEST_F(PriorityStreamTest, ThePurgedCrowdTakesItsLentChantOffTheTrack)
{
    StereoAudioStream* chant = CrowdMood::GetChantStream();
    ASSERT_TRUE(StepUntil([&] { return chant->GetState() == SS_Playing; }));
    mPriority->PlayStream(zkStringLowerHash("piece"), 1.0f, false, 0, 400, nullptr);
    ASSERT_EQ(chant, mTrack->GetEntry(0)->pStream);
    // The queue holds the crowd's own stream pointer, so the entry is taken out before Purge. The
    // fade is cut short, and the piece moves up without another frame.
    mMgr.DropStream(chant);  // what the crowd's Purge asks of the game's manager
    ASSERT_EQ(1u, mTrack->GetQueueLength());
    EXPECT_EQ(zkStringLowerHash("piece"), HeadId()) << "the piece follows at once";
    CrowdMood::Purge();
    // 20 frames are 0.4 s, and the piece lasts 14336 / 32000 = 0.448 s, so it is still sounding. A
    // few more frames would let it end and fail the check.
    Step(20);
    EXPECT_TRUE(mTrack->IsActive());
}

} // namespace
