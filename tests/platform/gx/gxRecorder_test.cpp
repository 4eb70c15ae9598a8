// The recorder back end: the exact log a short sequence of GX calls produces.
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Formats an address with %p so the expected lines can match the recorder's own pointer text.
// Addresses change from run to run, so lines that hold one are built at run time instead of being
// written as literals.
std::string Ptr(const void* p)
{
    char text[32];
    snprintf(text, sizeof(text), "%p", p);
    return text;
}

// Gives each test a recorder started afresh and shuts it down afterwards. The plain TESTs further
// down don't use it: they check results returned or written to their arguments, not the log.
class gxRecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gxHostDesc desc;
        desc.m_kind = gxBackendKind::Recorder;
        // A fatal failure here makes gtest skip the test body, so no test compares a log when the
        // start-up was refused.
        ASSERT_TRUE(gxHostStartup(desc));
    }
    void TearDown() override { gxHostShutdown(); }
};

TEST_F(gxRecorderTest, LogsEachCallWithItsArguments)
{
    // Serves both as the FIFO for GXInit, which logs only its size, and as the copy target of
    // GXCopyDisp, which logs its address.
    static u8 fifo[256];
    GXInit(fifo, sizeof(fifo));
    GXSetZMode(true, GX_LEQUAL, false);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
    GXSetCopyClear(GXColor{1, 2, 3, 4}, 0xFFFFFF);
    const f32 m[3][4] = {{1, 0, 0, 5}, {0, 1, 0, 6}, {0, 0, 1, -7.5f}};
    GXLoadPosMtxImm(m, GX_PNMTX1);
    GXSetViewport(0, 0, 640, 448, 0, 1);
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    // The count of 1 matches the single position and colour that follow. A triangle takes three
    // vertices, but only the logged text matters here.
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 1);
    GXPosition3f32(1.5f, -2, 0);
    GXColor1u32(0xFF0080FF);
    GXEnd();
    // Only the address and the size of the list reach the log, not its contents.
    static const u8 list[32] = {};
    GXCallDisplayList(list, sizeof(list));
    GXCopyDisp(fifo, true);

    // Enumerators appear as their numbers and booleans as 0 or 1: GX_LEQUAL is 3, GX_TRIANGLES is
    // 0x90, and GX_PNMTX1 is 3 because each position matrix takes three rows. Matrix rows are
    // parted by semicolons.
    const std::vector<std::string> want = {
        "GXInit(256)",
        "GXSetZMode(1, 3, 0)",
        "GXSetBlendMode(1, 4, 5, 0)",
        "GXSetCopyClear(1, 2, 3, 4, 0xFFFFFF)",
        "GXLoadPosMtxImm([1 0 0 5; 0 1 0 6; 0 0 1 -7.5], 3)",
        "GXSetViewport(0, 0, 640, 448, 0, 1)",
        "GXClearVtxDesc()",
        "GXSetVtxDesc(9, 1)",
        "GXSetVtxDesc(11, 1)",
        "GXBegin(0x90, 0, 1)",
        "GXPosition3f32(1.5, -2, 0)",
        "GXColor1u32(0xFF0080FF)",
        "GXEnd()",
        "GXCallDisplayList(" + Ptr(list) + ", 32)",
        "GXCopyDisp(" + Ptr(fifo) + ", 1)",
    };
    // Comparing the whole log makes an extra, missing or reordered call fail as well as a wrong
    // argument.
    EXPECT_EQ(want, gxHostGetLog());
}

