// Debug output: bounded printing, the channel file's text, the developer echo and debug text files.
#include "engine/global/src/core/zkDebug.h"

#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Checks debug printing from the formatter outward, ending with text read back from real files.
// Channel flags, the echo switch and the dev-kit switch are process-wide, so each test sets the
// ones it depends on before it prints or opens a file. Echo output is judged by capturing stderr
// around a fixed list of calls. The file tests share a fixture that gives each of them a directory
// of its own and turns the dev-kit switch on, without which no debug file opens.
TEST(zkSNPrintf, TruncatesAndAlwaysTerminates)
{
    // The formatted text is ten characters long, so 11 is the smallest size that keeps it whole
    // with its terminator; size 10 loses the final digit.
    const struct {
        u32 size;
        const char* want;
    } cases[] = {{5, "0123"}, {1, ""}, {10, "012345678"}, {11, "0123456789"}, {64, "0123456789"}};
    for (const auto& c : cases) {
        char buf[64];
        std::memset(buf, 'X', sizeof buf);
        zkSNPrintf(buf, c.size, "%s%d", "01234", 56789);
        EXPECT_STREQ(c.want, buf) << "size " << c.size;
        // At size 64 the text ends at index 10, yet byte 63 must be zero as well, so the last byte
        // is written even when the text is short.
        EXPECT_EQ(0, buf[c.size - 1]);
        if (c.size < sizeof buf) {
            EXPECT_EQ('X', buf[c.size]) << "wrote past the buffer";
        }
    }
    // With size 0 there is no room even for a terminator, and size - 1 would wrap around in a u32,
    // so nothing may be written.
    char untouched = 'X';
    zkSNPrintf(&untouched, 0, "abc");
    EXPECT_EQ('X', untouched);
}

TEST(tDebugPrintManager, ParsesChannelNamesFromText)
{
    // In the first text "net" stays off although a blank separates it from the '#'. Names match in
    // either case, and tabs and carriage returns separate words as newlines do.
    const struct {
        const char* text;
        std::vector<eDEBUG_CHANNEL> enabled;
    } cases[] = {
        {"ai\n# net\nSound\n", {DC_AI, DC_SOUND}},
        {"# only\n  #comments\n", {}},
        {"", {}},
        {"GL glplat\r\nNET\tconfigsys", {DC_GL, DC_GLPLAT, DC_NETWORK, DC_CONFIG_SYSTEM}},
        {"AI #misc MISC", {DC_AI, DC_MISC}},       // a word beginning with '#' is skipped, not the line
        {"physicsx phys fe", {DC_FE}},             // whole names only
        {"\n\n  startup\n\nworld", {DC_STARTUP, DC_WORLD}},
    };
    for (const auto& c : cases) {
        // Everything starts switched on, so a parse has to clear the channels it does not name;
        // empty text therefore leaves all of them off.
        tDebugPrintManager::SetAllChannels(true);
        tDebugPrintManager::ParseDebugChannelText(c.text, static_cast<u32>(std::strlen(c.text)));
        for (int ch = 0; ch < DC_NUM_CHANNELS; ++ch) {
            const bool want = std::find(c.enabled.begin(), c.enabled.end(), ch) != c.enabled.end();
            EXPECT_EQ(want, tDebugPrintManager::abChannels[ch]) << '"' << c.text << "\" channel " << ch;
        }
    }
    // Only `length` bytes are read: no terminator needed.
    const char unterminated[] = {'a', 'i', 'G', 'L'};
    // Reading past the two bytes would produce the word "aiGL", which is not the whole name "ai",
    // so DC_AI would stay off.
    tDebugPrintManager::ParseDebugChannelText(unterminated, 2);
    EXPECT_TRUE(tDebugPrintManager::abChannels[DC_AI]);
    EXPECT_FALSE(tDebugPrintManager::abChannels[DC_GL]);
}

