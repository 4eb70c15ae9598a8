// The bundle and chunk writers' byte layouts, and the listings of the zklist tool.
#include "tools/bundle/BundleWriter.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkString.h"
#include "tools/bundle/DataLister.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Builds small bundles and chunk files in memory and compares them with offsets, sizes and text
// worked out by hand. A bundle is the header, then a directory of 12 bytes per entry, then the
// data, each part starting on a sector. A chunk is an 8-byte header and its data, and a
// container's size includes its children's headers. The lister reads the same writers' output, so
// a layout change shows there too.
TEST(BundleWriter, WritesHeaderDirectoryAndSectorAlignedData)
{
    BundleWriter w(64);
    w.Add("Dir\\A.txt", {'a', 'b', 'c'});
    // 70 bytes overrun one 64-byte sector, and the file ends right after them at 192 + 70 = 262,
    // without padding.
    w.AddHashed(0xCAFEF00D, std::vector<u8>(70, 'z'));
    const std::vector<u8> b = w.Build();
    ASSERT_EQ(64u * 2 + 64 + 70, b.size());
    EXPECT_EQ(64u, ReadBE32(&b[0]));
    EXPECT_EQ(2u, ReadBE32(&b[4]));
    EXPECT_EQ(1u, ReadBE32(&b[8])) << "directory in the sector after the header";
    EXPECT_EQ(2u, ReadBE32(&b[12])) << "data after the directory";
    EXPECT_EQ(zkStringHash("dir/a.txt"), ReadBE32(&b[64]));
    EXPECT_EQ(2u, ReadBE32(&b[68]));
    EXPECT_EQ(3u, ReadBE32(&b[72]));
    EXPECT_EQ(0xCAFEF00Du, ReadBE32(&b[76]));
    EXPECT_EQ(3u, ReadBE32(&b[80])) << "each entry from a sector boundary";
    EXPECT_EQ(70u, ReadBE32(&b[84]));
    EXPECT_EQ('a', b[128]);
    EXPECT_EQ('z', b[192]);
}

TEST(ChunkWriter, WritesAlignedNestedChunksWithTheirSizes)
{
    ChunkWriter w;
    w.Begin(0x80018000);
    // Alignment 5 means 2 to the power of 5: the child's data moves from 16 up to 32.
    w.Chunk(0x17101, {1, 2, 3, 4, 5}, 5);
    w.End();
    const std::vector<u8>& b = w.Data();
    // Container header at 0; child header at 8, data at 32 (5 bytes, padded to 8); container ends at 40.
    ASSERT_EQ(40u, b.size());
    EXPECT_EQ(0x80018000u, ReadBE32(&b[0]));
    EXPECT_EQ(32u, ReadBE32(&b[4]));
    EXPECT_EQ(0x05017101u, ReadBE32(&b[8]));
    EXPECT_EQ(32u - 16 + 8, ReadBE32(&b[12])) << "gap and padded data";
    EXPECT_EQ(1, b[32]);
    EXPECT_EQ(0, b[37]);
}

TEST(DataLister, ListsBundlesAndChunkTrees)
{
    BundleWriter bw(32);
    bw.AddHashed(0x11, {1});
    const std::vector<u8> bundle = bw.Build();
    EXPECT_EQ("sector size 32, 1 entries, directory @32, data sector 2\n"
              "   0 hash 0x00000011 sector 2 @64 size 1\n",
              ListBundle(bundle.data(), bundle.size()));
    EXPECT_EQ("Error: shorter than a bundle header\n", ListBundle(bundle.data(), 8));

    ChunkWriter cw;
    cw.Begin(0x80017000);
    cw.Chunk(0x15508, {7});
    cw.End();
    // These two words form a bare header at 20; the container before it must still be listed.
    cw.U32(0x15509);
    cw.U32(100);  // runs past the end
    const std::vector<u8>& chunks = cw.Data();
    EXPECT_EQ("@0 type 0x80017000 align 0 data @8 size 12 container\n"
              "  @8 type 0x00015508 align 0 data @16 size 4\n"
              "Error: damaged chunk; the rest of this range is not listed\n",
              ListChunks(chunks.data(), chunks.size()));
}
