// The memory-card library over slot folders: crash-safe writes, result codes with their lines, completion order,
// removal, locking, hostile folder entries and determinism.
#include "tests/platform/card/CARDTestSupport.h"

#include "platform/vi/VIInternal.h"
#include "tools/card/CardFileWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

using CARDWrite = CardFolderTest;

// Writing over a file whose host call fails, or which stops after a step as if the program died there.
TEST_F(CARDWrite, FailedWritesKeepTheOldFileByteForByte)
{
    // The write first opens and reads the old file, then opens the temporary file (the second open).
    const struct {
        CARDHostCall kind;
        // The count starts when the fault is armed, after the file has been created, so the calls
        // made by the create don't use it up.
        u32 nth;
        int error;
        // Running out of room, by ENOSPC or EDQUOT, must come back as CARD_NO_SPACE; the other
        // errors in the table come back as CARD_IO_ERROR.
        s32 result;
    } cases[] = {
        {CARDHostCall::Open, 2, EACCES, CARD_IO_ERROR}, {CARDHostCall::Write, 1, EIO, CARD_IO_ERROR},
        {CARDHostCall::Write, 2, ENOSPC, CARD_NO_SPACE}, {CARDHostCall::Write, 1, EDQUOT, CARD_NO_SPACE},
        {CARDHostCall::Sync, 1, EIO, CARD_IO_ERROR}, {CARDHostCall::Rename, 1, EXDEV, CARD_IO_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + " " + std::strerror(c.error));
        ASSERT_EQ(CARD_READY, Mount());
        CARDFileInfo info;
        ASSERT_EQ(CARD_READY, CreateAndWrite(0, "save", Pattern(CARD_SECTOR_SIZE, 1), info));
        // These are the raw bytes on the host, header included, so the later comparison also
        // catches a changed header that ReadAll would not show.
        const std::vector<u8> before = Bytes(FilePath(0, "save.card"));

        CARDTestFailCall(c.kind, c.nth, c.error);
        // Seeds 1 and 9 make every byte differ by 8, so even one new byte in the old file would
        // fail the comparisons below.
        const std::vector<u8> next = Pattern(CARD_SECTOR_SIZE, 9);
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.result, Await([&](CARDCallback cb) { return CARDWriteAsync(&info, next.data(), s32(next.size()), 0, cb); }));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, err.find("Error: memory card slot 0: ")) << err;
        EXPECT_NE(std::string::npos, err.find(mSlot[0] + "/save.card.tmp")) << err;

        EXPECT_EQ(before, Bytes(FilePath(0, "save.card")));
        // A write that fails while the program lives on cleans up its own temporary file; the next
        // test covers the one that a stop leaves behind.
        EXPECT_FALSE(std::filesystem::exists(FilePath(0, "save.card.tmp")));
        // Reading through the same handle shows that a failed write neither closes it nor changes
        // the data it reads.
        EXPECT_EQ(Pattern(CARD_SECTOR_SIZE, 1), ReadAll(info));
        // Calling the fixture's hooks by hand gives the next row a new folder and an unmounted
        // card. The last SetUp is paired with the TearDown that gtest runs, which also cleans up
        // when an ASSERT leaves the loop early.
        TearDown();
        SetUp();
    }
}