TEST_F(gxRecorderTest, QueriesAreNotLoggedAndGettersSeeTheState)
{
    GXInit(nullptr, 0);
    // Drops what GXInit logged, so the expected list starts with the calls under test.
    gxHostClearLog();
    GXSetViewport(10, 20, 300, 200, 0.25f, 0.75f);
    GXSetDrawSync(0xBEEF);
    f32 vp[6];
    GXGetViewportv(vp);
    // Starts at a value other than the expected 0, so the check below proves that the peek wrote
    // to it.
    u32 colour = 1;
    GXPeekARGB(5, 5, &colour);
    EXPECT_EQ(0xBEEF, GXReadDrawSync());
    EXPECT_EQ(0u, colour);
    // The six values are left, top, width, height, near and far, so index 2 is the width and index
    // 5 the far depth.
    EXPECT_FLOAT_EQ(300.0f, vp[2]);
    EXPECT_FLOAT_EQ(0.75f, vp[5]);
    // Only the two setters appear. The viewport getter, the peek and the draw sync read leave no
    // line.
    const std::vector<std::string> want = {"GXSetViewport(10, 20, 300, 200, 0.25, 0.75)", "GXSetDrawSync(0xBEEF)"};
    EXPECT_EQ(want, gxHostGetLog());
}

TEST_F(gxRecorderTest, TextureCallsLogTheirObjectsAndArguments)
{
    static u8 texels[64];
    static const u16 palette[4] = {};
    GXTexObj obj, ci;
    GXTlutObj tlut;
    GXInit(nullptr, 0);
    gxHostClearLog();
    // The wrap modes and filters set here and in the LOD call are replaced by the next two calls,
    // while the LOD range stays. The checks at the end rely on that mix of overwritten and kept
    // fields.
    GXInitTexObj(&obj, texels, 8, 4, GX_TF_I8, GX_REPEAT, GX_CLAMP, true);
    GXInitTexObjLOD(&obj, GX_LIN_MIP_LIN, GX_LINEAR, 0, 2.5f, -0.5f, false, true, GX_ANISO_1);
    GXInitTexObjWrapMode(&obj, GX_MIRROR, GX_REPEAT);
    GXInitTexObjFilter(&obj, GX_NEAR, GX_NEAR);
    GXInitTlutObj(&tlut, palette, GX_TL_RGB5A3, 4);
    GXInitTexObjCI(&ci, texels, 8, 4, GX_TF_C8, GX_CLAMP, GX_CLAMP, false, GX_TLUT1);
    // Moves the object from GX_TLUT1, given at its creation, to GX_TLUT3, the slot the palette is
    // loaded into next.
    GXInitTexObjTlut(&ci, GX_TLUT3);
    GXLoadTlut(&tlut, GX_TLUT3);
    GXLoadTexObj(&obj, GX_TEXMAP2);
    GXInvalidateTexAll();
    const std::vector<std::string> want = {
        "GXInitTexObj(" + Ptr(&obj) + ", " + Ptr(texels) + ", 8, 4, 0x1, 1, 0, 1)",
        "GXInitTexObjLOD(" + Ptr(&obj) + ", 5, 1, 0, 2.5, -0.5, 0, 1, 0)",
        "GXInitTexObjWrapMode(" + Ptr(&obj) + ", 2, 1)",
        "GXInitTexObjFilter(" + Ptr(&obj) + ", 0, 0)",
        "GXInitTlutObj(" + Ptr(&tlut) + ", " + Ptr(palette) + ", 2, 4)",
        "GXInitTexObjCI(" + Ptr(&ci) + ", " + Ptr(texels) + ", 8, 4, 0x9, 0, 0, 0, 1)",
        "GXInitTexObjTlut(" + Ptr(&ci) + ", 3)",
        "GXLoadTlut(" + Ptr(&tlut) + ", 3)",
        "GXLoadTexObj(" + Ptr(&obj) + ", 2)",
        "GXInvalidateTexAll()",
    };
    EXPECT_EQ(want, gxHostGetLog());
    // The objects hold what the calls set; per-draw copies change without touching the original.
    EXPECT_EQ(GX_MIRROR, obj.m_wrapS);
    EXPECT_EQ(GX_NEAR, obj.m_minFilter);
    EXPECT_FLOAT_EQ(2.5f, obj.m_maxLod);
    EXPECT_EQ(GX_TLUT3, ci.m_tlut);
}

