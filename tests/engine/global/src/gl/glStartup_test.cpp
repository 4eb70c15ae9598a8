// The frame protocol: start-up through the back-end seam (and its failure without the global textures),
// discards, the per-frame view reset, the frame state and the screen's fixed 2-D space.
#include "engine/global/src/gl/glStartup.h"

#include "GlTestDisc.h"
#include "GraphicsFixture.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glRenderList.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "platform/vi/VI.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <string>
#include <vector>

using glStartupTest = GraphicsFixture;

// Only start-up's own results are checked here, so the order matters: a frame goes out first, then
// headless mode and the test disc are set up, and glStartup runs last.
TEST_F(glStartupTest, StartsHeadlessWithIdentityViewsAndAnEmptyFrame)
{
    // A whole frame is sent before start-up. As glSendFrame advances the frame count, the 0
    // expected after glStartup shows that start-up resets the counter.
    glBeginFrame();
    glEndFrame();
    glSendFrame();
    VISetHeadless(true);
    GlTestDisc disc;
    ASSERT_TRUE(glStartup());
    EXPECT_EQ(0u, glGetCurrentFrame());
    EXPECT_EQ(0u, gl_GetCurrentStateBundle().texconfig);
    EXPECT_EQ(0x000D0004u, glGetCurrentRasterState());
    EXPECT_EQ(GLFrame_MustBegin, glGetFrameState());
    EXPECT_EQ(640, glGetScreenWidth());
    EXPECT_EQ(448, glGetScreenHeight());
    zkMatrix4 m;
    ASSERT_TRUE(glGetMatrix(glGetIdentityMatrix(), m));
    // The 16 floats are a 4 by 4 matrix, so the diagonal lies at indices 0, 5, 10 and 15, the
    // multiples of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, m.e[i]) << i;
    for (int v = 0; v < GLV_Num; ++v) {
        const eGLView view = static_cast<eGLView>(v);
        EXPECT_TRUE(glViewGetEnable(view)) << v;
        EXPECT_EQ(GLVSort_Texture, glViewGetSortMode(view)) << v;
        EXPECT_EQ(glGetIdentityMatrix(), glViewGetViewMatrix(view)) << v;
        EXPECT_FALSE(glViewGetDepthClear(view)) << v;
        // A fatal assertion, because the next line calls through this pointer.
        ASSERT_NE(nullptr, gl_ViewGetRenderList(view)) << v;
        EXPECT_TRUE(gl_ViewGetRenderList(view)->IsEmpty()) << v;
    }
    EXPECT_EQ(0xFFFFFFFFu, glGetTargetTexture(0));
    EXPECT_TRUE(glGetTarget(GLTG_Main).bClearDepth);
    EXPECT_EQ(64, glGetClearColour().c[3]);
    // The 2-D space is 480 units high while the screen height above is 448, so the two heights
    // cannot stand in for each other.
    EXPECT_EQ(640.0f, glGetOrthographicWidth());
    EXPECT_EQ(480.0f, glGetOrthographicHeight());
}

