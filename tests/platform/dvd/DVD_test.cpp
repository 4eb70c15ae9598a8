// The directory disc: path rules, polled reads, reads at the end of a file, the scripted drive and host files.
#include "platform/dvd/DVD.h"
#include "platform/dvd/HostFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<u8> Pattern(size_t n)
{
    std::vector<u8> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<u8>(i * 7 + 3);
    return bytes;
}

class DVDTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "zkdvdXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mTop = pattern;
        fs::create_directories(mTop / "disc" / "art");
        DVDSetRoot((mTop / "disc").c_str());
        DVDInit();
        DVDClearDriveScript();
        DVDSetReadLatency(1);
        DVDClearTransferLog();
        DVDRecordTransfers(true);
    }
    void TearDown() override
    {
        DVDRecordTransfers(false);
        DVDClearDriveScript();
        DVDSetRoot("data");
        fs::remove_all(mTop);
    }
    void Write(const fs::path& path, const std::vector<u8>& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    fs::path mTop;
};

TEST_F(DVDTest, PathsStayInsideTheRoot)
{
    Write(mTop / "disc" / "art" / "a.bin", Pattern(10));
    Write(mTop / "secret.bin", Pattern(10));
    const std::string outside = (mTop / "secret.bin").string();
    const struct {
        const char* mpPath;
        bool mbFound;
    } cases[] = {
        {"art/a.bin", true},
        {"/art/a.bin", true},  // a leading '/' names the disc root
        {"art//./a.bin", true},
        {"art/../art/a.bin", false},
        {"../secret.bin", false},
        {"art/../../secret.bin", false},
        {outside.c_str(), false},  // a host path is taken from the disc root, where it does not exist
        {"art", false},            // a directory is not a file
        {"", false},
        {"/", false},
        {"art/missing.bin", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.mbFound, DVDConvertPathToEntrynum(c.mpPath) >= 0) << c.mpPath;
        HostFile* pHost = HostFileOpen(c.mpPath);
        EXPECT_EQ(c.mbFound, pHost != nullptr) << c.mpPath;
        HostFileClose(pHost);
    }
    EXPECT_EQ(-1, DVDConvertPathToEntrynum(nullptr));
}

// The disc holds plain files: a symbolic link (to a file or a folder, inside or outside the disc) and a FIFO are
// refused by name, by both the disc and the host files, and nothing waits on a FIFO.
TEST_F(DVDTest, LinksAndFifosAreRefused)
{
    Write(mTop / "disc" / "art" / "a.bin", Pattern(10));
    Write(mTop / "outside.ini", Pattern(10));
    fs::create_directories(mTop / "elsewhere");
    Write(mTop / "elsewhere" / "b.bin", Pattern(10));
    fs::create_symlink(mTop / "outside.ini", mTop / "disc" / "user.ini");
    fs::create_symlink("../outside.ini", mTop / "disc" / "relative.ini");
    fs::create_symlink("/etc/hostname", mTop / "disc" / "hostname");
    fs::create_symlink(mTop / "elsewhere", mTop / "disc" / "linked");
    fs::create_symlink("art/a.bin", mTop / "disc" / "inner.bin");
    ASSERT_EQ(0, mkfifo((mTop / "disc" / "pipe.ini").c_str(), 0600));
    const char* const refused[] = {"user.ini", "relative.ini", "hostname", "linked/b.bin", "inner.bin", "pipe.ini"};
    for (const char* path : refused) {
        EXPECT_EQ(-1, DVDConvertPathToEntrynum(path)) << path;
        EXPECT_EQ(nullptr, HostFileOpen(path)) << path;
    }
    EXPECT_GE(DVDConvertPathToEntrynum("art/a.bin"), 0);
}

// A file swapped for a FIFO or a link after it was named fails its read instead of hanging or leaving the root.
TEST_F(DVDTest, FileSwappedAfterNamingFailsTheRead)
{
    const fs::path file = mTop / "disc" / "art" / "s.bin";
    Write(mTop / "outside.bin", Pattern(64));
    for (int swap = 0; swap < 2; ++swap) {
        Write(file, Pattern(64));
        const s32 entry = DVDConvertPathToEntrynum("art/s.bin");
        DVDFileInfo info;
        ASSERT_TRUE(DVDFastOpen(entry, &info));
        fs::remove(file);
        if (swap == 0) {
            ASSERT_EQ(0, mkfifo(file.c_str(), 0600));
        } else {
            fs::create_symlink(mTop / "outside.bin", file);
        }
        u8 buffer[64];
        ASSERT_TRUE(DVDReadAsyncPrio(&info, buffer, 64, 0, 2));
        s32 state = DVD_STATE_BUSY;
        for (int poll = 0; poll < 4 && state == DVD_STATE_BUSY; ++poll)
            state = DVDGetCommandBlockStatus(&info.cb);
        EXPECT_EQ(DVD_STATE_FATAL_ERROR, state) << "swap " << swap;
        DVDClose(&info);
        fs::remove(file);
    }
}