TEST_F(CARDWrite, AStopAfterAnyStepLeavesTheOldOrTheNewFileWholeAndRemountDropsTheTemporary)
{
    // Open 1 reads the old file, open 2 makes the temporary one; writes 1 and 2 are its header and image.
    const struct {
        CARDHostCall kind;
        u32 nth;
        // Whether the temporary file is still there at the stop. It appears with the second open
        // and goes with the rename, so only the rows between those two steps set this.
        bool tempLeft;
        // The rename is the step that decides: a stop before it must give the old data after a
        // remount, a stop after it the new data.
        bool newInPlace;
    } cases[] = {
        {CARDHostCall::Open, 1, false, false}, {CARDHostCall::Open, 2, true, false},
        {CARDHostCall::Write, 1, true, false}, {CARDHostCall::Write, 2, true, false},
        {CARDHostCall::Sync, 1, true, false}, {CARDHostCall::Rename, 1, false, true},
        {CARDHostCall::SyncDir, 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + " #" + std::to_string(c.nth));
        ASSERT_EQ(CARD_READY, Mount());
        CARDFileInfo info;
        ASSERT_EQ(CARD_READY, CreateAndWrite(0, "save", Pattern(2 * CARD_SECTOR_SIZE, 1), info));
        const std::vector<u8> oldBytes = Bytes(FilePath(0, "save.card"));

        // The stop point counts from the write's first call of that kind; the header read comes first.
        CARDTestStopAfter(c.kind, c.nth);
        // Seeds 1 and 77 differ by 76 at every index, so a file mixing sectors of both versions
        // would equal neither expected pattern.
        const std::vector<u8> next = Pattern(2 * CARD_SECTOR_SIZE, 77);
        testing::internal::CaptureStderr();
        // The result is dropped because this test judges a write only by what it leaves in the
        // folder.
        Await([&](CARDCallback cb) { return CARDWriteAsync(&info, next.data(), s32(next.size()), 0, cb); });
        testing::internal::GetCapturedStderr();

        EXPECT_EQ(c.tempLeft, std::filesystem::exists(FilePath(0, "save.card.tmp")));
        // The program is "restarted": the library forgets everything, the folder is what the crash left.
        CARDTestReset();
        CARDInit();
        // The reset also drops the slot folder, so slot 0 has to be pointed at the same folder
        // again before the mount can find the files.
        CARDSetSlotDir(0, mSlot[0].c_str());
        ASSERT_EQ(CARD_READY, Mount());
        EXPECT_FALSE(std::filesystem::exists(FilePath(0, "save.card.tmp")));
        CARDFileInfo again;
        ASSERT_EQ(CARD_READY, CARDOpen(0, "save", &again));
        EXPECT_EQ(c.newInPlace ? next : Pattern(2 * CARD_SECTOR_SIZE, 1), ReadAll(again));
        // The raw comparison only makes sense while the old file is in place; it adds the header
        // to what ReadAll has already compared.
        if (!c.newInPlace) {
            EXPECT_EQ(oldBytes, Bytes(FilePath(0, "save.card")));
        }
        TearDown();
        SetUp();
    }
}

// The folder flush comes after the rename, so this is the one write error after which the new data
// is already there. A caller can't take CARD_IO_ERROR to mean that the old contents survived.
TEST_F(CARDWrite, AFailedFolderFlushReportsAnErrorWithTheNewFileInPlace)
{
    ASSERT_EQ(CARD_READY, Mount());
    CARDFileInfo info;
    ASSERT_EQ(CARD_READY, CreateAndWrite(0, "save", Pattern(CARD_SECTOR_SIZE, 1), info));
    CARDTestFailCall(CARDHostCall::SyncDir, 1, EIO);
    const std::vector<u8> next = Pattern(CARD_SECTOR_SIZE, 2);
    testing::internal::CaptureStderr();
    EXPECT_EQ(CARD_IO_ERROR, Await([&](CARDCallback cb) { return CARDWriteAsync(&info, next.data(), s32(next.size()), 0, cb); }));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("cannot flush the folder of"));
    EXPECT_EQ(next, ReadAll(info));
}

using CARDCodes = CardFolderTest;

