// Texture animations, vertex animations and material lists.
#include "engine/global/src/gl/glAnim.h"

#include "GraphicsFixture.h"
#include "engine/global/src/gl/glModel.h"

#include <vector>

namespace {

// Steps animations by hand and checks the frame, the time left over and the texture handle. Frame
// i gets handle 100 + i, so a handle shows which frame was chosen. Texture frames are reached in
// two ways: Update moves the stored frame, while GetTextureHandle works one out from a time passed
// in. Only the test that copies a model starts the graphics library; the others work on plain
// objects.
void Fill(GLTextureAnim& anim, int frames, f32 time, eGLTexAnimMode mode)
{
    anim.SetNumTextures(frames);
    for (int i = 0; i < frames; ++i)
        anim.SetTexture(i, {static_cast<u32>(100 + i), time});
    anim.m_ePlayMode = mode;
}

} // namespace

TEST(GLTextureAnim, AdvancesOneFrameAtMostAndDropsTheOvershoot)
{
    GLTextureAnim anim;
    Fill(anim, 3, 0.1f, GLAnimMode_Loop);
    // 0.25 seconds would cover two and a half frames, but the animation moves one frame and its
    // time goes back to 0 instead of keeping 0.15.
    anim.Update(0.25f);
    EXPECT_EQ(1, anim.m_nFrame);
    EXPECT_EQ(0.0f, anim.m_fTime);
    anim.Update(0.05f);
    EXPECT_EQ(1, anim.m_nFrame);
    anim.m_bPaused = true;
    anim.Update(1.0f);
    EXPECT_EQ(1, anim.m_nFrame);
}

TEST(GLTextureAnim, PlayModesVisitTheirFrames)
{
    // Ping-pong turns round without showing an end frame twice, so two frames simply alternate.
    // Hold stays on its last frame, and a single looping frame wraps to itself.
    const struct {
        int mFrames;
        eGLTexAnimMode mMode;
        std::vector<int> mWant; // frame after each expiry
    } cases[] = {
        {3, GLAnimMode_Loop, {1, 2, 0, 1}},
        {3, GLAnimMode_PingPong, {1, 2, 1, 0, 1, 2}},
        {2, GLAnimMode_PingPong, {1, 0, 1, 0}},
        {3, GLAnimMode_Hold, {1, 2, 2, 2}},
        {1, GLAnimMode_Loop, {0, 0}},
    };
    for (const auto& c : cases) {
        GLTextureAnim anim;
        Fill(anim, c.mFrames, 0.1f, c.mMode);
        std::vector<int> got;
        for (size_t i = 0; i < c.mWant.size(); ++i) {
            // An update exactly as long as the frame is enough to end it.
            anim.Update(0.1f);
            got.push_back(anim.m_nFrame);
        }
        EXPECT_EQ(c.mWant, got) << c.mMode << " of " << c.mFrames;
    }
    GLTextureAnim hold;
    Fill(hold, 2, 0.1f, GLAnimMode_Hold);
    hold.Update(0.1f);
    hold.Update(0.05f);
    EXPECT_FLOAT_EQ(0.05f, hold.m_fTime); // still counting on the last frame
}

TEST(GLTextureAnim, HandlesByTimeAndFrames)
{
    GLTextureAnim anim;
    Fill(anim, 3, 0.1f, GLAnimMode_Loop);
    // The loop lasts 0.3 seconds, so 0.35 wraps to 0.05 and gives frame 0 again.
    const struct {
        f32 mTime;
        u32 mWant;
    } loop[] = {{0.0f, 100}, {0.05f, 100}, {0.15f, 101}, {0.25f, 102}, {0.35f, 100}};
    for (const auto& c : loop)
        EXPECT_EQ(c.mWant, anim.GetTextureHandle(c.mTime)) << c.mTime;
    anim.m_ePlayMode = GLAnimMode_Hold;
    // A time past the end gives the last frame in hold mode, however late it is.
    EXPECT_EQ(102u, anim.GetTextureHandle(5.0f));

    GLTextureAnim still; // frames of no length never use the time up
    Fill(still, 2, 0.0f, GLAnimMode_Loop);
    // The search must still end when no frame takes any time off; it settles on the last frame,
    // handle 101.
    EXPECT_EQ(101u, still.GetTextureHandle(1.0f));

    Fill(anim, 4, 0.1f, GLAnimMode_Loop);
    // Frame numbers wrap at the frame count: 7 modulo 4 is 3.
    anim.SetFrame(7);
    EXPECT_EQ(3, anim.m_nFrame);
    // Index -1 stands for the current frame, here 3. Index 4 is one past the end and gives null.
    EXPECT_EQ(103u, anim.GetTexture(-1)->m_TexHandle);
    EXPECT_EQ(nullptr, anim.GetTexture(4));

    GLTextureAnim empty;
    empty.SetFrame(5); // no frames: nothing to divide by
    EXPECT_EQ(0, empty.m_nFrame);
    // With no frames the handle is all ones, and even the current frame's texture is null.
    EXPECT_EQ(0xFFFFFFFFu, empty.GetTextureHandle(0.0f));
    EXPECT_EQ(nullptr, empty.GetTexture(-1));
}

