// The goal-net drawable: a grabbed cloth's strip as triangle-strip packets with the net texture, darkened with
// the world, and the invisible goal planes; blending two copies; the net arrays the copies share outliving
// whichever copy goes first; a strip too long for one model split with an overlap; and a frame drawn headless
// through the graphics processor's executor and read back.
#include "global/src/render/DrawableNetMesh.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/physics/NetMesh.h"
#include "global/src/world/ScreenEffects.h"
#include "platform/gx/GX.h"
#include "tests/TestHelpers.h"
#include "tests/platform/gx/HeadlessExecutor.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

constexpr u32 kTexture = 0x0E7E7E7Eu;
constexpr eGLView kNetView = GLV_UnsortedPerspective;

// A cloth of `cols` x 2 particles at pixel positions, 100 pixels apart from (100, 100), drawn as one strip.
void BuildCloth(NetMesh& net, int cols)
{
    ASSERT_TRUE(net.Allocate(2 * cols, 0, 0));
    std::vector<u16> strip;
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < 2; ++r) {
            const int n = net.m_NumParticles++;
            net.m_v3Position[n].Set(100.0f + 100.0f * static_cast<float>(c), 100.0f + 100.0f * static_cast<float>(r), 0.0f);
            net.m_v2TextureCoords[n] = {static_cast<s16>(c * 1024), static_cast<s16>(r * 1024)};
            strip.push_back(static_cast<u16>(n));
        }
    }
    net.SetTriStripIndices(static_cast<int>(strip.size()), strip.data());
    net.mbInitialized = true;
}

class DrawableNetMeshTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        NetMesh::sNetTextureHandle = kTexture;
        NetMesh::s_bAnimatedNetMeshEnabled = true;
    }
    void TearDown() override
    {
        NetMesh::s_bAnimatedNetMeshEnabled = false;
        NetMesh::sNetTextureHandle = 0xFFFFFFFFu;
        WorldDarkening::Instance()->mPos = 0.0f;
        GraphicsFixture::TearDown();
    }
    // The cloth grabbed into a drawable and drawn.
    static bool Draw(NetMesh& net)
    {
        DrawableNetMesh drawable(net.mbPositiveEnd);
        drawable.Grab(net);
        return drawable.Render();
    }
};

} // namespace

TEST_F(DrawableNetMeshTest, AGrabbedClothsStripGoesToItsViewWithTheNetTextureAndTheGoalPlanes)
{
    NetMesh net(true);
    BuildCloth(net, 3);
    const u32 rasterBefore = glGetCurrentRasterState();
    ASSERT_TRUE(Draw(net));
    EXPECT_EQ(rasterBefore, glGetCurrentRasterState());

    const std::vector<const glModelPacket*> packets = ViewPackets(kNetView);
    ASSERT_EQ(1u, packets.size());
    const glModelPacket& p = *packets[0];
    EXPECT_EQ(GLP_TriStrip, p.primType);
    ASSERT_EQ(6, p.numVertices);
    EXPECT_EQ(kTexture, p.state.texture[GLTT_Diffuse]);
    EXPECT_EQ(static_cast<u32>(GLC_None), glGetRasterState(p.state.raster, GLS_Culling));
    EXPECT_EQ(static_cast<u32>(GLB_Standard), glGetRasterState(p.state.raster, GLS_AlphaBlend));
    EXPECT_EQ(0u, glGetRasterState(p.state.raster, GLS_DepthWrite));
    EXPECT_EQ(300.0f, PacketPosition(p, 4).x);
    EXPECT_EQ(200.0f, PacketPosition(p, 5).y);
    const auto uv = PacketElement<std::array<s16, 2>>(p, GLStream_Diffuse, 5);
    EXPECT_EQ(2048, uv[0]);
    EXPECT_EQ(1024, uv[1]);
    EXPECT_EQ(255, PacketColour(p, 0).c[0]);

    // Four invisible planes, depth without colour.
    const std::vector<const glModelPacket*> planes = ViewPackets(GLV_InvisiblePlane);
    ASSERT_EQ(4u, planes.size());
    EXPECT_EQ(1u, glGetRasterState(planes[0]->state.raster, GLS_DepthWrite));
    EXPECT_EQ(0, PacketColour(*planes[0], 0).c[3]);
}

