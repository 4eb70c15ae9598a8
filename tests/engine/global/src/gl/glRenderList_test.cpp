// Render lists: change flags of a walk, the five sort orders, batch starts, the game's packet hooks, packet
// modifiers on texture-sorted views and the render buffer's gate.
#include "engine/global/src/gl/glRenderList.h"

#include "GraphicsFixture.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glRenderBuffer.h"

#include <vector>

namespace {

// One call made by a walk. The packet is null for a batch start, which only announces that packets
// follow.
struct Call {
    eGLView view;
    u32 flags;
    const glModelPacket* packet;
};
// The walk's callback takes no context argument, so Record has to log into a variable at file
// scope. Both SetUp and Walk empty it.
std::vector<Call> s_calls;

void Record(eGLView view, u32 flags, const glModelPacket* packet)
{
    s_calls.push_back({view, flags, packet});
}

class GLRenderListTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        s_calls.clear();
        // The packets start from the default bundle set up by the base class, so a test that
        // alters one field knows that field is the only difference.
        for (glModelPacket& p : mPackets)
            p.state = gl_GetCurrentStateBundle();
    }
    void TearDown() override
    {
        // The render buffer is a global object; a gate left closed here would drop packets in
        // later tests.
        glRenderBuffer.m_bEnabled = glRenderBuffer.m_bExclusive = glRenderBuffer.m_bSending = false;
        GraphicsFixture::TearDown();
    }
    // Attaches each packet through a model of its own. The model is a local that is gone before
    // the walk, so the list may keep the packet's address but not the model's.
    void Attach(eGLView view, std::initializer_list<int> which, u32 slot = 0)
    {
        for (int i : which) {
            glModel one;
            one.numPackets = 1;
            one.packets = &mPackets[i];
            glViewAttachModel(view, slot, &one);
        }
    }
    // Returns the packets in walk order and leaves the full log, batch starts included, in
    // s_calls. Flag checks therefore index s_calls, where the first packet of a batch comes after
    // its start.
    std::vector<const glModelPacket*> Walk(eGLView view)
    {
        s_calls.clear();
        gl_ViewIterate(view, Record);
        std::vector<const glModelPacket*> packets;
        for (const Call& c : s_calls)
            if (c.packet != nullptr)
                packets.push_back(c.packet);
        return packets;
    }
    u32 BatchStarts() const
    {
        u32 n = 0;
        for (const Call& c : s_calls)
            n += c.flags == glv_BatchStart && c.packet == nullptr ? 1u : 0u;
        return n;
    }
    // A frame matrix translating to (0, 0, z).
    static u32 MatrixAt(f32 z)
    {
        zkMatrix4 m;
        m.SetIdentity();
        m.m43 = z;
        const u32 handle = glAllocMatrix();
        glSetMatrix(handle, m);
        return handle;
    }

    glModelPacket mPackets[4];
};

} // namespace

TEST_F(GLRenderListTest, TheFirstPacketReportsEveryChangeAndLaterOnesOnlyTheirOwn)
{
    f32 a[3] = {}, b[3] = {};
    glModelStream streamsA[1] = {{a, GLStream_Position, 12}};
    glModelStream streamsB[1] = {{b, GLStream_Position, 12}};
    // Unsorted, the walk keeps the attachment order: call 0 is the batch start and packet i is
    // call i + 1.
    glViewSetSortMode(GLV_UnsortedOrtho, GLVSort_None);
    mPackets[0].numStreams = mPackets[1].numStreams = mPackets[2].numStreams = mPackets[3].numStreams = 1;
    mPackets[0].streams = mPackets[1].streams = mPackets[3].streams = streamsA;
    mPackets[2].streams = streamsB;
    mPackets[1].materialset = 5;
    mPackets[3].materialset = 5;
    glUserAttach(glUserAlloc(GLUD_NoFog, 0, false), &mPackets[3], false);
    Attach(GLV_UnsortedOrtho, {0, 1, 2, 3});
    Walk(GLV_UnsortedOrtho);
    ASSERT_EQ(5u, s_calls.size());
    EXPECT_EQ(glv_BatchStart, s_calls[0].flags);
    // The walk's memory starts at 0xFFFFFFFF: every field that differs is reported (not the program, which is
    // none here), user data included although the packet has none.
    EXPECT_EQ(glv_Packet | glv_TextureChanged | glv_RasterChanged | glv_TextureStateChanged |
                  glv_MatrixChanged | glv_StreamsChanged | glv_TexConfigChanged | glv_UserDataChanged |
                  glv_UserStateKeyChanged | glv_MaterialChanged,
              s_calls[1].flags);
    EXPECT_EQ(glv_Packet | glv_MaterialChanged, s_calls[2].flags);
    EXPECT_EQ(glv_Packet | glv_StreamsChanged | glv_MaterialChanged, s_calls[3].flags); // other address
    // Each packet is compared with the one just before it, not with all seen so far: going back to
    // the first streams counts as a change again.
    EXPECT_EQ(glv_Packet | glv_StreamsChanged | glv_UserDataChanged | glv_MaterialChanged, s_calls[4].flags);
}

