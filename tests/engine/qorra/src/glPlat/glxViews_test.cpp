// The view loop: which views are sent, their fog, the depth clears and grabs between them; and the render
// targets' copies.
#include "SendTestData.h"

#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/qorra/src/glPlat/glxTarget.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Runs the view loop and the render-target copies against a host that logs GX calls as text, then
// checks that text. A test attaches packets or sets constants, calls glx_SendViews or one of the
// grabs, and reads the log through Called, Calls or Drawn. The log accumulates, so a run that must
// be measured alone needs gxHostClearLog directly before it. The fixture makes the targets once
// per test, because the grabs look their textures up by name. Both test suites here share that
// fixture through an alias.
constexpr u32 kCopyR8 = GX_CTF_R8;
// The largest vertex count Fill asks for is 3 + (GLV_Num - 1) = GLV_Num + 2, so this covers the
// index buffer of the last view with one entry to spare.
u16 sZeros[GLV_Num + 3] = {};

class glx_SendViews_Test : public SendFixture {
protected:
    void SetUp() override
    {
        SendFixture::SetUp();
        ASSERT_TRUE(glxInitTargets());
        for (int v = 0; v < GLV_Num; ++v)
            glViewSetSortMode(static_cast<eGLView>(v), GLVSort_None);
        // Comes last so that GX calls made while setting up do not show in a test's log.
        gxHostClearLog();
    }

    // A packet in the view whose vertex count names the view (3 + view).
    void Fill(eGLView view)
    {
        // The offset of 3 keeps the count usable as a primitive even for view 0, and Drawn
        // subtracts it again: view 5 is sent with 8 vertices.
        mPackets.push_back(std::make_unique<TestPacket>(glHash("3d unlit"), u8{0x00}, static_cast<u16>(3 + view)));
        mPackets.back()->packet.indexBuffer = sZeros; // every vertex number 0: the arrays hold four vertices
        // The view receives a raw pointer. Holding packets by unique_ptr keeps this address valid
        // when a later Fill makes the vector grow.
        glViewAttachPacket(view, &mPackets.back()->packet);
    }

    // The views drawn, in order, with the fog type in force at their first draw.
    static std::map<int, u32> Drawn()
    {
        std::map<int, u32> out;
        // A draw logged before the first GXSetFog counts as unfogged, so clearing the log also
        // resets what Drawn assumes.
        u32 fog = GX_FOG_NONE;
        for (const std::string& line : gxHostGetLog()) {
            u32 a = 0, b = 0, n = 0;
            // sscanf returns the number of fields it converted, so a line of another call fails
            // the comparison and is passed over. The third GXBegin number gives the view: 8 means
            // view 5. The map's emplace ignores a key it already holds, which is why a second draw
            // of a view cannot replace the fog of its first.
            if (std::sscanf(line.c_str(), "GXSetFog(%u,", &a) == 1)
                fog = a;
            else if (std::sscanf(line.c_str(), "GXBegin(0x%X, %u, %u)", &a, &b, &n) == 3)
                out.emplace(static_cast<int>(n) - 3, fog);
        }
        return out;
    }

    // Owns the packets for the whole test, while the views hold pointers into them.
    std::vector<std::unique_ptr<TestPacket>> mPackets;
};

} // namespace

TEST_F(glx_SendViews_Test, SkipsViewsAndFogsOnlyTheWorldViews)
{
    // The two views left out have nothing to draw and are therefore expected among the skipped
    // ones below.
    for (int v = 0; v < GLV_Num; ++v)
        if (v != GLV_Warble && v != GLV_Shadow1)
            Fill(static_cast<eGLView>(v));
    glViewSetViewMatrix(GLV_Particles, GL_INVALID_MATRIX); // the shell hides views this way
    glViewSetEnable(GLV_Stage, false);
    // Fill is not repeated for the second preset: packets stay attached after a send, so the same
    // views are expected again.
    for (int preset : {0, 1}) {
        glx_SetFog(preset);
        gxHostClearLog();
        glx_SendViews();
        const std::map<int, u32> drawn = Drawn();
        for (int v = 0; v < GLV_Num; ++v) {
            // Four of these are explained by the set-up above: two have no packet, one has an
            // invalid view matrix and one is disabled. GLV_ShadowBlend0, GLV_WarbleBlend and
            // GLV_ShadowBlend1 do hold packets and must still not be drawn.
            const bool skipped = v == GLV_ShadowBlend0 || v == GLV_Warble || v == GLV_WarbleBlend ||
                                 v == GLV_Shadow1 || v == GLV_ShadowBlend1 || v == GLV_Particles || v == GLV_Stage;
            // An assertion that ends the test, because drawn.at(v) below would throw for a missing
            // view.
            ASSERT_EQ(!skipped, drawn.count(v) == 1) << "view " << v;
            if (skipped)
                continue;
            // The skybox is the one view whose fog depends on the preset: fogged with 0, clear
            // with 1.
            const bool world = v == GLV_Shadowed || v == GLV_WorldShadowed || v == GLV_Unshadowed ||
                               v == GLV_Characters || (v == GLV_Skybox && preset == 0);
            const u32 type = preset == 0 ? GX_FOG_LIN : GX_FOG_REVEXP2;
            EXPECT_EQ(world ? type : GX_FOG_NONE, drawn.at(v)) << "view " << v << " preset " << preset;
        }
    }
}