// One row per host condition: the code the caller gets and the line the user sees ("" for none).
TEST_F(CARDCodes, EachHostConditionHasItsCodeAndLine)
{
    const struct {
        const char* condition;
        // Each row gets the fixture itself, so it can prepare the folder, mount and arm a fault in
        // the order its condition needs, and then return the one code under test.
        std::function<s32(CARDCodes&)> run;
        s32 result;
        const char* line;
    } cases[] = {
        {"no slot folder", [](CARDCodes& t) { std::filesystem::remove(t.mSlot[0]); return t.Mount(); }, CARD_NO_CARD,
            "is missing"},
        {"empty slot", [](CARDCodes& t) { CARDSetSlotDir(1, ""); return t.Mount(1); }, CARD_NO_CARD, ""},
        {"no file", [](CARDCodes& t) { t.Mount(); CARDFileInfo i; return CARDOpen(0, "none", &i); }, CARD_NO_FILE, ""},
        {"disc full", [](CARDCodes& t) { t.Mount(); CARDTestFailCall(CARDHostCall::Write, 2, ENOSPC);
            // The fault is armed after the mount, so its count covers the writes of this create
            // and none made earlier.
            CARDFileInfo i; return t.Await([&](CARDCallback cb) { return CARDCreateAsync(0, "f", 1, &i, cb); }); },
            CARD_NO_SPACE, "No space left on device"},
        {"quota", [](CARDCodes& t) { t.Mount(); CARDTestFailCall(CARDHostCall::Write, 1, EDQUOT);
            CARDFileInfo i; return t.Await([&](CARDCallback cb) { return CARDCreateAsync(0, "f", 1, &i, cb); }); },
            CARD_NO_SPACE, "quota"},
        {"card capacity", [](CARDCodes& t) { CARDTestSetLimits(0, 2, 127); t.Mount();
            // The limit was set to 2 sectors and the request is for 3 * CARD_SECTOR_SIZE bytes,
            // which gives the \"3 sectors needed, 2 free\" in the expected line.
            CARDFileInfo i; return t.Await([&](CARDCallback cb) { return CARDCreateAsync(0, "f", 3 * CARD_SECTOR_SIZE, &i, cb); }); },
            CARD_NO_SPACE, "3 sectors needed, 2 free"},
        {"file limit", [](CARDCodes& t) { CARDTestSetLimits(0, 251, 1); WriteCardFile(t.mSlot[0], "a", CARDStat{}, {});
            // The file \"a\" was put in the folder before the mount and already fills the limit of
            // one file, so creating \"f\" is one too many.
            t.Mount(); CARDFileInfo i; return t.Await([&](CARDCallback cb) { return CARDCreateAsync(0, "f", 1, &i, cb); }); },
            CARD_LIMIT, "limit of 1 files"},
        {"read error", [](CARDCodes& t) { WriteCardFile(t.mSlot[0], "a", CARDStat{}, {}); t.Mount();
            // Arming the fault after the mount lets the mount read \"a\" undisturbed; the first
            // read that counts belongs to CARDOpen.
            CARDTestFailCall(CARDHostCall::Read, 1, EIO); CARDFileInfo i; return CARDOpen(0, "a", &i); },
            CARD_IO_ERROR, "cannot read"},
        {"another copy's lock", [](CARDCodes& t) { CARDSetSlotDir(1, t.mSlot[0].c_str()); t.Mount(0); return t.Mount(1); },
            CARD_IO_ERROR, "in use by another program"},
        {"bad name", [](CARDCodes& t) { t.Mount(); return CARDDeleteAsync(0, "../x", &CardDone); }, CARD_IO_ERROR,
            "bad file name \"../x\""},
        {"17th open file", [](CARDCodes& t) { WriteCardFile(t.mSlot[0], "a", CARDStat{}, {}); t.Mount();
            // Reusing one CARDFileInfo does not free anything: no handle is closed, so
            // CARD_MAX_OPEN opens use up the table and the next one is refused.
            CARDFileInfo i; for (int n = 0; n < CARD_MAX_OPEN; ++n) CARDOpen(0, "a", &i); return CARDOpen(0, "a", &i); },
            CARD_IO_ERROR, "16 files are open already"},
        {"exists", [](CARDCodes& t) { WriteCardFile(t.mSlot[0], "a", CARDStat{}, {}); t.Mount();
            CARDFileInfo i; return t.Await([&](CARDCallback cb) { return CARDCreateAsync(0, "a", 1, &i, cb); }); },
            CARD_EXISTS, ""},
        {"not mounted", [](CARDCodes&) { CARDFileInfo i; return CARDOpen(0, "a", &i); }, CARD_NO_CARD, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        testing::internal::CaptureStderr();
        // The whole row runs inside the capture, so an error line printed by its mount or other
        // preparation counts too.
        EXPECT_EQ(c.result, c.run(*this));
        const std::string err = testing::internal::GetCapturedStderr();
        // An empty line forbids \"Error: \" lines only; a warning would still pass.
        if (c.line[0] == '\0') {
            EXPECT_EQ(std::string::npos, err.find("Error: ")) << err;
        } else {
            // The slot number is left out of the search because the lock row fails on slot 1 while
            // other rows fail on slot 0.
            EXPECT_NE(std::string::npos, err.find("Error: memory card slot ")) << err;
            EXPECT_NE(std::string::npos, err.find(c.line)) << err;
        }
        TearDown();
        SetUp();
    }
}

TEST_F(CARDCodes, NeverReportsTheCodesThatOfferAFormatUnlessForced)
{
    ASSERT_EQ(CARD_READY, Mount());
    // A forced result can only show in a new mount, so the card is unmounted here and again at the
    // end of each pass.
    CARDUnmount(0);
    for (const s32 forced : {CARD_BROKEN, CARD_ENCODING}) {
        CARDTestForceMountResult(0, forced);
        EXPECT_EQ(forced, Mount());
        // Still mounted, so the card can be formatted.
        EXPECT_EQ(CARD_READY, Await([](CARDCallback cb) { return CARDFormatAsync(0, cb); }));
        EXPECT_EQ(CARD_READY, CARDUnmount(0));
        // Nothing here lifts the forced result by hand, so this checks that it is gone once the
        // card has been formatted and unmounted.
        EXPECT_EQ(CARD_READY, Mount());
        CARDUnmount(0);
    }
}

using CARDService = CardFolderTest;

TEST_F(CARDService, CompletionsComeOnceEachInOrderOnTheMainThreadAfterARetrace)
{
    ASSERT_EQ(CARD_READY, Mount());
    // Dropping the record of the mount's own completion makes the indexes below start at the first
    // create.
    CardCalls().clear();
    // Both handles have to outlive the retrace, because the queued creates were given their
    // addresses.
    CARDFileInfo a, b;
    ASSERT_EQ(CARD_READY, CARDCreateAsync(0, "a", 1, &a, &CardDone));
    ASSERT_EQ(CARD_READY, CARDCreateAsync(0, "b", 1, &b, &CardRemoved)); // a second callable, told apart by tag
    // Deleting a missing file is still accepted at the start; CARD_NO_FILE arrives later through
    // the callback, as the third record.
    ASSERT_EQ(CARD_READY, CARDDeleteAsync(0, "none", &CardDone));
    EXPECT_TRUE(CardCalls().empty()) << "starts only queue";
    EXPECT_FALSE(std::filesystem::exists(FilePath(0, "a.card")));

    Retrace();
    // One retrace works off the whole queue, not one job at a time.
    ASSERT_EQ(3u, CardCalls().size());
    EXPECT_EQ("done", CardCalls()[0].tag);
    EXPECT_EQ(CARD_READY, CardCalls()[0].result);
    // The tag only says which callable ran. This is the create of \"b\", which was given
    // CardRemoved, and no card was removed.
    EXPECT_EQ("removed", CardCalls()[1].tag);
    EXPECT_EQ(CARD_NO_FILE, CardCalls()[2].result);
    for (const CardCall& call : CardCalls())
        EXPECT_EQ(std::this_thread::get_id(), call.thread);
    // A second retrace with an empty queue must not deliver any completion again.
    Retrace();
    EXPECT_EQ(3u, CardCalls().size());
}

// Records its own completion and then queues a check with plain CardDone. Passing itself instead
// would queue a new job at every retrace without end.
void StartAnotherFromTheCallback(s32 chan, s32 result)
{
    CardDone(chan, result);
    CARDCheckAsync(chan, &CardDone);
}

TEST_F(CARDService, AJobStartedFromACompletionRunsAtTheNextRetrace)
{
    ASSERT_EQ(CARD_READY, Mount());
    CardCalls().clear();
    ASSERT_EQ(CARD_READY, CARDCheckAsync(0, &StartAnotherFromTheCallback));
    Retrace();
    // The follow-up job is already queued but has to wait. If the same retrace also ran jobs
    // queued by its callbacks, a callback that keeps restarting itself would never let it finish.
    EXPECT_EQ(1u, CardCalls().size());
    EXPECT_EQ(1u, CARDTestPendingJobs());
    Retrace();
    EXPECT_EQ(2u, CardCalls().size());
    EXPECT_EQ(0u, CARDTestPendingJobs());
}

TEST_F(CARDService, RemovalMidOperationReportsNoCardToBothCallablesOnce)
{
    ASSERT_EQ(CARD_READY, Mount());
    CARDFileInfo info;
    ASSERT_EQ(CARD_READY, CreateAndWrite(0, "save", Pattern(CARD_SECTOR_SIZE, 1), info));
    CardCalls().clear();
    const std::vector<u8> next = Pattern(CARD_SECTOR_SIZE, 2);
    ASSERT_EQ(CARD_READY, CARDWriteAsync(&info, next.data(), s32(next.size()), 0, &CardDone));
    // The write has been accepted but no retrace has run it yet, so the removal has to end a job
    // that is still waiting.
    CARDTestRemoveCard(0);
    Retrace();
    // The extra retrace would bring out a second delivery to either callable, which the count of
    // two below rules out.
    Retrace();
    ASSERT_EQ(2u, CardCalls().size());
    // The order matters to callers: the removal callback from the mount runs before the completion
    // of the interrupted write.
    EXPECT_EQ("removed", CardCalls()[0].tag);
    EXPECT_EQ(CARD_NO_CARD, CardCalls()[0].result);
    EXPECT_EQ("done", CardCalls()[1].tag);
    EXPECT_EQ(CARD_NO_CARD, CardCalls()[1].result);
    EXPECT_EQ(CARD_NO_CARD, CARDProbeEx(0, nullptr, nullptr));
    // The code for a dead handle depends on the card: CARD_NO_CARD while it is out, CARD_IO_ERROR
    // once a card is mounted again.
    EXPECT_EQ(CARD_NO_CARD, CARDClose(&info));

    // The file is as it was; with the card back the old handle stays stale.
    CARDTestInsertCard(0);
    ASSERT_EQ(CARD_READY, Mount());
    EXPECT_EQ(CARD_IO_ERROR, CARDClose(&info));
    CARDFileInfo again;
    ASSERT_EQ(CARD_READY, CARDOpen(0, "save", &again));
    // Seed 1 rather than 2 shows that the interrupted write never reached the file.
    EXPECT_EQ(Pattern(CARD_SECTOR_SIZE, 1), ReadAll(again));
}

using CARDFolder = CardFolderTest;

TEST_F(CARDFolder, ASecondHolderOfTheFolderIsRefusedUntilUnmount)
{
    // Both slots name one folder, so slot 1 plays the second holder. The lock therefore has to
    // refuse another mount from within the same process as well.
    CARDSetSlotDir(1, mSlot[0].c_str());
    ASSERT_EQ(CARD_READY, Mount(0));
    testing::internal::CaptureStderr();
    EXPECT_EQ(CARD_IO_ERROR, Mount(1));
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(CARD_READY, CARDUnmount(0));
    EXPECT_EQ(CARD_READY, Mount(1));
}

TEST_F(CARDFolder, ALinkOutOpensDamagedAndItsTargetIsNeverTouched)
{
    const std::string target = mRoot + "/outside.card";
    // The target is a well-formed card file with nonzero data, so the zeros read below can only
    // mean that the link was not followed.
    const std::vector<u8> targetBytes = CardFileBytes(CARDStat{}, Pattern(100, 3));
    {
        std::ofstream out(target, std::ios::binary);
        out.write(reinterpret_cast<const char*>(targetBytes.data()), std::streamsize(targetBytes.size()));
    }
    ASSERT_EQ(0, symlink(target.c_str(), FilePath(0, "link.card").c_str()));
    ASSERT_EQ(CARD_READY, Mount());
    CARDFileInfo info;
    ASSERT_EQ(CARD_READY, CARDOpen(0, "link", &info));
    CARDStat stat;
    ASSERT_EQ(CARD_READY, CARDGetStatus(0, info.fileNo, &stat));
    // A file that can't be used is listed as one sector long, whatever its target holds.
    EXPECT_EQ(CARD_SECTOR_SIZE, stat.length);
    EXPECT_EQ(0u, stat.iconAddr);
    EXPECT_EQ(std::vector<u8>(CARD_SECTOR_SIZE, 0), ReadAll(info));

    // A write replaces the link with a file of its own; deleting removes that, never the target.
    const std::vector<u8> data = Pattern(CARD_SECTOR_SIZE, 4);
    // The write goes through the handle opened on the link and must put a new file under that name
    // instead of writing through to the target.
    EXPECT_EQ(CARD_READY, Await([&](CARDCallback cb) { return CARDWriteAsync(&info, data.data(), s32(data.size()), 0, cb); }));
    EXPECT_EQ(targetBytes, Bytes(target));
    ASSERT_EQ(0, symlink(target.c_str(), FilePath(0, "link2.card").c_str()));
    EXPECT_EQ(CARD_READY, Await([](CARDCallback cb) { return CARDDeleteAsync(0, "link2", cb); }));
    EXPECT_EQ(targetBytes, Bytes(target));
    EXPECT_FALSE(std::filesystem::is_symlink(FilePath(0, "link2.card")));
}

TEST_F(CARDFolder, SpecialEntriesNeverHangAndFormatRemovesOnlyOurFiles)
{
    // Opening a FIFO for reading normally blocks until a writer comes. None ever does here, so a
    // plain open would hang the test.
    ASSERT_EQ(0, mkfifo(FilePath(0, "pipe.card").c_str(), 0600));
    WriteCardFile(mSlot[0], "ours", CARDStat{}, {});
    WriteCardFile(mSlot[0], "cut", CARDStat{}, std::vector<u8>(2 * CARD_SECTOR_SIZE), CardFileForm::Truncated);
    // This has the right ending but the wrong contents, and notes.txt the wrong ending. The first
    // still takes up a sector and a file entry, the second neither, and the format must spare
    // both.
    std::ofstream(FilePath(0, "foreign.card")) << "not ours";
    std::ofstream(FilePath(0, "notes.txt")) << "ZKCD";

    ASSERT_EQ(CARD_READY, Mount());
    CARDFileInfo info;
    ASSERT_EQ(CARD_READY, CARDOpen(0, "pipe", &info));
    EXPECT_EQ(std::vector<u8>(CARD_SECTOR_SIZE, 0), ReadAll(info));
    s32 freeBytes = 0, freeFiles = 0;
    ASSERT_EQ(CARD_READY, CARDFreeBlocks(0, &freeBytes, &freeFiles));
    // With 251 sectors in all, 247 stay free. The cut file was written with two sectors of data
    // but counts as one, since damaged files are listed at a single sector.
    EXPECT_EQ(s32(251 - 4) * s32(CARD_SECTOR_SIZE), freeBytes); // pipe, ours, cut and foreign: a sector each
    EXPECT_EQ(127 - 4, freeFiles);

    EXPECT_EQ(CARD_READY, Await([](CARDCallback cb) { return CARDFormatAsync(0, cb); }));
    EXPECT_FALSE(std::filesystem::exists(FilePath(0, "ours.card")));
    // The cut file is damaged but still recognised as a card file, so the format removes it,
    // unlike the foreign one.
    EXPECT_FALSE(std::filesystem::exists(FilePath(0, "cut.card")));
    EXPECT_TRUE(std::filesystem::exists(FilePath(0, "foreign.card")));
    EXPECT_TRUE(std::filesystem::exists(FilePath(0, "notes.txt")));
    EXPECT_TRUE(std::filesystem::is_fifo(FilePath(0, "pipe.card")));
    EXPECT_EQ(CARD_IO_ERROR, CARDClose(&info)) << "format makes every handle stale";
}

TEST_F(CARDFolder, WhateverStandsUnderATemporaryNameNeitherBlocksAMountNorAWrite)
{
    // A directory can't be removed the way a file is, so this entry stays and earns the warning,
    // yet the mount has to succeed. The FIFO in the next line can be removed and must be gone.
    std::filesystem::create_directory(FilePath(0, "dir.card.tmp"));
    ASSERT_EQ(0, mkfifo(FilePath(0, "gone.card.tmp").c_str(), 0600));
    testing::internal::CaptureStderr();
    ASSERT_EQ(CARD_READY, Mount());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("Warning: memory card slot 0: cannot remove")) << err;
    EXPECT_FALSE(std::filesystem::exists(FilePath(0, "gone.card.tmp")));

    CARDFileInfo info;
    ASSERT_EQ(CARD_READY, CreateAndWrite(0, "save", Pattern(CARD_SECTOR_SIZE, 1), info));
    // Made while mounted: a FIFO and a link out under the temporary name of the next write.
    ASSERT_EQ(0, mkfifo(FilePath(0, "save.card.tmp").c_str(), 0600));
    const std::vector<u8> next = Pattern(CARD_SECTOR_SIZE, 2);
    // The write has to clear the name and make a file of its own; opening the FIFO found there
    // could block for good.
    EXPECT_EQ(CARD_READY, Await([&](CARDCallback cb) { return CARDWriteAsync(&info, next.data(), s32(next.size()), 0, cb); }));
    const std::string target = mRoot + "/target";
    std::ofstream(target) << "keep";
    ASSERT_EQ(0, symlink(target.c_str(), FilePath(0, "save.card.tmp").c_str()));
    EXPECT_EQ(CARD_READY, Await([&](CARDCallback cb) { return CARDWriteAsync(&info, next.data(), s32(next.size()), 0, cb); }));
    EXPECT_EQ(next, ReadAll(info));
    // Had the write opened the link under the temporary name, the target would now hold card data
    // instead of these four bytes.
    EXPECT_EQ((std::vector<u8>{'k', 'e', 'e', 'p'}), Bytes(target));
    EXPECT_FALSE(std::filesystem::exists(FilePath(0, "save.card.tmp")));
}

