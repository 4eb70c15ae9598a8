// Whole-file loads: blocking and queued into main memory, and into virtual memory with its fallback and its
// shared 16 KB transfer buffer.
#include "engine/global/src/core/zkFile.h"

#include "engine/global/src/core/zkMemory.h"
#include "tests/engine/global/src/core/zkFile_testdisc.h"

#include <cstring>
#include <utility>

namespace {

// Loads whole files from a temporary disc directory and checks bytes, sizes, transfers and handle
// use, for blocking and queued loads alike. Queued loads report through two callbacks that append
// their arguments to file-level vectors, which the tests read after Drain has serviced the queue.
// A hook table stands in for the virtual heap, with its largest block held in a plain variable, so
// a test decides which way a load goes. Several tests end by counting how many files can still be
// opened, which is 32 when no handle was lost.
struct Loaded {
    void* mpBuffer;
    u32 mSize;
    void* mpParam;
};
std::vector<Loaded> s_loaded;
void OnLoaded(void* pBuffer, u32 size, void* param)
{
    s_loaded.push_back({pBuffer, size, param});
}

struct VirLoaded {
    zkFile* mpFile;
    void* mpEnd;
    u32 mSize;
    uintptr_t mParam;
};
std::vector<VirLoaded> s_virLoaded;
void OnVirLoaded(zkFile* pFile, void* pEnd, u32 size, uintptr_t param)
{
    s_virLoaded.push_back({pFile, pEnd, size, param});
}

// A virtual heap whose largest block the test chooses.
u32 s_largest = 0;
u32 s_virtualAllocs = 0;
void* TestVirtualAlloc(u32 size, bool atEnd)
{
    // Both this heap and the fallback hand out ordinary blocks, so the counter is what tells a
    // test which one served the load.
    ++s_virtualAllocs;
    return zkMalloc(size, 32, atEnd);
}
u32 TestLargest()
{
    return s_largest;
}
// The last two entries share one function, so both size queries answer with s_largest.
const zkVirtualMemoryHooks s_testHooks = {TestVirtualAlloc, zkFree, TestLargest, TestLargest};

class zkLoadEntireFileTest : public zkFileDiscTest {
protected:
    void SetUp() override
    {
        // The base fixture sets the virtual memory hooks back to null, so a test that wants
        // s_testHooks has to install them in its own body.
        zkFileDiscTest::SetUp();
        s_loaded.clear();
        s_virLoaded.clear();
        s_virtualAllocs = 0;
    }
};

TEST_F(zkLoadEntireFileTest, ReadsWholeFilesOfEverySize)
{
    // 32768 is two full 16 KB chunks, 40000 is a multiple of 32 but not of 16 KB, and 31 is
    // shorter than a single 32-byte unit.
    for (u32 size : {32768u, 40000u, 31u}) {
        // Seeding with the size gives each file different bytes, so data left in memory by an
        // earlier load cannot pass the comparison.
        const std::vector<u8> bytes = Pattern(size, size);
        Write("f.bin", bytes);
        for (eAllocType where : {AllocateStart, AllocateEnd}) {
            u32 got = 0;
            void* pBuffer = zkLoadEntireFile("f.bin", &got, 32, where);
            ASSERT_NE(nullptr, pBuffer) << size;
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(pBuffer) % 32);
            EXPECT_EQ(size, got);
            EXPECT_EQ(0, std::memcmp(pBuffer, bytes.data(), size)) << size;
            zkFree(pBuffer);
        }
    }
    // FreeFileCount opens the file until zkOpen returns null, so 32 is the whole handle table. Six
    // loads ran above; had each kept its handle, the count would be 26.
    EXPECT_EQ(32u, FreeFileCount("f.bin")) << "every load closes its file";
}

TEST_F(zkLoadEntireFileTest, EmptyMissingAndUnreadableFilesGiveNull)
{
    Write("empty.bin", {});
    // 77 is a marker: an empty file overwrites it with 0, while a missing or unreadable one must
    // leave it alone.
    u32 size = 77;
    EXPECT_EQ(nullptr, zkLoadEntireFile("empty.bin", &size, 32, AllocateEnd));
    EXPECT_EQ(0u, size);
    size = 77;
    EXPECT_EQ(nullptr, zkLoadEntireFile("missing.bin", &size, 32, AllocateEnd));
    EXPECT_EQ(77u, size);
    Write("f.bin", Pattern(100));
    DVDScriptDriveStatus(DVD_STATE_FATAL_ERROR, DVD_SCRIPT_FOREVER);
    EXPECT_EQ(nullptr, zkLoadEntireFile("f.bin", &size, 32, AllocateEnd)) << "a failed read is not a load";
    EXPECT_EQ(77u, size);
    DVDClearDriveScript();
    EXPECT_EQ(32u, FreeFileCount("f.bin"));
}