TEST(zkPrintf, UserReportsAlwaysReachStderrDebugTextOnlyWhenEchoed)
{
    // The echo switch outlives the test, so its value is kept here and put back at the end.
    const bool saved = zkGetDebugEcho();
    tDebugPrintManager::SetAllChannels(false);
    tDebugPrintManager::abChannels[DC_AI] = true;
    auto printAll = [] {
        zkPrintf("Error: %s\n", "bad");
        zkPrintf("Warning: %d\n", 2);
        zkPrintf("debug %s\n", "detail");
        // The colon must follow the word directly: "Errors:" and "Warn" count as plain debug text
        // and need the echo.
        zkPrintf("Errors: not a report\n");
        // A report's mark may come from the arguments: such text is still formatted when nobody echoes it.
        zkPrintf("%s: made by a conversion\n", "Error");
        zkPrintf("Error%s", ": mark ended by a conversion\n");
        zkPrintf("Warn\n");
        tDebugPrintManager::Print(DC_AI, "ai %d\n", 1);
        tDebugPrintManager::Print(DC_SOUND, "disabled channel\n");
        // A report passes even when its channel is off, and it comes out without the channel
        // prefix that "[AI] ai 1" carries.
        tDebugPrintManager::Print(DC_SOUND, "Error: from a disabled channel\n");
        OSReport("After start-up\n");
        OSReport("Warning: %s\n", "os");
    };
    // Of the twelve calls, six reach stderr without the echo and eleven with it; the one missing
    // from both is the plain text on the disabled channel.
    const struct {
        bool echo;
        const char* want;
    } cases[] = {
        {false, "Error: bad\nWarning: 2\nError: made by a conversion\nError: mark ended by a conversion\n"
                "Error: from a disabled channel\nWarning: os\n"},
        {true, "Error: bad\nWarning: 2\ndebug detail\nErrors: not a report\nError: made by a conversion\n"
               "Error: mark ended by a conversion\nWarn\n[AI] ai 1\n"
               "Error: from a disabled channel\nAfter start-up\nWarning: os\n"},
    };
    for (const auto& c : cases) {
        zkSetDebugEcho(c.echo);
        testing::internal::CaptureStderr();
        printAll();
        EXPECT_EQ(c.want, testing::internal::GetCapturedStderr()) << "echo " << c.echo;
    }
    zkSetDebugEcho(saved);
}

namespace {

class zkDebugFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture's address is part of the name, so two fixtures alive at once in one process
        // cannot share a directory.
        mDir = std::filesystem::temp_directory_path() /
               ("zkDebugFileTest_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(mDir);
        mPath = (mDir / "debug.txt").string();
        OSSetDevKit(true);
    }
    void TearDown() override
    {
        OSSetDevKit(false);
        std::filesystem::remove_all(mDir);
    }
    // Reads in binary mode so that line ends are compared as written. A file that cannot be opened
    // gives an empty string.
    std::string Contents() const
    {
        std::ifstream in(mPath, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path mDir;
    std::string mPath;
};

} // namespace

TEST_F(zkDebugFileTest, OpensTruncatesOrAppends)
{
    void* f = zkOpenFileDebug(mPath.c_str(), false, false);
    ASSERT_NE(nullptr, f);
    zkWriteLineDebug(f, "one\n", false);
    zkCloseFileDebug(f);
    f = zkOpenFileDebug(mPath.c_str(), false, true);
    zkWriteLineDebug(f, "two", false);
    zkFlushFileDebug(f);
    zkCloseFileDebug(f);
    EXPECT_EQ("one\ntwo", Contents());
    f = zkOpenFileDebug(mPath.c_str(), true, true); // binary always starts empty
    zkWriteLineDebug(f, "three", false);
    zkCloseFileDebug(f);
    EXPECT_EQ("three", Contents());

    // The parent directory does not exist and is not created, so the open gives null. The write,
    // flush and close calls must accept that null, which lets callers skip the check.
    EXPECT_EQ(nullptr, zkOpenFileDebug((mDir / "missing" / "x.txt").string().c_str(), false, false));
    zkWriteLineDebug(nullptr, "ignored", true);
    zkFlushFileDebug(nullptr);
    zkCloseFileDebug(nullptr);

    OSSetDevKit(false); // a retail console has no host to write to
    EXPECT_EQ(nullptr, zkOpenFileDebug(mPath.c_str(), false, false));
}

TEST_F(zkDebugFileTest, FlushedLineSurvivesAnAbruptStop)
{
    // The block runs in a child process, so the parent survives zkBreak and can inspect the file
    // the child left behind.
    EXPECT_DEATH(
        {
            void* f = zkOpenFileDebug(mPath.c_str(), false, false);
            zkWriteLineDebug(f, "last words\n", true);
            zkWriteLineDebug(f, "lost", false);
            zkBreak();
        },
        "zkBreak");
    // The second line was still buffered when the process stopped, so zkBreak must end it without
    // the flush that a normal exit does.
    EXPECT_EQ("last words\n", Contents());
}
