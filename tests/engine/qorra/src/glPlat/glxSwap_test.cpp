// Frame swap on the recorder with the virtual retrace: mode choice, the black first frames, when hitz waits
// for a retrace, and the TGA screen capture.
#include "engine/qorra/src/glPlat/glxSwap.h"

#include "engine/qorra/src/com/ComListener.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/gl/glConstant.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

class glxSwap : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        gl_ConstantStartup();
        gxHostDesc desc;
        desc.m_kind = gxBackendKind::Recorder;
        ASSERT_TRUE(gxHostStartup(desc));
        VISetHeadless(true);
        VIInit();
    }
    void TearDown() override
    {
        glxShutdownSwap();
        Config::Global().Clear();
    }
    void Start(const char* mode)
    {
        if (mode != nullptr)
            Config::Global().Set("swapmode", mode);
        glxInitSwap(&m_buffers[0], &m_buffers[1]);
        gxHostClearLog();
    }
    // One frame as the back end sends it.
    static void Frame()
    {
        glxSwapPre();
        glxSwapPost();
    }
    static bool Logged(const char* call)
    {
        for (const std::string& line : gxHostGetLog())
            if (line.rfind(call, 0) == 0)
                return true;
        return false;
    }

    u8 m_buffers[2][32] = {};
};

} // namespace

TEST_F(glxSwap, ModeComesFromTheConfigurationWithHitzForAnythingElse)
{
    struct Case {
        const char* text;
        eGLXSwapMode mode;
    };
    const Case cases[] = {{nullptr, GLXSwap_Hitz}, {"simple", GLXSwap_Simple}, {"break", GLXSwap_Break},
                          {"hitz", GLXSwap_Hitz},  {"fast", GLXSwap_Hitz},     {"Simple", GLXSwap_Hitz}};
    for (const Case& c : cases) {
        Config::Global().Clear();
        Start(c.text);
        EXPECT_EQ(c.mode, glxSwapGetMode()) << (c.text ? c.text : "(missing)");
        glxShutdownSwap();
    }
    Config::Global().Clear();
    Start(nullptr);
    EXPECT_STREQ("hitz", Config::Global().Get<const char*>("swapmode", ""));
}

TEST_F(glxSwap, SimpleModeIsBlackForTwoFlipsAndVisibleAtTheThird)
{
    Start("simple");
    glxSwapSetBlack();
    VIFlush();
    const u32 count = VIGetRetraceCount();
    for (int frame = 1; frame <= 4; ++frame) {
        Frame();
        EXPECT_EQ(frame < 3, VIGetBlack()) << frame;
        // Each frame is copied with clearing, waited for and shown at the next retrace.
        EXPECT_EQ(count + static_cast<u32>(frame), VIGetRetraceCount());
    }
    EXPECT_TRUE(Logged("GXCopyDisp"));
    // The buffers alternate: the one just shown is the one the last copy went to.
    EXPECT_EQ(static_cast<void*>(&m_buffers[1]), VIGetCurrentFrameBuffer());
    EXPECT_EQ(static_cast<void*>(&m_buffers[1]), glxGetDisplayedBuffer());
}

TEST_F(glxSwap, HitzWaitsOnlyWhenNoRetraceHasPassedSinceTheCopy)
{
    Start("hitz");
    Frame();
    const u32 afterFirst = VIGetRetraceCount();
    // Drawing finished before the retrace: the flip waits for it.
    glxSwapPre();
    EXPECT_EQ(afterFirst + 1, VIGetRetraceCount());
    glxSwapPost();
    // A retrace passed while the next frame was prepared: the flip happens at once.
    VIWaitForRetrace();
    const u32 before = VIGetRetraceCount();
    glxSwapPre();
    EXPECT_EQ(before, VIGetRetraceCount());
    glxSwapPost();
    // "glxswap/vwait" = 1 always waits.
    glConstantSet("glxswap/vwait", zkVector4{{{1.0f, 0.0f, 0.0f, 0.0f}}});
    VIWaitForRetrace();
    const u32 strict = VIGetRetraceCount();
    glxSwapPre();
    EXPECT_EQ(strict + 1, VIGetRetraceCount());
}

TEST_F(glxSwap, HitzUnblanksAtTheThirdFlip)
{
    Start("hitz");
    glxSwapSetBlack();
    for (int flip = 1; flip <= 3; ++flip) {
        Frame();
        VIWaitForRetrace();
        EXPECT_EQ(flip < 3, VIGetBlack()) << flip;
    }
}

TEST_F(glxSwap, ScreenShotIsAHeaderAndTopDownBgrPixels)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "glxSwapShots";
    std::filesystem::create_directories(dir);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::filesystem::remove(dir / "shot000.tga");
    std::filesystem::remove(dir / "shot001.tga");
    glx_ResetCaptureFrame();
    Start("hitz");
    // Requested from a development tool through the debug link; the request is taken once.
    char payload[COM_FRAME_MAX] = {};
    char reply[COM_FRAME_MAX] = {};
    EXPECT_EQ(0u, glx_ScreenShotTool(0, payload, reply));
    EXPECT_TRUE(Config::Global().Get<bool>("glx/screenshot", false));
    Frame();
    Frame();
    std::filesystem::current_path(previous);

    std::ifstream file(dir / "shot000.tga", std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::vector<u8> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(18u + 640u * 448u * 3u, bytes.size());
    const std::vector<u8> header(bytes.begin(), bytes.begin() + 18);
    const std::vector<u8> expected = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 2, 0xC0, 1, 24, 0x20};
    EXPECT_EQ(expected, header);
    EXPECT_FALSE(std::filesystem::exists(dir / "shot001.tga"));
    EXPECT_FALSE(Config::Global().Get<bool>("glx/screenshot", true));
}