TEST_F(glx_SendViews_Test, ClearsDepthOnlyWhereAViewAsksAndStillGrabsAnEmptyShadowTexture)
{
    // The shadow texture's grab and a view's depth clear both issue this copy, so counting it
    // counts the clears.
    const std::string clearCopy = Fmt("GXSetTexCopyDst(320, 224, 0x%X, 1)", kCopyR8);
    // Nothing attached: only the shadow texture's grab runs (which clears the frame buffer).
    glx_SendViews();
    EXPECT_EQ(1u, Calls(clearCopy).size());
    // 0xFFFFFF is the largest 24-bit depth, the far end of the range.
    EXPECT_TRUE(Called(Fmt("GXSetCopyClear(%u, %u, %u, %u, 0xFFFFFF)", glGetClearColour().c[0],
                           glGetClearColour().c[1], glGetClearColour().c[2], glGetClearColour().c[3])));

    // Two views have packets but one asks for a depth clear, so an extra copy per drawn view would
    // show up as a wrong count.
    Fill(GLV_Characters);
    Fill(GLV_Debug);
    for (bool flag : {false, true}) {
        glViewSetDepthClear(GLV_Characters, flag);
        gxHostClearLog();
        glx_SendViews();
        // One copy belongs to the shadow texture's grab, and the flag adds the second.
        EXPECT_EQ(flag ? 2u : 1u, Calls(clearCopy).size()) << flag;
        // The depth clear keeps colour and alpha.
        EXPECT_EQ(flag, Called("GXSetColorUpdate(0)")) << flag;
    }
}

TEST_F(glx_SendViews_Test, ABltFilterGrabsTheScreenIntoTheGrabTexture)
{
    // No packet is attached to this view, so the copy must come from the filter alone.
    glViewSetFilter(GLV_ScreenGrab, GLFilter_Blt);
    glx_SendViews();
    const PlatTexture* grab = glx_GetTex(glGetTexture("target/grab_texture"), false, false);
    ASSERT_NE(nullptr, grab);
    EXPECT_TRUE(Called("GXSetTexCopySrc(0, 0, 640, 448)"));
    EXPECT_TRUE(Called(Fmt("GXSetTexCopyDst(320, 224, 0x%X, 1)", GX_TF_RGB565)));
    // The final 1 is GXCopyTex's clear flag. The destination has to be the memory of the texture
    // found by name, not a buffer of its own.
    EXPECT_TRUE(Called(Fmt("GXCopyTex(%p, 1)", static_cast<const void*>(grab->m_SwizzledData))));
}

using glxTarget_Test = glx_SendViews_Test;

TEST_F(glxTarget_Test, TheTargetsAreMadeAtStartUp)
{
    // The first and the last shadow cell stand for the ten, 00 to 09.
    const struct {
        const char* name;
        u16 size;
        eGXTextureFormat format;
    } targets[] = {{"target/grab_texture", 320, GXTex_RGB565}, {"target/dof", 320, GXTex_RGB565},
                   {"target/pshadow00", 80, GXTex_A8},          {"target/pshadow09", 80, GXTex_A8}};
    for (const auto& t : targets) {
        const PlatTexture* tex = glx_GetTex(glGetTexture(t.name), false, false);
        ASSERT_NE(nullptr, tex) << t.name;
        EXPECT_EQ(t.size, tex->m_Width) << t.name;
        EXPECT_EQ(t.format, tex->m_Format) << t.name;
    }
    const PlatTexture* shadow = glx_GetTex(glGetTexture("target/pshadow05"), false, false);
    for (u32 i = 0; i < 80u * 80u; ++i)
        ASSERT_EQ(0, shadow->m_SwizzledData[i]) << i;
    // The number of shadow cells is read as a shader constant after this call, as a float in x.
    glxPostInitTargets();
    EXPECT_EQ(10.0f, glConstantGet("target/pshadow_num").x);
}

TEST_F(glxTarget_Test, TheBoxFilterHalvesOnlyAtTwoToOne)
{
    static u8 texels[64];
    struct Case {
        u16 w, h;
        int box;
    };
    // The last argument is 1 when the 640 by 448 source is twice the target on both axes, as with
    // 320 by 224. At equal size it is 0, and so it is for 320 by 448, where the width halves but
    // the height does not.
    for (const Case& c : {Case{320, 224, 1}, Case{640, 448, 0}, Case{320, 448, 0}}) {
        PlatTexture* t = glx_CreatePlatTexture();
        t->CreateWithMemory(c.w, c.h, GXTex_RGB565, 1, texels);
        t->Prepare();
        const std::string name = Fmt("grab%ux%u", c.w, c.h);
        // The grab finds its texture through the table, so it must be added first. A name built
        // from the size gives each case its own entry.
        glx_AddTex(glGetTexture(name.c_str()), t);
        gxHostClearLog();
        glPlatGrabFrameBufferToTexture(glGetTexture(name.c_str()), c.w, c.h, 0, 0, 640, 448);
        EXPECT_TRUE(Called(Fmt("GXSetTexCopyDst(%u, %u, 0x%X, %d)", c.w, c.h, GX_TF_RGB565, c.box))) << name;
    }
    // A texture the table lacks is not copied into.
    gxHostClearLog();
    glPlatGrabFrameBufferToTexture(glGetTexture("no/texture"), 320, 224, 0, 0, 640, 448);
    EXPECT_TRUE(Calls("GXCopyTex(").empty());
}

