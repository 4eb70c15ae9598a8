// The file system over a temporary disc: head and tail reads, queue order, cancelling, the drive watch, the file
// pool and the request queue limits, host files.
#include "engine/global/src/core/zkFile.h"

#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/core/zkFile_testdisc.h"

#include <cstring>
#include <utility>

namespace {

// Drives queued reads by hand and records what comes back. A test queues reads, runs service steps
// and then compares the recorded callbacks, the disc transfers and the buffers with the pattern it
// wrote to the temporary disc. The callbacks only append to file-wide lists, which the fixture
// empties before each test. Since completions arrive from within a service step or a blocking
// read, a test decides exactly when the lists can change.
struct Completion {
    zkFile* mpFile;
    // One past the last byte asked for: the buffer's start plus the requested size, even when the
    // disc transfer was rounded up to 32 bytes.
    void* mpEnd;
    u32 mSize;
    uintptr_t mParam;
    int mStep;  // the service step it came in
};
// Kept in the order the callbacks ran, which the queue-order tests rely on.
std::vector<Completion> s_done;
// Counts calls to Step() alone. Wait loops also use it as a limit, so a read that never finishes
// fails the test after 100 steps instead of hanging it.
int s_step = 0;

void RecordCompletion(zkFile* pFile, void* pEnd, u32 size, uintptr_t param)
{
    s_done.push_back({pFile, pEnd, size, param, s_step});
}

void Step()
{
    // Raised before the service call, so a completion that arrives inside it carries the number of
    // its own step, starting at 1.
    ++s_step;
    zkServiceFileSystem();
}

// What a cancel hands back for one dropped request. The original callback is part of it, so the
// owner of the request can still be told.
struct Cancelled {
    void* mpBuffer;
    u32 mSize;
    uintptr_t mParam;
    zkFileReadCallback mpFunc;
};
std::vector<Cancelled> s_cancelled;
void RecordCancel(zkFile*, void* pBuffer, u32 size, uintptr_t param, zkFileReadCallback pFunc)
{
    s_cancelled.push_back({pBuffer, size, param, pFunc});
}

// Both drive handlers write to one list, 'M' for a message and 'C' for the all-clear, so their
// order relative to each other can be checked.
std::vector<std::pair<char, int>> s_handlerCalls;
void OnMessage(int status)
{
    s_handlerCalls.emplace_back('M', status);
}
void OnAllClear(int status)
{
    s_handlerCalls.emplace_back('C', status);
}

class zkFileSystem : public zkFileDiscTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so clearing the lists afterwards also drops anything
        // recorded while it ran.
        zkFileDiscTest::SetUp();
        s_done.clear();
        s_cancelled.clear();
        s_handlerCalls.clear();
        s_step = 0;
    }
};

// A read is split at the last multiple of 32: 100 bytes become a head of 96 and a tail of 4. The
// tail still costs a full 32-byte transfer, of which only the 4 wanted bytes reach the caller's
// buffer.
TEST_F(zkFileSystem, HundredBytesAreAHeadReadAndATailRead)
{
    const std::vector<u8> bytes = Pattern(200);
    Write("f.bin", bytes);
    zkFile* pFile = zkOpen("f.bin");
    ASSERT_NE(nullptr, pFile);
    // The disc library works in 32-byte units and needs its target memory aligned to them.
    alignas(32) u8 buffer[128];
    std::memset(buffer, 0xEE, sizeof(buffer));
    ASSERT_TRUE(zkReadAsync(pFile, buffer, 100, RecordCompletion, 42));
    // The position moves when the read is queued, not when it completes, so the next read can be
    // queued at once.
    EXPECT_EQ(100u, zkGetFilePosition(pFile));
    EXPECT_TRUE(zkAsyncReadsPending(pFile));
    while (s_done.empty() && s_step < 100)
        Step();
    ASSERT_EQ(1u, s_done.size());
    EXPECT_EQ(pFile, s_done[0].mpFile);
    EXPECT_EQ(buffer + 100, s_done[0].mpEnd);
    EXPECT_EQ(100u, s_done[0].mSize);
    EXPECT_EQ(42u, s_done[0].mParam);
    // Each pair is an offset and a length: the head first, then the unit that holds the tail.
    EXPECT_EQ((std::vector<std::pair<u32, u32>>{{0, 96}, {96, 32}}), TakeTransfers());
    EXPECT_EQ(0, std::memcmp(buffer, bytes.data(), 100));
    EXPECT_EQ(0xEE, buffer[100]) << "only the bytes asked for are copied";
    EXPECT_FALSE(zkAsyncReadsPending(pFile));
    zkClose(pFile);
}

