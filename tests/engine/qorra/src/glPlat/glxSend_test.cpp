// Packet submission: only the state the change bits name is switched; missing textures blink; the raster tables;
// immediate draws send each vertex number once per indexed attribute; the projection type; hardware-skinned
// packets are not drawn from a plain index array.
#include "SendTestData.h"

#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/dlDisplayList.h"
#include "engine/qorra/src/glPlat/glplatMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using glx_SendFrame_cb_Test = SendFixture;

// Searching backwards from position 0 leaves rfind a single place to look, so the result is 0
// exactly when the line begins with the prefix and npos otherwise.
bool StartsWith(const std::string& line, const char* prefix)
{
    return line.rfind(prefix, 0) == 0;
}

// Starts from the default word and replaces one field, so a case differs from the default state in
// that field alone.
u32 RasterWith(eGLState field, u32 value)
{
    u32 word = GL_DEFAULT_RASTER_STATE;
    glSetRasterState(word, field, value);
    return word;
}

} // namespace

// The two packets share program and streams and differ in the matrix handle. The log is cut after
// the first GXEnd(), and what remains must be no more than the second packet's matrix load and
// draw.
TEST_F(glx_SendFrame_cb_Test, AMatrixOnlyChangeSwitchesOnlyTheMatrices)
{
    const u32 unlit = glHash("3d unlit");
    TestPacket a(unlit, 0x00);
    TestPacket b(unlit, 0x00);
    b.packet.streams = a.streams; // the same vertex data
    b.packet.state.matrix = glAllocMatrix();
    zkMatrix4 m;
    m.SetIdentity();
    m.SetTranslation(zkVector3{{{1.0f, 2.0f, 3.0f}}});
    glSetMatrix(b.packet.state.matrix, m);
    glViewSetSortMode(GLV_Debug, GLVSort_None);
    glViewAttachPacket(GLV_Debug, &a.packet);
    glViewAttachPacket(GLV_Debug, &b.packet);
    SendView(GLV_Debug);

    const std::vector<std::string>& log = gxHostGetLog();
    const auto firstEnd = std::find(log.begin(), log.end(), "GXEnd()");
    // Has to be checked before firstEnd + 1 is formed, since stepping past end() is not allowed.
    ASSERT_NE(log.end(), firstEnd);
    std::vector<std::string> second(firstEnd + 1, log.end());
    ASSERT_FALSE(second.empty());
    // A list of permitted calls catches a needless switch of any kind: a GXSetCullMode here would
    // fail. GXSetCurrentMtx may appear but is not required.
    for (const std::string& line : second)
        EXPECT_TRUE(StartsWith(line, "GXLoadPosMtxImm(") || StartsWith(line, "GXSetCurrentMtx(") ||
                    StartsWith(line, "GXBegin(") || StartsWith(line, "GXPosition1x16(") || line == "GXEnd()")
            << line;
    // The loop above would also pass if the matrix had never been loaded, so at least one load is
    // demanded here.
    EXPECT_TRUE(std::any_of(second.begin(), second.end(),
                            [](const std::string& l) { return StartsWith(l, "GXLoadPosMtxImm("); }));
}

// Bit 2 of the frame number picks the texture: frame 3 is white, 4 to 7 are magenta, 8 is white
// again. Nine frames in a row cross a multiple of four twice, wherever the count starts.
TEST_F(glx_SendFrame_cb_Test, AMissingTextureBlinksWhiteAndMagentaEveryFourFrames)
{
    // Both textures keep zero texels, because the test compares texture pointers and not colours.
    u8 white[64] = {};
    u8 magenta[64] = {};
    const PlatTexture* whiteTex = MakeTestTexture("global/white", white);
    const PlatTexture* magentaTex = MakeTestTexture("global/magenta", magenta);
    TestPacket p(glHash("3d unlit"), GLTT_Diffuse_bit);
    p.packet.state.texture[GLTT_Diffuse] = glGetTexture("no/such/texture");
    for (u32 i = 0; i < 9; ++i) {
        // Read afresh on each pass, so the expected texture follows the counter and the test needs
        // no known starting frame.
        const u32 frame = glGetCurrentFrame();
        glx_SendReset();
        glx_SendFrame_cb(GLV_Debug, glv_BatchStart, nullptr);
        glx_SendFrame_cb(GLV_Debug, 0xFFEu, &p.packet);
        EXPECT_EQ((frame & 4u) != 0 ? magentaTex : whiteTex, glx_GetMapTexture(0)) << frame;
        glDiscardFrame(1);
        glSendFrame();
    }
    // A texture that is there is used as it is.
    u8 texels[64] = {};
    const PlatTexture* wall = MakeTestTexture("wall", texels);
    p.packet.state.texture[GLTT_Diffuse] = glGetTexture("wall");
    // No reset comes before this send: the texture change bit must be enough to replace the white
    // or magenta texture left by the last pass.
    glx_SendFrame_cb(GLV_Debug, glv_TextureChanged | glv_Packet, &p.packet);
    EXPECT_EQ(wall, glx_GetMapTexture(0));
}