TEST_F(glxTarget_Test, FocusDistancesBelowAThousandthProjectAThousandth)
{
    zkMatrix4 perspective;
    glMatrixPerspective(perspective, 1.0f, 640.0f / 448.0f, 0.5f, 500.0f);
    f32 m[4][4];
    std::memcpy(m, perspective.e2, sizeof(m));
    // Projection and viewport go into GX and are read back below, so the expected value is
    // computed from the state GX itself reports.
    GXSetProjection(m, GX_PERSPECTIVE);
    GXSetViewport(0, 0, 640, 448, 0, 1);
    f32 pm[7];
    f32 vp[6];
    GXGetProjectionv(pm);
    GXGetViewportv(vp);
    const f32 identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    f32 x, y, z;
    // The identity matrix means the point is already in view space, where the camera looks down
    // negative z. A focus distance of 0.001 thus becomes z = -0.001.
    GXProject(0, 0, -0.001f, identity, pm, vp, &x, &y, &z);
    for (f32 d : {0.0f, -0.0005f, 0.001f}) {
        glx_DOFUpdate(d);
        const zkVector4 v = glConstantGet("dof/depth");
        // 16777215 is 2^24 - 1, which scales the projected depth to 24 bits; the constant holds it
        // negated. The comparison is exact, so zero, a negative distance and 0.001 itself must all
        // give the same result.
        EXPECT_EQ(-16777215.0f * z, v.x) << d;
        EXPECT_EQ(v.x, v.w) << d;
    }
    glx_DOFUpdate(10.0f);
    // Shows that a distance above the limit does change the constant.
    EXPECT_NE(-16777215.0f * z, glConstantGet("dof/depth").x);
}

TEST_F(glxTarget_Test, OnlyUpdatedShadowCellsAreCopiedAndTheScreenIsClearedAlways)
{
    struct Case {
        u32 shadow;
        f32 updated;
        std::string source;
    };
    // Cells are 160 by 148 and lie four to a row. Cell 3 is column 3, row 0, so its corner is
    // (480, 0); cell 9 is column 1, row 2, so (160, 296). A flag of 0.999 does not count as
    // updated.
    const Case cases[] = {{3, 1.0f, "GXSetTexCopySrc(480, 0, 160, 148)"},
                          {9, 1.0f, "GXSetTexCopySrc(160, 296, 160, 148)"},
                          {3, 0.999f, ""}};
    for (const Case& c : cases) {
        // Constants outlast a case, so all ten flags are written again and the previous case's
        // cell goes back to 0.
        for (u32 i = 0; i < 10; ++i)
            glConstantSet(Fmt("target/pshadow_updated%02u", i).c_str(),
                          zkVector4{{{i == c.shadow ? c.updated : 0.0f, 0, 0, 0}}});
        gxHostClearLog();
        glx_ShadowTextureGrab();
        const std::vector<std::string> sources = Calls("GXSetTexCopySrc(");
        // The whole-screen copy comes after the cell's, since clearing the screen first would lose
        // the shadow.
        const std::vector<std::string> expected =
            c.source.empty() ? std::vector<std::string>{"GXSetTexCopySrc(0, 0, 640, 448)"}
                             : std::vector<std::string>{c.source, "GXSetTexCopySrc(0, 0, 640, 448)"};
        EXPECT_EQ(expected, sources) << c.shadow << " " << c.updated;
        // The 160 by 148 cell is halved to 80 by 74.
        EXPECT_EQ(c.source.empty() ? 0u : 1u, Calls(Fmt("GXSetTexCopyDst(80, 74, 0x%X, 1)", GX_CTF_A8)).size());
        // One sync per cell, whether or not the cell was copied.
        EXPECT_EQ(10u, Calls("GXPixModeSync(").size());
        EXPECT_EQ(1u, Calls("GXCopyTex(").size() - (c.source.empty() ? 0u : 1u));
    }
}

TEST_F(glxTarget_Test, TheGrabsThisBackEndLacksReportOnceAndCopyNothing)
{
    testing::internal::CaptureStderr();
    for (int i = 0; i < 2; ++i) {
        glx_ColourGrab();
        glx_OffsetGrab();
        glx_ShadowGrab();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // Six calls give three lines, so the second round is silent.
    EXPECT_EQ(3, std::count(err.begin(), err.end(), '\n')) << err;
    EXPECT_TRUE(Calls("GXCopyTex(").empty());
}
