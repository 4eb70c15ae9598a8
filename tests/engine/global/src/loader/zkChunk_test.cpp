// The chunk walk: data and next-chunk arithmetic, nested containers, and damaged ranges that must end the walk
// without reading outside them.
#include "engine/global/src/loader/zkChunk.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkMemory.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tools/bundle/BundleWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The bytes in a block of exactly their size, 32-byte aligned, as a loader holds a file.
class Block {
public:
    // An empty vector still gets a 1-byte allocation, so `mp` is a real block to free while
    // `mSize` stays 0. Otherwise the block has no slack, and a read past `mSize` leaves the
    // allocation.
    explicit Block(const std::vector<u8>& bytes) : mSize(static_cast<u32>(bytes.size()))
    {
        mp = static_cast<u8*>(zkMalloc(bytes.empty() ? 1 : bytes.size(), 32, false));
        if (!bytes.empty())
            std::memcpy(mp, bytes.data(), bytes.size());
    }
    ~Block() { zkFree(mp); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    u8* mp;
    u32 mSize;
};

// A chunk header is two big-endian words, the id and then the size. The size counts the bytes from
// the end of the header to the end of the chunk, including any alignment gap.
std::vector<u8> Header(u32 id, u32 size)
{
    std::vector<u8> b(8);
    WriteBE32(b.data(), id);
    WriteBE32(b.data() + 4, size);
    return b;
}

} // namespace