TEST_F(zkFileSystem, ShortReadsUseOnlyTheTailOrOnlyTheHead)
{
    const std::vector<u8> bytes = Pattern(64);
    Write("f.bin", bytes);
    // Sizes on both sides of one unit: 31 is all tail, 32 is all head and 33 needs both. A read of
    // 0 bytes touches no disc but still completes through its callback.
    const struct {
        u32 mSize;
        std::vector<std::pair<u32, u32>> mTransfers;
    } cases[] = {
        {0, {}},
        {31, {{0, 32}}},
        {32, {{0, 32}}},
        {33, {{0, 32}, {32, 32}}},
    };
    for (const auto& c : cases) {
        zkFile* pFile = zkOpen("f.bin");
        ASSERT_NE(nullptr, pFile);
        alignas(32) u8 buffer[64];
        std::memset(buffer, 0xEE, sizeof(buffer));
        // The fixture clears the list once per test, so each case has to empty it again for the
        // count of one to hold.
        s_done.clear();
        ASSERT_TRUE(zkReadAsync(pFile, buffer, c.mSize, RecordCompletion, 0));
        EXPECT_TRUE(s_done.empty()) << "completions come from a service step, never from the queuing call";
        Drain();
        ASSERT_EQ(1u, s_done.size()) << c.mSize;
        EXPECT_EQ(buffer + c.mSize, s_done[0].mpEnd) << c.mSize;
        EXPECT_EQ(c.mTransfers, TakeTransfers()) << c.mSize;
        EXPECT_EQ(0, std::memcmp(buffer, bytes.data(), c.mSize)) << c.mSize;
        EXPECT_EQ(0xEE, buffer[c.mSize]) << c.mSize;
        zkClose(pFile);
    }
}

// The second read starts at 100, which is not a multiple of 32, so its bytes must still be right
// when the range does not begin on a unit.
TEST_F(zkFileSystem, ConsecutiveReadsTakeConsecutiveRangesInOrder)
{
    const std::vector<u8> bytes = Pattern(300);
    Write("f.bin", bytes);
    zkFile* pFile = zkOpen("f.bin");
    ASSERT_NE(nullptr, pFile);
    alignas(32) u8 first[128], second[128];
    ASSERT_TRUE(zkReadAsync(pFile, first, 100, RecordCompletion, 1));
    ASSERT_TRUE(zkReadAsync(pFile, second, 64, RecordCompletion, 2));
    EXPECT_EQ(164u, zkGetFilePosition(pFile));
    while (s_done.size() < 2 && s_step < 100)
        Step();
    ASSERT_EQ(2u, s_done.size());
    EXPECT_EQ(1u, s_done[0].mParam);
    EXPECT_EQ(2u, s_done[1].mParam);
    // The two reads must finish in different steps, the earlier one first.
    EXPECT_LT(s_done[0].mStep, s_done[1].mStep);
    EXPECT_EQ(0, std::memcmp(first, bytes.data(), 100));
    EXPECT_EQ(0, std::memcmp(second, bytes.data() + 100, 64));
    zkClose(pFile);
}