TEST_F(DrawableNetMeshTest, NothingIsDrawnWhileAnimatedNetsAreOffOrBeforeAGrab)
{
    NetMesh net(true), unbuilt(false);
    BuildCloth(net, 3);
    DrawableNetMesh drawable(true), never(false);
    drawable.Grab(net);
    NetMesh::s_bAnimatedNetMeshEnabled = false;
    EXPECT_TRUE(drawable.Render());
    NetMesh::s_bAnimatedNetMeshEnabled = true;
    never.Grab(unbuilt); // a cloth that was not built gives nothing to draw
    EXPECT_FALSE(never.mbInitialized);
    EXPECT_TRUE(never.Render());
    EXPECT_TRUE(ViewPackets(kNetView).empty());
    EXPECT_TRUE(ViewPackets(GLV_InvisiblePlane).empty());
}

TEST_F(DrawableNetMeshTest, FullWorldDarkeningDrawsTheNetBlack)
{
    NetMesh net(true);
    BuildCloth(net, 2);
    WorldDarkening::Instance()->mPos = 1.0f;
    ASSERT_TRUE(Draw(net));
    const std::vector<const glModelPacket*> packets = ViewPackets(kNetView);
    ASSERT_EQ(1u, packets.size());
    for (int v = 0; v < packets[0]->numVertices; ++v) {
        const zkColour c = PacketColour(*packets[0], v);
        EXPECT_EQ(0, c.c[0] | c.c[1] | c.c[2]);
        EXPECT_EQ(255, c.c[3]);
    }
}

TEST_F(DrawableNetMeshTest, BlendsParticlesAndLeavesTheTargetWhenASideWasNeverGrabbed)
{
    NetMesh net(false);
    BuildCloth(net, 2);
    DrawableNetMesh a(false), b(false), out(false), empty(false);
    a.Grab(net);
    net.m_v3Position[1].y = 300.0f;
    b.Grab(net);
    out.Blend(0.25f, a, b);
    ASSERT_TRUE(out.mbInitialized);
    EXPECT_EQ(4, out.mNumVertices);
    EXPECT_FLOAT_EQ(225.0f, out.mpPosition[1].y); // 200 and 300
    EXPECT_FLOAT_EQ(100.0f, out.mpPosition[0].y);

    out.Blend(0.5f, a, empty);
    EXPECT_FLOAT_EQ(225.0f, out.mpPosition[1].y);
    DrawableNetMesh untouched(false);
    untouched.Blend(0.5f, empty, b);
    EXPECT_FALSE(untouched.mbInitialized);
}

TEST_F(DrawableNetMeshTest, TheNetsSharedArraysOutliveWhicheverCopyGoesFirst)
{
    NetMesh net(true);
    BuildCloth(net, 3);
    for (const bool firstGoesFirst : {true, false}) {
        auto first = std::make_unique<DrawableNetMesh>(true);
        auto second = std::make_unique<DrawableNetMesh>(true);
        first->Grab(net);
        second->Blend(0.5f, *first, *first);
        EXPECT_TRUE(DrawableNetMesh::IsStaticInitialized(0));
        (firstGoesFirst ? first : second).reset();
        DrawableNetMesh& kept = first != nullptr ? *first : *second;
        gl_ViewStartup();
        ASSERT_TRUE(kept.Render()); // reads the shared strip and texture coordinates
        EXPECT_EQ(6, ViewPackets(kNetView).at(0)->numVertices);
        first.reset();
        second.reset();
        EXPECT_FALSE(DrawableNetMesh::IsStaticInitialized(0));
    }
}