TEST_F(CARDFolder, DamagedFilesReadAsZerosAndOnlyAMutationChangesThem)
{
    WriteCardFile(mSlot[0], "crc", CARDStat{}, Pattern(CARD_SECTOR_SIZE, 5), CardFileForm::BadCrc);
    const std::vector<u8> before = Bytes(FilePath(0, "crc.card"));
    ASSERT_EQ(CARD_READY, Mount());
    CARDFileInfo info;
    ASSERT_EQ(CARD_READY, CARDOpen(0, "crc", &info));
    EXPECT_EQ(std::vector<u8>(CARD_SECTOR_SIZE, 0), ReadAll(info));
    ASSERT_EQ(CARD_READY, Await([](CARDCallback cb) { return CARDCheckAsync(0, cb); }));
    // Open, read and check have all run by now, and none of them may repair or rewrite the damaged
    // file.
    EXPECT_EQ(before, Bytes(FilePath(0, "crc.card")));

    CARDStat stat;
    ASSERT_EQ(CARD_READY, CARDGetStatus(0, info.fileNo, &stat));
    stat.iconAddr = 64;
    // Setting the status is the mutation: it writes the file anew, with the new icon address and
    // the zeros that were being read.
    EXPECT_EQ(CARD_READY, Await([&](CARDCallback cb) { return CARDSetStatusAsync(0, info.fileNo, &stat, cb); }));
    CARDStat back;
    ASSERT_EQ(CARD_READY, CARDGetStatus(0, info.fileNo, &back));
    EXPECT_EQ(64u, back.iconAddr);
    // The data stays zero after the rewrite, so the bytes that failed their checksum don't come
    // back as valid ones.
    EXPECT_EQ(std::vector<u8>(CARD_SECTOR_SIZE, 0), ReadAll(info));
}

