// The disc-error screens: each drive status's picture written into the displayed frame buffer by the whole back
// end (headless executor), and the front end's music paused and resumed.
#include "global/src/fe/DiscMessages.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/AudioLoaderGroups.h"
#include "global/src/audio/AudioServices.h"
#include "global/src/audio/PriorityStream.h"
#include "global/src/audio/TrackManager.h"
#include "global/src/ai/cGame.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/snd/sndHost.h"
#include "platform/vi/VI.h"
#include "tests/global/src/audio/CrowdFixture.h"

#include <gtest/gtest.h>

namespace {

// Lets the global track manager destroy the streams of the tracks destroyed, while their files are still open,
// so that none is left for a later test.
void DrainTrackStreams()
{
    // Finished file reads are served before the track manager's update, so that the update can act
    // on them in the same turn. The limit of 100 turns makes a stream that never ends fail the
    // check below instead of hanging the run.
    for (int i = 0; i < 100 && g_pTrackManager->GetLiveStreams() != 0; ++i) {
        zkServiceFileSystem();
        g_pTrackManager->Update(0.02f);
    }
    EXPECT_EQ(g_pTrackManager->GetLiveStreams(), 0u);
}

// The picture is 400 by 200 in a frame of 640 by 448 and is centred: (640 - 400) / 2 = 120 and
// (448 - 200) / 2 = 124.
constexpr u32 kBoxLeft = 120;
constexpr u32 kBoxTop = 124;

class DiscMessagesOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        // The swap mode has to follow the Clear, which would remove it, and come before glStartup,
        // as the headless switch does.
        Config::Global().Set("swapmode", "simple");
        VISetHeadless(true);
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
        ASSERT_TRUE(glStartup());
        // The backend is known only after startup, so the skip comes here. TearDown still runs
        // after a skip and shuts down what was started.
        if (gxHostGetBackend() != gxBackendKind::Executor)
            GTEST_SKIP() << "no headless OpenGL 3.3 context";
        GLInventory::Create();
    }
    void TearDown() override
    {
        glxShutdownSwap();
        gxHostShutdown();
        // The drive's root is global, so the tests put the relative path back for those that run
        // after them.
        DVDSetRoot("data");
        Config::Global().Clear();
    }
    // An empty frame, shown; the displayed picture.
    static std::vector<u32> EmptyFrame()
    {
        // A whole frame is sent and finished before the read-back, so the result is the picture a
        // message will be drawn over.
        glBeginFrame();
        glEndFrame();
        glSendFrame();
        glFinish();
        return Shown();
    }
    static std::vector<u32> Shown()
    {
        u32 w = 0, h = 0;
        // This reads whichever buffer is on display at the moment and draws nothing, so it also
        // sees pixels written into that buffer after the last swap. The size is dropped here; a
        // caller that indexes the pixels checks it.
        return gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h);
    }
};

} // namespace

TEST_F(DiscMessagesOnScreen, EachStatusDrawsItsPictureAndOthersDrawNone)
{
    // A null mpBits means that the status draws nothing, so the whole frame must stay as it was.
    const struct {
        int mStatus;
        const u8* mpBits;
    } cases[] = {
        {4, HEADER_NoDiskImage::g_ImageData},    {5, HEADER_LidOpenImage::g_ImageData},
        {11, HEADER_RetryImage::g_ImageData},    {-1, HEADER_FatalErrorImage::g_ImageData},
        {1, nullptr},                            {2, nullptr},
        {6, nullptr},
    };
    for (const auto& c : cases) {
        const std::vector<u32> before = EmptyFrame();
        // The loops below index up to 640 * 448 - 1, so a frame of another size has to stop the
        // test here.
        ASSERT_EQ(before.size(), 640u * 448u);
        DisplayDVDMessageOrvane(c.mStatus);
        // No frame is sent between the message and this read, so the picture must have gone
        // straight into the displayed buffer.
        const std::vector<u32> after = Shown();
        u32 lit = 0;
        for (u32 y = 0; y < 448; ++y)
            for (u32 x = 0; x < 640; ++x) {
                const bool inside = x >= kBoxLeft && x < kBoxLeft + 400 && y >= kBoxTop && y < kBoxTop + 200;
                // Left of the box or above it these unsigned differences wrap to huge values, so
                // the bit test must check "inside" before it uses them.
                const u32 col = x - kBoxLeft;
                const u32 row = y - kBoxTop;
                // The picture holds one bit for each pixel, 400 / 8 = 50 bytes a row, with the
                // lowest bit leftmost. At x 130, y 125 the column is 10 and the row is 1, which
                // gives byte 51, bit 2.
                const bool set = c.mpBits && inside && (c.mpBits[row * 50 + col / 8] >> (col % 8)) & 1;
                // The top byte is forced on both sides of the comparison, so only the colour
                // counts.
                const u32 pixel = after[y * 640 + x] | 0xFF000000u;
                if (set) {
                    ++lit;
                    ASSERT_EQ(pixel, 0xFFFFFFFFu) << c.mStatus << " at " << x << "," << y;
                } else {
                    // A clear bit leaves the background alone: inside the box, too, the pixel must
                    // be the one from before.
                    ASSERT_EQ(pixel, before[y * 640 + x] | 0xFF000000u) << c.mStatus << " at " << x << "," << y;
                }
            }
        if (c.mpBits) {
            // Without this a picture with no bits set would pass the comparison, having nothing to
            // draw.
            EXPECT_GT(lit, 500u) << c.mStatus << ": the picture holds its text";
        }
        DVDAllClearOrvane(0);
    }
}