TEST_F(GLRenderListTest, StateChangesSetTheirFlags)
{
    glViewSetSortMode(GLV_UnsortedOrtho, GLVSort_None);
    mPackets[1].state.program = glGetProgram("3d unlit");
    mPackets[2].state = mPackets[1].state;
    // The texture is written straight into the state, without glSetCurrentTexture, so texconfig
    // stays as it was and only the texture flag is expected for this packet.
    mPackets[2].state.texture[GLTT_Shadow] = 4;
    mPackets[3].state = mPackets[2].state;
    mPackets[3].state.raster ^= 1;
    mPackets[3].state.matrix = glAllocMatrix();
    mPackets[3].state.userStateKey = 8;
    Attach(GLV_UnsortedOrtho, {0, 1, 2, 3});
    Walk(GLV_UnsortedOrtho);
    ASSERT_EQ(5u, s_calls.size());
    // Only the program differs from the packet before, yet the texture and texconfig flags come
    // with it: a new program makes the receiver set its textures again.
    EXPECT_EQ(glv_Packet | glv_ProgramChanged | glv_TextureChanged | glv_TexConfigChanged, s_calls[2].flags);
    EXPECT_EQ(glv_Packet | glv_TextureChanged, s_calls[3].flags);
    EXPECT_EQ(glv_Packet | glv_RasterChanged | glv_MatrixChanged | glv_UserStateKeyChanged, s_calls[4].flags);
}

TEST_F(GLRenderListTest, TextureSlotsAreWalkedInOrderAndRepeatsAreSentTwice)
{
    // Both go into slot 0, and the lower program is walked first although it was attached second.
    mPackets[0].state.program = 2;
    mPackets[1].state.program = 1;
    Attach(GLV_Skybox, {0, 1});
    Attach(GLV_Skybox, {2}, 3);
    Attach(GLV_Skybox, {2}, 3);
    Attach(GLV_Skybox, {3}, 9); // the default hook clamps the slot to 6
    const std::vector<const glModelPacket*> want = {&mPackets[1], &mPackets[0], &mPackets[2], &mPackets[2],
                                                    &mPackets[3]};
    EXPECT_EQ(want, Walk(GLV_Skybox));
    EXPECT_EQ(3u, BatchStarts()); // slots 0, 3 and 6
    ASSERT_EQ(8u, s_calls.size());
    // The repeat is not compared with its first sending, which would leave it no change flags; it
    // gets the same flags once more.
    EXPECT_EQ(s_calls[4].flags, s_calls[5].flags); // the twice-attached packet, both calls alike

    // An empty list makes no call at all.
    gl_ViewReset();
    EXPECT_TRUE(Walk(GLV_Skybox).empty());
    EXPECT_TRUE(s_calls.empty());
}

TEST_F(GLRenderListTest, InsertionOrdersForwardAndBackward)
{
    const struct {
        eGLViewSort mSort;
        std::vector<const glModelPacket*> mWant;
    } cases[] = {
        {GLVSort_None, {&mPackets[0], &mPackets[1], &mPackets[2]}},
        {GLVSort_Reverse, {&mPackets[2], &mPackets[1], &mPackets[0]}},
    };
    for (const auto& c : cases) {
        gl_ViewReset();
        glViewSetSortMode(GLV_FrontEnd, c.mSort);
        Attach(GLV_FrontEnd, {0, 1, 2});
        EXPECT_EQ(c.mWant, Walk(GLV_FrontEnd)) << c.mSort;
        EXPECT_EQ(1u, BatchStarts());
    }
}