TEST_F(zkLoadEntireFileTest, AsyncLoadCallsBackWithTheStartOfTheData)
{
    // Size 0 belongs here because the queued form accepts an empty file and calls back with size
    // 0, where the blocking form returns null.
    for (u32 size : {0u, 32768u, 40000u}) {
        const std::vector<u8> bytes = Pattern(size, size + 1);
        Write("f.bin", bytes);
        s_loaded.clear();
        int token = 0;
        ASSERT_TRUE(zkLoadEntireFileAsync("f.bin", OnLoaded, &token, 32, AllocateEnd)) << size;
        EXPECT_TRUE(s_loaded.empty()) << "the callback comes from a later service step";
        Drain();
        ASSERT_EQ(1u, s_loaded.size()) << size;
        EXPECT_EQ(size, s_loaded[0].mSize);
        EXPECT_EQ(&token, s_loaded[0].mpParam);
        if (size != 0) {
            EXPECT_EQ(0, std::memcmp(s_loaded[0].mpBuffer, bytes.data(), size)) << size;
        }
        // The buffer passes to whoever receives the callback, who has to free it, also after an
        // empty load.
        zkFree(s_loaded[0].mpBuffer);
        EXPECT_EQ(32u, FreeFileCount("f.bin")) << "the file is closed after the callback, size " << size;
    }
    EXPECT_FALSE(zkLoadEntireFileAsync("missing.bin", OnLoaded, nullptr, 32, AllocateEnd));
}

TEST_F(zkLoadEntireFileTest, AsyncLoadIntoTheCallersBuffer)
{
    const std::vector<u8> bytes = Pattern(1000);
    Write("f.bin", bytes);
    // 1000 bytes rounded up to whole 32-byte units is 1024, which leaves room for a full last
    // unit.
    alignas(32) static u8 destination[1024];
    // With this mode the third argument is the destination rather than a callback parameter, which
    // is why the callback then receives a null parameter.
    ASSERT_TRUE(zkLoadEntireFileAsync("f.bin", OnLoaded, destination, 32, static_cast<eAllocType>(23)));
    Drain();
    ASSERT_EQ(1u, s_loaded.size());
    EXPECT_EQ(destination, s_loaded[0].mpBuffer);
    EXPECT_EQ(nullptr, s_loaded[0].mpParam);
    EXPECT_EQ(0, std::memcmp(destination, bytes.data(), 1000));
    // No destination means the load is refused, and the handle count below shows that the refusal
    // keeps no file open.
    EXPECT_FALSE(zkLoadEntireFileAsync("f.bin", OnLoaded, nullptr, 32, static_cast<eAllocType>(23)));
    EXPECT_EQ(32u, FreeFileCount("f.bin"));
}

TEST_F(zkLoadEntireFileTest, VirtualLoadFallsBackWhenTheMarginIsNotMet)
{
    zkSetVirtualMemoryHooks(&s_testHooks);
    const u32 size = 40000;
    const std::vector<u8> bytes = Pattern(size, 5);
    Write("f.bin", bytes);
    // The margin is 64 bytes over the file size: with 40000 bytes, a largest block of 40063 still
    // falls back and 40064 is the first to use the virtual heap.
    const struct {
        u32 mLargest;
        u32 mVirtualAllocs;
    } cases[] = {{size + 32, 0}, {size + 63, 0}, {size + 64, 1}, {0x7FFFFFFF, 1}};
    for (const auto& c : cases) {
        s_largest = c.mLargest;
        s_virtualAllocs = 0;
        s32 got = -1;
        void* pBuffer = zkLoadEntireFileToVirtualMemory("f.bin", &got, 8192, nullptr, AllocateEnd);
        ASSERT_NE(nullptr, pBuffer) << c.mLargest;
        EXPECT_EQ(c.mVirtualAllocs, s_virtualAllocs) << c.mLargest;
        EXPECT_EQ(static_cast<s32>(size), got);
        EXPECT_EQ(0, std::memcmp(pBuffer, bytes.data(), size)) << c.mLargest;
        // zkFree fits either outcome, since the test heap also allocates with zkMalloc.
        zkFree(pBuffer);
    }
    // A given target is used whatever the heap holds.
    s_largest = 0;
    s_virtualAllocs = 0;
    std::vector<u8> target(size);
    s32 got = 0;
    EXPECT_EQ(target.data(), zkLoadEntireFileToVirtualMemory("f.bin", &got, 65536, target.data(), AllocateStart));
    EXPECT_EQ(0, std::memcmp(target.data(), bytes.data(), size));
    EXPECT_EQ(0u, s_virtualAllocs);
    got = 5;
    EXPECT_EQ(nullptr, zkLoadEntireFileToVirtualMemory("missing.bin", &got, 8192, nullptr, AllocateEnd));
    EXPECT_EQ(5, got);
    EXPECT_EQ(32u, FreeFileCount("f.bin"));
}