// The test never calls a service step itself, so the queued read can only have finished inside
// zkRead, which works through everything ahead of it before its own 70 bytes.
TEST_F(zkFileSystem, BlockingReadWaitsForEarlierRequests)
{
    const std::vector<u8> bytes = Pattern(256);
    Write("f.bin", bytes);
    zkFile* pFile = zkOpen("f.bin");
    ASSERT_NE(nullptr, pFile);
    alignas(32) u8 queued[64], blocking[96];
    ASSERT_TRUE(zkReadAsync(pFile, queued, 64, RecordCompletion, 7));
    EXPECT_EQ(1, zkRead(pFile, blocking, 70));
    ASSERT_EQ(1u, s_done.size());
    EXPECT_EQ(0, std::memcmp(queued, bytes.data(), 64));
    EXPECT_EQ(0, std::memcmp(blocking, bytes.data() + 64, 70));
    EXPECT_FALSE(zkAsyncReadsPending(pFile));
    zkClose(pFile);
}

TEST_F(zkFileSystem, SeekModes)
{
    Write("f.bin", Pattern(1000));
    zkFile* pFile = zkOpen("f.bin");
    ASSERT_NE(nullptr, pFile);
    u32 size = 0;
    EXPECT_EQ(1000u, zkFileSize(pFile, &size));
    EXPECT_EQ(1000u, size);
    // The cases build on each other. Mode 2 counts back from the end (1000 - 16 = 984), mode 0
    // sets the position, and mode 1 adds to it (100 + 28 = 128, then 128 - 8 = 120). Mode 3 is
    // unknown and leaves 120 alone.
    const struct {
        s32 mOffset;
        u32 mMode;
        u32 mWant;
    } cases[] = {{16, 2, 984}, {100, 0, 100}, {28, 1, 128}, {-8, 1, 120}, {5, 3, 120}};
    for (const auto& c : cases) {
        zkSeek(pFile, c.mOffset, c.mMode);
        EXPECT_EQ(c.mWant, zkGetFilePosition(pFile)) << c.mOffset << " mode " << c.mMode;
    }
    zkClose(pFile);
}

// Only requests that are still waiting and belong to the given file are dropped. The first read on
// pA has started and runs to its end, and the read on pB keeps its place in the queue.
TEST_F(zkFileSystem, CancelKeepsStartedRequests)
{
    const std::vector<u8> bytes = Pattern(512);
    Write("a.bin", bytes);
    Write("b.bin", bytes);
    zkFile* pA = zkOpen("a.bin");
    zkFile* pB = zkOpen("b.bin");
    ASSERT_TRUE(pA && pB);
    alignas(32) u8 a1[128], a2[128], b1[64], a3[64];
    ASSERT_TRUE(zkReadAsync(pA, a1, 100, RecordCompletion, 1));  // starts at once: the queue was idle
    ASSERT_TRUE(zkReadAsync(pA, a2, 128, RecordCompletion, 2));
    ASSERT_TRUE(zkReadAsync(pB, b1, 64, RecordCompletion, 3));
    // Queued without a callback to show that such a request is still handed back on cancel, with a
    // null function. Code that handles cancelled requests must check for that before calling it.
    ASSERT_TRUE(zkReadAsync(pA, a3, 10, nullptr, 4));
    zkCancelPendingAsyncReads(pA, RecordCancel);
    ASSERT_EQ(2u, s_cancelled.size());
    EXPECT_EQ(a2, s_cancelled[0].mpBuffer);
    EXPECT_EQ(128u, s_cancelled[0].mSize);
    EXPECT_EQ(2u, s_cancelled[0].mParam);
    EXPECT_EQ(&RecordCompletion, s_cancelled[0].mpFunc);
    EXPECT_EQ(a3, s_cancelled[1].mpBuffer);
    EXPECT_EQ(4u, s_cancelled[1].mParam);
    EXPECT_EQ(nullptr, s_cancelled[1].mpFunc);
    // All three reads had moved the position: 100 + 128 + 10 = 238. A caller that wants to repeat
    // a cancelled read has to seek first.
    EXPECT_EQ(238u, zkGetFilePosition(pA)) << "the position is not moved back";
    EXPECT_TRUE(zkAsyncReadsPending(pA));
    Drain();
    ASSERT_EQ(2u, s_done.size());
    EXPECT_EQ(1u, s_done[0].mParam);
    EXPECT_EQ(3u, s_done[1].mParam);
    EXPECT_EQ(0, std::memcmp(a1, bytes.data(), 100));
    EXPECT_FALSE(zkAsyncReadsPending(pA));
    // A null file and a file with nothing left to cancel are both accepted, and neither calls the
    // callback, so the count stays at 2.
    zkCancelPendingAsyncReads(nullptr, RecordCancel);
    zkCancelPendingAsyncReads(pA, RecordCancel);
    EXPECT_EQ(2u, s_cancelled.size());
    zkClose(pA);
    zkClose(pB);
}