TEST_F(DrawableNetMeshTest, AStripLongerThanOneModelIsSplitWithAnOverlap)
{
    // 70000 entries: more vertex memory than a frame has by default.
    Config::Global().Set("frame vertex memory", 2.0f);
    ASSERT_TRUE(glxInitMemory());
    NetMesh net(true);
    BuildCloth(net, 35000);
    const bool drawn = Draw(net);
    Config::Global().Set("frame vertex memory", 0.75f); // the default again for the later tests
    ASSERT_TRUE(drawn);
    const std::vector<const glModelPacket*> packets = ViewPackets(kNetView);
    ASSERT_EQ(2u, packets.size());
    EXPECT_EQ(65535, packets[0]->numVertices);
    EXPECT_EQ(70000 - 65533, packets[1]->numVertices);
    // The second model starts two entries before the first one ended.
    EXPECT_EQ(PacketPosition(*packets[0], 65533).x, PacketPosition(*packets[1], 0).x);
    EXPECT_EQ(PacketPosition(*packets[0], 65534).y, PacketPosition(*packets[1], 1).y);
    ASSERT_TRUE(glxInitMemory());
}

namespace {

class NetMeshOnScreen : public DrawableNetMeshTest {
protected:
    static void SetUpTestSuite() { sbReady = gx_test::StartHeadlessExecutor(); }
    static void TearDownTestSuite() { gxHostShutdown(); }
    void SetUp() override
    {
        ASSERT_TRUE(sbReady) << "no headless OpenGL 3.3 context";
        DrawableNetMeshTest::SetUp();
        GXInit(nullptr, 0);
        gx_test::SetPixelProjection(kWidth, kHeight);
        GXSetCullMode(GX_CULL_NONE);
        // A black frame: a copy that clears the frame buffer behind it.
        static u8 scratch[32 * 32];
        GXSetCopyClear(GXColor{0, 0, 0, 255}, 0xFFFFFF);
        GXSetTexCopySrc(0, 0, kWidth, kHeight);
        GXSetTexCopyDst(8, 4, GX_CTF_R8, false);
        GXCopyTex(scratch, true);
    }
    // Draws the world view's strips with their vertex colours (the packet sender's part) and reads the frame.
    static std::vector<u32> DrawWorldView()
    {
        GXClearVtxDesc();
        GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
        GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
        GXSetNumTexGens(0);
        GXSetNumTevStages(1);
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
        GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
        for (const glModelPacket* p : ViewPackets(kNetView)) {
            EXPECT_EQ(GLP_TriStrip, p->primType);
            GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, p->numVertices);
            for (int v = 0; v < p->numVertices; ++v) {
                const zkVector3 pos = PacketPosition(*p, v);
                GXPosition3f32(pos.x, pos.y, 0.0f);
                const zkColour c = PacketColour(*p, v);
                GXColor4u8(c.c[0], c.c[1], c.c[2], c.c[3]);
            }
            GXEnd();
        }
        GXDrawDone();
        return gxHostReadEfb();
    }
    static bool sbReady;
};

bool NetMeshOnScreen::sbReady = false;

} // namespace

TEST_F(NetMeshOnScreen, AFrameDrawnHeadlessShowsTheNet)
{
    NetMesh net(true);
    BuildCloth(net, 3); // a 200 x 100 pixel band from (100, 100)
    // The cloth moves: the drawable draws where the particles were grabbed.
    net.m_v3Position[5].y = 300.0f;
    ASSERT_TRUE(Draw(net));
    const std::vector<u32> pixels = DrawWorldView();
    ASSERT_EQ(kWidth * kHeight, pixels.size());
    auto at = [&](u32 x, u32 y) { return pixels[y * kWidth + x]; };
    EXPECT_EQ(0xFFFFFFFFu, at(150, 150));
    EXPECT_EQ(0xFFFFFFFFu, at(250, 120));
    EXPECT_EQ(0xFFFFFFFFu, at(290, 260)); // pulled down with its corner
    EXPECT_EQ(0xFF000000u, at(50, 150));
    EXPECT_EQ(0xFF000000u, at(150, 250));
    EXPECT_EQ(0xFF000000u, at(350, 150));
}