TEST_F(glx_SendFrame_cb_Test, RasterStateGoesThroughTheTables)
{
    TestPacket p(glHash("3d unlit"), 0x00);
    struct Case {
        eGLState field;
        u32 value;
        std::string call;
    };
    // The two sides swap names on the way: GLC_Back becomes GX_CULL_FRONT and GLC_Front becomes
    // GX_CULL_BACK. GLD_None becomes GX_ALWAYS, a comparison that lets every pixel through.
    // Neighbouring cases expect different calls, so none asks for what the one before it has just
    // set.
    const Case cases[] = {
        {GLS_Culling, GLC_Back, Fmt("GXSetCullMode(%u)", GX_CULL_FRONT)},
        {GLS_Culling, GLC_Front, Fmt("GXSetCullMode(%u)", GX_CULL_BACK)},
        {GLS_Culling, GLC_All, Fmt("GXSetCullMode(%u)", GX_CULL_ALL)},
        {GLS_Culling, GLC_None, Fmt("GXSetCullMode(%u)", GX_CULL_NONE)},
        {GLS_DepthFunc, GLD_Less, Fmt("GXSetZMode(0, %u, 0)", GX_LESS)},
        {GLS_DepthFunc, GLD_None, Fmt("GXSetZMode(0, %u, 0)", GX_ALWAYS)},
        {GLS_AlphaBlend, GLB_Subtractive, Fmt("GXSetBlendMode(%u, %u, %u, %u)", GX_BM_SUBTRACT, GX_BL_DSTCLR,
                                              GX_BL_ZERO, GX_LO_CLEAR)},
        {GLS_AlphaBlend, GLB_Screen, Fmt("GXSetBlendMode(%u, %u, %u, %u)", GX_BM_BLEND, GX_BL_INVDSTCLR, GX_BL_ONE,
                                         GX_LO_CLEAR)},
    };
    for (const Case& c : cases) {
        // Without this, a call logged for an earlier case could satisfy the check.
        gxHostClearLog();
        p.packet.state.raster = RasterWith(c.field, c.value);
        glx_SwitchRaster(p.packet);
        EXPECT_TRUE(Called(c.call)) << c.call;
    }
    // An alpha test moves the depth test after texturing.
    u32 word = GL_DEFAULT_RASTER_STATE;
    // The reference goes through unscaled, and both halves of the compare are the same and joined
    // with AND, so the pair acts as one test: alpha 41 passes and 40 does not.
    glSetRasterState(word, GLS_AlphaTest, GLA_Greater);
    glSetRasterState(word, GLS_AlphaTestRef, 40);
    p.packet.state.raster = word;
    gxHostClearLog();
    glx_SwitchRaster(p.packet);
    EXPECT_TRUE(Called(Fmt("GXSetAlphaCompare(%u, 40, %u, %u, 40)", GX_GREATER, GX_AOP_AND, GX_GREATER)));
    // With depth tested before texturing, a pixel could write its depth and then be thrown away by
    // the alpha test, hiding whatever is drawn behind it later.
    EXPECT_TRUE(Called("GXSetZCompLoc(0)"));
}

TEST_F(glx_SendFrame_cb_Test, ColourWriteThreeWritesAlphaOnlyInTheShadowTextureView)
{
    TestPacket p(glHash("3d unlit"), 0x00);
    p.packet.state.raster = RasterWith(GLS_ColourWrite, GLCM_Both);
    for (eGLView view : {GLV_Shadowed, GLV_ShadowTexture, GLV_Debug}) {
        // glx_SwitchRaster is given only the packet, so the batch start is what tells the sender
        // which view it is in.
        glx_SendFrame_cb(view, glv_BatchStart, nullptr);
        gxSetAlphaUpdate(view != GLV_ShadowTexture); // the opposite, so the switch must change it
        gxHostClearLog();
        glx_SwitchRaster(p.packet);
        // Comparing the whole list demands exactly one call, with 1 for GLV_ShadowTexture and 0
        // for the other two views.
        EXPECT_EQ(std::vector<std::string>{Fmt("GXSetAlphaUpdate(%d)", view == GLV_ShadowTexture)},
                  Calls("GXSetAlphaUpdate("))
            << view;
    }
}

