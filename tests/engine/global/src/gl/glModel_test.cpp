// User-data tables and blocks, and copies of models and packets: what is copied and what stays shared.
#include "engine/global/src/gl/glModel.h"

#include "GraphicsFixture.h"
#include "engine/qorra/src/glPlat/glxMemory.h"

using glModelTest = GraphicsFixture;

// A table has one slot per kind, so attaching a second block of a kind replaces the first, and
// detaching empties that slot alone. The packet starts with no table and gets one at its first
// successful attach.
TEST_F(glModelTest, UserBlocksAttachReplaceAndDetachByKind)
{
    glModelPacket packet;
    GLUserBlock* first = glUserAlloc(GLUD_Translucent, sizeof(f32), false);
    GLUserBlock* second = glUserAlloc(GLUD_Translucent, sizeof(f32), false);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(static_cast<u32>(GLUD_Translucent), first->kind);
    // The payload starts 4 bytes past the block's own address. Attach and detach deal in the block
    // pointer; writers of the data must go through glUserGetData.
    EXPECT_EQ(reinterpret_cast<u8*>(first) + 4, glUserGetData(first));
    EXPECT_FALSE(glUserHasType(GLUD_Translucent, &packet));

    glUserAttach(first, &packet, false);
    ASSERT_NE(nullptr, packet.userData);
    glUserAttach(second, &packet, false);
    EXPECT_TRUE(glUserHasType(GLUD_Translucent, &packet));
    EXPECT_EQ(second, glUserGet(GLUD_Translucent, &packet));
    // Every slot is read, not just the one expected, so a write under a neighbouring kind would
    // show up too.
    for (int kind = 0; kind < GLUD_Num; ++kind)
        EXPECT_EQ(kind == GLUD_Translucent ? second : nullptr, packet.userData->block[kind]) << kind;

    glUserDetach(GLUD_Translucent, &packet);
    EXPECT_FALSE(glUserHasType(GLUD_Translucent, &packet));
    glModelPacket bare;
    glUserDetach(GLUD_Light, &bare); // no table: nothing happens
    EXPECT_EQ(nullptr, bare.userData);

    // A block of no known kind, or none at all, is not stored.
    GLUserBlock* bad = glUserAlloc(GLUD_Light, 0, false);
    // The kind picks the slot in block[], so an unknown one must be refused before it is used as
    // an index. The refusal also comes before a table is made: bare.userData is still null
    // afterwards.
    bad->kind = 40;
    glUserAttach(bad, &bare, false);
    glUserAttach(nullptr, &bare, false);
    EXPECT_EQ(nullptr, bare.userData);
}

TEST_F(glModelTest, ResourceBlocksComeFromTheResourceHeap)
{
    const u32 before = glxGetResourceUsed();
    glModelPacket packet;
    glUserAttach(glUserAlloc(GLUD_NoFog, 0, true), &packet, true);
    // The growth must exceed the table's size because both the block and the table are asked for
    // from the resource heap, through separate flags on the two calls.
    EXPECT_GT(glxGetResourceUsed(), before + static_cast<u32>(sizeof(GLUserDataTable)));
    EXPECT_TRUE(glUserHasType(GLUD_NoFog, &packet));
}