TEST_F(GLRenderListTest, MatrixDepthSortsFarFirstAndTiesByLatestAttachment)
{
    glViewSetSortMode(GLV_Particles, GLVSort_TransformedMatrixDepth);
    const u32 near = MatrixAt(-1.0f);
    const u32 far = MatrixAt(-50.0f);
    // Packets 0 and 1 share a depth of 1, so only the attachment order separates them, and the
    // later one is walked first. Packet 2, at depth 50, comes before both.
    mPackets[0].state.matrix = near;
    mPackets[1].state.matrix = near;
    mPackets[2].state.matrix = far;
    mPackets[3].state.matrix = MatrixAt(3.0f); // behind the eye: its key reads as a large unsigned number
    Attach(GLV_Particles, {0, 1, 2, 3});
    const std::vector<const glModelPacket*> want = {&mPackets[3], &mPackets[2], &mPackets[1], &mPackets[0]};
    EXPECT_EQ(want, Walk(GLV_Particles));
    EXPECT_EQ(4u, gl_ViewGetRenderList(GLV_Particles)->uDepthInsertNumber);
}

TEST_F(GLRenderListTest, VertexDepthSaturatesAndFallsBackToAddressOrder)
{
    glViewSetSortMode(GLV_CameraSpace, GLVSort_TransformedDepth);
    // The depths are 0.25, 3, 2 and 0.5. Scaled by 2^31, 0.25 gives 0x20000000 and 0.5 gives
    // 0x40000000, while 2 and 3 no longer fit and share the cap. Larger keys are walked first.
    const zkVector3 points[4] = {{{{0, 0, -0.25f}}}, {{{0, 0, -3.0f}}}, {{{0, 0, -2.0f}}}, {{{0, 0, -0.5f}}}};
    glModelStream streams[4];
    for (int i = 0; i < 4; ++i) {
        streams[i] = {const_cast<zkVector3*>(&points[i]), GLStream_Position, 12};
        mPackets[i].numStreams = 1;
        mPackets[i].streams = &streams[i];
    }
    Attach(GLV_CameraSpace, {3, 2, 1, 0});
    // Depths of 1 and more all saturate at 0x7FFFFFFF: those two come first, in either order.
    const std::vector<const glModelPacket*> got = Walk(GLV_CameraSpace);
    ASSERT_EQ(4u, got.size());
    EXPECT_TRUE((got[0] == &mPackets[1] && got[1] == &mPackets[2]) ||
                (got[0] == &mPackets[2] && got[1] == &mPackets[1]));
    EXPECT_EQ(&mPackets[3], got[2]);
    EXPECT_EQ(&mPackets[0], got[3]);
    EXPECT_EQ(0x7FFFFFFFu, gl_DepthSortKey(-2.0f, 2147483648.0));
    // A point behind the eye scales to a negative number, held at the lowest signed value. Read as
    // unsigned, that is above 0x7FFFFFFF, so such a packet sorts ahead of those in front of the
    // eye.
    EXPECT_EQ(0x80000000u, gl_DepthSortKey(2.0f, 2147483648.0));
    EXPECT_EQ(0x40000000u, gl_DepthSortKey(-0.5f, 2147483648.0));
}

TEST_F(GLRenderListTest, ModifiersAndHooksSeeTexturePacketsOnly)
{
    // The hooks are lambdas without captures, so what they record must be static; it is emptied
    // first because it outlives one run of the test.
    static std::vector<u32> hookSlots;
    hookSlots.clear();
    // The first hook serves texture-sorted views and has to attach the packet itself, in a slot it
    // chooses. The second serves the other views and returns the packet to list instead, here the
    // next one in the array.
    glplatSetPacketHooks(
        [](eGLView view, u32 slot, const glModelPacket* packet) {
            hookSlots.push_back(slot);
            gl_ViewAttachPacket(view, slot + 1, packet);
        },
        [](eGLView, const glModelPacket* packet) -> const glModelPacket* { return packet + 1; });
    // The packets have no diffuse texture, so a mapping from 0xFFFFFFFF matches them and yields a
    // copy with texture 42.
    gl_ModifyAddMapping(GLMod_DiffuseTex, 0xFFFFFFFFu, 42);
    Attach(GLV_Characters, {0}, 2);
    const std::vector<const glModelPacket*> got = Walk(GLV_Characters);
    ASSERT_EQ(1u, got.size());
    EXPECT_NE(&mPackets[0], got[0]); // the modified copy took its place
    EXPECT_EQ(42u, got[0]->state.texture[GLTT_Diffuse]);
    EXPECT_EQ(std::vector<u32>{2}, hookSlots);

    glViewSetSortMode(GLV_UnsortedPerspective, GLVSort_None);
    Attach(GLV_UnsortedPerspective, {0});
    // Packet 1 has no diffuse texture either, but it is listed itself and not as a copy: the
    // mapping is not applied in a view that is not sorted by texture. The first hook was not
    // called again.
    EXPECT_EQ(std::vector<const glModelPacket*>{&mPackets[1]}, Walk(GLV_UnsortedPerspective));
    EXPECT_EQ(1u, hookSlots.size());
}