TEST_F(glx_SendFrame_cb_Test, ImmediateDrawsSendEachVertexNumberOncePerIndexedStream)
{
    TestPacket p(glHash("3d unlit"), 0x00);
    p.packet.numStreams = 2; // positions and colours
    glx_SendFrame_cb(GLV_Debug, glv_BatchStart, nullptr);
    glx_SendFrame_cb(GLV_Debug, 0xFFEu, &p.packet);
    const std::vector<std::string> indices = Calls("GXPosition1x16(");
    // Three vertices with two indexed streams give six numbers, each vertex number twice in a row.
    // The colour index goes through GXPosition1x16 as well, since that call simply writes a 16-bit
    // number to the graphics FIFO.
    const std::vector<std::string> expected = {"GXPosition1x16(0)", "GXPosition1x16(0)", "GXPosition1x16(1)",
                                               "GXPosition1x16(1)", "GXPosition1x16(2)", "GXPosition1x16(2)"};
    EXPECT_EQ(expected, indices);
    // The count given to GXBegin is the 3 vertices, not the six numbers sent.
    EXPECT_TRUE(Called(Fmt("GXBegin(0x%02X, 0, 3)", GX_TRIANGLES)));

    // With an index array the array's numbers are sent; a stream without an address is sent directly.
    u16 order[3] = {2, 0, 1};
    p.packet.indexBuffer = order;
    // Without an address the colour stream takes no index, which leaves one number per vertex.
    p.streams[1].address = nullptr;
    gxHostClearLog();
    glx_SendFrame_cb(GLV_Debug, glv_StreamsChanged | glv_Packet, &p.packet);
    EXPECT_EQ((std::vector<std::string>{"GXPosition1x16(2)", "GXPosition1x16(0)", "GXPosition1x16(1)"}),
              Calls("GXPosition1x16("));
    EXPECT_TRUE(Called(Fmt("GXSetVtxDesc(%u, %u)", GX_VA_CLR0, GX_DIRECT)));
}

TEST_F(glx_SendFrame_cb_Test, DisplayListsAreCalledWhenEveryStreamIsIndexed)
{
    TestPacket p(glHash("3d unlit"), 0x00);
    p.packet.numStreams = 2;
    u16 order[3] = {0, 1, 2};
    p.packet.indexBuffer = order;
    // The list is made while indexBuffer still points at the plain array. Afterwards the same
    // field carries the list, and the sender has to tell the two apart.
    void* list = dlMakeDisplayList(&p.packet, false);
    ASSERT_NE(nullptr, list);
    p.packet.indexBuffer = list;
    glx_SendFrame_cb(GLV_Debug, glv_BatchStart, nullptr);
    glx_SendFrame_cb(GLV_Debug, 0xFFEu, &p.packet);
    EXPECT_EQ(1u, Calls("GXCallDisplayList(").size());
    EXPECT_TRUE(Calls("GXBegin(").empty());
}