// After its first read an entry reads the file that read found until it is closed: a swap for a FIFO then changes
// nothing (no hang, the same bytes), a file cut short in place still fails a read past its new end, and once closed
// the entry sees the disc as it is now.
TEST_F(DVDTest, AnEntryKeepsReadingTheFileItsFirstReadFoundUntilClosed)
{
    const fs::path file = mTop / "disc" / "art" / "k.bin";
    const std::vector<u8> bytes = Pattern(96);
    const auto read = [](DVDFileInfo& info, u8* buffer, u32 length, u32 offset) {
        if (!DVDReadAsyncPrio(&info, buffer, length, offset, 2))
            return DVD_STATE_FATAL_ERROR;
        s32 state = DVD_STATE_BUSY;
        for (int poll = 0; poll < 4 && state == DVD_STATE_BUSY; ++poll)
            state = DVDGetCommandBlockStatus(&info.cb);
        return state;
    };
    Write(file, bytes);
    const s32 entry = DVDConvertPathToEntrynum("art/k.bin");
    DVDFileInfo info;
    ASSERT_TRUE(DVDFastOpen(entry, &info));
    u8 buffer[64] = {};
    ASSERT_EQ(DVD_STATE_END, read(info, buffer, 32, 0));
    fs::remove(file);
    ASSERT_EQ(0, mkfifo(file.c_str(), 0600));
    EXPECT_EQ(DVD_STATE_END, read(info, buffer, 64, 32));
    EXPECT_EQ(0, std::memcmp(buffer, bytes.data() + 32, 64));
    DVDClose(&info);
    EXPECT_FALSE(DVDFastOpen(entry, &info)) << "closed, the entry finds the FIFO";
    fs::remove(file);

    Write(file, bytes);
    ASSERT_TRUE(DVDFastOpen(entry, &info));
    ASSERT_EQ(DVD_STATE_END, read(info, buffer, 32, 0));
    fs::resize_file(file, 16);
    EXPECT_EQ(DVD_STATE_FATAL_ERROR, read(info, buffer, 32, 64));
    EXPECT_EQ(DVD_STATE_END, read(info, buffer, 32, 0));
    EXPECT_EQ(0, std::memcmp(buffer, bytes.data(), 16));
    DVDClose(&info);
}

// The root directory is kept open between paths: a new root is the one read from, and the old one is let go.
TEST_F(DVDTest, ANewRootIsTheOneReadFrom)
{
    fs::create_directories(mTop / "other" / "art");
    Write(mTop / "disc" / "art" / "r.bin", Pattern(40));
    Write(mTop / "other" / "art" / "r.bin", Pattern(8));
    DVDFileInfo info;
    ASSERT_TRUE(DVDFastOpen(DVDConvertPathToEntrynum("art/r.bin"), &info));
    EXPECT_EQ(40u, info.length);
    DVDSetRoot((mTop / "other").c_str());
    ASSERT_TRUE(DVDFastOpen(DVDConvertPathToEntrynum("Art/R.bin"), &info));
    EXPECT_EQ(8u, info.length);
    fs::remove_all(mTop / "other");
    EXPECT_EQ(-1, DVDConvertPathToEntrynum("art/r.bin")) << "the removed root holds nothing";
}

TEST_F(DVDTest, EntriesAreLaidOutOnThirtyTwoByteBoundaries)
{
    Write(mTop / "disc" / "one.bin", Pattern(40));
    Write(mTop / "disc" / "two.bin", Pattern(5));
    const s32 one = DVDConvertPathToEntrynum("one.bin");
    const s32 two = DVDConvertPathToEntrynum("two.bin");
    EXPECT_EQ(one, DVDConvertPathToEntrynum("/one.bin"));
    DVDFileInfo a, b;
    ASSERT_TRUE(DVDFastOpen(one, &a));
    ASSERT_TRUE(DVDFastOpen(two, &b));
    EXPECT_EQ(0u, a.startAddr);
    EXPECT_EQ(40u, a.length);
    EXPECT_EQ(64u, b.startAddr);
    EXPECT_EQ(5u, b.length);
    EXPECT_FALSE(DVDFastOpen(99, &a));
}

TEST_F(DVDTest, ReadCompletesWhenPolledAfterTheLatency)
{
    const std::vector<u8> bytes = Pattern(100);
    Write(mTop / "disc" / "f.bin", bytes);
    DVDFileInfo info;
    ASSERT_TRUE(DVDFastOpen(DVDConvertPathToEntrynum("f.bin"), &info));
    alignas(32) u8 buffer[128] = {};
    for (u32 latency : {0u, 1u, 3u}) {
        DVDSetReadLatency(latency);
        DVDClearTransferLog();
        ASSERT_TRUE(DVDReadAsyncPrio(&info, buffer, 64, 32, 2));
        EXPECT_FALSE(DVDReadAsyncPrio(&info, buffer, 32, 0, 2)) << "one read in flight per file";
        for (u32 i = 0; i < latency; ++i)
            EXPECT_EQ(DVD_STATE_BUSY, DVDGetCommandBlockStatus(&info.cb));
        EXPECT_TRUE(DVDGetTransferLog().empty());
        EXPECT_EQ(DVD_STATE_END, DVDGetCommandBlockStatus(&info.cb));
        EXPECT_EQ(0, std::memcmp(buffer, bytes.data() + 32, 64));
        ASSERT_EQ(1u, DVDGetTransferLog().size());
        EXPECT_EQ(32u, DVDGetTransferLog()[0].offset);
        EXPECT_EQ(64u, DVDGetTransferLog()[0].length);
    }
    DVDClose(&info);
}