TEST_F(gxRecorderTest, TexGenAndTevCallsLogInOrder)
{
    GXInit(nullptr, 0);
    gxHostClearLog();
    const f32 offsets[2][3] = {{0.5f, 0, 0}, {0, 0.5f, 0}};
    GXSetNumTexGens(2);
    // Logged as GXSetTexCoordGen2 with two more arguments: 0 for no normalising and 125 for the
    // identity post-transform matrix. GX_TEXMTX8 prints as 54, since texture matrices start at 30
    // and take three rows each: 30 + 8 * 3.
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX8);
    GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_SRTG, GX_TG_COLOR0, GX_IDENTITY);
    GXSetNumTevStages(2);
    GXSetTevOrder(0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevColorIn(0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO);
    GXSetTevAlphaIn(0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
    GXSetTevColorOp(0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, true, GX_TEVREG0);
    GXSetTevAlphaOp(0, GX_TEV_COMP_A8_GT, GX_TB_ZERO, GX_CS_SCALE_1, false, GX_TEVPREV);
    GXSetTevColor(GX_TEVREG1, GXColor{64, 64, 64, 64});
    // The S10 form takes signed channels, so -90 and -114 must reach the log with their signs,
    // which the byte channels of GXColor could not carry.
    GXSetTevColorS10(GX_TEVREG0, GXColorS10{-90, 0, -114, 135});
    GXSetTevKColor(GX_KCOLOR3, GXColor{1, 2, 3, 4});
    GXSetTevKColorSel(1, GX_TEV_KCSEL_K3);
    GXSetTevKAlphaSel(1, GX_TEV_KASEL_K3_A);
    GXSetTevSwapModeTable(GX_TEV_SWAP3, GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_RED);
    GXSetTevSwapMode(0, GX_TEV_SWAP0, GX_TEV_SWAP3);
    GXSetNumIndStages(1);
    GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD0, GX_TEXMAP1);
    GXSetIndTexCoordScale(GX_INDTEXSTAGE0, GX_ITS_1, GX_ITS_1);
    GXSetTevIndWarp(0, GX_INDTEXSTAGE0, true, false, GX_ITM_0);
    GXSetIndTexMtx(GX_ITM_0, offsets, 1);
    // Turns indirect texturing off again for the stage set up above. The log keeps both calls, as
    // it records the sequence and not the resulting state.
    GXSetTevDirect(0);
    const std::vector<std::string> want = {
        "GXSetNumTexGens(2)",
        "GXSetTexCoordGen2(0, 1, 4, 54, 0, 125)",
        "GXSetTexCoordGen2(1, 10, 19, 60, 0, 125)",
        "GXSetNumTevStages(2)",
        "GXSetTevOrder(0, 0, 0, 4)",
        "GXSetTevColorIn(0, 15, 8, 10, 15)",
        "GXSetTevAlphaIn(0, 7, 4, 5, 7)",
        "GXSetTevColorOp(0, 0, 0, 1, 1, 1)",
        "GXSetTevAlphaOp(0, 14, 0, 0, 0, 0)",
        "GXSetTevColor(2, 64, 64, 64, 64)",
        "GXSetTevColorS10(1, -90, 0, -114, 135)",
        "GXSetTevKColor(3, 1, 2, 3, 4)",
        "GXSetTevKColorSel(1, 0x0F)",
        "GXSetTevKAlphaSel(1, 0x1F)",
        "GXSetTevSwapModeTable(3, 0, 0, 0, 0)",
        "GXSetTevSwapMode(0, 0, 3)",
        "GXSetNumIndStages(1)",
        "GXSetIndTexOrder(0, 0, 1)",
        "GXSetIndTexCoordScale(0, 0, 0)",
        "GXSetTevIndWarp(0, 0, 1, 0, 1)",
        "GXSetIndTexMtx(1, [0.5 0 0; 0 0.5 0], 1)",
        "GXSetTevDirect(0)",
    };
    EXPECT_EQ(want, gxHostGetLog());
}

