// Bundle archives on a temporary disc: look-up by path and hash, sector arithmetic, blocking and queued reads, and
// archives whose header, directory or entries do not fit the file.
#include "engine/global/src/loader/zkBundleFile.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/core/zkFile_testdisc.h"
#include "tools/bundle/BundleWriter.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The terminating zero is left out, so Text("big font") is 8 bytes long, and the sizes expected in
// the tests count just the visible characters.
std::vector<u8> Text(const char* p)
{
    return std::vector<u8>(p, p + std::strlen(p));
}

// A 32-byte aligned buffer filled with 0xEE, so untouched bytes show.
class Buffer {
public:
    explicit Buffer(u32 size = 4096) : mSize(size)
    {
        mp = static_cast<u8*>(zkMalloc(size, 32, false));
        std::memset(mp, 0xEE, size);
    }
    ~Buffer() { zkFree(mp); }
    // The destructor frees `mp`, so a copy would free the same block twice.
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    // Scans the whole buffer, not just the start, so a stray write at any offset shows. A written
    // 0xEE cannot be told from the fill, which is why the payloads are plain text.
    bool Untouched() const
    {
        for (u32 i = 0; i < mSize; ++i)
            if (mp[i] != 0xEE)
                return false;
        return true;
    }
    // Takes exactly `n` bytes and needs no terminator; `n` must not exceed `mSize`, which is not
    // checked here.
    std::string Str(u32 n) const { return std::string(reinterpret_cast<const char*>(mp), n); }
    u8* mp;
    u32 mSize;
};

// The arguments of one read callback, kept so that a test can check them after the queue has
// drained.
struct Done {
    void* mpEnd;
    u32 mSize;
    uintptr_t mParam;
};
// OnRead is a plain function with no object to write to, so it records into this shared list.
std::vector<Done> s_done;
void OnRead(void* pEnd, u32 size, uintptr_t param)
{
    s_done.push_back({pEnd, size, param});
}

class BundleFileTest : public zkFileDiscTest {
protected:
    void SetUp() override
    {
        zkFileDiscTest::SetUp();
        // The list outlives a single test, so it is emptied here; otherwise the counts would
        // include callbacks from earlier tests.
        s_done.clear();
    }
};

} // namespace

TEST_F(BundleFileTest, LookupIgnoresCaseAndBackslashes)
{
    BundleWriter w(64);
    w.Add("Fonts/Big.FNT", Text("big font"));
    w.Add("fe/main.pkg", Text("package"));
    Write("fe.bundle", w.Build());

    BundleFile bundle;
    ASSERT_TRUE(bundle.Open("fe.bundle"));
    EXPECT_EQ(2u, bundle.GetNumFiles());
    // The name was stored as "Fonts/Big.FNT", so the writer and the look-up must bring names to
    // the same form before hashing, or no spelling would match.
    EXPECT_EQ(zkStringHash("fonts/big.fnt"), BundleFile::HashName("FONTS\\Big.fnt"));
    for (const char* name : {"fonts/big.fnt", "FONTS\\BIG.FNT", "Fonts\\big.fnt"}) {
        BundleFileDirectoryEntry entry;
        ASSERT_TRUE(bundle.GetFileInfo(name, &entry, true)) << name;
        EXPECT_EQ(8u, entry.nSize);
        Buffer buf;
        bundle.ReadFile(name, buf.mp);
        EXPECT_EQ("big font", buf.Str(8)) << name;
    }
    Buffer buf;
    bundle.LoadFile("FE\\Main.pkg", buf.mp);
    EXPECT_EQ("package", buf.Str(7));
}

TEST_F(BundleFileTest, FirstEntryOfADuplicateHashWins)
{
    // AddHashed takes the hash directly, which gives a collision without a search for two names
    // that share one. The second entry can then be reached by its index but not by its hash.
    BundleWriter w(32);
    w.AddHashed(0x1234, Text("first"));
    w.AddHashed(0x1234, Text("second"));
    Write("dup.bundle", w.Build());
    BundleFile bundle;
    ASSERT_TRUE(bundle.Open("dup.bundle"));
    Buffer byHash, byIndex;
    bundle.ReadFile(0x1234u, byHash.mp);
    bundle.ReadFileByIndex(1, byIndex.mp);
    EXPECT_EQ("first", byHash.Str(5));
    EXPECT_EQ("second", byIndex.Str(6));
}