TEST_F(zkLoadEntireFileTest, AsyncVirtualLoadGoesThroughSixteenKilobyteChunks)
{
    // Each pair is an offset and a length, and lengths are multiples of 32. For 40010 bytes the
    // last chunk holds 7242: 7232 go in one transfer and the remaining 10 in a separate 32-byte
    // one at 40000.
    const struct {
        u32 mSize;
        std::vector<std::pair<u32, u32>> mTransfers;
    } cases[] = {
        // 16384 + 16384 + 7232.
        {40000, {{0, 16384}, {16384, 16384}, {32768, 7232}}},
        {40010, {{0, 16384}, {16384, 16384}, {32768, 7232}, {40000, 32}}},
        // Two full chunks and an empty one, which still counts.
        {32768, {{0, 16384}, {16384, 16384}}},
        {100, {{0, 96}, {96, 32}}},
    };
    for (const auto& c : cases) {
        const std::vector<u8> bytes = Pattern(c.mSize, 9);
        Write("f.bin", bytes);
        zkFile* pFile = zkOpen("f.bin");
        ASSERT_NE(nullptr, pFile);
        // The 32 extra bytes catch an overrun: a last transfer of 32 bytes may carry only a few
        // that belong to the file, and the rest must not reach the target.
        std::vector<u8> target(c.mSize + 32, 0xEE);
        s_virLoaded.clear();
        // Empties the log, so the later call returns only this load's transfers.
        TakeTransfers();
        ASSERT_TRUE(
            zkAsyncLoadFileToVirtualMemory(pFile, static_cast<s32>(c.mSize), target.data(), OnVirLoaded, 77));
        Drain();
        ASSERT_EQ(1u, s_virLoaded.size()) << c.mSize;
        EXPECT_EQ(pFile, s_virLoaded[0].mpFile);
        // This callback gets the address just past the last byte loaded, not the start of the
        // data.
        EXPECT_EQ(target.data() + c.mSize, s_virLoaded[0].mpEnd);
        EXPECT_EQ(c.mSize, s_virLoaded[0].mSize);
        EXPECT_EQ(77u, s_virLoaded[0].mParam);
        EXPECT_EQ(c.mTransfers, TakeTransfers()) << c.mSize;
        EXPECT_EQ(0, std::memcmp(target.data(), bytes.data(), c.mSize)) << c.mSize;
        EXPECT_EQ(0xEE, target[c.mSize]);
        // The caller opened this file and still owns it after the callback, unlike the loads that
        // take a name.
        zkClose(pFile);
    }
}

TEST_F(zkLoadEntireFileTest, AsyncVirtualLoadRefusesWhatItCannotFinish)
{
    const std::vector<u8> bytes = Pattern(5 * 100);
    Write("f.bin", bytes);
    zkFile* pFile = zkOpen("f.bin");
    ASSERT_NE(nullptr, pFile);
    static u8 targets[5][100];
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(zkAsyncLoadFileToVirtualMemory(pFile, 100, targets[i], OnVirLoaded, static_cast<uintptr_t>(i)));
    EXPECT_FALSE(zkAsyncLoadFileToVirtualMemory(pFile, 100, targets[4], OnVirLoaded, 4)) << "all 4 slots busy";
    EXPECT_FALSE(zkAsyncLoadFileToVirtualMemory(pFile, -1, targets[4], OnVirLoaded, 4));
    Drain();
    ASSERT_EQ(4u, s_virLoaded.size());
    for (u32 i = 0; i < 4; ++i) {
        // Callbacks arrive in the order the loads were queued, and load i holds the 100 bytes at
        // offset 100 * i, so successive loads continue through the file.
        EXPECT_EQ(i, s_virLoaded[i].mParam);
        EXPECT_EQ(0, std::memcmp(targets[i], bytes.data() + 100 * i, 100)) << i;
    }
    // The slots are free again; a load needing more chunks than the queue has requests is refused whole.
    std::vector<u8> big(65 * 0x4000);
    // 65 chunks of 16384 bytes need 65 requests and the queue has 64. The count below shows that
    // none was left queued by the refusal.
    EXPECT_FALSE(zkAsyncLoadFileToVirtualMemory(pFile, static_cast<s32>(big.size()), big.data(), OnVirLoaded, 5));
    EXPECT_EQ(64u, zkFileFreeRequestCount());
    zkSeek(pFile, 400, 0);
    EXPECT_TRUE(zkAsyncLoadFileToVirtualMemory(pFile, 100, targets[4], OnVirLoaded, 4));
    Drain();
    // Four from the first round plus this one; the refused loads never called back.
    EXPECT_EQ(5u, s_virLoaded.size());
    zkClose(pFile);
}

} // namespace

// A file larger than any block the heap could give is refused with a report, not loaded into an exhausted heap.
TEST_F(zkLoadEntireFileTest, FileLargerThanTheLargestFreeBlockIsRefused)
{
    const u32 largest = zkLargestFreeBlock();
    Write("big.bin", Pattern(16));
    // Widening to u64 before adding 1 keeps the sum from wrapping at 32 bits.
    std::filesystem::resize_file(mTop / "disc" / "big.bin", u64{largest} + 1); // sparse: costs no disc space
    u32 size = 77;
    testing::internal::CaptureStderr();
    EXPECT_EQ(nullptr, zkLoadEntireFile("big.bin", &size, 32, AllocateEnd));
    const std::string err = testing::internal::GetCapturedStderr();
    // Position 0 means the report is the first thing written to stderr.
    EXPECT_EQ(0u, err.find("Error: big.bin is ")) << err;
    EXPECT_EQ(77u, size);
    EXPECT_EQ(32u, FreeFileCount("big.bin"));
}
