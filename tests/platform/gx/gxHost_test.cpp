// The PNG writer the tools and frame shots use: a file any reader accepts (signature, header, stored opaque
// image rows, checksums).
#include "platform/gx/gxHost.h"

#include "platform/gx/GX.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

u32 BE32(const std::vector<u8>& b, size_t at)
{
    return static_cast<u32>(b[at]) << 24 | static_cast<u32>(b[at + 1]) << 16 | static_cast<u32>(b[at + 2]) << 8 |
           b[at + 3];
}

u32 Crc32(const u8* p, size_t n)
{
    u32 crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

TEST(gxHostWritePng, WritesHeaderOpaqueRowsAndChecksums)
{
    char dir[] = "/tmp/gxpngXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string path = std::string(dir) + "/out.png";
    const std::vector<u32> pixels = {0xFF102030, 0x80405060, 0x00708090, 0xFFFFFFFF};
    ASSERT_TRUE(gxHostWritePng(path.c_str(), pixels, 2, 2));

    std::vector<u8> file;
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    for (int c; (c = fgetc(f)) != EOF;)
        file.push_back(static_cast<u8>(c));
    fclose(f);
    remove(path.c_str());
    rmdir(dir);

    const std::vector<u8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(file.size(), 8u + 25 + 12);
    EXPECT_EQ(signature, std::vector<u8>(file.begin(), file.begin() + 8));
    // Each chunk's CRC covers its type and data.
    size_t at = 8;
    std::vector<std::string> types;
    std::vector<u8> idat;
    while (at + 12 <= file.size()) {
        const u32 len = BE32(file, at);
        ASSERT_LE(at + 12 + len, file.size());
        types.emplace_back(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 8);
        EXPECT_EQ(Crc32(&file[at + 4], len + 4), BE32(file, at + 8 + len)) << types.back();
        if (types.back() == "IHDR") {
            EXPECT_EQ(2u, BE32(file, at + 8));
            EXPECT_EQ(2u, BE32(file, at + 12));
            EXPECT_EQ(8, file[at + 16]);  // bits per channel
            EXPECT_EQ(6, file[at + 17]);  // RGBA
        }
        if (types.back() == "IDAT")
            idat.assign(file.begin() + static_cast<long>(at) + 8, file.begin() + static_cast<long>(at + 8 + len));
        at += 12 + len;
    }
    EXPECT_EQ((std::vector<std::string>{"IHDR", "IDAT", "IEND"}), types);
    // One stored deflate block: rows of a filter byte and R, G, B, A, every pixel opaque whatever its alpha.
    const std::vector<u8> rows = {0, 0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0xFF,
                                  0, 0x70, 0x80, 0x90, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(2u + 5 + rows.size() + 4, idat.size());
    EXPECT_EQ(1, idat[2]);  // final block, stored
    EXPECT_EQ(rows.size(), static_cast<size_t>(idat[3] | idat[4] << 8));
    EXPECT_EQ(rows, std::vector<u8>(idat.begin() + 7, idat.begin() + 7 + static_cast<long>(rows.size())));
}

TEST(gxHostWritePng, RefusesBadInput)
{
    EXPECT_FALSE(gxHostWritePng("/nonexistent-dir/x.png", {0}, 1, 1));
    EXPECT_FALSE(gxHostWritePng("/tmp/unused.png", {0}, 2, 2));  // fewer pixels than the size needs
}

} // namespace

// A back end that keeps nothing: after a failed executor start-up and when asked for, the calls of a long run
// cost no memory.
TEST(gxHostStartup, NullBackEndKeepsNothing)
{
    gxHostDesc broken;
    broken.m_kind = gxBackendKind::Executor;
    broken.m_efbWidth = 0; // the executor refuses it before touching OpenGL
    gxHostDesc null;
    null.m_kind = gxBackendKind::Null;
    const struct {
        const gxHostDesc* desc;
        bool ok;
    } cases[] = {{&broken, false}, {&null, true}};
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.ok, gxHostStartup(*c.desc));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.ok, err.find("Error: ") == std::string::npos) << err;
        EXPECT_EQ(gxBackendKind::Null, gxHostGetBackend());
        gxHostClearLog();
        for (int i = 0; i < 1000; ++i) {
            GXSetZMode(true, GX_LEQUAL, true);
            GXBegin(GX_POINTS, GX_VTXFMT0, 0);
            GXEnd();
        }
        EXPECT_TRUE(gxHostGetLog().empty());
    }
    gxHostShutdown();
    EXPECT_EQ(gxBackendKind::Recorder, gxHostGetBackend());
    ASSERT_TRUE(gxHostStartup(gxHostDesc{}));
}

// Events of every other kind must not pile up until the queue is full and the quit is lost.
TEST(gxHostPollQuit, DrainsTheQueueSoTheQuitArrives)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_EVENTS));
    EXPECT_FALSE(gxHostPollQuit());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    for (int frame = 0; frame < 80; ++frame) {
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(1, SDL_PushEvent(&key)) << "queue full at frame " << frame;
        ASSERT_FALSE(gxHostPollQuit());
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(1, SDL_PushEvent(&quit));
    EXPECT_TRUE(gxHostPollQuit());
    EXPECT_FALSE(gxHostPollQuit()) << "taken once";
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(1, SDL_PushEvent(&close));
    EXPECT_TRUE(gxHostPollQuit());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
