// The disc-error screens: each drive status's picture written into the displayed frame buffer by the whole back
// end (headless executor), and the front end's music paused and resumed.
#include "global/src/fe/DiscMessages.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/AudioLoaderGroups.h"
#include "global/src/audio/AudioServices.h"
#include "global/src/audio/TrackManager.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/snd/sndHost.h"
#include "platform/vi/VI.h"

#include <gtest/gtest.h>

namespace {

constexpr u32 kLeft = 120;
constexpr u32 kTop = 124;

class DiscMessagesOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        Config::Global().Set("swapmode", "simple");
        VISetHeadless(true);
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
        ASSERT_TRUE(glStartup());
        if (gxHostGetBackend() != gxBackendKind::Executor)
            GTEST_SKIP() << "no headless OpenGL 3.3 context";
        GLInventory::Create();
    }
    void TearDown() override
    {
        glxShutdownSwap();
        gxHostShutdown();
        DVDSetRoot("data");
        Config::Global().Clear();
    }
    // An empty frame, shown; the displayed picture.
    static std::vector<u32> EmptyFrame()
    {
        glBeginFrame();
        glEndFrame();
        glSendFrame();
        glFinish();
        return Shown();
    }
    static std::vector<u32> Shown()
    {
        u32 w = 0, h = 0;
        return gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h);
    }
};

} // namespace

TEST_F(DiscMessagesOnScreen, EachStatusDrawsItsPictureAndOthersDrawNone)
{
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
        ASSERT_EQ(before.size(), 640u * 448u);
        DisplayDVDMessageOrvane(c.mStatus);
        const std::vector<u32> after = Shown();
        u32 lit = 0;
        for (u32 y = 0; y < 448; ++y)
            for (u32 x = 0; x < 640; ++x) {
                const bool inside = x >= kLeft && x < kLeft + 400 && y >= kTop && y < kTop + 200;
                const u32 col = x - kLeft;
                const u32 row = y - kTop;
                const bool set = c.mpBits && inside && (c.mpBits[row * 50 + col / 8] >> (col % 8)) & 1;
                const u32 pixel = after[y * 640 + x] | 0xFF000000u;
                if (set) {
                    ++lit;
                    ASSERT_EQ(pixel, 0xFFFFFFFFu) << c.mStatus << " at " << x << "," << y;
                } else {
                    ASSERT_EQ(pixel, before[y * 640 + x] | 0xFF000000u) << c.mStatus << " at " << x << "," << y;
                }
            }
        if (c.mpBits) {
            EXPECT_GT(lit, 500u) << c.mStatus << ": the picture holds its text";
        }
        DVDAllClearOrvane(0);
    }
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

    DisplayDVDMessageOrvane(5);
    EXPECT_TRUE(pTrack->IsPaused());
    DVDAllClearOrvane(0);
    EXPECT_FALSE(pTrack->IsPaused());

    g_pTrackManager->StopAllTracks(0);
    g_pTrackManager->DestroyAllTracks();
    AudioLoader::UnloadInGame();
    PlatAudio::UnloadAllSoundGroups(AudioLoaderGroups::FileData());
    Audio::Shutdown();
    sndHostShutdown();
    AudioLoader::s_bStarted = false;
    DVDSetRoot("data");
}
