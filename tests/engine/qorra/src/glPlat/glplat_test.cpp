// Back-end start-up without a graphics processor: the render mode chosen by TV format, cable and controllers,
// the frame buffers and FIFO it sizes, and the black first frames sent through the swap.
#include "engine/qorra/src/glPlat/glplat.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "platform/pad/PADScripted.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "platform/vi/VI.h"

#include <gtest/gtest.h>

namespace {

class glplatStartupTest : public ::testing::Test {
protected:
    // Configuration, video state and the pad backend are process-wide, so they are put into a
    // known state here and put back in TearDown.
    void SetUp() override
    {
        Config::Global().Clear();
        Config::Global().Set("draw", false);
        VISetHeadless(true);
        mPrevious = PADSetBackend(&mPads);
    }
    void TearDown() override
    {
        glxShutdownSwap();
        VISetTvFormat(VI_NTSC);
        VISetDTVStatus(false);
        // mPads dies with the fixture, so the earlier backend has to be back in place before that.
        PADSetBackend(mPrevious);
        Config::Global().Clear();
    }
    // Starts the back end and checks that the reported screen is 640 × 448 whatever the TV format;
    // the result is left to the caller to assert on.
    bool Start()
    {
        gl_ScreenInfo info;
        const bool started = glplatStartup(info);
        EXPECT_EQ(640, info.ScreenWidth);
        EXPECT_EQ(448, info.ScreenHeight);
        return started;
    }

    GlTestDisc mDisc;
    padScriptedBackend mPads;
    padBackend* mPrevious = nullptr;
};

} // namespace

TEST_F(glplatStartupTest, RenderModeFollowsTvFormatCableAndControllers)
{
    struct Case {
        u32 format;
        bool progressiveCable;
        bool holdB;
        u32 viTVmode;
        u32 videoMode;
        u32 fps;
        u16 xfbHeight;
    };
    const Case cases[] = {
        {VI_NTSC, false, false, VI_TVMODE_NTSC_INT, 0, 60, 448},
        {VI_NTSC, true, false, VI_TVMODE_NTSC_PROG, 0, 60, 448},
        {VI_NTSC, true, true, VI_TVMODE_NTSC_INT, 0, 60, 448}, // B held refuses progressive scan
        {VI_PAL, true, false, VI_TVMODE_PAL_INT, 1, 50, 510},
        {VI_MPAL, false, false, VI_TVMODE_MPAL_INT, 2, 60, 448},
        {VI_EURGB60, false, false, VI_TVMODE_EURGB60_INT, 3, 60, 448},
    };
    for (const Case& c : cases) {
        VISetTvFormat(c.format);
        VISetDTVStatus(c.progressiveCable);
        // B is held on controller index 2 rather than 0, so a check of the first controller alone
        // would miss it.
        mPads.SetButtons(2, c.holdB ? PAD_BUTTON_B : 0);
        ASSERT_TRUE(Start()) << c.format;
        const GXRenderModeObj* rm = glx_GetRenderModeObject();
        EXPECT_EQ(c.viTVmode, rm->viTVmode) << c.format;
        EXPECT_EQ(c.videoMode, glx_GetVideoMode()) << c.format;
        EXPECT_EQ(c.fps, glx_GetTargetFPS()) << c.format;
        EXPECT_EQ(c.fps, VIGetFieldRate()) << c.format;
        EXPECT_EQ(c.xfbHeight, rm->xfbHeight) << c.format;
        EXPECT_EQ(448, rm->efbHeight) << c.format;
        // Each buffer takes at least 652,800 bytes (PAL's 640 × 510 × 2 exactly).
        EXPECT_EQ(652800u, glx_GetFrameBufferSize()) << c.format;
        // TearDown ends the swap once, after the last case, so every case ends its own before the
        // next start.
        glxShutdownSwap();
    }
}

TEST_F(glplatStartupTest, AnErroredControllerHoldingBDoesNotRefuse)
{
    VISetDTVStatus(true);
    // The buttons still report B, so the error code alone has to make start-up discard the
    // reading. The same cable with B held on a working controller gives the interlaced mode, as in
    // the third case of the mode test.
    mPads.SetButtons(0, PAD_BUTTON_B);
    mPads.SetError(0, PAD_ERR_NO_CONTROLLER);
    ASSERT_TRUE(Start());
    EXPECT_EQ(u32(VI_TVMODE_NTSC_PROG), glx_GetRenderModeObject()->viTVmode);
}

TEST_F(glplatStartupTest, FifoSizeComesFromGpuFifoInMegabytes)
{
    ASSERT_TRUE(Start());
    // Without the key the FIFO takes 384 KB, which is 0.375 × 1,048,576.
    EXPECT_EQ(393216u, glx_GetFIFOSize());
    Config::Global().Set("gpu fifo", 0.5f);
    ASSERT_TRUE(Start());
    // 0.5 × 1,048,576 = 524,288; the second start reads the key again, so the new size takes
    // effect.
    EXPECT_EQ(524288u, glx_GetFIFOSize());
}

TEST_F(glplatStartupTest, FramesStayBlackUntilTheThirdSentAndAlternateBuffers)
{
    ASSERT_TRUE(Start());
    gl_ConstantStartup();
    gl_ViewStartup(); // empty views: the frames send no packets
    EXPECT_TRUE(VIGetBlack());
    const u8* first = static_cast<const u8*>(glx_GetFrameBuffer(0));
    // Zeroed memory would not be black here: the format stores brightness and colour, with black
    // at brightness 16 and neutral colour at 128.
    EXPECT_EQ(0x10u, first[0]); // black in the video interface's colour format
    EXPECT_EQ(0x80u, first[1]);
    // Frame 1 shows buffer 0 and frame 2 buffer 1, both while the output is still blanked. Frame 3
    // returns to buffer 0 and is the first one visible.
    for (int frame = 1; frame <= 3; ++frame) {
        glplatSendFrame();
        EXPECT_EQ(frame < 3, VIGetBlack()) << frame;
        EXPECT_EQ(glx_GetFrameBuffer(static_cast<u32>(frame - 1) & 1u), VIGetCurrentFrameBuffer()) << frame;
    }
}

TEST_F(glplatStartupTest, VirtualMemoryMissesCountUntilTheNextFrame)
{
    ASSERT_TRUE(Start());
    gl_ConstantStartup();
    gl_ViewStartup(); // empty views: the frames send no packets
    // The second argument is the miss's latency, and the two add up: 10 + 5 = 15.
    virt_cb(0x1000, 10);
    virt_cb(0x2000, 5);
    EXPECT_EQ(2u, glx_GetNumVirtMisses());
    EXPECT_EQ(15u, glx_GetVirtLatency());
    glplatSendFrame();
    EXPECT_EQ(0u, glx_GetNumVirtMisses());
    virt_cb(0x1000, 7);
    // An aborted frame clears the counters as a sent one does, so its misses are not charged to
    // the next frame.
    glplatAbortFrame();
    EXPECT_EQ(0u, glx_GetNumVirtMisses());
    EXPECT_EQ(0u, glx_GetVirtLatency());
}