TEST(zkChunk, DataStartsAtTheAlignedHeaderEnd)
{
    // The top byte of the id holds the container flag 0x80 and, below it, the alignment exponent.
    // For 0x1008 the header ends at 0x1010, which exponent 5 rounds up to 0x1020 and exponent 0
    // leaves alone. In the last case 0x8C is the flag plus exponent 12, so 0x1008 rounds up to the
    // 4096-byte boundary 0x2000.
    const struct {
        uintptr_t mAddress;
        u32 mID;
        uintptr_t mWant;
    } cases[] = {
        {0x1008, 0x05017101, 0x1020}, {0x1008, 0x00017101, 0x1010}, {0x1018, 0x03017101, 0x1020},
        {0x1000, 0x05017101, 0x1020}, {0x1004, 0x02000001, 0x100C}, {0x1000, 0x8C018000, 0x2000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mWant, zkChunk::DataAddress(c.mAddress, c.mID)) << std::hex << c.mAddress << ' ' << c.mID;
}

TEST(zkChunk, WalkFindsDataAndNextChunkInMemory)
{
    // A type 0x17101 chunk with alignment exponent 5 and size 0x40, 8 bytes into a 32-byte aligned block: as
    // at address 0x1008, its data is at +0x20 and the next chunk at +0x50.
    std::vector<u8> bytes(0x50, 0);
    const std::vector<u8> header = Header(0x05017101, 0x40);
    std::memcpy(bytes.data() + 8, header.data(), 8);
    Block block(bytes);
    // The range is 0x48 bytes, the 8 of the header plus the size 0x40, so it ends exactly with the
    // chunk and the second Next stops without damage.
    zkChunkWalk walk(block.mp + 8, block.mSize - 8);
    zkChunk chunk;
    ASSERT_TRUE(walk.Next(&chunk));
    EXPECT_EQ(0x17101u, chunk.Type());
    EXPECT_FALSE(chunk.IsContainer());
    EXPECT_EQ(block.mp + 0x20, chunk.mpData);
    EXPECT_EQ(block.mp + 0x50, chunk.mpEnd);
    // The size 0x40 runs from the header's end at +0x10 to +0x50, but aligned data starts at
    // +0x20. The gap of 0x10 is taken off, leaving 0x30.
    EXPECT_EQ(0x30u, chunk.DataSize());
    EXPECT_FALSE(walk.Next(&chunk));
    EXPECT_FALSE(walk.Damaged());
}

TEST(zkChunk, ContainersNestAndTheirChildrenStartAfterTheHeader)
{
    ChunkWriter w;
    w.Begin(0x80018000);
    w.Chunk(0x15508, {1, 2, 3});
    w.Begin(0x80017000, 5);
    w.Chunk(0x17101, {9, 8, 7, 6, 5}, 5);
    w.End();
    w.End();
    w.Chunk(0x15509, {4});
    Block block(w.Data());

    zkChunkWalk top(block.mp, block.mSize);
    zkChunk outer, last;
    ASSERT_TRUE(top.Next(&outer));
    // Next steps over a container as a whole, so the chunk after `outer` is its sibling; what is
    // inside needs a walk of its own.
    ASSERT_TRUE(top.Next(&last));
    // Next has to run first: damage is found while walking, so Damaged is asked after the walk has
    // ended.
    EXPECT_FALSE(top.Next(&last) || top.Damaged());
    EXPECT_EQ(0x80018000u, outer.Type());
    EXPECT_TRUE(outer.IsContainer());
    EXPECT_EQ(outer.mpHeader + 8, outer.mpData) << "children start right after the header";

    zkChunkWalk children(outer);
    zkChunk a, inner;
    ASSERT_TRUE(children.Next(&a));
    ASSERT_TRUE(children.Next(&inner));
    EXPECT_FALSE(children.Next(&inner) || children.Damaged());
    EXPECT_EQ(0x15508u, a.Type());
    EXPECT_EQ(0, std::memcmp(a.mpData, "\x01\x02\x03", 3));
    EXPECT_EQ(0x80017000u, inner.Type()) << "the alignment bits are not part of the type";

    zkChunkWalk grandchildren(inner);
    zkChunk leaf;
    ASSERT_TRUE(grandchildren.Next(&leaf));
    EXPECT_EQ(0x17101u, leaf.Type());
    // Alignment works on the memory address and not on the file offset, so this relies on the
    // block itself being 32-byte aligned.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(leaf.mpData) % 32);
    EXPECT_EQ(0, std::memcmp(leaf.mpData, "\x09\x08\x07\x06\x05", 5));
    EXPECT_EQ(0x15509u, last.Type());
    EXPECT_EQ(4, last.mpData[0]);
}

TEST(zkChunk, DamagedRangesEndTheWalkWithOneReport)
{
    const auto cat = [](std::vector<u8> a, const std::vector<u8>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<u8> good = cat(Header(0x15508, 4), {1, 2, 3, 4});
    // The overflow case has its header end at offset 8, and 8 + 0xFFFFFFF8 wraps to 0 in 32 bits,
    // which would look like an end inside the range. In the last case exponent 5 moves the data to
    // +32, although a size of 0 ends the chunk at +8.
    const struct {
        const char* mpName;
        std::vector<u8> mBytes;
        int mGood;  // chunks handed out before the damage
    } cases[] = {
        {"short header", {0, 1, 0x55}, 0},
        {"trailing bytes", cat(good, {0, 0, 0}), 1},
        {"size past the end", cat(good, cat(Header(0x15509, 100), {1, 2})), 1},
        {"size overflowing 32 bits", cat(Header(0x15509, 0xFFFFFFF8u), {0, 0, 0, 0}), 0},
        {"alignment exponent too large", cat(Header(0x7F015509, 8), std::vector<u8>(8)), 0},
        {"alignment gap past the chunk", Header(0x05015509, 0), 0},
    };
    for (const auto& c : cases) {
        Block block(c.mBytes);
        zkCapturePrints prints;
        // The third argument names the source of the chunks, and the error message starts with it.
        zkChunkWalk walk(block.mp, block.mSize, "test.chunks");
        zkChunk chunk;
        int n = 0;
        while (walk.Next(&chunk))
            ++n;
        // Asks once more after the end. The count of one error below also covers this call, so a
        // damaged walk must not report again.
        EXPECT_FALSE(walk.Next(&chunk)) << "the walk stays ended";
        const std::string out = prints.Take();
        EXPECT_EQ(c.mGood, n) << c.mpName;
        EXPECT_TRUE(walk.Damaged()) << c.mpName;
        EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: test.chunks")) << c.mpName << ": " << out;
    }
    // An empty range is not damaged.
    zkChunkWalk empty(nullptr, 0);
    zkChunk chunk;
    // A null pointer is accepted with a length of 0, and the walk ends at once without an error.
    EXPECT_FALSE(empty.Next(&chunk));
    EXPECT_FALSE(empty.Damaged());
}