TEST_F(GLRenderListTest, TheRenderBufferGatesOnlyTheSceneViews)
{
    // Enabled and exclusive but not sending, the buffer keeps scene packets out of the lists,
    // while the debug view still takes them.
    glRenderBuffer.m_bEnabled = glRenderBuffer.m_bExclusive = true;
    Attach(GLV_Debug, {0});
    Attach(GLV_ScreenGrab, {0});
    // This attach goes round the model call and is stopped as well, so the gate also covers
    // packets attached directly.
    gl_ViewAttachPacket(GLV_Skybox, 0, &mPackets[1]);
    EXPECT_EQ(1u, Walk(GLV_Debug).size());
    EXPECT_TRUE(gl_ViewGetRenderList(GLV_ScreenGrab)->IsEmpty());
    EXPECT_TRUE(gl_ViewGetRenderList(GLV_Skybox)->IsEmpty());
    glRenderBuffer.m_bSending = true;
    Attach(GLV_ScreenGrab, {0});
    EXPECT_FALSE(gl_ViewGetRenderList(GLV_ScreenGrab)->IsEmpty());
}

TEST_F(GLRenderListTest, CompactedListsKeepWorking)
{
    // The second round fills the list again after compacting, which shows that it can still grow
    // and be walked once its memory has been given up.
    for (int round = 0; round < 2; ++round) {
        // Four packets over seven slots repeat after 28 attachments, so the last 12 are
        // duplicates; all 40 must still be walked.
        for (int i = 0; i < 40; ++i)
            Attach(GLV_Shadowed, {i % 4}, static_cast<u32>(i % 7));
        EXPECT_EQ(40u, Walk(GLV_Shadowed).size());
        glViewCompact();
        EXPECT_TRUE(gl_ViewGetRenderList(GLV_Shadowed)->IsEmpty());
    }
}

TEST_F(GLRenderListTest, WalksCallTheViewCallbacksAround)
{
    static std::vector<int> order;
    order.clear();
    glViewSetPreCallback(GLV_Debug, [](eGLView, bool before) { order.push_back(before ? 1 : -1); });
    glViewSetPostCallback(GLV_Debug, [](eGLView, bool before) { order.push_back(before ? 2 : -2); });
    gl_ViewIterate(GLV_Debug, [](eGLView, u32, const glModelPacket*) { order.push_back(0); });
    // The view is empty, so no 0 is logged, yet both callbacks run: the first with true ahead of
    // the walk, the second with false after it.
    EXPECT_EQ((std::vector<int>{1, -2}), order);
    // The callbacks belong to the view and not to this test, so they are removed to keep later
    // walks of it from calling them.
    glViewSetPreCallback(GLV_Debug, nullptr);
    glViewSetPostCallback(GLV_Debug, nullptr);
}

#ifndef NDEBUG
// The check that stops the program exists only in debug builds; with NDEBUG defined there would be
// no death to expect.
TEST_F(GLRenderListTest, AttachingDuringAWalkOfTheSameViewIsACallerBug)
{
    Attach(GLV_Debug, {0});
    EXPECT_DEATH(gl_ViewIterate(GLV_Debug,
                                [](eGLView view, u32, const glModelPacket* packet) {
                                    // The batch start comes first and has no packet, so the attach
                                    // waits for the call that carries one.
                                    if (packet != nullptr)
                                        gl_ViewAttachPacket(view, 0, packet);
                                }),
                 "being walked");
}
#endif