TEST_F(zkFileSystem, DriveProblemIsShownOnceThenCleared)
{
    zkRegHandleDVDMessageCB(OnMessage);
    zkRegHandleDVDAllClearCB(OnAllClear);
    const std::vector<u8> bytes = Pattern(100);
    Write("f.bin", bytes);
    // These are the states a drive can recover from; the fatal error has its own test because its
    // reads fail.
    for (s32 problem : {DVD_STATE_COVER_OPEN, DVD_STATE_NO_DISK, DVD_STATE_WRONG_DISK, DVD_STATE_RETRY}) {
        zkFile* pFile = zkOpen("f.bin");
        ASSERT_NE(nullptr, pFile);
        s_handlerCalls.clear();
        s_done.clear();
        // The problem is scripted with a count of 5 and followed by a busy drive, yet one message
        // and one all-clear are expected. Repeated reports of the same state must not call the
        // handler again.
        DVDScriptDriveStatus(problem, 5);
        DVDScriptDriveStatus(DVD_STATE_BUSY, 2);
        alignas(32) u8 buffer[128];
        ASSERT_TRUE(zkReadAsync(pFile, buffer, 100, RecordCompletion, 0));
        Drain();
        EXPECT_EQ((std::vector<std::pair<char, int>>{{'M', problem}, {'C', 0}}), s_handlerCalls) << problem;
        ASSERT_EQ(1u, s_done.size());
        EXPECT_EQ(0, std::memcmp(buffer, bytes.data(), 100));
        zkClose(pFile);
    }
    // With the queue empty the service step still watches the drive.
    s_handlerCalls.clear();
    DVDScriptDriveStatus(DVD_STATE_COVER_OPEN, 3);
    // One call has to produce both the message and the all-clear, so the service step stays inside
    // until the drive has recovered.
    zkServiceFileSystem();
    EXPECT_EQ((std::vector<std::pair<char, int>>{{'M', DVD_STATE_COVER_OPEN}, {'C', 0}}), s_handlerCalls);
    // Without handlers nothing is called, and nothing waits.
    zkRegHandleDVDMessageCB(nullptr);
    zkRegHandleDVDAllClearCB(nullptr);
    s_handlerCalls.clear();
    DVDScriptDriveStatus(DVD_STATE_RETRY, 3);
    zkServiceFileSystem();
    EXPECT_TRUE(s_handlerCalls.empty());
}

TEST_F(zkFileSystem, FatalDriveErrorFailsReadsInsteadOfHanging)
{
    zkRegHandleDVDMessageCB(OnMessage);
    zkRegHandleDVDAllClearCB(OnAllClear);
    Write("f.bin", Pattern(100));
    zkFile* pFile = zkOpen("f.bin");
    ASSERT_NE(nullptr, pFile);
    DVDScriptDriveStatus(DVD_STATE_FATAL_ERROR, DVD_SCRIPT_FOREVER);
    alignas(32) u8 buffer[128];
    EXPECT_EQ(0, zkRead(pFile, buffer, 100));
    // Queuing still succeeds with a dead drive; the failure only shows later, as a request that
    // disappears without its callback. Code waiting for a completion must therefore also watch
    // zkAsyncReadsPending.
    ASSERT_TRUE(zkReadAsync(pFile, buffer, 50, RecordCompletion, 0));
    Drain();
    zkServiceFileSystem();
    EXPECT_TRUE(s_done.empty()) << "a failed read is not reported as done";
    EXPECT_FALSE(zkAsyncReadsPending(pFile));
    // Two reads and an extra service step met the same error, but the handler ran once, so the
    // reported state is remembered between calls.
    EXPECT_EQ((std::vector<std::pair<char, int>>{{'M', DVD_STATE_FATAL_ERROR}}), s_handlerCalls)
        << "shown once, never cleared";
    zkClose(pFile);
}