TEST_F(CARDFolder, ReadsAndWritesStayInTheirUnitsAndInsideTheFile)
{
    ASSERT_EQ(CARD_READY, Mount());
    CARDFileInfo info;
    ASSERT_EQ(CARD_READY, CreateAndWrite(0, "f", Pattern(2 * CARD_SECTOR_SIZE, 1), info));
    // Larger than the longest request in the table, two sectors, so that no row could run past
    // this buffer.
    std::vector<u8> buf(3 * CARD_SECTOR_SIZE);
    const struct {
        bool write;
        s32 length;
        // Reads go in units of 512 bytes and writes in whole sectors, for offset and length alike.
        // Two sectors written at offset one sector would end at three, past the two-sector file,
        // and are refused.
        s32 offset;
        s32 result;
    } cases[] = {
        {false, 512, 512, CARD_READY}, {false, 511, 0, CARD_IO_ERROR}, {false, 512, 100, CARD_IO_ERROR},
        {false, 512, 2 * CARD_SECTOR_SIZE, CARD_IO_ERROR}, {false, 0, 0, CARD_IO_ERROR}, {false, 512, -512, CARD_IO_ERROR},
        {true, CARD_SECTOR_SIZE, CARD_SECTOR_SIZE, CARD_READY}, {true, 512, 0, CARD_IO_ERROR},
        {true, CARD_SECTOR_SIZE, 512, CARD_IO_ERROR}, {true, 2 * CARD_SECTOR_SIZE, CARD_SECTOR_SIZE, CARD_IO_ERROR},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        // Await gives back the start's code or the callback's, so a row passes at whichever of the
        // two stages the request is refused.
        EXPECT_EQ(c.result, Await([&](CARDCallback cb) {
            return c.write ? CARDWriteAsync(&info, buf.data(), c.length, c.offset, cb)
                           : CARDReadAsync(&info, buf.data(), c.length, c.offset, cb);
        })) << c.write << " " << c.length << " at " << c.offset;
        testing::internal::GetCapturedStderr();
    }
}