TEST_F(glModelTest, ModelCopiesShareVerticesButNotDescriptors)
{
    f32 vertices[6] = {};
    u8 colours[8] = {};
    // The second packet's positions start 3 floats, or 12 bytes, into the array, and its colours 4
    // bytes in. The packets thus have different addresses, and a copy that reused the first
    // packet's descriptors for both would fail the loop below.
    glModelStream streams[2][3] = {
        {{vertices, GLStream_Position, 12}, {colours, GLStream_Colour, 4}, {colours, GLStream_Diffuse, 4}},
        {{vertices + 3, GLStream_Position, 12}, {colours + 4, GLStream_Colour, 4}, {colours, GLStream_Diffuse, 4}}};
    glModelPacket packets[2];
    for (int i = 0; i < 2; ++i) {
        packets[i].numStreams = 3;
        packets[i].streams = streams[i];
        packets[i].materialset = static_cast<u32>(i);
    }
    // Only the second packet gets a table, which leaves the first to cover the null case in the
    // copy made with user data.
    glUserAttach(glUserAlloc(GLUD_CoPlanar, 0, false), &packets[1], false);
    glModel model;
    model.numPackets = 2;
    model.id = 77;
    model.packets = packets;

    glModel* copy = glModelDup(&model, false);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(77u, copy->id);
    EXPECT_NE(packets, copy->packets);
    for (int i = 0; i < 2; ++i) {
        // The descriptor array is new but the addresses in it are the source's. Repointing a
        // stream in the copy leaves the source alone, while writing vertex data through either is
        // seen by both.
        EXPECT_NE(streams[i], copy->packets[i].streams) << i;
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(streams[i][s].address, copy->packets[i].streams[s].address) << i << s;
    }
    // Without user data the copy shares the source's table: attaching to one shows on the other.
    EXPECT_EQ(packets[1].userData, copy->packets[1].userData);
    glUserAttach(glUserAlloc(GLUD_NoFog, 0, false), &copy->packets[1], false);
    EXPECT_TRUE(glUserHasType(GLUD_NoFog, &packets[1]));

    // With user data it has its own table holding the same blocks; a packet without one keeps none.
    glModel* own = glModelDup(&model, true);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(nullptr, own->packets[0].userData);
    EXPECT_NE(packets[1].userData, own->packets[1].userData);
    EXPECT_EQ(glUserGet(GLUD_CoPlanar, &packets[1]), glUserGet(GLUD_CoPlanar, &own->packets[1]));
    // Detaching empties the slot in the copy's table only. The block itself is still referenced by
    // the source's table, so it must outlive both.
    glUserDetach(GLUD_CoPlanar, &own->packets[1]);
    EXPECT_TRUE(glUserHasType(GLUD_CoPlanar, &packets[1]));
}

TEST_F(glModelTest, CopiesWithoutStreamsGoWhereTheyAreAsked)
{
    glModelStream stream = {nullptr, GLStream_Position, 12};
    glModelPacket packet;
    packet.numStreams = 1;
    packet.streams = &stream;
    glUserAttach(glUserAlloc(GLUD_NoFog, 0, false), &packet, false);
    glModel models[2];
    // Both models point at the same packet, so one source pointer serves to check both copies.
    for (glModel& m : models) {
        m.numPackets = 1;
        m.packets = &packet;
    }
    const u32 before = glxGetResourceUsed();
    // With both flags set the copies get user-data tables of their own and their memory comes from
    // the resource heap; the stream pointer is still the source's.
    glModel* copies = glModelDupArrayNoStreams(models, 2, true, true);
    ASSERT_NE(nullptr, copies);
    EXPECT_GT(glxGetResourceUsed(), before);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(&stream, copies[i].packets[0].streams) << i;
        EXPECT_NE(packet.userData, copies[i].packets[0].userData) << i;
        // The heap's growth alone could come from the models or packets, so the table's own
        // address is looked up as well.
        EXPECT_NE(GLX_NO_HANDLE, glxHandleFromAddress(copies[i].packets[0].userData)) << "resource memory";
    }
    // Zero models give null rather than an empty array, so a caller has to tell that apart from a
    // failed copy by its own count.
    EXPECT_EQ(nullptr, glModelDupArrayNoStreams(models, 0, false, false));

    glModelPacket* one = glModelPacketDup(&packet, false);
    ASSERT_NE(nullptr, one);
    EXPECT_EQ(packet.userData, one->userData);
    EXPECT_EQ(1u, one->numStreams);
}

TEST(gl_stream_stride, MatchesEachStreamKind)
{
    // Strides are bytes per vertex: three floats take 12 and four take 16. The table is indexed by
    // the enum value, so inserting a stream kind without a matching entry would shift every later
    // stride.
    const struct {
        eGLStream mStream;
        u8 mStride;
    } cases[] = {{GLStream_Position, 12}, {GLStream_Normal, 3},   {GLStream_Diffuse, 4},
                 {GLStream_BasisSxT, 12}, {GLStream_Indices, 1},  {GLStream_Weights, 16},
                 {GLStream_Position4, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(c.mStride, gl_stream_stride[c.mStream]) << c.mStream;
}