TEST_F(BundleFileTest, PositionsAreSectorsTimesSectorSize)
{
    BundleWriter w(2048);
    w.Add("a", std::vector<u8>(100, 'a'));
    w.Add("b", Text("bee data"));
    Write("s.bundle", w.Build());
    BundleFile bundle;
    ASSERT_TRUE(bundle.Open("s.bundle"));
    EXPECT_EQ(2048u, bundle.GetSectorSize());
    BundleFileDirectoryEntry entry;
    ASSERT_TRUE(bundle.GetFileInfo("b", &entry, false));
    // With 2048-byte sectors the header takes sector 0, the directory sector 1 and the 100 bytes
    // of "a" sector 2, which leaves sector 3 for "b".
    EXPECT_EQ(3u, entry.nSector);
    // Throws away the transfers logged while the archive was opened, so that the first one taken
    // later belongs to the read of "b".
    TakeTransfers();
    Buffer buf;
    bundle.ReadFile("b", buf.mp);
    EXPECT_EQ("bee data", buf.Str(8));
    const auto transfers = TakeTransfers();
    ASSERT_FALSE(transfers.empty());
    // Sector 3 times 2048 bytes is 6144, the disc position of "b".
    EXPECT_EQ(6144u, transfers.front().first);
}

TEST_F(BundleFileTest, MissingEntriesAndIndicesReadNothing)
{
    BundleWriter w(32);
    w.Add("only", Text("x"));
    Write("m.bundle", w.Build());
    BundleFile bundle;
    // A failed open must leave the object usable, as the same one opens the real archive next.
    EXPECT_FALSE(bundle.Open("no-such.bundle"));
    ASSERT_TRUE(bundle.Open("m.bundle"));

    BundleFileDirectoryEntry entry;
    EXPECT_TRUE(bundle.GetFileInfoByIndex(0, &entry));
    EXPECT_FALSE(bundle.GetFileInfoByIndex(1, &entry)) << "the entry count is not a valid index";

    Buffer buf;
    zkCapturePrints prints;
    // The last argument decides whether a miss is reported: false returns quietly, and true prints
    // the failed hash.
    EXPECT_FALSE(bundle.GetFileInfo("other", &entry, false));
    const std::string quiet = prints.Take();
    EXPECT_EQ("", quiet);

    zkCapturePrints prints2;
    EXPECT_FALSE(bundle.GetFileInfo("other", &entry, true));
    bundle.ReadFile("other", buf.mp);
    bundle.ReadFileByIndex(1, buf.mp);
    bundle.ReadFileAsync("other", buf.mp, 32, OnRead, 1);
    // Lets a read that was queued by mistake finish, so the checks on the buffer and the callback
    // list below would catch it.
    Drain();
    const std::string out = prints2.Take();
    // The three calls that look up "other" by name with reporting on each print the hash message.
    // ReadFileByIndex has no hash to print, so it accounts for the single differently spelled
    // "Error: " line.
    EXPECT_EQ(3, zkCapturePrints::Count(out, "ERROR: Failed to find file with hash ID: ")) << out;
    EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: ")) << out;
    EXPECT_TRUE(buf.Untouched());
    EXPECT_TRUE(s_done.empty());
}

TEST_F(BundleFileTest, QueuedReadsCallBackWithTheEndOfTheData)
{
    BundleWriter w(32);
    w.Add("one", Text("first entry"));
    w.Add("two", Text("second"));
    Write("q.bundle", w.Build());
    BundleFile bundle;
    ASSERT_TRUE(bundle.Open("q.bundle"));
    Buffer a, b;
    // The read is only queued here, so `a` must stay alive until Drain has run; 11 is the length
    // of "first entry".
    bundle.ReadFileAsync("one", a.mp, 11, OnRead, 7);
    {
        zkCapturePrints prints;
        // The first read is still pending, so this one is refused rather than held for later: it
        // prints an error, leaves `b` alone and never calls back. The caller has to ask again once
        // the first is done, as happens below.
        bundle.ReadFileAsync("two", b.mp, 6, OnRead, 8);
        const std::string out = prints.Take();
        EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: ")) << "one queued read per archive: " << out;
    }
    Drain();
    ASSERT_EQ(1u, s_done.size());
    // The callback gets the address just past the last byte, not the start of the buffer, so the
    // start is that pointer minus the size.
    EXPECT_EQ(a.mp + 11, s_done[0].mpEnd);
    EXPECT_EQ(11u, s_done[0].mSize);
    EXPECT_EQ(7u, s_done[0].mParam);
    EXPECT_EQ("first entry", a.Str(11));
    EXPECT_TRUE(b.Untouched());

    bundle.ReadFileAsync("two", b.mp, 6, OnRead, 8);
    Drain();
    ASSERT_EQ(2u, s_done.size());
    EXPECT_EQ("second", b.Str(6));
}