TEST_F(CARDFolder, EqualOperationsLeaveIdenticalFolders)
{
    for (s32 chan = 0; chan < 2; ++chan) {
        ASSERT_EQ(CARD_READY, Mount(chan));
        CARDFileInfo info;
        ASSERT_EQ(CARD_READY, CreateAndWrite(chan, "save", Pattern(3 * CARD_SECTOR_SIZE, 8), info));
        CARDStat stat;
        ASSERT_EQ(CARD_READY, CARDGetStatus(chan, info.fileNo, &stat));
        stat.bannerFormat = 1;
        stat.iconAddr = 64;
        ASSERT_EQ(CARD_READY, Await([&](CARDCallback cb) { return CARDSetStatusAsync(chan, info.fileNo, &stat, cb); }));
        CARDFileInfo other;
        ASSERT_EQ(CARD_READY, CreateAndWrite(chan, "other", Pattern(CARD_SECTOR_SIZE, 1), other));
        // The extra file comes and goes so that the comparison also covers what a create and a
        // delete leave behind.
        ASSERT_EQ(CARD_READY, Await([&](CARDCallback cb) { return CARDDeleteAsync(chan, "other", cb); }));
    }
    std::vector<std::string> names[2];
    for (s32 chan = 0; chan < 2; ++chan) {
        // Both slots are still mounted, so the lock must not show up as an entry either. The
        // iterator's order is unspecified, which doesn't matter with a single expected name.
        for (const auto& e : std::filesystem::directory_iterator(mSlot[chan]))
            names[chan].push_back(e.path().filename().string());
    }
    ASSERT_EQ(std::vector<std::string>{"save.card"}, names[0]);
    EXPECT_EQ(names[0], names[1]);
    // Equal bytes mean that nothing specific to a run or a slot, such as a time or the slot
    // number, may get into the file.
    EXPECT_EQ(Bytes(FilePath(0, "save.card")), Bytes(FilePath(1, "save.card")));
}