TEST_F(zkFileSystem, ReadsPastTheEndOfADiscFileFail)
{
    Write("f.bin", Pattern(100));
    zkFile* pFile = zkOpen("f.bin");
    ASSERT_NE(nullptr, pFile);
    alignas(32) u8 buffer[256];
    // The head alone would be 192 bytes, while a 100-byte file ends within its fourth unit, at
    // 128.
    EXPECT_EQ(0, zkRead(pFile, buffer, 200));
    zkSeek(pFile, 96, 0);
    EXPECT_EQ(1, zkRead(pFile, buffer, 20)) << "a tail may run into the file's last 32-byte unit";
    // Mode 2 puts the position at 100 - 5 = 95. A full unit from there would end at 127, past the
    // data but still inside the file's last unit.
    zkSeek(pFile, 5, 2);
    EXPECT_EQ(1, zkRead(pFile, buffer, 5)) << "a tail at an odd position may run up to 31 bytes past the end";
    zkClose(pFile);
}

TEST_F(zkFileSystem, FullRequestQueueFailsTheRead)
{
    // The file has 2112 bytes and 65 reads of 32 need 2080, so the 65th fails because the queue is
    // full and not because the data has run out.
    Write("f.bin", Pattern(64 * 32 + 64));
    zkFile* pFile = zkOpen("f.bin");
    ASSERT_NE(nullptr, pFile);
    alignas(32) static u8 buffer[65][32];
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(zkReadAsync(pFile, buffer[i], 32, RecordCompletion, static_cast<uintptr_t>(i))) << i;
    EXPECT_EQ(0u, zkFileFreeRequestCount());
    // A refused read returns false and never calls its callback, which is why exactly 64
    // completions are counted below.
    EXPECT_FALSE(zkReadAsync(pFile, buffer[64], 32, RecordCompletion, 64));
    // A blocking read needs a queue entry too. It fails at once here instead of draining the queue
    // to make room.
    EXPECT_EQ(0, zkRead(pFile, buffer[64], 32));
    Drain();
    ASSERT_EQ(64u, s_done.size());
    for (u32 i = 0; i < 64; ++i)
        EXPECT_EQ(i, s_done[i].mParam);
    zkSeek(pFile, 0, 0);
    EXPECT_EQ(1, zkRead(pFile, buffer[64], 32)) << "the queue takes requests again once drained";
    zkClose(pFile);
}

// The pool holds 32 open files, and opening the same name again takes another slot. Closing one
// file makes its slot usable right away.
TEST_F(zkFileSystem, ThirtyThirdOpenFails)
{
    Write("f.bin", Pattern(10));
    std::vector<zkFile*> files;
    for (int i = 0; i < 32; ++i) {
        files.push_back(zkOpen("f.bin"));
        ASSERT_NE(nullptr, files.back()) << i;
    }
    EXPECT_EQ(nullptr, zkOpen("f.bin"));
    zkClose(files.back());
    files.back() = zkOpen("f.bin");
    EXPECT_NE(nullptr, files.back());
    for (zkFile* pFile : files)
        zkClose(pFile);
    // By now every slot is free again, so the null results below come from the names and not from
    // a full pool.
    EXPECT_EQ(nullptr, zkOpen("missing.bin"));
    EXPECT_EQ(nullptr, zkOpen("../f.bin"));
    zkClose(nullptr);
    EXPECT_FALSE(zkAsyncReadsPending(nullptr));
}

