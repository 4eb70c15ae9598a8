// The card file writer stores through the card library's own steps: a failed or interrupted store leaves the old
// file byte for byte or the new one whole, a link in the folder is replaced and never followed, a folder the game
// holds is refused, and "zkcard save" killed at any moment leaves a whole save.
#include "tools/card/CardFileWriter.h"

#include "global/src/db/SaveFile.h"
#include "tests/platform/card/CARDTestSupport.h"
#include "tests/tools/RunProgram.h"
#include "tools/card/CardFolderReader.h"
#include "tools/card/SaveFileWriter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

using WriteCardFileTest = CardFolderTest;

TEST_F(WriteCardFileTest, AFailedStepKeepsTheOldFileByteForByte)
{
    // The store opens the folder (open 1) and locks it, then makes the temporary file (open 2); writes 1 and 2 are
    // its header and image.
    const struct {
        CARDHostCall kind;
        u32 nth;
        int error;
        const char* line;
    } cases[] = {
        {CARDHostCall::Open, 1, EACCES, "cannot open \"<slot>\": Permission denied"},
        {CARDHostCall::Lock, 1, ENOLCK, "cannot lock \"<slot>\": No locks available"},
        {CARDHostCall::Open, 2, EACCES, "cannot create \"<slot>/save.card.tmp\": Permission denied"},
        {CARDHostCall::Write, 1, EIO, "cannot write \"<slot>/save.card.tmp\": Input/output error"},
        {CARDHostCall::Write, 2, ENOSPC, "cannot write \"<slot>/save.card.tmp\": No space left on device"},
        {CARDHostCall::Sync, 1, EIO, "cannot flush \"<slot>/save.card.tmp\": Input/output error"},
        {CARDHostCall::Rename, 1, EXDEV, "cannot replace the file with \"<slot>/save.card.tmp\": Invalid cross-device link"},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        line.replace(line.find("<slot>"), 6, mSlot[0]);
        SCOPED_TRACE(line);
        ASSERT_TRUE(WriteCardFile(mSlot[0], "save", CARDStat{}, Pattern(CARD_SECTOR_SIZE, 1)));
        const std::vector<u8> before = Bytes(FilePath(0, "save.card"));

        CARDTestFailCall(c.kind, c.nth, c.error);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(WriteCardFile(mSlot[0], "save", CARDStat{}, Pattern(3 * CARD_SECTOR_SIZE, 9)));
        EXPECT_EQ("Error: memory card folder: " + line + "\n", testing::internal::GetCapturedStderr());
        EXPECT_EQ(before, Bytes(FilePath(0, "save.card")));
        EXPECT_FALSE(std::filesystem::exists(FilePath(0, "save.card.tmp")));
        CARDTestReset();
    }
}

TEST_F(WriteCardFileTest, AStopAfterAnyStepLeavesTheOldOrTheNewFileWhole)
{
    const struct {
        CARDHostCall kind;
        u32 nth;
        bool tempLeft;
        bool newInPlace;
    } cases[] = {
        {CARDHostCall::Open, 1, false, false}, {CARDHostCall::Lock, 1, false, false},
        {CARDHostCall::Open, 2, true, false}, {CARDHostCall::Write, 1, true, false},
        {CARDHostCall::Write, 2, true, false}, {CARDHostCall::Sync, 1, true, false},
        {CARDHostCall::Rename, 1, false, true}, {CARDHostCall::SyncDir, 1, false, true},
    };
    CARDStat stat;
    stat.bannerFormat = 2;
    const std::vector<u8> oldImage = Pattern(2 * CARD_SECTOR_SIZE, 1), newImage = Pattern(2 * CARD_SECTOR_SIZE, 77);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + " #" + std::to_string(c.nth));
        ASSERT_TRUE(WriteCardFile(mSlot[0], "save", stat, oldImage));

        // As if the tool were killed right after that step: nothing more reaches the disc.
        CARDTestStopAfter(c.kind, c.nth);
        testing::internal::CaptureStderr();
        WriteCardFile(mSlot[0], "save", stat, newImage);
        testing::internal::GetCapturedStderr();
        CARDTestReset();

        EXPECT_EQ(c.tempLeft, std::filesystem::exists(FilePath(0, "save.card.tmp")));
        EXPECT_EQ(CardFileBytes(stat, c.newInPlace ? newImage : oldImage), Bytes(FilePath(0, "save.card")));
        // The next store is not hindered by what the stop left.
        ASSERT_TRUE(WriteCardFile(mSlot[0], "save", stat, newImage));
        EXPECT_EQ(CardFileBytes(stat, newImage), Bytes(FilePath(0, "save.card")));
        EXPECT_FALSE(std::filesystem::exists(FilePath(0, "save.card.tmp")));
    }
}