TEST_F(DiscMessagesOnScreen, ACoverOpenedDuringAReadShowsItsPictureAndTheReadCompletes)
{
    // The handlers are registered with the file system, so this time the message comes out of
    // serving a read and not from a direct call.
    zkRegHandleDVDMessageCB(zkDVDHandler(DisplayDVDMessageOrvane));
    zkRegHandleDVDAllClearCB(zkDVDHandler(DVDAllClearOrvane));
    const std::vector<u32> before = EmptyFrame();
    zkFile* pFile = zkOpen("src/fe/disc_messages.txt");
    ASSERT_NE(pFile, nullptr);
    alignas(32) static u8 buffer[64];
    static bool done = false;
    // The callback captures nothing and can reach only a static flag. A static keeps its value
    // when the test is repeated, so it is cleared before each read.
    done = false;
    // The drive's state is scripted before the read is started, so the read meets the open cover.
    DVDScriptDriveStatus(DVD_STATE_COVER_OPEN, 4);
    ASSERT_TRUE(zkReadAsync(pFile, buffer, 32, [](zkFile*, void*, u32, uintptr_t) { done = true; }, 0));
    for (int i = 0; i < 100 && zkAsyncReadsPending(pFile); ++i)
        zkServiceFileSystem();
    EXPECT_TRUE(done);
    EXPECT_EQ(std::memcmp(buffer, "#", 1), 0) << "the file's first line, a comment";
    u32 lit = 0;
    const std::vector<u32> after = Shown();
    // Only pixels that turned white count, so white already in the background does not. The read
    // is over by now, but no new frame has been sent and the picture is still in the buffer.
    for (size_t i = 0; i < after.size(); ++i)
        lit += (after[i] | 0xFF000000u) == 0xFFFFFFFFu && (before[i] | 0xFF000000u) != 0xFFFFFFFFu;
    EXPECT_GT(lit, 500u) << "the cover picture";
    zkClose(pFile);
    // The handlers and the drive's script are global and would otherwise act on the reads of later
    // tests.
    zkRegHandleDVDMessageCB(nullptr);
    zkRegHandleDVDAllClearCB(nullptr);
    DVDClearDriveScript();
}

TEST(DVDAllClearOrvane, TheFrontEndsMusicPausesAndResumesOutsideAMatch)
{
    ResetAudioServices();
    DVDSetRoot(ZK_SOURCE_DIR "/data");
    zkInitMemory();
    zkInitFileSystem();
    ASSERT_TRUE(sndHostStartup(sndHostDesc{}));
    AudioLoader::s_bStarted = false;
    AudioLoader::Initialize();
    AudioLoader::SetupSoundBuffers();
    Audio::InitStreaming();
    AudioLoader::LoadFE();
    ASSERT_NE(g_pTrackManager, nullptr);
    AudioStreamTrack::StreamTrack* pTrack = g_pTrackManager->GetTrack("FE");
    ASSERT_NE(pTrack, nullptr);
    AudioLoader::PlayFEMenuMusic();

    // The log's length is taken once the music has started, so only the lines from the pause and
    // the resume are searched.
    const size_t from = sndHostLog().size();
    DisplayDVDMessageOrvane(5);
    EXPECT_TRUE(pTrack->IsPaused());
    DVDAllClearOrvane(0);
    EXPECT_FALSE(pTrack->IsPaused());
    for (size_t i = from; i < sndHostLog().size(); ++i)
        EXPECT_EQ(sndHostLog()[i].find("sndSilence"), std::string::npos) << "only the music pauses in the menus";

    // The tracks go first and their streams are drained while the track manager and the file
    // system still work. Only then are the sound groups unloaded and the audio shut down.
    g_pTrackManager->StopAllTracks(0);
    g_pTrackManager->DestroyAllTracks();
    DrainTrackStreams();
    AudioLoader::UnloadInGame();
    PlatAudio::UnloadAllSoundGroups(AudioLoaderGroups::FileData());
    Audio::Shutdown();
    sndHostShutdown();
    AudioLoader::s_bStarted = false;
    DVDSetRoot("data");
}