TEST_F(DVDTest, ReadsMayRunLessThanAUnitPastTheEnd)
{
    const std::vector<u8> bytes = Pattern(100);
    Write(mTop / "disc" / "f.bin", bytes);
    DVDSetReadLatency(0);
    DVDFileInfo info;
    ASSERT_TRUE(DVDFastOpen(DVDConvertPathToEntrynum("f.bin"), &info));
    alignas(32) u8 buffer[64];
    const struct {
        u32 mOffset, mLength;
        s32 mState;
    } cases[] = {
        {96, 32, DVD_STATE_END},  // 4 bytes of data, 28 of zeros
        {99, 32, DVD_STATE_END},  // the last byte and 31 past it
        {100, 32, DVD_STATE_FATAL_ERROR},
        {96, 64, DVD_STATE_FATAL_ERROR},
        {128, 32, DVD_STATE_FATAL_ERROR},
        {0xFFFFFFE0u, 32, DVD_STATE_FATAL_ERROR},
    };
    for (const auto& c : cases) {
        std::memset(buffer, 0xAA, sizeof(buffer));
        ASSERT_TRUE(DVDReadAsyncPrio(&info, buffer, c.mLength, c.mOffset, 2));
        EXPECT_EQ(c.mState, DVDGetCommandBlockStatus(&info.cb)) << c.mOffset << "+" << c.mLength;
    }
    ASSERT_TRUE(DVDReadAsyncPrio(&info, buffer, 32, 96, 2));
    ASSERT_EQ(DVD_STATE_END, DVDGetCommandBlockStatus(&info.cb));
    EXPECT_EQ(0, std::memcmp(buffer, bytes.data() + 96, 4));
    for (u32 i = 4; i < 32; ++i)
        EXPECT_EQ(0, buffer[i]) << i;
}

TEST_F(DVDTest, ScriptedDriveHoldsBusyCommands)
{
    Write(mTop / "disc" / "f.bin", Pattern(64));
    DVDSetReadLatency(0);
    DVDFileInfo info;
    ASSERT_TRUE(DVDFastOpen(DVDConvertPathToEntrynum("f.bin"), &info));
    alignas(32) u8 buffer[64];
    DVDScriptDriveStatus(DVD_STATE_COVER_OPEN, 2);
    DVDScriptDriveStatus(DVD_STATE_BUSY, 1);
    ASSERT_TRUE(DVDReadAsyncPrio(&info, buffer, 64, 0, 2));
    // Polling the command does not move the drive's script on; reading the drive status does.
    EXPECT_EQ(DVD_STATE_COVER_OPEN, DVDGetCommandBlockStatus(&info.cb));
    EXPECT_EQ(DVD_STATE_COVER_OPEN, DVDGetCommandBlockStatus(&info.cb));
    const s32 expected[] = {DVD_STATE_COVER_OPEN, DVD_STATE_COVER_OPEN, DVD_STATE_BUSY, DVD_STATE_END,
                            DVD_STATE_END};
    for (s32 want : expected)
        EXPECT_EQ(want, DVDGetDriveStatus());
    EXPECT_EQ(DVD_STATE_END, DVDGetCommandBlockStatus(&info.cb));

    DVDScriptDriveStatus(DVD_STATE_FATAL_ERROR, DVD_SCRIPT_FOREVER);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(DVD_STATE_FATAL_ERROR, DVDGetDriveStatus());
    DVDClearDriveScript();
    EXPECT_EQ(DVD_STATE_END, DVDGetDriveStatus());
}

TEST_F(DVDTest, HostFilesReadAtAnyPosition)
{
    const std::vector<u8> bytes = Pattern(50);
    Write(mTop / "disc" / "art" / "h.bin", bytes);
    HostFile* pFile = HostFileOpen("art/h.bin");
    ASSERT_NE(nullptr, pFile);
    EXPECT_EQ(50, HostFileSize(pFile));
    u8 buffer[64];
    EXPECT_EQ(20, HostFileRead(pFile, buffer, 20, 10));
    EXPECT_EQ(0, std::memcmp(buffer, bytes.data() + 10, 20));
    EXPECT_EQ(10, HostFileRead(pFile, buffer, 64, 40));
    EXPECT_EQ(0, HostFileRead(pFile, buffer, 64, 50));
    HostFileClose(pFile);
    HostFileClose(nullptr);
}

} // namespace