TEST_F(BundleFileTest, ArchivesThatDoNotFitTheirFileAreRefused)
{
    BundleWriter w(32);
    w.Add("a", Text("alpha"));
    const std::vector<u8> good = w.Build();
    // Copies the good archive and replaces the big-endian word at byte `at`. A non-zero `keep`
    // also cuts the copy to that length, while 0 keeps it whole.
    const auto patched = [&good](size_t at, u32 value, size_t keep = 0) {
        std::vector<u8> b = good;
        WriteBE32(b.data() + at, value);
        if (keep != 0)
            b.resize(keep);
        return b;
    };
    // "Shorter than the directory" writes back the sector size of 32 that was already there, so
    // just the cut matters: 40 bytes end 8 bytes into a directory that starts at 32. In the last
    // case a sector size of 0xFFFFFFFF puts a directory at sector 1 so high that adding its length
    // wraps past zero in 32 bits.
    const struct {
        const char* mpName;
        std::vector<u8> mBytes;
    } cases[] = {
        {"shorter than the header", std::vector<u8>(good.begin(), good.begin() + 10)},
        {"shorter than the directory", patched(0, 32, 40)},
        {"entry count beyond the file", patched(4, 1000)},
        {"entry count overflowing 32 bits", patched(4, 0x20000000)},
        {"directory beyond the file", patched(8, 50)},
        {"directory position overflowing 32 bits", patched(0, 0xFFFFFFFF)},
    };
    for (const auto& c : cases) {
        Write("bad.bundle", c.mBytes);
        // Every case replaces the same disc file with other contents, so the file system is
        // started again before the archive is opened.
        StartFileSystem(false);
        BundleFile bundle;
        zkCapturePrints prints;
        EXPECT_FALSE(bundle.Open("bad.bundle")) << c.mpName;
        const std::string out = prints.Take();
        EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: ")) << c.mpName << ": " << out;
        // After a refusal the object must read as closed and empty, with no count left over from
        // the bad header.
        EXPECT_FALSE(bundle.IsOpen());
        EXPECT_EQ(0u, bundle.GetNumFiles());
    }
}

TEST_F(BundleFileTest, EntriesOutsideTheFileAreNotRead)
{
    BundleWriter w(32);
    w.Add("a", Text("alpha"));
    const std::vector<u8> good = w.Build();
    const size_t entry = 32;  // the directory starts at sector 1
    // In a directory entry the word at +4 is the sector and the one at +8 the size. The last case
    // multiplies out to 0x08000001 * 32 = 0x100000020, which cut to 32 bits is 0x20: a position
    // inside the file, so a 32-bit product would pass the range check and read the directory as
    // data.
    const struct {
        const char* mpName;
        size_t mAt;
        u32 mValue;
    } cases[] = {
        {"size past the end", entry + 8, 5000},
        {"sector past the end", entry + 4, 100},
        {"sector times size overflowing 32 bits", entry + 4, 0x08000001},
    };
    for (const auto& c : cases) {
        std::vector<u8> bytes = good;
        WriteBE32(bytes.data() + c.mAt, c.mValue);
        Write("e.bundle", bytes);
        StartFileSystem(false);
        BundleFile bundle;
        // Opening succeeds because the header and directory still fit the file; an entry's own
        // range is checked when it is read.
        ASSERT_TRUE(bundle.Open("e.bundle")) << c.mpName;
        Buffer buf;
        zkCapturePrints prints;
        bundle.ReadFile("a", buf.mp);
        bundle.ReadFileByIndex(0, buf.mp);
        bundle.ReadFileAsync("a", buf.mp, 5, OnRead, 0);
        Drain();
        const std::string out = prints.Take();
        // One error from each of the three ways to read, so each must check the range for itself.
        EXPECT_EQ(3, zkCapturePrints::Count(out, "Error: ")) << c.mpName << ": " << out;
        EXPECT_TRUE(buf.Untouched()) << c.mpName;
        EXPECT_TRUE(s_done.empty()) << c.mpName;
    }
}
