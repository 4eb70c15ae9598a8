// The recorder back end: the exact log a short sequence of GX calls produces.
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Ptr(const void* p)
{
    char text[32];
    snprintf(text, sizeof(text), "%p", p);
    return text;
}

class gxRecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gxHostDesc desc;
        desc.m_kind = gxBackendKind::Recorder;
        ASSERT_TRUE(gxHostStartup(desc));
    }
    void TearDown() override { gxHostShutdown(); }
};

TEST_F(gxRecorderTest, LogsEachCallWithItsArguments)
{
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
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 1);
    GXPosition3f32(1.5f, -2, 0);
    GXColor1u32(0xFF0080FF);
    GXEnd();
    static const u8 list[32] = {};
    GXCallDisplayList(list, sizeof(list));
    GXCopyDisp(fifo, true);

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
    EXPECT_EQ(want, gxHostGetLog());
}

TEST_F(gxRecorderTest, QueriesAreNotLoggedAndGettersSeeTheState)
{
    GXInit(nullptr, 0);
    gxHostClearLog();
    GXSetViewport(10, 20, 300, 200, 0.25f, 0.75f);
    GXSetDrawSync(0xBEEF);
    f32 vp[6];
    GXGetViewportv(vp);
    u32 colour = 1;
    GXPeekARGB(5, 5, &colour);
    EXPECT_EQ(0xBEEF, GXReadDrawSync());
    EXPECT_EQ(0u, colour);
    EXPECT_FLOAT_EQ(300.0f, vp[2]);
    EXPECT_FLOAT_EQ(0.75f, vp[5]);
    const std::vector<std::string> want = {"GXSetViewport(10, 20, 300, 200, 0.25, 0.75)", "GXSetDrawSync(0xBEEF)"};
    EXPECT_EQ(want, gxHostGetLog());
}

TEST(GXAdjustForOverscan, ShrinksAndOffsetsTheMode)
{
    GXRenderModeObj pal = GXNtsc480IntDf;
    pal.viTVmode = VI_TVMODE_PAL_INT;
    pal.xfbHeight = 542;
    GXRenderModeObj out{};
    GXAdjustForOverscan(&pal, &out, 0, 16);
    EXPECT_EQ(640, out.fbWidth);
    EXPECT_EQ(448, out.efbHeight);
    EXPECT_EQ(510, out.xfbHeight);
    EXPECT_EQ(pal.viYOrigin + 16, out.viYOrigin);
    // The PAL display copy scales 448 lines to 510.
    GXSetDispCopySrc(0, 0, 640, 448);
    EXPECT_EQ(510u, GXSetDispCopyYScale(GXGetYScaleFactor(448, 510)));
}

TEST(GXProject, PerspectiveAndOrthographic)
{
    const f32 identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    const f32 vp[6] = {0, 0, 640, 448, 0, 1};
    // Perspective, 90 degrees, aspect 1, near 1, far 101: kept elements as GX stores them.
    const f32 persp[7] = {GX_PERSPECTIVE, 1, 0, 1, 0, -1.0f / 100.0f, -101.0f / 100.0f};
    f32 sx, sy, sz;
    GXProject(5, 5, -10, identity, persp, vp, &sx, &sy, &sz);
    EXPECT_FLOAT_EQ(320.0f + 320.0f * 0.5f, sx);
    EXPECT_FLOAT_EQ(224.0f - 224.0f * 0.5f, sy);  // y up in eye space is up the screen
    GXProject(0, 0, -1, identity, persp, vp, &sx, &sy, &sz);
    EXPECT_NEAR(0.0f, sz, 1e-6f);  // the near plane maps to the near depth
    GXProject(0, 0, -101, identity, persp, vp, &sx, &sy, &sz);
    EXPECT_NEAR(1.0f, sz, 1e-6f);
    // Orthographic 640 × 448 with y = 0 at the top.
    const f32 ortho[7] = {GX_ORTHOGRAPHIC, 2.0f / 640, -1, -2.0f / 448, 1, -1, 0};
    GXProject(0, 0, 0, identity, ortho, vp, &sx, &sy, &sz);
    EXPECT_FLOAT_EQ(0.0f, sx);
    EXPECT_FLOAT_EQ(0.0f, sy);
    GXProject(640, 448, 0, identity, ortho, vp, &sx, &sy, &sz);
    EXPECT_FLOAT_EQ(640.0f, sx);
    EXPECT_FLOAT_EQ(448.0f, sy);
}

} // namespace