TEST_F(gxRecorderTest, LightingAndFogCallsLog)
{
    GXInit(nullptr, 0);
    gxHostClearLog();
    GXLightObj light;
    // Unlike the texture object calls, the GXInitLight calls leave no line. Their values show up
    // only when GXLoadLightObjImm logs the contents of the light.
    GXInitLightColor(&light, GXColor{10, 20, 30, 40});
    GXInitLightPos(&light, 1, 2, 3);
    GXInitLightDir(&light, 0, 0, -1);
    GXInitLightAttn(&light, 1, 0, 0, 1, 0, 0);
    GXSetNumChans(2);
    // Light masks are bits and print in hex: GX_LIGHT0 | GX_LIGHT3 is 0x01 | 0x08, so 0x09.
    GXSetChanCtrl(GX_COLOR0A0, true, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT0 | GX_LIGHT3, GX_DF_CLAMP, GX_AF_SPOT);
    GXSetChanAmbColor(GX_COLOR0A0, GXColor{0, 0, 0, 255});
    GXSetChanMatColor(GX_COLOR1A1, GXColor{255, 255, 255, 255});
    GXLoadLightObjImm(&light, GX_LIGHT3);
    GXSetFog(GX_FOG_REVEXP2, 5, 160, 0.25f, 130, GXColor{44, 185, 255, 255});
    const std::vector<std::string> want = {
        "GXSetNumChans(2)",
        "GXSetChanCtrl(4, 1, 0, 1, 0x09, 2, 1)",
        "GXSetChanAmbColor(4, 0, 0, 0, 255)",
        "GXSetChanMatColor(5, 255, 255, 255, 255)",
        "GXLoadLightObjImm(colour 10 20 30 40, pos 1 2 3, dir 0 0 -1, a 1 0 0, k 1 0 0, 0x08)",
        "GXSetFog(7, 5, 160, 0.25, 130, 44, 185, 255, 255)",
    };
    EXPECT_EQ(want, gxHostGetLog());
}

TEST(GXInitLightDistAttn, LeavesTheReferenceBrightnessAtTheReferenceDistance)
{
    // Brightness at distance d is 1 / (k0 + k1 * d + k2 * d * d). For 0.5 at distance 10 the
    // divisor must be 2: gentle gives 1 + 0.1 * 10, medium 1 + 0.05 * 10 + 0.005 * 100, steep 1 +
    // 0.01 * 100.
    const struct {
        u32 m_fn;
        f32 m_k1, m_k2;
    } cases[] = {
        {GX_DA_OFF, 0, 0},
        {GX_DA_GENTLE, 1.0f / 10.0f, 0},
        {GX_DA_MEDIUM, 0.5f / 10.0f, 0.5f / 100.0f},
        {GX_DA_STEEP, 0, 1.0f / 100.0f},
    };
    for (const auto& c : cases) {
        GXLightObj light{};
        GXInitLightDistAttn(&light, 10, 0.5f, c.m_fn);
        EXPECT_FLOAT_EQ(1.0f, light.m_k[0]) << c.m_fn;
        EXPECT_FLOAT_EQ(c.m_k1, light.m_k[1]) << c.m_fn;
        EXPECT_FLOAT_EQ(c.m_k2, light.m_k[2]) << c.m_fn;
    }
    // An unusable reference switches attenuation off.
    GXLightObj light{};
    // A reference distance of 0 would otherwise end up as a divisor.
    GXInitLightDistAttn(&light, 0, 0.5f, GX_DA_STEEP);
    EXPECT_FLOAT_EQ(0.0f, light.m_k[2]);
    GXInitLightDistAttn(&light, 10, 1.0f, GX_DA_STEEP);
    EXPECT_FLOAT_EQ(0.0f, light.m_k[2]);
    // A specular direction: the half-angle between the eye and the way back to the light, the light far off.
    GXInitSpecularDir(&light, 0, 0, -1);
    // The way back to the light is (0, 0, 1). Adding the eye direction (0, 0, 1) gives (0, 0, 2),
    // which normalises to a z of 1.
    EXPECT_FLOAT_EQ(1.0f, light.m_dir[2]);
    // The light sits 2^20 units away against its direction, so z is positive.
    EXPECT_FLOAT_EQ(1048576.0f, light.m_pos[2]);
}