// A restart of the file system with a file still open and reading reports it and keeps the file whole: its read
// completes, and it closes, where freeing its pool would have left it in freed memory. Once every file is closed,
// a restart is quiet.
TEST_F(zkFileSystem, RestartWithAnOpenFileKeepsItAndReports)
{
    const std::vector<u8> bytes = Pattern(200);
    Write("f.bin", bytes);
    zkFile* pFile = zkOpen("f.bin");
    ASSERT_NE(nullptr, pFile);
    alignas(32) u8 buffer[128];
    ASSERT_TRUE(zkReadAsync(pFile, buffer, 100, RecordCompletion, 7));
    {
        // The inner scope limits the capture to the restart, so only its own report is counted.
        zkCapturePrints prints;
        StartFileSystem(false);
        EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(),
                                            "Error: the file system is started again with 1 file(s) still open"));
    }
    // The read queued before the restart is still waiting afterwards, with its buffer, callback
    // and parameter intact.
    EXPECT_TRUE(zkAsyncReadsPending(pFile));
    while (s_done.empty() && s_step < 100)
        Step();
    ASSERT_EQ(1u, s_done.size());
    EXPECT_EQ(0, std::memcmp(buffer, bytes.data(), 100));
    EXPECT_FALSE(zkAsyncReadsPending(pFile));
    zkClose(pFile);
    zkCapturePrints prints;
    // With no file open the restart may rebuild the pool, and the open that follows shows that it
    // can be used.
    StartFileSystem(false);
    EXPECT_EQ(0, zkCapturePrints::Count(prints.Take(), "Error: "));
    EXPECT_NE(nullptr, pFile = zkOpen("f.bin"));
    zkClose(pFile);
}

TEST_F(zkFileSystem, HostFilesReadInStepsAndFailPastTheEnd)
{
    StartFileSystem(true);
    const std::vector<u8> bytes = Pattern(40000);
    Write("h.bin", bytes);
    zkFile* pFile = zkOpen("h.bin");
    ASSERT_NE(nullptr, pFile);
    // The size pointer may be null; the size is returned as well.
    EXPECT_EQ(40000u, zkFileSize(pFile, nullptr));
    // The 64 extra bytes are there to catch an overrun, and the first of them is checked after the
    // read.
    std::vector<u8> buffer(40064, 0xEE);
    ASSERT_TRUE(zkReadAsync(pFile, buffer.data(), 40000, RecordCompletion, 9));
    EXPECT_TRUE(s_done.empty()) << "host reads wait for the next step";
    // At 12288 bytes a step, three steps reach only 36864, so 40000 bytes need at least four.
    Step();
    EXPECT_TRUE(s_done.empty()) << "a host read moves at most 12 KB a step";
    Drain();
    ASSERT_EQ(1u, s_done.size());
    EXPECT_EQ(buffer.data() + 40000, s_done[0].mpEnd);
    EXPECT_EQ(0, std::memcmp(buffer.data(), bytes.data(), 40000));
    EXPECT_EQ(0xEE, buffer[40000]);
    EXPECT_TRUE(TakeTransfers().empty()) << "host files do not touch the disc";

    // Past the end: the head read stops short and the read fails instead of waiting for ever.
    zkSeek(pFile, 39000, 0);
    // From 39000 only 1000 bytes remain, while the head asks for 1984 (62 units of 32).
    EXPECT_EQ(0, zkRead(pFile, buffer.data(), 2000));
    // A tail read may ask for more bytes than are left; the missing ones read as zero.
    zkSeek(pFile, 39990, 0);
    // Twenty bytes are less than one unit, so the whole read is a tail: ten bytes come from the
    // file and the other ten are zeros.
    EXPECT_EQ(1, zkRead(pFile, buffer.data(), 20));
    EXPECT_EQ(0, std::memcmp(buffer.data(), bytes.data() + 39990, 10));
    EXPECT_EQ(0, buffer[10]);
    zkClose(pFile);

    u32 freeFiles = 0;
    Write("small.bin", Pattern(5));
    // The full pool of 32 must be available again, which shows that the host file closed above
    // gave back its slot.
    freeFiles = FreeFileCount("small.bin");
    EXPECT_EQ(32u, freeFiles);
}

} // namespace