namespace {

// A match's sound as the disc-error screens find it: the crowd's loops playing at full volume, the priority
// stream's track and a music track playing a piece.
class DiscMessagesInMatch : public CrowdKitTest {
protected:
    void SetUp() override
    {
        // The base comes first, as the lines below use the track manager and write a file through
        // it.
        CrowdKitTest::SetUp();
        Write("music.str", WriteStereoStream(StreamTone(200000, 350), StreamTone(200000, 350), 32000, 4096));
        // This ties the name "music" to the file just written, and the test plays the piece by the
        // hash of that name.
        g_pTrackManager->m_FileLookup.LoadFromText("music = music.str\n");
        Audio::CreatePriorityStreams();
        mpMusic = g_pTrackManager->CreateTrack("Music", VG_Music);
        CrowdMood::Init();
        CrowdMood::SetCrowdVolume(127, 0);
        g_pGame = &mGame;
    }
    void TearDown() override
    {
        // The global points at a member of this fixture, so it is cleared before the fixture goes.
        g_pGame = nullptr;
        Audio::DestroyPriorityStreams();
        g_pTrackManager->DestroyAllTracks();
        g_pTrackManager->m_FileLookup.Clear();
        DrainTrackStreams();
        CrowdMood::Purge();
        for (int i = 0; i < 5; ++i)
            Step();
        CrowdKitTest::TearDown();
    }
    static void Step()
    {
        // The clock moves by the same 0.02 s that the crowd and the tracks are given, so ten steps
        // make 0.2 s.
        s_clock += 0.02f;
        CrowdMood::Update(0.02f);
        g_pTrackManager->Update(0.02f);
        Frame();
    }

    cGame mGame;
    AudioStreamTrack::StreamTrack* mpMusic = nullptr;
};

} // namespace

TEST_F(DiscMessagesInMatch, ADriveProblemSilencesTheMatchAndTheAllClearBringsTheCrowdBack)
{
    mpMusic->PlayStream(zkStringLowerHash("music"), 1.0f, true, 0, 0, nullptr, VG_Music);
    for (int i = 0; i < 10; ++i)
        Step();
    ASSERT_EQ(mpMusic->GetQueueLength(), 1u);
    const f32 full = CrowdMood::GetCrowdVolume();
    // The volume must be above zero, or the silence and the return checked below would prove
    // nothing.
    ASSERT_GT(full, 0.0f);
    const u32 loops[3] = {CrowdMood::GetLoopVoice(0), CrowdMood::GetLoopVoice(1), CrowdMood::GetLoopVoice(2)};
    AudioStreamTrack::StreamTrack* pPriority = Audio::GetPriorityStream()->GetTrack();

    // A busy drive draws no picture but quiets the match all the same.
    const size_t from = LogSize();
    DisplayDVDMessageOrvane(DVD_STATE_BUSY);
    EXPECT_TRUE(pPriority->IsPaused());
    EXPECT_EQ(mpMusic->GetQueueLength(), 0u) << "every track stopped";
    EXPECT_EQ(CrowdMood::GetCrowdVolume(), 0.0f);
    // During a match the whole sound is silenced, and exactly once. In the menus the same call
    // only pauses the music.
    EXPECT_EQ(CountSince(from, "sndSilence("), 1u);

    DVDAllClearOrvane(0);
    EXPECT_FALSE(pPriority->IsPaused());
    EXPECT_FLOAT_EQ(CrowdMood::GetCrowdVolume(), full);
    // A different voice in each slot shows that the loops were started anew and not merely made
    // louder.
    for (u32 i = 0; i < 3; ++i)
        EXPECT_NE(CrowdMood::GetLoopVoice(i), loops[i]) << "loop " << i << " started again";
    EXPECT_EQ(mpMusic->GetQueueLength(), 0u) << "the music is not brought back";
}