TEST(GXAdjustForOverscan, ShrinksAndOffsetsTheMode)
{
    // A copy, so the edits below leave the shared mode untouched.
    GXRenderModeObj pal = GXNtsc480IntDf;
    pal.viTVmode = VI_TVMODE_PAL_INT;
    pal.xfbHeight = 542;
    GXRenderModeObj out{};
    GXAdjustForOverscan(&pal, &out, 0, 16);
    EXPECT_EQ(640, out.fbWidth);
    EXPECT_EQ(448, out.efbHeight);
    // The border of 16 comes off both top and bottom: 542 - 2 * 16 = 510. The origin moves down by
    // one border only.
    EXPECT_EQ(510, out.xfbHeight);
    EXPECT_EQ(pal.viYOrigin + 16, out.viYOrigin);
    // The PAL display copy scales 448 lines to 510.
    GXSetDispCopySrc(0, 0, 640, 448);
    // The call is given only a scale and returns a line count, so it depends on the source height
    // set just before.
    EXPECT_EQ(510u, GXSetDispCopyYScale(GXGetYScaleFactor(448, 510)));
}

TEST(GXProject, PerspectiveAndOrthographic)
{
    // With an identity model matrix the points passed in are already in eye space.
    const f32 identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    const f32 vp[6] = {0, 0, 640, 448, 0, 1};
    // Perspective, 90 degrees, aspect 1, near 1, far 101: kept elements as GX stores them.
    const f32 persp[7] = {GX_PERSPECTIVE, 1, 0, 1, 0, -1.0f / 100.0f, -101.0f / 100.0f};
    f32 sx, sy, sz;
    GXProject(5, 5, -10, identity, persp, vp, &sx, &sy, &sz);
    // At z = -10 the divisor w is 10, so x and y become 5 / 10 = 0.5 of the half-size of the
    // viewport, measured from its centre: 480 and 112.
    EXPECT_FLOAT_EQ(320.0f + 320.0f * 0.5f, sx);
    EXPECT_FLOAT_EQ(224.0f - 224.0f * 0.5f, sy);  // y up in eye space is up the screen
    GXProject(0, 0, -1, identity, persp, vp, &sx, &sy, &sz);
    // Clip depth is -0.01 * z - 1.01, which is -1 at z = -1 and 0 at z = -101. GX maps that -1 to
    // 0 range onto the viewport's near and far depths. The terms aren't exact in floating point,
    // hence a tolerance.
    EXPECT_NEAR(0.0f, sz, 1e-6f);  // the near plane maps to the near depth
    GXProject(0, 0, -101, identity, persp, vp, &sx, &sy, &sz);
    EXPECT_NEAR(1.0f, sz, 1e-6f);
    // Orthographic 640 × 448 with y = 0 at the top.
    const f32 ortho[7] = {GX_ORTHOGRAPHIC, 2.0f / 640, -1, -2.0f / 448, 1, -1, 0};
    GXProject(0, 0, 0, identity, ortho, vp, &sx, &sy, &sz);
    EXPECT_FLOAT_EQ(0.0f, sx);
    EXPECT_FLOAT_EQ(0.0f, sy);
    // The far corner gives x = 640 * 2 / 640 - 1 = 1 and y = -2 + 1 = -1, the right and bottom
    // edges. No perspective divide applies.
    GXProject(640, 448, 0, identity, ortho, vp, &sx, &sy, &sz);
    EXPECT_FLOAT_EQ(640.0f, sx);
    EXPECT_FLOAT_EQ(448.0f, sy);
}

} // namespace