TEST_F(glx_SendFrame_cb_Test, HardwareSkinnedPacketsAreLeftOutOnlyOnTheIndexArrayPath)
{
    TestPacket p(glHash("3d unlit"), 0x00);
    p.packet.numStreams = 2;
    // This field set to 1 is what makes the sender treat the packet as hardware skinned.
    p.packet.state.raster = RasterWith(GLS_SolidOffset, 1);
    u16 order[3] = {0, 1, 2};
    p.packet.indexBuffer = order;
    void* list = dlMakeDisplayList(&p.packet, false);
    ASSERT_NE(nullptr, list);
    enum Drawn { kNothing, kImmediate, kList };
    struct Case {
        const char* what;
        void* indexBuffer;
        bool colourIndexed; // false: the colours are sent directly, one stream fewer is indexed
        Drawn drawn;
    };
    // A list is called only when every stream is indexed. With one stream direct the packet falls
    // to the index array path, where the flag leaves it out, so neither kind of draw may be
    // logged.
    const Case cases[] = {
        {"no index buffer", nullptr, true, kImmediate},
        {"a display list, every stream indexed", list, true, kList},
        {"a display list, one stream direct", list, false, kNothing},
        {"an index array", order, true, kNothing},
        {"an index array, one stream direct", order, false, kNothing},
    };
    for (const Case& c : cases) {
        p.packet.indexBuffer = c.indexBuffer;
        p.streams[1].address = c.colourIndexed ? static_cast<void*>(p.colours) : nullptr;
        glx_SendFrame_cb(GLV_Debug, glv_BatchStart, nullptr);
        // Cleared after the batch start, so that only the packet's own calls are judged.
        gxHostClearLog();
        glx_SendFrame_cb(GLV_Debug, 0xFFEu, &p.packet);
        EXPECT_EQ(c.drawn == kImmediate, !Calls("GXBegin(").empty()) << c.what;
        EXPECT_EQ(c.drawn == kList, !Calls("GXCallDisplayList(").empty()) << c.what;
    }
    // Without the flag the same packet is drawn from its index array.
    p.packet.state.raster = GL_DEFAULT_RASTER_STATE;
    p.packet.indexBuffer = order;
    p.streams[1].address = p.colours;
    gxHostClearLog();
    glx_SendFrame_cb(GLV_Debug, 0xFFEu, &p.packet);
    EXPECT_EQ(6u, Calls("GXPosition1x16(").size());
}

TEST_F(glx_SendFrame_cb_Test, TheProjectionTypeFollowsRowFourColumnThree)
{
    zkMatrix4 perspective;
    glplatMatrixPerspective(perspective, 1.0f, 640.0f / 448.0f, 0.5f, 500.0f);
    zkMatrix4 ortho;
    glplatMatrixOrthographic(ortho, 640.0f, 448.0f);
    zkMatrix4 almost = perspective;
    // A small step away from the perspective value is enough to make the matrix count as
    // orthographic, so the entry is compared without a tolerance.
    almost.e2[3][2] = -0.999f;
    struct Case {
        const zkMatrix4* m;
        u32 type;
    };
    const Case cases[] = {{&perspective, GX_PERSPECTIVE}, {&ortho, GX_ORTHOGRAPHIC}, {&almost, GX_ORTHOGRAPHIC}};
    for (const Case& c : cases) {
        const u32 handle = glAllocMatrix();
        glSetMatrix(handle, *c.m);
        glViewSetProjectionMatrix(GLV_Characters, handle);
        glx_SendReset();
        gxHostClearLog();
        // No packet is needed: the batch start alone loads the view's projection.
        glx_SendFrame_cb(GLV_Characters, glv_BatchStart, nullptr);
        const std::vector<std::string> calls = Calls("GXSetProjection(");
        ASSERT_EQ(1u, calls.size());
        const std::string tail = Fmt("], %u)", c.type);
        // Taking the smaller size keeps the start position from wrapping below zero when the line
        // is shorter than the tail; such a line is then compared whole.
        EXPECT_EQ(tail, calls[0].substr(calls[0].size() - std::min(calls[0].size(), tail.size()))) << calls[0];
    }
}

TEST_F(glx_SendFrame_cb_Test, LevelsBecomeConstantColoursOnlyWhenTheyChange)
{
    TestPacket p(glHash("3d unlit"), GLTT_Diffuse_bit);
    u64 word = GL_DEFAULT_TEXTURE_STATE;
    // Levels of 0 to 63 are stretched to 0 to 255, so 21 gives 21 * 255 / 63 = 85. Diffuse lands
    // in constant 0, shadow in 1 and gloss in 3; constant 2 is not set here and gets its 255 from
    // the default word.
    glSetTextureState(word, GLTS_DiffuseLevel, 63);
    glSetTextureState(word, GLTS_ShadowLevel, 0);
    glSetTextureState(word, GLTS_GlossLevel, 21);
    p.packet.state.texturestate = word;
    glx_SwitchTextureState(p.packet);
    EXPECT_TRUE(Called("GXSetTevKColor(0, 255, 255, 255, 255)"));
    EXPECT_TRUE(Called("GXSetTevKColor(1, 0, 0, 0, 0)"));
    EXPECT_TRUE(Called("GXSetTevKColor(2, 255, 255, 255, 255)"));
    EXPECT_TRUE(Called("GXSetTevKColor(3, 85, 85, 85, 85)"));
    gxHostClearLog();
    // The same word a second time must send nothing, so the sender has to remember the levels it
    // sent last.
    glx_SwitchTextureState(p.packet);
    EXPECT_TRUE(Calls("GXSetTevKColor(").empty());
}