// Restores an environment variable when the test ends, however it ends.
class EnvRestore {
public:
    explicit EnvRestore(const char* name) : mName(name)
    {
        // The value is copied into a string because a later setenv or unsetenv may invalidate the
        // pointer that getenv returns.
        const char* value = std::getenv(name);
        // Kept apart from the value so that a variable set to nothing is restored as empty, not
        // removed.
        mSet = value != nullptr;
        mValue = mSet ? value : "";
    }
    ~EnvRestore()
    {
        if (mSet)
            setenv(mName, mValue.c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object; the string literals used
    // below do.
    const char* mName;
    bool mSet;
    std::string mValue;
};

TEST_F(CARDFolder, TheDefaultSlotFolderIsMadePrivateOnTheFirstProbe)
{
    const EnvRestore xdg("XDG_DATA_HOME");
    const EnvRestore home("HOME");
    setenv("XDG_DATA_HOME", (mRoot + "/xdg").c_str(), 1);
    // Forgets the folders that SetUp gave the slots, so that the probe has to work out the default
    // one from the environment.
    CARDTestReset();
    s32 memSize = 0, sectorSize = 0;
    EXPECT_EQ(CARD_READY, CARDProbeEx(0, &memSize, &sectorSize));
    EXPECT_EQ(s32(CARD_SECTOR_SIZE), sectorSize);
    EXPECT_EQ(16, memSize);
    const std::string dir = mRoot + "/xdg/soccer/card0";
    EXPECT_EQ(dir, CARDGetSlotDir(0));
    struct stat st {};
    ASSERT_EQ(0, stat(dir.c_str(), &st));
    // The mask drops the file-type bits; what is left must let the owner in and nobody else.
    EXPECT_EQ(0700u, st.st_mode & 0777u);
    EXPECT_FALSE(CARDProbe(1)) << "slot 1 is empty unless a test names a folder";

    // Without an absolute XDG_DATA_HOME the folder is under HOME; with neither, the slot is empty and the user is
    // told once.
    setenv("XDG_DATA_HOME", "relative", 1);
    setenv("HOME", (mRoot + "/home").c_str(), 1);
    // Each change of the environment is followed by a reset, so that the next probe chooses its
    // folder anew.
    CARDTestReset();
    EXPECT_EQ(CARD_READY, CARDProbeEx(0, nullptr, nullptr));
    EXPECT_EQ(mRoot + "/home/.local/share/soccer/card0", CARDGetSlotDir(0));
    // XDG_DATA_HOME still holds the relative path, which doesn't count, so now neither variable
    // gives a folder.
    unsetenv("HOME");
    CARDTestReset();
    testing::internal::CaptureStderr();
    EXPECT_EQ(CARD_NO_CARD, CARDProbeEx(0, nullptr, nullptr));
    // The second probe must return the same code without printing the error again.
    EXPECT_EQ(CARD_NO_CARD, CARDProbeEx(0, nullptr, nullptr));
    const std::string err = testing::internal::GetCapturedStderr();
    const size_t first = err.find("Error: memory card slot 0 has no folder");
    EXPECT_NE(std::string::npos, first) << err;
    // Searching from one past the first match skips that line and finds any second error. If the
    // first was missing, the search starts at 0.
    EXPECT_EQ(std::string::npos, err.find("Error: ", first == std::string::npos ? 0 : first + 1)) << err;
}

} // namespace