TEST_F(WriteCardFileTest, ALinkInTheFolderIsReplacedAndItsTargetNeverTouched)
{
    const std::string target = mRoot + "/outside.card";
    std::ofstream(target) << "keep";
    ASSERT_EQ(0, symlink(target.c_str(), FilePath(0, "save.card").c_str()));
    ASSERT_EQ(0, symlink(target.c_str(), FilePath(0, "save.card.tmp").c_str()));
    ASSERT_TRUE(WriteCardFile(mSlot[0], "save", CARDStat{}, Pattern(100, 3)));
    EXPECT_EQ((std::vector<u8>{'k', 'e', 'e', 'p'}), Bytes(target));
    EXPECT_FALSE(std::filesystem::is_symlink(FilePath(0, "save.card")));
    EXPECT_EQ(CardFileBytes(CARDStat{}, Pattern(100, 3)), Bytes(FilePath(0, "save.card")));
    EXPECT_FALSE(std::filesystem::exists(FilePath(0, "save.card.tmp")));
}

TEST_F(WriteCardFileTest, AFolderTheGameHoldsIsRefusedUntilItLetsGo)
{
    ASSERT_EQ(CARD_READY, Mount());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteCardFile(mSlot[0], "save", CARDStat{}, Pattern(100, 3)));
    EXPECT_EQ("Error: memory card folder: the folder \"" + mSlot[0] + "\" is in use by another program\n",
        testing::internal::GetCapturedStderr());
    EXPECT_FALSE(std::filesystem::exists(FilePath(0, "save.card")));
    ASSERT_EQ(CARD_READY, CARDUnmount(0));
    EXPECT_TRUE(WriteCardFile(mSlot[0], "save", CARDStat{}, Pattern(100, 3)));
}

// A real kill, at moments spread over a whole run: the save left is always the old one or the new one, whole.
TEST_F(WriteCardFileTest, ZkcardSaveKilledAtAnyMomentLeavesAWholeSave)
{
    constexpr u32 kPayload = 18210;
    const std::string payloads[] = {mRoot + "/a", mRoot + "/b"};
    for (u8 i = 0; i < 2; ++i) {
        const std::vector<u8> bytes = Pattern(kPayload, static_cast<u8>(i + 1));
        std::ofstream(payloads[i], std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const auto save = [&](int i) {
        return std::vector<std::string>{ToolPath("zkcard"), "save", mSlot[0], payloads[i % 2]};
    };
    ASSERT_EQ(0, RunProgram(save(0), mRoot).code);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(0, RunProgram(save(1), mRoot).code);
    const auto whole = std::chrono::steady_clock::now() - start;

    constexpr int kKills = 60;
    for (int i = 0; i < kKills; ++i) {
        const pid_t pid = StartProgram(save(i), "/dev/null", "/dev/null");
        std::this_thread::sleep_for(whole * i / kKills);
        kill(pid, SIGKILL);
        WaitProgram(pid, std::chrono::seconds(60));

        std::vector<CardFolderEntry> entries;
        ASSERT_TRUE(ReadCardFolder(mSlot[0], entries, true));
        ASSERT_EQ(1u, entries.size()) << "kill " << i;
        std::string why;
        EXPECT_FALSE(entries[0].damaged) << "kill " << i;
        EXPECT_TRUE(VerifySaveFile(entries[0].stat, entries[0].image, kPayload, why)) << "kill " << i << ": " << why;
    }
}

} // namespace