TEST(GLVertexAnim, HoldStopsOnTheLastFrameAndLoopStartsAgain)
{
    const struct {
        eGLVertAnimMode mMode;
        bool mbDone;
        f32 mFrame;
    } cases[] = {{GLVAnimMode_Hold, true, 9.0f}, {GLVAnimMode_Loop, false, 0.0f}};
    for (const auto& c : cases) {
        GLVertexAnim anim;
        anim.m_nNumFrames = 10;
        anim.m_eMode = c.mMode;
        // Half a second is 15 frames, past the end of 10. Hold clamps to frame 9 and is done; loop
        // restarts at 0 and does not carry the extra 5 frames over.
        anim.Update(0.5f);
        EXPECT_EQ(c.mbDone, anim.m_bDone) << c.mMode;
        EXPECT_EQ(c.mFrame, anim.m_fFrame) << c.mMode;
        anim.Update(0.1f);
        EXPECT_EQ(c.mbDone ? 9.0f : 3.0f, anim.m_fFrame) << c.mMode;
        anim.Reset();
        EXPECT_FALSE(anim.m_bDone);
    }
}

using GLVertexAnimModel = GraphicsFixture;

TEST_F(GLVertexAnimModel, FrameCopiesPointAtTheFramesVertices)
{
    // Three frames of 100 vertices lie end to end, so frame f starts at index 100 * f.
    std::vector<zkVector3> vertices(3 * 100);
    u8 colours[4] = {};
    // Position is put second so that the copy must find it by its id; the colour stream has to
    // keep its address.
    glModelStream streams[2] = {{colours, GLStream_Colour, 4}, {vertices.data(), GLStream_Position, 12}};
    glModelPacket packet;
    packet.numStreams = 2;
    packet.streams = streams;
    glModel model;
    model.numPackets = 1;
    model.packets = &packet;
    GLVertexAnim anim;
    anim.m_nNumFrames = 3;
    anim.m_nNumVertices = 100;
    anim.m_pVertices = vertices.data();
    anim.m_pModel = &model;
    anim.m_fFrame = 1.7f;

    // -1 takes the current frame, 1.7 cut down to 1, so index 100. Frame 7 is clamped to the last
    // one, 2, so index 200.
    const struct {
        s32 mFrame;
        size_t mIndex;
    } cases[] = {{2, 200}, {-1, 100}, {7, 200}, {0, 0}};
    for (const auto& c : cases) {
        glModel* copy = anim.GetModel(c.mFrame);
        ASSERT_NE(nullptr, copy) << c.mFrame;
        EXPECT_EQ(&vertices[c.mIndex], copy->packets[0].streams[1].address) << c.mFrame;
        EXPECT_EQ(colours, copy->packets[0].streams[0].address) << c.mFrame;
    }
    EXPECT_EQ(vertices.data(), streams[1].address); // the model itself is unchanged
    anim.m_pModel = nullptr;
    EXPECT_EQ(nullptr, anim.GetModel(0));
}

TEST(GLMaterialList, FindsTheFirstEntryOfAnId)
{
    const GLMaterialEntry entries[] = {{5, 0, 2}, {6, 2, 1}, {5, 3, 4}};
    GLMaterialList list;
    list.SetMaterials(3, entries);
    ASSERT_NE(nullptr, list.FindMaterial(5));
    EXPECT_EQ(0u, list.FindMaterial(5)->packetIndex);
    EXPECT_EQ(2u, list.FindMaterial(6)->packetIndex);
    EXPECT_EQ(nullptr, list.FindMaterial(7));
    // A count of zero empties the list even though the entry pointer is not null.
    list.SetMaterials(0, entries);
    EXPECT_EQ(nullptr, list.FindMaterial(5));
}
