// Display lists: the exact image of a compiled packet, stitched packets, and telling handles from index arrays.
#include "engine/qorra/src/glPlat/dlDisplayList.h"

#include "engine/global/src/gl/glModel.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"

#include <gtest/gtest.h>

#include <vector>

using dlDisplayListTest = GraphicsFixture;

TEST_F(dlDisplayListTest, ThreeVerticesTwoStreamsMakeOneBlock)
{
    // The list takes on the packet's own index array, since the handle later gives back this same
    // pointer, so the array has to outlive the handle's use.
    alignas(4) u16 indices[3] = {0, 1, 2};
    // The stream addresses can be null because the list holds index numbers and no vertex data.
    glModelStream streams[2] = {{nullptr, GLStream_Position, 12}, {nullptr, GLStream_Diffuse, 4}};
    glModelPacket p;
    p.indexBuffer = indices;
    p.numVertices = 3;
    p.primType = GLP_TriList;
    p.numStreams = 2;
    p.streams = streams;
    void* handle = dlMakeDisplayList(&p, true);
    ASSERT_TRUE(dlIsDisplayList(handle));
    ASSERT_EQ(32u, dlGetSize(handle));
    const u8* list = dlGetDisplayList(handle);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(list) % 32);
    // 0x90 is the GX triangle command and 0x0003 the big-endian vertex count. Each vertex then
    // writes its index once per stream as 16 bits, so 3 + 3 × 2 × 2 = 15 bytes are used and zeros
    // fill the block up to 32.
    std::vector<u8> want = {0x90, 0x00, 0x03, 0, 0, 0, 0, 0, 1, 0, 1, 0, 2, 0, 2};
    want.resize(32, 0);
    EXPECT_EQ(want, std::vector<u8>(list, list + 32));
    EXPECT_EQ(indices, dlGetIndices(handle));
    EXPECT_EQ(indices, p.indexBuffer) << "the packet is not changed";
}

TEST_F(dlDisplayListTest, StitchedPacketsLeadEachVertexWithAMatrixPlaceholder)
{
    alignas(4) u16 indices[4] = {3, 2, 1, 0};
    glModelStream streams[3] = {
        {nullptr, GLStream_Position, 12}, {nullptr, GLStream_Normal, 3}, {nullptr, GLStream_Indices, 1}};
    glModelPacket p;
    p.indexBuffer = indices;
    p.numVertices = 4;
    p.primType = GLP_TriStrip;
    p.numStreams = 3;
    p.streams = streams;
    void* handle = dlMakeDisplayList(&p, false);
    ASSERT_EQ(32u, dlGetSize(handle));
    const u8* list = dlGetDisplayList(handle);
    EXPECT_EQ(0x98, list[0]);
    // A vertex takes 1 + 2 + 2 = 5 bytes after the 3-byte header: the 0xFF slot, then two
    // big-endian indices whose low bytes sit at offsets 2 and 4. The array counts down, so vertex
    // 1 starts at byte 8 and reads 2 in both places.
    for (u32 v = 0; v < 4; ++v) {
        EXPECT_EQ(0xFF, list[3 + 5 * v]) << v;
        EXPECT_EQ(3 - v, list[3 + 5 * v + 2]) << v;
        EXPECT_EQ(3 - v, list[3 + 5 * v + 4]) << v;
    }
    // 3 + 4 × 5 = 23 bytes are used, so the padding starts at byte 23.
    for (u32 i = 23; i < 32; ++i)
        EXPECT_EQ(0, list[i]) << i;
}

TEST_F(dlDisplayListTest, PlainArraysAndNullAreNotLists)
{
    // An index array whose first word happens to read as the magic is still an array.
    alignas(4) u16 array[4] = {0xBA7E, 0xF00D, 0x0DF0, 0x7EBA};
    EXPECT_FALSE(dlIsDisplayList(array));
    EXPECT_EQ(nullptr, dlGetStruct(array));
    // A plain array comes back unchanged, so a caller can ask for indices without knowing which
    // kind of pointer it holds.
    EXPECT_EQ(array, dlGetIndices(array));
    EXPECT_FALSE(dlIsDisplayList(nullptr));
    EXPECT_EQ(nullptr, dlGetIndices(nullptr));
    glModelPacket none;
    EXPECT_EQ(nullptr, dlMakeDisplayList(&none, true)) << "no index data, no list";
}