TEST_F(glStartupTest, FailsWithoutUsableGlobalTextures)
{
    VISetHeadless(true);
    GlTestDisc disc;
    // `present` chooses between writing `bytes` as the texture file and removing it; `error` need
    // only occur somewhere in the captured output.
    struct Case {
        const char* what;
        bool present;
        std::vector<u8> bytes;
        const char* error;
    };
    // In the last case 32 bytes are present and byte 7 is 9. Read as a big-endian word, bytes 4 to
    // 7 give the 9 textures named in the message, more than the rest of the file can hold.
    const Case cases[] = {
        {"missing", false, {}, "Error: file 'global.glt' not found"},
        {"empty", true, {}, "Error: art/global.glt: too short for a texture bundle"},
        {"a directory past its end", true, {0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0,
                                            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "Error: art/global.glt: a directory of 9 textures"},
    };
    for (const Case& c : cases) {
        // One disc serves the whole loop, so every case has to set the file's state itself. The
        // first has to remove a file, since a fresh GlTestDisc already holds a usable one.
        if (c.present)
            disc.Write("art/global.glt", c.bytes);
        else
            disc.Remove("art/global.glt");
        zkCapturePrints prints;
        EXPECT_FALSE(glStartup()) << c.what;
        EXPECT_NE(std::string::npos, prints.Take().find(c.error)) << c.what;
    }
    // With the file back, start-up succeeds again.
    disc.Write("art/global.glt", GltWriter().Build());
    // Three failed starts came before this one in the same process, so a failure must leave
    // nothing behind that blocks a later start.
    EXPECT_TRUE(glStartup());
}

TEST_F(glStartupTest, DiscardKeepsTheLargestRequest)
{
    // The pairs rule out the other ways to combine requests: for 3 then 1, adding would give 4 and
    // keeping the latest would give 1, but 3 is wanted.
    const struct {
        s32 mFirst;
        s32 mSecond;
        s32 mWant;
    } cases[] = {{1, 1, 1}, {1, 3, 3}, {3, 1, 3}, {0, 0, 0}};
    for (const auto& c : cases) {
        // The count outlives a case, and sending a frame takes one off it. Without this drain the
        // 3 left by {3, 1} would still stand when {0, 0} expects 0.
        while (glGetDiscardCount() > 0)
            glSendFrame();
        glDiscardFrame(c.mFirst);
        glDiscardFrame(c.mSecond);
        EXPECT_EQ(c.mWant, glGetDiscardCount()) << c.mFirst << " then " << c.mSecond;
    }
}

TEST_F(glStartupTest, ADiscardedFrameStillClearsTheListsAndCounts)
{
    glModelPacket packet;
    glModel model;
    model.numPackets = 1;
    model.packets = &packet;
    glBeginFrame();
    EXPECT_EQ(GLFrame_InsideBegin, glGetFrameState());
    glViewAttachModel(GLV_Characters, &model);
    EXPECT_FALSE(gl_ViewGetRenderList(GLV_Characters)->IsEmpty());
    glEndFrame();
    EXPECT_EQ(GLFrame_OutsideBegin, glGetFrameState());
    glDiscardFrame(1);
    // Both values are read before the send, since the checks compare against them: one send must
    // change the parity and a second must bring it back.
    const s32 parity = glxGetFrameParity();
    const u32 frame = glGetCurrentFrame();
    glSendFrame();
    EXPECT_EQ(GLFrame_MustBegin, glGetFrameState());
    EXPECT_EQ(0, glGetDiscardCount());
    EXPECT_EQ(frame + 1, glGetCurrentFrame());
    EXPECT_TRUE(gl_ViewGetRenderList(GLV_Characters)->IsEmpty());
    EXPECT_NE(parity, glxGetFrameParity()); // frame memory flips whether the frame is sent or not
    // No begin or end comes before this send, yet the frame count and the parity still advance.
    glSendFrame();
    EXPECT_EQ(frame + 2, glGetCurrentFrame());
    EXPECT_EQ(parity, glxGetFrameParity());
}

TEST_F(glStartupTest, BeginFramePutsEveryViewBackOnTheIdentity)
{
    const u32 handle = glAllocMatrix();
    zkMatrix4 m;
    m.SetIdentity();
    m.m43 = 5.0f;
    glSetMatrix(handle, m);
    // One view gets a new view matrix and another a new projection matrix, so the reset is checked
    // for both kinds.
    glViewSetViewMatrix(GLV_Skybox, handle);
    glViewSetProjectionMatrix(GLV_Debug, handle);
    glViewGetViewMatrix(GLV_Skybox, m);
    EXPECT_EQ(5.0f, m.m43);
    glSendFrame();
    glBeginFrame();
    EXPECT_EQ(glGetIdentityMatrix(), glViewGetViewMatrix(GLV_Skybox));
    EXPECT_EQ(glGetIdentityMatrix(), glViewGetProjectionMatrix(GLV_Debug));
    // `m` still holds 5 from the earlier read, so a 0 here must have come from the matrix the view
    // now refers to.
    glViewGetViewMatrix(GLV_Skybox, m);
    EXPECT_EQ(0.0f, m.m43);
}

TEST(glHash, IsTheEngineStringHash)
{
    // A program's handle equals the hash of its name, so code may compute either and compare them.
    EXPECT_EQ(glGetProgram("3d crowd lit"), glHash("3d crowd lit"));
    EXPECT_TRUE(glHasQuads());
}
