// Frame swap on the recorder with the virtual retrace: mode choice, the black first frames, when hitz waits
// for a retrace, the TGA screen capture and the movie output; and, on the executor, the PNG pictures of chosen
// frames.
#include "engine/qorra/src/glPlat/glxSwap.h"

#include "engine/qorra/src/com/ComListener.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glStartup.h"
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

namespace {

// A folder of this run's own under the temporary folder, so that two test runs on one machine never share it;
// removed with everything in it at the end of the test.
struct RunFolder {
    explicit RunFolder(const char* name)
        : mPath(std::filesystem::path(::testing::TempDir()) / (std::string(name) + "." + std::to_string(getpid())))
    {
        std::filesystem::remove_all(mPath);
    }
    ~RunFolder() { std::filesystem::remove_all(mPath); }
    const std::filesystem::path mPath;
};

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
    const RunFolder folder("glxSwapShots");
    const std::filesystem::path& dir = folder.mPath;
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

TEST_F(glxSwap, MovieOutputCapturesEveryFrameInHitzModeOnly)
{
    // Movie frames go one folder up: each run of frames from a folder of its own lands beside it.
    const RunFolder folder("glxSwapMovie");
    const std::filesystem::path& dir = folder.mPath;
    std::filesystem::create_directories(dir / "run");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir / "run");
    struct Case {
        const char* mode;
        bool on;
        int shots;
    };
    for (const Case& c : {Case{"hitz", true, 3}, Case{"hitz", false, 0}, Case{"simple", true, 0},
                          Case{"break", true, 0}}) {
        glx_ResetCaptureFrame();
        Config::Global().Set("glx/movieoutput", c.on);
        Start(c.mode);
        for (int frame = 0; frame < 3; ++frame)
            Frame();
        glxShutdownSwap();
        int written = 0;
        for (const char* name : {"shot000.tga", "shot001.tga", "shot002.tga", "shot003.tga"}) {
            if (std::filesystem::exists(dir / name)) {
                EXPECT_EQ(18u + 640u * 448u * 3u, std::filesystem::file_size(dir / name)) << name;
                ++written;
            }
            std::filesystem::remove(dir / name);
        }
        EXPECT_EQ(c.shots, written) << c.mode << (c.on ? " on" : " off");
    }
    std::filesystem::current_path(previous);
    EXPECT_FALSE(std::filesystem::exists(dir / "run" / "shot000.tga"));
}

namespace {

u32 BE32(const std::vector<u8>& b, size_t at)
{
    return static_cast<u32>(b[at]) << 24 | static_cast<u32>(b[at + 1]) << 16 | static_cast<u32>(b[at + 2]) << 8 |
           b[at + 3];
}

// The pixels of a PNG file as gxHostWritePng writes it (8-bit RGBA, unfiltered rows, stored deflate blocks),
// 0xAARRGGBB from the top row; empty when the file is not such a picture.
std::vector<u32> ReadStoredPng(const std::filesystem::path& path, u32* pWidth, u32* pHeight)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<u8> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<u8> z;
    for (size_t at = 8; at + 12 <= file.size();) {
        const u32 len = BE32(file, at);
        if (at + 12 + len > file.size())
            return {};
        const std::string type(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 8);
        if (type == "IHDR") {
            *pWidth = BE32(file, at + 8);
            *pHeight = BE32(file, at + 12);
            if (file[at + 16] != 8 || file[at + 17] != 6)
                return {};
        } else if (type == "IDAT") {
            z.insert(z.end(), file.begin() + static_cast<long>(at) + 8, file.begin() + static_cast<long>(at + 8 + len));
        }
        at += 12 + len;
    }
    std::vector<u8> raw;
    for (size_t at = 2; at + 5 <= z.size();) {
        const size_t n = static_cast<size_t>(z[at + 1] | z[at + 2] << 8);
        if (at + 5 + n > z.size())
            return {};
        raw.insert(raw.end(), z.begin() + static_cast<long>(at + 5), z.begin() + static_cast<long>(at + 5 + n));
        if ((z[at] & 1) != 0)
            break;
        at += 5 + n;
    }
    const size_t stride = size_t{*pWidth} * 4 + 1;
    if (raw.size() != stride * *pHeight)
        return {};
    std::vector<u32> pixels;
    for (u32 y = 0; y < *pHeight; ++y) {
        const u8* row = &raw[y * stride + 1];
        for (u32 x = 0; x < *pWidth; ++x, row += 4)
            pixels.push_back(static_cast<u32>(row[3]) << 24 | static_cast<u32>(row[0]) << 16 |
                             static_cast<u32>(row[1]) << 8 | row[2]);
    }
    return pixels;
}

} // namespace

TEST(glx_SetShotFrames, ChosenFramesBecomeOpaquePicturesNamedByTheirNumber)
{
    Config::Global().Clear();
    VISetHeadless(true);
    GlTestDisc disc;
    ASSERT_TRUE(glStartup());
    if (gxHostGetBackend() != gxBackendKind::Executor) {
        glxShutdownSwap();
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    }
    const RunFolder folder("glxSwapPictures");
    const std::filesystem::path& dir = folder.mPath;
    std::filesystem::create_directories(dir);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);

    glx_SetShotFrames({3, 2, 5});
    zkCapturePrints prints;
    // Frame 1 is sent and frame 2 discarded: neither leaves a picture.
    for (int frame = 1; frame <= 2; ++frame) {
        if (frame == 2)
            glDiscardFrame(1);
        glBeginFrame();
        glEndFrame();
        glSendFrame();
    }
    // Frame 3 as its views leave it: one colour in each corner, with the frame buffer's own alpha.
    const u32 corners[4][3] = {{0, 0, 0x00FF0000u}, {639, 0, 0x0000FF00u}, {0, 447, 0x400000FFu},
                               {639, 447, 0x80FFFFFFu}};
    glxSwapPre();
    for (const auto& c : corners)
        GXPokeARGB(static_cast<u16>(c[0]), static_cast<u16>(c[1]), c[2]);
    glxSwapPost();
    std::filesystem::current_path(previous);

    EXPECT_FALSE(std::filesystem::exists(dir / "frame00001.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "frame00002.png"));
    EXPECT_NE(std::string::npos, prints.Take().find("Warning: shots: frame 2 was not drawn"));
    u32 w = 0;
    u32 h = 0;
    const std::vector<u32> picture = ReadStoredPng(dir / "frame00003.png", &w, &h);
    ASSERT_EQ(640u, w);
    ASSERT_EQ(448u, h);
    ASSERT_EQ(size_t{w} * h, picture.size());
    for (const auto& c : corners)
        EXPECT_EQ(0xFF000000u | c[2], picture[c[1] * w + c[0]]) << c[0] << ", " << c[1];
    EXPECT_EQ(0xFF000000u, picture[224u * w + 320u]);
    glx_SetShotFrames({});
    glxShutdownSwap();
    gxHostShutdown();
    Config::Global().Clear();
}
